/*
 * Sends links through App::OpenLink and through a SystemLinkOpener, then checks the returned bool,
 * the lines a LogCapture caught and what the receiving end got. The opener is state shared by all
 * of App, so the tests that expect a link to pass install their own with SetLinkOpener before
 * opening it. The system opener is tried on real processes: a script that writes down its
 * arguments, and a program name that does not exist.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/App.h"
#include "engine/platform/LinkOpener.h"
#include "engine/platform/RecordingLinkOpener.h"
#include "engine/platform/SystemLinkOpener.h"
#include "tests/engine/platform/TempFolder.h"

namespace {

using engine::App;
using engine::LogLevel;

TEST(OpenLink, OnlyWebAndStoreLinksReachTheOpener) {
  struct Case {
    const char* url;
    bool opened;
  };
  for (const Case& c :
       {Case{"https://store.example.com/app?id=1", true}, Case{"HTTP://example.com", true},
        Case{"market://details?id=puffball", true}, Case{"MARKET://details?id=puffball", true},
        Case{"itms-apps://apps.example.com/app/id100?action=write-review", true},
        Case{"http://", false}, Case{"market://", false}, Case{"market:details?id=1", false},
        Case{"itms-apps:/apps.example.com", false}, Case{"macappstore://apps.example.com", false},
        Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
        Case{"-https://example.com", false}, Case{"", false},
        Case{"https://example.com/a b", false}, Case{"market://details?id=1\n[E] forged", false},
        Case{"https://example.com/\n[E] forged", false}}) {
    SCOPED_TRACE(c.url);
    engine::LogCapture log(true);
    auto recorder = std::make_shared<engine::RecordingLinkOpener>();
    App::SetLinkOpener(recorder);
    EXPECT_EQ(App::OpenLink(c.url), c.opened);
    EXPECT_EQ(recorder->opened.size(), c.opened ? 1u : 0u);
    // Each refusal logs exactly one error, and an opened link logs none.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), c.opened ? 0 : 1);
  }
}

TEST(OpenLink, RefusalNamesTheLinkOnOneLine) {
  engine::LogCapture log(true);
  EXPECT_FALSE(App::OpenLink("file:///etc/passwd"));
  EXPECT_TRUE(log.Has(LogLevel::Error,
                      "Refusing to open the link 'file:///etc/passwd': only http, https, market "
                      "and itms-apps links are opened"));
  // The line break is logged as the four characters \x0a, so the text after it cannot pass for a
  // log line of its own.
  EXPECT_FALSE(App::OpenLink("ftp://x\n[E] y"));
  EXPECT_TRUE(log.HasContaining(LogLevel::Error, "'ftp://x\\x0a[E] y'"));
}

TEST(OpenLink, WithoutADesktopTheLinkIsLogged) {
  engine::LogCapture log(true);
  // Having no opener still counts as success: the link goes to the log at Info level.
  App::SetLinkOpener(nullptr);
  EXPECT_TRUE(App::OpenLink("https://example.com/puffball"));
  EXPECT_TRUE(log.Has(LogLevel::Info, "Opening link https://example.com/puffball"));
}

// The system opener starts its program directly: the link arrives as one argument, and
// nothing in it is read by a shell.
TEST(SystemLinkOpener, PassesTheLinkAsOneArgumentWithoutAShell) {
  testing_support::TempFolder temp;
  const auto script = temp.Path() / "opener";
  const auto out = temp.Path() / "args.txt";
  // The script writes its argument count and then each argument, all followed by a bar. It writes
  // to a .part file and renames it, so args.txt is complete from the moment it exists.
  testing_support::WriteText(script, "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > \"" + out.string() +
                                         ".part\" && mv \"" + out.string() + ".part\" \"" +
                                         out.string() + "\"\n");
  ASSERT_EQ(chmod(script.c_str(), 0755), 0);

  // If a shell read this link, the touch would create the file "owned", which the last check looks
  // for.
  const std::string url =
      "https://example.com/?q=$(touch " + (temp.Path() / "owned").string() + ")&x=`id`;exit";
  engine::SystemLinkOpener opener(script.string());
  ASSERT_TRUE(opener.Open(url));
  // The script runs in a process of its own, so the test polls for its result: 500 tries of 10 ms,
  // about five seconds at most.
  for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(testing_support::ReadText(out), "1|" + url + "|");
  EXPECT_FALSE(std::filesystem::exists(temp.Path() / "owned"));
}

TEST(SystemLinkOpener, MissingProgramIsAnError) {
  engine::LogCapture log(true);
  engine::SystemLinkOpener opener("puffball-no-such-opener");
  // A program that cannot be started has to show in the return value of Open itself.
  EXPECT_FALSE(opener.Open("https://example.com"));
  EXPECT_TRUE(log.HasContaining(LogLevel::Error,
                                "Cannot open link https://example.com: puffball-no-such-opener"));
}

}  // namespace
