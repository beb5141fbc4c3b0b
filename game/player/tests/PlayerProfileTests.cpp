// Loading, first start and writing of the profile file.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>

#include "engine/content/AssetDatabase.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"
#include "game/persistence/SaveWriter.h"
#include "game/player/tests/PlayerFixture.h"
#include "game/services/TimerInvoker.h"
#include "game/ui/FailedMessagesPresenter.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/LocalizationText.h"

namespace game::test {
namespace {

// With no file to load, Init builds the profile from the configured defaults, in memory only and
// without raising events. The first saving operation then writes the whole record, not just the
// field it changed.
TEST_F(PlayerTest, FirstStartTakesTheConfigurationAndWritesNothingUntilASavingOperation) {
    player->Init();

    EXPECT_EQ(Player::Instance(), player);
    EXPECT_EQ(player->Money(), 0);
    EXPECT_EQ(player->PlayerWeapons(), (std::vector{Owned(*c.pistol), Owned(*c.rifle)}));
    EXPECT_EQ(player->PlayerSelectedWeapons(), (std::vector{c.pistol->Guid(), c.rifle->Guid()}));
    ASSERT_NE(player->PlayerAmmunition(), nullptr);
    EXPECT_EQ(player->PlayerAmmunition()->GrenadeCount(), 3);
    EXPECT_EQ(player->PlayerAmmunition()->CurrentGrenade(), c.frag->Guid());
    EXPECT_EQ(player->PlayerAmmunition()->AIDPackCount(), 4);
    EXPECT_EQ(player->PlayerAmmunition()->CurrentAIDPack(), c.bandage->Guid());
    EXPECT_TRUE(player->IsActiveTutorial());
    EXPECT_TRUE(moneyEvents().empty());
    EXPECT_EQ(ammunitionEvents, 0);

    // A few frames are run so that a save put off to a later frame would show up as a file.
    w.RunFrames(3);
    EXPECT_FALSE(FileWritten());

    player->AddMoney(25);
    PlayerInventory expected;
    expected.PlayerWeapons = {Owned(*c.pistol), Owned(*c.rifle)};
    expected.PlayerSelectedWeapons = {c.pistol->Guid(), c.rifle->Guid()};
    expected.AmmunitionData.Grenades = SaveMap<Guid, std::int32_t>{{c.frag->Guid(), 3}};
    expected.AmmunitionData.Grenade = c.frag->Guid();
    expected.AmmunitionData.AIDsPacks = SaveMap<Guid, std::int32_t>{{c.bandage->Guid(), 4}};
    expected.AmmunitionData.AIDPack = c.bandage->Guid();
    // An empty knife list differs from an absent one when records are compared, and a first start
    // stores the empty list.
    expected.AmmunitionData.BuyedKnifes = std::vector<Guid>{};
    expected.Money = 25;
    expected.TutorialState = true;
    EXPECT_EQ(Stored(), expected);
}

// A missing grenade map makes Init replace the whole ammunition stock, aid packs included, with 2
// of each default type. Money, weapons, selection and tutorial state are kept. The three
// configured pairs show that the 2 does not come from the configuration, not even when that says
// 0.
TEST_F(PlayerTest, StoredProfileWithoutGrenadeMapGetsTwoOfEachDefaultWhateverTheConfiguredCounts) {
    const struct { int grenades, aidPacks; } configured[] = {{3, 4}, {0, 0}, {10, 1}};
    for (const auto& counts : configured) {
        SCOPED_TRACE(::testing::Message() << "configured " << counts.grenades << " + " << counts.aidPacks);
        PlayerInventory old;
        old.PlayerWeapons = {Owned(*c.shotgun)};
        old.PlayerSelectedWeapons = {c.shotgun->Guid()};
        // Only the type in use is set. Grenades is left without a value, and that absence is what
        // triggers the replacement.
        old.AmmunitionData.Grenade = c.smoke->Guid();
        old.AmmunitionData.AIDsPacks = SaveMap<Guid, std::int32_t>{{c.medkit->Guid(), 7}};
        old.AmmunitionData.AIDPack = c.medkit->Guid();
        old.Money = 120;
        old.TutorialState = false;
        // Each round stores the old record again and calls Init on the same player, so the profile
        // is loaded afresh three times.
        Store(old);
        player->_defaultGrenadeCount = counts.grenades;
        player->_defaultAidPackCount = counts.aidPacks;

        player->Init();

        const PlayerAmmunition& ammunition = *player->PlayerAmmunition();
        EXPECT_EQ(ammunition.GrenadeCount(), 2);
        EXPECT_EQ(ammunition.CurrentGrenade(), c.frag->Guid());
        EXPECT_EQ(ammunition.AIDPackCount(), 2);
        EXPECT_EQ(ammunition.CurrentAIDPack(), c.bandage->Guid());
        // The 7 stored medkits are dropped, not merged with the new bandages.
        EXPECT_EQ(ammunition.AIDPackCountOf(c.medkit->Guid()), 0);
        EXPECT_EQ(player->Money(), 120);
        EXPECT_EQ(player->PlayerWeapons(), std::vector{Owned(*c.shotgun)});
        EXPECT_EQ(player->PlayerSelectedWeapons(), std::vector{c.shotgun->Guid()});
        EXPECT_FALSE(player->IsActiveTutorial());
        EXPECT_EQ(ammunitionEvents, 0);
    }
}

// A stored profile that has its grenade map is loaded without any default being mixed in, and a
// save straight after loading gives back an equal record.
TEST_F(PlayerTest, StoredProfileIsTakenAsItStandsAndWrittenBackUnchanged) {
    PlayerInventory stored;
    PlayerWeaponData modded = Owned(*c.sniper);
    // The fitted index, 2, is one of the bought scope indexes, 1 and 2, so this is a state the
    // game itself can reach.
    modded.ActiveAttachmentsIndex = SaveMap<AccessoriesType, std::int32_t>{{AccessoriesType::Scope, 2}};
    modded.BuyedAttachmentsAccessoriess = SaveMap<AccessoriesType, SaveList<std::int32_t>>{
        {AccessoriesType::Scope, std::vector{1, 2}}, {AccessoriesType::Grip, std::vector{3}}};
    stored.PlayerWeapons = {Owned(*c.pistol), modded};
    stored.PlayerSelectedWeapons = {c.pistol->Guid(), c.sniper->Guid()};
    // Two types are stocked and smoke is in use, so GrenadeCount must answer 5 and not the 1 of
    // the default type or the sum of 6.
    stored.AmmunitionData.Grenades = SaveMap<Guid, std::int32_t>{{c.smoke->Guid(), 5}, {c.frag->Guid(), 1}};
    stored.AmmunitionData.Grenade = c.smoke->Guid();
    stored.AmmunitionData.AIDsPacks = SaveMap<Guid, std::int32_t>{{c.medkit->Guid(), 6}};
    stored.AmmunitionData.AIDPack = c.medkit->Guid();
    // Equipment the game never touches still comes back as it went in.
    stored.AmmunitionData.CurrentKnife = {9, 9, 9, 9};
    stored.AmmunitionData.PlayerBackpack.BuyedBackpacks = std::vector<Guid>{{8, 0, 0, 1}};
    stored.AmmunitionData.PlayerAmmunationClothes.BuyedBoots = SaveMap<Guid, std::int32_t>{{{7, 0, 0, 1}, 2}};
    stored.Money = 4321;
    stored.TutorialState = false;
    Store(stored);

    player->Init();

    EXPECT_EQ(player->Money(), 4321);
    EXPECT_EQ(player->PlayerWeapons(), stored.PlayerWeapons.value());
    EXPECT_EQ(player->PlayerSelectedWeapons(), stored.PlayerSelectedWeapons.value());
    EXPECT_EQ(player->PlayerAmmunition()->GrenadeCount(), 5);
    EXPECT_EQ(player->PlayerAmmunition()->AIDPackCount(), 6);
    EXPECT_EQ(player->GetActiveModifiactions(*c.sniper, AccessoriesType::Scope), 2);
    EXPECT_FALSE(player->IsActiveTutorial());
    EXPECT_TRUE(moneyEvents().empty());
    EXPECT_EQ(ammunitionEvents, 0);

    // The old file is removed first. Otherwise the comparison would succeed on the record stored
    // above even if Save wrote nothing.
    std::filesystem::remove(FilePath());
    player->Save();
    EXPECT_EQ(Stored(), stored);
}

// A file that cannot be read is moved to a .corrupt name and the profile begins as on a first
// start. Later saves then go to a new file, and the damaged bytes stay available.
TEST_F(PlayerTest, DamagedProfileIsSetAsideAndNeverOverwritten) {
    {
        // The inner scope closes the stream, so the bytes are on disk before Init reads the file.
        std::ofstream damaged(FilePath(), std::ios::binary);
        damaged << "not a save file";
    }
    engine::LogCapture log;
    player->Init();

    EXPECT_TRUE(log.Contains("AllPlayerData"));
    // The two weapons and the active tutorial are the marks of a first start from the fixture's
    // configuration.
    EXPECT_EQ(player->PlayerWeapons().size(), 2u);
    EXPECT_TRUE(player->IsActiveTutorial());
    // This save creates the new profile file. The copy set aside is read only afterwards, to show
    // that the save did not touch it.
    player->AddMoney(10);
    std::ifstream kept(FilePath() + ".corrupt", std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "not a save file");
    ASSERT_TRUE(Stored());
    EXPECT_EQ(Stored()->Money, 10);
}

// Before Init the player holds nothing from the file, so writing then would replace the stored 77
// with an unloaded profile. Both the plain save and the one inside AddMoney are refused and
// logged.
TEST_F(PlayerTest, SavingBeforeInitLeavesTheStoredProfileAlone) {
    PlayerInventory stored;
    stored.Money = 77;
    Store(stored);
    engine::LogCapture log;

    player->Save();
    player->AddMoney(5);

    EXPECT_EQ(Stored(), stored);
    EXPECT_TRUE(log.Contains("not saved"));
}

// Instance belongs to the first profile initialised. A second Init does not displace it, and
// destroying the owner clears Instance instead of handing it on, so the second profile has to call
// Init again to take it.
TEST_F(PlayerTest, FirstInitTakesInstanceUntilThatProfileIsDestroyed) {
    player->Init();
    Player* second = engine::GameObject::Create("Second")->AddComponent<Player>();
    second->Init();
    EXPECT_EQ(Player::Instance(), player);

    engine::Destroy(player->gameObject());
    // No frame runs between Destroy and this check, so Instance must be cleared as part of the
    // destruction call.
    EXPECT_EQ(Player::Instance(), nullptr);
    second->Init();
    EXPECT_EQ(Player::Instance(), second);
}

// The menu's failure messages in Russian from the shipped table, and a data directory that can be
// made unwritable even for root: its path is pointed at a regular file.
class PlayerSaveFailureTest : public PlayerTest {
protected:
    // Builds the path a failure takes to the screen: the presenter with its frame, and the
    // localized text that fills the message component.
    PlayerSaveFailureTest() {
        // The localization state outlives a single test, so it is reset here and again in the
        // destructor, to keep one test's language table from reaching the next.
        LocalizationManager::Reset();
        // The language is chosen before the manager is created, so the manager finds Russian
        // whenever it reads the setting.
        engine::Platform::SetSystemLanguage("ru");
        engine::GameObject::Create("Services")->AddComponent<TimerInvoker>();
        engine::GameObject::Create("Localization")->AddComponent<LocalizationManager>();
        engine::GameObject* frame = engine::GameObject::Create("MessageFrame");
        message = frame->AddComponent<engine::Text>();
        auto* localized = frame->AddComponent<LocalizationText>();
        localized->_text = message;
        // Wired while inactive: the presenter takes its frame when it wakes.
        engine::GameObject* holder = engine::GameObject::Create("FailedMessages");
        holder->SetActive(false);
        presenter = holder->AddComponent<FailedMessagesPresenter>();
        presenter->_text = localized;
        presenter->_messageFrame = frame;
        holder->SetActive(true);
        w.Step();
        // The temporary stream closes at the end of this statement, leaving a regular file. A path
        // that treats it as a directory cannot be opened, whatever rights the process has.
        std::ofstream(blocker, std::ios::binary) << "not a directory";
    }
    ~PlayerSaveFailureTest() override { LocalizationManager::Reset(); }

    // Only the path changes. The real data directory and the profile in it stay as they are, so
    // FreeDataDirectory can bring them back.
    void BlockDataDirectory() { engine::Platform::SetPersistentDataPath(blocker); }
    void FreeDataDirectory() { engine::Platform::SetPersistentDataPath(w.dataDir()); }
    // Failures come back from the save writer on the main thread; wait for them to arrive.
    bool Shown() const {
        SaveWriter::WaitForAll();
        return presenter->_messageFrame->activeSelf();
    }
    // The text is cleared along with the frame, so a message left from an earlier failure cannot
    // satisfy the next check.
    void HideMessage() {
        presenter->Hide();
        message->text.clear();
    }
    // Counts the logged lines about this profile's failed saves. It waits for the writer first,
    // since a failure still on its way would be missed.
    static long Reports(const engine::LogCapture& log) {
        SaveWriter::WaitForAll();
        return std::count_if(log.Lines().begin(), log.Lines().end(), [](const std::string& line) {
            return line.find("player AllPlayerData not saved") != std::string::npos;
        });
    }

    // Members are initialised before the constructor body runs, so the content is in place by the
    // time the localization manager is created there.
    engine::content::AssetDatabase content{STRIKE_CONTENT_DIR};
    // This may use w because the base fixture, which owns the world and its data directory, is
    // complete before this class's members are built.
    const std::string blocker = w.dataDir() + "/blocker";
    engine::Text* message = nullptr;
    FailedMessagesPresenter* presenter = nullptr;
};

// A failed write does not undo or refuse the operation. Each one still gives its normal answer and
// keeps its effect in memory, while the player sees the message.
TEST_F(PlayerSaveFailureTest, EverySavingOperationThatCannotWriteTellsThePlayerAndKeepsItsResult) {
    struct Case {
        const char* name;
        std::function<bool(Player&, const Catalogue&)> run; // what the operation answers, true for none
    };
    // The comma expressions return true for operations whose answer is not under test. The two
    // purchases pass on their own result, which must be true even though the write fails.
    const Case cases[] = {
        {"Save", [](Player& p, const Catalogue&) { return p.Save(), true; }},
        {"AddMoney", [](Player& p, const Catalogue&) { return p.AddMoney(5), true; }},
        {"AddAmmunition grenades", [](Player& p, const Catalogue& c) { return p.AddAmmunition(*c.frag, 1), true; }},
        {"AddAmmunition aid packs", [](Player& p, const Catalogue& c) { return p.AddAmmunition(*c.bandage, 1), true; }},
        {"SpendMoney weapon", [](Player& p, const Catalogue& c) { return p.SpendMoney(*c.shotgun); }},
        {"SpendMoney attachment",
         [](Player& p, const Catalogue& c) { return p.SpendMoney(*c.pistol, 10, AccessoriesType::Muzzle, 1); }},
        {"SetActiveAttachments",
         [](Player& p, const Catalogue& c) {
             // This row depends on the attachment purchase in the row above it, because fitting a
             // weapon with no bought attachments is refused. The rows must keep their order.
             return p.SetActiveAttachments(*c.pistol, AccessoriesType::Muzzle, 1), true;
         }},
        {"SelectWeapon", [](Player& p, const Catalogue& c) { return p.SelectWeapon(*c.pistol, 1), true; }},
        {"TutorialEnded", [](Player& p, const Catalogue&) { return p.TutorialEnded(), true; }},
    };
    // The tutorial has to be over, since during it purchases and weapon choices do not save and so
    // could not fail. The money is ample for both purchases.
    StartAfterTutorial(100000);
    const std::optional<PlayerInventory> before = Stored();
    ASSERT_TRUE(before.has_value());
    BlockDataDirectory();
    for (const Case& op : cases) {
        SCOPED_TRACE(op.name);
        // Hiding the message before each operation ties what is shown next to that operation
        // alone.
        HideMessage();
        EXPECT_TRUE(op.run(*player, c));
        EXPECT_TRUE(Shown());
        EXPECT_EQ(message->text, "Не удалось сохранить прогресс");
    }
    // The path has to be restored before Stored is called, or the read would look under the
    // blocker instead of at the real profile.
    FreeDataDirectory();
    EXPECT_EQ(Stored(), before) << "nothing reached the stored profile";
}

// Failures in a row give one log line, and a successful save in between arms the report again. The
// amounts added while blocked stay in memory and reach the file with the next save that works.
TEST_F(PlayerSaveFailureTest, TheSameFailureIsLoggedOnceAndTheNextWritableSaveWritesTheFile) {
    StartAfterTutorial(100);
    engine::LogCapture log;
    BlockDataDirectory();
    player->AddMoney(1);
    player->AddMoney(2);
    EXPECT_EQ(Reports(log), 1) << "two failing saves in a row";
    EXPECT_TRUE(Shown());

    FreeDataDirectory();
    HideMessage();
    player->AddMoney(3);
    ASSERT_TRUE(Stored().has_value());
    // The total is 100 + 1 + 2 + 3: the two sums added during the failures are included.
    EXPECT_EQ(Stored()->Money, 106);
    EXPECT_FALSE(Shown()) << "a good save shows nothing";

    // A good save ends the report: the next failure is logged again.
    BlockDataDirectory();
    player->AddMoney(4);
    // The count covers the whole capture, so 2 means one line from the first run of failures and
    // one from this failure.
    EXPECT_EQ(Reports(log), 2);
    FreeDataDirectory();
    player->Save();
    // 106 + 4 gives 110, again with the sum whose own save failed.
    EXPECT_EQ(Stored()->Money, 110);
}

#ifdef STRIKE_SAVETOOL
// What a player or developer sees of the written profile: the record in the save tool's JSON form.
TEST_F(PlayerTest, WrittenProfileDumpsAsTheExpectedRecord) {
    // The starting 1000 less 200 for the shotgun and 150 for the muzzle leaves the 650 in the
    // dump.
    StartAfterTutorial(1000);
    ASSERT_TRUE(player->SpendMoney(*c.shotgun));
    // Slot 1 held the rifle, so the dump lists the rifle among the owned weapons but not among the
    // selected ones.
    player->SelectWeapon(*c.shotgun, 1);
    ASSERT_TRUE(player->SpendMoney(*c.shotgun, 150, AccessoriesType::Muzzle, 2));
    player->SetActiveAttachments(*c.shotgun, AccessoriesType::Muzzle, 2);

    // The tool is a separate process that reads the file from disk, so writes still pending must
    // be finished before it starts.
    SaveWriter::WaitForAll();
    // Both paths are quoted so that spaces in them do not split the command.
    const std::string command = std::string("\"") + STRIKE_SAVETOOL + "\" dump \"" + FilePath() + "\"";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string dump;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) dump.append(buffer, n);
    // The exit status is checked before the text, and whatever the tool printed is shown if it
    // failed.
    ASSERT_EQ(pclose(pipe), 0) << dump;

    // The whole text is compared, layout included. Maps appear as lists of key and value pairs, so
    // a muzzle with index 2 fitted reads as 1 paired with 2. A field without a value is null,
    // while an empty list is [].
    EXPECT_EQ(dump, R"({
  "type": "PlayerInventory",
  "value": {
    "PlayerWeapons": [
      {
        "Weapon": {
          "m_Value0": 1,
          "m_Value1": 0,
          "m_Value2": 0,
          "m_Value3": 1
        },
        "ActiveAttachmentsIndex": null,
        "BuyedAttachmentsAccessoriess": null
      },
      {
        "Weapon": {
          "m_Value0": 1,
          "m_Value1": 0,
          "m_Value2": 0,
          "m_Value3": 2
        },
        "ActiveAttachmentsIndex": null,
        "BuyedAttachmentsAccessoriess": null
      },
      {
        "Weapon": {
          "m_Value0": 1,
          "m_Value1": 0,
          "m_Value2": 0,
          "m_Value3": 3
        },
        "ActiveAttachmentsIndex": [
          [
            1,
            2
          ]
        ],
        "BuyedAttachmentsAccessoriess": [
          [
            1,
            [
              2
            ]
          ]
        ]
      }
    ],
    "PlayerSelectedWeapons": [
      {
        "m_Value0": 1,
        "m_Value1": 0,
        "m_Value2": 0,
        "m_Value3": 1
      },
      {
        "m_Value0": 1,
        "m_Value1": 0,
        "m_Value2": 0,
        "m_Value3": 3
      }
    ],
    "AmmunitionData": {
      "Grenades": [
        [
          {
            "m_Value0": 2,
            "m_Value1": 0,
            "m_Value2": 0,
            "m_Value3": 1
          },
          3
        ]
      ],
      "Grenade": {
        "m_Value0": 2,
        "m_Value1": 0,
        "m_Value2": 0,
        "m_Value3": 1
      },
      "AIDsPacks": [
        [
          {
            "m_Value0": 3,
            "m_Value1": 0,
            "m_Value2": 0,
            "m_Value3": 1
          },
          4
        ]
      ],
      "AIDPack": {
        "m_Value0": 3,
        "m_Value1": 0,
        "m_Value2": 0,
        "m_Value3": 1
      },
      "BuyedKnifes": [],
      "CurrentKnife": {
        "m_Value0": 0,
        "m_Value1": 0,
        "m_Value2": 0,
        "m_Value3": 0
      },
      "PlayerBackpack": {
        "BuyedBackpacks": null,
        "CurrentBackpack": {
          "m_Value0": 0,
          "m_Value1": 0,
          "m_Value2": 0,
          "m_Value3": 0
        },
        "BackPackItems": null
      },
      "PlayerAmmunationClothes": {
        "BuyedBoots": null,
        "CurrentBoots": {
          "m_Value0": 0,
          "m_Value1": 0,
          "m_Value2": 0,
          "m_Value3": 0
        },
        "BuyedBodyArmor": null,
        "CurrentBodyArmor": {
          "m_Value0": 0,
          "m_Value1": 0,
          "m_Value2": 0,
          "m_Value3": 0
        }
      }
    },
    "Money": 650,
    "TutorialState": false
  }
}
)");
}
#endif

} // namespace
} // namespace game::test
