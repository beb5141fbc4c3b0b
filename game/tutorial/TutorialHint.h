#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/ui/LocalizationText.h"

#include <string>

namespace game {

// A tutorial hint that names the player's own controls: the text of _key + ".Touch" in a touch run,
// + ".Pad" while a gamepad is connected, + ".Keys" otherwise; it follows a pad plugged in or out.
// Without _perControls it shows _key itself.
class TutorialHint : public engine::Component {
public:
    enum class Controls { none, touch, keys, pad };

    engine::Ref<LocalizationText> _text; // the LocalizationText on this object when not set
    std::string _key;
    // False: _key is shown as it is, for a hint that reads the same whatever the controls.
    bool _perControls = true;

    // The controls of this run as the hint reads them now.
    static Controls CurrentControls();
    // The key of the text shown for these controls.
    std::string KeyFor(Controls controls) const;
    Controls Shown() const { return _shown; }
    // Shows another hint (a step's wiring); an empty key hides the hint's object.
    void SetKey(const std::string& key);

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    STRIKE_REFLECT(TutorialHint, engine::Component) {
        r.Field("_text", &TutorialHint::_text);
        r.Field("_key", &TutorialHint::_key);
        r.Field("_perControls", &TutorialHint::_perControls);
        r.Method("SetKey", &TutorialHint::SetKey);
    }

private:
    void Show(Controls controls);

    Controls _shown = Controls::none;
};

} // namespace game
