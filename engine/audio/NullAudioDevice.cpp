/*
 * Turns each frame's game time into a whole number of sample frames and keeps the fraction for the
 * next frame. The engine given to Start is then advanced by that number or, when levels are
 * measured, made to mix it in chunks.
 */
#include "engine/audio/NullAudioDevice.h"

#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>

namespace engine {

NullAudioDevice::NullAudioDevice() : buffer_(static_cast<size_t>(kChunkFrames * AudioEngine::kChannels)) {}

bool NullAudioDevice::Start(AudioEngine& engine, std::string&) {
    engine_ = &engine;
    carry_ = 0;
    return true;
}

void NullAudioDevice::Stop() { engine_ = nullptr; }

void NullAudioDevice::OnFrame(float gameDeltaTime) {
    peak_ = 0;
    if (!engine_ || !(gameDeltaTime > 0)) return;
    const double wanted = gameDeltaTime * static_cast<double>(AudioEngine::kSampleRate) + carry_;
    // The small bias makes 734.9999999 count as 735 and not 734; the difference is then slightly
    // negative, so the carry is held at 0.
    int64_t frames = static_cast<int64_t>(std::floor(wanted + 1e-6));
    carry_ = std::max(0.0, wanted - static_cast<double>(frames));
    if (!measure_) {
        engine_->Advance(frames);
        framesMixed_ += static_cast<uint64_t>(std::max<int64_t>(frames, 0));
        return;
    }
    while (frames > 0) {
        const int n = static_cast<int>(std::min<int64_t>(frames, kChunkFrames));
        engine_->Mix(buffer_.data(), n);
        for (size_t i = 0; i < static_cast<size_t>(n * AudioEngine::kChannels); ++i)
            peak_ = std::max(peak_, std::fabs(buffer_[i]));
        frames -= n;
        framesMixed_ += static_cast<uint64_t>(n);
    }
}

} // namespace engine
