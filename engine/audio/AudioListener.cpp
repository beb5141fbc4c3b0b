/*
 * Registers the listener with the current AudioEngine while it is enabled and removes it on
 * disable or destruction; without an engine nothing happens.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioEngine.h"

namespace engine {

AudioListener::~AudioListener() {
    if (AudioEngine* e = AudioEngine::current()) e->RemoveListener(this);
}

void AudioListener::OnEnable() {
    if (AudioEngine* e = AudioEngine::current()) e->AddListener(this);
}

void AudioListener::OnDisable() {
    if (AudioEngine* e = AudioEngine::current()) e->RemoveListener(this);
}

} // namespace engine
