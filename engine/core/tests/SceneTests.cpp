/*
 * Checks scene loading and unloading: the frame in which an asynchronous load completes, what a
 * single load keeps, and what happens with failing or unknown scenes. SetUp registers four scenes
 * built by lambdas, and a scene's position in that list is the build index the tests use: 0 Menu,
 * 1 Armoury, 2 Level, 3 Broken. The first three create one object with a recorder and a listener
 * to a static event.
 */
#include "engine/core/Event.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "engine/core/tests/Recorder.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::testing;

namespace {

// Stands for a game-wide static event that level components join when their scene starts.
struct LevelListener : Component {
    static inline Event<> LevelClose;
    static inline int heard = 0;
    // Joining in Start means that a freshly loaded scene does not hear the event until a frame has
    // started its components.
    void Start() override { LevelClose.Add(this, &LevelListener::OnClose); }
    void OnClose() { ++heard; }
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The event and the counter are static and outlive a test's world, so both are cleared
        // before each test.
        LevelListener::LevelClose.Clear();
        LevelListener::heard = 0;
        auto one = [](const char* name) {
            // The name is captured by value because the returned builder outlives this call.
            return [name](Scene&) {
                GameObject* go = GameObject::Create(name);
                AddRecorder(go, name);
                go->AddComponent<LevelListener>();
                return true;
            };
        };
        w.scenes().SetBuildList({{"Menu", nullptr, one("menu")},
                                 {"Armoury", nullptr, one("armoury")},
                                 {"Level", nullptr, one("level")},
                                 {"Broken", nullptr, [](Scene&) {
                                      // Creates an object before reporting failure, so there is
                                      // something to clean up.
                                      AddRecorder(GameObject::Create("half"), "half");
                                      return false;
                                  }}});
    }
    HeadlessWorld w;
    Journal journal;
};

TEST_F(SceneTest, AdditiveLoadCompletesInALaterFrame) {
    w.scenes().LoadScene(0);
    w.Step();
    journal.Take();
    bool completed = false;
    auto op = w.scenes().LoadSceneAsync(2, LoadSceneMode::Additive);
    ASSERT_TRUE(op);
    op->OnCompleted([&](AsyncOperation& o) {
        completed = true;
        EXPECT_EQ(o.scene()->name(), "Level");
        // Awake/OnEnable have run by the time the completion is called; Start has not.
        EXPECT_EQ(journal.lines, (std::vector<std::string>{"menu:Update", "level:Awake", "level:OnEnable"}));
    });
    // The request alone loads nothing: the operation is pending and the scene cannot be found yet.
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(w.scenes().GetSceneByName("Level"), nullptr);
    // In this frame the menu updates first and the level is built afterwards, which gives the
    // order expected in the callback.
    w.Step();
    EXPECT_TRUE(completed);
    EXPECT_EQ(w.scenes().sceneCount(), 2);
    EXPECT_EQ(w.scenes().GetActiveScene()->name(), "Menu"); // additive loads leave the active scene
    // The new scene gets its Start and first Update one frame after it was loaded.
    w.Step();
    EXPECT_EQ(journal.lines.back(), "level:Update");
}

TEST_F(SceneTest, SingleLoadKeepsOnlySurvivors) {
    w.scenes().LoadScene(0);
    GameObject* keeper = GameObject::Create("Keeper");
    DontDestroyOnLoad(keeper);
    // Held as a Ref so that it turns false once the single load has destroyed the menu's object.
    Ref<GameObject> menuObject = w.world().FindByPath("Menu:/menu");
    ASSERT_TRUE(menuObject);
    auto op = w.scenes().LoadSceneAsync("Armoury", LoadSceneMode::Single);
    w.RunFrames(2);
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(menuObject);
    EXPECT_TRUE(IsAlive(keeper));
    EXPECT_EQ(keeper->scene()->name(), "DontDestroyOnLoad");
    // The scene that holds the survivors is not counted, so only Armoury remains.
    EXPECT_EQ(w.scenes().sceneCount(), 1);
    EXPECT_EQ(w.scenes().GetActiveScene()->name(), "Armoury");
}

TEST_F(SceneTest, ListenersOfAnUnloadedSceneAreSkipped) {
    w.scenes().LoadScene(0);
    w.scenes().LoadSceneAsync(2, LoadSceneMode::Additive);
    w.RunFrames(2); // loaded, then started: both listeners joined
    LevelListener::LevelClose.Invoke();
    EXPECT_EQ(LevelListener::heard, 2);
    // LevelListener has no code to leave the event, so the event itself must skip a listener whose
    // object is gone.
    auto op = w.scenes().UnloadSceneAsync(2);
    ASSERT_TRUE(op);
    w.RunFrames(2);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(w.scenes().GetSceneByBuildIndex(2), nullptr);
    LevelListener::LevelClose.Invoke();
    // The count goes from 2 to 3, not to 4.
    EXPECT_EQ(LevelListener::heard, 3); // only the menu's listener
}

TEST_F(SceneTest, BrokenSceneLeavesNothingBehind) {
    LogCapture capture;
    w.scenes().LoadScene(0);
    auto op = w.scenes().LoadSceneAsync(3, LoadSceneMode::Additive);
    w.RunFrames(2);
    // A failed load still finishes; the null scene is what tells it from a successful one.
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->scene(), nullptr);
    EXPECT_EQ(w.scenes().sceneCount(), 1);
    // With position 0, rfind can match only at the start of the line, so this is a prefix test: no
    // hook of "half" may have run.
    for (const auto& line : journal.lines) EXPECT_EQ(line.rfind("half", 0), std::string::npos) << line;
}

TEST_F(SceneTest, UnknownScenesAreRefused) {
    LogCapture capture;
    // A refused request returns null instead of an operation, so callers have to test the result
    // before using it.
    EXPECT_EQ(w.scenes().LoadSceneAsync(42), nullptr);
    EXPECT_EQ(w.scenes().LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_TRUE(capture.Contains("Nowhere"));
}

TEST_F(SceneTest, ObjectsCreatedAtRunTimeJoinTheActiveScene) {
    w.scenes().LoadScene(0);
    w.scenes().LoadSceneAsync(1, LoadSceneMode::Additive);
    w.Step();
    w.scenes().SetActiveScene(w.scenes().GetSceneByName("Armoury"));
    // The new object goes to the scene that is active at the time of creation, not to the one
    // loaded first.
    EXPECT_EQ(GameObject::Create("Spawned")->scene()->name(), "Armoury");
}

} // namespace
