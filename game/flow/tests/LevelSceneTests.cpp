/*
 * Runs whole levels in a headless world and checks how progress moves between the player profile,
 * the running scene and the save files. The fixture builds the catalogue and a menu tree with the
 * profile and level changer; StartProfile initialises those, Open builds and starts a level, and
 * Leave destroys it. Tests then use checkpoints and compare the live scene, the recorded analytics
 * events and the record read back from disk. Fill in catalogue and profile defaults before
 * StartProfile, and put any save file in place before Open, because the level takes its starting
 * state from them.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "engine/ui/Text.h"
#include "game/core/RunReset.h"
#include "game/flow/Episode.h"
#include "game/flow/LevelChanger.h"
#include "game/flow/PlayerSaves.h"
#include "game/flow/SceneContext.h"
#include "game/flow/UIModChanger.h"
#include "game/objectives/CheckPointHandler.h"
#include "game/objectives/CheckPointUse.h"
#include "game/objectives/TaskPanel.h"
#include "game/persistence/SaveSystem.h"
#include "game/player/Character.h"
#include "game/player/Player.h"
#include "game/player/PlayerHealth.h"
#include "game/player/Respawn.h"
#include "game/player/RespawnPoints.h"
#include "game/services/TimerInvoker.h"
#include "game/shop/AIDPackDataContainer.h"
#include "game/shop/GrenadesDataContainer.h"
#include "game/shop/MasterWeaponContainer.h"
#include "game/shop/WeaponDataContainer.h"
#include "game/ui/GameMessagePresenter.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/LocalizationText.h"
#include "kits/analytics/Analytics.h"
#include "kits/rig/Inventory.h"
#include "kits/rig/Weapon.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace engine;
using namespace game;
using kits::analytics::Analytics;

namespace {

template <class T>
std::unique_ptr<T> Element(Guid guid, const char* key) {
    // T needs accessible _guid and _nameLocalizationKey fields; the tests use this for weapon,
    // grenade and aid pack entries alike.
    auto e = std::make_unique<T>();
    e->_guid = guid;
    e->_nameLocalizationKey = key;
    return e;
}

// The factory captures the name by value because it runs later, when the caller's string may be
// gone. The object it makes carries that name, which is how Names can tell which weapons an
// inventory holds.
std::shared_ptr<const Template> WeaponTemplate(const std::string& name) {
    return std::make_shared<Template>(name, [name](Transform* parent) {
        GameObject* go = GameObject::Create(name, parent);
        go->AddComponent<kits::rig::Weapon>();
        return go;
    });
}

// The pieces of one level scene built in code: context, checkpoint service, three use checkpoints,
// task line, message line, the player's body with health, inventory and respawn.
struct LevelScene {
    // The other pointers refer to objects inside this tree, so destroying root ends the life of
    // everything the struct points to.
    GameObject* root = nullptr;
    SceneContext* context = nullptr;
    PlayerSaves* saves = nullptr;
    std::vector<CheckPointUse*> points;
    TaskPanel* tasks = nullptr;
    Text* message = nullptr;
    Transform* body = nullptr;
    PlayerHealth* health = nullptr;
    kits::rig::Inventory* inventory = nullptr;
    Character* character = nullptr;
    Respawn* respawn = nullptr;
};

class LevelSceneTest : public ::testing::Test {
protected:
    LevelSceneTest() {
        // Clears state left by an earlier test before any object is created. The catalogue entries
        // already exist here, since member initialisers run before this body.
        game::ResetForNewRun();
        Analytics::ClearRecorded();
        pistol->_weaponReference = WeaponTemplate("Pistol");
        rifle->_weaponReference = WeaponTemplate("Rifle");
        shotgun->_weaponReference = WeaponTemplate("Shotgun");
        frag->_grenade =
            std::make_shared<Template>("Frag", [](Transform* parent) { return GameObject::Create("Frag", parent); });
        smoke->_grenade =
            std::make_shared<Template>("Smoke", [](Transform* parent) { return GameObject::Create("Smoke", parent); });
        // The shotgun is in the catalogue but not among the profile's default weapons below, so
        // finding one in an inventory shows it came from a save, a pickup or a test's own
        // selection.
        pistols._weaponsContainer = {pistol.get(), shotgun.get()};
        rifles._weaponsContainer = {rifle.get()};
        master._weaponsContainer = {&pistols, &rifles};
        grenades._data = {frag.get(), smoke.get()};
        // The medkit is left out of the catalogue. It serves only as the scene's authored aid
        // pack, which lets a test see whether the profile's choice replaced it.
        aids._data = {bandage.get()};
        level._guid = Guid{0xA1B2C3D4, 1, 2, 3};
        level._analyticsName = "E1L1";
        other._guid = Guid{0xBEEF, 0, 0, 9};
        other._analyticsName = "E1L2";

        GameObject* menu = GameObject::Create("Menu");
        // The menu stays inactive while components are added and their fields filled in, so
        // activation at the end finds the profile and level changer fully set up.
        menu->SetActive(false);
        GameObject::Create("Services", menu->transform())->AddComponent<TimerInvoker>();
        player = GameObject::Create("Profile", menu->transform())->AddComponent<Player>();
        player->_defaultWeapons = {pistol.get(), rifle.get()};
        player->_defaultGrenadeType = smoke.get();
        player->_defaultGrenadeCount = 2;
        player->_defaultAidPack = bandage.get();
        changer = GameObject::Create("LevelChanger", menu->transform())->AddComponent<LevelChanger>();
        menu->SetActive(true);
    }

    // Call this after changing catalogue contents or the player's default fields, and before Open.
    // The level changer is initialised last, once the profile is ready.
    void StartProfile() {
        player->Init();
        player->TutorialEnded();
        changer->Init();
    }

    // Builds the level and lets it start as the running level current_.
    LevelScene Open() {
        // The level is selected before any scene object exists, so the starting scene can already
        // tell which level, and therefore which save file, it belongs to.
        changer->SelectLevel(current_);
        LevelScene s;
        s.root = GameObject::Create("Level");
        s.root->SetActive(false);
        Transform* r = s.root->transform();
        auto* start = GameObject::Create("Start", r)->transform();
        start->SetPosition({1, 0, 1});
        auto* spawns = GameObject::Create("Spawns", r)->AddComponent<RespawnPoints>();
        spawns->RespawnPointsList = {start};
        s.body = GameObject::Create("PlayerBody", r)->transform();
        // Same position as the spawn point, so a body still at 1, 0, 1 after loading has not been
        // moved by a save.
        s.body->SetPosition({1, 0, 1});
        s.health = s.body->gameObject()->AddComponent<PlayerHealth>();
        s.inventory = GameObject::Create("Inventory", s.body)->AddComponent<kits::rig::Inventory>();
        s.character = s.body->gameObject()->AddComponent<Character>();
        s.character->inventory = s.inventory;
        s.character->_health = s.health;
        // Frag and medkit differ from the profile's smoke and bandage, so each test can tell an
        // authored value from an applied one.
        s.character->_grenadeTemplate = frag->Grenade(); // authored defaults
        s.character->_AIDPAck = medkit.get();
        s.respawn = GameObject::Create("Respawn", r)->AddComponent<Respawn>();
        s.respawn->_player = s.body;
        s.respawn->_spawnPoints = spawns;
        s.tasks = GameObject::Create("Tasks", r)->AddComponent<TaskPanel>();
        s.tasks->_taskText = GameObject::Create("TaskText", r)->AddComponent<Text>();
        GameObject* frame = GameObject::Create("Message", r);
        s.message = frame->AddComponent<Text>();
        auto* localized = frame->AddComponent<LocalizationText>();
        localized->_text = s.message;
        frame->AddComponent<GameMessagePresenter>()->_text = localized;

        auto* handler = GameObject::Create("CheckPoints", r)->AddComponent<CheckPointHandler>();
        // A checkpoint's index is its place in the handler's list. Points are pushed to both lists
        // in the same order, so s.points[i] is the handler's checkpoint i and carries the texts
        // Task i and Done i.
        for (int i = 0; i < 3; ++i) {
            auto* p = GameObject::Create("Point" + std::to_string(i), r)->AddComponent<CheckPointUse>();
            p->_taskMessage = "Task" + std::to_string(i);
            p->_interactMessage = "Done" + std::to_string(i);
            p->_player = s.body;
            s.points.push_back(p);
            handler->CheckPoints.push_back(p);
        }
        s.context = GameObject::Create("Context", r)->AddComponent<SceneContext>();
        s.saves = s.context->gameObject()->AddComponent<PlayerSaves>();
        s.context->_playerScore = s.saves;
        s.context->_inventory = s.inventory;
        s.context->_masterWeaponContainer = &master;
        s.context->_grenadesDataContainer = &grenades;
        s.context->_aidPackDataContainer = &aids;
        s.saves->_taskPanel = s.tasks;
        s.saves->_player = s.body;
        s.saves->_respawn = s.respawn;
        s.saves->_sceneContext = s.context;
        // Activation waits until all references above are assigned, because the components look at
        // each other when they start. The step then runs a frame, so callers receive a level that
        // has already loaded its state.
        s.root->SetActive(true);
        w.Step();
        return s;
    }
    // Destroys the scene and steps once so the removal takes effect. The pointers in s are not
    // cleared, so s must not be used afterwards; save files and the profile remain for the next
    // Open.
    void Leave(LevelScene& s) {
        Destroy(s.root);
        w.Step();
    }

    // Each level has its own file, named by the hex form of its guid.
    std::string FileOf(const EpisodeLevel& l) const { return l.Guid().ToHexString(); }
    // Reads the record from disk instead of asking the scene, so it proves what was really
    // written. The result is empty when the file does not load, when it has no scene map, or when
    // the map has no entry for this level.
    std::optional<PlayerScore> Stored(const EpisodeLevel& l) const {
        auto record = SaveSystem<EpisodeData>::Load(FileOf(l));
        if (!record || !record->ScenesData) return std::nullopt;
        const SceneData* scene = record->ScenesData->Find(l.Guid());
        return scene ? std::optional<PlayerScore>(scene->PlayerPositionData) : std::nullopt;
    }
    bool FileExists(const EpisodeLevel& l) const {
        return std::filesystem::exists(SaveSystem<EpisodeData>::GetFilePath(FileOf(l)));
    }
    // Events pile up over the whole test, across several openings, so the tests look at the last
    // name to see what the latest action reported.
    std::vector<std::string> Events() const {
        std::vector<std::string> names;
        for (const auto& e : Analytics::Recorded()) names.push_back(e.name);
        return names;
    }
    std::string SceneName() const {
        const Scene* scene = w.scenes().GetActiveScene();
        return scene ? scene->name() : std::string();
    }
    // True marks a checkpoint that can still be used. Points whose turn has not come also report
    // IsActivated, so with three points a fresh level gives true, false, false.
    static std::vector<bool> OpenPoints(const LevelScene& s) {
        std::vector<bool> open;
        for (auto* p : s.points) open.push_back(!p->IsActivated());
        return open;
    }
    // Child order is kept because the tests match it against the equipped index: index 2 means the
    // third name.
    static std::vector<std::string> Names(const LevelScene& s) {
        std::vector<std::string> names;
        for (int i = 0; i < s.inventory->transform()->childCount(); ++i)
            names.push_back(s.inventory->transform()->GetChild(i)->gameObject()->name());
        return names;
    }

    // Mutable so that const helpers such as SceneName can query it. It is declared first so the
    // world exists before the constructor body creates objects in it.
    mutable engine::testing::HeadlessWorld w;
    std::unique_ptr<WeaponData> pistol = Element<WeaponData>({1, 0, 0, 1}, "W.Pistol");
    std::unique_ptr<WeaponData> rifle = Element<WeaponData>({1, 0, 0, 2}, "W.Rifle");
    std::unique_ptr<WeaponData> shotgun = Element<WeaponData>({1, 0, 0, 3}, "W.Shotgun");
    std::unique_ptr<GrenadesData> frag = Element<GrenadesData>({2, 0, 0, 1}, "G.Frag");
    std::unique_ptr<GrenadesData> smoke = Element<GrenadesData>({2, 0, 0, 2}, "G.Smoke");
    std::unique_ptr<AIDPackData> bandage = Element<AIDPackData>({3, 0, 0, 1}, "A.Bandage");
    std::unique_ptr<AIDPackData> medkit = Element<AIDPackData>({3, 0, 0, 2}, "A.Medkit");
    // The containers hold plain pointers to the entries owned above, so an entry must stay alive
    // as long as a scene may look it up.
    WeaponDataContainer pistols, rifles;
    MasterWeaponContainer master;
    GrenadesDataContainer grenades;
    AIDPackDataContainer aids;
    EpisodeLevel level, other;
    Player* player = nullptr;
    LevelChanger* changer = nullptr;
    static inline const EpisodeLevel* current_ = nullptr;

    // current_ is static and outlives a fixture, so it is pointed at this fixture's level before
    // each test. Otherwise it would still refer to the previous test's destroyed member.
    void SetUp() override { current_ = &level; }
};

TEST_F(LevelSceneTest, FirstStartEquipsFromTheProfileAndEnablesCheckpointZero) {
    StartProfile();
    LevelScene s = Open();
    EXPECT_FALSE(SceneContext::IsLoadedData());
    // The event name is a prefix joined to the level's _analyticsName; loading a save gives the
    // prefix Start instead of FirstStart.
    EXPECT_EQ(Events().back(), "FirstStartE1L1");
    EXPECT_EQ(OpenPoints(s), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(s.tasks->_taskText->text, LocalizationManager::GetText("Task0"));
    EXPECT_EQ(s.respawn->RespawnPosition(), (Vector3{1, 0, 1}));
    EXPECT_EQ(Names(s), (std::vector<std::string>{"Pistol", "Rifle"}));
    EXPECT_EQ(s.inventory->GetEquippedIndex(), 0);
    EXPECT_EQ(s.character->_grenadeTemplate, smoke->Grenade()); // the profile's current type
    EXPECT_EQ(s.character->_AIDPAck, bandage.get());
    // Opening a level writes no record; the next test shows the file's contents after the first
    // checkpoint is used.
    EXPECT_FALSE(FileExists(level));
}

TEST_F(LevelSceneTest, AGrenadeOrAidPackMissingFromTheCatalogueKeepsTheAuthoredOne) {
    // The profile still selects smoke and the bandage, but neither can be found by the lookup now,
    // so the scene's own frag and medkit have to survive.
    grenades._data = {frag.get()};
    aids._data = {};
    StartProfile();
    LevelScene s = Open();
    EXPECT_EQ(s.character->_grenadeTemplate, frag->Grenade());
    EXPECT_EQ(s.character->_AIDPAck, medkit.get());
}

// Weapons are created per match between the selection and the category lists, without removing
// duplicates. In the last case the shotgun is selected once but sits in both pistols and rifles,
// so two are made.
TEST_F(LevelSceneTest, SelectedWeaponsAreAddedForEveryMatch) {
    const struct {
        const char* name;
        std::vector<const WeaponData*> selected;
        bool shotgunInBothCategories;
        std::vector<std::string> made;
    } cases[] = {
        {"none selected", {}, false, {}},
        {"one", {rifle.get()}, false, {"Rifle"}},
        {"the same one twice", {pistol.get(), pistol.get()}, false, {"Pistol", "Pistol"}},
        {"listed in two categories", {shotgun.get()}, true, {"Shotgun", "Shotgun"}},
    };
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game::ResetForNewRun();
        player->_name = "Profile" + std::to_string(++run); // a first start each time
        rifles._weaponsContainer = c.shotgunInBothCategories
                                       ? std::vector<const WeaponData*>{rifle.get(), shotgun.get()}
                                       : std::vector<const WeaponData*>{rifle.get()};
        player->_defaultWeapons = c.selected;
        StartProfile();
        LevelScene s = Open();
        EXPECT_EQ(Names(s), c.made);
        // An empty inventory reports -1; otherwise the first weapon made is equipped.
        EXPECT_EQ(s.inventory->GetEquippedIndex(), c.made.empty() ? -1 : 0);
        Leave(s);
    }
}

TEST_F(LevelSceneTest, CheckpointZeroSavesTheNextIndexAndShowsItsMessage) {
    StartProfile();
    LevelScene s = Open();
    // Position and health are changed from their starting values so the stored record can only
    // match if it was taken at the moment of use.
    s.body->SetPosition({4, 0, 7});
    s.health->CurrentHealth = 63;
    s.points[0]->Use();
    EXPECT_EQ(Events().back(), SceneName() + "CheckPoint0");
    const auto stored = Stored(level);
    ASSERT_TRUE(stored);
    // The record holds the index of the next checkpoint, not the one just used: using point 0
    // stores 1.
    EXPECT_EQ(stored->DestinationPoint, 1);
    EXPECT_EQ(stored->Position, (Vector3{4, 0, 7}));
    EXPECT_EQ(stored->Health, 63);
    EXPECT_TRUE(std::filesystem::exists(w.dataDir() + "/AllPlayerData.sdf"));
    EXPECT_EQ(OpenPoints(s), (std::vector<bool>{false, true, false}));
    // The respawn position follows the player's body at the moment of use.
    EXPECT_EQ(s.respawn->RespawnPosition(), (Vector3{4, 0, 7}));
    EXPECT_EQ(s.message->text, LocalizationManager::GetText("Done0"));
    // The message line speaks for the checkpoint just used, while the task line already shows the
    // next one.
    EXPECT_EQ(s.tasks->_taskText->text, LocalizationManager::GetText("Task1"));
}

TEST_F(LevelSceneTest, TheLastCheckpointPaysSavesOpensTheNextLevelAndEnds) {
    StartProfile();
    std::vector<std::string> order;
    // The listener object lives outside the level's tree, so Leave does not destroy it and the
    // same callbacks also record the second opening.
    GameObject* ear = GameObject::Create("Ear");
    UIModChanger::CallLevelPayment.Add(ear, [&] { order.push_back("payment"); });
    LevelChanger::OpenNewLevel.Add(ear, [&] {
        // Reading the file inside the callback checks the order: the finished record must be on
        // disk before the next level is opened. DestinationPoint 3 is one past the last index, 2,
        // and so equals the number of checkpoints.
        const auto stored = Stored(level);
        order.push_back(stored && stored->IsEnded && stored->DestinationPoint == 3 ? "open next (saved)" : "open next");
    });
    UIModChanger::LevelEnd.Add(ear,
                               [&](int a, int b) { order.push_back("end " + std::to_string(a) + std::to_string(b)); });
    LevelScene s = Open();
    s.points[0]->Use();
    s.points[1]->Use();
    // Points 0 and 1 have put their own texts here; clearing them makes any message from the last
    // checkpoint visible.
    s.message->text.clear();
    s.points[2]->Use();
    EXPECT_EQ(order, (std::vector<std::string>{"payment", "open next (saved)", "end 00"}));
    EXPECT_TRUE(s.message->text.empty()); // the last checkpoint's message is never shown
    EXPECT_TRUE(s.saves->IsEnded());

    // Starting the completed level from its file ends it again at once, without a second payment.
    Leave(s);
    order.clear();
    LevelScene again = Open();
    EXPECT_TRUE(SceneContext::IsLoadedData());
    EXPECT_EQ(order, (std::vector<std::string>{"open next (saved)", "end 00"}));
}

TEST_F(LevelSceneTest, RestoreMovesThePlayerOnlyForAPosition) {
    const struct {
        const char* name;
        Vector3 position;
        Vector3 expectedBody;
    } cases[] = {
        {"zero position stays at the scene start", {0, 0, 0}, {1, 0, 1}},
        {"a checkpoint position", {9, 2, -3}, {9, 2, -3}},
    };
    // The profile is started once. Each case then writes its own record over the previous file
    // before opening the level.
    StartProfile();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerScore score;
        // A zero position counts as no position, so the body stays at its authored place while
        // health, weapons and checkpoint are still restored.
        score.Position = c.position;
        score.Rotation = Quaternion::identity();
        score.DestinationPoint = 2;
        score.Health = 41;
        // Only the shotgun is stored. The profile's pistol and rifle are made first and the stored
        // weapon follows, which puts it at index 2, the saved active weapon.
        score.PlayerWeapons = std::vector<Guid>{shotgun->Guid()};
        score.LastActiveWeapon = 2;
        EpisodeData data;
        data.ScenesData = SaveMap<Guid, SceneData>{{level.Guid(), SceneData{score}}};
        ASSERT_TRUE(SaveSystem<EpisodeData>::Save(FileOf(level), data));
        LevelScene s = Open();
        EXPECT_EQ(Events().back(), "StartE1L1");
        EXPECT_EQ(s.body->position(), c.expectedBody);
        EXPECT_EQ(s.health->CurrentHealth, 41);
        EXPECT_EQ(Names(s), (std::vector<std::string>{"Pistol", "Rifle", "Shotgun"}));
        EXPECT_EQ(s.inventory->GetEquippedIndex(), 2);
        EXPECT_EQ(OpenPoints(s), (std::vector<bool>{false, false, true}));
        Leave(s);
    }
}

TEST_F(LevelSceneTest, APickedUpWeaponComesBackWithTheSavedIndex) {
    StartProfile();
    LevelScene s = Open();
    // Two separate steps: this one registers the weapon with the level's progress, and the next
    // puts an actual weapon into the live inventory. The equipped index 2 is then saved by the
    // checkpoint.
    s.saves->AddWeapon(*shotgun);
    s.inventory->AddWeapon(*shotgun->WeaponReference());
    s.inventory->Equip(2);
    s.points[0]->Use();
    Leave(s);
    LevelScene again = Open();
    EXPECT_EQ(Events().back(), "StartE1L1");
    EXPECT_EQ(Names(again), (std::vector<std::string>{"Pistol", "Rifle", "Shotgun"}));
    EXPECT_EQ(again.inventory->GetEquippedIndex(), 2);
    EXPECT_EQ(again.saves->DestinationPoint(), 1);
}

TEST_F(LevelSceneTest, ReplayDeletesTheFileEvenWhenLeftBeforeACheckpoint) {
    StartProfile();
    LevelScene s = Open();
    s.points[0]->Use();
    Leave(s);
    LevelScene again = Open();
    EXPECT_TRUE(SceneContext::IsLoadedData());
    // Invoked while the loaded level is still running. The file disappears at once, and leaving
    // without another checkpoint must not write it back, which the fresh opening below confirms.
    UIModChanger::ClearCurrentLevelSaves.Invoke();
    // This event ends in the level's hex guid, not in its analytics name.
    EXPECT_EQ(Events().back(), "ReplayLevel" + FileOf(level));
    EXPECT_FALSE(FileExists(level));
    Leave(again);
    LevelScene fresh = Open();
    EXPECT_FALSE(SceneContext::IsLoadedData());
    EXPECT_EQ(Events().back(), "FirstStartE1L1");
    EXPECT_EQ(fresh.saves->DestinationPoint(), 0);
}

TEST_F(LevelSceneTest, TwoLevelsKeepTwoFiles) {
    StartProfile();
    LevelScene s = Open();
    s.points[0]->Use();
    Leave(s);
    // Open selects whatever current_ points to, so this must change before the second call.
    current_ = &other;
    LevelScene second = Open();
    EXPECT_FALSE(SceneContext::IsLoadedData());
    EXPECT_EQ(Events().back(), "FirstStartE1L2");
    EXPECT_EQ(second.saves->DestinationPoint(), 0);
    EXPECT_FALSE(FileExists(other));
    // Starting the second level leaves the first level's record as it was.
    EXPECT_EQ(Stored(level)->DestinationPoint, 1);
}

TEST_F(LevelSceneTest, AFileThatIsNotARecordStartsFreshAndTellsThePlayer) {
    StartProfile();
    {
        std::ofstream out(SaveSystem<EpisodeData>::GetFilePath(FileOf(level)), std::ios::binary);
        out << "not a save at all";
    }
    LevelScene s = Open();
    EXPECT_FALSE(SceneContext::IsLoadedData());
    EXPECT_EQ(Events().back(), "FirstStartE1L1");
    // The unreadable file is removed during start, so the level counts as a first start and the
    // player is told through the message line.
    EXPECT_FALSE(FileExists(level));
    EXPECT_EQ(s.message->text, LocalizationManager::GetText("Save.LevelProgressLost"));
    // Saving works again at the same path after the bad file is gone.
    s.points[0]->Use();
    EXPECT_EQ(Stored(level)->DestinationPoint, 1);
}

} // namespace
