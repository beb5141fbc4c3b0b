#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace kits::hud {

// The HUD's damage display: a health bar with its own copy of the health, a red overlay that flares
// with each hit and fades, an optional shake of the HUD, and the death screen that holds the respawn
// button (pressing it hides the screen). The game binds it to its health's damage and death events.
class HudDamageDisplay : public engine::Component {
public:
    engine::Ref<engine::Slider> _healthBar;
    engine::Ref<engine::Text> _healthText; // optional: the copy as a whole number
    engine::Ref<engine::Image> _redOverlay;
    engine::Ref<engine::GameObject> _deathScreen;
    engine::Ref<engine::Button> _respawnButton;
    engine::Ref<engine::RectTransform> _shakeTarget; // optional: what shakes with a hit
    float _overlayPerDamage = 0.02f;                 // overlay opacity added per point of damage
    float _maxOverlayAlpha = 0.7f;
    float _fadePerSecond = 0.6f; // opacity lost per second of game time
    bool _shake = true;
    float _shakeStrength = 10; // canvas units at the start of a shake
    float _shakeSeconds = 0.3f;

    // Takes current and maximum as the display's copy, fills the bar, clears the overlay.
    void Setup(float current, float maximum);
    // Follows a health: each damage event lowers the copy, the death event shows the death screen.
    // Binding again to the same events adds nothing.
    void Bind(engine::Event<float>& damage, engine::Event<>& death);
    void OnDamage(float amount);
    void OnDeath();
    void HideDeathScreen();

    float health() const { return health_; }
    float maxHealth() const { return maxHealth_; }
    float overlayAlpha() const;
    bool deathScreenShown() const;
    bool shaking() const { return shakeLeft_ > 0; }

    void Awake() override;
    void Update() override;

    STRIKE_REFLECT(HudDamageDisplay, engine::Component) {
        r.Field("_healthBar", &HudDamageDisplay::_healthBar);
        r.Field("_healthText", &HudDamageDisplay::_healthText);
        r.Field("_redOverlay", &HudDamageDisplay::_redOverlay);
        r.Field("_deathScreen", &HudDamageDisplay::_deathScreen);
        r.Field("_respawnButton", &HudDamageDisplay::_respawnButton);
        r.Field("_shakeTarget", &HudDamageDisplay::_shakeTarget);
        r.Field("_overlayPerDamage", &HudDamageDisplay::_overlayPerDamage);
        r.Field("_maxOverlayAlpha", &HudDamageDisplay::_maxOverlayAlpha);
        r.Field("_fadePerSecond", &HudDamageDisplay::_fadePerSecond);
        r.Field("_shake", &HudDamageDisplay::_shake);
        r.Field("_shakeStrength", &HudDamageDisplay::_shakeStrength);
        r.Field("_shakeSeconds", &HudDamageDisplay::_shakeSeconds);
        r.Method("HideDeathScreen", &HudDamageDisplay::HideDeathScreen);
    }

private:
    void ShowHealth();
    void SetOverlayAlpha(float alpha);

    float health_ = 100;
    float maxHealth_ = 100;
    float shakeLeft_ = 0;
    engine::Vector2 shakeRest_;
    engine::Event<float>* boundDamage_ = nullptr;
    engine::Event<>* boundDeath_ = nullptr;
};

} // namespace kits::hud
