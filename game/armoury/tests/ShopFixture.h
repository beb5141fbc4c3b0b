/*
 * Builds a complete shop and workshop screen and gives tests the means to drive it. The
 * constructor fills the weapon containers, then creates the profile, then an inactive screen whose
 * widgets are wired to the browser and the workshop. Tests set up money and weapons on the
 * profile, wake the screen with Open, press buttons with Click and read the outcome through Shown
 * and Displayed. The browser and the workshop share the next, previous, buy and select buttons and
 * hold references to each other, so the same click can mean different things depending on which is
 * in charge.
 */
#pragma once
// The armoury screen built in code: a profile with money, two categories (pistols with one weapon,
// rifles with three) whose templates are weapons with attachments, category buttons with sockets, the
// shop's and the workshop's buttons sharing next / previous / buy / select as the authored screen does.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/armoury/SelectCategory.h"
#include "game/armoury/WeaponModify.h"
#include "game/armoury/WeaponShopBrowser.h"
#include "game/armoury/WeaponView3D.h"
#include "game/armoury/tests/ArmouryWeapon.h"
#include "game/core/RunReset.h"
#include "game/player/Player.h"
#include "game/shop/WeaponDataContainer.h"

namespace game::test {

class ShopTest : public ::testing::Test {
protected:
    // Puts the reset into a constructor so that it can run while the fixture's members are being
    // initialised. The body of ShopTest() would be too late, as the world already exists by then.
    struct FreshRun {
        FreshRun() { ResetForNewRun(); }
    };

    ShopTest() {
        // The pistol has one scope and no grips, which gives tests a list of one and an empty
        // list. Guids differ between weapons so the profile can tell them apart.
        pistols._weaponsContainer = {MakeWeapon("Pistol", {1, 1, 1, 1}, 300, {.scopes = 1, .grips = 0})};
        // RifleA has four scopes. AddItem prices an item at 100 times its index, so they cost
        // nothing, 100, 200 and 300.
        rifles._weaponsContainer = {MakeWeapon("RifleA", {2, 2, 2, 1}, 900, {.scopes = 4}),
                                    MakeWeapon("RifleB", {2, 2, 2, 2}, 2400, {}),
                                    MakeWeapon("RifleC", {2, 2, 2, 3}, 5000, {})};

        profile = engine::GameObject::Create("Profile")->AddComponent<Player>();
        // The default weapon is set before Init and needs the pistol container filled above. The
        // profile therefore starts with the pistol, and tests add a rifle themselves.
        profile->_defaultWeapons = {pistols.GetWeaponData(0)};
        profile->Init();
        profile->TutorialEnded();

        screen = engine::GameObject::Create("Screen");
        screen->SetActive(false); // woken whole, as a scene is
        weaponPanel = engine::GameObject::Create("WeaponPanel", screen->transform());
        goLevels = engine::GameObject::Create("GoLevels", screen->transform());
        attachmentsPanel = engine::GameObject::Create("Attachments", screen->transform());
        attachmentsPanel->SetActive(false);
        next = MakeButton("Next");
        previous = MakeButton("Previous");
        buy = MakeButton("Buy");
        buyLabel = engine::GameObject::Create("Label", buy->transform())->AddComponent<engine::Text>();
        select = MakeButton("Select");
        modifyButton = MakeButton("Modify");
        counter = engine::GameObject::Create("Counter", screen->transform())->AddComponent<engine::Text>();
        fitted = engine::GameObject::Create("Fitted", screen->transform());
        goShop = engine::GameObject::Create("GoShop", screen->transform());
        // Back sits under GoShop, and the workshop is handed just the parent, so showing or hiding
        // GoShop takes the button along with it.
        back = engine::GameObject::Create("Back", goShop->transform())->AddComponent<engine::Button>();
        workshopPrice = engine::GameObject::Create("Price", screen->transform())->AddComponent<engine::Text>();

        pistolButton = MakeCategory("PistolsButton", pistols);
        rifleButton = MakeCategory("RiflesButton", rifles);

        engine::GameObject* system = engine::GameObject::Create("Systems", screen->transform());
        modify = system->AddComponent<WeaponModify>();
        modify->_next = next;
        modify->_previous = previous;
        modify->_buyButton = buy;
        modify->_selectButton = select;
        modify->_goShopButton = goShop;
        modify->_price = workshopPrice;
        modify->_attachments = attachmentsPanel;
        modify->_selected = fitted;
        // The first element is spelled std::pair to fix the type of the list, which lets the
        // others be plain braces. Each image reference is filled through its address.
        for (auto [image, name] : {std::pair{&modify->_scopes, "Scopes"},
                                   {&modify->_supressors, "Muzzles"},
                                   {&modify->_grips, "Grips"},
                                   {&modify->_laserAndFlashlights, "Lasers"}})
            *image = engine::GameObject::Create(name, screen->transform())->AddComponent<engine::Image>();
        modify->_defaultSprite = tabDefault.get();
        modify->_activeSprite = tabActive.get();

        browser = system->AddComponent<WeaponShopBrowser>();
        browser->_pistolContainer = &pistols;
        browser->_weaponModifySystem = modify;
        // The sockets are read from the category buttons, so both MakeCategory calls must come
        // first. Sockets and category buttons are listed in the same order, pistols and then
        // rifles.
        browser->_sockets = {pistolButton->_socket, rifleButton->_socket};
        // These are the same button objects the workshop was given above. Giving the browser
        // copies of its own would let tests miss a click that reaches the wrong one of the two.
        browser->_next = next;
        browser->_previous = previous;
        browser->_buyButton = buy;
        browser->_modifyButton = modifyButton;
        browser->_select = select;
        browser->_countAndCurrentIndex = counter;
        browser->_weapon = weaponPanel;
        browser->_goLevels = goLevels;
        browser->_categoryButtons = {pistolButton, rifleButton};
        // The link back can be set just here, because the workshop is created before the browser.
        modify->weaponShopBrowser = browser;
        view = system->AddComponent<WeaponView3D>();
    }
    // Runs the same reset after the test as before it, so what a test leaves in shared state does
    // not reach tests outside this fixture.
    ~ShopTest() override { ResetForNewRun(); }

    // Returns a plain pointer while the fixture keeps ownership. Each WeaponData has its own
    // allocation, so earlier pointers stay valid when the vector grows.
    const WeaponData* MakeWeapon(const std::string& name, Guid guid, int price, AttachmentCounts counts) {
        auto data = std::make_unique<WeaponData>();
        data->_guid = guid;
        data->_price = price;
        data->_nameLocalizationKey = "Weapon." + name;
        data->_weaponReference =
            std::make_shared<engine::Template>(name, [this, counts, name](engine::Transform* parent) {
                return BuildWeapon(parent, counts, sprites, name.c_str())->gameObject();
            });
        weapons.push_back(std::move(data));
        return weapons.back().get();
    }

    // Needs the screen to exist already, as the button becomes its child.
    engine::Button* MakeButton(const char* name) {
        engine::GameObject* go = engine::GameObject::Create(name, screen->transform());
        go->AddComponent<engine::Image>();
        return go->AddComponent<engine::Button>();
    }

    // The socket is created outside the screen, so the screen's inactive state does not cover it.
    // The category keeps the container's address, so a container passed in must live as long as
    // the button; the fixture's two members do.
    SelectCategory* MakeCategory(const char* name, const WeaponDataContainer& container) {
        engine::GameObject* socket = engine::GameObject::Create(std::string(name) + "Socket");
        sockets.push_back(socket);
        engine::GameObject* go = engine::GameObject::Create(name, screen->transform());
        go->AddComponent<engine::Image>()->sprite = categoryDefault.get();
        go->AddComponent<engine::Button>();
        auto* category = go->AddComponent<SelectCategory>();
        category->_socket = socket->transform();
        category->_container = &container;
        category->_activeSprite = categoryActive.get();
        return category;
    }

    // This is when the screen first becomes active, so profile changes that the screen should see
    // on waking belong before this call.
    void Open() { screen->SetActive(true); }
    // Fires the event directly and does not look at whether the button is visible. Tests use this
    // to press a hidden button and check that nothing happens.
    static void Click(engine::Button* b) { b->onClick.Invoke(); }
    // Reads the object's own flag and ignores its parents: Back reports true even while GoShop
    // above it is hidden.
    static bool Shown(const engine::Component* c) { return c->gameObject()->activeSelf(); }
    static bool Shown(const engine::GameObject* o) { return o->activeSelf(); }
    // Null when the browser has no weapon on show, so callers that dereference the result must
    // have opened a category first.
    WeaponAttachmentManager* Displayed() const {
        engine::GameObject* o = browser->CurrentActiveWeapon();
        return o ? o->GetComponent<WeaponAttachmentManager>() : nullptr;
    }

    // Must stay the first member. Members are initialised in the order they are declared, and this
    // one resets the run before the world below it is built.
    FreshRun fresh;
    engine::testing::HeadlessWorld w;
    AttachmentSprites sprites;
    std::unique_ptr<engine::Sprite> categoryDefault = engine::Sprite::CreateSolid(1, 1, engine::Color::gray());
    std::unique_ptr<engine::Sprite> categoryActive = engine::Sprite::CreateSolid(1, 1, engine::Color::yellow());
    std::unique_ptr<engine::Sprite> tabDefault = engine::Sprite::CreateSolid(1, 1, engine::Color::gray());
    std::unique_ptr<engine::Sprite> tabActive = engine::Sprite::CreateSolid(1, 1, engine::Color::green());
    // Owns the weapon data; the containers and the profile are given plain pointers into it.
    std::vector<std::unique_ptr<WeaponData>> weapons;
    WeaponDataContainer pistols;
    WeaponDataContainer rifles;
    Player* profile = nullptr;
    engine::GameObject* screen = nullptr;
    engine::GameObject* weaponPanel = nullptr;
    engine::GameObject* goLevels = nullptr;
    engine::GameObject* attachmentsPanel = nullptr;
    engine::GameObject* fitted = nullptr;
    engine::GameObject* goShop = nullptr;
    std::vector<engine::GameObject*> sockets;
    engine::Button *next = nullptr, *previous = nullptr, *buy = nullptr, *select = nullptr, *modifyButton = nullptr,
                   *back = nullptr;
    engine::Text *buyLabel = nullptr, *counter = nullptr, *workshopPrice = nullptr;
    SelectCategory *pistolButton = nullptr, *rifleButton = nullptr;
    WeaponModify* modify = nullptr;
    WeaponShopBrowser* browser = nullptr;
    WeaponView3D* view = nullptr;
};

} // namespace game::test
