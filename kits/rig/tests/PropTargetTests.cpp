#include "kits/rig/tests/PropFixture.h"

namespace kits::rig::testing {
namespace {
using engine::Vector3;

class TargetTest : public PropTest {
protected:
    void SetUp() override {
        engine::GameObject* stand = engine::GameObject::Create("Stand");
        hinge = engine::GameObject::Create("Hinge", stand->transform());
        engine::GameObject* board = Box("Board", {0, 1, 0}, {1, 1, 0.1f});
        board->transform()->SetParent(hinge->transform());
        board->SetTag("Target");
        auto* source = board->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        target = board->AddComponent<Target>();
        target->pivot = hinge->transform();
        target->fallDuration = 0.2f;
        target->riseDelay = 1;
        target->riseDuration = 0.4f;
        target->hitClip = hitClip.get();
        target->riseClip = riseClip.get();
        target->Awake(); // again, with its pivot and sounds
    }
    Vector3 BoardUp() const { return hinge->transform()->up(); }

    std::unique_ptr<engine::AudioClip> hitClip = Clip("clang", 0.5f);
    std::unique_ptr<engine::AudioClip> riseClip = Clip("creak", 0.1f);
    engine::GameObject* hinge = nullptr;
    Target* target = nullptr;
};

struct TargetMoment {
    float at; // seconds since the hit
    Target::State state;
    bool hit;
    float upright; // the board's up vector's height: 1 standing, 0 flat on its back
};

TEST_F(TargetTest, FallsWhenHitAndRisesAfterItsDelay) {
    Steps(2);
    EXPECT_NEAR(BoardUp().y, 1, 1e-4f);
    target->TakeDamage(Hit(0)); // a hit that does no damage leaves it standing
    Steps(1);
    EXPECT_EQ(target->state(), Target::State::Up);

    target->isHit = true;
    const TargetMoment moments[] = {
        {0.1f, Target::State::Falling, true, -1}, {0.3f, Target::State::Down, true, 0},
        {1.1f, Target::State::Down, true, 0},     {1.3f, Target::State::Rising, true, -1},
        {1.8f, Target::State::Up, false, 1},
    };
    float elapsed = 0;
    bool checkedSound = false;
    for (const TargetMoment& m : moments) {
        SCOPED_TRACE(m.at);
        Seconds(m.at - elapsed);
        elapsed = m.at;
        if (!checkedSound) {
            EXPECT_TRUE(target->audioSource->isPlaying()); // the clang of the hit
            checkedSound = true;
        }
        EXPECT_EQ(target->state(), m.state);
        EXPECT_EQ(target->isHit, m.hit);
        if (m.upright >= 0) EXPECT_NEAR(BoardUp().y, m.upright, 1e-3f);
        else EXPECT_TRUE(BoardUp().y > 0.01f && BoardUp().y < 0.99f);
        // Shots at a fallen board change nothing.
        if (m.state == Target::State::Down) target->TakeDamage(Hit(20));
    }
    // Tipped backwards about its hinge, and standing again: it can be hit once more.
    target->isHit = true;
    Seconds(0.3f);
    EXPECT_EQ(target->state(), Target::State::Down);
    EXPECT_NEAR(std::fabs(BoardUp().z), 1, 1e-3f);
}

} // namespace
} // namespace kits::rig::testing
