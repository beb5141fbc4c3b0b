/*
 * Checks the command line parser from both sides: one test feeds it accepted arguments and
 * compares the resulting option fields, the other runs a table of rejected ones and compares the
 * start of each error message. Both go through a small local wrapper and need no window or running
 * game.
 */
#include "apps/strikeline/CommandLine.h"

#include <gtest/gtest.h>

using strikeline::CommandLine;
using strikeline::Options;
using strikeline::ParseResult;

namespace {

ParseResult Parse(std::vector<std::string> args, Options& o, std::string& error) {
    return CommandLine::Parse(args, o, error);
}

TEST(CommandLineTest, ReadsEveryOption) {
    Options o;
    std::string error;
    // Mixes the two spellings, a separate value and --name=value. RU must come back as ru, and
    // 4294967295 is the largest 32-bit unsigned value, so a seed read through a signed int would
    // not survive.
    ASSERT_EQ(
        Parse(
            {"--headless", "--data-dir",   "/tmp/d",      "--content=/c",  "--language", "RU",         "--touch",
             "--frames",   "30",           "--dt",        "0.02",          "--seed",     "4294967295", "--width",
             "800",        "--height=600", "--safe-area", "10,20,700,500", "--script",   "s.txt",      "--render-scale",
             "0.5",        "--ads",        "rewarded"},
            o, error),
        ParseResult::Run)
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.contentDir, "/c");
    EXPECT_EQ(o.language, "ru");
    EXPECT_EQ(o.menu, Options::Menu::Touch);
    EXPECT_EQ(o.frames, 30);
    EXPECT_FLOAT_EQ(o.dt, 0.02f);
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 600);
    // Must stop the test when empty, since the next line dereferences it.
    ASSERT_TRUE(o.safeArea);
    EXPECT_EQ(*o.safeArea, (engine::Rect{10, 20, 700, 500}));
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_FLOAT_EQ(o.renderScale, 0.5f);
    EXPECT_EQ(o.ads, Options::Ads::Rewarded);

    // Needs its own options and parse, because --screenshot is refused together with --headless.
    Options shot;
    ASSERT_EQ(Parse({"--screenshot", "a.png", "--screenshot-frame", "5", "--fullscreen"}, shot, error),
              ParseResult::Run);
    EXPECT_EQ(shot.screenshot, "a.png");
    EXPECT_EQ(shot.screenshotFrame, 5);
    EXPECT_TRUE(shot.fullscreen);
    EXPECT_EQ(Parse({"--width", "1", "--help"}, shot, error), ParseResult::Help);
}

TEST(CommandLineTest, WrongArgumentsAreErrors) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // Most rows break a single argument; the last ones are options that conflict or lack a
    // partner. The 2000 wide safe area is well formed but fails against the default window size,
    // as the row gives no --width.
    const Case cases[] = {
        {{"--bogus"}, "unknown argument --bogus"},
        {{"level1"}, "unknown argument level1"},
        {{"--frames"}, "--frames needs"},
        {{"--frames", "0"}, "--frames 0:"},
        {{"--frames", "ten"}, "--frames ten:"},
        {{"--dt", "0"}, "--dt 0:"},
        {{"--dt", "nan"}, "--dt nan:"},
        {{"--seed", "-1"}, "--seed -1:"},
        {{"--width", "99999"}, "--width 99999:"},
        {{"--safe-area", "1,2,3"}, "--safe-area 1,2,3:"},
        {{"--safe-area", "0,0,0,10"}, "--safe-area 0,0,0,10:"},
        {{"--safe-area", "0,0,2000,10"}, "--safe-area reaches outside"},
        {{"--language", "english"}, "--language english:"},
        {{"--render-scale", "3"}, "--render-scale 3:"},
        {{"--ads", "interstitial"}, "--ads interstitial:"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--touch", "--desktop"}, "--touch and --desktop"},
        {{"--screenshot-frame", "3"}, "--screenshot-frame needs --screenshot"},
        {{"--headless", "--screenshot", "a.png"}, "--screenshot needs the window"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        Options o;
        std::string error;
        EXPECT_EQ(Parse(c.args, o, error), ParseResult::Error);
        // rfind with position 0 can match only at the start, so the expected text is a prefix and
        // the rest of the message may change freely.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

} // namespace
