#pragma once
#include <string>

namespace engine {

class AudioEngine;

// Where mixed sound goes. A device pulls from the AudioEngine: it calls engine.Mix(out, frames) for
// interleaved stereo float samples at 44.1 kHz (AudioEngine::kSampleRate, kChannels), from its own
// thread (a desktop device's callback) or from OnFrame (the headless device). Mix never blocks and
// never allocates, so it is safe to call from a real-time audio callback; it must not be called
// from two threads at once. A desktop device opens the system device for 44100 Hz, 2 channels,
// 32-bit float (letting the system convert if it must) and calls Mix from its callback with the
// callback's buffer.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // From now on, feed the device from engine.Mix until Stop. False with a message when the device
    // cannot be opened (the engine then falls back to the headless device).
    virtual bool Start(AudioEngine& engine, std::string& error) = 0;
    // Stops pulling; when it returns no Mix call is running and none will start.
    virtual void Stop() = 0;
    // Main thread, once per frame after the sources are updated, with the game time the frame
    // advanced (0 while the time scale is 0).
    virtual void OnFrame(float /*gameDeltaTime*/) {}
};

} // namespace engine
