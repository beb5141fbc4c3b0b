#pragma once
#include "engine/audio/AudioDevice.h"

#include <cstdint>
#include <vector>

namespace engine {

// The headless device: each frame it moves playback on by as many samples as the frame's game time
// lasts, so sounds end exactly when they would be heard ending; nothing plays while the time scale
// is 0. The samples are mixed (and their peak kept) only when levels are asked for: nobody hears them.
class NullAudioDevice final : public AudioDevice {
public:
    NullAudioDevice();
    bool Start(AudioEngine& engine, std::string& error) override;
    void Stop() override;
    void OnFrame(float gameDeltaTime) override;

    // Mix the samples from now on, so that peak() tells the levels (tests of what would be heard).
    void SetMeasureLevels(bool measure) { measure_ = measure; }
    bool measuresLevels() const { return measure_; }
    // Loudest sample (absolute) mixed during the last frame; 0 unless levels are measured.
    float peak() const { return peak_; }
    // Sample frames played on so far, mixed or not.
    uint64_t framesMixed() const { return framesMixed_; }

private:
    static constexpr int kChunkFrames = 1024;
    AudioEngine* engine_ = nullptr;
    double carry_ = 0; // fraction of a sample frame owed from earlier frames
    float peak_ = 0;
    bool measure_ = false;
    uint64_t framesMixed_ = 0;
    std::vector<float> buffer_;
};

} // namespace engine
