// Switching the armoury screen between the shop and the workshop.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/armoury/WeaponShopUI.h"

namespace game::test {
namespace {

// Runs the states one after another on the same screen. State 7 matches neither panel, so both
// must be hidden, while the buttons and texts are still reset.
TEST(WeaponShopUITest, EachStateShowsOnlyItsPanelAndUnbindsTheButtons) {
    engine::testing::HeadlessWorld w;
    auto* ui = engine::GameObject::Create("Screen")->AddComponent<WeaponShopUI>();
    std::vector<engine::Button*> buttons;
    int clicks = 0;
    // Walks pointers to the screen's own references, so each new button is both assigned to its
    // field and kept in the list for the checks.
    for (engine::Ref<engine::Button>* b :
         {&ui->Previous, &ui->Next, &ui->Buy, &ui->GoShop, &ui->Modify, &ui->AttachAccess}) {
        buttons.push_back(engine::GameObject::Create("Button")->AddComponent<engine::Button>());
        *b = buttons.back();
    }
    ui->_price = engine::GameObject::Create("Price")->AddComponent<engine::Text>();
    ui->_amount = engine::GameObject::Create("Amount")->AddComponent<engine::Text>();
    ui->_weapons = engine::GameObject::Create("Weapons");
    ui->_attachments = engine::GameObject::Create("Attachments");
    struct Case {
        const char* name;
        int state;
        bool weapons, attachments;
    };
    for (const Case& t :
         {Case{"shop", 0, true, false}, Case{"workshop", 1, false, true}, Case{"unknown", 7, false, false}}) {
        SCOPED_TRACE(t.name);
        // Sets the buttons up again for each case, because the previous switch hid and unbound
        // them. Without this, the later cases would pass even if SwitchStateTo did nothing to the
        // buttons.
        for (engine::Button* b : buttons) {
            b->gameObject()->SetActive(true);
            b->onClick.AddListener([&clicks] { ++clicks; });
        }
        ui->_price->text = "900$";
        ui->SwitchStateTo(t.state);
        for (engine::Button* b : buttons) {
            EXPECT_FALSE(b->gameObject()->activeSelf());
            // Invokes the event directly, so a listener that was left bound would be counted even
            // though its button is hidden.
            b->onClick.Invoke();
        }
        EXPECT_EQ(clicks, 0);
        EXPECT_EQ(ui->_price->text, "0$");
        EXPECT_EQ(ui->_amount->text, "0/0");
        EXPECT_FALSE(ui->_price->gameObject()->activeSelf());
        EXPECT_EQ(ui->_weapons->activeSelf(), t.weapons);
        EXPECT_EQ(ui->_attachments->activeSelf(), t.attachments);
    }
}

} // namespace
} // namespace game::test
