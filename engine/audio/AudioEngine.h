#pragma once
#include "engine/core/World.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip;
class AudioDevice;
class AudioListener;
class AudioMixer;
class AudioSource;

// The audio service of a World: plays the sources' clips on a fixed set of voices and mixes them
// for an AudioDevice. Create it beside the World (and destroy it before the World):
//   engine::AudioEngine audio(world);           // headless: a NullAudioDevice advances by game time
//                                               // (mixing only when asked for the levels)
//   engine::AudioEngine audio(world, device);   // the desktop host's device pulls Mix on its thread
// Every frame, after LateUpdate, it copies each source's volume, pitch, loop, pause and position
// relative to the active AudioListener into its voice, lets the device run, and reports voices
// that ended back to their sources. Without an active listener nothing is heard (playback still
// advances).
//
// Threads: the main thread owns sources and starts and stops voices; Mix may run at the same time
// on one audio thread. They share only atomics per voice: the audio thread reads a voice's clip
// only while the voice is marked playing, and a stopped voice is reused only after any Mix that
// could still be reading it has returned. Mix takes no lock and allocates nothing.
class AudioEngine final : public WorldSystem {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 2; // Mix writes interleaved left, right
    static constexpr int kMaxVoices = 64;

    explicit AudioEngine(World& world);
    AudioEngine(World& world, AudioDevice& device);
    ~AudioEngine() override;
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    static AudioEngine* current() { return current_; }

    // The mixer whose master parameter sets the output gain; none means full level.
    void SetMixer(const AudioMixer* mixer);
    const AudioMixer* mixer() const { return mixer_; }
    // Reads the mixer's master gain again (AudioMixer::SetFloat calls it).
    void RefreshMasterGain();
    float masterGain() const { return masterGain_.load(std::memory_order_relaxed); }

    // Audio thread (or the headless device): fills out with frames of interleaved stereo samples,
    // -1..1, mixing every playing voice, and advances the voices. Thread-safe against the main
    // thread; not reentrant (a second concurrent caller gets silence).
    void Mix(float* out, int frames) noexcept;
    // As Mix, but only moves the voices on by that many frames, as if they had been mixed and played:
    // for a device that plays nothing. Same threading rules as Mix.
    void Advance(int64_t frames) noexcept;

    AudioDevice& device() { return *device_; }
    // Main thread: voices in use.
    int playingVoiceCount() const;
    const AudioListener* listener() const { return listeners_.empty() ? nullptr : listeners_.back(); }

    void OnRender() override;

private:
    friend class AudioSource;
    friend class AudioListener;
    struct Voice;

    void Init(World& world, AudioDevice* device);
    // Main thread, for sources. -1 (logged) when every voice is busy.
    int StartVoice(AudioSource& owner, const AudioClip& clip, float volumeScale, bool oneShot);
    void StopVoice(int voice);
    void StopVoices(AudioSource& owner);
    double VoiceSeconds(int voice) const;
    void AddListener(AudioListener* listener);
    void RemoveListener(AudioListener* listener);
    void StopVoice(Voice& v);
    void UpdateVoice(Voice& v, const AudioListener* listener);
    void Reclaim();

    static inline AudioEngine* current_ = nullptr;

    World* world_ = nullptr;
    std::unique_ptr<AudioDevice> ownDevice_;
    AudioDevice* device_ = nullptr;
    const AudioMixer* mixer_ = nullptr;
    std::unique_ptr<Voice[]> voices_;
    std::vector<AudioListener*> listeners_; // the last one enabled is the one that hears
    std::atomic<float> masterGain_{1};
    std::atomic<uint64_t> mixEpoch_{0}; // odd while a Mix runs
    std::atomic_flag inMix_ = ATOMIC_FLAG_INIT;
    bool reportedFull_ = false, reportedNoListener_ = false;
};

} // namespace engine
