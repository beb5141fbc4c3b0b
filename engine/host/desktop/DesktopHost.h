#pragma once
#include "engine/host/HeadlessHost.h"

#include <memory>
#include <string>

namespace engine {

// The game in a window: SDL2 window (resizable, or fullscreen), an OpenGL 3.3 core context drawn by
// the GL renderer, vsync (unless switched off) plus a cap at HostOptions::fpsCap or else
// Application::targetFrameRate, keyboard, mouse, wheel, touch, gamepad (SDL game controllers, opened
// as they are plugged in and closed as they go) and text events into the input system
// (and through it the UI), focus and minimising into the application notifications, closing into
// quitting, the cursor state applied every frame. F3 shows and hides the frame-time readout.
// Frames advance by the measured time between them.
class DesktopHost final : public Host {
public:
    explicit DesktopHost(const HostOptions& options = {});
    ~DesktopHost() override;

    // False (with the reason) when there is no display or no usable OpenGL 3.3.
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    // "OpenGL <version> (<renderer>)".
    const std::string& rendererDescription() const;

    bool headless() const override { return false; }

protected:
    void PumpEvents() override;
    float FrameDelta() override;
    void Present() override;

private:
    struct Platform;
    std::unique_ptr<Platform> p_;
    std::string error_;
};

} // namespace engine
