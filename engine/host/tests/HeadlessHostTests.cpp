/*
 * Drives a HeadlessHost through Frame calls with no window and checks what it leaves in the
 * engine's global state: Screen, Time, Random, input, notifications and the frame-time readout. A
 * recording component appends every notification it gets to a static list, so a test can still
 * read the list after the host has been destroyed. The fixture clears that list before each test
 * and resets Screen afterwards, which keeps the tests independent of their order.
 */
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/host/HeadlessHost.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Random.h"
#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/render/ui/FrameTimeOverlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

struct Notes : Component {
    static inline std::vector<std::string> heard;
    void OnApplicationPause(bool paused) override { heard.push_back(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { heard.push_back(focused ? "focus" : "blur"); }
    void OnApplicationQuit() override { heard.push_back("quit"); }
};

class HeadlessHostTest : public ::testing::Test {
protected:
    HeadlessHostTest() { Notes::heard.clear(); }
    // The hosts are locals of the test bodies, so they are already gone when Screen is reset here.
    ~HeadlessHostTest() override { Screen::Reset(); }
};

TEST_F(HeadlessHostTest, FramesAdvanceTheFixedDeltaOnTheConfiguredScreen) {
    HostOptions o;
    o.dt = 0.05f;
    o.width = 800;
    o.height = 600;
    // The area begins at y 40 and is 520 high, which leaves 600 - 40 - 520 = 40 on the opposite
    // side.
    o.safeArea = Rect{0, 40, 800, 520};
    HeadlessHost host(o);
    EXPECT_EQ(Screen::width(), 800);
    EXPECT_EQ(Screen::height(), 600);
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 40, 800, 520}));
    // 800 by 600 is wider than tall, hence landscape.
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(host.Frame());
    EXPECT_EQ(host.frames(), 10u);
    // Ten frames of 0.05 make 0.5; the tolerance allows for float rounding in the sum.
    EXPECT_NEAR(Time::time(), 0.5f, 1e-5f);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 0.05f, 1e-7f);
}

TEST_F(HeadlessHostTest, TheSameSeedGivesTheSameRun) {
    HostOptions o;
    o.seed = 1234;
    std::vector<float> first, second;
    {
        // Random is global, so each host gets its own scope: the second run can only repeat the
        // first if creating a host seeds the generator again.
        HeadlessHost host(o);
        for (int i = 0; i < 4; ++i) first.push_back(Random::value());
    }
    {
        HeadlessHost host(o);
        for (int i = 0; i < 4; ++i) second.push_back(Random::value());
    }
    EXPECT_EQ(first, second);
}

TEST_F(HeadlessHostTest, NotificationsAreSentOnceAndFocusLossReleasesInput) {
    {
        HeadlessHost host;
        GameObject::Create("Listener")->AddComponent<Notes>();
        host.input().KeyDown(Key::W);
        ASSERT_TRUE(host.Frame());
        EXPECT_TRUE(host.input().GetKey(Key::W));

        host.SetPaused(true);
        // The repeated call changes nothing, so the list below holds a single "pause".
        host.SetPaused(true);
        host.SetPaused(false);
        // W is still down here and no KeyUp is ever sent; losing focus alone has to release it.
        host.SetFocused(false);
        ASSERT_TRUE(host.Frame());
        EXPECT_FALSE(host.input().GetKey(Key::W)) << "the key's release was lost with the focus";
        host.SetFocused(true);
        host.Quit();
        EXPECT_FALSE(host.Frame());
    }
    // Compared once the host is gone, so a second "quit" sent during its destruction would fail
    // the test too.
    EXPECT_EQ(Notes::heard, (std::vector<std::string>{"pause", "resume", "blur", "focus", "quit"}));
}

TEST_F(HeadlessHostTest, TheGameCanEndTheRunAndBadDeltasAreRefused) {
    // The capture has to exist before the host, because the refusal is logged while the host is
    // constructed.
    LogCapture log;
    HostOptions o;
    o.dt = -1;
    HeadlessHost host(o);
    EXPECT_TRUE(log.Contains("frame delta"));
    EXPECT_FLOAT_EQ(host.options().dt, 1.0f / 60.0f);
    GameObject::Create("Listener")->AddComponent<Notes>();
    ASSERT_TRUE(host.Frame());
    // The static call needs no reference to the host, so game code can end the run this way; the
    // next Frame reports it by returning false.
    Application::Quit();
    EXPECT_FALSE(host.Frame());
}

// Every frame's length reaches the frame-time readout; it is drawn over the UI only when asked for.
TEST_F(HeadlessHostTest, FrameLengthsFeedTheReadoutWhichShowsWhenAsked) {
    for (bool show : {false, true}) {
        SCOPED_TRACE(show ? "--show-fps" : "default");
        HostOptions o;
        o.showFps = show;
        HeadlessHost host(o);
        for (int i = 0; i < 5; ++i) ASSERT_TRUE(host.Frame());
        EXPECT_EQ(host.frameTimes().visible(), show);
        EXPECT_EQ(host.frameTimes().Measure().frames, 4) << "a length between each two frames";
        EXPECT_GT(host.frameTimes().Measure().fps, 0);
        // Text needs a font, so the vertices are checked only where a default one exists. The
        // scene has no UI of its own, so vertices can only come from the readout.
        if (Font::Default()) {
            EXPECT_EQ(host.renderer().lastFrame().ui.vertices.empty(), !show);
        }
    }
}

} // namespace
