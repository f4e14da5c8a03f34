// Each library of the web prefix doing real work in WebAssembly, under node.
#include <SDL.h>
#include <btBulletDynamicsCommon.h>
#include <fmt/args.h>
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <CLI/CLI.hpp>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using ::testing::ElementsAre;

TEST(WebLibraries, BulletDropsABallOntoTheGround) {
  // The world keeps pointers to these four objects, so they are declared first and destroyed after
  // it.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, -9.81f, 0));

  // The plane is y = 0 with its normal up. Mass 0 makes the body static, and with no motion state
  // it starts at the identity transform.
  btStaticPlaneShape groundShape(btVector3(0, 1, 0), 0);
  btRigidBody ground(0, nullptr, &groundShape);
  world.addRigidBody(&ground);

  btSphereShape ballShape(0.5f);
  btVector3 inertia;
  // A solid sphere has inertia 0.4 * m * r * r, here 0.4 * 1 * 0.25 = 0.1 on each axis; without it
  // the body could not rotate.
  ballShape.calculateLocalInertia(1, inertia);
  btDefaultMotionState motion(btTransform(btQuaternion::getIdentity(), btVector3(0, 5, 0)));
  btRigidBody ball(1, &motion, &ballShape, inertia);
  world.addRigidBody(&ball);

  // The time step equals the fixed step, so each call advances exactly one substep: 150 * 0.02 = 3
  // seconds. Falling 4.5 units takes about 0.96 seconds, which leaves the rest for settling at the
  // ball's radius, 0.5.
  for (int i = 0; i < 150; ++i) world.stepSimulation(0.02f, 1, 0.02f);
  EXPECT_NEAR(ball.getWorldTransform().getOrigin().y(), 0.5f, 0.02f);

  btCollisionWorld::ClosestRayResultCallback ray(btVector3(0, 10, 0), btVector3(0, -10, 0));
  world.rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
  ASSERT_TRUE(ray.hasHit());
  // The ray comes from above and meets the ball before the plane; the ball's top is at 0.5 + 0.5 =
  // 1.0.
  EXPECT_EQ(ray.m_collisionObject, &ball);
  EXPECT_NEAR(ray.m_hitPointWorld.y(), 1.0f, 0.02f);

  // Bodies leave the world while they still exist, because they are destroyed before it.
  world.removeRigidBody(&ball);
  world.removeRigidBody(&ground);
}

TEST(WebLibraries, FmtFormatsAndItsErrorsAreCaught) {
  EXPECT_EQ(fmt::format("{1}.{0}", "b", 7), "7.b");
  fmt::dynamic_format_arg_store<fmt::format_context> args;
  // Arguments are numbered in push order, so {1} is "x" and {0} is 3.
  args.push_back(3);
  args.push_back(std::string("x"));
  EXPECT_EQ(fmt::vformat("{1}{0}", args), "x3");
  // Thrown inside the wasm build of libfmt, caught here: exceptions work across libraries.
  EXPECT_THROW((void)fmt::format(fmt::runtime("{2}"), 1), fmt::format_error);
}

TEST(WebLibraries, JsonKeepsMemberOrderAndGlmRotates) {
  nlohmann::ordered_json doc = nlohmann::ordered_json::parse(R"({"z": 1, "a": [2, 3]})");
  doc["m"] = 0.5;
  // ordered_json keeps insertion order, while the default json type would sort the keys as a, m,
  // z. 0.5 is exact in binary and prints without extra digits.
  EXPECT_EQ(doc.dump(), R"({"z":1,"a":[2,3],"m":0.5})");

  const glm::quat yaw = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  // A right-handed quarter turn about +Y carries +Z onto +X.
  const glm::vec3 turned = yaw * glm::vec3(0, 0, 1);
  EXPECT_NEAR(turned.x, 1.0f, 1e-5f);
  EXPECT_NEAR(turned.z, 0.0f, 1e-5f);
}

TEST(WebLibraries, Cli11ParsesOptionsAndRejectsBadValues) {
  CLI::App app;
  int seed = 0;
  bool autopilot = false;
  app.add_option("--seed", seed);
  app.add_flag("--autopilot", autopilot);
  // The false says the string holds no program name, so "--seed" is read as the first argument.
  app.parse("--seed 7 --autopilot", false);
  EXPECT_EQ(seed, 7);
  EXPECT_TRUE(autopilot);
  EXPECT_THROW(app.parse("--seed seven", false), CLI::ParseError);
}

TEST(WebLibraries, SdlFillsAndBlitsASurface) {
  SDL_version linked;
  SDL_GetVersion(&linked);
  // Compares the library actually linked with the headers compiled against.
  EXPECT_EQ(linked.major, SDL_MAJOR_VERSION);
  EXPECT_EQ(linked.minor, SDL_MINOR_VERSION);

  // SDL_FreeSurface as the deleter releases both surfaces even when an ASSERT returns early.
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> from(
      SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> to(
      SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
  ASSERT_TRUE(from && to) << SDL_GetError();
  ASSERT_EQ(SDL_FillRect(from.get(), nullptr, SDL_MapRGBA(from->format, 10, 20, 30, 255)), 0);
  ASSERT_EQ(SDL_BlitSurface(from.get(), nullptr, to.get(), nullptr), 0);
  // RGBA32 means R, G, B, A in byte order on any endianness, so the first four bytes are the first
  // pixel. The source alpha of 255 makes a blended blit give the same result as a plain copy.
  const auto* pixel = static_cast<const Uint8*>(to->pixels);
  EXPECT_THAT(std::vector<int>(pixel, pixel + 4), ElementsAre(10, 20, 30, 255));
}

TEST(WebLibraries, ImGuiBuildsItsFontAndDrawsAWindow) {
  ImGuiContext* context = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  // With no platform backend here, the test must supply the display size itself before NewFrame.
  io.DisplaySize = ImVec2(320, 240);
  io.IniFilename = nullptr;
  unsigned char* pixels = nullptr;
  int width = 0;
  int height = 0;
  // Asking for the pixels also builds the font atlas, which has to be ready before the frame
  // starts.
  io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  EXPECT_GT(width * height, 0);

  ImGui::NewFrame();
  // A window of a given size draws in its first frame; an auto-sized one waits for its second.
  ImGui::SetNextWindowSize(ImVec2(100, 50));
  ImGui::Begin("smoke");
  ImGui::TextUnformatted("hello");
  ImGui::End();
  ImGui::Render();
  // Draw data is available only after Render and must be read before the context is destroyed.
  EXPECT_GT(ImGui::GetDrawData()->TotalVtxCount, 0);
  ImGui::DestroyContext(context);
}
