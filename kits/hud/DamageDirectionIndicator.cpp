/*
 * Shows timed arrows on a ring for the directions that cues come from. Awake makes one slot per
 * arrow, Show fills a slot, and LateUpdate counts it down and either hides the arrow or has Place
 * move and fade it. A slot is in use exactly while its left time is above 0, and slots_ and
 * _arrows share their indices.
 */
#include "kits/hud/DamageDirectionIndicator.h"

#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace kits::hud {

void DamageDirectionIndicator::Awake() {
    // Sized once, so _arrows must not become shorter afterwards. Before this runs, Show finds no
    // slots and does nothing.
    slots_.assign(_arrows.size(), Slot{});
    for (size_t i = 0; i < _arrows.size(); ++i) {
        engine::RectTransform* arrow = _arrows[i].get();
        if (!arrow) continue;
        if (const engine::Image* image = arrow->GetComponent<engine::Image>()) slots_[i].baseAlpha = image->color.a;
        arrow->gameObject()->SetActive(false);
    }
}

void DamageDirectionIndicator::Show(const DirectionCue& cue) {
    if (slots_.empty() || cue.seconds <= 0) return;
    size_t index = slots_.size();
    // A cue without a sender skips this search, so it does not match a slot whose sender is gone.
    for (size_t i = 0; i < slots_.size() && cue.sender; ++i)
        if (slots_[i].left > 0 && slots_[i].sender.get() == cue.sender) index = i;
    if (index == slots_.size()) {
        // Free slots have 0 left, so the smallest time finds a free one first: with 3, 0 and 1
        // left, slot 1 is taken.
        index = 0;
        for (size_t i = 1; i < slots_.size(); ++i)
            if (slots_[i].left < slots_[index].left) index = i;
    }
    Slot& slot = slots_[index];
    slot.sender = cue.sender;
    slot.position = cue.position;
    slot.tinted = cue.color.a > 0;
    slot.color = cue.color;
    slot.left = cue.seconds;
    if (engine::RectTransform* arrow = _arrows[index].get()) arrow->gameObject()->SetActive(true);
    Place(index);
}

int DamageDirectionIndicator::activeCount() const {
    return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.left > 0; }));
}

void DamageDirectionIndicator::LateUpdate() {
    const float dt = engine::Time::deltaTime();
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& slot = slots_[i];
        if (slot.left <= 0) continue;
        slot.left -= dt;
        if (slot.left <= 0) {
            slot.left = 0;
            slot.sender = nullptr;
            if (engine::RectTransform* arrow = _arrows[i].get()) arrow->gameObject()->SetActive(false);
            continue;
        }
        Place(i);
    }
}

void DamageDirectionIndicator::Place(size_t index) {
    Slot& slot = slots_[index];
    engine::RectTransform* arrow = _arrows[index].get();
    if (!arrow) return;
    // Stored every time, so once the sender is gone the arrow keeps to its last known position.
    if (const engine::GameObject* sender = slot.sender.get()) slot.position = sender->transform()->position();
    // The sender in the camera's frame, flattened onto its horizontal plane: the angle from ahead.
    engine::Vector3 local = slot.position;
    const engine::Transform* view = _camera.get();
    if (!view)
        if (const engine::Camera* main = engine::Camera::main()) view = main->transform();
    if (view) local = engine::Quaternion::Inverse(view->rotation()) * (slot.position - view->position());
    // Straight ahead gives 0 and the top of the ring; a sender exactly to the right gives a
    // quarter turn, which with radius 160 is about (160, 0).
    const float angle = (local.x == 0 && local.z == 0) ? 0.0f : std::atan2(local.x, local.z);
    arrow->anchoredPosition = engine::Vector2{std::sin(angle) * _radius, std::cos(angle) * _radius};
    if (engine::Image* image = arrow->GetComponent<engine::Image>()) {
        if (slot.tinted) image->color = slot.color;
        // Starts from the stored opacity, not the image's current one, so the fade does not
        // compound between frames. With 0.5 seconds left of a 1-second fade, the arrow has half
        // its opacity.
        const float base = slot.tinted ? slot.color.a : slot.baseAlpha;
        const float fade = _fadeSeconds > 0 ? std::clamp(slot.left / _fadeSeconds, 0.0f, 1.0f) : 1.0f;
        image->color.a = base * fade;
    }
}

} // namespace kits::hud
