/*
 * Checks that the version compiled into the program is the one reported, both as data and as the
 * line that PrintVersion writes, even while the asset root points to other content.
 */
#include "app/VersionCommand.h"

#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "toolkit/utils/VersionUtils.h"

namespace {

TEST(VersionCommand, TheBuildsOwnVersionIsBuiltIn) {
  // The embedded asset wins over a content folder's own builtin files.
  engine::AssetDatabase::SetSharedRoot(PUFFBALL_TEST_FIXTURES "/toolkit");
  const Varn::LumoToolkit::VersionData* v = Varn::LumoToolkit::VersionUtils::GetVersionData();
  // Reset before the first ASSERT, which would return early and leave the fixture folder set for
  // later tests.
  engine::AssetDatabase::SetSharedRoot({});
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->VersionMajor, PUFFBALL_VERSION_MAJOR);
  EXPECT_EQ(v->VersionMinor, PUFFBALL_VERSION_MINOR);
  EXPECT_EQ(v->VersionBuild, PUFFBALL_VERSION_PATCH);
  EXPECT_FALSE(v->Branch.empty());
  EXPECT_FALSE(v->CommitId.empty());
  testing::internal::CaptureStdout();
  EXPECT_EQ(app::PrintVersion(), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "puffball " + v->GetFullDebugVersion() + "\n");
}

}  // namespace
