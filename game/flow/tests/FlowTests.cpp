/*
 * Runs the menu flow headless: a menu scene built in code, small level scenes, and save files
 * written by the tests to choose the starting state. A typical case writes the profile and the
 * opened levels, calls StartMenu, drives the LevelChanger or the hub, then steps the world so that
 * scene loads can happen. Results are read from the recorded analytics names, the loaded scenes
 * and the active state of the panels. Analytics names end in the scene's index in the build list,
 * so TryStart4 means the scene at index 4.
 */
#include "engine/content/AssetDatabase.h"
#include "engine/content/SceneFiles.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/RunReset.h"
#include "game/flow/EntryPointMenu.h"
#include "game/flow/Episode.h"
#include "game/flow/GameContext.h"
#include "game/flow/GameContextElement.h"
#include "game/flow/LevelChanger.h"
#include "game/flow/Pause.h"
#include "game/flow/SelectLevel.h"
#include "game/flow/UIModChanger.h"
#include "game/persistence/SaveRecords.h"
#include "game/persistence/SaveSystem.h"
#include "game/player/Player.h"
#include "game/services/Ads.h"
#include "game/services/TimerInvoker.h"
#include "game/ui/FailedMessagesPresenter.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/LocalizationText.h"
#include "kits/analytics/Analytics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>

using namespace engine;
using namespace game;
using kits::analytics::Analytics;

namespace {

// The tutorial scene's index in the build list made by SetUp; moving scenes in that list means
// changing this too.
constexpr int kTutorialScene = 3;

// A component of a level scene that hears the flow's close event.
struct LevelProbe : Component {
    // Static, so the count can still be read after the probe's scene is unloaded; SetUp sets it
    // back to zero for each test.
    static inline int closes = 0;
    // Subscribes in Start, so a probe hears nothing until its loaded scene has also been started.
    void Start() override { UIModChanger::LevelClose.Add(this, &LevelProbe::OnClose); }
    void OnClose() { ++closes; }
};

// Builds level data with names derived from its number: number 2 gives Level.Name2,
// Level.Description2 and L2. The id fills the first part of the Guid and must differ between
// levels.
EpisodeLevel MakeLevel(int number, int scene, uint32_t id) {
    EpisodeLevel l;
    l._guid = Guid{id, 0, 0, 0};
    l._level = number;
    l._sceneID = scene;
    l._name = "Level.Name" + std::to_string(number);
    l._descriptionLevel = "Level.Description" + std::to_string(number);
    l._analyticsName = "L" + std::to_string(number);
    return l;
}

// The menu scene of the game, built in code, with a tutorial of one level and an episode of three.
class FlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first, so that state kept by the game between tests does not reach the new menu.
        game::ResetForNewRun();
        LevelProbe::closes = 0;
        tutorialLevel = MakeLevel(1, kTutorialScene, 100);
        tutorial._guid = Guid{1, 0, 0, 0};
        tutorial._name = "Episode.Tutorial";
        tutorial._levelContainer = {&tutorialLevel};
        // Gives levels 1, 2 and 3 the scenes 4, 5 and 6 and the ids 200, 201 and 202.
        for (int i = 0; i < 3; ++i) episodeLevels[i] = MakeLevel(i + 1, 4 + i, 200 + i);
        episode._guid = Guid{2, 0, 0, 0};
        episode._name = "Episode.One";
        // The episode holds pointers to the fixture's levels, so a test that changes episodeLevels
        // later changes what the menu sees.
        episode._levelContainer = {&episodeLevels[0], &episodeLevels[1], &episodeLevels[2]};

        // The entry has a label and a lock image but no picture and no selected mark; SelectLevel
        // checks both before use, so they may stay empty.
        entryTemplate = std::make_shared<Template>("LevelEntry", [](Transform* parent) {
            GameObject* go = GameObject::Create("Entry", parent);
            auto* entry = go->AddComponent<SelectLevel>();
            entry->_textName = GameObject::Create("Name", go->transform())->AddComponent<Text>();
            entry->_lockScreen = GameObject::Create("Lock", go->transform());
            return go;
        });

        auto level = [](const char* name) {
            return SceneDefinition{name, nullptr, [](Scene&) {
                                       GameObject::Create("Probe")->AddComponent<LevelProbe>();
                                       return true;
                                   }};
        };
        // The position is the scene id: Menu 0, Armoury 1, DeathMatch 2, Tutorial1 3, then E1L1 to
        // E1L3 at 4 to 6. The ids given to MakeLevel and the expected TryStart names depend on
        // this order.
        w.scenes().SetBuildList({{"Menu", nullptr, [this](Scene&) { return BuildMenu(); }},
                                 level("Armoury"),
                                 level("DeathMatch"),
                                 level("Tutorial1"),
                                 level("E1L1"),
                                 level("E1L2"),
                                 level("E1L3")});
    }

    // The starting state matters: a panel that a test expects to be shown begins hidden where the
    // switch itself is to be proved.
    GameObject* Panel(const char* name, bool active = true) {
        GameObject* go = GameObject::Create(name);
        go->SetActive(active);
        return go;
    }

    // Runs each time scene 0 is loaded and fills the fixture's hub, changer, player, failed and
    // message pointers, so these are null until StartMenu. The entry point is added last because
    // it is given the player and the changer made before it.
    bool BuildMenu() {
        GameObject::Create("Services")->AddComponent<TimerInvoker>();
        GameObject::Create("Pause")->AddComponent<Pause>();
        hub = GameObject::Create("Hub")->AddComponent<UIModChanger>();
        hub->_levelChanger = Panel("LevelSelection");
        hub->_episode = Panel("Episodes");
        hub->_levels = Panel("Levels", false);
        hub->_previewPanel = Panel("Preview", false);
        hub->_sceneLoadScreen = Panel("Loading", false);
        hub->_settingsPanel = Panel("Settings", false);
        hub->_replayButtonLevelEnd = Panel("Replay");
        hub->_nextLevelEnd = Panel("Next");
        hub->_closeButtonSettings = Panel("CloseSettings");
        hub->_closeButtonEnd = Panel("CloseEnd");
        hub->_levelEndPanel = Panel("LevelEnd", false);
        hub->_menuCamera = Panel("MenuCamera");

        GameObject* frame = Panel("MessageFrame");
        auto* messageText = frame->AddComponent<Text>();
        auto* localized = frame->AddComponent<LocalizationText>();
        localized->_text = messageText;
        failed = GameObject::Create("FailedMessages")->AddComponent<FailedMessagesPresenter>();
        failed->_text = localized;
        failed->_messageFrame = frame;
        message = messageText;

        player = GameObject::Create("Player")->AddComponent<Player>();
        changer = GameObject::Create("LevelChanger")->AddComponent<LevelChanger>();
        changer->_episodeName = GameObject::Create("EpisodeName")->AddComponent<Text>();
        changer->_levelDescription = GameObject::Create("Description")->AddComponent<Text>();
        changer->_levelImage = GameObject::Create("Picture")->AddComponent<Image>();
        changer->_levelsRoot = GameObject::Create("LevelsRoot")->transform();
        changer->_levelTemplate = entryTemplate;
        changer->_levelStartButton = GameObject::Create("Start")->AddComponent<Button>();
        changer->_lockStartButton = GameObject::Create("LockedStart")->AddComponent<Button>();
        changer->_tutorial = &tutorial;
        changer->_failedMessagesPresenter = failed;

        auto* entry = GameObject::Create("Entry")->AddComponent<EntryPointMenu>();
        entry->_player = player;
        entry->_levelChanger = changer;
        return true;
    }

    // Must run before StartMenu, which reacts to the stored tutorial state. The ASSERT inside
    // leaves only this helper when it fails; the calling test goes on.
    void WriteProfile(bool tutorialActive) {
        PlayerInventory profile;
        profile.TutorialState = tutorialActive;
        ASSERT_TRUE(SaveSystem<PlayerInventory>::Save("AllPlayerData", profile));
    }
    // Stores a count for the episode only, not for the tutorial. A count of 2 leaves the first two
    // of its three levels unlocked.
    void WriteOpenedLevels(int opened) {
        LevelSaves saves;
        saves.OpenedLevels = SaveMap<Guid, int32_t>{{episode.Guid(), opened}};
        ASSERT_TRUE(SaveSystem<LevelSaves>::Save("LevelsSystem", saves));
    }
    // Loads the menu and lets its entry point run.
    void StartMenu() {
        w.scenes().LoadScene(0);
        // One step lets the entry point act. A level it starts is only requested by then and needs
        // another step to load.
        w.Step();
    }
    // Names in the order they were recorded, so a comparison checks both which starts were tried
    // and their sequence.
    std::vector<std::string> EventNames() {
        std::vector<std::string> names;
        for (const auto& e : Analytics::Recorded()) names.push_back(e.name);
        return names;
    }
    bool Loaded(const char* scene) { return w.scenes().GetSceneByName(scene) != nullptr; }
    // One value per entry in list order, true while the entry's lock image is shown.
    std::vector<bool> Locks() {
        std::vector<bool> locked;
        for (const auto& entry : changer->Levels()) locked.push_back(entry->_lockScreen->activeSelf());
        return locked;
    }

    engine::testing::HeadlessWorld w;
    EpisodeLevel tutorialLevel;
    Episode tutorial;
    EpisodeLevel episodeLevels[3];
    Episode episode;
    std::shared_ptr<Template> entryTemplate;
    UIModChanger* hub = nullptr;
    LevelChanger* changer = nullptr;
    Player* player = nullptr;
    FailedMessagesPresenter* failed = nullptr;
    Text* message = nullptr;
};

// With no save files at all the game goes straight to the tutorial. After StartMenu the start has
// been announced and the loading screen is up; the scene itself appears with the next step, which
// also hides the loading screen and the menu camera.
TEST_F(FlowTest, FirstStartGoesIntoTheTutorialsFirstLevel) {
    StartMenu();
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"TryStart3"}));
    EXPECT_FALSE(hub->_levelChanger->activeSelf());
    EXPECT_TRUE(hub->_sceneLoadScreen->activeSelf());
    w.Step();
    ASSERT_TRUE(Loaded("Tutorial1"));
    EXPECT_EQ(w.scenes().GetActiveScene()->name(), "Tutorial1");
    EXPECT_FALSE(hub->_sceneLoadScreen->activeSelf());
    EXPECT_FALSE(hub->_menuCamera->activeSelf());
    EXPECT_EQ(changer->CurrentEpisode(), &tutorial);
}

// An opened-levels file together with an active tutorial leads to scene 1, the armoury, and not
// back to the tutorial level.
TEST_F(FlowTest, SavedLevelsWithActiveTutorialOpenTheArmouryAtOnce) {
    WriteProfile(true);
    WriteOpenedLevels(1);
    StartMenu();
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"TryStart1"}));
    w.Step();
    EXPECT_TRUE(Loaded("Armoury"));
}

// With the tutorial finished nothing starts by itself: after two more frames the menu is still the
// only scene. Two opened levels out of three leave just the third entry locked.
TEST_F(FlowTest, SavedLevelsAfterTheTutorialWaitInTheMenu) {
    WriteProfile(false);
    WriteOpenedLevels(2);
    StartMenu();
    w.RunFrames(2);
    EXPECT_TRUE(EventNames().empty());
    EXPECT_EQ(w.scenes().sceneCount(), 1);
    changer->SetEpisode(&episode);
    EXPECT_EQ(Locks(), (std::vector<bool>{false, false, true}));
}

TEST_F(FlowTest, AnEpisodeWithoutSavedEntryOpensOnlyItsFirstLevel) {
    WriteProfile(false);
    WriteOpenedLevels(1);
    StartMenu();
    changer->SetEpisode(&tutorial);
    changer->SetEpisode(&episode); // rebuilding replaces the old entries
    w.Step();
    // The tutorial's single entry and the episode's three would make four children if the first
    // list were kept; three shows that it was removed.
    EXPECT_EQ(changer->_levelsRoot->childCount(), 3);
    EXPECT_EQ(Locks(), (std::vector<bool>{false, true, true}));
}

// Level 2 is chosen while one level is open. The preview still opens, but the locked button takes
// the place of the start button, and pressing it shows the message without an analytics event or a
// new scene.
TEST_F(FlowTest, StartingALockedLevelShowsTooSoonAndLoadsNothing) {
    WriteProfile(false);
    WriteOpenedLevels(1);
    StartMenu();
    changer->SetEpisode(&episode);
    changer->SelectLevel(&episodeLevels[1]);
    EXPECT_TRUE(hub->_previewPanel->activeSelf());
    EXPECT_FALSE(changer->_levelStartButton->gameObject()->activeSelf());
    EXPECT_TRUE(changer->_lockStartButton->gameObject()->activeSelf());
    changer->_lockStartButton->onClick.Invoke();
    w.RunFrames(3);
    EXPECT_TRUE(EventNames().empty());
    EXPECT_EQ(w.scenes().sceneCount(), 1);
    EXPECT_EQ(message->text, LocalizationManager::GetText("FailedMessage.TooSoon"));
    EXPECT_TRUE(failed->_messageFrame->activeSelf());
}

TEST_F(FlowTest, ALevelWithoutSceneIsNeverStartable) {
    WriteProfile(false);
    WriteOpenedLevels(3);
    StartMenu();
    changer->SetEpisode(&episode);
    // Changed after the list was built; the changer still sees it, because the episode points to
    // this same object. All three levels are open, so the scene id 0 alone makes this level
    // unstartable.
    episodeLevels[0]._sceneID = 0;
    changer->SelectLevel(&episodeLevels[0]);
    EXPECT_TRUE(changer->_lockStartButton->gameObject()->activeSelf());
    // Called directly, past the hidden start button, to show that the start itself is refused as
    // well.
    changer->StartLevel();
    EXPECT_TRUE(EventNames().empty());
}

// Finishing level 3 with three open raises the count to 4, one more than the episode has levels.
// Finishing level 2 afterwards must not lower it or raise it again.
TEST_F(FlowTest, CompletingTheHighestLevelOpensTheNextAndWritesTheFile) {
    WriteProfile(false);
    WriteOpenedLevels(3);
    StartMenu();
    changer->SetEpisode(&episode);
    changer->SelectLevel(&episodeLevels[2]);
    LevelChanger::OpenNewLevel.Invoke();
    EXPECT_EQ(changer->OpenedLevel(), 4);
    auto saved = SaveSystem<LevelSaves>::Load("LevelsSystem");
    ASSERT_TRUE(saved && saved->OpenedLevels);
    EXPECT_EQ(*saved->OpenedLevels->Find(episode.Guid()), 4);

    // Removing the file first makes its return proof of a second write, even though the value
    // stays 4.
    std::filesystem::remove(SaveSystem<LevelSaves>::GetFilePath("LevelsSystem"));
    changer->SelectLevel(&episodeLevels[1]);
    LevelChanger::OpenNewLevel.Invoke();
    EXPECT_EQ(changer->OpenedLevel(), 4);
    saved = SaveSystem<LevelSaves>::Load("LevelsSystem");
    ASSERT_TRUE(saved && saved->OpenedLevels); // written again with the same value
    EXPECT_EQ(*saved->OpenedLevels->Find(episode.Guid()), 4);
}

// One level number, counted from 1, and whether its end panel shows the close button; the next
// button is expected to be the opposite.
struct EndCase {
    int level;
    bool closeShown;
};

class LevelEndTest : public FlowTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(LevelEndTest, ExactlyOneOfCloseAndNextIsShown) {
    WriteProfile(false);
    WriteOpenedLevels(3);
    StartMenu();
    changer->SetEpisode(&episode);
    changer->SelectLevel(&episodeLevels[GetParam().level - 1]);
    // Raised by hand with no level scene loaded: the hub's answer depends on the level chosen in
    // the changer, not on a running scene.
    UIModChanger::LevelEnd.Invoke(0, 0);
    EXPECT_TRUE(hub->_levelEndPanel->activeSelf());
    EXPECT_EQ(hub->_closeButtonEnd->activeSelf(), GetParam().closeShown);
    EXPECT_EQ(hub->_nextLevelEnd->activeSelf(), !GetParam().closeShown);
    EXPECT_FALSE(hub->_replayButtonLevelEnd->activeSelf()); // started without a save file
}

// Only level 3, the last of the episode, ends with the close button.
INSTANTIATE_TEST_SUITE_P(Levels, LevelEndTest,
                         ::testing::Values(EndCase{1, false}, EndCase{2, false}, EndCase{3, true}));

// The calls pass false and then true, yet the first opens and the second closes: the hub flips the
// current pause and does not follow the argument.
TEST_F(FlowTest, SettingsCallTogglesPauseAndPanel) {
    WriteProfile(false);
    WriteOpenedLevels(1);
    StartMenu();
    UIModChanger::SettingsCall.Invoke(false);
    EXPECT_TRUE(Pause::Instance()->IsPause());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(hub->_settingsPanel->activeSelf());
    EXPECT_TRUE(hub->_closeButtonSettings->activeSelf());
    UIModChanger::SettingsCall.Invoke(true);
    EXPECT_FALSE(Pause::Instance()->IsPause());
    EXPECT_FALSE(hub->_settingsPanel->activeSelf());
}

// No profile is written, so the tutorial is running and the settings panel comes without its close
// button.
TEST_F(FlowTest, SettingsDuringTheTutorialHaveNoCloseButton) {
    StartMenu();
    UIModChanger::SettingsCall.Invoke(false);
    EXPECT_TRUE(hub->_settingsPanel->activeSelf());
    EXPECT_FALSE(hub->_closeButtonSettings->activeSelf());
}

// Pauses are not counted: two activations are ended by a single deactivation. The second half
// pauses through the settings and then sends the application to the background and back, which
// ends the pause.
TEST_F(FlowTest, PauseRules) {
    StartMenu();
    Pause* pause = Pause::Instance();
    pause->ActivePause();
    pause->ActivePause();
    pause->DeactivePause();
    EXPECT_FALSE(pause->IsPause());
    EXPECT_EQ(Time::timeScale(), 1.0f);

    UIModChanger::SettingsCall.Invoke(false);
    w.world().SendApplicationPause(true);
    w.world().SendApplicationPause(false);
    EXPECT_FALSE(pause->IsPause());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(hub->_settingsPanel->activeSelf()); // stays open while time runs
}

// Level 1 runs in scene 4 and level 2 in scene 5, hence the two expected events. The advert is
// counted right after NextLevel returns, before any frame runs, so the request is made within the
// call.
TEST_F(FlowTest, NextLevelRequestsOneInterstitialThenLoadsTheNextLevel) {
    WriteProfile(false);
    WriteOpenedLevels(3);
    StartMenu();
    int interstitials = 0;
    Ads::InterstitialShow.Add(hub, [&] { ++interstitials; });
    changer->SetEpisode(&episode);
    changer->SelectLevel(&episodeLevels[0]);
    changer->StartLevel();
    w.Step();
    ASSERT_TRUE(Loaded("E1L1"));
    hub->NextLevel();
    EXPECT_EQ(interstitials, 1);
    // Frames for the old scene to go and the next one to load; neither is checked before they have
    // run.
    w.RunFrames(2);
    EXPECT_FALSE(Loaded("E1L1"));
    EXPECT_TRUE(Loaded("E1L2"));
    EXPECT_EQ(changer->CurrentLevel(), 2);
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"TryStart4", "TryStart5"}));
}

// All four listeners write to one list, so an advert raised anywhere in the replay would show up
// as an extra entry and fail the comparison.
TEST_F(FlowTest, ReplayRaisesCloseClearSavesReplayInOrderWithoutAdvert) {
    WriteProfile(false);
    WriteOpenedLevels(3);
    StartMenu();
    std::vector<std::string> order;
    UIModChanger::LevelClose.Add(hub, [&] { order.push_back("close"); });
    UIModChanger::ClearCurrentLevelSaves.Add(hub, [&] { order.push_back("clear"); });
    UIModChanger::ReplayCurrentLevel.Add(hub, [&] { order.push_back("replay"); });
    Ads::InterstitialShow.Add(hub, [&] { order.push_back("advert"); });
    changer->SetEpisode(&episode);
    changer->SelectLevel(&episodeLevels[1]);
    changer->StartLevel();
    w.Step();
    hub->ReplayLevel();
    EXPECT_EQ(order, (std::vector<std::string>{"close", "clear", "replay"}));
    w.RunFrames(2);
    EXPECT_TRUE(Loaded("E1L2"));
    // The menu and one copy of the level: the old copy is gone and has not been joined by a
    // second.
    EXPECT_EQ(w.scenes().sceneCount(), 2);
}

// Without a profile the tutorial is active, so closing its level requests no advert and opens the
// armoury next, as scene 1 after scene 3.
TEST_F(FlowTest, ClosingDuringTheTutorialLeadsIntoTheArmoury) {
    StartMenu();
    w.Step();
    ASSERT_TRUE(Loaded("Tutorial1"));
    int interstitials = 0;
    Ads::InterstitialShow.Add(hub, [&] { ++interstitials; });
    hub->LevelCloseMethod();
    EXPECT_EQ(interstitials, 0) << "no advert while the tutorial runs";
    w.RunFrames(2);
    EXPECT_FALSE(Loaded("Tutorial1"));
    EXPECT_TRUE(Loaded("Armoury"));
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"TryStart3", "TryStart1"}));
}

// The death match is started outside any episode. Its scene index and its level number are both 2,
// but the event name carries the scene index.
TEST_F(FlowTest, DeathMatchCountsAsLevelTwo) {
    WriteProfile(false);
    WriteOpenedLevels(1);
    StartMenu();
    changer->OpenDeathMatch();
    EXPECT_EQ(changer->CurrentLevel(), 2);
    EXPECT_TRUE(changer->IsLastLevelCurrentEpisode()); // no episode list: past its end
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"TryStart2"}));
}

// The first close reaches the probe in the armoury. Once that scene is unloaded the event is
// raised again, and the unchanged count shows that the destroyed probe is no longer called.
TEST_F(FlowTest, CloseAfterUnloadSkipsTheLevelsDestroyedListeners) {
    WriteProfile(false);
    WriteOpenedLevels(1);
    StartMenu();
    changer->OpenArmory();
    w.RunFrames(2); // loaded, then started: its probe listens
    UIModChanger::CallCloseLevel.Invoke();
    EXPECT_EQ(LevelProbe::closes, 1);
    w.RunFrames(2);
    EXPECT_FALSE(Loaded("Armoury"));
    UIModChanger::LevelClose.Invoke();
    EXPECT_EQ(LevelProbe::closes, 1);
}

// Without a GameContext an element keeps its PC objects active; once one exists, a new element
// keeps the touchscreen objects instead. Each element is made and given its lists inside one
// batch, and the result is read right after EndBatch.
TEST(GameContextTest, ElementAppliesTheContextOfItsCreation) {
    engine::testing::HeadlessWorld w;
    game::ResetForNewRun();
    auto makeElement = [] {
        GameObject* pc = GameObject::Create("Pc");
        GameObject* touch = GameObject::Create("Touch");
        return std::pair{pc, touch};
    };
    World& world = w.world();
    world.BeginBatch();
    auto [pc1, touch1] = makeElement();
    auto* first = GameObject::Create("E1")->AddComponent<GameContextElement>();
    first->_pcRunObjects = {pc1};
    first->_touchscreenRunObjects = {touch1};
    world.EndBatch();
    EXPECT_TRUE(pc1->activeSelf());
    EXPECT_FALSE(touch1->activeSelf());

    GameObject::Create("Context")->AddComponent<GameContext>();
    world.BeginBatch();
    auto [pc2, touch2] = makeElement();
    auto* second = GameObject::Create("E2")->AddComponent<GameContextElement>();
    second->_pcRunObjects = {pc2};
    second->_touchscreenRunObjects = {touch2};
    world.EndBatch();
    EXPECT_FALSE(pc2->activeSelf());
    EXPECT_TRUE(touch2->activeSelf());
    // This test has no fixture whose SetUp resets the run, so it clears the context it created
    // itself.
    game::ResetForNewRun();
}

} // namespace

// Levels whose scene cannot be started or loaded: the player is never left on the loading screen.
struct StartFailureCase {
    // Used as the test's name suffix, so it may hold only letters, digits and underscores.
    const char* name;
    int sceneId;
    bool starts;            // raises the level start (and its analytics event) at all
    const char* messageKey; // what the failure presenter shows
};

class StartFailureTest : public FlowTest, public ::testing::WithParamInterface<StartFailureCase> {
protected:
    // An empty content folder: the scene file the list names is not there.
    void SetUp() override {
        // The base goes first because it makes the build list that the test then extends.
        FlowTest::SetUp();
        std::filesystem::create_directories(dir);
        db = std::make_unique<engine::content::AssetDatabase>(dir.string());
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The scene id makes the folder differ between the cases: -1 gives 99 and 42 gives 142. Adding
    // 100 keeps the suffix free of a minus sign.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("strike_flow_content_" + std::to_string(GetParam().sceneId + 100));
    std::unique_ptr<engine::content::AssetDatabase> db;
};

TEST_P(StartFailureTest, TheMenuComesBackWithTheMessage) {
    const StartFailureCase& c = GetParam();
    // Scene 7 is in the list but its file is missing; scene 8 throws while it builds.
    auto scenes = w.scenes().buildList();
    // SetUp's list ends at index 6, so these two additions become scenes 7 and 8, while 42 stays
    // outside the list.
    scenes.push_back(engine::content::SceneFiles::Definition(*db, "Missing", "scenes/missing"));
    scenes.push_back({"Broken", nullptr, [](Scene&) -> bool { throw std::runtime_error("a broken component"); }});
    w.scenes().SetBuildList(scenes);
    WriteProfile(false);
    WriteOpenedLevels(3);
    StartMenu();
    changer->SetEpisode(&episode);
    episodeLevels[0]._sceneID = c.sceneId;
    changer->SelectLevel(&episodeLevels[0]);
    changer->StartLevel();
    // Enough frames for the load to be tried and to fail; the menu must then be the only scene and
    // visible again.
    w.RunFrames(3);
    // A negative id is refused before the start is raised, so it leaves no event. The other three
    // are announced first and fail while loading, which leaves one.
    EXPECT_EQ(EventNames().size(), c.starts ? 1u : 0u);
    EXPECT_EQ(w.scenes().sceneCount(), 1);
    EXPECT_EQ(w.scenes().GetActiveScene()->name(), "Menu");
    EXPECT_FALSE(hub->_sceneLoadScreen->activeSelf());
    EXPECT_TRUE(hub->_levelChanger->activeSelf());
    EXPECT_TRUE(hub->_menuCamera->activeSelf());
    EXPECT_FALSE(changer->CurrentLoadScene());
    EXPECT_TRUE(failed->_messageFrame->activeSelf());
    EXPECT_EQ(message->text, LocalizationManager::GetText(c.messageKey));

    // The menu still works: a good level starts and loads after the failure.
    episodeLevels[1]._sceneID = 5;
    changer->SelectLevel(&episodeLevels[1]);
    changer->StartLevel();
    w.RunFrames(2);
    EXPECT_TRUE(Loaded("E1L2"));
}

// The refused start shows the same message as a locked level; the three failed loads share the
// load message, whatever the cause.
INSTANTIATE_TEST_SUITE_P(Scenes, StartFailureTest,
                         ::testing::Values(StartFailureCase{"NegativeIsNoScene", -1, false, "FailedMessage.TooSoon"},
                                           StartFailureCase{"NotInTheSceneList", 42, true, "FailedMessage.LevelLoad"},
                                           StartFailureCase{"FileMissing", 7, true, "FailedMessage.LevelLoad"},
                                           StartFailureCase{"FailsToBuild", 8, true, "FailedMessage.LevelLoad"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FlowTest, ABrokenTutorialSceneAtTheFirstStartShowsTheMenuAndTheMessage) {
    auto scenes = w.scenes().buildList();
    // Fails by returning false, where the Broken scene above throws. No save files exist, so this
    // scene is started without any input from the player.
    scenes[kTutorialScene].build = [](Scene&) { return false; };
    w.scenes().SetBuildList(scenes);
    StartMenu();
    w.RunFrames(2);
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"TryStart3"}));
    EXPECT_FALSE(Loaded("Tutorial1"));
    EXPECT_FALSE(hub->_sceneLoadScreen->activeSelf());
    EXPECT_TRUE(hub->_levelChanger->activeSelf());
    EXPECT_TRUE(hub->_menuCamera->activeSelf());
    EXPECT_TRUE(failed->_messageFrame->activeSelf());
    EXPECT_EQ(message->text, LocalizationManager::GetText("FailedMessage.LevelLoad"));
}

// A freshly built list has no chosen entry. Each choice marks its own entry and clears the one
// before, so at most one mark is set.
TEST_F(FlowTest, TheChosenEntryIsMarked) {
    WriteProfile(false);
    WriteOpenedLevels(3);
    StartMenu();
    changer->SetEpisode(&episode);
    auto marks = [&] {
        std::vector<bool> m;
        for (const auto& entry : changer->Levels()) m.push_back(entry->IsSelected());
        return m;
    };
    EXPECT_EQ(marks(), (std::vector<bool>{false, false, false}));
    changer->SelectLevel(&episodeLevels[1]);
    EXPECT_EQ(marks(), (std::vector<bool>{false, true, false}));
    changer->SelectLevel(&episodeLevels[2]);
    EXPECT_EQ(marks(), (std::vector<bool>{false, false, true}));
}
