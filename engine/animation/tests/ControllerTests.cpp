/*
 * Checks animator controllers from validation through loading to playback. Spoiled copies of one
 * small sound controller must each be refused with a fitting message, both directly and through
 * the content loader, while an unchecked one must still play its sound parts. The larger character
 * controller is then built in code and read from a sample file, compared field by field, and run
 * through the same scenarios. In those, the animator plays states over simulated time, and clip
 * events call back into a recording component whose flags and counters the tests read.
 */
#include "engine/animation/AnimationTypes.h"
#include "engine/animation/Animator.h"
#include "engine/animation/tests/ControllerBuilders.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Time.h"
#include "engine/core/testing/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

using namespace engine;
using namespace engine::testing;
using Type = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

namespace {

// ---- validation -----------------------------------------------------------------------------------

struct BadCase {
    // Also becomes the suffix of the test's name, so it must be unique in the list and hold only
    // letters, digits and underscores.
    const char* name;
    // Makes one change to a fresh Valid() controller, reaching its parts by index.
    std::function<void(AnimatorController&)> spoil;
    const char* message; // a fragment of the error
};

// The fault cases address this layout by position: state 0 is Idle with one conditional
// transition, state 1 is Walk with one timed exit. Reordering the states or dropping a transition
// would make those cases spoil the wrong thing or index out of range. No transition here uses Aim
// or Fire; they are declared so that cases can pair a bool or a trigger with a mode that does not
// fit it.
AnimatorController Valid() {
    AnimatorController c;
    c.parameters = {Param("Aim", Type::Bool), Param("Movement", Type::Float), Param("Fire", Type::Trigger)};
    c.layers = {Layer("Base", {State("Idle", 1, true, {}, {When("Walk", {Cond(Mode::Greater, "Movement", 0.1f)})}),
                               State("Walk", 1, true, {}, {ExitTo("Idle", 0.1f)})})};
    return c;
}

class ControllerValidation : public ::testing::TestWithParam<BadCase> {};

// The unspoiled controller must pass first, so that the later refusal can only come from the one
// change. The message is checked as well as the result, because a refusal for some other reason
// would prove nothing about this case.
TEST_P(ControllerValidation, NamesTheFault) {
    AnimatorController good = Valid();
    std::string error;
    ASSERT_TRUE(good.OnLoaded(error)) << error;
    AnimatorController bad = Valid();
    GetParam().spoil(bad);
    EXPECT_FALSE(bad.OnLoaded(error));
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Faults, ControllerValidation,
    ::testing::Values(
        BadCase{"DuplicateParameter", [](auto& c) { c.parameters.push_back(Param("Aim", Type::Float)); }, "'Aim' is declared twice"},
        BadCase{"DuplicateLayer", [](auto& c) { c.layers.push_back(c.layers[0]); }, "layer 'Base' is declared twice"},
        BadCase{"DuplicateState", [](auto& c) { c.layers[0].states.push_back(State("Idle", 1, true)); }, "state 'Idle' is declared twice"},
        BadCase{"UnknownDefaultState", [](auto& c) { c.layers[0].defaultState = "Sleep"; }, "default state 'Sleep'"},
        BadCase{"UnknownDestination", [](auto& c) { c.layers[0].states[1].transitions[0].destinationState = "Run"; }, "transition to 'Run'"},
        BadCase{"UnknownParameter", [](auto& c) { c.layers[0].states[0].transitions[0].conditions[0].parameter = "Speed"; }, "unknown parameter 'Speed'"},
        BadCase{"ModeDoesNotFitBool", [](auto& c) { c.layers[0].states[0].transitions[0].conditions = {Cond(Mode::Greater, "Aim", 0)}; }, "does not fit"},
        BadCase{"EqualsOnFloat", [](auto& c) { c.layers[0].states[0].transitions[0].conditions = {Cond(Mode::Equals, "Movement", 0)}; }, "does not fit"},
        BadCase{"IfNotOnTrigger", [](auto& c) { c.layers[0].states[0].transitions[0].conditions = {Cond(Mode::IfNot, "Fire")}; }, "does not fit"},
        BadCase{"NoWayOut", [](auto& c) { c.layers[0].states[0].transitions[0].conditions.clear(); }, "needs an exit time"},
        BadCase{"NegativeDuration", [](auto& c) { c.layers[0].states[1].transitions[0].duration = -1; }, "zero or more"},
        BadCase{"EventOutsideClip", [](auto& c) { c.layers[0].states[1].clip.events = {Ev(2, "Step")}; }, "state 'Walk': event 'Step'"},
        BadCase{"ZeroLengthClip", [](auto& c) { c.layers[0].states[1].clip.length = 0; }, "clip length"},
        BadCase{"SpeedParameterNotFloat", [](auto& c) { c.layers[0].states[1].speedParameter = "Aim"; }, "speedParameter 'Aim'"},
        BadCase{"LayerWeightOutOfRange", [](auto& c) { c.layers[0].defaultWeight = 2; }, "defaultWeight"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(ControllerLoadingTest, TheContentLoaderRefusesAControllerThatFailsItsChecks) {
    // Must come before Load, which has to turn the type name in the JSON into a record.
    RegisterAnimationTypes();
    HeadlessWorld w;
    std::filesystem::create_directories(w.dataDir() + "/assets");
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before the database reads it.
    std::ofstream(w.dataDir() + "/assets/Broken.json") << R"({"type": "AnimatorController", "fields": {
        "layers": [{"name": "Base", "states": [
            {"name": "Idle", "transitions": [{"destinationState": "Gone", "hasExitTime": true}]}]}]}})";
    content::AssetDatabase db(w.dataDir());
    EXPECT_EQ(db.Load<AnimatorController>("assets/Broken"), nullptr);
    // Fatal on purpose: the next check reads element 0.
    ASSERT_FALSE(db.loadErrors().empty());
    EXPECT_NE(db.loadErrors()[0].ToString().find("transition to 'Gone'"), std::string::npos)
        << db.loadErrors()[0].ToString();
}

TEST(ControllerBindingTest, AnUncheckedControllerPlaysWhatIsSoundAndLogsTheRest) {
    // OnLoaded is never called on this one, so the animator itself meets the bad transition. It is
    // declared before the world and so outlives it, which matters because the animator is given
    // its address.
    AnimatorController c = Valid();
    c.layers[0].states[1].transitions.push_back(ExitTo("Nowhere"));
    HeadlessWorld w;
    // Starts capturing before the controller is assigned, so that messages logged at any point
    // from then on are seen.
    LogCapture log;
    auto* animator = GameObject::Create("A")->AddComponent<Animator>();
    animator->runtimeAnimatorController = &c;
    // 1 is above Idle's threshold of 0.1, so Walk is entered at once with no blend. Walk's exits
    // wait for the end of its 1 second clip, so after 0.5 seconds it is still playing and the
    // transition to Nowhere has not come due; the log entry does not depend on reaching it.
    animator->SetFloat("Movement", 1);
    w.RunFor(0.5f);
    EXPECT_TRUE(animator->IsInState(0, "Walk"));
    EXPECT_TRUE(log.Contains("Nowhere"));
}

// ---- the character's vocabulary -----------------------------------------------------------------------

// Answers the character's animation events the way the character's own component will.
struct CharacterEvents : Component {
    // The test raises a flag when it starts an action, and only the matching end event lowers it,
    // so a lowered flag proves that the event arrived.
    bool holstering = false, reloading = false, throwing = false, meleeing = false, inspecting = false;
    // The magazine starts out shown, so seeing 0 proves the hiding event ran. The counters add up
    // calls, so an event fired twice shows as well as one that was missed.
    int magazineShown = 1, filled = 0, casings = 0, grenades = 0, knife = 0;
    void SetActiveMagazine(int active) { magazineShown = active; }
    // The argument is ignored: a whole magazine (0) and a single round (1) both count as one call.
    void FillAmmunition(int) { ++filled; }
    void EjectCasing() { ++casings; }
    void Grenade() { ++grenades; }
    void SetActiveKnife(int active) { knife = active; }
    void AnimationEndedReload() { reloading = false; }
    void AnimationEndedHolster() { holstering = false; }
    void AnimationEndedGrenadeThrow() { throwing = false; }
    void AnimationEndedMelee() { meleeing = false; }
    void AnimationEndedInspect() { inspecting = false; }
    // Events find their method by name, so each string here must match the functionName used in
    // the controller's clips.
    STRIKE_REFLECT(CharacterEvents, Component) {
        r.Method("SetActiveMagazine", &CharacterEvents::SetActiveMagazine);
        r.Method("FillAmmunition", &CharacterEvents::FillAmmunition);
        r.Method("EjectCasing", &CharacterEvents::EjectCasing);
        r.Method("Grenade", &CharacterEvents::Grenade);
        r.Method("SetActiveKnife", &CharacterEvents::SetActiveKnife);
        r.Method("AnimationEndedReload", &CharacterEvents::AnimationEndedReload);
        r.Method("AnimationEndedHolster", &CharacterEvents::AnimationEndedHolster);
        r.Method("AnimationEndedGrenadeThrow", &CharacterEvents::AnimationEndedGrenadeThrow);
        r.Method("AnimationEndedMelee", &CharacterEvents::AnimationEndedMelee);
        r.Method("AnimationEndedInspect", &CharacterEvents::AnimationEndedInspect);
    }
};

// The same controller as tests/data/CharacterArms.json, through the records that file fills.
AnimatorController CharacterArms() {
    AnimatorController c;
    // The order of parameters counts, since the sample test compares them with the file's by
    // index.
    for (const char* b : {"Reloading", "Holstered", "Aim", "Running", "Crouching", "Bolt Action"})
        c.parameters.push_back(Param(b, Type::Bool));
    for (const char* f : {"Aiming", "Movement", "Horizontal", "Vertical", "Turning", "Leaning Forward", "Leaning Input",
                          "Alpha Action Offset"})
        c.parameters.push_back(Param(f, Type::Float));
    // These start at 1 instead of 0 because Walk and Run take their speed from two of them.
    for (const char* f : {"Aiming Speed Multiplier", "Play Rate Locomotion", "Play Rate Locomotion Forward",
                          "Play Rate Locomotion Sideways", "Play Rate Locomotion Backwards"})
        c.parameters.push_back(Param(f, Type::Float, 1));

    AnimatorState walk = State(
        "Walk", 1, true, {},
        {When("Idle", {Cond(Mode::Less, "Movement", 0.1f)}, 0.2f), When("Run", {Cond(Mode::If, "Running")}, 0.15f)});
    // The builder has no argument for this or for the curves, so both are set here, before the
    // layer below takes its copy of walk. A change made to walk after that would not reach the
    // controller.
    walk.speedParameter = "Play Rate Locomotion Forward";
    // The path names the child object that the fixture creates. Only y moves: 0 at the start,
    // -0.02 at 0.5 seconds and 0 again at 1, so the loop joins without a jump.
    walk.clip.curves = {Curve("Arms", TransformProperty::LocalPosition, std::nullopt,
                              AnimationCurve({{0, 0}, {0.5f, -0.02f}, {1, 0}}))};
    AnimatorState run = State("Run", 0.8f, true, {}, {When("Walk", {Cond(Mode::IfNot, "Running")}, 0.15f)});
    run.speedParameter = "Play Rate Locomotion";
    AnimatorControllerLayer base =
        Layer("Layer Base",
              {State("Idle", 2, true, {}, {When("Walk", {Cond(Mode::Greater, "Movement", 0.1f)}, 0.2f)}), walk, run});
    base.defaultState = "Idle";

    auto def = [] { return State("Default", 1, true); };
    // Holstered drives the way in: Default, then Holster for 0.4 seconds, then Holstered Idle.
    // That last state has no transitions, so the layer rests there until code plays Unholster,
    // which leads back to Default. Default here is written out instead of taken from def() because
    // it needs the transition to Holster.
    AnimatorControllerLayer holster =
        Layer("Layer Holster",
              {State("Default", 1, true, {}, {When("Holster", {Cond(Mode::If, "Holstered")}, 0.1f)}),
               State("Holster", 0.4f, false, {Ev(0.4f, "AnimationEndedHolster")}, {ExitTo("Holstered Idle")}),
               State("Holstered Idle", 1, true), State("Unholster", 0.5f, false, {}, {ExitTo("Default", 0.1f)})});
    // Both full reloads share this opening: magazine hidden at 0.5 seconds, shown at 1.1,
    // ammunition filled at 1.2. Each then appends its own end event at exactly its clip's length,
    // 2 or 2.5 seconds, which keeps the lists in time order.
    const std::vector<AnimationEvent> reloadEvents = {Ev(0.5f, "SetActiveMagazine", 0),
                                                      Ev(1.1f, "SetActiveMagazine", 1), Ev(1.2f, "FillAmmunition", 0)};
    std::vector<AnimationEvent> reload = reloadEvents, reloadEmpty = reloadEvents;
    reload.push_back(Ev(2, "AnimationEndedReload"));
    reloadEmpty.push_back(Ev(2, "SetSlideBack", 0));
    reloadEmpty.push_back(Ev(2.5f, "AnimationEndedReload"));
    // Reload Open, Insert and Close form the cycled reload. Insert loops, and its exit needs both
    // the end of a cycle and Reloading cleared, so a round being inserted is finished before Close
    // begins. The end event sits in Close, not in Insert, so it fires once however many rounds
    // went in.
    AnimatorControllerLayer actions =
        Layer("Layer Actions",
              {def(), State("Reload", 2, false, reload, {ExitTo("Default", 0.1f)}),
               State("Reload Empty", 2.5f, false, reloadEmpty, {ExitTo("Default", 0.1f)}),
               State("Reload Open", 0.6f, false, {}, {ExitTo("Reload Insert")}),
               State("Reload Insert", 0.7f, true, {Ev(0.5f, "FillAmmunition", 1)},
                     {ExitTo("Reload Close", 0, 1, {Cond(Mode::IfNot, "Reloading")})}),
               State("Reload Close", 0.6f, false, {Ev(0.6f, "AnimationEndedReload")}, {ExitTo("Default", 0.1f)}),
               State("Inspect", 3, false, {Ev(3, "AnimationEndedInspect")}, {ExitTo("Default", 0.2f)})});
    // With Bolt Action set, both of Fire's exits hold at the end of the clip, so the conditional
    // one is listed first. With it clear, only the exit to Default holds.
    AnimatorControllerLayer overlay = Layer(
        "Layer Overlay", {def(),
                          State("Fire", 0.25f, false, {Ev(0.02f, "EjectCasing")},
                                {ExitTo("Bolt", 0, 1, {Cond(Mode::If, "Bolt Action")}), ExitTo("Default", 0.05f)}),
                          State("Fire Empty", 0.2f, false, {}, {ExitTo("Default", 0.05f)}),
                          State("Bolt", 0.9f, false, {Ev(0.9f, "AnimationEndedBolt")}, {ExitTo("Default", 0.1f)})});
    // The two arm layers use the same state names and lengths, so one action can be played on
    // both. Only the right arm carries events; adding them here too would release the grenade
    // twice for one throw.
    AnimatorControllerLayer left =
        Layer("Layer Actions Arm Left", {def(), State("Grenade Throw", 1.2f, false, {}, {ExitTo("Default", 0.1f)}),
                                         State("Knife Attack", 0.8f, false, {}, {ExitTo("Default", 0.1f)})});
    AnimatorControllerLayer right =
        Layer("Layer Actions Arm Right",
              {def(),
               State("Grenade Throw", 1.2f, false, {Ev(0.6f, "Grenade"), Ev(1.2f, "AnimationEndedGrenadeThrow")},
                     {ExitTo("Default", 0.1f)}),
               State("Knife Attack", 0.8f, false,
                     {Ev(0, "SetActiveKnife", 1), Ev(0.75f, "SetActiveKnife", 0), Ev(0.8f, "AnimationEndedMelee")},
                     {ExitTo("Default", 0.1f)})});
    // Goes through pointers so that the layers themselves are changed, and must run before the
    // next line copies them into the controller.
    for (AnimatorControllerLayer* l : {&holster, &actions, &overlay, &left, &right}) l->defaultState = "Default";
    // This order sets the layer indices, from base at 0 to right at 5, which LayersAreFoundByName
    // checks.
    c.layers = {base, holster, actions, overlay, left, right};
    return c;
}

// The same scenarios run on the controller built in code and on the sample file the content
// loader reads, so the file keeps saying what the code says.
enum class Source { Code, File };

class CharacterVocabularyTest : public ::testing::TestWithParam<Source> {
protected:
    CharacterVocabularyTest() {
        // Both registrations come before the controller is loaded and the component added. The
        // members below, including the world, are already built when this body runs.
        RegisterAnimationTypes();
        content::TypeRegistry::Get().Register<CharacterEvents>();
        go = GameObject::Create("Character");
        GameObject::Create("Arms", go->transform());
        animator = go->AddComponent<Animator>();
        events = go->AddComponent<CharacterEvents>();
        if (GetParam() == Source::Code) {
            animator->runtimeAnimatorController = &Prepared(built);
        } else {
            animator->runtimeAnimatorController = database.Load<AnimatorController>("CharacterArms");
            // Turns each load error into a test failure with its text, so that a bad sample file
            // explains itself before SetUp finds the null controller.
            for (const content::ContentError& e : database.loadErrors()) ADD_FAILURE() << e.ToString();
        }
    }
    // Done here because a fatal assertion cannot be used in a constructor; failing in SetUp also
    // keeps the test body from running with no controller.
    void SetUp() override { ASSERT_NE(animator->runtimeAnimatorController, nullptr); }

    // The controller and the database are declared before the world, so they are destroyed after
    // it and outlast the animator that points into one of them.
    AnimatorController built = CharacterArms();
    content::AssetDatabase database{std::string(STRIKE_SOURCE_DIR) + "/engine/animation/tests/data"};
    HeadlessWorld w;
    GameObject* go = nullptr;
    Animator* animator = nullptr;
    CharacterEvents* events = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Sources, CharacterVocabularyTest, ::testing::Values(Source::Code, Source::File),
                         [](const auto& info) { return info.param == Source::Code ? "Code" : "File"; });

TEST(CharacterSampleTest, TheFileDescribesTheSameMachineAsTheCode) {
    RegisterAnimationTypes();
    const AnimatorController built = CharacterArms();
    content::AssetDatabase database(std::string(STRIKE_SOURCE_DIR) + "/engine/animation/tests/data");
    const AnimatorController* loaded = database.Load<AnimatorController>("CharacterArms");
    // Fatal, because the pointer is dereferenced next. The size checks below are fatal for a like
    // reason: the loops index both controllers by the same counter.
    ASSERT_NE(loaded, nullptr) << content::JoinErrors(database.loadErrors());
    const AnimatorController& c = *loaded;
    ASSERT_EQ(c.parameters.size(), built.parameters.size());
    for (size_t i = 0; i < c.parameters.size(); ++i) {
        EXPECT_EQ(c.parameters[i].name, built.parameters[i].name);
        EXPECT_EQ(c.parameters[i].type, built.parameters[i].type);
        EXPECT_EQ(c.parameters[i].defaultFloat, built.parameters[i].defaultFloat);
    }
    ASSERT_EQ(c.layers.size(), built.layers.size());
    for (size_t l = 0; l < c.layers.size(); ++l) {
        const auto& a = c.layers[l];
        const auto& b = built.layers[l];
        // Adds the layer's name, and further down the state's, to failure messages that would
        // otherwise show only the differing values.
        SCOPED_TRACE(a.name);
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.defaultState, b.defaultState);
        ASSERT_EQ(a.states.size(), b.states.size());
        for (size_t s = 0; s < a.states.size(); ++s) {
            SCOPED_TRACE(a.states[s].name);
            EXPECT_EQ(a.states[s].name, b.states[s].name);
            EXPECT_EQ(a.states[s].clip.length, b.states[s].clip.length);
            EXPECT_EQ(a.states[s].clip.loop, b.states[s].clip.loop);
            EXPECT_EQ(a.states[s].speedParameter, b.states[s].speedParameter);
            // Only the number of curves is compared, not their keys; the same goes for conditions
            // below. Times and durations are compared exactly, so the file has to give the same
            // decimal values as the code.
            EXPECT_EQ(a.states[s].clip.curves.size(), b.states[s].clip.curves.size());
            ASSERT_EQ(a.states[s].clip.events.size(), b.states[s].clip.events.size());
            for (size_t e = 0; e < a.states[s].clip.events.size(); ++e) {
                EXPECT_EQ(a.states[s].clip.events[e].functionName, b.states[s].clip.events[e].functionName);
                EXPECT_EQ(a.states[s].clip.events[e].time, b.states[s].clip.events[e].time);
                EXPECT_EQ(a.states[s].clip.events[e].intParameter, b.states[s].clip.events[e].intParameter);
            }
            ASSERT_EQ(a.states[s].transitions.size(), b.states[s].transitions.size());
            for (size_t t = 0; t < a.states[s].transitions.size(); ++t) {
                const auto& x = a.states[s].transitions[t];
                const auto& y = b.states[s].transitions[t];
                EXPECT_EQ(x.destinationState, y.destinationState);
                EXPECT_EQ(x.hasExitTime, y.hasExitTime);
                EXPECT_EQ(x.exitTime, y.exitTime);
                EXPECT_EQ(x.duration, y.duration);
                EXPECT_EQ(x.conditions.size(), y.conditions.size());
            }
        }
    }
}

TEST_P(CharacterVocabularyTest, LayersAreFoundByName) {
    const char* names[] = {"Layer Holster", "Layer Actions", "Layer Overlay", "Layer Actions Arm Left",
                           "Layer Actions Arm Right"};
    // The list leaves out Layer Base, which holds index 0, hence i + 1.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(animator->GetLayerIndex(names[i]), i + 1) << names[i];
}

TEST_P(CharacterVocabularyTest, ActionFlagsEndThroughTheirClipsEvents) {
    const int actions = animator->GetLayerIndex("Layer Actions");
    const int overlay = animator->GetLayerIndex("Layer Overlay");
    const int holster = animator->GetLayerIndex("Layer Holster");

    events->reloading = true;
    animator->Play("Reload", actions, 0);
    // At 1.0 second only the event at 0.5 has fired, so the magazine is hidden. The next 1.2
    // seconds pass the events at 1.1, 1.2 and 2, and also the 0.1 second blend to Default, which
    // is over by about 2.1.
    w.RunFor(1.0f);
    EXPECT_EQ(events->magazineShown, 0);
    EXPECT_TRUE(events->reloading);
    w.RunFor(1.2f);
    EXPECT_EQ(events->magazineShown, 1);
    EXPECT_EQ(events->filled, 1);
    EXPECT_FALSE(events->reloading);
    EXPECT_TRUE(animator->IsInState(actions, "Default"));

    // Shots come 0.1 seconds apart while Fire lasts 0.25, so each one restarts a state that is
    // still playing. The casing event sits at 0.02 seconds and must fire once per restart, giving
    // 3.
    for (int shot = 0; shot < 3; ++shot) {
        animator->CrossFadeInFixedTime("Fire", 0.05f, overlay);
        w.RunFor(0.1f);
    }
    EXPECT_EQ(events->casings, 3);

    // The flag on the component and the animator's parameter are separate: the parameter starts
    // the transition, and the clip's event clears the flag. The 0.1 second blend and 0.4 second
    // clip fit within the 0.6 seconds run.
    events->holstering = true;
    animator->SetBool("Holstered", true);
    w.RunFor(0.6f);
    EXPECT_FALSE(events->holstering);
    EXPECT_TRUE(animator->IsInState(holster, "Holstered Idle"));
    // Cleared before Unholster is played, because Default would otherwise lead straight back to
    // Holster. Unholster's 0.5 seconds and its 0.1 second blend end within 0.7.
    animator->SetBool("Holstered", false);
    animator->Play("Unholster", holster, 0);
    w.RunFor(0.7f);
    EXPECT_TRUE(animator->IsInState(holster, "Default"));

    // The throw plays on both arms with different blend times, yet one grenade is counted because
    // only the right arm's clip has the events. They fall at 0.6 and 1.2 seconds, inside the 1.4
    // run.
    events->throwing = true;
    animator->CrossFadeInFixedTime("Grenade Throw", 0.15f, animator->GetLayerIndex("Layer Actions Arm Left"));
    animator->CrossFadeInFixedTime("Grenade Throw", 0.05f, animator->GetLayerIndex("Layer Actions Arm Right"));
    w.RunFor(1.4f);
    EXPECT_EQ(events->grenades, 1);
    EXPECT_FALSE(events->throwing);
}

TEST_P(CharacterVocabularyTest, CycledReloadEndsWhenReloadingIsCleared) {
    const int actions = animator->GetLayerIndex("Layer Actions");
    // The parameter keeps Insert looping, while the component's flag waits for the end event in
    // Reload Close.
    animator->SetBool("Reloading", true);
    events->reloading = true;
    animator->Play("Reload Open", actions, 0);
    // Open ends at 0.6 seconds and Insert then repeats every 0.7, filling at about 1.1 and 1.8.
    // Asking for at least one fill leaves the exact number of cycles open.
    w.RunFor(2.0f);
    EXPECT_TRUE(animator->IsInState(actions, "Reload Insert"));
    EXPECT_GE(events->filled, 1);
    animator->SetBool("Reloading", false);
    // At worst a full Insert cycle of 0.7 seconds remains, followed by 0.6 for Close and 0.1 for
    // the blend, 1.4 in all, so 1.5 is enough to reach Default.
    w.RunFor(1.5f);
    EXPECT_FALSE(events->reloading);
    EXPECT_TRUE(animator->IsInState(actions, "Default"));
}

} // namespace
