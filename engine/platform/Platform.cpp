/*
 * Answers where the game keeps its data and which language the system uses. Each answer sits in an
 * optional slot that is filled from the environment on first read, or beforehand by a setter, and
 * then reused until Reset empties it. The slots have no locking of their own.
 */
#include "engine/platform/Platform.h"

#include "engine/platform/Log.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <optional>

namespace engine {
namespace {
std::optional<std::string>& DataPathSlot() {
    static std::optional<std::string> path;
    return path;
}
std::optional<std::string>& LanguageSlot() {
    static std::optional<std::string> code;
    return code;
}

std::string DefaultDataPath() {
    // A variable that is set but empty counts as unset and falls through to the next choice.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/strikeline";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/strikeline";
    return (std::filesystem::temp_directory_path() / "strikeline").string();
}

void EnsureDirectory(const std::string& path) {
    std::error_code ec;
    // The error_code overload reports failure without throwing; the path stays in use and the
    // failure is only logged.
    std::filesystem::create_directories(path, ec);
    if (ec) Log::Error("data directory " + path + " cannot be created: " + ec.message());
}

// "ru_RU.UTF-8" -> "ru"; "C" and "POSIX" say nothing.
std::string CodeOf(std::string_view value) {
    std::string code;
    for (char c : value) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // "C.UTF-8" stops at the dot and leaves "c", which is rejected; codes of two or three letters
    // pass.
    if (code == "c" || code == "posix" || code.size() < 2 || code.size() > 3) return {};
    return code;
}
} // namespace

const std::string& Platform::persistentDataPath() {
    auto& slot = DataPathSlot();
    if (!slot) {
        slot = DefaultDataPath();
        EnsureDirectory(*slot);
    }
    return *slot;
}

void Platform::SetPersistentDataPath(std::string path) {
    DataPathSlot() = std::move(path);
    EnsureDirectory(*DataPathSlot());
}

std::string Platform::LanguageFromEnvironment() {
    // LANGUAGE is a colon-separated priority list; the others hold one locale name.
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        if (!value || !*value) continue;
        std::string_view list(value);
        // Takes the first usable entry: "C:de_DE:en" skips "C" and returns "de". If none fits, the
        // next variable is tried.
        while (!list.empty()) {
            auto colon = list.find(':');
            std::string code = CodeOf(list.substr(0, colon));
            if (!code.empty()) return code;
            if (colon == std::string_view::npos) break;
            list.remove_prefix(colon + 1);
        }
    }
    return "en";
}

const std::string& Platform::systemLanguage() {
    auto& slot = LanguageSlot();
    if (!slot) slot = LanguageFromEnvironment();
    return *slot;
}

void Platform::SetSystemLanguage(std::string code) { LanguageSlot() = std::move(code); }

// The next read consults the environment again. References returned earlier must not be used after
// this, since their strings are destroyed.
void Platform::Reset() {
    DataPathSlot().reset();
    LanguageSlot().reset();
}

} // namespace engine
