#pragma once
#include "engine/core/Event.h"
#include "engine/math/Rect.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class AudioDevice;
class AudioEngine;
class EventSystem;
class InputSystem;
class PhysicsWorld;
class RenderBackend;
class FrameTimeOverlay;
class Renderer;
class UiRenderPass;
class World;

// How a run starts, whichever host drives it.
struct HostOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;            // the window waits for the display (benchmarks switch it off)
    int fpsCap = -1;              // desktop frames a second at most; 0: none; -1: the game's targetFrameRate
    bool showFps = false;         // the frame-time readout from the start (F3 on desktop switches it)
    float dt = 1.0f / 60.0f;      // the headless host's fixed frame delta, seconds
    std::optional<uint32_t> seed; // a repeatable Random sequence
    std::optional<Rect> safeArea; // pixels, origin bottom left
    float renderScale = 1;
    bool touch = false; // the mouse acts as finger 0
    std::string title = "Strikeline";
};

// The frame loop and the engine services every run has: the World with input, the UI's pointer
// events, physics, audio (on the host's device) and the renderer (with the host's backend), created
// in that order and destroyed in reverse. A frame is: the platform's events, World::Step with the frame delta,
// presentation.
class Host {
public:
    virtual ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    World& world() { return *world_; }
    InputSystem& input() { return *input_; }
    EventSystem& events() { return *events_; }
    PhysicsWorld& physics() { return *physics_; }
    Renderer& renderer() { return *renderer_; }
    AudioEngine& audio() { return *audio_; }
    // The frame-time readout, fed with the wall-clock length of every frame.
    FrameTimeOverlay& frameTimes() { return *frameTimes_; }

    virtual bool headless() const = 0;
    const HostOptions& options() const { return options_; }

    // One frame. False once the run should end: the window was closed, Application::Quit was
    // called, or Quit() ran.
    bool Frame();
    uint64_t frames() const { return frames_; }

    // Application notifications; repeated states are not sent twice.
    void SetPaused(bool paused);
    void SetFocused(bool focused);
    // Ends the run: every component hears OnApplicationQuit, once.
    void Quit();
    bool quitting() const { return quit_; }

    // Text typed on a keyboard (UTF-8), for text fields.
    Event<const std::string&> textInput;

protected:
    explicit Host(const HostOptions& options);
    // Creates the World and the services, drawing through backend and playing through device
    // (null: the headless one); both must outlive Stop().
    void Start(RenderBackend& backend, AudioDevice* device = nullptr);
    // Quits if not yet done and destroys the services and the World.
    void Stop();

    virtual void PumpEvents() {}
    // Seconds the coming frame advances.
    virtual float FrameDelta() = 0;
    virtual void Present() {}
    void RequestClose() { closeRequested_ = true; }

    HostOptions options_;

private:
    std::unique_ptr<World> world_;
    std::unique_ptr<InputSystem> input_;
    std::unique_ptr<EventSystem> events_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<AudioEngine> audio_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<UiRenderPass> uiPass_;
    std::unique_ptr<FrameTimeOverlay> frameTimes_; // after the UI pass: drawn over it
    std::chrono::steady_clock::time_point frameStart_;
    uint64_t frames_ = 0;
    bool paused_ = false;
    bool focused_ = true;
    bool quit_ = false;
    bool closeRequested_ = false;
};

// The same frame loop without window, GL or sound output: every frame advances options.dt, as fast
// as the machine allows, so runs with the same seed and input are the same. Scenes, cameras and UI
// are built exactly as on the desktop; the null renderer draws nothing.
class HeadlessHost final : public Host {
public:
    explicit HeadlessHost(const HostOptions& options = {});
    ~HeadlessHost() override;

    bool headless() const override { return true; }

protected:
    float FrameDelta() override { return options_.dt; }

private:
    std::unique_ptr<RenderBackend> backend_;
};

} // namespace engine
