#pragma once
#include <string>

namespace engine {

// What the operating system tells the game about where it runs.
class Platform {
public:
    // The private persistent data directory (save files). Created on first use.
    // Default: $XDG_DATA_HOME/strikeline or ~/.local/share/strikeline.
    static const std::string& persistentDataPath();
    // Points the data directory elsewhere (command line, tests); creates it.
    static void SetPersistentDataPath(std::string path);

    // Two-letter language code of the system ("en", "ru", ...), from LANGUAGE, LC_ALL,
    // LC_MESSAGES or LANG; "en" when none says anything usable.
    static const std::string& systemLanguage();
    static void SetSystemLanguage(std::string code);
    // Forgets overrides (tests).
    static void Reset();

    // Language code read from the environment as the system would; exposed for tests.
    static std::string LanguageFromEnvironment();
};

} // namespace engine
