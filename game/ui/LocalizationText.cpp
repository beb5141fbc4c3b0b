/*
 * Fills a text widget from the table or with given text. Awake finds the widget and remembers its
 * colour, which the later calls rely on.
 */
#include "game/ui/LocalizationText.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "game/ui/LocalizationManager.h"

namespace game {

void LocalizationText::Awake() {
    if (!_text) _text = gameObject()->GetComponent<engine::Text>();
    if (!_text) {
        engine::LogError("LocalizationText on " + gameObject()->name() + " has no text widget");
        return;
    }
    // Saved so that a keyed text returns to this colour after a message in another one.
    _currentColor = _text->color;
}

// The table must be read by now, or the key itself is shown and logged as missing.
void LocalizationText::Start() {
    if (!_text) return;
    if (!_staticText.empty()) Text(std::string_view(_staticText));
    if (const std::string& font = LocalizationManager::GetFont(); !font.empty()) _text->font = font;
}

void LocalizationText::Text(std::string_view key) {
    engine::Text* widget = _text.get();
    if (!widget) return;
    widget->color = _currentColor;
    widget->text = LocalizationManager::GetText(key);
}

void LocalizationText::Text(std::string_view text, engine::Color color) {
    engine::Text* widget = _text.get();
    if (!widget) return;
    widget->color = color;
    widget->text.assign(text);
}

} // namespace game
