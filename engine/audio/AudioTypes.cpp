/*
 * Makes the audio types known to the content registry, as the clip tests need before loading JSON
 * whose "type" is AudioClip or AudioMixer.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"

namespace engine {

void RegisterAudioTypes() {
    auto& registry = content::TypeRegistry::Get();
    registry.Register<AudioSource>();
    registry.Register<AudioListener>();
    registry.Register<AudioClip>();
    registry.Register<AudioMixer>();
}

} // namespace engine
