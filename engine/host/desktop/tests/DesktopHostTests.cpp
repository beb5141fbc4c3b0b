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

} // namespace
