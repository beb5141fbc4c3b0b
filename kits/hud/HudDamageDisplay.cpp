/*
 * Turns a health's damage and death events into HUD feedback. Setup seeds a local copy of the
 * health, and Bind subscribes OnDamage and OnDeath. A hit then lowers the copy, redraws the bar
 * and number, and raises the overlay opacity and the shake timer, which Update runs down frame by
 * frame. The opacity lives only in the overlay image's colour, not in a field. Widget references
 * are tested before use, so a display may leave parts out.
 */
#include "kits/hud/HudDamageDisplay.h"

#include "engine/core/Time.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kits::hud {

void HudDamageDisplay::Awake() {
    // The rest position is read once, before any shake. Later offsets are added to it, so repeated
    // hits cannot make the target drift.
    if (engine::RectTransform* target = _shakeTarget.get()) shakeRest_ = target->anchoredPosition;
    if (engine::Button* button = _respawnButton.get())
        button->onClick.AddListener(this, &HudDamageDisplay::HideDeathScreen);
}

void HudDamageDisplay::Setup(float current, float maximum) {
    health_ = current;
    maxHealth_ = maximum;
    if (engine::Slider* bar = _healthBar.get()) {
        bar->maxValue = maximum;
        bar->SetValueWithoutNotify(current);
    }
    SetOverlayAlpha(0);
    ShowHealth();
}

void HudDamageDisplay::Bind(engine::Event<float>& damage, engine::Event<>& death) {
    if (boundDamage_ == &damage && boundDeath_ == &death) return;
    damage.Add(this, &HudDamageDisplay::OnDamage);
    death.Add(this, &HudDamageDisplay::OnDeath);
    boundDamage_ = &damage;
    boundDeath_ = &death;
}

void HudDamageDisplay::OnDamage(float amount) {
    health_ -= amount;
    if (engine::Slider* bar = _healthBar.get()) bar->SetValueWithoutNotify(health_);
    ShowHealth();
    // With the defaults a hit of 20 adds 0.4; a second one at once would give 0.8 and is held at
    // 0.7.
    SetOverlayAlpha(std::min(_maxOverlayAlpha, overlayAlpha() + amount * _overlayPerDamage));
    // A new hit restarts the timer instead of adding to it. The test for a positive duration also
    // protects the division in Update.
    if (_shake && _shakeTarget && _shakeSeconds > 0) shakeLeft_ = _shakeSeconds;
}

void HudDamageDisplay::OnDeath() {
    if (engine::GameObject* screen = _deathScreen.get()) screen->SetActive(true);
}

void HudDamageDisplay::HideDeathScreen() {
    if (engine::GameObject* screen = _deathScreen.get()) screen->SetActive(false);
}

float HudDamageDisplay::overlayAlpha() const {
    const engine::Image* overlay = _redOverlay.get();
    return overlay ? overlay->color.a : 0.0f;
}

bool HudDamageDisplay::deathScreenShown() const {
    const engine::GameObject* screen = _deathScreen.get();
    return screen && screen->activeSelf();
}

void HudDamageDisplay::Update() {
    const float dt = engine::Time::deltaTime();
    if (const float alpha = overlayAlpha(); alpha > 0) SetOverlayAlpha(std::max(0.0f, alpha - _fadePerSecond * dt));
    if (shakeLeft_ <= 0) return;
    // Stopping at exactly zero makes the last frame's strength zero, which puts the target back on
    // its rest position.
    shakeLeft_ = std::max(0.0f, shakeLeft_ - dt);
    engine::RectTransform* target = _shakeTarget.get();
    if (!target) {
        shakeLeft_ = 0;
        return;
    }
    // A fast wobble that dies away over the shake, the same for every hit.
    const float strength = _shakeStrength * (shakeLeft_ / _shakeSeconds);
    const float phase = (_shakeSeconds - shakeLeft_) * 60.0f;
    target->anchoredPosition =
        shakeRest_ + engine::Vector2{std::sin(phase * 1.7f) * strength, std::cos(phase * 2.3f) * strength};
}

void HudDamageDisplay::ShowHealth() {
    engine::Text* text = _healthText.get();
    if (!text) return;
    // The clamp below allows at most 1000000, seven digits, so the buffer cannot run out.
    char digits[16];
    // Below zero the player is dead; the bar and the number stop at empty.
    const int whole = static_cast<int>(std::lround(std::clamp(health_, 0.0f, 1e6f)));
    // to_chars writes no terminator, so the text is taken up to the returned end.
    const auto end = std::to_chars(digits, digits + sizeof digits, whole).ptr;
    text->text.assign(digits, end);
}

void HudDamageDisplay::SetOverlayAlpha(float alpha) {
    if (engine::Image* overlay = _redOverlay.get()) overlay->color.a = alpha;
}

} // namespace kits::hud
