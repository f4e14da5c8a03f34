/*
 * Holds the GLSL source of the 3D shaders as string constants: instanced meshes, the depth-only
 * pass, the sky, and coloured lines or billboards. The strings have no #version line, so one must
 * be put in front before compiling. Sky, mesh and colour fragments begin with the same block of
 * uniforms and functions, which lets mesh fog fade towards the colour the sky shader draws. Names
 * and types of the values passed between a vertex and a fragment stage must match when either is
 * edited.
 */
#include "engine/device/Shaders.h"

namespace engine::shaders {

// Shared by every shader that ends in a pixel: the sky and fog share one gradient, and pixels
// leave in sRGB so lighting and fog stay in linear space.
#define PUFFBALL_SKY_GLSL                                                                   \
  "uniform vec3 uSkyTop;\n"                                                                 \
  "uniform vec3 uSkyHorizon;\n"                                                             \
  "uniform vec3 uSkyBottom;\n"                                                              \
  "uniform vec3 uSunDirection;\n"                                                           \
  "uniform vec3 uSunColour;\n"                                                              \
  "vec3 SkyColour(vec3 d) {\n"                                                              \
  "  float y = d.y;\n"                                                                      \
  "  vec3 c = y > 0.0 ? mix(uSkyHorizon, uSkyTop, pow(clamp(y, 0.0, 1.0), 0.55))\n"         \
  "                   : mix(uSkyHorizon, uSkyBottom, pow(clamp(-y, 0.0, 1.0), 0.4));\n"     \
  "  float sun = max(dot(d, -uSunDirection), 0.0);\n"                                       \
  "  return c + uSunColour * (pow(sun, 24.0) * 0.25 + pow(sun, 600.0) * 1.5);\n"            \
  "}\n"                                                                                     \
  "vec3 Shoulder(vec3 c) {\n"                                                               \
  "  vec3 over = max(c - 0.8, vec3(0.0));\n"                                                \
  "  return min(c, vec3(0.8)) + 0.2 * (1.0 - exp(-over / 0.2));\n"                          \
  "}\n"                                                                                     \
  "vec3 ToSrgb(vec3 c) {\n"                                                                 \
  "  c = max(c, vec3(0.0));\n"                                                              \
  "  return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(0.0031308, c));\n" \
  "}\n"

// iModel takes locations 5 to 8, one per column, so iColour starts at 9. iParams.w packs flags as
// a float: 1 is unlit, 2 multiplies in the vertex colour, 4 allows the near fade; 5 means unlit
// and fading with the instance colour alone. Adding 0.5 guards the conversion to int against
// rounding down. Dividing the normal by the squared column lengths and then multiplying by the
// matrix leaves 1/scale: for a scale of 2, n / 4 * 2 = n / 2. This holds only while the columns
// are perpendicular, so without shear.
const char* const kMeshVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec3 aShapePosition;
layout(location = 4) in vec3 aShapeNormal;
layout(location = 5) in mat4 iModel;
layout(location = 9) in vec4 iColour;
layout(location = 10) in vec4 iParams;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColour;
out vec4 vLight;
flat out vec4 vParams;
flat out float vFades;
void main() {
  float w = iParams.x;
  vec3 p = aPosition + aShapePosition * w;
  vec3 n = aNormal + aShapeNormal * w;
  vec4 world = iModel * vec4(p, 1.0);
  vWorld = world.xyz;
  // The inverse transpose of a rotation and scale, without an inverse per vertex.
  mat3 m = mat3(iModel);
  vec3 scale2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  vNormal = m * (n / max(scale2, vec3(1e-8)));
  int flags = int(iParams.w + 0.5);
  vColour = (flags & 2) != 0 ? iColour * aColour : iColour;
  vColour.a = 1.0;
  vLight = uLightViewProjection * world;
  vParams = vec4(iParams.xyz, float(flags & 1));
  vFades = float((flags & 4) != 0);
  gl_Position = uViewProjection * world;
}
)";

const char* const kMeshFragment = PUFFBALL_SKY_GLSL R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColour;
in vec4 vLight;
flat in vec4 vParams;
flat in float vFades;
uniform vec3 uCamera;
uniform vec2 uNearFade;
uniform vec3 uLightColour;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform float uShadowStrength;
uniform vec2 uFog;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
out vec4 oColour;
float Shadow(vec3 n, vec3 l) {
  vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float bias = uShadowTexel * (1.5 + 2.5 * (1.0 - max(dot(n, l), 0.0)));
  float lit = 0.0;
  for (int x = -1; x <= 1; ++x)
    for (int y = -1; y <= 1; ++y)
      lit += texture(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowTexel, p.z - bias));
  return lit / 9.0;
}
// An ordered 4 x 4 dither: which share of the pixels a fade of `alpha` keeps.
float Dither(vec2 pixel) {
  ivec2 p = ivec2(mod(pixel, 4.0));
  int i = p.x + p.y * 4;
  int order[16] = int[16](0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5);
  return (float(order[i]) + 0.5) / 16.0;
}
void main() {
  if (vFades > 0.5 && uNearFade.x > uNearFade.y) {
    float alpha = clamp((length(uCamera - vWorld) - uNearFade.y) / (uNearFade.x - uNearFade.y),
                        0.0, 1.0);
    if (alpha < Dither(gl_FragCoord.xy)) discard;
  }
  vec3 albedo = vColour.rgb;
  if (vParams.w > 0.5) {
    oColour = vec4(ToSrgb(albedo), 1.0);
    return;
  }
  vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
  vec3 l = -uSunDirection;
  vec3 toEye = uCamera - vWorld;
  float distance = length(toEye);
  vec3 v = toEye / max(distance, 1e-4);
  float ndl = max(dot(n, l), 0.0);
  float shadow = ndl > 0.0 ? Shadow(n, l) : 1.0;
  float lit = ndl * mix(1.0, shadow, uShadowStrength);
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  // Soft specular: a broad, gentle highlight that grows tighter and brighter with smoothness.
  float smoothness = clamp(vParams.y, 0.0, 1.0);
  vec3 h = normalize(l + v);
  float highlight = pow(max(dot(n, h), 0.0), mix(6.0, 96.0, smoothness)) * smoothness * 0.6;
  float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * vParams.z;
  vec3 c = albedo * (ambient + uLightColour * lit) + uLightColour * highlight * lit +
           (uAmbientSky + uLightColour * 0.3) * rim;
  // Bright light rolls off instead of clipping, so lit pastels keep their shading.
  c = Shoulder(c);
  if (uFog.y > uFog.x) {
    float f = clamp((distance - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    vec3 d = -v;
    d.y = clamp(d.y, -0.05, 0.12);
    c = mix(c, SkyColour(normalize(d)), f * f * (3.0 - 2.0 * f));
  }
  oColour = vec4(ToSrgb(c), 1.0);
}
)";

// Empty because the fixed pipeline writes the depth, and a depth-only target has no colour to
// output.
const char* const kShadowFragment = R"(void main() {}
)";

// Needs no vertex buffer: ids 0, 1 and 2 give (-1, -1), (3, -1) and (-1, 3), one triangle that
// covers the screen without a diagonal seam. The view direction is the far point minus the near
// point, so the camera's position is not needed. A depth of exactly 1 puts the sky on the far
// plane; against a depth buffer cleared to 1, a GL_LESS test would reject it, while GL_LEQUAL
// passes.
const char* const kSkyVertex = R"(uniform mat4 uInverseViewProjection;
out vec3 vDirection;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
  vec4 farPoint = uInverseViewProjection * vec4(p, 1.0, 1.0);
  vec4 nearPoint = uInverseViewProjection * vec4(p, -1.0, 1.0);
  vDirection = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The direction is normalised per pixel, since interpolating between the corners changes its
// length.
const char* const kSkyFragment = PUFFBALL_SKY_GLSL R"(
in vec3 vDirection;
out vec4 oColour;
void main() {
  oColour = vec4(ToSrgb(SkyColour(normalize(vDirection))), 1.0);
}
)";

// There is no model matrix, so positions must already be in the space that uViewProjection
// expects, normally world space.
const char* const kColourVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColour;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProjection;
out vec4 vColour;
out vec2 vUv;
void main() {
  vColour = aColour;
  vUv = aUv;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Colours arrive linear with straight alpha; a uv inside the unit disc fades to a soft edge
// (billboards), a uv of (0, 0) is a plain line.
const char* const kColourFragment = PUFFBALL_SKY_GLSL R"(
in vec4 vColour;
in vec2 vUv;
uniform float uSoft;
out vec4 oColour;
void main() {
  float r = length(vUv);
  float a = vColour.a * (uSoft > 0.5 ? smoothstep(1.0, 0.2, r) : 1.0);
  oColour = vec4(ToSrgb(vColour.rgb), a);
}
)";

#undef PUFFBALL_SKY_GLSL

}  // namespace engine::shaders
