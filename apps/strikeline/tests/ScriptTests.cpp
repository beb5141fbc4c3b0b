/*
 * Checks how script text turns into a list of ScriptCommand and how bad text is refused. Parse
 * takes the text itself, while Load reads a file and follows its include lines. On success the
 * list holds one command per line that is not blank, a comment or an include, each with its line
 * number; on failure the call returns false, the message names the line and the caller's list
 * stays as it was. The commands share one struct, so each kind fills only some of its fields, and
 * the tests read those that matter for it.
 */
#include "apps/strikeline/Script.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

using strikeline::Script;
using strikeline::ScriptCommand;
using Op = ScriptCommand::Op;

namespace {

TEST(ScriptTest, ParsesEveryCommandWithItsArguments) {
    // Besides the commands the text covers a Windows line end, leading blanks and a last line
    // without a line end.
    const char* source =
        "# smoke test of the demo room\n"
        "\n"
        "frames 3\r\n"
        "  wait 0.5\n"
        "click Demo:/Canvas/Panel/Start Button\n"
        "pointer-down 2 10.5 20\n"
        "pointer-move -1 11 21\n"
        "pointer-up 2 12 22\n"
        "press Player/Fire\n"
        "release Fire\n"
        "tap Jump\n"
        "axis Move 0.5 -1\n"
        "background\n"
        "foreground\n"
        "expect-event level_start_3\n"
        "expect-no-event death\n"
        "expect-scene Demo\n"
        "expect-active Demo:/Room\n"
        "expect-inactive \"Demo:/Canvas/Game Over\"\n"
        "expect-text Demo:/Canvas/Panel/Button/Label Clicked 1\n"
        "expect-text \"Demo:/Canvas/Big Label\" \"say \\\"hi\\\"\"\n"
        "expect-text Demo:/Canvas/Empty \"\"\n"
        "expect-file AllPlayerData.sdf\n"
        "expect-no-file LevelsSystem.sdf\n"
        "screenshot shots/room.png\n"
        "log   hello,  world  \n"
        "quit";
    std::vector<ScriptCommand> c;
    std::string error;
    ASSERT_TRUE(Script::Parse(source, c, error)) << error;
    ASSERT_EQ(c.size(), 25u);
    EXPECT_EQ(c[0].op, Op::Frames);
    // This line ends in \r\n; the carriage return must not become part of the number.
    EXPECT_EQ(c[0].count, 3);
    EXPECT_EQ(c[0].line, 3);
    EXPECT_FLOAT_EQ(c[1].seconds, 0.5f);
    // A command whose only argument is a path takes the rest of the line, so the space needs no
    // quotes. Quotes are accepted too and stripped, as c[16] shows.
    EXPECT_EQ(c[2].name, "Demo:/Canvas/Panel/Start Button");
    EXPECT_EQ(c[3].op, Op::PointerDown);
    EXPECT_EQ(c[3].count, 2);
    EXPECT_FLOAT_EQ(c[3].x, 10.5f);
    // For pointer commands count holds the pointer id, which may be negative, whereas a frame
    // count may not.
    EXPECT_EQ(c[4].count, -1);
    EXPECT_EQ(c[6].name, "Player/Fire");
    EXPECT_EQ(c[9].op, Op::Axis);
    EXPECT_FLOAT_EQ(c[9].y, -1);
    EXPECT_EQ(c[16].name, "Demo:/Canvas/Game Over");
    // With two arguments an unquoted path ends at the first space and the rest of the line is the
    // text. A path with spaces must be quoted, as in c[18].
    EXPECT_EQ(c[17].name, "Demo:/Canvas/Panel/Button/Label");
    EXPECT_EQ(c[17].text, "Clicked 1");
    EXPECT_EQ(c[18].name, "Demo:/Canvas/Big Label");
    EXPECT_EQ(c[18].text, "say \"hi\"");
    // An empty text is valid when written as "". Leaving it out is an error, see the expect-text
    // case in the next test.
    EXPECT_EQ(c[19].text, "");
    EXPECT_EQ(c[22].op, Op::Screenshot);
    // Blanks at both ends are trimmed, those inside the message are kept.
    EXPECT_EQ(c[23].name, "hello,  world");
    EXPECT_EQ(c[24].op, Op::Quit);
    EXPECT_EQ(c[24].line, 27);
}

TEST(ScriptTest, BadLinesAreRefusedNamingTheLine) {
    struct Case {
        const char* source;
        const char* error;
    };
    const Case cases[] = {
        {"frames 1\njump 3", "line 2: unknown command 'jump'"},
        {"frames", "line 1: frames takes a whole number"},
        {"frames -2", "line 1: frames takes a whole number"},
        {"frames 2.5", "line 1: frames takes a whole number"},
        {"frames 10 # settle", "line 1: unexpected '#' after frames"},
        {"wait soon", "line 1: wait takes seconds"},
        {"wait inf", "line 1: wait takes seconds"},
        {"\n\npointer-down 1 2", "line 3: pointer-down takes a pointer id"},
        {"axis Move 1", "line 1: axis takes an action"},
        {"press", "line 1: press takes an action"},
        {"quit now", "line 1: unexpected 'now' after quit"},
        {"click", "line 1: click takes an object path"},
        {"expect-text Demo:/Label", "line 1: expect-text takes an object path and the text"},
        {"expect-text \"Demo:/Label Hello", "line 1: a quote is not closed"},
        {"expect-file \"\"", "line 1: expect-file takes a file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        // Starts with one command in it, so the size check below would notice a parser that clears
        // or extends the list before it fails.
        std::vector<ScriptCommand> out{ScriptCommand{}};
        std::string error;
        EXPECT_FALSE(Script::Parse(c.source, out, error));
        // rfind from position 0 returns 0 only if the message starts with the expected text. The
        // table can therefore leave out the explanation that follows in some messages.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        EXPECT_EQ(out.size(), 1u) << "nothing is replaced on failure";
    }
}

// Button names are matched without regard to case, as "pad-button a up" shows.
TEST(ScriptTest, ParsesGamepadAndPositionCommands) {
    const char* source =
        "pad-connect\n"
        "pad-button RightShoulder down\n"
        "pad-button a up\n"
        "pad-axis LeftTrigger 0.75\n"
        "pad-axis RightStickY -1\n"
        "pad-axis LeftStick 0.5 -1\n"
        "pad-disconnect\n"
        "expect-near RigTest:/Player 0 0.05 -2.5 0.75\n"
        "expect-near \"Back Wall\" 0 1.75 7 0\n";
    std::vector<ScriptCommand> c;
    std::string error;
    ASSERT_TRUE(Script::Parse(source, c, error)) << error;
    ASSERT_EQ(c.size(), 9u);
    EXPECT_EQ(c[0].op, Op::PadConnect);
    EXPECT_EQ(c[1].op, Op::PadButton);
    EXPECT_EQ(c[1].name, "RightShoulder");
    EXPECT_TRUE(c[1].down);
    EXPECT_FALSE(c[2].down);
    EXPECT_EQ(c[3].op, Op::PadAxis);
    // A single value always goes into x, even for RightStickY in the next command. Only a whole
    // stick sets the stick flag and uses y as well.
    EXPECT_FLOAT_EQ(c[3].x, 0.75f);
    EXPECT_FALSE(c[3].stick);
    EXPECT_FLOAT_EQ(c[4].x, -1);
    EXPECT_TRUE(c[5].stick);
    EXPECT_FLOAT_EQ(c[5].x, 0.5f);
    EXPECT_FLOAT_EQ(c[5].y, -1);
    EXPECT_EQ(c[6].op, Op::PadDisconnect);
    EXPECT_EQ(c[7].op, Op::ExpectNear);
    EXPECT_EQ(c[7].name, "RigTest:/Player");
    EXPECT_FLOAT_EQ(c[7].y, 0.05f);
    EXPECT_FLOAT_EQ(c[7].z, -2.5f);
    EXPECT_FLOAT_EQ(c[7].radius, 0.75f);
    // This line has a radius of 0, which is allowed here and asks for the exact position; the next
    // test shows -1 refused.
    EXPECT_EQ(c[8].name, "Back Wall");
}

TEST(ScriptTest, BadGamepadAndPositionLinesAreRefused) {
    struct Case {
        const char* source;
        const char* error;
    };
    // The range depends on the axis: a trigger goes from 0 to 1, a stick axis from -1 to 1, so
    // -0.5 is wrong only for the trigger. LeftTrigger is known as an axis but not as a button.
    const Case cases[] = {
        {"pad-connect 2", "line 1: unexpected '2' after pad-connect"},
        {"pad-button A", "line 1: pad-button takes a gamepad button and down or up"},
        {"pad-button A pressed", "line 1: pad-button takes a gamepad button and down or up"},
        {"pad-button Triangle down", "line 1: pad-button: unknown gamepad button 'Triangle'"},
        {"pad-button LeftTrigger down", "line 1: pad-button: unknown gamepad button 'LeftTrigger'"},
        {"pad-axis LeftTrigger -0.5", "line 1: pad-axis takes a trigger and its value from 0 to 1"},
        {"pad-axis RightStickX 1.5", "line 1: pad-axis takes a stick axis and its value from -1 to 1"},
        {"pad-axis LeftStick 1", "line 1: pad-axis takes a stick and its position"},
        {"pad-axis LeftStick 0 0 0", "line 1: unexpected '0' after pad-axis"},
        {"pad-axis Wheel 1", "line 1: pad-axis: unknown gamepad axis 'Wheel'"},
        {"pad-axis", "line 1: pad-axis takes an axis and its value"},
        {"expect-near Player 0 0 0", "line 1: expect-near takes an object, a position and a radius"},
        {"expect-near Player 0 0 0 -1", "line 1: expect-near takes an object, a position and a radius"},
        {"expect-near Player 0 north 0 1", "line 1: expect-near takes an object, a position and a radius"},
        {"expect-near Player 0 0 0 1 2", "line 1: unexpected '2' after expect-near"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        std::vector<ScriptCommand> out;
        std::string error;
        EXPECT_FALSE(Script::Parse(c.source, out, error));
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

TEST(ScriptTest, MissingFileIsAnError) {
    std::vector<ScriptCommand> out;
    std::string error;
    EXPECT_FALSE(Script::Load("/nonexistent/script.txt", out, error));
    // Only the path is required, so the wording around it is free to change.
    EXPECT_NE(error.find("/nonexistent/script.txt"), std::string::npos);
}

} // namespace

// walk-to takes x and z on the ground and no height, unlike expect-near, which takes all three
// coordinates.
TEST(ScriptTest, ParsesAimAndWalkCommands) {
    struct Case {
        const char* source;
        Op op;
        std::string name;
        float seconds, x, z, radius;
    };
    // Arguments left out get defaults: 0 seconds for aim-at and a radius of 0.75 for walk-to.
    // Fields a command does not use are expected to stay 0.
    const Case cases[] = {
        {"aim-at Rifleman", Op::AimAt, "Rifleman", 0, 0, 0, 0},
        {"aim-at Rifleman,Heavy 12.5", Op::AimAt, "Rifleman,Heavy", 12.5f, 0, 0, 0},
        {"walk-to -6 6.5", Op::WalkTo, "", 0, -6, 6.5f, 0.75f},
        {"walk-to 3 -10 1.5", Op::WalkTo, "", 0, 3, -10, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        std::vector<ScriptCommand> out;
        std::string error;
        ASSERT_TRUE(Script::Parse(c.source, out, error)) << error;
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].op, c.op);
        EXPECT_EQ(out[0].name, c.name);
        EXPECT_FLOAT_EQ(out[0].seconds, c.seconds);
        EXPECT_FLOAT_EQ(out[0].x, c.x);
        EXPECT_FLOAT_EQ(out[0].z, c.z);
        EXPECT_FLOAT_EQ(out[0].radius, c.radius);
    }
    // Zero is treated differently by the two: aim-at accepts 0 seconds, but walk-to needs a radius
    // above 0.
    const std::pair<const char*, const char*> bad[] = {
        {"aim-at", "line 1: aim-at takes an object name and seconds"},
        {"aim-at Rifleman -1", "line 1: aim-at takes an object name and seconds (0 or more)"},
        {"aim-at Rifleman soon", "line 1: aim-at takes an object name and seconds (0 or more)"},
        {"aim-at Rifleman 2 3", "line 1: unexpected '3' after aim-at"},
        {"walk-to 3", "line 1: walk-to takes a ground position and a radius"},
        {"walk-to 3 north", "line 1: walk-to takes a ground position and a radius"},
        {"walk-to 3 4 0", "line 1: walk-to takes a ground position and a radius (above 0)"},
        {"walk-to 3 4 1 2", "line 1: unexpected '2' after walk-to"},
    };
    for (const auto& [source, message] : bad) {
        SCOPED_TRACE(source);
        std::vector<ScriptCommand> out;
        std::string error;
        EXPECT_FALSE(Script::Parse(source, out, error));
        EXPECT_EQ(error.rfind(message, 0), 0u) << error;
    }
}

namespace {

// Script files in a folder of their own, removed afterwards.
class ScriptIncludeTest : public ::testing::Test {
protected:
    // Creating "parts" creates the folder above it too.
    ScriptIncludeTest()
        : dir(std::filesystem::temp_directory_path() / ("strikeline-include-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir / "parts");
    }
    ~ScriptIncludeTest() override { std::filesystem::remove_all(dir); }

    // Returns the full path in the same form that Load puts into its commands and messages, so
    // tests can compare the strings directly. Binary mode keeps line ends as given. The folder
    // must already exist, because a stream does not create one.
    std::string Write(const std::string& name, const std::string& text) {
        const std::filesystem::path path = dir / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    std::filesystem::path dir;
};

TEST_F(ScriptIncludeTest, IncludedLinesRunInPlaceAndKeepTheirOwnFileAndLine) {
    const std::string main = Write("main.txt", "log start\ninclude parts/fight.txt\nlog end\n");
    // Relative to the including file's folder: parts/ here, not the main script's folder.
    const std::string fight = Write("parts/fight.txt", "# the fight\nfire-at Rifleman 40\ninclude end.txt\n");
    const std::string end = Write("parts/end.txt", "\n\nlog fight finished\n");
    std::vector<ScriptCommand> out;
    std::string error;
    ASSERT_TRUE(Script::Load(main, out, error)) << error;
    struct Expected {
        Op op;
        std::string name, file;
        int line;
    };
    const Expected expected[] = {
        {Op::Log, "start", main, 1},
        {Op::FireAt, "Rifleman", fight, 2},
        {Op::Log, "fight finished", end, 3},
        {Op::Log, "end", main, 3},
    };
    // Has to stop the test on a mismatch, since the loop below indexes expected by the size of
    // out.
    ASSERT_EQ(out.size(), std::size(expected));
    for (size_t i = 0; i < out.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(out[i].op, expected[i].op);
        EXPECT_EQ(out[i].name, expected[i].name);
        EXPECT_EQ(out[i].file, expected[i].file);
        EXPECT_EQ(out[i].line, expected[i].line);
    }
}

TEST_F(ScriptIncludeTest, BadIncludesFailNamingTheChainOfFiles) {
    // The loop goes through a second file, and the way back is spelled parts/../loop.txt. It must
    // be recognised as the file already open although the two path strings differ.
    const std::string loop = Write("loop.txt", "log a\ninclude parts/back.txt\n");
    Write("parts/back.txt", "include ../loop.txt\n");
    const std::string self = Write("self.txt", "include self.txt\n");
    const std::string missing = Write("missing.txt", "frames 1\n\ninclude parts/none.txt\n");
    const std::string bare = Write("bare.txt", "include\n");
    const std::string badLine = Write("bad.txt", "include parts/typo.txt\n");
    const std::string typo = Write("parts/typo.txt", "frames 1\nfrmaes 2\n");
    const std::string back = (dir / "parts" / "back.txt").string();
    struct Case {
        std::string path, error;
    };
    const Case cases[] = {
        {loop, loop + ": line 2: include parts/back.txt: " + back +
                   ": line 1: include ../loop.txt: " + (dir / "parts" / "../loop.txt").string() + " includes itself"},
        {self, self + ": line 1: include self.txt: " + self + " includes itself"},
        {missing,
         missing + ": line 3: include parts/none.txt: cannot open script " + (dir / "parts" / "none.txt").string()},
        {bare, bare + ": line 1: include takes a script file name"},
        {badLine, badLine + ": line 1: include parts/typo.txt: " + typo + ": line 2: unknown command 'frmaes'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::vector<ScriptCommand> out(1);
        std::string error;
        EXPECT_FALSE(Script::Load(c.path, out, error));
        EXPECT_EQ(error, c.error);
        // Several of these files have valid commands ahead of the bad line, such as "log a" in
        // loop.txt; those must not reach the caller either.
        EXPECT_EQ(out.size(), 1u) << "nothing is handed out on a failure";
    }
}

TEST(ScriptTest, ExpectKeyTakesAPathAndOneKey) {
    std::vector<ScriptCommand> out;
    std::string error;
    ASSERT_TRUE(Script::Parse("expect-key \"Level:/Hud/Task Text\" Task.E1L1.Crates", out, error)) << error;
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].op, Op::ExpectKey);
    EXPECT_EQ(out[0].name, "Level:/Hud/Task Text");
    EXPECT_EQ(out[0].text, "Task.E1L1.Crates");
    // A key is a single word. Where expect-text would join the rest of the line into its text, a
    // second word here is an error, just as a missing key is.
    for (const char* bad : {"expect-key Level:/Hud/TaskText", "expect-key Level:/Hud/TaskText Task.A Task.B"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(Script::Parse(bad, out, error));
    }
}

TEST(ScriptTest, TextHasNoFolderToIncludeFrom) {
    std::vector<ScriptCommand> out;
    std::string error;
    // Parse gets bare text, so there is no folder to resolve the name against. The include is
    // refused even though it is well formed, and the valid first line does not change that.
    EXPECT_FALSE(Script::Parse("frames 1\ninclude fight.txt", out, error));
    EXPECT_EQ(error, "line 2: include needs a script file (its file name is relative to that file's folder)");
}

} // namespace
