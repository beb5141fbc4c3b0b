#pragma once
#include "engine/animation/Animation.h"
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

#include <string_view>

namespace game {

// The HUD's reading panel of notes: a title and a text over the running view. Shown and closed
// through the HUD views (readText, soldier).
class TextPanel : public engine::Component {
public:
    engine::Ref<engine::Text> _title;
    engine::Ref<engine::Text> _text;
    engine::Ref<engine::Animation> _appearAnimation;

    void SetText(std::string_view title, std::string_view text);
    // Plays the appear animation from its start.
    void Show();
    // Back to the soldier HUD (the close button, the interact key).
    void Close();

    STRIKE_REFLECT(TextPanel, engine::Component) {
        r.Field("_title", &TextPanel::_title);
        r.Field("_text", &TextPanel::_text);
        r.Field("_appearAnimation", &TextPanel::_appearAnimation);
        r.Method("Show", &TextPanel::Show);
        r.Method("Close", &TextPanel::Close);
    }
};

} // namespace game
