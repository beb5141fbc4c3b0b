/*
 * Builds, drives and tears down one run of the engine, leaving window, events and timing to
 * virtual hooks. A derived host creates its render backend and calls Start, which resets
 * process-wide settings and then makes the World before the services that refer to it. Frame pumps
 * events, steps the World and presents, and returns false once the loop should end. Stop sends the
 * quit notification while the services still exist, then takes them down.
 */
#include "engine/host/HeadlessHost.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Random.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderPipelineSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/ui/FrameTimeOverlay.h"
#include "engine/render/ui/UiRenderPass.h"
#include "engine/ui/EventSystem.h"

#include <cmath>

namespace engine {

Host::Host(const HostOptions& options) : options_(options) {
    // The negated comparison also catches NaN, which fails every comparison; infinity is left to
    // isfinite.
    if (!(options_.dt > 0) || !std::isfinite(options_.dt)) {
        Log::Error("frame delta " + std::to_string(options_.dt) + " refused; using 1/60 s");
        options_.dt = 1.0f / 60.0f;
    }
}

Host::~Host() = default;

void Host::Start(RenderBackend& backend, AudioDevice* device) {
    // A run starts from the engine's defaults, whatever an earlier run in this process changed
    // (the World resets the clocks and application state itself).
    Screen::Reset();
    Physics::ResetSettings();
    LayerMask::ResetLayerNames();
    Screen::SetSize(options_.width, options_.height);
    Screen::SetFullScreen(options_.fullscreen);
    Screen::SetSafeAreaOverride(options_.safeArea);
    RenderPipelineSettings::active().SetRenderScale(options_.renderScale);
    Cursor::Reset();
    if (options_.seed) Random::InitState(*options_.seed);

    world_ = std::make_unique<World>();
    input_ = std::make_unique<InputSystem>(*world_);
    input_->SetTouchMode(options_.touch);
    events_ = std::make_unique<EventSystem>(*world_);
    EventSystem* events = events_.get();
    // The sink holds a bare EventSystem pointer, so Stop clears it before events_ is destroyed.
    input_->SetPointerSink([events](PointerPhase phase, int id, Vector2 position) {
        switch (phase) {
        case PointerPhase::Down: events->PointerDown(id, position); break;
        case PointerPhase::Move: events->PointerMove(id, position); break;
        case PointerPhase::Up: events->PointerUp(id, position); break;
        case PointerPhase::Scroll: events->Scroll(id, position); break;
        }
    });
    physics_ = std::make_unique<PhysicsWorld>(*world_);
    audio_ = device ? std::make_unique<AudioEngine>(*world_, *device) : std::make_unique<AudioEngine>(*world_);
    renderer_ = std::make_unique<Renderer>(*world_, backend);
    uiPass_ = std::make_unique<UiRenderPass>(*renderer_);
    frameTimes_ = std::make_unique<FrameTimeOverlay>(*renderer_);
    frameTimes_->SetVisible(options_.showFps);
}

// Does nothing when Start never ran or on a second call, so a host whose constructor gave up early
// can still call it.
void Host::Stop() {
    if (!world_) return;
    Quit();
    frameTimes_.reset();
    uiPass_.reset();
    renderer_.reset();
    audio_.reset();
    physics_.reset();
    if (input_) input_->SetPointerSink({});
    events_.reset();
    input_.reset();
    world_.reset();
}

bool Host::Frame() {
    if (quit_) return false;
    // A frame lasts from one start to the next, waits for the display and the cap included.
    const auto start = std::chrono::steady_clock::now();
    if (frames_ > 0) frameTimes_->AddFrame(std::chrono::duration<double>(start - frameStart_).count());
    frameStart_ = start;
    PumpEvents();
    if (closeRequested_) return false;
    // FrameDelta runs before frames_ is raised, so a host sees frames() == 0 during the first
    // frame.
    world_->Step(FrameDelta());
    ++frames_;
    Present();
    return !closeRequested_ && !Application::quitRequested();
}

void Host::SetPaused(bool paused) {
    if (paused == paused_ || !world_) return;
    paused_ = paused;
    if (paused) events_->CancelPointers();
    world_->SendApplicationPause(paused);
}

void Host::SetFocused(bool focused) {
    if (focused == focused_ || !world_) return;
    focused_ = focused;
    if (!focused) {
        // Keys held while the window loses focus never see their release.
        input_->ReleaseAll();
        events_->CancelPointers();
    }
    world_->SendApplicationFocus(focused);
}

void Host::Quit() {
    if (quit_ || !world_) return;
    // Set before the notification, so a component that calls Quit from its handler returns at
    // once.
    quit_ = true;
    world_->SendApplicationQuit();
}

HeadlessHost::HeadlessHost(const HostOptions& options)
    : Host(options), backend_(std::make_unique<NullRenderBackend>()) {
    // The backend belongs to this class and is built after the Host base, so Start cannot run in
    // the base constructor.
    Start(*backend_);
}

// Stop must run here: backend_ is destroyed before ~Host runs, and the Renderer has to go first.
HeadlessHost::~HeadlessHost() { Stop(); }

} // namespace engine
