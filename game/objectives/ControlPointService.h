#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "game/core/InstanceSlot.h"

#include <string_view>

namespace engine {
class AudioClip;
class Transform;
} // namespace engine

namespace game {

// The level's checkpoint service as the checkpoints see it: the live one records a used checkpoint,
// saves and moves the chain on. The flow's PlayerSaves is it; the checkpoints reach it here.
class ControlPointService : public engine::Component {
public:
    // The service of the running level: the first one claimed; a destroyed one gives way to the next.
    static ControlPointService* Instance() { return instance_.get(); }

    // position: where the checkpoint was reached (may be null); message: localisation key (may be
    // empty); clip: the checkpoint's sound (null: the service's default).
    virtual void SetControlPoint(engine::Transform* position, std::string_view message,
                                 const engine::AudioClip* clip) = 0;

    STRIKE_REFLECT(ControlPointService, engine::Component) {}

protected:
    // True when this one is now the live service.
    bool ClaimService() { return instance_.Claim(this); }

private:
    static inline InstanceSlot<ControlPointService> instance_;
};

} // namespace game
