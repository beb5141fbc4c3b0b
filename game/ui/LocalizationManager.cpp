#include "game/ui/LocalizationManager.h"

#include "engine/content/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "game/core/RunReset.h"

#include <functional>
#include <optional>
#include <unordered_set>

namespace game {
namespace {

struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
// Keys looked up without a text: logged once each, and what the screen shows for them.
std::unordered_set<std::string, KeyHash, std::equal_to<>>& missingKeys() {
    static std::unordered_set<std::string, KeyHash, std::equal_to<>> keys;
    return keys;
}

// The language whose missing texts were last reported, so a run says it once.
std::string& reportedLanguage() {
    static std::string language;
    return language;
}

engine::Ref<LocalizationManager>& firstManager() {
    static engine::Ref<LocalizationManager> manager;
    return manager;
}

std::optional<std::string> LoadLocalizationResource() {
    engine::content::AssetDatabase* content = engine::content::AssetDatabase::current();
    if (!content) return std::nullopt;
    return content->LoadText("Localization");
}

} // namespace

void LocalizationManager::Awake() {
    if (!firstManager()) {
        firstManager() = this;
        engine::DontDestroyOnLoad(transform()->root()->gameObject());
    }
    SetRegion();
}

void LocalizationManager::SetRegion() {
    const std::string& language = engine::Platform::systemLanguage();
    int column = LocalizationTable::EnglishColumn;
    if (language == "en") {
        _currentFont = _forEnglishFont;
    } else if (language == "ru") {
        column = LocalizationTable::RussianColumn;
        _currentFont = _forRussianFont;
    } else if (reportedLanguage() != language) {
        // Any other language reads English and leaves the font as it was.
        reportedLanguage() = language;
        engine::LogLine("no texts in language \"" + language + "\"; the game shows English");
    }

    const std::optional<std::string> text = LoadLocalizationResource();
    if (!text) {
        engine::LogError("the localisation resource \"Localization\" is missing; texts show their keys");
        return;
    }
    _localization.Read(*text, column);
}

const std::string& LocalizationManager::GetFont() { return _currentFont; }

const std::string& LocalizationManager::GetText(std::string_view key) {
    if (const std::string* text = _localization.Find(key)) return *text;
    auto& missing = missingKeys();
    auto it = missing.find(key);
    if (it == missing.end()) {
        it = missing.emplace(key).first;
        engine::LogError("the localisation table has no key \"" + *it + "\"");
    }
    return *it;
}

// A new run loads the table again, in the language it starts with.
const RunReset::Registration kResetLocalization{[](void*) { LocalizationManager::Reset(); }};

void LocalizationManager::Reset() {
    _localization.Clear();
    _currentFont.clear();
    missingKeys().clear();
    reportedLanguage().clear();
    firstManager() = nullptr;
}

} // namespace game
