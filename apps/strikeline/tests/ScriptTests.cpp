#include "apps/strikeline/Script.h"

#include <gtest/gtest.h>

using strikeline::Script;
using strikeline::ScriptCommand;
using Op = ScriptCommand::Op;

namespace {

TEST(ScriptTest, ParsesEveryCommandWithItsArguments) {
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
    EXPECT_EQ(c[0].count, 3);
    EXPECT_EQ(c[0].line, 3);
    EXPECT_FLOAT_EQ(c[1].seconds, 0.5f);
    EXPECT_EQ(c[2].name, "Demo:/Canvas/Panel/Start Button");
    EXPECT_EQ(c[3].op, Op::PointerDown);
    EXPECT_EQ(c[3].count, 2);
    EXPECT_FLOAT_EQ(c[3].x, 10.5f);
    EXPECT_EQ(c[4].count, -1);
    EXPECT_EQ(c[6].name, "Player/Fire");
    EXPECT_EQ(c[9].op, Op::Axis);
    EXPECT_FLOAT_EQ(c[9].y, -1);
    EXPECT_EQ(c[16].name, "Demo:/Canvas/Game Over");
    EXPECT_EQ(c[17].name, "Demo:/Canvas/Panel/Button/Label");
    EXPECT_EQ(c[17].text, "Clicked 1");
    EXPECT_EQ(c[18].name, "Demo:/Canvas/Big Label");
    EXPECT_EQ(c[18].text, "say \"hi\"");
    EXPECT_EQ(c[19].text, "");
    EXPECT_EQ(c[22].op, Op::Screenshot);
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
        std::vector<ScriptCommand> out{ScriptCommand{}};
        std::string error;
        EXPECT_FALSE(Script::Parse(c.source, out, error));
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        EXPECT_EQ(out.size(), 1u) << "nothing is replaced on failure";
    }
}

TEST(ScriptTest, MissingFileIsAnError) {
    std::vector<ScriptCommand> out;
    std::string error;
    EXPECT_FALSE(Script::Load("/nonexistent/script.txt", out, error));
    EXPECT_NE(error.find("/nonexistent/script.txt"), std::string::npos);
}

} // namespace
