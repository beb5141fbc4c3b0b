/*
 * Tests the module check on two levels. TreeCheckTest goes through Check, which parses a link
 * graph from a string and runs CheckTree over small files written to a temporary folder;
 * CommandLineTest calls RunModuleCheck with arguments and reads back its exit code and two
 * streams. The table cases share one base graph and file list, kGraph and kFiles, and name only
 * the files and graph lines they add. They compare the whole problem list, so an extra message
 * fails a case just as a missing one does. A change to the base graph or to a message's wording
 * therefore reaches many cases at once.
 */
#include "apps/module-check/ModuleCheck.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <fstream>
#include <sstream>

namespace modulecheck {
namespace {

namespace fs = std::filesystem;

// A small game: engine_core under everything, a render folder with two targets, test programs sharing
// a support header, a kit, two game modules (flow links ui) and an app. Paths are written under
// /original, as if the graph came from another checkout: the check works on the copy it is given.
const std::string kGraph =
    "strike-module-graph 1\n"
    "root /original\n"
    "target engine_core STATIC_LIBRARY /original/engine/core\n"
    "source engine_core /original/engine/core/Object.cpp\n"
    "target engine_core_tests EXECUTABLE /original/engine/core\n"
    "source engine_core_tests /original/engine/core/tests/ObjectTests.cpp\n"
    "link engine_core_tests engine_core\n"
    "link engine_core_tests GTest::gtest\n"
    "target engine_core_alloc_tests EXECUTABLE /original/engine/core\n"
    "source engine_core_alloc_tests /original/engine/core/tests/AllocTests.cpp\n"
    "link engine_core_alloc_tests engine_core\n"
    "target engine_physics STATIC_LIBRARY /original/engine/physics\n"
    "source engine_physics /original/engine/physics/Body.cpp\n"
    "link engine_physics engine_core\n"
    "link engine_physics PkgConfig::BULLET\n"
    "target engine_render STATIC_LIBRARY /original/engine/render\n"
    "source engine_render /original/engine/render/Mesh.cpp\n"
    "source engine_render /original/engine/render/Camera.cpp\n"
    "link engine_render engine_core\n"
    "target engine_render_gl STATIC_LIBRARY /original/engine/render\n"
    "source engine_render_gl /original/engine/render/Backend.cpp\n"
    "link engine_render_gl engine_render\n"
    "link engine_render_gl PkgConfig::STRIKE_EPOXY\n"
    "target kits_ads STATIC_LIBRARY /original/kits/ads\n"
    "source kits_ads /original/kits/ads/Ads.cpp\n"
    "link kits_ads engine_core\n"
    "target game_ui STATIC_LIBRARY /original/game/ui\n"
    "source game_ui /original/game/ui/Hud.cpp\n"
    "link game_ui engine_core\n"
    "link game_ui kits_ads\n"
    "target game_flow STATIC_LIBRARY /original/game/flow\n"
    "source game_flow /original/game/flow/LevelChanger.cpp\n"
    "link game_flow game_ui\n"
    "link game_flow engine_physics\n"
    "target app EXECUTABLE /original/apps/app\n"
    "source app /original/apps/app/main.cpp\n"
    "link app game_flow\n";

// The sources named in kGraph are here, together with headers that no graph line mentions, so the
// check has to work out who owns those. Backend.h has a Backend.cpp beside it, while
// RenderTypes.h, Recorder.h and App.h have no .cpp of their own name; the ownership cases below
// depend on that difference.
const std::vector<std::string> kFiles = {
    "engine/core/Object.cpp",
    "engine/core/Object.h",
    "engine/core/tests/ObjectTests.cpp",
    "engine/core/tests/AllocTests.cpp",
    "engine/core/tests/Recorder.h",
    "engine/physics/Body.cpp",
    "engine/physics/Body.h",
    "engine/render/Mesh.cpp",
    "engine/render/Mesh.h",
    "engine/render/Camera.cpp",
    "engine/render/RenderTypes.h",
    "engine/render/Backend.cpp",
    "engine/render/Backend.h",
    "kits/ads/Ads.cpp",
    "kits/ads/Ads.h",
    "game/ui/Hud.cpp",
    "game/ui/Hud.h",
    "game/flow/LevelChanger.cpp",
    "game/flow/LevelChanger.h",
    "apps/app/main.cpp",
    "apps/app/App.h",
};

using Files = std::vector<std::pair<std::string, std::string>>;

// The base tree (files without includes) plus `files`, under a fresh folder removed afterwards.
class Tree {
public:
    // Must run inside a test, since the folder is named after the current one. The process id
    // keeps test processes running side by side apart. Two trees alive in one test would get the
    // same folder, and the second would wipe the files of the first.
    explicit Tree(const Files& files) {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("module_check_") + std::to_string(::getpid()) + "_" + test->test_suite_name() +
                           "_" + test->name();
        // Names of parameterized tests contain slashes, as in Edges/TreeCheckTest and
        // ReportsExactlyTheProblems/undeclared_edge. Left in, they would turn the one folder name
        // into nested folders, and the destructor would remove only the innermost.
        std::replace(name.begin(), name.end(), '/', '_');
        root_ = fs::temp_directory_path() / name;
        // Clears what a run that died before its destructor may have left under the same name;
        // stray files there would show up as unexpected problems.
        fs::remove_all(root_);
        for (const std::string& file : kFiles) {
            Write(file, "// nothing included\n");
        }
        for (const auto& [file, text] : files) {
            Write(file, text);
        }
    }
    ~Tree() {
        // The overload taking an error code reports a failed removal through it instead of
        // throwing, which matters in a destructor: an exception leaving it would end the test
        // program.
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    // A copy would own the same folder, and whichever object died first would remove it from under
    // the other.
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;

    // Replaces the file if it exists. It is const because it changes the disk and not the object,
    // which lets tests edit a const Tree between two runs.
    void Write(const std::string& file, const std::string& text) const {
        // An output stream creates a file but not the folders above it, so they have to exist
        // first.
        fs::create_directories((root_ / file).parent_path());
        // The stream is a temporary that closes at the end of the statement, so the text has left
        // its buffer before a check reads the file.
        std::ofstream(root_ / file) << text;
    }
    const fs::path& Root() const { return root_; }

private:
    fs::path root_;
};

// Builds the tree, checks it and removes it again before returning the messages. The extra graph
// lines come after kGraph, so they can link targets declared there without declaring them again.
// The graph's own root stays /original while the files lie under the temporary folder, which is
// why the root is passed separately.
std::vector<std::string> Check(const Files& files, const std::string& extraGraph = "") {
    const Tree tree(files);
    std::istringstream graph(kGraph + extraGraph);
    return CheckTree(ParseGraph(graph, "graph.txt"), tree.Root());
}

// One row of the tables. The name becomes part of the test's name, so it may hold only letters,
// digits and underscores and must be unique within its table. The problems may be listed in
// whatever order reads best, but their text must match exactly.
struct TreeCase {
    const char* name;
    Files files;
    std::string extraGraph;
    std::vector<std::string> problems;
};

// GoogleTest finds this function through the namespace of TreeCase and uses it to print the
// parameter; otherwise it would fall back to dumping the struct's bytes.
void PrintTo(const TreeCase& c, std::ostream* out) { *out << c.name; }

// Has no state of its own: what a case needs comes from GetParam, and its tree lives only inside
// Check.
class TreeCheckTest : public ::testing::TestWithParam<TreeCase> {};

// Sorts only the expected list, so the case also requires CheckTree to return its messages in
// sorted order. In missing_header, for example, the game/ui line is written first, but the bench
// line must come first in the result.
TEST_P(TreeCheckTest, ReportsExactlyTheProblems) {
    std::vector<std::string> expected = GetParam().problems;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Check(GetParam().files, GetParam().extraGraph), expected);
}

// Cases that must give no message. In the first, game_flow links game_ui, which links kits_ads and
// engine_core, so LevelChanger.cpp may include Ads.h and Object.h without a direct link to either.
// The commented-out case needs the scanner to pass over comments and string literals: as a real
// include, Hud.h would break both the link and the layer rule for engine_core. In the last case no
// target has bench/ as its folder, so its includes of existing headers are not held against a link
// list.
INSTANTIATE_TEST_SUITE_P(
    Allowed, TreeCheckTest,
    ::testing::Values(
        TreeCase{"own_direct_and_transitive_links",
                 {{"game/flow/LevelChanger.cpp",
                   "#include \"game/flow/LevelChanger.h\"\n#include \"game/ui/Hud.h\"\n"
                   "#include \"kits/ads/Ads.h\"\n#include \"engine/core/Object.h\"\n#include <vector>\n"}},
                 "",
                 {}},
        TreeCase{"test_support_shared_by_the_folders_programs",
                 {{"engine/core/tests/ObjectTests.cpp", "#include \"engine/core/tests/Recorder.h\"\n"},
                  {"engine/core/tests/AllocTests.cpp", "#include \"engine/core/tests/Recorder.h\"\n"}},
                 "",
                 {}},
        TreeCase{"third_party_inside_its_wrapper",
                 {{"engine/physics/Body.cpp", "#include <btBulletDynamicsCommon.h>\n#include <BulletCollision/B.h>\n"},
                  {"engine/render/Backend.cpp", "#include <epoxy/gl.h>\n"},
                  {"engine/core/tests/ObjectTests.cpp", "#include <gtest/gtest.h>\n"}},
                 "",
                 {}},
        TreeCase{"commented_out_include",
                 {{"engine/core/Object.cpp", "// #include \"game/ui/Hud.h\"\nconst char* s = \"#include <SDL.h>\";\n"}},
                 "",
                 {}},
        // Folders this configuration does not build (benchmarks switched off): nothing to own them.
        TreeCase{"files_no_target_builds_here",
                 {{"bench/ui_bench.cpp", "#include \"game/flow/LevelChanger.h\"\n#include <benchmark/benchmark.h>\n"},
                  {"bench/BenchSupport.h", "#include \"game/ui/Hud.h\"\n"}},
                 "",
                 {}}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Edges, TreeCheckTest,
    ::testing::Values(
        TreeCase{"undeclared_edge",
                 {{"game/ui/Hud.cpp", "#include \"game/ui/Hud.h\"\n#include \"game/flow/LevelChanger.h\"\n"}},
                 "",
                 {"game/ui/Hud.cpp:2: includes game/flow/LevelChanger.h of game_flow, which game_ui does not link"}},
        TreeCase{"undeclared_edge_through_a_relative_path",
                 {{"game/ui/Hud.cpp", "#include \"../flow/LevelChanger.h\"\n"}},
                 "",
                 {"game/ui/Hud.cpp:1: includes game/flow/LevelChanger.h of game_flow, which game_ui does not link"}},
        TreeCase{"directive_with_blanks",
                 {{"game/ui/Hud.cpp", "\n  #  include <game/flow/LevelChanger.h>\n"}},
                 "",
                 {"game/ui/Hud.cpp:2: includes game/flow/LevelChanger.h of game_flow, which game_ui does not link"}},
        TreeCase{
            "header_goes_with_its_cpp_else_with_the_folders_biggest_target",
            {{"game/ui/Hud.cpp", "#include \"engine/render/Backend.h\"\n#include \"engine/render/RenderTypes.h\"\n"}},
            "",
            {"game/ui/Hud.cpp:1: includes engine/render/Backend.h of engine_render_gl, which game_ui does not link",
             "game/ui/Hud.cpp:2: includes engine/render/RenderTypes.h of engine_render, which game_ui does not link"}},
        TreeCase{"header_of_a_target_without_sources",
                 {{"game/ui/Hud.cpp", "#include \"game/core/Events.h\"\n"}, {"game/core/Events.h", "\n"}},
                 "target game_core INTERFACE_LIBRARY /original/game/core\n",
                 {"game/ui/Hud.cpp:1: includes game/core/Events.h of game_core, which game_ui does not link"}},
        TreeCase{"test_support_of_another_folder",
                 {{"engine/physics/Body.cpp", "#include \"engine/core/tests/Recorder.h\"\n"}},
                 "",
                 {"engine/physics/Body.cpp:1: includes engine/core/tests/Recorder.h of engine_core_alloc_tests or "
                  "engine_core_tests, which engine_physics does not link"}},
        TreeCase{"missing_header",
                 {{"game/ui/Hud.cpp", "#include \"game/ui/Gone.h\"\n"},
                  {"bench/ui_bench.cpp", "#include \"engine/ui/Gone.h\"\n"}},
                 "",
                 {"game/ui/Hud.cpp:1: includes game/ui/Gone.h, which does not exist",
                  "bench/ui_bench.cpp:1: includes engine/ui/Gone.h, which does not exist"}},
        TreeCase{"header_without_owner",
                 {{"game/misc/Loose.h", "#pragma once\n"}, {"game/ui/Hud.cpp", "#include \"game/misc/Loose.h\"\n"}},
                 "",
                 {"game/misc/Loose.h: no target owns this header"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Together these cases fix the order engine, kits, game, apps, in which a folder must not include
// from a later one. The rule is separate from the link rule, so one include can give two messages,
// as when Object.cpp includes Hud.h. It also looks only at the path: game/Gone.h does not exist,
// yet including it from engine/ still breaks the layer order.
INSTANTIATE_TEST_SUITE_P(
    Layers, TreeCheckTest,
    ::testing::Values(
        TreeCase{"engine_includes_game",
                 {{"engine/core/Object.cpp", "#include \"game/ui/Hud.h\"\n"}},
                 "",
                 {"engine/core/Object.cpp:1: includes game/ui/Hud.h of game_ui, which engine_core does not link",
                  "engine/core/Object.cpp:1: includes game/ui/Hud.h, but engine/ must not include game/"}},
        TreeCase{"engine_includes_kits",
                 {{"engine/render/Mesh.cpp", "#include \"kits/ads/Ads.h\"\n"}},
                 "",
                 {"engine/render/Mesh.cpp:1: includes kits/ads/Ads.h of kits_ads, which engine_render does not link",
                  "engine/render/Mesh.cpp:1: includes kits/ads/Ads.h, but engine/ must not include kits/"}},
        TreeCase{"kits_includes_game",
                 {{"kits/ads/Ads.cpp", "#include \"game/ui/Hud.h\"\n"}},
                 "",
                 {"kits/ads/Ads.cpp:1: includes game/ui/Hud.h of game_ui, which kits_ads does not link",
                  "kits/ads/Ads.cpp:1: includes game/ui/Hud.h, but kits/ must not include game/"}},
        // The layer rule holds even where the link exists.
        TreeCase{"game_includes_apps_it_links",
                 {{"game/ui/Hud.cpp", "#include \"apps/support/Support.h\"\n"},
                  {"apps/support/Support.cpp", "\n"},
                  {"apps/support/Support.h", "\n"}},
                 "target app_support STATIC_LIBRARY /original/apps/support\n"
                 "source app_support /original/apps/support/Support.cpp\n"
                 "link game_ui app_support\n",
                 {"game/ui/Hud.cpp:1: includes apps/support/Support.h, but game/ must not include apps/"}},
        TreeCase{"engine_includes_a_missing_game_header",
                 {{"engine/core/Object.h", "#include \"game/Gone.h\"\n"}},
                 "",
                 {"engine/core/Object.h:1: includes game/Gone.h, which does not exist",
                  "engine/core/Object.h:1: includes game/Gone.h, but engine/ must not include game/"}}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    ThirdParty, TreeCheckTest,
    ::testing::Values(
        TreeCase{"outside_its_wrapper",
                 {{"game/ui/Hud.cpp", "#include <SDL.h>\n#include <nlohmann/json.hpp>\n"}},
                 "",
                 {"game/ui/Hud.cpp:1: includes <SDL.h>, a header of SDL2::SDL2, which game_ui does not link directly",
                  "game/ui/Hud.cpp:2: includes <nlohmann/json.hpp>, a header of nlohmann_json::nlohmann_json, which "
                  "game_ui does not link directly"}},
        TreeCase{"linked_only_through_the_wrapper",
                 {{"game/flow/LevelChanger.cpp", "#include <LinearMath/btVector3.h>\n"}},
                 "",
                 {"game/flow/LevelChanger.cpp:1: includes <LinearMath/btVector3.h>, a header of PkgConfig::BULLET, "
                  "which game_flow does not link directly"}},
        TreeCase{"beside_the_wrapper_in_its_folder",
                 {{"engine/render/Mesh.cpp", "#include <epoxy/gl.h>\n"}},
                 "",
                 {"engine/render/Mesh.cpp:1: includes <epoxy/gl.h>, a header of PkgConfig::STRIKE_EPOXY, which "
                  "engine_render does not link directly"}},
        TreeCase{"test_framework_in_a_library",
                 {{"kits/ads/Ads.h", "#include <gtest/gtest.h>\n"}},
                 "",
                 {"kits/ads/Ads.h:1: includes <gtest/gtest.h>, a header of GTest::gtest, which kits_ads does not "
                  "link directly"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The files include nothing here, so the messages come from the graph alone. The base graph
// already has game_flow linking game_ui, so one added line back from game_ui closes a loop. In
// these cases a cycle is printed once, starting at its alphabetically first target and ending with
// that target again: the loop closed by kits_ads linking game_flow still starts at game_flow.
// Separate loops each get a message, and a target that links itself is a loop of one.
INSTANTIATE_TEST_SUITE_P(
    Cycles, TreeCheckTest,
    ::testing::Values(
        TreeCase{"two_targets",
                 {},
                 "link game_ui game_flow\n",
                 {"cycle in the link graph: game_flow -> game_ui -> game_flow"}},
        TreeCase{"three_targets",
                 {},
                 "link kits_ads game_flow\n",
                 {"cycle in the link graph: game_flow -> game_ui -> kits_ads -> game_flow"}},
        TreeCase{"target_links_itself",
                 {},
                 "link engine_core engine_core\n",
                 {"cycle in the link graph: engine_core -> engine_core"}},
        TreeCase{"two_separate_cycles",
                 {},
                 "link game_ui game_flow\nlink engine_render engine_render_gl\n",
                 {"cycle in the link graph: engine_render -> engine_render_gl -> engine_render",
                  "cycle in the link graph: game_flow -> game_ui -> game_flow"}},
        // Names of external libraries are leaves, even when spelled like a project target's.
        TreeCase{"external_names_are_leaves", {}, "link engine_core GTest::gtest\nlink engine_core app_extra\n", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The command line: exit codes, sorted output, and clear refusals of bad arguments and graphs.
class CommandLineTest : public ::testing::Test {
protected:
    // Empties both streams first, so a test that calls this several times judges each run by its
    // own output. The arguments leave out the program name, just as main passes them.
    int Run(const std::vector<std::string>& args) {
        out_.str("");
        err_.str("");
        return RunModuleCheck(args, out_, err_);
    }
    // Puts the graph in the root of the tree being checked and returns its path; a second call
    // replaces the first graph. The file is removed with the tree, so the path is of use only
    // while the tree lives. CleanTreeExitsZeroAndProblemsExitOneSorted also shows that the graph
    // file itself causes no message.
    std::string GraphFile(const Tree& tree, const std::string& text) {
        tree.Write("graph.txt", text);
        return (tree.Root() / "graph.txt").string();
    }
    // Members rather than locals of Run, so a test can read what the last run wrote after looking
    // at its exit code.
    std::ostringstream out_;
    std::ostringstream err_;
};

// The first run shows that the base tree is clean, so the messages of the second can come only
// from the two files rewritten in between.
TEST_F(CommandLineTest, CleanTreeExitsZeroAndProblemsExitOneSorted) {
    const Tree tree({});
    const std::string graph = GraphFile(tree, kGraph);
    EXPECT_EQ(Run({"--graph", graph, "--root", tree.Root().string()}), 0) << err_.str();
    EXPECT_EQ(out_.str(), "");

    // The kits file is written before the game file, but its lines are expected last, so the
    // output cannot simply follow the order of writing.
    tree.Write("kits/ads/Ads.cpp", "#include \"game/ui/Hud.h\"\n");
    tree.Write("game/ui/Hud.cpp", "#include \"game/ui/Gone.h\"\n");
    EXPECT_EQ(Run({"--graph", graph, "--root", tree.Root().string()}), 1);
    // The last two lines are equal up to Hud.h. There one goes on with a space and the other with
    // a comma, and a space sorts first, which puts the link message before the layer message.
    EXPECT_EQ(out_.str(),
              "game/ui/Hud.cpp:1: includes game/ui/Gone.h, which does not exist\n"
              "kits/ads/Ads.cpp:1: includes game/ui/Hud.h of game_ui, which kits_ads does not link\n"
              "kits/ads/Ads.cpp:1: includes game/ui/Hud.h, but kits/ must not include game/\n");
}

// Exit code 2 means that the check could not be carried out, as opposed to 1 for problems found.
// Standard output must then stay empty, so that a caller cannot mistake a refusal for a report.
TEST_F(CommandLineTest, BadArgumentsExitTwoSayingWhy) {
    const Tree tree({});
    const std::string graph = GraphFile(tree, kGraph);
    const std::string root = tree.Root().string();
    // Each row has one mistake to find. An empty list lacks --graph altogether, while --graph as
    // the last word is present without its value, and the two must give different messages.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{}, "--graph is required"},
        {{"--graph", graph}, "--root is required"},
        {{"--graph"}, "--graph needs a value"},
        {{"--graph", graph, "--root", root, "--frobnicate"}, "unknown argument --frobnicate"},
        {{"--graph", graph, "--graph", graph, "--root", root}, "--graph given twice"},
        {{"--graph", graph, "--root", root + "/nowhere"}, "is not a directory"},
        {{"--graph", root + "/nowhere.txt", "--root", root}, "nowhere.txt: cannot be opened"},
    };
    for (const auto& [args, message] : cases) {
        EXPECT_EQ(Run(args), 2) << message;
        // Looks for a fragment, because the full message may contain the path of the temporary
        // folder, which differs from run to run. The stream's text is printed if the fragment is
        // not there.
        EXPECT_NE(err_.str().find(message), std::string::npos) << err_.str();
        EXPECT_EQ(out_.str(), "");
    }
}

// A malformed graph must stop the run with exit code 2 and a message that names the file and,
// where one line is at fault, its number. An empty file and a graph without a root line have no
// single line to blame, so their messages carry no number.
TEST_F(CommandLineTest, MalformedGraphsExitTwoNamingTheLine) {
    const Tree tree({});
    const std::string head = "strike-module-graph 1\nroot /original\n";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "graph.txt: not a module graph: it is empty"},
        {"target a STATIC_LIBRARY /original/a\n", "graph.txt:1: not a module graph"},
        {"strike-module-graph 1\n", "graph.txt: no root line"},
        {"strike-module-graph 1\nroot original\n", "graph.txt:2: root \"original\" is not an absolute path"},
        {"strike-module-graph 1\ntarget a STATIC_LIBRARY /original/a\n",
         "graph.txt:2: a target line before the root line"},
        {head + "root /other\n", "graph.txt:3: a second root line"},
        {head + "target a STATIC_LIBRARY\n", "graph.txt:3: a target line needs NAME TYPE SOURCE_DIR"},
        {head + "target a STATIC_LIBRARY a\n", "graph.txt:3: source dir \"a\" is not an absolute path"},
        {head + "target a X /original/a\ntarget a X /original/a\n", "graph.txt:4: target \"a\" is declared twice"},
        {head + "source a /original/a/A.cpp\n", "graph.txt:3: target \"a\" is used before its target line"},
        {head + "target a X /original/a\nsource a A.cpp\n", "graph.txt:4: source \"A.cpp\" is not an absolute path"},
        {head + "target a X /original/a\nlink a\n", "graph.txt:4: a link line needs NAME DEPENDENCY"},
        {head + "tagret a X /original/a\n", "graph.txt:3: unknown line kind \"tagret\""},
    };
    // The rows share one tree: each pass overwrites graph.txt, and the message must match the
    // graph just written.
    for (const auto& [text, message] : cases) {
        const std::string graph = GraphFile(tree, text);
        EXPECT_EQ(Run({"--graph", graph, "--root", tree.Root().string()}), 2) << message;
        EXPECT_NE(err_.str().find(message), std::string::npos) << err_.str();
    }
}

} // namespace
} // namespace modulecheck
