/*
 * Plays a list of script commands against a running host, between its frames. The frame loop calls
 * BeforeFrame, runs one frame and calls AfterFrame. BeforeFrame hands the current command to
 * Execute, again before each frame until it is done or fails, and AfterFrame advances the clocks
 * that waits and time limits read. Progress within a command lives in members that Reset clears
 * before the next one, while the event cursor and the record of held inputs carry over. The first
 * failure is kept as a message and ends the script.
 */
#include "apps/strikeline/ScriptRunner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/host/HeadlessHost.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/player/PlayerHealth.h"
#include "game/ui/FireButton.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/TouchScreenHandling.h"
#include "kits/analytics/Analytics.h"
#include "kits/npc/EnemyAgent.h"
#include "kits/rig/CharacterBehaviour.h"
#include "kits/rig/InventoryBehaviour.h"
#include "kits/rig/WeaponBehaviour.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <vector>

namespace strikeline {
namespace {

using Op = ScriptCommand::Op;
using kits::analytics::Analytics;

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// The script's own gamepad: an id no real pad of the desktop host is given.
constexpr int kScriptPad = 1000;

// The script's fingers on a touch HUD's fire button and movement pad: ids no mouse or real finger has.
constexpr int kFireFinger = 1001, kPadFinger = 1002;

// The touch HUD's fire button when it is on screen: a touch run fires with it, as a thumb would (it
// reports "released" every physics step while idle, which would let go of a held Fire action).
engine::RectTransform* TouchFireButton(engine::World& world) {
    // A null result makes fire-at use the Fire action instead of a finger.
    const auto* button = world.FindObjectOfType<game::FireButton>();
    return button && button->isActiveAndEnabled() ? button->gameObject()->GetComponent<engine::RectTransform>()
                                                  : nullptr;
}

// The touch HUD's movement pad's area when it is on screen: a touch run walks with it (it raises
// (0, 0) every frame while untouched, which would override the Move action).
const engine::RectTransform* TouchMovePad(engine::World& world) {
    const auto* pad = world.FindObjectOfType<game::TouchScreenHandling>();
    // The background image is needed because its rectangle is the area that Steer measures the
    // finger's place against.
    return pad && pad->isActiveAndEnabled() && pad->_backgroundImg
               ? pad->_backgroundImg->gameObject()->GetComponent<engine::RectTransform>()
               : nullptr;
}

// "(1.00, 0.05, -2.31)".
std::string Describe(engine::Vector3 v) {
    char text[96];
    // snprintf cuts off what does not fit, so enormous coordinates shorten the message instead of
    // running past the buffer.
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    return text;
}

// A data-directory file name may not climb out of the data directory.
bool InsideDataDir(const std::string& name) {
    const std::filesystem::path p(name);
    // An absolute name is refused because joining it to the data directory would replace the
    // directory altogether.
    if (p.is_absolute() || name.empty()) return false;
    // Compared part by part: "a/../b" is refused, while a file called "a..b" is fine.
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

// The player's body (tagged "Player") and its camera (tagged "MainCamera" below it).
struct PlayerView {
    // Both are looked up afresh at each step that needs them and are null when not found, so
    // callers check before use.
    engine::Transform* body = nullptr;
    engine::Transform* camera = nullptr;
};

// Takes two passes because the camera can be tested as a child of the body only once the body is
// known, whichever of them the world lists first. The first match wins in both.
PlayerView FindPlayer(engine::World& world) {
    PlayerView view;
    world.ForEachGameObject([&](engine::GameObject& go) {
        if (!view.body && go.CompareTag("Player")) view.body = go.transform();
    });
    if (!view.body) return view;
    world.ForEachGameObject([&](engine::GameObject& go) {
        if (!view.camera && go.CompareTag("MainCamera") && go.transform()->IsChildOf(view.body))
            view.camera = go.transform();
    });
    return view;
}

// Where a shot at an object without a body of its own goes: the middle of the chest of a soldier
// standing on its origin.
constexpr float kAimHeight = 1.3f;

// Where a shot at an object goes: the middle of its largest solid collider (a soldier's torso, also
// when he crouches behind cover), or kAimHeight above a bare marker.
engine::Vector3 AimPoint(const engine::GameObject& go) {
    // Being shared by all calls, the list must not be used from two threads at once.
    static std::vector<engine::Collider*> colliders; // kept: the runner asks every frame
    colliders.clear();
    go.GetComponentsInChildren(colliders);
    const engine::Collider* largest = nullptr;
    float volume = 0;
    for (const engine::Collider* c : colliders) {
        if (c->isTrigger) continue;
        const engine::Vector3 size = c->bounds().size();
        const float v = size.x * size.y * size.z;
        // Compares the volumes of the bounding boxes: a torso of 0.5 x 0.6 x 0.4 (0.12) wins over
        // a head of 0.25 a side (about 0.016).
        if (!largest || v > volume) largest = c, volume = v;
    }
    // Without a solid collider, or with only flat ones, the marker rule applies: an origin at
    // height 2 is aimed at 3.3.
    if (largest && volume > 0) return largest->bounds().center;
    return go.transform()->position() + engine::Vector3::up() * kAimHeight;
}

// Whether the object's name is one of a comma-separated list.
bool NameIn(const std::string& name, std::string_view names) {
    // Names are compared exactly, blanks included: "Guard,Boss" names two objects, but "Guard,
    // Boss" looks for one called " Boss". An empty list matches nothing.
    while (!names.empty()) {
        const size_t comma = names.find(',');
        if (names.substr(0, comma) == name) return true;
        if (comma == std::string_view::npos) break;
        names.remove_prefix(comma + 1);
    }
    return false;
}

// The nearest active object of one of the names that is no dead enemy, preferring ones in clear sight.
engine::Transform* FindAimTarget(engine::World& world, const std::string& names, const PlayerView& view,
                                 bool* inSight = nullptr) {
    // The caller must have checked that the view has a camera.
    const engine::Vector3 eye = view.camera->position();
    engine::Transform* best = nullptr;
    float bestScore = 0;
    world.ForEachGameObject([&](engine::GameObject& go) {
        if (!NameIn(go.name(), names)) return;
        // An object without an EnemyAgent is never ruled out as dead, so a plain marker stays a
        // target for as long as it is found.
        if (const auto* agent = go.GetComponent<kits::npc::EnemyAgent>(); agent && agent->isDead()) return;
        const engine::Vector3 point = AimPoint(go);
        const engine::Vector3 to = point - eye;
        const float distance = to.magnitude();
        bool clear = true;
        engine::RaycastHit hit;
        // At almost no distance there is no direction to cast along, and dividing by it would go
        // wrong. Such a target counts as clear.
        if (distance > 1e-3f &&
            engine::Physics::Raycast(eye, to / distance, hit, distance, engine::Physics::DefaultRaycastLayers,
                                     engine::QueryTriggerInteraction::Ignore)) {
            // Only the level's fixed geometry hides a target: bullets in flight and casings do not.
            const engine::Transform* t = hit.collider ? hit.collider->transform() : nullptr;
            // A hit also leaves the view clear when it is on the target itself or on the player's
            // own body.
            clear = !t || hit.collider->attachedRigidbody() || t->IsChildOf(go.transform()) || t->IsChildOf(view.body);
        }
        // The 1000 added for a hidden target ranks it behind the visible ones at ordinary
        // distances: one in sight 40 away scores 40, one behind a wall 5 away scores 1005.
        const float score = distance + (clear ? 0.0f : 1000.0f);
        if (!best || score < bestScore) {
            best = go.transform();
            bestScore = score;
            // Written only when a target is found, so the caller sets its own starting value.
            if (inSight) *inSight = clear;
        }
    });
    return best;
}

// Turns the body about the vertical and the camera about its horizontal axis onto the point.
void LookAt(const PlayerView& view, engine::Vector3 point) {
    const engine::Vector3 to = point - view.camera->position();
    const float flat = std::sqrt(to.x * to.x + to.z * to.z);
    // A point straight above or below gives no heading, so the view is left as it is.
    if (flat < 1e-3f) return;
    // The height is left out so that the body stays upright. The camera alone tilts.
    view.body->SetRotation(engine::Quaternion::LookRotation({to.x, 0, to.z}));
    // A point above the eye gives a negative angle: 1 up over 1 along the ground is -45 degrees.
    const float pitch = -std::atan2(to.y, flat) * engine::Mathf::Rad2Deg;
    view.camera->SetLocalRotation(engine::Quaternion::Euler(pitch, 0, 0));
}

// Game seconds fire-at holds the trigger and lets it go.
constexpr double kBurst = 0.3, kBurstPause = 0.2;
// Game seconds between the aid packs fire-at takes.
constexpr double kHealPause = 1.0;

// Game seconds walk-to may take.
constexpr float kWalkTimeout = 60;

} // namespace

// The host is held by reference and must outlive the runner. The script name serves commands that
// carry no file of their own.
ScriptRunner::ScriptRunner(std::vector<ScriptCommand> commands, engine::Host& host, std::string scriptName)
    : commands_(std::move(commands)), host_(host), name_(std::move(scriptName)) {}

// A command from an included file is reported under that file, since its line number counts there.
std::string ScriptRunner::Where(const ScriptCommand& c) const {
    return (c.file.empty() ? name_ : c.file) + " line " + std::to_string(c.line);
}

// 0 means that the script is over, as lines count from 1.
int ScriptRunner::currentLine() const { return index_ < commands_.size() ? commands_[index_].line : 0; }

// Clears what belongs to one command. eventCursor_ is left alone on purpose, so that a later
// expect-event goes on from the last match instead of finding the same event again.
void ScriptRunner::Reset() {
    started_ = false;
    phase_ = 0;
    framesLeft_ = 0;
    elapsed_ = 0;
    unscaled_ = 0;
    shotDone_ = shotOk_ = false;
    nextShot_ = 0;
    nextHeal_ = 0;
    shotMessage_.clear();
}

// Moves the player by finger where the touch pad is on screen and by the Move action elsewhere. A
// stick of (0, 0) lifts the finger and zeroes the action, so whoever starts a movement must end it
// with that call.
void ScriptRunner::Steer(engine::InputAction& move, engine::Vector2 stick) {
    engine::EventSystem& events = host_.events();
    const bool still = stick.x == 0 && stick.y == 0;
    const engine::RectTransform* pad = still ? nullptr : TouchMovePad(host_.world());
    if (still || !pad) {
        if (fingerOnPad_) events.PointerUp(kPadFinger, padCentre_);
        fingerOnPad_ = false;
        host_.input().SetActionValue(move, stick);
        return;
    }
    // The pad reads the finger's place across its area: from the centre, half its size is full tilt.
    const engine::Rect area = pad->screenRect();
    // The finger goes down once and then only moves. Its starting point is kept for the later
    // lift, when the pad may no longer be there to ask.
    if (!fingerOnPad_) {
        padCentre_ = area.center();
        events.PointerDown(kPadFinger, padCentre_);
        fingerOnPad_ = true;
    }
    // On a pad 200 wide, a stick x of 1 puts the finger 100 to the right of the centre and 0.5
    // puts it 50.
    events.PointerMove(kPadFinger,
                       {padCentre_.x + stick.x * area.width * 0.5f, padCentre_.y + stick.y * area.height * 0.5f});
}

ScriptRunner::Status ScriptRunner::BeforeFrame() {
    if (!failure_.empty()) return Status::Failed;
    // Commands that finish at once run together before the same frame; only Wait lets a frame
    // pass. With press, "frames 3" and release, the press comes before the first frame and the
    // release before the fourth. After quit the remaining commands are not run.
    while (index_ < commands_.size() && !quit_) {
        const Step step = Execute(commands_[index_]);
        if (step == Step::Wait) return Status::Running;
        if (step == Step::Fail) return Status::Failed;
        ++index_;
        // Must come before the next Execute, which would otherwise inherit the finished command's
        // phase and clocks.
        Reset();
    }
    return Status::Finished;
}

void ScriptRunner::AfterFrame() {
    // Two clocks are kept because game time stands still when the game stops it, while unscaled
    // time runs on.
    elapsed_ += engine::Time::deltaTime();
    unscaled_ += engine::Time::unscaledDeltaTime();
    if (framesLeft_ > 0) --framesLeft_;
}

// For a host that stops while the script is still going. It is a failure unless the script had
// asked to quit, had run out or was on its last command.
ScriptRunner::Status ScriptRunner::Interrupted(const std::string& why) {
    if (!failure_.empty()) return Status::Failed;
    if (quit_ || index_ >= commands_.size()) return Status::Finished;
    // The command that made the game quit may be the script's last one.
    if (index_ + 1 == commands_.size() && started_) return Status::Finished;
    failure_ = Where(commands_[index_]) + ": " + why + " before the script ended";
    return Status::Failed;
}

ScriptRunner::Step ScriptRunner::Fail(const ScriptCommand& c, const std::string& why) {
    failure_ = Where(c) + ": " + Script::NameOf(c.op) + " " + why;
    return Step::Fail;
}

// The limit is in game time, with a small allowance for rounding in the summed frame times. Should
// game time be stopped, elapsed_ would never get there, so six times the limit in unscaled time
// also ends the wait.
bool ScriptRunner::Expired() const { return elapsed_ + 1e-6 >= kExpectTimeout || unscaled_ >= 6 * kExpectTimeout; }

ScriptRunner::Step ScriptRunner::Execute(const ScriptCommand& c) {
    // True just for a command's first step, as Reset clears started_ between commands.
    const bool first = !started_;
    started_ = true;
    engine::World& world = host_.world();
    engine::InputSystem& input = host_.input();
    engine::EventSystem& events = host_.events();

    switch (c.op) {
    case Op::Frames:
        // Loaded once and then counted down by AfterFrame. "frames 0" is done without a frame.
        if (first) framesLeft_ = c.count;
        return framesLeft_ > 0 ? Step::Wait : Step::Done;

    // The allowance keeps rounding from costing an extra frame: three frames of 1/60 s are enough
    // for "wait 0.05".
    case Op::Wait: return elapsed_ + 1e-6 >= c.seconds ? Step::Done : Step::Wait;

    case Op::Click: {
        constexpr int kPointer = engine::EventSystem::kMousePointerId;
        // A click takes two frames: the pointer goes down before the first and up before the
        // second. The command after it runs once the frame with the release is over.
        if (phase_ == 0) {
            engine::GameObject* go = world.FindByPath(c.name);
            if (!go) return Fail(c, c.name + ": no such object");
            if (!go->activeInHierarchy()) return Fail(c, c.name + ": the object is inactive");
            const auto* rect = go->GetComponent<engine::RectTransform>();
            if (!rect) return Fail(c, c.name + ": not a UI object (no RectTransform)");
            // Kept for the release, so that both ends of the click are at one point even if the
            // press moves or removes the object.
            clickAt_ = rect->screenRect().center();
            engine::GameObject* hit = events.Raycast(clickAt_);
            // A child may take the hit, as a label on its button does. Anything else there would
            // receive the click in its place, so that fails the command.
            if (!hit || (hit != go && !hit->transform()->IsChildOf(go->transform())))
                return Fail(c, c.name + ": not hit at its centre (" + std::to_string(static_cast<int>(clickAt_.x)) +
                                   ", " + std::to_string(static_cast<int>(clickAt_.y)) + ")" +
                                   (hit ? "; " + hit->path() + " is on top" : "; nothing there takes the pointer"));
            events.PointerDown(kPointer, clickAt_);
            phase_ = 1;
            return Step::Wait;
        }
        if (phase_ == 1) {
            events.PointerUp(kPointer, clickAt_);
            phase_ = 2;
            return Step::Wait;
        }
        return Step::Done;
    }

    case Op::PointerDown: events.PointerDown(c.count, {c.x, c.y}); return Step::Done;
    case Op::PointerMove: events.PointerMove(c.count, {c.x, c.y}); return Step::Done;
    case Op::PointerUp: events.PointerUp(c.count, {c.x, c.y}); return Step::Done;

    case Op::Press:
    case Op::Release:
    case Op::Tap:
    case Op::Axis: {
        engine::InputAction* action = input.FindAction(c.name);
        if (!action) return Fail(c, c.name + ": no such input action");
        if (c.op == Op::Press) {
            // Stays pressed over the following commands until a release.
            input.PressAction(*action);
        } else if (c.op == Op::Release) {
            input.ReleaseAction(*action);
        } else if (c.op == Op::Axis) {
            input.SetActionValue(*action, {c.x, c.y});
        } else if (phase_ == 0) {
            // A tap holds the action for exactly one frame: pressed now, released at the next
            // step.
            input.PressAction(*action);
            phase_ = 1;
            return Step::Wait;
        } else {
            input.ReleaseAction(*action);
        }
        return Step::Done;
    }

    case Op::Background: host_.SetPaused(true); return Step::Done;
    case Op::Foreground: host_.SetPaused(false); return Step::Done;
    case Op::Quit:
        engine::Log::Info(Where(c) + ": quit");
        host_.Quit();
        // Stops the loop in BeforeFrame and makes Interrupted treat the end of the run as
        // expected.
        quit_ = true;
        return Step::Done;

    case Op::ExpectEvent: {
        const auto recorded = Analytics::Recorded();
        if (eventCursor_ > recorded.size()) eventCursor_ = 0; // the recorder was cleared
        // Events are matched in order, each at most once. With A, B, A recorded, expecting A, B
        // and A moves the cursor to 1, 2 and 3. Expecting B first passes over the first A for
        // good.
        for (size_t i = eventCursor_; i < recorded.size(); ++i)
            if (recorded[i].name == c.name) {
                eventCursor_ = i + 1;
                return Step::Done;
            }
        if (!Expired()) return Step::Wait;
        std::string seen;
        for (size_t i = eventCursor_; i < recorded.size(); ++i) seen += (seen.empty() ? "" : ", ") + recorded[i].name;
        return Fail(c, Quoted(c.name) + ": not logged within " + std::to_string(static_cast<int>(kExpectTimeout)) +
                           " s (logged since the last match: " + (seen.empty() ? "nothing" : seen) + ")");
    }
    case Op::ExpectNoEvent:
        // Searches the whole record, not just what follows the cursor, and checks this one moment
        // without waiting.
        for (const auto& e : Analytics::Recorded())
            if (e.name == c.name) return Fail(c, Quoted(c.name) + ": it was logged");
        return Step::Done;

    case Op::ExpectScene: {
        const engine::Scene* scene = world.scenes().GetSceneByName(c.name);
        // Being loaded is enough; the scene need not be the active one.
        if (scene && scene->isLoaded()) return Step::Done;
        if (!Expired()) return Step::Wait;
        const engine::Scene* active = world.scenes().GetActiveScene();
        return Fail(c, Quoted(c.name) + ": not loaded within " + std::to_string(static_cast<int>(kExpectTimeout)) +
                           " s (active scene: " + (active ? active->name() : std::string("none")) + ")");
    }

    case Op::ExpectActive:
    case Op::ExpectInactive: {
        engine::GameObject* go = world.FindByPath(c.name);
        if (!go) return Fail(c, c.name + ": no such object");
        const bool wantActive = c.op == Op::ExpectActive;
        // Judged at once, without the grace period of expect-text. A script must wait by itself
        // for a change that takes time.
        if (go->activeInHierarchy() != wantActive)
            return Fail(c, c.name + (wantActive ? ": it is inactive" : ": it is active"));
        return Step::Done;
    }

    case Op::ExpectText:
    case Op::ExpectKey: {
        // Only a text on screen shows anything: its object active, the component enabled.
        engine::GameObject* go = world.FindByPath(c.name);
        const engine::Text* text = go ? go->GetComponent<engine::Text>() : nullptr;
        const bool shown = text && text->isActiveAndEnabled();
        const std::string& wanted = c.op == Op::ExpectKey ? game::LocalizationManager::GetText(c.text) : c.text;
        // Either the text as displayed or the text as set may match.
        if (shown && (text->displayText() == wanted || text->text == wanted)) return Step::Done;
        // The cause is worked out only after the time is up, since a missing object or a hidden
        // text may still appear.
        if (!Expired()) return Step::Wait;
        if (!go) return Fail(c, c.name + ": no such object");
        if (!text) return Fail(c, c.name + ": the object has no Text");
        if (!shown)
            return Fail(c, c.name + ": the text is not shown (inactive or disabled), expected " + Quoted(wanted));
        return Fail(c, c.name + ": shows " + Quoted(text->displayText()) + ", expected " + Quoted(wanted));
    }

    case Op::ExpectFile:
    case Op::ExpectNoFile: {
        if (!InsideDataDir(c.name)) return Fail(c, Quoted(c.name) + ": not a file name inside the data directory");
        const std::filesystem::path path = std::filesystem::path(engine::Platform::persistentDataPath()) / c.name;
        std::error_code ec;
        // With the error code a failed lookup counts as no file instead of throwing. A folder of
        // that name does not count either.
        const bool exists = std::filesystem::is_regular_file(path, ec);
        if (c.op == Op::ExpectFile && !exists)
            return Fail(c, Quoted(c.name) + ": no such file in " + engine::Platform::persistentDataPath());
        if (c.op == Op::ExpectNoFile && exists) return Fail(c, Quoted(c.name) + ": the file exists");
        return Step::Done;
    }

    case Op::Screenshot:
        if (host_.headless()) {
            // The same scripts run in both hosts; only the window has pixels.
            engine::Log::Info(Where(c) + ": screenshot " + c.name + " skipped: a headless run draws nothing");
            return Step::Done;
        }
        if (phase_ == 0) {
            // The request is answered through the callback, which writes into this runner, so the
            // runner must still exist when the answer comes. Later steps wait for shotDone_.
            host_.renderer().RequestScreenshot(c.name, [this](bool ok, const std::string& message) {
                shotDone_ = true;
                shotOk_ = ok;
                shotMessage_ = message;
            });
            phase_ = 1;
            return Step::Wait;
        }
        if (!shotDone_) return Step::Wait;
        return shotOk_ ? Step::Done : Fail(c, c.name + ": " + shotMessage_);

    case Op::Log: engine::Log::Info(Where(c) + ": " + c.name); return Step::Done;

    case Op::PadConnect:
        // The script has a single pad, which stays connected over the following commands until
        // pad-disconnect.
        if (input.gamepadKnown(kScriptPad)) return Fail(c, "the script's gamepad is already connected");
        if (!input.GamepadConnected(kScriptPad))
            return Fail(c, "no room for another gamepad (" + std::to_string(engine::InputSystem::kMaxGamepads) +
                               " are connected)");
        return Step::Done;
    case Op::PadDisconnect:
        if (!input.gamepadKnown(kScriptPad)) return Fail(c, "the script's gamepad is not connected");
        input.GamepadDisconnected(kScriptPad);
        return Step::Done;
    case Op::PadButton:
    case Op::PadAxis: {
        if (!input.gamepadKnown(kScriptPad)) return Fail(c, c.name + ": no gamepad connected (pad-connect first)");
        if (c.op == Op::PadButton) {
            // The parser has already refused unknown names; the lookups here turn a name back into
            // its value.
            if (const auto button = engine::GamepadButtonFromName(c.name))
                input.GamepadButtonChanged(kScriptPad, *button, c.down);
        } else if (const auto stick = engine::GamepadStickFromName(c.name)) {
            // Both axes change before the same frame, so the game sees the stick go straight to
            // its new place.
            input.GamepadAxisChanged(kScriptPad, engine::StickAxisX(*stick), c.x);
            input.GamepadAxisChanged(kScriptPad, engine::StickAxisY(*stick), c.y);
        } else if (const auto axis = engine::GamepadAxisFromName(c.name)) {
            input.GamepadAxisChanged(kScriptPad, *axis, c.x);
        }
        return Step::Done;
    }

    case Op::ExpectNear: {
        // A path, or the name of one object of the running scenes.
        engine::GameObject* go = nullptr;
        if (c.name.find('/') != std::string::npos) {
            go = world.FindByPath(c.name);
            if (!go) return Fail(c, c.name + ": no such object");
        } else {
            // Counting goes on past the first match so that an ambiguous name fails instead of
            // testing whichever object came first.
            int named = 0;
            world.ForEachGameObject([&](engine::GameObject& candidate) {
                if (candidate.name() != c.name) return;
                if (++named == 1) go = &candidate;
            });
            if (named == 0) return Fail(c, c.name + ": no active object of that name");
            if (named > 1)
                return Fail(c, c.name + ": " + std::to_string(named) + " active objects have that name; give a path");
        }
        const engine::Vector3 at = go->transform()->position();
        const engine::Vector3 wanted{c.x, c.y, c.z};
        const float distance = (at - wanted).magnitude();
        // Checked once, the edge included. An object at (1, 0, 2) is 2.00 from (1, 0, 0), which
        // passes with radius 2 and fails with 1.5.
        if (distance <= c.radius) return Step::Done;
        char off[32];
        std::snprintf(off, sizeof off, "%.2f", static_cast<double>(distance));
        return Fail(c, c.name + ": at " + Describe(at) + ", " + off + " from " + Describe(wanted));
    }

    case Op::AimAt: {
        const PlayerView view = FindPlayer(world);
        if (!view.body || !view.camera) return Fail(c, "no player (an object tagged Player with a MainCamera)");
        // Target and aim are worked out anew at each step, so the view follows a moving object.
        // With a time given, a missing target is waited for; without one it fails at once.
        if (engine::Transform* target = FindAimTarget(world, c.name, view))
            LookAt(view, AimPoint(*target->gameObject()));
        else if (c.seconds <= 0) return Fail(c, c.name + ": no active object of that name is alive");
        return elapsed_ + 1e-6 >= c.seconds ? Step::Done : Step::Wait;
    }

    case Op::FireAt: {
        engine::InputAction* fire = input.FindAction("Fire");
        engine::InputAction* reload = input.FindAction("Reload");
        engine::InputAction* move = input.FindAction("Move");
        engine::InputAction* aid = input.FindAction("AidPack");
        if (!fire || !reload || !move || !aid) return Fail(c, "no Fire, Reload, Move or AidPack input action");
        const PlayerView view = FindPlayer(world);
        if (!view.body || !view.camera) return Fail(c, "no player (an object tagged Player with a MainCamera)");
        if (reloading_) { // the reload press lasts one frame
            input.ReleaseAction(*reload);
            reloading_ = false;
        }
        if (healing_) { // so does the aid pack's
            input.ReleaseAction(*aid);
            healing_ = false;
        }
        // Looked up at each step, as the button may come and go with the HUD.
        engine::RectTransform* thumbOn = TouchFireButton(world);
        auto stopFiring = [&] {
            if (!firing_) return;
            // Lets go in the way the burst was begun. Asking whether the button is there now could
            // leave the finger or the action held after the HUD changed.
            if (thumbOnFire_) events.PointerUp(kFireFinger, fireAt_);
            else input.ReleaseAction(*fire);
            firing_ = false;
            thumbOnFire_ = false;
        };
        bool inSight = false;
        engine::Transform* target = FindAimTarget(world, c.name, view, &inSight);
        // Hurt below half in a fight, the soldier takes an aid pack (none left: refused), at most one a second.
        const auto* health = view.body->gameObject()->GetComponent<game::PlayerHealth>();
        // No pack is pressed in the step that ends the command, because no later step would be
        // there to release it.
        if (target && health && health->CurrentHealth > 0 &&
            health->CurrentHealth < game::PlayerHealth::kMaxHealth / 2 && elapsed_ >= nextHeal_ &&
            elapsed_ + 1e-6 < c.seconds) {
            input.PressAction(*aid);
            healing_ = true;
            nextHeal_ = elapsed_ + kHealPause;
        }
        // One hidden behind a wall is walked at until it shows: bullets into the wall do nothing.
        Steer(*move, {0, target && !inSight ? 1.0f : 0.0f});
        if (!target) {
            stopFiring();
            // phase_ becomes 1 once a target has been found. Until then an empty field means
            // waiting for one to appear; afterwards it means that all are down and the command
            // ends early.
            if (phase_ == 1) return Step::Done; // the last of them is down (a reload pressed now was released above)
        } else if (!inSight) {
            phase_ = 1;
            stopFiring();
            // Steer pushes the stick forward, so the body has to face the target for the walk to
            // lead there.
            LookAt(view, AimPoint(*target->gameObject()));
        } else {
            phase_ = 1;
            LookAt(view, AimPoint(*target->gameObject()));
            const auto* character = view.body->gameObject()->GetComponent<kits::rig::CharacterBehaviour>();
            const kits::rig::InventoryBehaviour* inventory = character ? character->GetInventory() : nullptr;
            const kits::rig::WeaponBehaviour* weapon = inventory ? inventory->GetEquipped() : nullptr;
            if (weapon && !weapon->HasAmmunition()) {
                stopFiring();
                // Pressed only while no reload is running, so that an ongoing one is not asked for
                // again at each step.
                if (!character->IsReloading()) {
                    input.PressAction(*reload);
                    reloading_ = true;
                }
            } else if (firing_ && elapsed_ >= nextShot_) {
                stopFiring(); // short bursts: a trigger held long climbs off the target
                nextShot_ = elapsed_ + kBurstPause;
            } else if (!firing_ && elapsed_ >= nextShot_) {
                // Remembered for stopFiring, which must undo exactly this kind of press.
                thumbOnFire_ = thumbOn != nullptr;
                if (thumbOnFire_) {
                    fireAt_ = thumbOn->screenRect().center();
                    events.PointerDown(kFireFinger, fireAt_);
                } else {
                    input.PressAction(*fire);
                }
                firing_ = true;
                nextShot_ = elapsed_ + kBurst;
            }
        }
        // Running out of time is no failure, even with targets left. A script that needs them down
        // has to check that itself.
        if (elapsed_ + 1e-6 < c.seconds) return Step::Wait;
        // Trigger and stick are released here, as they would otherwise stay held during the next
        // command.
        stopFiring();
        Steer(*move, {0, 0});
        return Step::Done;
    }

    case Op::WalkTo: {
        engine::InputAction* move = input.FindAction("Move");
        if (!move) return Fail(c, "no Move input action");
        const PlayerView view = FindPlayer(world);
        if (!view.body) return Fail(c, "no player (an object tagged Player)");
        engine::Vector3 to = engine::Vector3{c.x, 0, c.z} - view.body->position();
        // Height does not count, so a point on a slope or a step can still be reached.
        to.y = 0;
        if (to.magnitude() <= c.radius) {
            Steer(*move, {0, 0});
            return Step::Done;
        }
        // The walk goes straight at the point without looking for a way around, so an obstacle can
        // hold the player until this limit. The stick is let go before failing.
        if (elapsed_ >= kWalkTimeout) {
            Steer(*move, {0, 0});
            return Fail(c, "did not get there within " + std::to_string(static_cast<int>(kWalkTimeout)) +
                               " s: the player is at " + Describe(view.body->position()));
        }
        // The stick towards the point as the body faces, its larger component full.
        const engine::Vector3 d = to.normalized();
        float sx = engine::Vector3::Dot(d, view.body->right()), sy = engine::Vector3::Dot(d, view.body->forward());
        // Components of 0.6 and 0.8 are scaled by 1.25 to 0.75 and 1. With the body upright, the
        // larger of the two is at least about 0.7, so this does not divide by zero.
        const float scale = 1.0f / std::max(std::fabs(sx), std::fabs(sy));
        Steer(*move, {sx * scale, sy * scale});
        return Step::Wait;
    }
    }
    // Reached only by an op that has no case above.
    return Fail(c, "is not known");
}

} // namespace strikeline
