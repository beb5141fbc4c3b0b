#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "game/ui/LocalizationTable.h"

#include <string>
#include <string_view>

namespace game {

// Reads the "Localization" text resource into the game's one localisation table, in the column of
// the system language (English or Russian; English for any other), and picks the matching font.
// Put it in the first scene: the first live manager survives scene loads, and the table is kept for
// the whole run.
class LocalizationManager : public engine::Component {
public:
    // Font family names, as text widgets take them.
    std::string _forRussianFont = "DejaVuSans";
    std::string _forEnglishFont = "DejaVuSans";

    void Awake() override;

    // Detects the language and reads the resource again. Keys already in the table keep their
    // texts, so only the font can change after the first reading.
    void SetRegion();

    // The font of the detected language; empty until English or Russian was detected, in which
    // case widgets keep their own font.
    static const std::string& GetFont();
    // The text of the key in the chosen language. A key the table lacks shows as itself and is
    // logged once, so a missing text is visible on screen.
    static const std::string& GetText(std::string_view key);
    static const LocalizationTable& Table() { return _localization; }

    // Forgets the table, the font and the logged keys (tests: the game reads once per start).
    static void Reset();

    STRIKE_REFLECT(LocalizationManager, engine::Component) {
        r.Field("_forRussianFont", &LocalizationManager::_forRussianFont);
        r.Field("_forEnglishFont", &LocalizationManager::_forEnglishFont);
        r.Method("SetRegion", &LocalizationManager::SetRegion);
    }

private:
    static inline LocalizationTable _localization;
    static inline std::string _currentFont;
};

} // namespace game
