// The content-check program, run as the build runs it: on the repository's content and on a
// broken copy of it.
#include "engine/content/tests/ContentFixture.h"

#include <sys/wait.h>
#include <algorithm>
#include <array>
#include <cstdio>

using namespace content_tests;

namespace {

// Starts the executable through a shell and compares its exit status and printed lines with what
// each case expects. ContentCheck turns one run into a ProgramRun; the tests expect status 0 for
// sound content, 1 for content with problems and 2 for arguments it does not accept. The
// broken-copy test runs the program on the untouched copy first, and NewLines then leaves just the
// lines the damage caused.
struct ProgramRun {
    int status = -1;
    std::vector<std::string> lines; // standard output
};

// `args` is pasted unquoted into a shell command, so a space in it separates two arguments.
// Standard error is discarded, and a pipe that does not open leaves status at -1, which no test
// expects.
ProgramRun ContentCheck(const std::string& args) {
    ProgramRun run;
    std::string command = std::string(CONTENT_CHECK_EXE) + " " + args + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::string out;
    std::array<char, 512> buf;
    while (size_t n = fread(buf.data(), 1, buf.size(), pipe)) out.append(buf.data(), n);
    int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    size_t start = 0;
    while (start < out.size()) {
        size_t end = out.find('\n', start);
        // Output without a final newline still yields its last line: "a\nb" gives a, then b with
        // end = 3, and start = 4 ends the loop.
        if (end == std::string::npos) end = out.size();
        run.lines.push_back(out.substr(start, end - start));
        start = end + 1;
    }
    return run;
}

TEST(ContentCheckProgram, RepositoryContentPasses) {
    ProgramRun run = ContentCheck("");
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.lines.empty());
}

// Every line of `run` that the unbroken content did not print.
std::vector<std::string> NewLines(const ProgramRun& run, const ProgramRun& baseline) {
    std::vector<std::string> out;
    for (const std::string& l : run.lines)
        if (std::find(baseline.lines.begin(), baseline.lines.end(), l) == baseline.lines.end()) out.push_back(l);
    return out;
}

TEST(ContentCheckProgram, BrokenCopyFailsWithOneLinePerProblem) {
    TempContent c;
    c.CopyFrom(STRIKE_CONTENT_DIR);
    // Must run before the first Write, or the damage would be part of the baseline and NewLines
    // would filter it out.
    const ProgramRun baseline = ContentCheck("--content " + c.dir());
    // The levels' scenes stay in the list (a level naming a scene past its end is a problem of its own).
    c.Write("scenes.json", R"({"scenes": [
        {"name": "Menu", "file": "scenes/menu"},
        {"name": "Nowhere", "file": "scenes/nowhere"},
        {"name": "DeathMatch", "file": "scenes/deathmatch"}, {"name": "Tutorial1", "file": "scenes/tutorial1"},
        {"name": "Episode1Level1", "file": "scenes/episode1_level1"},
        {"name": "Episode1Level2", "file": "scenes/episode1_level2"},
        {"name": "Episode1Level3", "file": "scenes/episode1_level3"}
    ]})");
    c.Write("scenes/menu.json", R"({"objects": [
        {"id": "hub", "components": [{"type": "NoSuchComponent"}]},
        {"id": "camera", "parent": "nobody"}
    ]})");
    ProgramRun run = ContentCheck("--content " + c.dir());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(NewLines(run, baseline),
              (std::vector<std::string>{
                  "scenes.json: Nowhere.file: scene file scenes/nowhere.json not found (line 3, column 37)",
                  "scenes/menu.json: hub.components[0]: unknown component type \"NoSuchComponent\" (line 2, column 47)",
                  "scenes/menu.json: camera.parent: no object with id \"nobody\" in this file (line 3, column 36)",
              }));

    // Repairs the menu and supplies the scene file with one bad value, so the earlier three lines
    // must go and one new line appear.
    c.Write("scenes/menu.json", R"({"objects": [{"id": "hub"}, {"id": "camera", "parent": "hub"}]})");
    c.Write("scenes/nowhere.json", R"({"objects": [{"id": "shop", "active": "yes"}]})");
    run = ContentCheck("--content=" + c.dir());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(
        NewLines(run, baseline),
        (std::vector<std::string>{"scenes/nowhere.json: shop.active: expected true or false (line 1, column 39)"}));
}

TEST(ContentCheckProgram, AWrongCommandLineIsRefused) {
    EXPECT_EQ(ContentCheck("--frobnicate").status, 2);
    EXPECT_EQ(ContentCheck("--content").status, 2);
    TempContent c;
    // A well-formed option naming a folder that does not exist gives 1, not the 2 of a wrong
    // command line.
    EXPECT_EQ(ContentCheck("--content " + c.dir() + "/nowhere").status, 1);
}

} // namespace
