#pragma once
#include "engine/content/AuthoredEvent.h"
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "game/player/Character.h"
#include "game/player/GrenadeScript.h"
#include "game/tutorial/TutorialBox.h"
#include "kits/rig/Target.h"

#include <cstdint>
#include <vector>

namespace game {

// What a tutorial step asks of the player, watched by what it does to the character (so it reads the
// same for touch, keys and mouse, and the gamepad). Enabled with its step; when met it raises _onDone
// once (content wires Tutorial.NextStep there) and switches itself off.
class TutorialGoal : public engine::Component {
public:
    enum class Goal : int32_t {
        reach = 0,   // the player enters this object's trigger volume
        look = 1,    // the view turns by _amount degrees in all
        move = 2,    // the body goes _amount metres from where the step began
        run = 3,     // the character runs
        jump = 4,    // the body rises _amount metres above where the step began
        weapon = 5,  // the inventory holds more weapons than when the step began
        targets = 6, // every listed target has been knocked down
        reload = 7,  // a reload starts
        aim = 8,     // the character aims
        grenade = 9, // grenade blasts tip over every listed target within _amount metres (no targets: a blast)
        heal = 10,   // health rises again after the character was hurt
        manual = 11, // only a wired call of Done
        box = 12,    // the tutorial box has been opened
    };

    Goal _goal = Goal::manual;
    engine::Ref<Character> _character;
    float _amount = 0;
    // Target props (the target found on the object or below it).
    std::vector<engine::Ref<engine::GameObject>> _targets;
    engine::Ref<TutorialBox> _box;
    engine::AuthoredEvent<> _onDone;

    bool IsDone() const { return _done; }
    // Meets the goal now (a wired call, or what a watch found).
    void Done();

    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    STRIKE_REFLECT(TutorialGoal, engine::Component) {
        r.Field("_goal", &TutorialGoal::_goal);
        r.Field("_character", &TutorialGoal::_character);
        r.Field("_amount", &TutorialGoal::_amount);
        r.Field("_targets", &TutorialGoal::_targets);
        r.Field("_box", &TutorialGoal::_box);
        r.Field("_onDone", &TutorialGoal::_onDone);
        r.Method("Done", &TutorialGoal::Done);
    }

private:
    bool Met();
    bool TargetsDown();
    bool GrenadeBlasts();

    bool _done = false;
    bool _seen = false; // the watched state was seen (a throw, a hurt)
    engine::Vector3 _startPosition;
    engine::Vector3 _lastForward;
    float _turned = 0;
    int _startWeapons = 0;
    int32_t _lowestHealth = 0;
    std::vector<engine::Ref<kits::rig::Target>> _boards; // the targets' hit boards
    std::vector<bool> _down;                             // per target: knocked down since the step began
    engine::Ref<GrenadeScript> _grenade;                 // the grenade followed to its burst
    bool _following = false;
    engine::Vector3 _blastAt; // where the followed grenade was last seen
};

} // namespace game

STRIKE_ENUM(game::TutorialGoal::Goal, {"reach", 0}, {"look", 1}, {"move", 2}, {"run", 3}, {"jump", 4}, {"weapon", 5},
            {"targets", 6}, {"reload", 7}, {"aim", 8}, {"grenade", 9}, {"heal", 10}, {"manual", 11}, {"box", 12});
