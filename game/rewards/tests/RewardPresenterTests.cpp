/*
 * Tests the cards that announce a reward: what they show, how long they stay and how they return
 * to the pool. ShowReward takes pairs of a count and an element, and the world's frames then run
 * each card's timer until it is hidden. Card time is game time, so the frame length passed to each
 * step decides when cards go.
 */
#include "game/rewards/RewardPresenter.h"

#include "engine/core/Time.h"
#include "game/rewards/tests/CardFixture.h"
#include "game/rewards/tests/RewardsFixture.h"

#include <string>

namespace game::test {
namespace {

class RewardPresenterTest : public RewardsTest {
protected:
    RewardPresenterTest() { EndTutorial(0); }

    // Returns the visible cards in the order of the active list, which the tests compare with the
    // order of the pairs.
    std::vector<RewardPresenterElement*> Shown() const {
        std::vector<RewardPresenterElement*> cards;
        for (const auto& card : *presenter->ActiveCards())
            if (card && card->gameObject()->activeSelf()) cards.push_back(card.get());
        return cards;
    }
    // Finds the child by name without a null check, so the card template must have a Count child
    // with a Text.
    static std::string CountText(RewardPresenterElement* card) {
        return card->gameObject()->transform()->Find("Count")->gameObject()->GetComponent<engine::Text>()->text;
    }
    static const engine::Sprite* IconOf(RewardPresenterElement* card) {
        return card->gameObject()->transform()->Find("Icon")->gameObject()->GetComponent<engine::Image>()->sprite;
    }

    // Three separate objects told apart by address; their contents play no part.
    engine::Sprite moneyIcon, fragIcon, pistolIcon;
    // Runs after the base fixture is built, so the world already exists when the presenter is
    // made.
    RewardPresenter* presenter = MakePresenter(2);
};

TEST_F(RewardPresenterTest, EachPairWithAnElementPopsOneCardAtOnceInListOrder) {
    money->_icon = &moneyIcon;
    frag->_icon = &fragIcon;
    pistol->_icon = &pistolIcon;
    w.Step();
    // The second pair has no element and is skipped without leaving a gap: +2 follows +500
    // directly.
    presenter->ShowReward({{500, money.get()}, {0, nullptr}, {2, frag.get()}, {1, pistol.get()}});
    const std::vector<RewardPresenterElement*> cards = Shown();
    ASSERT_EQ(cards.size(), 3u) << "the pool grows past its two preloaded cards";
    const struct {
        const char* count;
        const engine::Sprite* icon;
    } expected[] = {{"+500", &moneyIcon}, {"+2", &fragIcon}, {"+1", &pistolIcon}};
    for (size_t i = 0; i < cards.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(CountText(cards[i]), expected[i].count);
        EXPECT_EQ(IconOf(cards[i]), expected[i].icon);
    }
    EXPECT_EQ(player->Money(), 0) << "showing pays nothing";
}

// With the show time of 3 the card's timer finishes on the fourth tick; one more second later the card
// goes back to the pool: between 4 and 5 seconds of game time after it appeared.
TEST_F(RewardPresenterTest, CardsHideOneSecondAfterTheirTimerFinishes) {
    struct Case {
        const char* name;
        float dt;
    };
    const Case cases[] = {
        {"quarter-second frames", 0.25f}, {"sixtieth frames", 1.0f / 60}, {"whole-second frames", 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.Step(c.dt);
        presenter->ShowReward({{100, money.get()}, {1, frag.get()}, {1, bandage.get()}});
        const float shownAt = engine::Time::time();
        ASSERT_EQ(Shown().size(), 3u);
        // Negative means not hidden yet. If the cards never go, it stays -1 and the lower bound
        // below fails.
        float hiddenAt = -1;
        // At a sixtieth of a second, 1000 frames cover over 16 seconds, far more than the 5 or so
        // a card needs.
        for (int frame = 0; frame < 1000 && hiddenAt < 0; ++frame) {
            w.Step(c.dt);
            const size_t shown = Shown().size();
            ASSERT_TRUE(shown == 3 || shown == 0) << "the cards of one reward go together";
            if (shown == 0) hiddenAt = engine::Time::time();
        }
        const float after = hiddenAt - shownAt;
        EXPECT_GE(after, 4.0f - 1e-3f);
        // Hiding is noticed only at the end of a frame, so one frame length is allowed on top:
        // 5.25 seconds for quarter-second frames, 6 for whole-second ones. The small term absorbs
        // rounding.
        EXPECT_LE(after, 5.0f + c.dt + 1e-3f);
        EXPECT_EQ(presenter->ActiveCards()->size(), 0u);
    }
}

TEST_F(RewardPresenterTest, HiddenCardsAreUsedAgain) {
    w.Step();
    presenter->ShowReward({{1, money.get()}});
    // Six one-second frames reach the longest time a card may stay at that frame length.
    w.RunFrames(6, 1.0f);
    ASSERT_TRUE(Shown().empty());
    presenter->ShowReward({{7, frag.get()}, {3, bandage.get()}});
    ASSERT_EQ(Shown().size(), 2u);
    // A reused card must carry the new count, not the +1 it may have shown before.
    EXPECT_EQ(CountText(Shown()[0]), "+7");
    EXPECT_EQ(CountText(Shown()[1]), "+3");
    EXPECT_EQ(presenter->transform()->childCount(), 2) << "no card is made beyond the two preloaded";
}

} // namespace
} // namespace game::test
