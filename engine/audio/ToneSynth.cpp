/*
 * Renders a list of tones into one mono buffer. All tones are validated first, the buffer is sized
 * to the latest end, and each tone is then added to it as waveform times volume times envelope.
 * Phase, noise state and filter memory start afresh for each tone, so its samples depend only on
 * its own fields and the sample rate. Overlapping tones add up, which is why clamping comes last.
 */
#include "engine/audio/ToneSynth.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Passes ok through and writes the message only on failure, so a chain of && stops at the first
// broken rule and keeps its message.
bool Check(bool ok, size_t index, const char* what, std::string& error) {
    if (!ok) error = "tone " + std::to_string(index) + ": " + what;
    return ok;
}

bool Validate(const SynthTone& t, size_t i, int sampleRate, std::string& error) {
    const float nyquist = sampleRate / 2.0f;
    auto finite = [](float v) { return std::isfinite(v); };
    // The envelope times have no upper limit, so for them the finite test is what turns infinity
    // away.
    return Check(finite(t.duration) && t.duration > 0 && t.duration <= ToneSynth::kMaxSeconds, i,
                 "duration must be more than 0 and at most 30 seconds", error) &&
           Check(finite(t.start) && t.start >= 0 && t.start + t.duration <= ToneSynth::kMaxSeconds, i,
                 "start must be 0 or more and the tone must end within 30 seconds", error) &&
           Check(finite(t.frequency) && t.frequency >= 0 && t.frequency <= nyquist, i,
                 "frequency must lie in 0..22050 Hz", error) &&
           Check(finite(t.endFrequency) && t.endFrequency >= 0 && t.endFrequency <= nyquist, i,
                 "endFrequency must lie in 0..22050 Hz", error) &&
           Check(t.waveform == SynthWaveform::Noise || t.frequency > 0, i, "a tone needs a frequency above 0", error) &&
           Check(finite(t.volume) && t.volume >= 0 && t.volume <= 1, i, "volume must lie in 0..1", error) &&
           Check(finite(t.attack) && finite(t.decay) && finite(t.release) && t.attack >= 0 && t.decay >= 0 &&
                     t.release >= 0,
                 i, "attack, decay and release must be 0 or more seconds", error) &&
           Check(finite(t.sustain) && t.sustain >= 0 && t.sustain <= 1, i, "sustain must lie in 0..1", error);
}

// Envelope level at time t into a tone of the given length.
float Envelope(const SynthTone& tone, float t) {
    float a = tone.attack, d = tone.decay, r = tone.release;
    const float total = a + d + r;
    // With attack 0.1, decay 0.1 and release 0.2 in a tone of 0.2 seconds, k is 0.5 and the times
    // become 0.05, 0.05 and 0.1. After this the release cannot begin before the decay is over.
    if (total > tone.duration) {
        const float k = tone.duration / total;
        a *= k;
        d *= k;
        r *= k;
    }
    float level;
    if (a > 0 && t < a) level = t / a;
    else if (d > 0 && t < a + d) level = 1 + (tone.sustain - 1) * ((t - a) / d);
    else level = tone.sustain;
    const float untilEnd = tone.duration - t;
    if (r > 0 && untilEnd < r) level *= std::max(0.0f, untilEnd / r);
    return level;
}

// A state of 0 would stay 0 for ever, so the caller replaces seed 0 with 1.
uint32_t XorShift(uint32_t& s) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
}

} // namespace

bool ToneSynth::Render(const std::vector<SynthTone>& tones, int sampleRate, std::vector<float>& out,
                       std::string& error) {
    out.clear();
    if (tones.empty()) {
        error = "the recipe has no tones";
        return false;
    }
    float end = 0;
    for (size_t i = 0; i < tones.size(); ++i) {
        if (!Validate(tones[i], i, sampleRate, error)) return false;
        end = std::max(end, tones[i].start + tones[i].duration);
    }
    const size_t frames = static_cast<size_t>(std::ceil(end * static_cast<float>(sampleRate)));
    out.assign(frames, 0.0f);
    const double dt = 1.0 / sampleRate;
    for (const SynthTone& tone : tones) {
        const size_t first = static_cast<size_t>(std::llround(tone.start * sampleRate));
        // The buffer length is rounded up but start and duration to the nearest sample, so the
        // count is cut to what is left after first. The inner min keeps the unsigned subtraction
        // from wrapping.
        const size_t count =
            std::min(frames - std::min(first, frames), static_cast<size_t>(std::llround(tone.duration * sampleRate)));
        const float f0 = tone.frequency;
        const float f1 = tone.endFrequency > 0 ? tone.endFrequency : tone.frequency;
        double phase = 0; // in cycles
        uint32_t state = tone.seed ? tone.seed : 1;
        float lowPass = 0;
        for (size_t n = 0; n < count; ++n) {
            const float t = static_cast<float>(n * dt);
            // The sweep is linear: 200 to 2000 Hz over one second is at 1100 Hz after half a
            // second. Phase is summed up step by step from f, which keeps the wave continuous
            // while the frequency changes.
            const float f = f0 + (f1 - f0) * (t / tone.duration);
            float v;
            const float p = static_cast<float>(phase - std::floor(phase));
            switch (tone.waveform) {
            case SynthWaveform::Sine: v = std::sin(2.0f * Mathf::PI * p); break;
            case SynthWaveform::Square: v = p < 0.5f ? 1.0f : -1.0f; break;
            case SynthWaveform::Triangle: v = p < 0.5f ? 4.0f * p - 1.0f : 3.0f - 4.0f * p; break;
            case SynthWaveform::Sawtooth: v = 2.0f * p - 1.0f; break;
            case SynthWaveform::Noise: {
                const float white = static_cast<float>(XorShift(state)) / 2147483648.0f - 1.0f;
                if (f > 0) {
                    // One-pole low-pass at the frequency: darker noise for rumbles and thumps.
                    const float alpha = 1.0f - std::exp(-2.0f * Mathf::PI * f / static_cast<float>(sampleRate));
                    // At 300 Hz and 44100 samples per second alpha is about 0.042: lowPass moves
                    // about 4 percent of the way to each new white value, and the gain below is
                    // about 6.8.
                    lowPass += alpha * (white - lowPass);
                    // Back to the loudness of white noise, so volume means the same for any cut-off.
                    v = lowPass * std::sqrt((2.0f - alpha) / alpha);
                } else {
                    v = white;
                }
                break;
            }
            default: v = 0; break;
            }
            phase += f * dt;
            out[first + n] += v * tone.volume * Envelope(tone, t);
        }
    }
    for (float& s : out) s = Mathf::Clamp(s, -1.0f, 1.0f);
    return true;
}

} // namespace engine
