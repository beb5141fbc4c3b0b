#pragma once
#include "engine/audio/ToneSynth.h"
#include "engine/content/Reflect.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// PCM samples at 44.1 kHz, mono or stereo, read-only once loaded. Authored either as a WAV file
// (`file`, 16-bit PCM, relative to the content folder of the asset database that loads it) or as
// a synthesis recipe (`tones`).
// The samples are read by the audio thread while the clip plays: a clip must outlive its playback
// (assets live as long as the asset database).
class AudioClip : public Asset {
public:
    static constexpr int kFrequency = 44100;

    std::string file;             // e.g. "sounds/door_open.wav"
    std::vector<SynthTone> tones; // mixed into one mono clip

    // A clip made in code from interleaved samples (channels 1 or 2).
    static std::unique_ptr<AudioClip> Create(std::string name, int channels, std::vector<float> samples);

    // After loading: reads `file` or renders `tones` (exactly one of the two must be given).
    bool OnLoaded(std::string& error) override;
    // Replaces the samples (never while the clip plays) with the WAV file at path (absolute, or
    // relative to the working directory).
    bool LoadWavFile(const std::string& path, std::string& error);
    // Replaces the samples with the rendered `tones`.
    bool Synthesize(std::string& error);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return kFrequency; }
    // Sample frames (per channel).
    int samples() const { return channels_ ? static_cast<int>(data_.size() / static_cast<size_t>(channels_)) : 0; }
    float length() const { return static_cast<float>(samples()) / kFrequency; }
    std::span<const float> data() const { return data_; }

    STRIKE_REFLECT(AudioClip, Asset) {
        r.Field("file", &AudioClip::file);
        r.Field("tones", &AudioClip::tones);
    }

private:
    std::string name_;
    int channels_ = 0;
    std::vector<float> data_; // interleaved
};

} // namespace engine
