/*
 * Runs a fixed pool of voices shared by two threads. StartVoice fills a Free slot and turns it
 * Playing, OnRender refreshes its gains each frame, Mix or Advance moves it through the clip and
 * marks it Finished at the end, and Reclaim or StopVoice returns it to Free. mixEpoch_ goes up on
 * entering and on leaving a mix, so an odd value means voice data may be in use; the main thread
 * checks it before a stopped slot is filled again.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Log.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

namespace engine {

namespace {
// Who may touch a voice: Free and the bookkeeping of a voice belong to the main thread; a Playing
// voice is read by Mix; Mix marks the end of a clip as Finished; a StopRequested voice is skipped
// by Mix and freed once no Mix that saw it playing can still be running.
enum VoiceState : uint8_t { Free, Playing, StopRequested, Finished };
constexpr float kMaxPitch = 3;
} // namespace

// data, frames and channels are plain fields: they are written while state is Free, and the store
// of Playing hands them to the mixing thread. Changing them in another state would race with Mix.
struct AudioEngine::Voice {
    std::atomic<uint8_t> state{Free};
    // Set before the voice turns Playing; read by Mix.
    const float* data = nullptr;
    int64_t frames = 0;
    int channels = 1;
    // Written by the main thread every frame, read by Mix.
    std::atomic<float> gainLeft{0}, gainRight{0}, pitch{1};
    std::atomic<bool> loop{false}, paused{false};
    // Written by Mix: sample frames played so far (fractional with pitch).
    std::atomic<double> position{0};
    // Main thread only.
    AudioSource* owner = nullptr;
    bool oneShot = false;
    float volumeScale = 1;
    // Odd mixEpoch_ value seen by StopVoice; Reclaim frees the slot once the counter has moved on.
    uint64_t stopEpoch = 0;
};

AudioEngine::AudioEngine(World& world) { Init(world, nullptr); }

AudioEngine::AudioEngine(World& world, AudioDevice& device) { Init(world, &device); }

// The voices are allocated before Start, because a device may call Mix from its own thread before
// Start has returned. A device that fails to start is dropped and handled like no device at all.
void AudioEngine::Init(World& world, AudioDevice* device) {
    assert(!current_ && "one AudioEngine at a time");
    current_ = this;
    world_ = &world;
    voices_ = std::make_unique<Voice[]>(kMaxVoices);
    listeners_.reserve(8);
    device_ = device;
    std::string error;
    if (device_ && !device_->Start(*this, error)) {
        Log::Error("audio device failed to start (" + error + "); sound continues on the headless device");
        device_ = nullptr;
    }
    if (!device_) {
        ownDevice_ = std::make_unique<NullAudioDevice>();
        device_ = ownDevice_.get();
        device_->Start(*this, error);
    }
    world.AddSystem(this);
}

// The device stops first, so no Mix can be reading voices_ while owners are told that their voices
// ended and the pool is destroyed.
AudioEngine::~AudioEngine() {
    device_->Stop();
    world_->RemoveSystem(this);
    for (int i = 0; i < kMaxVoices; ++i) {
        Voice& v = voices_[static_cast<size_t>(i)];
        if (v.owner) v.owner->VoiceEnded(i);
        v.owner = nullptr;
    }
    if (current_ == this) current_ = nullptr;
}

void AudioEngine::SetMixer(const AudioMixer* mixer) {
    mixer_ = mixer;
    RefreshMasterGain();
}

void AudioEngine::RefreshMasterGain() {
    masterGain_.store(mixer_ ? mixer_->masterGain() : 1.0f, std::memory_order_relaxed);
}

int AudioEngine::playingVoiceCount() const {
    int n = 0;
    for (int i = 0; i < kMaxVoices; ++i) n += voices_[static_cast<size_t>(i)].state.load() != Free;
    return n;
}

int AudioEngine::StartVoice(AudioSource& owner, const AudioClip& clip, float volumeScale, bool oneShot) {
    for (int i = 0; i < kMaxVoices; ++i) {
        Voice& v = voices_[static_cast<size_t>(i)];
        if (v.state.load() != Free) continue;
        v.data = clip.data().data();
        v.channels = clip.channels();
        v.frames = clip.samples();
        v.owner = &owner;
        v.oneShot = oneShot;
        v.volumeScale = volumeScale;
        v.position.store(0, std::memory_order_relaxed);
        // Gains, pitch and loop are set before the voice is published; otherwise the first Mix
        // could use what the slot's previous user left behind.
        UpdateVoice(v, listener());
        v.state.store(Playing); // publishes everything above to Mix
        return i;
    }
    if (!reportedFull_) {
        reportedFull_ = true;
        Log::Error("audio: all " + std::to_string(kMaxVoices) + " voices are playing; " + clip.name() + " on " +
                   owner.gameObject()->path() + " is not played");
    }
    return -1;
}

// owner is cleared before VoiceEnded is called, so a nested stop of the same voice would not
// report its end twice.
void AudioEngine::StopVoice(Voice& v) {
    if (AudioSource* owner = v.owner) {
        v.owner = nullptr;
        owner->VoiceEnded(static_cast<int>(&v - voices_.get()));
    }
    uint8_t expected = Playing;
    // Mix may mark the clip Finished at the same moment; the exchange then fails and expected
    // holds the state found. The epoch is read after the state changes, so a Mix that starts later
    // is sure to see StopRequested.
    if (v.state.compare_exchange_strong(expected, StopRequested)) {
        const uint64_t epoch = mixEpoch_.load();
        if ((epoch & 1) == 0) v.state.store(Free); // no Mix running; later ones see it stopped
        else v.stopEpoch = epoch;                  // free once the running Mix is over
    } else if (expected == Finished) {
        v.state.store(Free);
    }
}

void AudioEngine::StopVoice(int voice) {
    if (voice >= 0 && voice < kMaxVoices) StopVoice(voices_[static_cast<size_t>(voice)]);
}

void AudioEngine::StopVoices(AudioSource& owner) {
    for (int i = 0; i < kMaxVoices; ++i)
        if (voices_[static_cast<size_t>(i)].owner == &owner) StopVoice(voices_[static_cast<size_t>(i)]);
}

// Seconds of clip time, so at pitch 2 it grows twice as fast as real time. A looping voice can sit
// past its end until Mix next wraps it, hence the fmod: 66150 in a 44100-frame clip gives 22050,
// or 0.5 s.
double AudioEngine::VoiceSeconds(int voice) const {
    if (voice < 0 || voice >= kMaxVoices) return 0;
    const Voice& v = voices_[static_cast<size_t>(voice)];
    double pos = v.position.load(std::memory_order_relaxed);
    if (v.frames > 0) pos = std::fmod(pos, static_cast<double>(v.frames));
    return pos / kSampleRate;
}

// Removing first prevents duplicates and moves a listener that is enabled again to the back, where
// listener() looks.
void AudioEngine::AddListener(AudioListener* l) {
    RemoveListener(l);
    listeners_.push_back(l);
}

void AudioEngine::RemoveListener(AudioListener* l) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), l), listeners_.end());
}

// Gain stays 0 without a listener or an enabled, unmuted source, yet pitch is still set, so a
// silent voice keeps moving through its clip. Values are stored one by one, and a Mix running
// meanwhile may combine old and new ones.
void AudioEngine::UpdateVoice(Voice& v, const AudioListener* listener) {
    const AudioSource* s = v.owner;
    float gain = 0, pan = 0;
    if (s && listener && s->isActiveAndEnabled() && !s->mute) {
        gain = Mathf::Clamp01(s->volume) * v.volumeScale;
        pan = Mathf::Clamp(s->panStereo, -1.0f, 1.0f);
        const float blend = Mathf::Clamp01(s->spatialBlend);
        if (blend > 0) {
            const Transform* ear = listener->transform();
            const Vector3 offset = s->transform()->position() - ear->position();
            const float distance = offset.magnitude();
            const float minD = Mathf::Max(s->minDistance, 1e-3f);
            const float maxD = Mathf::Max(s->maxDistance, minD);
            // Falls off as 1/distance beyond minDistance and stops falling at maxDistance.
            const float rolloff = minD / Mathf::Clamp(distance, minD, maxD);
            const float side = distance > 1e-4f ? Vector3::Dot(offset / distance, ear->right()) : 0.0f;
            // With minDistance 1, maxDistance 100 and distance 4, rolloff is 0.25; a blend of 0.5
            // then scales the gain by 0.625.
            gain *= Mathf::Lerp(1.0f, rolloff, blend);
            pan = Mathf::Lerp(pan, side, blend);
        }
        // A NaN or infinite gain would spoil the summed buffer for the other voices too.
        if (!std::isfinite(gain)) gain = 0;
    }
    // Panning lowers the far side and keeps the near side at full gain: pan 0.5 gives left half
    // the gain and right all of it.
    v.gainLeft.store(gain * (pan > 0 ? 1 - pan : 1), std::memory_order_relaxed);
    v.gainRight.store(gain * (pan < 0 ? 1 + pan : 1), std::memory_order_relaxed);
    const float pitch = s && std::isfinite(s->pitch) ? Mathf::Clamp(s->pitch, 0.0f, kMaxPitch) : 1.0f;
    v.pitch.store(pitch, std::memory_order_relaxed);
    v.loop.store(s && !v.oneShot && s->loop, std::memory_order_relaxed);
    v.paused.store(s && s->paused_, std::memory_order_relaxed);
}

// Voices get this frame's values before the device runs, and Reclaim comes last so that clips
// ended during OnFrame are reported to their sources in the same frame.
void AudioEngine::OnRender() {
    const AudioListener* ear = listener();
    bool any = false;
    for (int i = 0; i < kMaxVoices; ++i) {
        Voice& v = voices_[static_cast<size_t>(i)];
        if (!v.owner) continue;
        any = true;
        UpdateVoice(v, ear);
    }
    if (any && !ear && !reportedNoListener_) {
        reportedNoListener_ = true;
        Log::Error("audio: no active AudioListener, sounds play silently");
    }
    RefreshMasterGain();
    device_->OnFrame(Time::deltaTime());
    Reclaim();
}

// For a stopped voice, any change of epoch is enough: stopped at 7, the running mix leaves 8
// behind, and later mixes skip the slot.
void AudioEngine::Reclaim() {
    const uint64_t epoch = mixEpoch_.load();
    for (int i = 0; i < kMaxVoices; ++i) {
        Voice& v = voices_[static_cast<size_t>(i)];
        const uint8_t s = v.state.load();
        if (s == Finished) {
            if (AudioSource* owner = v.owner) {
                v.owner = nullptr;
                owner->VoiceEnded(i);
            }
            v.state.store(Free);
        } else if (s == StopRequested && epoch != v.stopEpoch) {
            v.state.store(Free);
        }
    }
}

void AudioEngine::Mix(float* out, int frames) noexcept {
    if (!out || frames <= 0) return;
    const size_t count = static_cast<size_t>(frames) * kChannels;
    std::memset(out, 0, count * sizeof(float));
    // The buffer is already zeroed, so a caller turned away here gets silence. Two overlapping
    // mixes would also break the odd and even meaning of mixEpoch_.
    if (inMix_.test_and_set(std::memory_order_acquire)) return; // someone else is mixing
    mixEpoch_.fetch_add(1);

    for (int i = 0; i < kMaxVoices; ++i) {
        Voice& v = voices_[static_cast<size_t>(i)];
        if (v.state.load() != Playing) continue;
        if (v.paused.load(std::memory_order_relaxed)) continue;
        const float gl = v.gainLeft.load(std::memory_order_relaxed);
        const float gr = v.gainRight.load(std::memory_order_relaxed);
        const double step = v.pitch.load(std::memory_order_relaxed);
        const bool loop = v.loop.load(std::memory_order_relaxed);
        const float* d = v.data;
        const int64_t n = v.frames;
        const double end = static_cast<double>(n);
        double pos = v.position.load(std::memory_order_relaxed);
        // An empty clip ends at once, before its data is read or fmod divides by zero.
        bool ended = n <= 0;
        for (int f = 0; f < frames && !ended; ++f) {
            if (pos >= end) {
                if (!loop) {
                    ended = true;
                    break;
                }
                // Keeps the overshoot instead of restarting at 0: 101.5 in a 100-frame clip
                // continues at 1.5.
                pos = std::fmod(pos, end);
            }
            const int64_t a = static_cast<int64_t>(pos);
            // At the last frame a loop blends into frame 0, while other clips repeat that frame
            // instead of reading past the end.
            const int64_t b = a + 1 < n ? a + 1 : (loop ? 0 : a);
            const float t = static_cast<float>(pos - static_cast<double>(a));
            if (v.channels == 1) {
                const float s = d[a] + (d[b] - d[a]) * t;
                out[2 * f] += s * gl;
                out[2 * f + 1] += s * gr;
            } else {
                const float l = d[2 * a] + (d[2 * b] - d[2 * a]) * t;
                const float r = d[2 * a + 1] + (d[2 * b + 1] - d[2 * a + 1]) * t;
                out[2 * f] += l * gl;
                out[2 * f + 1] += r * gr;
            }
            pos += step;
        }
        // Catches a clip that runs out just as the buffer fills, so it finishes now and not one
        // buffer later.
        if (!ended && !loop && pos >= end) ended = true;
        v.position.store(pos, std::memory_order_relaxed);
        if (ended) {
            // StopVoice may have set StopRequested meanwhile, and a plain store of Finished would
            // overwrite it.
            uint8_t expected = Playing;
            v.state.compare_exchange_strong(expected, Finished);
        }
    }

    const float gain = masterGain_.load(std::memory_order_relaxed);
    // Clamping comes after the master gain: two voices at 0.8 sum to 1.6, which a gain of 0.5
    // brings to 0.8 unclipped.
    for (size_t k = 0; k < count; ++k) out[k] = Mathf::Clamp(out[k] * gain, -1.0f, 1.0f);
    // The epoch must turn even before the flag is released; otherwise a new mix could enter and
    // raise it to an even value while running.
    mixEpoch_.fetch_add(1);
    inMix_.clear(std::memory_order_release);
}

// Does Mix's position arithmetic in one step without reading samples, under the same flag and
// epoch, so the rules for stopping and reclaiming voices still hold.
void AudioEngine::Advance(int64_t frames) noexcept {
    if (frames <= 0) return;
    if (inMix_.test_and_set(std::memory_order_acquire)) return;
    mixEpoch_.fetch_add(1);
    for (int i = 0; i < kMaxVoices; ++i) {
        Voice& v = voices_[static_cast<size_t>(i)];
        if (v.state.load() != Playing || v.paused.load(std::memory_order_relaxed)) continue;
        const double end = static_cast<double>(v.frames);
        const bool loop = v.loop.load(std::memory_order_relaxed);
        double pos = v.position.load(std::memory_order_relaxed) +
                     v.pitch.load(std::memory_order_relaxed) * static_cast<double>(frames);
        // Where Mix would have stopped: the end of a clip that does not loop.
        const bool ended = v.frames <= 0 || (!loop && pos >= end);
        // With 100 frames, position 90, pitch 2 and 30 frames to advance, 150 becomes 100 for a
        // clip that ends and 50 for a loop.
        if (ended) pos = std::min(pos, end);
        else if (loop && pos >= end) pos = std::fmod(pos, end);
        v.position.store(pos, std::memory_order_relaxed);
        if (ended) {
            uint8_t expected = Playing;
            v.state.compare_exchange_strong(expected, Finished);
        }
    }
    mixEpoch_.fetch_add(1);
    inMix_.clear(std::memory_order_release);
}

} // namespace engine
