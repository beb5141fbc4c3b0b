// Runs the built savetool as a player or developer would.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// Reads the whole file in binary, so the golden comparisons are byte for byte. A path that cannot
// be opened gives an empty string, not an error.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held, which lets the loops below reuse one name such as in.json for
// case after case. Binary mode keeps the bytes of cut save files as they are.
void Spit(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// STRIKE_SOURCE_DIR has to be defined by the build as a string; the golden files are read from the
// source tree, not from a copy.
fs::path Golden(const std::string& name) {
    return fs::path(STRIKE_SOURCE_DIR) / "game/persistence/tests/golden" / name;
}

// Wraps an argument for the shell. Inside single quotes only the single quote itself is special,
// so it is closed, escaped and reopened: it's becomes 'it'\''s'. An empty string becomes '' and
// still counts as an argument.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Gives each test a fresh temporary directory and a way to run the real program in a shell. The
// captured output goes into the same directory, so the check tests point the tool at a "data"
// subdirectory, where those captures do not appear.
class SavetoolTest : public ::testing::Test {
protected:
    // status is the exit code, or -1 if the command did not exit normally; no test expects -1, so
    // such an end fails the status comparison.
    struct Result {
        int status;
        std::string out, err;
    };

    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "strike_savetool_XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in place, so it needs a writable buffer, and
        // dir_ may be set only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload does not throw on a file system error, so a failed clean-up does
        // not fail the test.
        fs::remove_all(dir_, ec);
    }

    // Each argument is quoted on its own, so spaces and empty strings reach the tool unchanged.
    // Every run overwrites the stdout and stderr files, which is why their text is copied into the
    // Result before returning.
    Result Run(const std::vector<std::string>& args) {
        std::string command = Quote(SAVETOOL_PATH);
        for (const auto& a : args) command.append(" ").append(Quote(a));
        command.append(" >").append(Quote((dir_ / "stdout").string()));
        command.append(" 2>").append(Quote((dir_ / "stderr").string()));
        // system() returns a wait status, not the exit code; WEXITSTATUS has a meaning only when
        // WIFEXITED holds.
        int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(dir_ / "stdout"), Slurp(dir_ / "stderr")};
    }

    fs::path dir_;
};

// Base names that have both a .sdf and a .json golden file. A name belongs here only if the pair
// matches in both directions: dump must give exactly the JSON, and write must give exactly the
// bytes.
const char* kCanonical[] = {"LevelSaves",
                            "LevelSaves_empty",
                            "LevelSaves_absent",
                            "EpisodeData",
                            "EpisodeData_fresh",
                            "GlobalPlayerSettingsData",
                            "GlobalPlayerSettingsData_nolayout",
                            "PlayerInventory",
                            "PlayerInventory_full"};

// Looks for fragments rather than the whole text, so the help can be reworded as long as the
// commands and the notes on the JSON form stay.
TEST_F(SavetoolTest, HelpDocumentsTheCommandsAndTheJsonForm) {
    for (const char* flag : {"--help", "-h"}) {
        Result r = Run({flag});
        EXPECT_EQ(r.status, 0);
        for (const char* fragment :
             {"dump FILE", "write JSON OUT", "check DIR", "\"m_Value0\"", "[key, value]", "null", "shortest text"})
            EXPECT_NE(r.out.find(fragment), std::string::npos) << fragment;
    }
}

TEST_F(SavetoolTest, WrongArgumentsPrintUsageAndExitTwo) {
    // Covers no command at all, too few and too many operands for a command, an unknown command
    // and an unknown option.
    const std::vector<std::vector<std::string>> cases = {
        {},           {"dump"}, {"dump", "a", "b"}, {"write", "a"}, {"check"}, {"check", "a", "b"}, {"frobnicate", "x"},
        {"--version"}};
    for (const auto& args : cases) {
        Result r = Run(args);
        EXPECT_EQ(r.status, 2) << args.size();
        EXPECT_NE(r.err.find("usage: savetool"), std::string::npos);
        // Usage belongs on stderr alone, so a caller that pipes stdout receives nothing after a
        // mistake.
        EXPECT_TRUE(r.out.empty());
    }
}

TEST_F(SavetoolTest, DumpPrintsTheCanonicalJsonOfRuntimeWrittenFiles) {
    for (const char* name : kCanonical) {
        SCOPED_TRACE(name);
        Result r = Run({"dump", Golden(std::string(name) + ".sdf").string()});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, Slurp(Golden(std::string(name) + ".json")));
    }
    // This file is not in kCanonical: its dump is compared, but write is not asked to reproduce
    // its bytes.
    Result grown = Run({"dump", Golden("PlayerInventory_grown.sdf").string()});
    EXPECT_EQ(grown.out, Slurp(Golden("PlayerInventory_grown.json")));
}

TEST_F(SavetoolTest, WriteMakesTheFileTheRuntimeWrites) {
    for (const char* name : kCanonical) {
        SCOPED_TRACE(name);
        fs::path out = dir_ / "out.sdf";
        Result r = Run({"write", Golden(std::string(name) + ".json").string(), out.string()});
        // Has to be an ASSERT: out.sdf is reused, so after a failed write the next line would
        // compare the file left by the previous name.
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(Slurp(out), Slurp(Golden(std::string(name) + ".sdf")));
    }
}

// Sends each record through write, dump, write and dump again. The input text is not compared with
// the dump, because its spacing and number forms are free; what must agree are the two save files
// and the two dumps.
TEST_F(SavetoolTest, JsonInAnyLayoutAndEveryRecordTypeComesBack) {
    // The values sit on the limits: 4294967295 and -2147483648 are the ends of the 32-bit integer
    // ranges, 3.4028235e38 is the largest float and 1e-45 reads as the smallest one above zero.
    // Non-finite numbers are strings because JSON has no literal for them. Null and empty lists
    // both appear, since they must stay distinct.
    const std::vector<std::string> records = {
        R"({"type": "Guid", "value": {"m_Value0": 4294967295, "m_Value1": 0, "m_Value2": 1, "m_Value3": 2}})",
        R"({"type":"ChangableObjectData","value":{"State":true,"ID":"F81D4FAE-7DEC-11D0-A765-00A0C91E6BF6"}})",
        R"({"type": "PlayerScore", "value": {"Position": {"x": 0.1, "y": -0.0, "z": 1e30}, "Rotation": {"x": "NaN", "y": "Infinity", "z": "-Infinity", "w": 1},
            "DestinationPoint": -2147483648, "Health": 100, "PlayerWeapons": null, "IsEnded": false, "LastActiveWeapon": 0}})",
        R"({"type": "PlayerWeaponData", "value": {"Weapon": {"m_Value0": 1, "m_Value1": 2, "m_Value2": 3, "m_Value3": 4},
            "ActiveAttachmentsIndex": [[0, 1], [7, -1]], "BuyedAttachmentsAccessoriess": [[3, [1, 2, 3]], [1, null], [2, []]]}})",
        R"({"type": "SceneData", "value": {"PlayerPositionData": {"Position": {"x": 1, "y": 2, "z": 3}, "Rotation": {"x": 0, "y": 0, "z": 0, "w": 1},
            "DestinationPoint": 1, "Health": 2, "PlayerWeapons": [], "IsEnded": true, "LastActiveWeapon": 3}}})",
        R"({"type": "ButtonsPositionsStruct", "value": {"FireButton1": {"x": 1, "y": 2}, "FireButton2": {"x": 1, "y": 2},
            "consumablesButton1": {"x": 1, "y": 2}, "AIMButton": {"x": 1, "y": 2}, "ReloadButton": {"x": 1, "y": 2},
            "InteractButton": {"x": 1, "y": 2}, "consumablesButton2": {"x": 1, "y": 2}, "NextWeaponButton": {"x": 1, "y": 2},
            "WeaponStats": {"x": 1, "y": 2}, "HealthBar": {"x": 3.4028235e38, "y": 1e-45}}})",
    };
    for (const auto& json : records) {
        SCOPED_TRACE(json);
        Spit(dir_ / "in.json", json);
        ASSERT_EQ(Run({"write", (dir_ / "in.json").string(), (dir_ / "a.sdf").string()}).status, 0);
        Result first = Run({"dump", (dir_ / "a.sdf").string()});
        ASSERT_EQ(first.status, 0) << first.err;
        // The canonical text is a fixed point: written again, it gives the same file.
        Spit(dir_ / "again.json", first.out);
        ASSERT_EQ(Run({"write", (dir_ / "again.json").string(), (dir_ / "b.sdf").string()}).status, 0);
        EXPECT_EQ(Slurp(dir_ / "a.sdf"), Slurp(dir_ / "b.sdf"));
        EXPECT_EQ(Run({"dump", (dir_ / "b.sdf").string()}).out, first.out);
    }
    // Index 2 is the PlayerScore record, the one with the unusual floats. A record inserted before
    // it would shift the index and break the checks below.
    Spit(dir_ / "in.json", records[2]);
    Run({"write", (dir_ / "in.json").string(), (dir_ / "a.sdf").string()});
    std::string text = Run({"dump", (dir_ / "a.sdf").string()}).out;
    for (const char* fragment :
         {"\"x\": 0.1,", "\"y\": -0.0,", "\"z\": 1e+30", "\"NaN\"", "\"-Infinity\"", "-2147483648"})
        EXPECT_NE(text.find(fragment), std::string::npos) << fragment << "\n" << text;

    // Read straight to float32: rounded through a double first, this text would land on a tie and go down to 1.
    std::string tie = records[2];
    // Replaces the first "0.1", which is Position.x. The midpoint between 1 and the next float is
    // 1.000000059604644775390625, and this text lies about 1.1e-19 above it. Doubles near 1 are
    // 2.2e-16 apart, so a double cannot hold that excess, while a direct read rounds up to the
    // next float, printed as 1.0000001.
    tie.replace(tie.find("0.1"), 3, "1.00000005960464477550");
    Spit(dir_ / "in.json", tie);
    ASSERT_EQ(Run({"write", (dir_ / "in.json").string(), (dir_ / "a.sdf").string()}).status, 0);
    text = Run({"dump", (dir_ / "a.sdf").string()}).out;
    EXPECT_NE(text.find("\"x\": 1.0000001,"), std::string::npos) << text;
}

TEST_F(SavetoolTest, BadJsonIsRefusedWithItsPlaceAndWritesNothing) {
    const std::string guid = R"({"m_Value0": 1, "m_Value1": 2, "m_Value2": 3, "m_Value3": 4})";
    // message is a fragment to be found in stderr, not the full error text.
    struct Case {
        std::string json;
        const char* message;
    };
    // Messages give a path into the value: OpenedLevels[1][0] is the key of the second pair. In
    // the repeated-member case, column 88 is the opening quote of the second "m_Value0", counted
    // from 1. The last case also lacks the other PlayerScore members, yet the range error in
    // Position.x is expected, so the order in which the reader checks things matters here.
    const std::vector<Case> cases = {
        {"{\"type\": ", "parse error"},
        {R"({"type": "Nope", "value": {}})", "\"Nope\" is not a save record type"},
        {R"({"value": {}})", "expected {\"type\""},
        {R"({"type": "Guid", "value": {"m_Value0": 1, "m_Value1": 2, "m_Value2": 3}})",
         "value: member \"m_Value3\" is missing"},
        {R"({"type": "Guid", "value": {"m_Value0": 1, "m_Value1": 2, "m_Value2": 3, "m_Value3": 4, "m_Value4": 5}})",
         "value: unknown member \"m_Value4\""},
        {R"({"type": "Guid", "value": {"m_Value0": -1, "m_Value1": 2, "m_Value2": 3, "m_Value3": 4}})",
         "value.m_Value0: expected a 32-bit unsigned integer"},
        {R"({"type": "Guid", "value": {"m_Value0": 4294967296, "m_Value1": 2, "m_Value2": 3, "m_Value3": 4}})",
         "value.m_Value0: expected a 32-bit unsigned integer"},
        {R"({"type": "LevelSaves", "value": {"OpenedLevels": [[)" + guid + ", 1], [" + guid + ", 2]]}}",
         "value.OpenedLevels[1][0]: the key appears twice"},
        {R"({"type": "LevelSaves", "value": {"OpenedLevels": [[)" + guid + ", 1.5]]}}",
         "value.OpenedLevels[0][1]: expected a 32-bit signed integer"},
        {R"({"type": "LevelSaves", "value": {"OpenedLevels": [[)" + guid + "]]}}",
         "value.OpenedLevels[0]: expected a [key, value] pair"},
        {R"({"type": "ChangableObjectData", "value": {"ID": "nope", "State": true}})", "value.ID: expected a UUID"},
        {R"({"type": "ChangableObjectData", "value": {"ID": "00112233-4455-6677-8899-aabbccddeeff", "State": 1}})",
         "value.State: expected true or false"},
        {R"({"type": "Guid", "value": {"m_Value0": 1, "m_Value1": 2, "m_Value2": 3, "m_Value3": 4, "m_Value0": 5}})",
         "parse error at line 1, column 88: key \"m_Value0\" appears twice in one object"},
        {R"({"type": "PlayerScore", "value": {"Position": {"x": 1e39, "y": 0, "z": 0}}})",
         "value.Position.x: expected a number within float range, found 1e39"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        Spit(dir_ / "in.json", c.json);
        Result r = Run({"write", (dir_ / "in.json").string(), (dir_ / "out.sdf").string()});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // out.sdf is not removed between cases, so one case that writes it makes the later ones
        // fail here as well; look at the first failure.
        EXPECT_FALSE(fs::exists(dir_ / "out.sdf"));
    }
}

TEST_F(SavetoolTest, DumpOfADamagedFileSaysWhereAndExitsOne) {
    std::string bytes = Slurp(Golden("PlayerInventory.sdf"));
    // The golden file must stay longer than 4000 bytes, or substr returns all of it and nothing is
    // cut.
    Spit(dir_ / "cut.sdf", bytes.substr(0, 4000));
    Result r = Run({"dump", (dir_ / "cut.sdf").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cut.sdf: damaged: at byte "), std::string::npos) << r.err;
    // Nothing may be printed before the damage is found, so a partial dump cannot be mistaken for
    // a whole one.
    EXPECT_TRUE(r.out.empty());
    Result missing = Run({"dump", (dir_ / "nothing.sdf").string()});
    // The form of the arguments is right, so a missing file is a failed operation, 1, and not a
    // usage error, 2.
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("no such file"), std::string::npos);
}

TEST_F(SavetoolTest, CheckReportsEveryFileOfADataDirectory) {
    fs::path data = dir_ / "data";
    fs::create_directory(data);
    // The golden files are copied under the names the tool looks for, because the name decides
    // which record type a file should hold. An episode file is named by four groups of eight hex
    // digits.
    fs::copy_file(Golden("LevelSaves.sdf"), data / "LevelsSystem.sdf");
    fs::copy_file(Golden("PlayerInventory.sdf"), data / "AllPlayerData.sdf");
    fs::copy_file(Golden("GlobalPlayerSettingsData.sdf"), data / "PlayerSettings.sdf");
    fs::copy_file(Golden("EpisodeData.sdf"), data / "DEADBEEF 00000002 00000003 00000004.sdf");
    // A file with an unrelated name is neither listed nor counted against the result.
    Spit(data / "notes.txt", "not a save");
    Result good = Run({"check", data.string()});
    EXPECT_EQ(good.status, 0) << good.out;
    // The whole output is compared, so the lines must come in name order, whatever order the file
    // system lists the directory in.
    EXPECT_EQ(good.out,
              "ok AllPlayerData.sdf (PlayerInventory)\n"
              "ok DEADBEEF 00000002 00000003 00000004.sdf (EpisodeData)\n"
              "ok LevelsSystem.sdf (LevelSaves)\n"
              "ok PlayerSettings.sdf (GlobalPlayerSettingsData)\n");

    // Two kinds of damage: this file is cut to 100 bytes, while the next is well formed but holds
    // the wrong record type for its name.
    Spit(data / "0000000A 00000000 000000FF 00001000.sdf", Slurp(Golden("EpisodeData.sdf")).substr(0, 100));
    // Without overwrite_existing, copy_file would throw, as AllPlayerData.sdf is already there
    // from the first half.
    fs::copy_file(Golden("LevelSaves.sdf"), data / "AllPlayerData.sdf", fs::copy_options::overwrite_existing);
    Result bad = Run({"check", data.string()});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.out.find("damaged 0000000A 00000000 000000FF 00001000.sdf: at byte "), std::string::npos) << bad.out;
    EXPECT_NE(bad.out.find("damaged AllPlayerData.sdf: holds a LevelSaves, the game reads a PlayerInventory"),
              std::string::npos)
        << bad.out;
    // A healthy file is still reported after damaged ones, so the check must not stop at the first
    // problem.
    EXPECT_NE(bad.out.find("ok LevelsSystem.sdf"), std::string::npos);

    EXPECT_EQ(Run({"check", (dir_ / "absent").string()}).status, 1);
}

// Set-aside copies and unfinished temporaries are listed for the player to look at, and leave the
// check's verdict to the saves themselves.
TEST_F(SavetoolTest, CheckListsWhatTheGameLeftBesideTheSaves) {
    fs::path data = dir_ / "data";
    fs::create_directory(data);
    fs::copy_file(Golden("PlayerInventory.sdf"), data / "AllPlayerData.sdf");
    // The last two names must not be listed: notes.txt is unrelated, and ".corrupt.old" has a word
    // where a set-aside copy such as ".corrupt.1" has a number.
    for (const char* name : {"AllPlayerData.sdf.corrupt", "AllPlayerData.sdf.corrupt.1", "LevelsSystem.sdf.tmp",
                             "AllPlayerData.sdf.tmp.4242.3", "notes.txt", "AllPlayerData.sdf.corrupt.old"})
        Spit(data / name, "not a save");
    Result r = Run({"check", data.string()});
    // The leftovers hold text that is no save, and the status is still 0, so their contents must
    // not be judged.
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out,
              "ok AllPlayerData.sdf (PlayerInventory)\n"
              "set-aside copy AllPlayerData.sdf.corrupt\n"
              "set-aside copy AllPlayerData.sdf.corrupt.1\n"
              "temporary AllPlayerData.sdf.tmp.4242.3\n"
              "temporary LevelsSystem.sdf.tmp\n");
}

} // namespace
