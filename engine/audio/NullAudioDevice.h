#pragma once
#include "engine/audio/AudioDevice.h"

#include <cstdint>
#include <vector>

namespace engine {

// The headless device: each frame it mixes as many samples as the frame's game time lasts and
// drops them, so playback advances (and ends) exactly as it would be heard; nothing plays while
// the time scale is 0.
class NullAudioDevice final : public AudioDevice {
public:
    NullAudioDevice();
    bool Start(AudioEngine& engine, std::string& error) override;
    void Stop() override;
    void OnFrame(float gameDeltaTime) override;

    // Loudest sample (absolute) mixed during the last frame.
    float peak() const { return peak_; }
    uint64_t framesMixed() const { return framesMixed_; }

private:
    static constexpr int kChunkFrames = 1024;
    AudioEngine* engine_ = nullptr;
    double carry_ = 0; // fraction of a sample frame owed from earlier frames
    float peak_ = 0;
    uint64_t framesMixed_ = 0;
    std::vector<float> buffer_;
};

} // namespace engine
