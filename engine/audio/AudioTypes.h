#pragma once

namespace engine {

// Registers the audio module's components and assets with content::TypeRegistry:
// AudioSource, AudioListener, AudioClip, AudioMixer.
void RegisterAudioTypes();

} // namespace engine
