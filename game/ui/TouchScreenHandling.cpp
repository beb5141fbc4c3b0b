/*
 * Press and drag both run OnDrag, which turns the pointer's place on the background into a vector
 * and moves the knob. Release zeroes both, and Update hands out the vector.
 */
#include "game/ui/TouchScreenHandling.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace game {

namespace {
engine::RectTransform* RectOf(engine::Image* image) {
    return image ? image->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
}
} // namespace

void TouchScreenHandling::OnDrag(const engine::PointerEventData& eventData) {
    engine::RectTransform* background = RectOf(_backgroundImg.get());
    if (!background) return;
    engine::Vector2 local;
    if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*background, eventData.position, nullptr,
                                                                          local))
        return;
    const engine::Rect r = background->rect();
    if (r.width == 0 || r.height == 0) return;
    _touchPosition = {local.x / r.width, local.y / r.height};
    // Doubled because a centred pivot puts the edges at -0.5 and 0.5: a point 50 right of the
    // centre of a 200 wide pad gives 0.25, then 0.5.
    _inputVector = {2 * _touchPosition.x, 2 * _touchPosition.y, 0};
    // Corners lie further out than 1: (1, 1) is scaled to about (0.71, 0.71).
    if (_inputVector.magnitude() > 1) _inputVector = _inputVector.normalized();
    if (engine::RectTransform* knob = RectOf(_joystickImg.get()))
        knob->anchoredPosition = {_inputVector.x * r.width / 3.5f, _inputVector.y * r.height / 3.5f};
}

void TouchScreenHandling::Release() {
    _inputVector = {};
    if (engine::RectTransform* knob = RectOf(_joystickImg.get())) knob->anchoredPosition = {0, 0};
}

void TouchScreenHandling::Update() { OnMove.Invoke(GetControlData()); }

} // namespace game
