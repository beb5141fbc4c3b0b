#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/host/desktop/DesktopHost.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Screen.h"
#include "engine/render/ui/FrameTimeOverlay.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

struct Notes : Component {
    static inline std::vector<std::string> heard;
    void OnApplicationPause(bool paused) override { heard.push_back(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { heard.push_back(focused ? "focus" : "blur"); }
};

// The SDL side is real: events are pushed into SDL's queue as the window system would.
class DesktopHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        HostOptions o;
        o.width = 640;
        o.height = 360;
        host = std::make_unique<DesktopHost>(o);
        if (!host->ok()) GTEST_SKIP() << host->error();
        Notes::heard.clear();
        // Drain what the window system said while the window opened.
        host->Frame();
        Notes::heard.clear();
    }
    void TearDown() override {
        host.reset();
        Screen::Reset();
    }
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static void Key(SDL_Scancode code, bool down, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        e.key.keysym.mod = mod;
        Push(e);
    }
    static void Mouse(int x, int y, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        Push(e);
    }
    static void Window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        Push(e);
    }
    std::unique_ptr<DesktopHost> host;
};

TEST_F(DesktopHostTest, KeysAndClicksReachInputAndUi) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* go = GameObject::Create("Button", canvas->transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    // Near the top left corner of the window: window y grows down, screen y grows up.
    rt->anchoredPosition = {80, static_cast<float>(Screen::height()) - 70};
    rt->sizeDelta = {40, 40};
    go->AddComponent<Image>();
    int clicks = 0;
    go->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });

    Key(SDL_SCANCODE_W, true);
    ASSERT_TRUE(host->Frame());
    EXPECT_TRUE(host->input().GetKey(engine::Key::W));
    Key(SDL_SCANCODE_W, false);
    ASSERT_TRUE(host->Frame());
    EXPECT_FALSE(host->input().GetKey(engine::Key::W));

    Mouse(100, 50, true);
    ASSERT_TRUE(host->Frame());
    Mouse(100, 50, false);
    ASSERT_TRUE(host->Frame());
    ASSERT_TRUE(host->Frame());
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(host->input().mousePosition().y, static_cast<float>(Screen::height()) - 51, 0.5f);

    Mouse(100, 300, true); // far below the button
    ASSERT_TRUE(host->Frame());
    Mouse(100, 300, false);
    ASSERT_TRUE(host->Frame());
    ASSERT_TRUE(host->Frame());
    EXPECT_EQ(clicks, 1);
}

// F11 and Alt+Enter switch between the window and fullscreen; neither reaches the game as a key.
TEST_F(DesktopHostTest, FullscreenKeysToggleTheWindow) {
    struct Case {
        const char* name;
        SDL_Scancode code;
        Uint16 mod;
    };
    for (const Case& c :
         {Case{"F11", SDL_SCANCODE_F11, KMOD_NONE}, Case{"Alt+Enter", SDL_SCANCODE_RETURN, KMOD_LALT}}) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(Screen::fullScreen());
        Key(c.code, true, c.mod);
        ASSERT_TRUE(host->Frame());
        EXPECT_TRUE(Screen::fullScreen());
        EXPECT_FALSE(host->input().GetKey(engine::Key::Enter));
        Key(c.code, false, c.mod);
        Key(c.code, true, c.mod);
        ASSERT_TRUE(host->Frame());
        EXPECT_FALSE(Screen::fullScreen());
        Key(c.code, false, c.mod);
        ASSERT_TRUE(host->Frame());
    }
    // Enter alone is a key like any other.
    Key(SDL_SCANCODE_RETURN, true);
    ASSERT_TRUE(host->Frame());
    EXPECT_TRUE(host->input().GetKey(engine::Key::Enter));
    EXPECT_FALSE(Screen::fullScreen());
}

TEST_F(DesktopHostTest, WindowEventsBecomeApplicationNotificationsAndClosingQuits) {
    GameObject::Create("Listener")->AddComponent<Notes>();
    ASSERT_TRUE(host->Frame());
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Window(SDL_WINDOWEVENT_MINIMIZED);
    Window(SDL_WINDOWEVENT_RESTORED);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    ASSERT_TRUE(host->Frame());
    EXPECT_EQ(Notes::heard, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    EXPECT_FALSE(host->Frame());
}

// F3 shows and hides the frame-time readout (hidden at first) and does not reach the game as a key.
TEST_F(DesktopHostTest, F3SwitchesTheFrameTimeReadout) {
    EXPECT_FALSE(host->frameTimes().visible());
    for (bool shown : {true, false}) {
        Key(SDL_SCANCODE_F3, true);
        ASSERT_TRUE(host->Frame());
        EXPECT_EQ(host->frameTimes().visible(), shown);
        EXPECT_FALSE(host->input().GetKey(engine::Key::F3));
        Key(SDL_SCANCODE_F3, false);
        ASSERT_TRUE(host->Frame());
        EXPECT_EQ(host->frameTimes().visible(), shown) << "the release changes nothing";
    }
}

// A game controller plugged in mid-game is opened and drives the input system's pad; pulled out, it
// lets go of what it held; plugged in again, it works again. SDL's own virtual joystick stands in for
// the hardware, so the whole road from SDL's controller events is real.
TEST_F(DesktopHostTest, AGamepadPluggedInMidGameDrivesInputAndCanComeAndGo) {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) GTEST_SKIP() << "no game controller support here";
    // SDL drops pad input while no window has focus; a virtual display may give it late or never.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    InputAction& jump = host->input().AddMap("Pad").AddAction("Jump");
    jump.AddBinding(InputBinding::ForGamepadButton(GamepadButton::A));
    InputAction& move = host->input().AddMap("Pad").AddAction("Move", InputActionType::Value, InputValueType::Vector2);
    move.AddBinding(InputBinding::ForGamepadStick(GamepadStick::Left));

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first plug" : "plugged in again");
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                    SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        if (!SDL_IsGameController(index)) {
            // SDL knows the virtual device as a joystick only: map its buttons and axes one to one.
            char guid[64];
            SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), guid, sizeof guid);
            const std::string mapping =
                std::string(guid) +
                ",Virtual pad,a:b0,b:b1,x:b2,y:b3,back:b4,guide:b5,start:b6,leftstick:b7,rightstick:b8,"
                "leftshoulder:b9,rightshoulder:b10,dpup:b11,dpdown:b12,dpleft:b13,dpright:b14,leftx:a0,lefty:a1,"
                "rightx:a2,righty:a3,lefttrigger:a4,righttrigger:a5,";
            ASSERT_GE(SDL_GameControllerAddMapping(mapping.c_str()), 0) << SDL_GetError();
        }
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
        for (int i = 0; i < 10 && host->input().gamepadCount() == 0; ++i) ASSERT_TRUE(host->Frame());
        ASSERT_EQ(host->input().gamepadCount(), 1);

        SDL_Joystick* joystick = SDL_JoystickFromInstanceID(id);
        ASSERT_NE(joystick, nullptr) << "the host opened it";
        SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32768); // pushed away: up
        for (int i = 0; i < 10 && !jump.IsPressed(); ++i) ASSERT_TRUE(host->Frame());
        EXPECT_TRUE(jump.IsPressed());
        EXPECT_NEAR(move.ReadValue<Vector2>().y, 1, 1e-3f);

        ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
        for (int i = 0; i < 10 && host->input().gamepadCount() != 0; ++i) ASSERT_TRUE(host->Frame());
        ASSERT_TRUE(host->Frame());
        EXPECT_EQ(host->input().gamepadCount(), 0);
        EXPECT_FALSE(jump.IsPressed());
        EXPECT_EQ(move.ReadValue<Vector2>(), (Vector2{}));
    }
}

} // namespace
