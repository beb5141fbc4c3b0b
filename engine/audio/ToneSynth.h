#pragma once
// Sounds made from a recipe instead of a recording: tones, sweeps and noise bursts with envelopes.
#include "engine/content/Reflect.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class SynthWaveform : uint8_t { Sine, Square, Triangle, Sawtooth, Noise };

// One voice of a recipe. A sweep glides from `frequency` to `endFrequency` over the duration; for
// noise the frequency is the cut-off of a low-pass filter (0: unfiltered white noise).
// The envelope rises over `attack` seconds, falls to `sustain` (a level 0..1) over `decay`, and
// fades out over the last `release` seconds; the three are scaled down together when they do not
// fit in the duration.
struct SynthTone {
    SynthWaveform waveform = SynthWaveform::Sine;
    float frequency = 440;  // Hz
    float endFrequency = 0; // Hz; 0 keeps `frequency`
    float start = 0;        // seconds into the clip
    float duration = 0.2f;  // seconds
    float volume = 0.5f;    // peak amplitude, 0..1
    float attack = 0.005f, decay = 0.05f, sustain = 1, release = 0.05f;
    uint32_t seed = 1; // noise only

    STRIKE_RECORD(SynthTone) {
        r.Field("waveform", &SynthTone::waveform);
        r.Field("frequency", &SynthTone::frequency);
        r.Field("endFrequency", &SynthTone::endFrequency);
        r.Field("start", &SynthTone::start);
        r.Field("duration", &SynthTone::duration);
        r.Field("volume", &SynthTone::volume);
        r.Field("attack", &SynthTone::attack);
        r.Field("decay", &SynthTone::decay);
        r.Field("sustain", &SynthTone::sustain);
        r.Field("release", &SynthTone::release);
        r.Field("seed", &SynthTone::seed);
    }
};

class ToneSynth {
public:
    static constexpr float kMaxSeconds = 30;

    // Mixes the tones into mono samples at sampleRate (clipped to -1..1); the clip lasts until the
    // last tone ends. False with a message naming the bad tone and value.
    static bool Render(const std::vector<SynthTone>& tones, int sampleRate, std::vector<float>& out,
                       std::string& error);
};

} // namespace engine

STRIKE_ENUM(engine::SynthWaveform, {"Sine", 0}, {"Square", 1}, {"Triangle", 2}, {"Sawtooth", 3}, {"Noise", 4});
