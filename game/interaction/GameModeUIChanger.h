#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "game/core/InstanceSlot.h"
#include "game/interaction/TextPanel.h"
#include "game/player/Character.h"

#include <cstdint>

namespace game {

// What supplies the drone's camera to the HUD (the drone's target selector implements it).
class DroneCameraSource {
public:
    virtual engine::Camera* DroneCamera() const = 0;

protected:
    ~DroneCameraSource() = default;
};

// The one switch between the level HUD's views. Every view change hides all panels first and then
// shows the view's own; the world camera is turned off for the views that replace it.
class GameModeUIChanger : public engine::Component {
public:
    enum class UIViewType : int32_t {
        soldier = 0,
        codePanel = 1,
        drone = 2,
        vehicle = 3,
        spectator = 4,
        lockpick = 5,
        readText = 6,
    };

    static GameModeUIChanger* Instance() { return instance_.get(); }

    engine::Ref<engine::GameObject> _taskPanel;
    engine::Ref<engine::GameObject> _indicatorPanel;
    engine::Ref<engine::GameObject> _soldierUI;
    engine::Ref<engine::GameObject> _droneUI; // may be absent
    engine::Ref<engine::GameObject> _healthBar;
    engine::Ref<engine::GameObject> _codePanelUI; // the keypad's panel; may be absent
    // A component implementing DroneCameraSource; may be absent.
    engine::Ref<engine::Component> _droneTargetSelector;
    engine::Ref<engine::GameObject> _lockPickUI; // may be absent
    engine::Ref<game::TextPanel> _textPanel;
    engine::Ref<Character> _character;

    engine::GameObject* CodePanel() const { return _codePanelUI.get(); }
    engine::GameObject* LockPickUI() const { return _lockPickUI.get(); }
    game::TextPanel* TextPanel() const { return _textPanel.get(); }

    void ChangeState(UIViewType type);
    UIViewType State() const { return _state; }

    void Awake() override;

    STRIKE_REFLECT(GameModeUIChanger, engine::Component) {
        r.Field("_taskPanel", &GameModeUIChanger::_taskPanel);
        r.Field("_indicatorPanel", &GameModeUIChanger::_indicatorPanel);
        r.Field("_soldierUI", &GameModeUIChanger::_soldierUI);
        r.Field("_droneUI", &GameModeUIChanger::_droneUI);
        r.Field("_healthBar", &GameModeUIChanger::_healthBar);
        r.Field("_codePanelUI", &GameModeUIChanger::_codePanelUI);
        r.Field("_droneTargetSelector", &GameModeUIChanger::_droneTargetSelector);
        r.Field("_lockPickUI", &GameModeUIChanger::_lockPickUI);
        r.Field("_textPanel", &GameModeUIChanger::_textPanel);
        r.Field("_character", &GameModeUIChanger::_character);
        r.Method("ChangeState", &GameModeUIChanger::ChangeStateNumber);
    }

private:
    void ChangeStateNumber(int type) { ChangeState(static_cast<UIViewType>(type)); }
    void ShowCharacterCamera(bool shown);
    void PointOverlayAt(engine::Camera* camera);

    static inline InstanceSlot<GameModeUIChanger> instance_;
    UIViewType _state = UIViewType::soldier;
};

} // namespace game

STRIKE_ENUM(game::GameModeUIChanger::UIViewType, {"soldier", 0}, {"codePanel", 1}, {"drone", 2}, {"vehicle", 3},
            {"spectator", 4}, {"lockpick", 5}, {"readText", 6});
