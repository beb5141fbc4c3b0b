/*
 * Tests a reward box from the player's interaction, through a rewarded video, to the payout, the
 * cards, the saved money and the analytics events. Interact leads to a request that Ads passes to
 * the simulated network; the network's callbacks return to the main thread over later frames, and
 * a finished video pays the box. The helpers therefore step the world until a condition holds
 * instead of expecting results at once. A second test takes the other way into an open box,
 * restoring its state, which must open it without any reward.
 */
#include "game/rewards/RewardBox.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/interaction/ChanagableEnvironmentScene.h"
#include "game/rewards/tests/CardFixture.h"
#include "game/rewards/tests/RewardsFixture.h"
#include "kits/ads/AdNetwork.h"
#include "kits/ads/AdOverlay.h"
#include "kits/analytics/Analytics.h"

#include <chrono>
#include <string>
#include <thread>

namespace game::test {
namespace {

using kits::analytics::Analytics;

// Loading takes a real millisecond or two, while the video's 2 seconds pass with the world's
// frames, so tests decide exactly how much of it is watched.
kits::ads::NetworkSettings FrameClock() {
    kits::ads::NetworkSettings s;
    s.minLoadTime = std::chrono::milliseconds(1);
    s.maxLoadTime = std::chrono::milliseconds(2);
    s.rewardedVideoSeconds = 2;
    s.frameClock = true;
    return s;
}

// A level with a reward box of 500 money, two grenades and a weapon, the HUD's cards, and the real
// advertising service on a simulated network.
class RewardBoxTest : public RewardsTest {
protected:
    RewardBoxTest() : network(FrameClock()) {
        EndTutorial(0);
        Analytics::ClearRecorded();
        // Has to come before the Ads component is made, because its Awake copies this pointer, and
        // after the base fixture, whose reset clears it.
        Ads::UseNetwork(&network);
        presenter = MakePresenter(3);
        engine::GameObject::Create("Ads")->AddComponent<Ads>();
        // Set after the Ads component, whose Awake hands the network its own overlay template,
        // empty here, and would replace this one.
        network.SetOverlayTemplate(kits::ads::RewardedVideo,
                                   std::make_shared<engine::Template>("RewardedOverlay", [](engine::Transform*) {
                                       engine::GameObject* go = engine::GameObject::Create("RewardedOverlay");
                                       go->AddComponent<kits::ads::AdOverlay>();
                                       return go;
                                   }));
        // The last pair names no element and must yield no card, so this reward shows three cards
        // from four pairs.
        reward._rewardContainer = {{500, money.get()}, {2, frag.get()}, {1, pistol.get()}, {9, nullptr}};
        ChanagableEnvironmentScene::Change.Add([this] { ++changes; });
        // Waits through the whole start: Ads initializes the network, the answer is posted to the
        // main thread, and only then is the first video requested and loaded.
        EXPECT_TRUE(Until([&] { return network.IsLoaded(kits::ads::RewardedVideo); }));
    }

    // Builds the box inactive so that its fields are set before it wakes. The outline and lid
    // members are overwritten on each call and belong to the box made last.
    RewardBox* Box(const char* name) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->SetActive(false);
        go->AddComponent<engine::BoxCollider>();
        outline = engine::GameObject::Create("Outline", go->transform())->AddComponent<engine::MeshRenderer>();
        lid = engine::GameObject::Create("Lid", go->transform())->AddComponent<engine::Animation>();
        lid->clip = &lidClip;
        // With automatic play off, a playing lid can only mean that the box started it.
        lid->playAutomatically = false;
        RewardBox* box = go->AddComponent<RewardBox>();
        box->_interactType = InteractableBehaviour::InteractBtnStates::rewardBox;
        box->_outline = {outline};
        box->_boxOpenAnimation = {lid};
        box->_rewardContainer = &reward;
        box->_rewardBoxName = name;
        go->SetActive(true);
        return box;
    }

    // Steps the world until the condition holds, testing it before the first step. The limit is 20
    // seconds of real time, after which it returns false, so a lost callback fails a test instead
    // of hanging it.
    template <class Pred>
    bool Until(Pred pred) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            w.Step();
            // Gives the network's thread real time to work between frames.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
    kits::ads::AdOverlay* Overlay() {
        engine::GameObject* go = w.world().FindByPath("/RewardedOverlay");
        return go ? go->GetComponent<kits::ads::AdOverlay>() : nullptr;
    }
    // Plays the video the box asked for, closing it after the given seconds.
    void Watch(float seconds) {
        // A failed assertion leaves only this helper; the calling test goes on to its own checks.
        ASSERT_TRUE(Until([&] { return Overlay() != nullptr; }));
        // Counts 60 frames to a second: 1.0 gives 60 frames, short of the video's end, and 2.5
        // gives 150, past it.
        w.RunFrames(static_cast<int>(seconds * 60));
        Overlay()->Close();
        // Closing makes Ads request the next video. Waiting for it ensures that a later Interact
        // cannot fail merely because nothing is loaded.
        ASSERT_TRUE(Until([&] { return Overlay() == nullptr && network.IsLoaded(kits::ads::RewardedVideo); }));
        w.RunFrames(3);
    }
    size_t CardsShown() const {
        size_t shown = 0;
        for (const auto& card : *presenter->ActiveCards())
            if (card && card->gameObject()->activeSelf()) ++shown;
        return shown;
    }
    // Keeps names that contain RewardBox but do not begin with Reward, which leaves the Try and
    // Give events and drops the advertising service's own, such as RewardShow.
    std::vector<std::string> BoxEvents() const {
        std::vector<std::string> names;
        for (const auto& e : Analytics::Recorded())
            if (e.name.find("RewardBox") != std::string::npos && e.name.rfind("Reward", 0) != 0)
                names.push_back(e.name);
        return names;
    }
    // Empty when no scene is active; the expected event names then simply join without it.
    std::string SceneName() {
        const engine::Scene* scene = w.world().scenes().GetActiveScene();
        return scene ? scene->name() : std::string();
    }

    kits::ads::AdNetwork network; // outlives the world's Ads
    Rewarded reward;
    engine::AnimationClip lidClip; // one second long
    RewardPresenter* presenter = nullptr;
    engine::MeshRenderer* outline = nullptr;
    engine::Animation* lid = nullptr;
    int changes = 0;
};

TEST_F(RewardBoxTest, AVideoWatchedToTheEndOpensAndPaysTheBoxOnce) {
    struct Case {
        const char* name;
        float watchSeconds; // the video lasts 2 s
        bool paid;
    };
    const Case cases[] = {{"closed early: stays closed", 1.0f, false}, {"watched to the end", 2.5f, true}};
    // One box serves both cases, so the second also shows that a video closed early leaves the box
    // ready for another try.
    RewardBox* box = Box("BoxA");
    w.Step();
    // The default profile already holds grenades and a weapon, so the checks compare with these
    // counts.
    const int32_t grenades = player->PlayerAmmunition()->GrenadeCountOf(frag->Guid());
    const size_t weapons = player->PlayerWeapons().size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Analytics::ClearRecorded();
        box->Interact(std::nullopt);
        Watch(c.watchSeconds);
        EXPECT_EQ(box->IsActive(), c.paid);
        EXPECT_EQ(box->IsActivated(), c.paid);
        EXPECT_EQ(outline->enabled(), !c.paid);
        EXPECT_EQ(player->Money(), c.paid ? 500 : 0);
        // Reads the profile file, so the payout must have been saved and not only added in memory.
        EXPECT_EQ(StoredMoney(), c.paid ? 500 : 0);
        EXPECT_EQ(player->PlayerAmmunition()->GrenadeCountOf(frag->Guid()), grenades + (c.paid ? 2 : 0));
        EXPECT_EQ(player->PlayerWeapons().size(), weapons) << "a weapon in a reward is shown, not given";
        EXPECT_EQ(CardsShown(), c.paid ? 3u : 0u);
        EXPECT_EQ(changes, c.paid ? 1 : 0);
        // Each attempt logs a Try event, but only the one that pays adds a Give event after it.
        std::vector<std::string> events{"TryRewardBox" + SceneName() + "BoxA"};
        if (c.paid) events.push_back("GiveRewardBox" + SceneName() + "BoxA");
        EXPECT_EQ(BoxEvents(), events);
    }
    // An open box asks for nothing more.
    Analytics::ClearRecorded();
    box->Interact(std::nullopt);
    w.RunFrames(10);
    // Watch left a video loaded, so a missing overlay comes from the box not asking, not from the
    // network having nothing to show.
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_EQ(player->Money(), 500);
}

TEST_F(RewardBoxTest, RestoringAnOpenBoxOpensItWithoutCardsOrPay) {
    struct Case {
        const char* name;
        std::vector<bool> restores;
        bool open;
    };
    const Case cases[] = {
        {"restored open", {true}, true},
        {"restored closed", {false}, false},
        {"false does not close an open box", {true, false}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RewardBox* box = Box("BoxR");
        w.Step();
        for (bool state : c.restores) box->Change(state);
        // Read before the world steps again, so the one-second clip cannot have run out.
        const int lidPlays = lid->isPlaying() ? 1 : 0;
        // IsActive follows the last restored value even where the box itself stays open: after
        // true then false it is false, yet the outline stays off and the lid plays.
        EXPECT_EQ(box->IsActive(), c.restores.back());
        EXPECT_EQ(outline->enabled(), !c.open);
        EXPECT_EQ(lidPlays, c.open ? 1 : 0);
        EXPECT_EQ(player->Money(), 0);
        EXPECT_EQ(CardsShown(), 0u);
        // Restoring must not raise the scene's change event, which a paid opening raises once.
        EXPECT_EQ(changes, 0);
        engine::Destroy(box->gameObject());
        w.Step();
    }
}

} // namespace
} // namespace game::test
