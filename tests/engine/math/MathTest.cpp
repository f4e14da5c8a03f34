#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/Math.h"
#include "tests/engine/math/Approx.h"

namespace {

using engine::EulerToQuat;
using engine::Quat;
using engine::QuatToEuler;
using engine::Vec3;
using testutil::SameRotation;
using testutil::VecNear;

struct AxesCase {
  Vec3 euler;
  Vec3 forward;
  Vec3 up;
};

// Each row pairs angles with the axes they must give; the mixed rows fail for any other order
// than roll first, then pitch, then yaw.
TEST(Euler, AxesFollowTheWorldConventions) {
  const AxesCase cases[] = {
      {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}},     // positive yaw turns right
      {{90, 0, 0}, {0, -1, 0}, {0, 0, 1}},    // positive pitch looks down
      {{-90, 0, 0}, {0, 1, 0}, {0, 0, -1}},   // negative pitch looks up
      {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},    // roll turns about forward only
      {{90, 90, 0}, {0, -1, 0}, {1, 0, 0}},   // pitch before yaw
      {{90, 0, 90}, {0, -1, 0}, {-1, 0, 0}},  // roll before pitch
      {{0, 90, 90}, {1, 0, 0}, {0, 0, 1}},    // roll before yaw
  };
  for (const AxesCase& c : cases) {
    SCOPED_TRACE(testutil::Show(c.euler));
    const Quat q = EulerToQuat(c.euler);
    EXPECT_TRUE(VecNear(q * Vec3(0, 0, 1), c.forward));
    EXPECT_TRUE(VecNear(q * Vec3(0, 1, 0), c.up));
  }
}

TEST(Euler, ReadBackLiesInZeroTo360) {
  struct Case {
    Vec3 in;
    Vec3 out;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{-10, -20, -30}, {350, 340, 330}},
      {{0, 360, 0}, {0, 0, 0}},
      {{0, 370, -725}, {0, 10, 355}},
      {{45, 179.5f, 0}, {45, 179.5f, 0}},
      {{100, 0, 0}, {80, 180, 180}},  // past vertical reads back as the same rotation below it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testutil::Show(c.in));
    const Vec3 out = QuatToEuler(EulerToQuat(c.in));
    EXPECT_TRUE(VecNear(out, c.out, 2e-3f));
    for (int i = 0; i < 3; ++i) {
      EXPECT_FALSE(std::signbit(out[i])) << "axis " << i << " reads back " << out[i];
      EXPECT_LT(out[i], 360.0f);
    }
  }
}

// Every angle set must come back as the same rotation, including near straight up or down,
// where pitch alone is ill-conditioned.
TEST(Euler, RoundTripKeepsTheRotation) {
  const float pitches[] = {-180, -135,  -90,   -89.99f, -89.9f, -89.8f, -89.5f, -45, 0,
                           30,   89.5f, 89.8f, 89.9f,   89.99f, 90,     120,    179};
  const float yaws[] = {0, 45, 170, -100};
  const float rolls[] = {0, 30, -60, 179};
  for (float p : pitches) {
    for (float y : yaws) {
      for (float r : rolls) {
        const Quat q = EulerToQuat({p, y, r});
        const Vec3 back = QuatToEuler(q);
        EXPECT_TRUE(SameRotation(EulerToQuat(back), q, 1e-4f))
            << "from " << p << ", " << y << ", " << r;
        for (int i = 0; i < 3; ++i) {
          EXPECT_GE(back[i], 0.0f);
          EXPECT_LT(back[i], 360.0f);
        }
      }
    }
  }
}

TEST(Math, SafeNormalizeTakesDegenerateQuaternionsAsIdentity) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  for (const Quat& q : {Quat(0, 0, 0, 0), Quat(nan, 0, 0, 0), Quat(inf, 0, 0, 0)})
    EXPECT_EQ(engine::SafeNormalize(q), engine::IdentityQuat());
  EXPECT_TRUE(SameRotation(engine::SafeNormalize(Quat(0, 0, 3, 0)), Quat(0, 0, 1, 0)));
}

TEST(Math, WrapDegrees) {
  const std::pair<float, float> cases[] = {{0, 0},         {360, 0},    {-360, 0},
                                           {720.5f, 0.5f}, {-90, 270},  {359.5f, 359.5f},
                                           {-0.0f, 0},     {-1e-6f, 0}, {1080, 0}};
  for (auto [in, out] : cases) {
    const float w = engine::WrapDegrees(in);
    EXPECT_NEAR(w, out, 1e-4f) << in;
    EXPECT_FALSE(std::signbit(w)) << in;
    EXPECT_LT(w, 360.0f) << in;
  }
}

TEST(Math, InterpolationHelpersClampAndStop) {
  EXPECT_FLOAT_EQ(engine::Lerp(2, 4, 0.25f), 2.5f);
  EXPECT_FLOAT_EQ(engine::Lerp(2, 4, -1), 2);
  EXPECT_FLOAT_EQ(engine::Lerp(2, 4, 3), 4);
  EXPECT_FLOAT_EQ(engine::InverseLerp(2, 4, 3.5f), 0.75f);
  EXPECT_FLOAT_EQ(engine::InverseLerp(4, 2, 3.5f), 0.25f);
  EXPECT_FLOAT_EQ(engine::InverseLerp(2, 2, 3), 0);
  EXPECT_FLOAT_EQ(engine::InverseLerp(2, 4, 9), 1);
  EXPECT_FLOAT_EQ(engine::MoveTowards(1, 5, 1.5f), 2.5f);
  EXPECT_FLOAT_EQ(engine::MoveTowards(1, -5, 1.5f), -0.5f);
  EXPECT_FLOAT_EQ(engine::MoveTowards(1, 1.5f, 10), 1.5f);
  EXPECT_TRUE(VecNear(engine::MoveTowards(Vec3(0), Vec3(3, 4, 0), 2), Vec3(1.2f, 1.6f, 0)));
  EXPECT_TRUE(VecNear(engine::MoveTowards(Vec3(0), Vec3(3, 4, 0), 6), Vec3(3, 4, 0)));
  EXPECT_TRUE(VecNear(engine::MoveTowards(Vec3(1), Vec3(1), 0), Vec3(1)));
}

}  // namespace
