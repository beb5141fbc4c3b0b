/*
 * Fills the panel's labels, plays its appear animation and asks the HUD changer for the soldier
 * view on closing, skipping references that are not set.
 */
#include "game/interaction/TextPanel.h"

#include "game/interaction/GameModeUIChanger.h"

namespace game {

void TextPanel::SetText(std::string_view title, std::string_view text) {
    if (engine::Text* t = _title.get()) t->text.assign(title);
    if (engine::Text* t = _text.get()) t->text.assign(text);
}

void TextPanel::Show() {
    if (engine::Animation* animation = _appearAnimation.get()) animation->Play();
}

void TextPanel::Close() {
    // Only requests the view; nothing here hides the panel itself.
    if (GameModeUIChanger* changer = GameModeUIChanger::Instance())
        changer->ChangeState(GameModeUIChanger::UIViewType::soldier);
}

} // namespace game
