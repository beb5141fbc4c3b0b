/*
 * Puts the shared frame loop into an SDL window with an OpenGL context. The constructor brings up
 * SDL, window, context and backend in that order and calls Start last; a failure on the way leaves
 * a reason in error_ and no World. Each frame PumpEvents drains SDL's queue into the input system
 * and the host's notifications, FrameDelta measures the time since its last call, and Present
 * swaps buffers and waits out the frame cap. The Platform struct keeps the SDL handles and the
 * slot tables that turn SDL's finger and controller ids into entries of fixed arrays.
 */
#include "engine/host/desktop/DesktopHost.h"

#include "engine/core/Application.h"
#include "engine/host/desktop/SdlAudioDevice.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/gl/GLRenderBackend.h"
#include "engine/render/ui/FrameTimeOverlay.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace engine {
namespace {

// Maps physical key positions, not the letters of the current layout. The ranges work by offset,
// so the Key values must run in the same order as SDL's: SDL_SCANCODE_C is 2 past A and becomes
// Key::A + 2. SDL places 0 after 9, on the main row and the keypad alike, so both zeros are mapped
// one by one in the switch. Keys without an entry give nullopt and the caller ignores them.
std::optional<Key> KeyOf(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (s - SDL_SCANCODE_A));
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Alpha1) + (s - SDL_SCANCODE_1));
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (s - SDL_SCANCODE_F1));
    if (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_9)
        return static_cast<Key>(static_cast<int>(Key::Keypad1) + (s - SDL_SCANCODE_KP_1));
    switch (s) {
    case SDL_SCANCODE_0: return Key::Alpha0;
    case SDL_SCANCODE_KP_0: return Key::Keypad0;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_RETURN: return Key::Enter;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_DELETE: return Key::Delete;
    case SDL_SCANCODE_INSERT: return Key::Insert;
    case SDL_SCANCODE_HOME: return Key::Home;
    case SDL_SCANCODE_END: return Key::End;
    case SDL_SCANCODE_PAGEUP: return Key::PageUp;
    case SDL_SCANCODE_PAGEDOWN: return Key::PageDown;
    case SDL_SCANCODE_UP: return Key::UpArrow;
    case SDL_SCANCODE_DOWN: return Key::DownArrow;
    case SDL_SCANCODE_LEFT: return Key::LeftArrow;
    case SDL_SCANCODE_RIGHT: return Key::RightArrow;
    case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT: return Key::RightShift;
    case SDL_SCANCODE_LCTRL: return Key::LeftControl;
    case SDL_SCANCODE_RCTRL: return Key::RightControl;
    case SDL_SCANCODE_LALT: return Key::LeftAlt;
    case SDL_SCANCODE_RALT: return Key::RightAlt;
    case SDL_SCANCODE_MINUS: return Key::Minus;
    case SDL_SCANCODE_EQUALS: return Key::Equals;
    case SDL_SCANCODE_LEFTBRACKET: return Key::LeftBracket;
    case SDL_SCANCODE_RIGHTBRACKET: return Key::RightBracket;
    case SDL_SCANCODE_BACKSLASH: return Key::Backslash;
    case SDL_SCANCODE_SEMICOLON: return Key::Semicolon;
    case SDL_SCANCODE_APOSTROPHE: return Key::Quote;
    case SDL_SCANCODE_GRAVE: return Key::BackQuote;
    case SDL_SCANCODE_COMMA: return Key::Comma;
    case SDL_SCANCODE_PERIOD: return Key::Period;
    case SDL_SCANCODE_SLASH: return Key::Slash;
    case SDL_SCANCODE_KP_ENTER: return Key::KeypadEnter;
    case SDL_SCANCODE_KP_PLUS: return Key::KeypadPlus;
    case SDL_SCANCODE_KP_MINUS: return Key::KeypadMinus;
    default: return std::nullopt;
    }
}

// SDL numbers buttons 1 left, 2 middle, 3 right, 4 and 5 the side ones.
int ButtonOf(uint8_t sdl) {
    // Right and middle trade places: SDL's 3 becomes 1 and its 2 stays 2. Other buttons give -1,
    // which PumpEvents drops.
    switch (sdl) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    case SDL_BUTTON_X2: return 4;
    default: return -1;
    }
}

std::optional<GamepadButton> PadButtonOf(uint8_t sdl) {
    switch (sdl) {
    case SDL_CONTROLLER_BUTTON_A: return GamepadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return GamepadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return GamepadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return GamepadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK: return GamepadButton::Back;
    case SDL_CONTROLLER_BUTTON_GUIDE: return GamepadButton::Guide;
    case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return GamepadButton::LeftStickPress;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return GamepadButton::RightStickPress;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return GamepadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return GamepadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DpadRight;
    default: return std::nullopt;
    }
}

// SDL's axes run -32768..32767 with +y down; ours -1..1 with +y up, triggers 0..1.
std::optional<std::pair<GamepadAxis, float>> PadAxisOf(uint8_t sdl, int16_t raw) {
    // The negative end reaches one step further than the positive, so -32768 / 32767 falls just
    // below -1 and is clamped. A raw 16384 gives about 0.5.
    const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    switch (sdl) {
    case SDL_CONTROLLER_AXIS_LEFTX: return std::pair{GamepadAxis::LeftStickX, v};
    case SDL_CONTROLLER_AXIS_LEFTY: return std::pair{GamepadAxis::LeftStickY, -v};
    case SDL_CONTROLLER_AXIS_RIGHTX: return std::pair{GamepadAxis::RightStickX, v};
    case SDL_CONTROLLER_AXIS_RIGHTY: return std::pair{GamepadAxis::RightStickY, -v};
    // A trigger rests at 0, so a negative reading is cut off rather than passed on as a pull.
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return std::pair{GamepadAxis::LeftTrigger, std::max(v, 0.0f)};
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return std::pair{GamepadAxis::RightTrigger, std::max(v, 0.0f)};
    default: return std::nullopt;
    }
}

} // namespace

// SDL handles and per-run state of the desktop host. It has no destructor of its own: ~DesktopHost
// releases the raw handles in the order they need. The audio device lives here so that it outlasts
// the AudioEngine that Stop destroys.
struct DesktopHost::Platform {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<GLRenderBackend> backend;
    SdlAudioDevice audioDevice;
    bool sdlStarted = false;
    // Two separate marks on the performance counter: lastCounter is when FrameDelta last ran and
    // gives the step length, frameStart is when Present last finished and is the base for the
    // frame cap.
    uint64_t lastCounter = 0;
    uint64_t frameStart = 0;
    bool minimized = false;
    // The applied values record what SDL was last told, so PumpEvents calls it on a change and not
    // every frame.
    CursorLockMode appliedLock = CursorLockMode::None;
    bool appliedVisible = true;
    int appliedSleep = SleepTimeout::SystemSetting;
    // SDL finger ids are 64-bit and arbitrary; the input system gets small numbers.
    std::array<SDL_FingerID, InputSystem::kMaxTouches> fingers{};
    // Decides whether the id in the same slot of fingers counts; the id array alone cannot tell an
    // empty slot from a finger with id 0.
    std::array<bool, InputSystem::kMaxTouches> fingerUsed{};
    // Open game controllers by their joystick instance id (what SDL's controller events carry).
    std::array<SDL_GameController*, InputSystem::kMaxGamepads> pads{};
    // An entry is meaningful only while the same slot in pads is non-null; ClosePad leaves the old
    // id behind.
    std::array<SDL_JoystickID, InputSystem::kMaxGamepads> padIds{};

    // SDL reports the pads present at start as added too, so an open one is not opened twice.
    void OpenPad(int deviceIndex, InputSystem& in) {
        // Takes a device index, which can shift as devices come and go, and keeps the instance id,
        // which stays with the device while it is connected. Joysticks that SDL has no controller
        // mapping for are ignored.
        if (!SDL_IsGameController(deviceIndex)) return;
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
        for (size_t i = 0; i < pads.size(); ++i)
            if (pads[i] && padIds[i] == id) return;
        for (size_t i = 0; i < pads.size(); ++i) {
            if (pads[i]) continue;
            SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
            if (!pad) {
                Log::Error(std::string("a gamepad could not be opened: ") + SDL_GetError());
                return;
            }
            const SDL_JoystickID padId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            // The input system must accept the pad before it is stored in a slot. When it refuses,
            // the pad is closed again and the break leads to the message after the loop, the same
            // one a full table gives.
            if (!in.GamepadConnected(padId)) { // the input system's pads are all taken (a script's among them)
                SDL_GameControllerClose(pad);
                break;
            }
            pads[i] = pad;
            padIds[i] = padId;
            const char* name = SDL_GameControllerName(pad);
            Log::Info(std::string("gamepad connected: ") + (name ? name : "unnamed"));
            return;
        }
        Log::Info("a gamepad was plugged in, but " + std::to_string(pads.size()) + " are in use already");
    }
    // Takes an instance id, not a device index. An id with no open slot, such as that of a pad
    // OpenPad turned away, changes nothing.
    void ClosePad(SDL_JoystickID id, InputSystem& in) {
        for (size_t i = 0; i < pads.size(); ++i)
            if (pads[i] && padIds[i] == id) {
                SDL_GameControllerClose(pads[i]);
                pads[i] = nullptr;
                in.GamepadDisconnected(id);
                Log::Info("gamepad disconnected");
            }
    }
    // Does not tell the input system, since the destructor calls this after Stop has destroyed it.
    void CloseAllPads() {
        for (SDL_GameController*& pad : pads) {
            if (pad) SDL_GameControllerClose(pad);
            pad = nullptr;
        }
    }

    // Finds the slot of a finger, or claims the lowest free one when add is true; -1 means unknown
    // or all taken. If fingers 900 and 7 land in turn they get slots 0 and 1; once 900 lifts, the
    // next new finger gets slot 0 while 7 keeps slot 1.
    int FingerSlot(SDL_FingerID id, bool add) {
        for (int i = 0; i < InputSystem::kMaxTouches; ++i)
            if (fingerUsed[static_cast<size_t>(i)] && fingers[static_cast<size_t>(i)] == id) return i;
        if (!add) return -1;
        for (int i = 0; i < InputSystem::kMaxTouches; ++i)
            if (!fingerUsed[static_cast<size_t>(i)]) {
                fingerUsed[static_cast<size_t>(i)] = true;
                fingers[static_cast<size_t>(i)] = id;
                return i;
            }
        return -1;
    }

    // The drawable may be larger than the window on high-density displays.
    void UpdateScreen() {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        // An empty drawable leaves the last size in place, so code that divides by the screen size
        // does not meet a zero from here.
        if (w > 0 && h > 0) Screen::SetSize(w, h);
        // SDL's desktop fullscreen flag contains the plain fullscreen bit, so this one test covers
        // both modes.
        Screen::SetFullScreen((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0);
    }
    // F11 or Alt+Enter, as players of desktop games expect: borderless fullscreen on the desktop's mode
    // and back to the window.
    void ToggleFullscreen() {
        // Asks the window rather than the options, which only hold the state wanted at start.
        const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
        if (SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            Log::Error(std::string("fullscreen could not be switched: ") + SDL_GetError());
        // Runs after a failed switch as well, so Screen reports the mode the window is really in.
        UpdateScreen();
    }
    static bool IsFullscreenKey(const SDL_KeyboardEvent& k) {
        return k.keysym.scancode == SDL_SCANCODE_F11 ||
               ((k.keysym.scancode == SDL_SCANCODE_RETURN || k.keysym.scancode == SDL_SCANCODE_KP_ENTER) &&
                (k.keysym.mod & KMOD_ALT) != 0);
    }
    // Window coordinates (top left origin) to screen pixels (bottom left origin).
    Vector2 ToScreen(float x, float y) const {
        // With a 1280x720 window on a 2560x1440 drawable both scales are 2, so (100, 0) becomes
        // (200, 1439). The -1 makes the top row the last pixel row, not one past it. The starting
        // values and the max keep the division away from zero.
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        const float sx = static_cast<float>(Screen::width()) / static_cast<float>(std::max(ww, 1));
        const float sy = static_cast<float>(Screen::height()) / static_cast<float>(std::max(wh, 1));
        return {x * sx, static_cast<float>(Screen::height()) - 1 - y * sy};
    }
};

// Each early return leaves the World and services unmade, so ok() has to be checked before
// world(), input() or Frame() is used. The destructor copes with whatever part was reached.
DesktopHost::DesktopHost(const HostOptions& options) : Host(options), p_(std::make_unique<Platform>()) {
    Platform& p = *p_;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = std::string("no display: ") + SDL_GetError();
        return;
    }
    p.sdlStarted = true;
    // Without gamepads the game still plays on keyboard and mouse.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::Info(std::string("gamepads are not available: ") + SDL_GetError());
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0); // the 3D view has its own depth buffer
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    p.window = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                                options_.height, flags);
    if (!p.window) {
        error_ = std::string("cannot open a window: ") + SDL_GetError();
        return;
    }
    p.context = SDL_GL_CreateContext(p.window);
    if (!p.context) {
        error_ = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return;
    }
    // The swap interval and the GL backend below both act on the current context.
    SDL_GL_MakeCurrent(p.window, p.context);
    // Vsync, adaptive where offered; a cap below the refresh rate comes from the options or the
    // game's targetFrameRate.
    if (!options_.vsync) SDL_GL_SetSwapInterval(0);
    else if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    p.backend = std::make_unique<GLRenderBackend>();
    if (!p.backend->ok()) {
        error_ = p.backend->error();
        return;
    }
    Log::Info(p.backend->description());
    float dpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(p.window), &dpi, nullptr, nullptr) == 0 && dpi > 0)
        Screen::SetDpi(dpi);
    // Turns on SDL_TEXTINPUT events, which PumpEvents forwards through textInput.
    SDL_StartTextInput();

    Start(*p.backend, &p.audioDevice);
    // Start has just set Screen to the requested size, so the real one must be read afterwards.
    // Asking for 1280x720 in fullscreen on a 1920x1080 desktop ends up as 1920x1080.
    p.UpdateScreen();
    p.lastCounter = SDL_GetPerformanceCounter();
    // The first cap period counts from here, which leaves out the time spent opening the window
    // and creating the services.
    p.frameStart = p.lastCounter;
}

// The order matters. Stop destroys the Renderer while its backend is still there, the backend goes
// while its GL context still exists, and the context goes before its window. SDL_Quit comes last
// because the calls above it need SDL running. The checks cover a constructor that returned early.
DesktopHost::~DesktopHost() {
    Stop();
    Platform& p = *p_;
    p.CloseAllPads();
    p.backend.reset();
    if (p.context) SDL_GL_DeleteContext(p.context);
    if (p.window) SDL_DestroyWindow(p.window);
    if (p.sdlStarted) SDL_Quit();
}

const std::string& DesktopHost::rendererDescription() const {
    // Static because the function returns a reference; it is handed out when the constructor
    // stopped before making a backend.
    static const std::string none;
    return p_->backend ? p_->backend->description() : none;
}

// Empties the whole queue before the World steps, so a step sees all input that had arrived by
// then. It then passes the game's cursor and sleep settings on to SDL.
void DesktopHost::PumpEvents() {
    Platform& p = *p_;
    InputSystem& in = input();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        // Only sets a flag: the rest of the queue is still handled, and Frame returns false before
        // stepping the World.
        case SDL_QUIT: RequestClose(); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat is dropped so that holding a key counts as one press; repeated
            // characters still come through SDL_TEXTINPUT.
            if (e.key.repeat) break;
            // Tested before the key mapping, so F11 toggles the window on its press and neither
            // its press nor its release goes to the input system.
            if (Platform::IsFullscreenKey(e.key)) {
                if (e.type == SDL_KEYDOWN) p.ToggleFullscreen();
                break;
            }
            if (e.key.keysym.scancode == SDL_SCANCODE_F3) { // the frame-time readout, on and off
                if (e.type == SDL_KEYDOWN) frameTimes().SetVisible(!frameTimes().visible());
                break;
            }
            if (auto key = KeyOf(e.key.keysym.scancode)) {
                if (e.type == SDL_KEYDOWN) in.KeyDown(*key);
                else in.KeyUp(*key);
            }
            break;
        case SDL_TEXTINPUT: textInput.Invoke(std::string(e.text.text)); break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break; // fingers arrive as touches
            in.MousePosition(p.ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            // SDL counts y downwards, hence the minus. The movement stays in SDL's units and is
            // not scaled to drawable pixels as the position above is.
            in.MouseMove({static_cast<float>(e.motion.xrel), -static_cast<float>(e.motion.yrel)});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            if (int b = ButtonOf(e.button.button); b >= 0) {
                // The position goes first, so the click lands where the button event happened even
                // if no motion event preceded it.
                in.MousePosition(p.ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                in.MouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
            }
            break;
        case SDL_MOUSEWHEEL: {
            // Undoes the system's reversed scrolling: a flipped wheel y of 1 is passed on as -1.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            in.Scroll({static_cast<float>(e.wheel.x) * flip, static_cast<float>(e.wheel.y) * flip});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Only a finger-down may claim a slot. Motion or release of a finger that found no
            // room yields -1 and is skipped.
            const int slot = p.FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (slot < 0) break;
            // SDL gives finger positions as fractions of the window from the top left. On a
            // 1280x720 screen (0.25, 0.25) becomes (320, 540).
            const Vector2 at{e.tfinger.x * static_cast<float>(Screen::width()),
                             (1 - e.tfinger.y) * static_cast<float>(Screen::height())};
            if (e.type == SDL_FINGERDOWN) {
                in.TouchDown(slot, at);
            } else if (e.type == SDL_FINGERMOTION) {
                in.TouchMove(slot, at);
            } else {
                in.TouchUp(slot, at);
                // Frees the slot after the release is delivered, so the next finger down can take
                // the same number.
                p.fingerUsed[static_cast<size_t>(slot)] = false;
            }
            break;
        }
        // The which field means two things: a device index when a controller is added, an instance
        // id when one is removed.
        case SDL_CONTROLLERDEVICEADDED: p.OpenPad(e.cdevice.which, in); break;
        case SDL_CONTROLLERDEVICEREMOVED: p.ClosePad(e.cdevice.which, in); break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // Here which is the instance id, the same number OpenPad gave to GamepadConnected.
            if (const auto button = PadButtonOf(e.cbutton.button))
                in.GamepadButtonChanged(e.cbutton.which, *button, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (const auto axis = PadAxisOf(e.caxis.axis, e.caxis.value))
                in.GamepadAxisChanged(e.caxis.which, axis->first, axis->second);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED: p.UpdateScreen(); break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: SetFocused(true); break;
            case SDL_WINDOWEVENT_FOCUS_LOST: SetFocused(false); break;
            case SDL_WINDOWEVENT_MINIMIZED:
                // Besides pausing the game, this flag makes Present sleep on each frame.
                p.minimized = true;
                SetPaused(true);
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                // Only a return from the minimised state lifts the pause; maximising a visible
                // window leaves a pause set elsewhere alone.
                if (p.minimized) {
                    p.minimized = false;
                    SetPaused(false);
                }
                p.UpdateScreen();
                break;
            default: break;
            }
            break;
        default: break;
        }
    }

    // The cursor and screen-sleep wishes of the game, applied when they change.
    const CursorLockMode lock = Cursor::lockState();
    if (lock != p.appliedLock) {
        // Both modes are set on every change, so the old one is always undone: going from Locked
        // to Confined turns relative mode off and the grab on, and None turns both off.
        SDL_SetRelativeMouseMode(lock == CursorLockMode::Locked ? SDL_TRUE : SDL_FALSE);
        SDL_SetWindowGrab(p.window, lock == CursorLockMode::Confined ? SDL_TRUE : SDL_FALSE);
        p.appliedLock = lock;
    }
    if (Cursor::visible() != p.appliedVisible) {
        SDL_ShowCursor(Cursor::visible() ? SDL_ENABLE : SDL_DISABLE);
        p.appliedVisible = Cursor::visible();
    }
    if (Screen::sleepTimeout() != p.appliedSleep) {
        // NeverSleep holds the screen saver off; every other value hands the decision back to the
        // system.
        if (Screen::sleepTimeout() == SleepTimeout::NeverSleep) SDL_DisableScreenSaver();
        else SDL_EnableScreenSaver();
        p.appliedSleep = Screen::sleepTimeout();
    }
}

// Reads the counter on each call, including the first, whose measured value is not used; the
// second frame is then timed from the first one's step. At 10,000,000 ticks a second, a gap of
// 166,667 ticks gives about 0.0167 s.
float DesktopHost::FrameDelta() {
    Platform& p = *p_;
    const uint64_t now = SDL_GetPerformanceCounter();
    const double seconds =
        static_cast<double>(now - p.lastCounter) / static_cast<double>(SDL_GetPerformanceFrequency());
    p.lastCounter = now;
    // The first frame has no previous one; a stall (a dragged window) still counts as time.
    return frames() == 0 ? options_.dt : static_cast<float>(seconds);
}

void DesktopHost::Present() {
    Platform& p = *p_;
    SDL_GL_SwapWindow(p.window);
    // A cap of 0 or more in the options overrides the game. With -1 the game's targetFrameRate
    // applies, and there too a result of 0 or less means no waiting.
    const int fps = options_.fpsCap >= 0 ? options_.fpsCap : Application::targetFrameRate();
    if (fps > 0) {
        // Sleep most of the rest of the frame, then wait out the last bit for an even pace.
        const uint64_t freq = SDL_GetPerformanceFrequency();
        // At 10,000,000 ticks a second and 60 fps the target lies 166,666 ticks after the last
        // Present ended. If stepping and the swap already took longer, the loop below does not
        // run.
        const uint64_t target = p.frameStart + freq / static_cast<uint64_t>(fps);
        for (uint64_t now = SDL_GetPerformanceCounter(); now < target; now = SDL_GetPerformanceCounter()) {
            const uint64_t left = (target - now) * 1000 / freq;
            // SDL_Delay may sleep longer than asked, so it stops a millisecond short: with 9 ms
            // left it sleeps 8. At 2 ms or less the loop just keeps reading the counter until the
            // target.
            if (left > 2) SDL_Delay(static_cast<Uint32>(left - 1));
        }
    }
    if (p.minimized) SDL_Delay(10); // nothing to show: do not spin
    // Taken after the waiting, so a late frame is not made up for by shortening the next one.
    p.frameStart = SDL_GetPerformanceCounter();
}

} // namespace engine
