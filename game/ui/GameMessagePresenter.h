#pragma once
#include "engine/animation/Animator.h"
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "game/ui/FailedID.h"
#include "game/ui/LocalizationText.h"

#include <string>
#include <string_view>

namespace game {

// Shows game messages (checkpoint reached, advert not ready) on the HUD through an animator whose
// bool "ShowMessage" plays the message; every new message plays the show animation from its start.
// Hidden whenever a level starts, ends or closes.
class GameMessagePresenter : public engine::Component {
public:
    // The first live presenter; null when there is none.
    static GameMessagePresenter* Instance();

    // Both optional: a missing one is skipped.
    engine::Ref<LocalizationText> _text;
    engine::Ref<engine::Animator> _animator;

    void Awake() override;

    // The table's text of the key.
    void SearchText(std::string_view key);
    // "{0} {1}{2}": the table's text of the key, a space, the count, the sign; in this colour.
    void SearchText(std::string_view key, int count, char sign, engine::Color color);
    // The message of the refusal; nothing for a value outside the list.
    void SearchText(FailedID id);
    void Hide();

    STRIKE_REFLECT(GameMessagePresenter, engine::Component) {
        r.Field("_text", &GameMessagePresenter::_text);
        r.Field("_animator", &GameMessagePresenter::_animator);
        r.Method("Hide", &GameMessagePresenter::Hide);
    }

private:
    void OnLevelEnd(int, int) { Hide(); }
    void SetShown(bool shown);
    // Replays the show state: an animator evaluated once a frame would see the off-and-on of
    // "ShowMessage" within one call as no change at all.
    void RestartShow();

    std::string _composed; // kept so repeated composed messages reuse its storage
};

// Writes "{0} {1}{2}" into out (its storage reused): text, a space, the count, the sign.
void ComposeMessage(std::string& out, std::string_view text, int count, char sign);

} // namespace game
