#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/RunReset.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// The level HUD's one context-sensitive interact button: what the player faces decides its label and
// what a press does. A press hides it (and the reward marker) and then runs the stored action once
// with no value. The first canvas created is the Instance; a level carries one per HUD variant
// (desktop and touch) and switches one off, so an active canvas takes over from one switched off.
class GameCanvas : public engine::Component {
public:
    enum class InteractBtnStates : int32_t {
        off = 0,
        use = 1,
        open = 2,
        set = 3,
        free = 4,
        take = 5,
        enter = 6,
        rewardBox = 7, // the open label plus the reward marker
        lockPick = 8,
        read = 9,
        move = 10,
        crash = 11,
    };
    using Action = std::function<void(std::optional<bool>)>;

    static GameCanvas* Instance();

    engine::Ref<engine::Button> _interactBtn;
    engine::Ref<engine::GameObject> _rewardInteract; // shown beside the button for reward boxes only
    std::string _useKey, _openKey, _setKey, _freeKey, _takeKey, _enterKey, _lockPickKey, _readKey, _moveKey, _crashKey;
    // Desktop: the key that presses the button, shown after the label ("Open [F]"); empty on touch.
    std::string _keyHint;

    // Shows the button with the label of state and makes action what a press runs; off hides it.
    void InteractBtnControl(InteractBtnStates state, Action action);
    // What a click or the interact action does: hide, then run the stored action with no value.
    void Press();

    // Observers for the HUD and tests.
    InteractBtnStates State() const { return _state; }
    bool HasAction() const { return static_cast<bool>(_useButton); }
    // Changes with every InteractBtnControl, so a caller can tell its own action is still the one held.
    uint64_t Version() const { return _version; }
    bool ButtonShown() const;
    bool RewardMarkerShown() const;
    const std::string& Label() const { return _label; }
    // The label key of state, or null for off and values outside the enumeration.
    const std::string* KeyOf(InteractBtnStates state) const;

    void Awake() override;

    STRIKE_REFLECT(GameCanvas, engine::Component) {
        r.Field("_interactBtn", &GameCanvas::_interactBtn);
        r.Field("_rewardInteract", &GameCanvas::_rewardInteract);
        r.Field("_useKey", &GameCanvas::_useKey);
        r.Field("_openKey", &GameCanvas::_openKey);
        r.Field("_setKey", &GameCanvas::_setKey);
        r.Field("_freeKey", &GameCanvas::_freeKey);
        r.Field("_takeKey", &GameCanvas::_takeKey);
        r.Field("_enterKey", &GameCanvas::_enterKey);
        r.Field("_lockPickKey", &GameCanvas::_lockPickKey);
        r.Field("_readKey", &GameCanvas::_readKey);
        r.Field("_moveKey", &GameCanvas::_moveKey);
        r.Field("_crashKey", &GameCanvas::_crashKey);
        r.Field("_keyHint", &GameCanvas::_keyHint);
        r.Method("Press", &GameCanvas::Press);
    }

private:
    void ShowButton(bool shown);
    void ShowReward(bool shown);

    static void ClearInstance(void*) { instance_ = nullptr; }
    static inline engine::Ref<GameCanvas> instance_;
    static inline const RunReset::Registration resetInstance_{&GameCanvas::ClearInstance};
    engine::Ref<engine::Text> _interactBtnText;
    Action _useButton;
    InteractBtnStates _state = InteractBtnStates::off;
    std::string _label;
    uint64_t _version = 0;
};

} // namespace game

STRIKE_ENUM(game::GameCanvas::InteractBtnStates, {"off", 0}, {"use", 1}, {"open", 2}, {"set", 3}, {"free", 4},
            {"take", 5}, {"enter", 6}, {"rewardBox", 7}, {"lockPick", 8}, {"read", 9}, {"move", 10}, {"crash", 11});
