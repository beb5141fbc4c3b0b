/*
 * Checks that on/off objects keep their state across a save and a restore, matched by UUID. Level
 * builds a registry of markers, each sharing its object with a Toggle. The registry's Save reads
 * the state of each object, and its Load passes matching states back through Change, which Toggle
 * records. Comparing those records shows whether and how often a restore arrived, not just the
 * state it left behind.
 */
#include "engine/core/GameObject.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "game/core/RunReset.h"
#include "game/interaction/ChanagableEnvironmentScene.h"
#include "game/interaction/Changable.h"
#include "game/interaction/Door.h"
#include "game/interaction/IChangable.h"
#include "game/persistence/SaveRecords.h"
#include "game/persistence/SaveSystem.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace engine;
using namespace game;

namespace {

// An on/off object that records every restore it receives.
struct Toggle : Component, IChangable {
    bool on = false;
    std::vector<bool> changes;
    bool IsActive() const override { return on; }
    void Change(bool state) override {
        on = state;
        changes.push_back(state);
    }
};

// Three different ids, told apart by their last digit, spelled in lower case, upper case and
// braces so that the tests using them also cover those spellings.
constexpr const char* kIds[] = {"3f2504e0-4f89-11d3-9a0c-0305e82c3301", "3F2504E0-4F89-11D3-9A0C-0305E82C3302",
                                "{3f2504e0-4f89-11d3-9a0c-0305e82c3303}"};

// One level scene: a registry listing markers with the given UUID texts.
struct Level {
    explicit Level(const std::vector<std::string>& ids) {
        GameObject* root = GameObject::Create("Environment");
        registry = root->AddComponent<ChanagableEnvironmentScene>();
        for (const std::string& id : ids) {
            GameObject* go = GameObject::Create("Object");
            // Inactive during set-up, so that _sGuid is filled in before the marker wakes.
            go->SetActive(false);
            toggles.push_back(go->AddComponent<Toggle>());
            auto* marker = go->AddComponent<Changable>();
            marker->_sGuid = id;
            go->SetActive(true);
            registry->_changableObjects.emplace_back(marker);
        }
    }
    std::vector<bool> Changes(size_t i) const { return toggles[i]->changes; }

    ChanagableEnvironmentScene* registry = nullptr;
    // Same order as the ids given to the constructor, so index i means the same object here and in
    // the registry.
    std::vector<Toggle*> toggles;
};

class ChangableTest : public ::testing::Test {
protected:
    // The member w is built before this body runs, so the reset already has a world.
    ChangableTest() { game::ResetForNewRun(); }
    engine::testing::HeadlessWorld w;
};

TEST_F(ChangableTest, UuidTexts) {
    const struct {
        const char* text;
        bool parsed;
    } cases[] = {
        {"3f2504e0-4f89-11d3-9a0c-0305e82c3301", true},   {"3F2504E0-4F89-11D3-9A0C-0305E82C3301", true},
        {"{3f2504e0-4f89-11d3-9a0c-0305e82c3301}", true}, {"3f2504e04f8911d39a0c0305e82c3301", true},
        {"3f2504e0-4f89-11d3-9a0c-0305e82c330", false},   {"3f2504e0-4f89-11d3-9a0c-0305e82c33011", false},
        {"3f2504e04f8911d39a0c0305e82c33zz", false},      {"not a uuid", false},
    };
    // The accepted spellings differ only in case, braces and dashes and must give this one value.
    // The rejected ones have a digit too few, a digit too many, letters outside hexadecimal, or no
    // UUID form at all.
    const Uuid expected = *Uuid::Parse("3f2504e0-4f89-11d3-9a0c-0305e82c3301");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Level level({c.text});
        const Uuid& id = level.registry->_changableObjects[0]->GUID();
        EXPECT_EQ(id == expected, c.parsed);
        if (!c.parsed) {
            EXPECT_EQ(id, Uuid{}); // kept under the all-zero identity
        }
    }
}

TEST_F(ChangableTest, SaveListsEveryObjectInOrder) {
    Level level({kIds[0], kIds[1], kIds[2]});
    level.toggles[1]->on = true;
    const std::vector<ChangableObjectData> saved = level.registry->Save();
    ASSERT_EQ(saved.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(saved[i].ID, *Changable::ParseId(kIds[i]));
        // Only toggle 1 was switched on, so the saved states read false, true, false.
        EXPECT_EQ(saved[i].State, i == 1);
    }
}

TEST_F(ChangableTest, LoadIntoAFreshSceneThroughTheLevelFile) {
    // Lives outside the block so that the second level gets its state only from what was read back
    // from the file.
    std::optional<EpisodeData> read;
    {
        Level first({kIds[0], kIds[1], kIds[2]});
        first.toggles[1]->on = true;
        EpisodeData data;
        data.SceneChangableEnvironment = first.registry->Save();
        ASSERT_TRUE(SaveSystem<EpisodeData>::Save("ChangableLevel", data));
        read = SaveSystem<EpisodeData>::Load("ChangableLevel");
    }
    // Both optionals have to hold a value, as the Load below dereferences the outer one.
    ASSERT_TRUE(read && read->SceneChangableEnvironment);
    Level fresh({kIds[0], kIds[1], kIds[2]});
    fresh.registry->Load(read->SceneChangableEnvironment);
    // Objects saved as off receive an explicit false; they are not skipped.
    EXPECT_EQ(fresh.Changes(0), (std::vector<bool>{false}));
    EXPECT_EQ(fresh.Changes(1), (std::vector<bool>{true}));
    EXPECT_EQ(fresh.Changes(2), (std::vector<bool>{false}));
}

TEST_F(ChangableTest, EmptyMissingAndUnknownEntriesChangeNothing) {
    const struct {
        const char* name;
        std::optional<std::vector<ChangableObjectData>> data;
    } cases[] = {
        {"no list", std::nullopt},
        {"empty list", std::vector<ChangableObjectData>{}},
        {"unknown id", std::vector<ChangableObjectData>{{*Changable::ParseId(kIds[2]), true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Level level({kIds[0], kIds[1]});
        level.registry->Load(c.data);
        // An empty record means Change was not called at all, not even with false.
        EXPECT_TRUE(level.Changes(0).empty());
        EXPECT_TRUE(level.Changes(1).empty());
    }
}

TEST_F(ChangableTest, DuplicatesAndTheZeroIdentityTakeEveryMatchSoTheLastDecides) {
    Level level({kIds[0], kIds[0], "", ""});
    const Uuid id = *Changable::ParseId(kIds[0]);
    // Entries are applied in list order, each to both markers that carry its id. Toggles 0 and 1
    // therefore get true from the first entry and false from the third, and end up off.
    level.registry->Load(std::vector<ChangableObjectData>{{id, true}, {Uuid{}, true}, {id, false}, {Uuid{}, false}});
    EXPECT_EQ(level.Changes(0), (std::vector<bool>{true, false}));
    EXPECT_EQ(level.Changes(1), (std::vector<bool>{true, false}));
    EXPECT_EQ(level.Changes(2), (std::vector<bool>{true, false}));
    EXPECT_EQ(level.Changes(3), (std::vector<bool>{true, false}));
    EXPECT_FALSE(level.toggles[0]->on);
    EXPECT_EQ(level.registry->Save()[2].ID, Uuid{});
}

TEST_F(ChangableTest, ADoorComesBackOpen) {
    GameObject* go = GameObject::Create("Gate");
    go->SetActive(false);
    auto* door = go->AddComponent<Door>();
    auto* marker = go->AddComponent<Changable>();
    marker->_sGuid = kIds[0];
    go->SetActive(true);
    door->Interact(std::nullopt);
    const ChangableObjectData data = marker->GetData();
    EXPECT_TRUE(data.State);
    // The door is shut again first, so that finding it open afterwards can only be the work of
    // RestoreData.
    door->Change(false);
    marker->RestoreData(data);
    EXPECT_TRUE(door->IsActivated());
}

} // namespace
