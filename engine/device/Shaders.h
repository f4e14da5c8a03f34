#pragma once

namespace engine::shaders {

/// Lit and unlit meshes with blend shape 0 applied from per-vertex deltas, instanced.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
/// Depth only, for the shadow map.
extern const char* const kShadowFragment;
/// The sky gradient behind everything, from a full-screen triangle.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
/// Coloured lines and soft billboards (position, colour, uv).
extern const char* const kColourVertex;
extern const char* const kColourFragment;

}  // namespace engine::shaders
