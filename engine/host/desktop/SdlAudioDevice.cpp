#include "engine/host/desktop/SdlAudioDevice.h"

#include "engine/audio/AudioEngine.h"

#include <SDL.h>

#include <cstring>

namespace engine {

SdlAudioDevice::~SdlAudioDevice() { Stop(); }

bool SdlAudioDevice::Start(AudioEngine& engine, std::string& error) {
    Stop();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no sound output: ") + SDL_GetError();
        return false;
    }
    subsystem_ = true;
    engine_ = &engine;
    SDL_AudioSpec want{};
    want.freq = AudioEngine::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = AudioEngine::kChannels;
    want.samples = 512; // about 12 ms: short enough for shots to feel immediate
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to whatever the hardware takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        error = std::string("cannot open the sound device: ") + SDL_GetError();
        Stop();
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioDevice::Stop() {
    // Closing waits for a running callback, so no Mix runs once this returns.
    if (device_) SDL_CloseAudioDevice(device_);
    device_ = 0;
    engine_ = nullptr;
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
}

void SdlAudioDevice::Callback(void* self, uint8_t* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    const int frames = bytes / static_cast<int>(sizeof(float) * AudioEngine::kChannels);
    if (device->engine_) device->engine_->Mix(reinterpret_cast<float*>(stream), frames);
    else std::memset(stream, 0, static_cast<size_t>(bytes));
}

} // namespace engine
