/*
 * Fills a card from a reward pair and times its stay. Init stores the hide function and starts the
 * timer, the timer's end starts a coroutine, and the coroutine calls the function one second
 * later.
 */
#include "game/rewards/RewardPresenterElement.h"

#include <string>
#include <utility>

namespace game {

void RewardPresenterElement::Awake() {
    _timer = std::make_unique<Timer>(_showTime);
    _timer->OnTimerFinish.Add(this, &RewardPresenterElement::OnTimerFinish);
}

void RewardPresenterElement::Init(const ShopElement& element, int count, std::function<void()> hide) {
    // The timer is used without a check below, so a card filled before its Awake must create it
    // here.
    if (!_timer) Awake();
    if (engine::Text* text = _count.get()) {
        // Appended rather than "+" + string: GCC 12 warns falsely on inserting at the front.
        std::string label = "+";
        label += std::to_string(count);
        text->text = std::move(label);
    }
    if (engine::Image* icon = _icon.get()) icon->sprite = element.Icon();
    if (LocalizationText* name = _name.get()) name->Text(element.Name());
    if (engine::Animator* animator = _animator.get()) animator->SetBool("IsActive", true);
    _hide = std::move(hide);
    // The time is set anew for each showing, as a pooled card is filled many times.
    _timer->SetTime(_showTime);
    _timer->Start();
}

void RewardPresenterElement::OnTimerFinish() {
    if (engine::Animator* animator = _animator.get()) animator->SetBool("IsActive", true);
    StartCoroutine(HideAfterASecond());
}

engine::Routine RewardPresenterElement::HideAfterASecond() {
    co_await engine::WaitForSeconds(1);
    if (_hide) _hide();
}

} // namespace game
