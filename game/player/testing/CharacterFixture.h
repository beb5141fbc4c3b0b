// A first-person player as the template builds it: capsule, movement, health, damage and the
// character; world and weapon cameras; the arms (animator and clip events) holding the inventory; a
// profile with grenades and aid packs; the desktop bindings of the content on a real input system.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/EngineTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputBindingLoader.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/core/GameFlowEvents.h"
#include "game/core/RunReset.h"
#include "game/player/CameraLook.h"
#include "game/player/Character.h"
#include "game/player/Player.h"
#include "game/player/PlayerDamage.h"
#include "game/player/PlayerHealth.h"
#include "game/player/testing/Catalogue.h"
#include "kits/rig/CharacterAnimationEvents.h"
#include "kits/rig/Inventory.h"
#include "kits/rig/Movement.h"
#include "kits/rig/Muzzle.h"
#include "kits/rig/RigTypes.h"
#include "kits/rig/Weapon.h"

namespace game::test {

// Opens the input gate as the flow hub does when it is created.
struct FlowGate : GameFlowEvents {
    // The gate opens through the inherited Lock(), which a test can reach only by deriving from
    // GameFlowEvents. The gate is static state, so it stays open until ResetForNewRun() closes it
    // again.
    static void Open() { Lock(); }
};

// Settings that Arm() copies onto one weapon. Tests fill it with designated initializers, which
// must follow the declaration order, so keep the order when adding a field. The rate is in rounds
// per minute: 600 gives 60 / 600 = 0.1 s between shots, 480 gives 0.125 s.
struct WeaponSetup {
    int magazine = 10;
    int rate = 600;
    bool automatic = false;
    bool boltAction = false;
    bool cycledReload = false;
    bool autoReload = false;
    float autoReloadDelay = 0.25f;
};

// A test gets a wired but sleeping player from the constructor, adds or changes what it needs, and
// then calls Begin(), which wakes the body and puts weapons in hand. Time moves only through
// Frames() and Click().
class CharacterTest : public ::testing::Test {
protected:
    // Per-frame time that adds up exactly in binary floating point.
    static constexpr float kDt = 1.0f / 32.0f;

    // This is a member type, not code in the fixture's constructor body, because members are built
    // before that body runs. As the first member it clears the static game state and registers the
    // asset types before the world and the asset database exist.
    struct FreshRun {
        FreshRun() {
            ResetForNewRun();
            engine::RegisterEngineTypes();
            kits::rig::RegisterRigTypes();
        }
    };

    // Both binding files go into the same input system, the defaults first. The checks are EXPECT
    // because GoogleTest's ASSERT macros return from the function and can't be used in a
    // constructor.
    CharacterTest() : db(STRIKE_CONTENT_DIR) {
        std::string error;
        EXPECT_TRUE(engine::InputBindingLoader::LoadFile(
            std::string(STRIKE_CONTENT_DIR) + "/input/default_bindings.json", input, error))
            << error;
        EXPECT_TRUE(engine::InputBindingLoader::LoadFile(
            std::string(STRIKE_CONTENT_DIR) + "/input/character_bindings.json", input, error))
            << error;

        // A box 1 m high centred at y = -0.5 has its top at y = 0. The capsule below is 1.8 m high
        // with its centre at 0.9 m, so its feet start exactly on the floor.
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->size = {40, 1, 40};

        // The starting stock is set before Init(): two frags and three bandages. The healing
        // amount of 30 is what the aid-pack test calculates with.
        profile = engine::GameObject::Create("Profile")->AddComponent<Player>();
        profile->_defaultGrenadeType = c.frag.get();
        profile->_defaultGrenadeCount = 2;
        profile->_defaultAidPack = c.bandage.get();
        profile->_defaultAidPackCount = 3;
        c.bandage->_healthAmount = 30;
        profile->Init();

        body = engine::GameObject::Create("Player");
        // While the body is inactive its components don't wake, so the cameras, animator,
        // inventory and health can be assigned first. Tests use the same window to add touch
        // controls or a CameraLook before Begin().
        body->SetActive(false); // wakes wired
        body->SetTag("Player");
        auto* cc = body->AddComponent<engine::CharacterController>();
        cc->center = {0, 0.9f, 0};
        cc->height = 1.8f;
        movement = body->AddComponent<kits::rig::Movement>();
        health = body->AddComponent<PlayerHealth>();
        damage = body->AddComponent<PlayerDamage>();
        character = body->AddComponent<Character>();
        // The view is one chain of parents: body, world camera at eye height, weapon camera,
        // holder with the animator, pose, inventory. Turning the world camera therefore carries
        // the arms and the weapons with it.
        engine::GameObject* eyes = engine::GameObject::Create("WorldCamera", body->transform());
        eyes->transform()->SetLocalPosition({0, 1.6f, 0});
        character->cameraWorld = eyes->AddComponent<engine::Camera>();
        engine::GameObject* depth = engine::GameObject::Create("WeaponCamera", eyes->transform());
        character->cameraDepth = depth->AddComponent<engine::Camera>();
        engine::GameObject* holder = engine::GameObject::Create("Holder", depth->transform());
        arms = holder->AddComponent<engine::Animator>();
        holder->AddComponent<kits::rig::CharacterAnimationEvents>();
        character->characterAnimator = arms;
        engine::GameObject* pose = engine::GameObject::Create("Pose", holder->transform());
        inventory = engine::GameObject::Create("Inventory", pose->transform())->AddComponent<kits::rig::Inventory>();
        character->inventory = inventory;
        character->_health = health;
        character->_AIDPAck = c.bandage.get();
    }
    // The gate, the cursor and the time scale are static and would leak into the next test, for
    // example a pause left at time scale 0. This body runs before the members are destroyed, so
    // the world still exists here.
    ~CharacterTest() override {
        ResetForNewRun();
        engine::Cursor::Reset();
        engine::Time::SetTimeScale(1);
    }

    // Weapons made in code (a muzzle at the front), playing the content's rifle controller.
    void Arm(std::vector<WeaponSetup> setups, int held = 0) {
        // The controller is loaded once and shared by every weapon made below, so the reload
        // states that tests look for come from the content and not from code.
        const auto* controller = db.Load<engine::AnimatorController>("assets/weapons/controllers/Rifle");
        ASSERT_NE(controller, nullptr);
        std::vector<std::shared_ptr<const engine::Template>> made;
        for (const WeaponSetup& s : setups) {
            // The setup and the controller are captured by value because the template outlives
            // this loop: Hold() stores it in the fixture, and its function builds a new weapon
            // whenever a copy is made.
            made.push_back(std::make_shared<engine::Template>("Bare", [s, controller](engine::Transform* parent) {
                engine::GameObject* go = engine::GameObject::Create("Bare", parent);
                auto* weapon = go->AddComponent<kits::rig::Weapon>();
                weapon->ammunitionTotal = s.magazine;
                weapon->roundsPerMinutes = s.rate;
                weapon->automatic = s.automatic;
                weapon->boltAction = s.boltAction;
                weapon->cycledReload = s.cycledReload;
                weapon->automaticReloadOnEmpty = s.autoReload;
                weapon->automaticReloadOnEmptyDelay = s.autoReloadDelay;
                weapon->controller = controller;
                engine::GameObject* front = engine::GameObject::Create("Muzzle", go->transform());
                front->transform()->SetLocalPosition({0, 0, 0.5f});
                weapon->muzzle = front->AddComponent<kits::rig::Muzzle>();
                return go;
            }));
        }
        Hold(made, held);
    }

    // Copies of these weapon templates into the inventory, one of them in hand.
    void Hold(const std::vector<std::shared_ptr<const engine::Template>>& weapons, int held) {
        // AddWeapon() takes the template by reference, so the fixture keeps a shared owner of it
        // until the test ends. Init() comes after the loop because the held index counts the
        // weapons already added.
        for (const auto& t : weapons) {
            templates.push_back(t);
            inventory->AddWeapon(*t);
        }
        inventory->Init(held);
    }

    // Wakes the player, fills the inventory as a level does and runs the first frame.
    void Begin(std::vector<WeaponSetup> setups = {WeaponSetup{}}, bool gateOpen = true) {
        // The gate is opened before the body wakes. With gateOpen false it stays as
        // ResetForNewRun() left it, which is closed.
        if (gateOpen) FlowGate::Open();
        body->SetActive(true);
        Arm(std::move(setups));
        // The character reads the equipped weapon here, so this has to follow the inventory's
        // Init() inside Arm(). Tests that call Equip() on the inventory directly must repeat this
        // call.
        character->RefreshWeaponSetup();
        Frames(1);
    }

    // Wakes the player with copies of these weapon templates, the first one held.
    void Begin(const std::vector<std::shared_ptr<const engine::Template>>& weapons) {
        FlowGate::Open();
        body->SetActive(true);
        Hold(weapons, 0);
        character->RefreshWeaponSetup();
        Frames(1);
    }

    // 32 frames are exactly one second of game time at time scale 1.
    void Frames(int n) { w.RunFrames(n, kDt); }
    // Null when nothing is equipped or when the equipped item is not a kits::rig::Weapon. Ammo()
    // turns that into -1, so a missing weapon can't be mistaken for an empty magazine, which reads
    // 0.
    kits::rig::Weapon* Held() const { return dynamic_cast<kits::rig::Weapon*>(inventory->GetEquipped()); }
    int Ammo() const { return Held() ? Held()->GetAmmunitionCurrent() : -1; }
    engine::InputAction& Action(const char* name) {
        engine::InputAction* a = input.FindAction(name);
        EXPECT_NE(a, nullptr) << name;
        return *a;
    }
    // A press and release as a player makes them, one frame each.
    void Click(const char* name) {
        // The frame between press and release lets the character see the button down. A click
        // therefore costs two frames, 1/16 s, which counts in tests that measure delays.
        input.PressAction(Action(name));
        Frames(1);
        input.ReleaseAction(Action(name));
        Frames(1);
    }

    // The declaration order matters: members are built from top to bottom and destroyed in
    // reverse. The reset comes first, and the world comes before the physics and input systems
    // that are constructed on it and must be gone before it.
    FreshRun fresh;
    engine::testing::HeadlessWorld w;
    engine::PhysicsWorld physics{w.world()};
    engine::InputSystem input{w.world()};
    engine::content::AssetDatabase db;
    Catalogue c;
    // These plain pointers refer to components and objects that live in the world, so the fixture
    // never deletes them.
    Player* profile = nullptr;
    engine::GameObject* body = nullptr;
    kits::rig::Movement* movement = nullptr;
    PlayerHealth* health = nullptr;
    PlayerDamage* damage = nullptr;
    Character* character = nullptr;
    engine::Animator* arms = nullptr;
    kits::rig::Inventory* inventory = nullptr;
    std::vector<std::shared_ptr<const engine::Template>> templates;
};

} // namespace game::test
