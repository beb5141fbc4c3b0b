#pragma once
#include "engine/audio/AudioDevice.h"

#include <cstdint>

namespace engine {

// The system's sound output through SDL2: 44.1 kHz stereo float (SDL converts if the hardware
// wants something else), filled from the audio engine's Mix on SDL's audio thread.
class SdlAudioDevice final : public AudioDevice {
public:
    SdlAudioDevice() = default;
    ~SdlAudioDevice() override;
    bool Start(AudioEngine& engine, std::string& error) override;
    void Stop() override;

private:
    static void Callback(void* self, uint8_t* stream, int bytes);
    AudioEngine* engine_ = nullptr;
    uint32_t device_ = 0;
    bool subsystem_ = false;
};

} // namespace engine
