#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"

namespace engine {

// Where sound is heard from (usually on the camera). One hears at a time: the one enabled most
// recently, so switching to the drone's view enables the drone's listener over the player's.
class AudioListener : public Component {
public:
    ~AudioListener() override;
    void OnEnable() override;
    void OnDisable() override;

    STRIKE_REFLECT(AudioListener, Component) { (void)r; }
};

} // namespace engine
