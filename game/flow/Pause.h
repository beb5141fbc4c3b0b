#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "game/core/InstanceSlot.h"

namespace game {

// The one pause service: holds the time scale at 0 while the settings panel is open or the
// application is in the background. Survives scene loads.
class Pause : public engine::Component {
public:
    // The first live Pause, or null.
    static Pause* Instance() { return instance_.get(); }

    bool IsPause() const { return _isPause; }
    // Freezes game time; nothing when already paused.
    void ActivePause();
    // Resumes game time; nothing when not paused.
    void DeactivePause();

    void Awake() override;
    void OnApplicationPause(bool paused) override;

    STRIKE_REFLECT(Pause, engine::Component) {
        r.Method("ActivePause", &Pause::ActivePause);
        r.Method("DeactivePause", &Pause::DeactivePause);
    }

private:
    static inline InstanceSlot<Pause> instance_;
    bool _isPause = false;
};

} // namespace game
