#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/ui/Text.h"

#include <string>
#include <string_view>

namespace game {

// Shows localised text on a text widget: its own key when it starts, or whatever code asks for.
class LocalizationText : public engine::Component {
public:
    // The widget; the Text on the same object when not set.
    engine::Ref<engine::Text> _text;
    // The widget's fixed key; empty for widgets that code fills.
    std::string _staticText;

    void Awake() override;
    void Start() override;

    // The table's text for the key, in the widget's authored colour.
    void Text(std::string_view key);
    // This text as it stands (no lookup), in this colour.
    void Text(std::string_view text, engine::Color color);

    engine::Text* widget() const { return _text.get(); }

    STRIKE_REFLECT(LocalizationText, engine::Component) {
        r.Field("_text", &LocalizationText::_text);
        r.Field("_staticText", &LocalizationText::_staticText);
    }

private:
    engine::Color _currentColor = engine::Color::white();
};

} // namespace game
