/*
 * Checks how version numbers are packed into one code and formatted as names, how the built-in
 * resource is read, and that saving here only logs an error.
 */
#include "toolkit/utils/VersionData.h"

#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "toolkit/utils/VersionUtils.h"

namespace {

using Varn::LumoToolkit::VersionData;
using Varn::LumoToolkit::VersionUtils;

int Code(int major, int minor, int build) {
  VersionData v;
  v.VersionMajor = major;
  v.VersionMinor = minor;
  v.VersionBuild = build;
  return v.GetVersionCode();
}

TEST(VersionData, DefaultsFormatAsTheFirstVersion) {
  const VersionData v;
  // 0 * 1000000 + 1 * 1000 + 1, from the default version 0.1.1.
  EXPECT_EQ(v.GetVersionCode(), 1001);
  EXPECT_EQ(v.GetVersionName(), "0.1");
  EXPECT_EQ(v.GetVersionLongName(), "0.1.1");
  EXPECT_EQ(v.GetSourceVersion(), "local-unknown");
  EXPECT_EQ(v.GetFullDebugVersion(), "0.1.1-0-local-unknown");
}

TEST(VersionData, CodesPackTheThreeNumbers) {
  EXPECT_EQ(Code(2, 5, 13), 2 * 1000000 + 5 * 1000 + 13);
  // The parts are not limited to three digits: a minor of 1000 carries into the major, and both
  // sides give 3000000.
  EXPECT_EQ(Code(2, 1000, 0), Code(3, 0, 0));
  // The sum is 2147483648, one more than a 32-bit int holds, so it becomes the smallest int.
  EXPECT_EQ(Code(2147, 483, 648), -2147483647 - 1) << "wraps in 32 bits";
}

TEST(VersionData, BuiltInResourceIsReadAndEmptyTextsPrintAsNothing) {
  engine::AssetDatabase::SetSharedRoot(PUFFBALL_TEST_FIXTURES "/toolkit");
  const VersionData* v = VersionUtils::GetVersionData();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->GetVersionLongName(), "2.5.13");
  EXPECT_EQ(v->GetVersionCode(), 2005013);
  EXPECT_EQ(v->GetSourceVersion(), "release-");
  EXPECT_EQ(v->GetFullDebugVersion(), "2.5.13-77-release-");
  // The shared root is static state, so it is emptied again for later tests.
  engine::AssetDatabase::SetSharedRoot({});
}

TEST(VersionUtils, SavingOnlyLogsAnError) {
  engine::LogCapture log(true);
  VersionUtils::SaveVersionData(VersionData{});
  EXPECT_TRUE(
      log.Has(engine::LogLevel::Error,
              "SaveVersionData should be called only in editor (nothing done outside editor)"));
}

}  // namespace
