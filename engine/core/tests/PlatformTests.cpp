/*
 * Checks how the platform layer derives the language and the data directory from environment
 * variables or an override, and that captured log lines keep their order. Environment and Platform
 * settings belong to the whole process, so the tests that change them undo it at their end.
 */
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace engine;

namespace {

// A null field leaves its variable unset.
struct LanguageCase {
    const char* language;
    const char* lcAll;
    const char* lang;
    const char* expected;
};

class LanguageTest : public ::testing::TestWithParam<LanguageCase> {
protected:
    void TearDown() override {
        for (const char* v : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(v);
        Platform::Reset();
    }
};

TEST_P(LanguageTest, ReadsTheFirstUsefulVariable) {
    // The machine running the tests may have a locale of its own, which would decide the cases
    // that leave variables unset.
    for (const char* v : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(v);
    const auto& c = GetParam();
    if (c.language) setenv("LANGUAGE", c.language, 1);
    if (c.lcAll) setenv("LC_ALL", c.lcAll, 1);
    if (c.lang) setenv("LANG", c.lang, 1);
    // LANGUAGE wins over LC_ALL, and LC_ALL over LANG. Only the language part counts: "fr:en"
    // gives "fr" and "ru_RU.UTF-8" gives "ru". An empty entry, as in ":ru", is passed over, as are
    // "C", "C.UTF-8" and "POSIX"; with nothing left the answer is "en".
    EXPECT_EQ(Platform::LanguageFromEnvironment(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Env, LanguageTest,
                         ::testing::Values(LanguageCase{nullptr, nullptr, nullptr, "en"},
                                           LanguageCase{nullptr, nullptr, "ru_RU.UTF-8", "ru"},
                                           LanguageCase{nullptr, "de_DE", "ru_RU.UTF-8", "de"},
                                           LanguageCase{"fr:en", "de_DE", nullptr, "fr"},
                                           LanguageCase{":ru", nullptr, nullptr, "ru"},
                                           LanguageCase{nullptr, "C", "POSIX", "en"},
                                           LanguageCase{nullptr, "C.UTF-8", "ru_RU", "ru"}));

TEST(PlatformTest, DataDirectoryIsCreatedAndOverridable) {
    auto dir = std::filesystem::temp_directory_path() / "strikeline-platform-test" / "nested";
    // A directory left by an earlier run would let the check below pass. Removing the parent also
    // means two levels have to be created.
    std::filesystem::remove_all(dir.parent_path());
    Platform::SetPersistentDataPath(dir.string());
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    EXPECT_EQ(Platform::persistentDataPath(), dir.string());
    Platform::Reset();
    std::filesystem::remove_all(dir.parent_path());
}

TEST(PlatformTest, DefaultDataDirectoryFollowsXdg) {
    auto dir = std::filesystem::temp_directory_path() / "strikeline-xdg-test";
    std::filesystem::remove_all(dir);
    setenv("XDG_DATA_HOME", dir.c_str(), 1);
    // Comes after setenv and drops the earlier settings, so the path has to follow the new
    // variable.
    Platform::Reset();
    EXPECT_EQ(Platform::persistentDataPath(), (dir / "strikeline").string());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "strikeline"));
    unsetenv("XDG_DATA_HOME");
    Platform::Reset();
    std::filesystem::remove_all(dir);
}

TEST(PlatformTest, LogCaptureSeesLines) {
    LogCapture capture;
    Log::Info("hello");
    Log::Error("trouble");
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"hello", "trouble"}));
}

} // namespace
