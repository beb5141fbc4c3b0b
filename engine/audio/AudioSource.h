#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioEngine;

// Plays clips on its object through the AudioEngine. `clip` plays with Play (restarting it) and
// loops with `loop`; PlayOneShot layers any clip on top without touching `clip`. isPlaying covers
// both. A source on an inactive object, or disabled, is silent: it stops when disabled and refuses
// to start while disabled. Volume, pitch and position take effect every frame.
class AudioSource : public Component {
public:
    AudioSource() = default;
    ~AudioSource() override;

    const AudioClip* clip = nullptr;
    float volume = 1; // 0..1
    float pitch = 1;  // play rate, 0..3
    bool loop = false;
    bool playOnAwake = true; // play `clip` each time the source is enabled
    bool mute = false;
    float spatialBlend = 0; // 0: plain stereo; 1: placed in the world relative to the listener
    float panStereo = 0;    // -1 left .. 1 right
    float minDistance = 1, maxDistance = 500;

    void Play();
    void PlayOneShot(const AudioClip* oneShot, float volumeScale = 1);
    void Stop();
    // Holds playback (isPlaying reads false) until UnPause.
    void Pause();
    void UnPause();
    bool isPlaying() const { return !paused_ && (mainVoice_ >= 0 || oneShots_ > 0); }
    // Seconds into `clip` while it plays, 0 otherwise.
    float time() const;

    void OnEnable() override;
    void OnDisable() override;

    STRIKE_REFLECT(AudioSource, Component) {
        r.Field("clip", &AudioSource::clip);
        r.Field("volume", &AudioSource::volume);
        r.Field("pitch", &AudioSource::pitch);
        r.Field("loop", &AudioSource::loop);
        r.Field("playOnAwake", &AudioSource::playOnAwake);
        r.Field("mute", &AudioSource::mute);
        r.Field("spatialBlend", &AudioSource::spatialBlend);
        r.Field("panStereo", &AudioSource::panStereo);
        r.Field("minDistance", &AudioSource::minDistance);
        r.Field("maxDistance", &AudioSource::maxDistance);
        r.Method("Play", &AudioSource::Play);
        r.Method("Stop", &AudioSource::Stop);
        r.Method("Pause", &AudioSource::Pause);
        r.Method("UnPause", &AudioSource::UnPause);
    }

private:
    friend class AudioEngine;
    // The engine for starting sounds; null (logged) when there is none or the source is disabled.
    AudioEngine* Engine(const char* what);
    // Called by the engine when one of this source's voices ends or is stopped.
    void VoiceEnded(int voice);

    int mainVoice_ = -1;
    int oneShots_ = 0;
    bool paused_ = false;
    bool reportedDisabled_ = false;
};

} // namespace engine
