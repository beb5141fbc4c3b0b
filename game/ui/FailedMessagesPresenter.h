#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/ui/CanvasGroup.h"
#include "game/services/Timer.h"
#include "game/ui/FailedID.h"
#include "game/ui/LocalizationText.h"

#include <memory>
#include <string>
#include <string_view>

namespace game {

// Shows refusals and warnings in a frame that starts opaque, fades step by step and is hidden when
// its display time has run out on the one-second tick. A new message restarts the display time and
// makes the frame opaque again. Hidden whenever a level starts, ends or closes.
class FailedMessagesPresenter : public engine::Component {
public:
    static constexpr float FadeStepSeconds = 0.05f;

    // The first live presenter; null when there is none.
    static FailedMessagesPresenter* Instance();

    engine::Ref<LocalizationText> _text;
    // The panel shown and hidden; its CanvasGroup (added when missing) fades it and everything in it.
    engine::Ref<engine::GameObject> _messageFrame;
    // Whole seconds a message stays: hidden on the tick after they have counted down.
    float _messageShowSeconds = 2;
    // Added to the opacity lost per fade step, which is otherwise _messageShowSeconds / 200.
    float _addOffsetPrecision = 0;

    void Awake() override;
    void Start() override;

    // The message of the refusal; nothing for a value outside the list.
    void SearchText(FailedID id);
    // The table's text of the key (a failure that has no refusal reason, such as a level whose scene
    // does not load).
    void SearchText(std::string_view key);
    // "{0} {1}{2}": the table's text of the key, a space, the count, the sign; in this colour.
    void SearchText(std::string_view key, int count, char sign, engine::Color color);
    void Hide();

    // The frame's opacity (0 when it has no group).
    float alpha() const;
    float alphaOffset() const { return _alphaOffset; }

    STRIKE_REFLECT(FailedMessagesPresenter, engine::Component) {
        r.Field("_text", &FailedMessagesPresenter::_text);
        r.Field("_messageFrame", &FailedMessagesPresenter::_messageFrame);
        r.Field("_messageShowSeconds", &FailedMessagesPresenter::_messageShowSeconds);
        r.Field("_addOffsetPrecision", &FailedMessagesPresenter::_addOffsetPrecision);
        r.Method("Hide", &FailedMessagesPresenter::Hide);
    }

private:
    void OnLevelEnd(int, int) { Hide(); }
    void Show();
    engine::Routine Fade();
    void SetAlpha(float alpha);

    std::unique_ptr<Timer> _messageShowTimer;
    engine::Ref<engine::CanvasGroup> _group;
    float _alphaOffset = 0;
    engine::Coroutine _fade;
    std::string _composed; // kept so the per-second countdown warning reuses its storage
};

} // namespace game
