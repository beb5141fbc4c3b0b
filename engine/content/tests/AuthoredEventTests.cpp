// Calls wired in content: after the listeners added in code, in file order, with their constant
// arguments; a destroyed target is skipped and the rest still run.
#include "engine/content/tests/ContentFixture.h"
#include "engine/core/World.h"

using namespace engine;
using namespace engine::content;
using namespace content_tests;
using sample::CountingDoor;
using sample::Door;
using sample::Everything;
using sample::Journal;

namespace {

class AuthoredEventTest : public ContentTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(LoadScene(db));
        console = FindComponent<Everything>("Console");
        ASSERT_TRUE(console);
        Journal::lines.clear();
    }
    AssetDatabase db{SampleDir()};
    Everything* console = nullptr;
};

TEST_F(AuthoredEventTest, CallsRunAfterCodeListenersInFileOrder) {
    console->_onUse.AddListener([] { Journal::lines.push_back("code"); });
    console->_onUse.Invoke();
    EXPECT_EQ(Journal::lines, (std::vector<std::string>{"code", "Door:Open", "Door:SetSpeed(4)", "Door:Say(hello)",
                                                        "Door:Follow(Anchor)"}));
    EXPECT_EQ(FindComponent<Door>("Door")->_speed, 4);
    EXPECT_TRUE(FindComponent<CountingDoor>("Back Door")->enabled()); // SetEnabled on the named component
    EXPECT_FALSE(Find("Lamp")->activeSelf()); // Door.Open switched it on, the last call off again
}

TEST_F(AuthoredEventTest, ACallRaisingAnotherEventRunsItsCallsToo) {
    FindComponent<Door>("Door")->_onOpened.Invoke();
    EXPECT_TRUE(Find("Lamp")->activeSelf());
}

TEST_F(AuthoredEventTest, EventsWithArgumentsPassThemToCodeAndAuthoredCallsUseTheirConstants) {
    int heard = 0;
    console->_onScore.AddListener([&](int n) { heard = n; });
    console->_onScore.Invoke(99);
    EXPECT_EQ(heard, 99);
    EXPECT_EQ(Journal::lines, (std::vector<std::string>{"Back Door:AddScore(10)"}));
}

TEST_F(AuthoredEventTest, ADestroyedTargetIsSkippedAndTheOtherCallsStillRun) {
    Destroy(Find("Door"));
    console->_onUse.Invoke();
    EXPECT_TRUE(Journal::lines.empty());
    EXPECT_TRUE(FindComponent<CountingDoor>("Back Door")->enabled());
    w.Step(); // the door is gone for good now
    console->_onUse.Invoke();
    EXPECT_TRUE(Journal::lines.empty());
}

TEST_F(AuthoredEventTest, RemovingCodeListenersKeepsTheAuthoredCalls) {
    console->_onScore.AddListener([](int) { Journal::lines.push_back("code"); });
    console->_onScore.RemoveAllListeners();
    console->_onScore.Invoke(1);
    EXPECT_EQ(Journal::lines, (std::vector<std::string>{"Back Door:AddScore(10)"}));
}

} // namespace
