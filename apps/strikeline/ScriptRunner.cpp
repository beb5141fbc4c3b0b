#include "apps/strikeline/ScriptRunner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/host/HeadlessHost.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kits/analytics/Analytics.h"

#include <filesystem>

namespace strikeline {
namespace {

using Op = ScriptCommand::Op;
using kits::analytics::Analytics;

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// A data-directory file name may not climb out of the data directory.
bool InsideDataDir(const std::string& name) {
    const std::filesystem::path p(name);
    if (p.is_absolute() || name.empty()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

} // namespace

ScriptRunner::ScriptRunner(std::vector<ScriptCommand> commands, engine::Host& host, std::string scriptName)
    : commands_(std::move(commands)), host_(host), name_(std::move(scriptName)) {}

int ScriptRunner::currentLine() const { return index_ < commands_.size() ? commands_[index_].line : 0; }

void ScriptRunner::Reset() {
    started_ = false;
    phase_ = 0;
    framesLeft_ = 0;
    elapsed_ = 0;
    unscaled_ = 0;
    shotDone_ = shotOk_ = false;
    shotMessage_.clear();
}

ScriptRunner::Status ScriptRunner::BeforeFrame() {
    if (!failure_.empty()) return Status::Failed;
    while (index_ < commands_.size() && !quit_) {
        const Step step = Execute(commands_[index_]);
        if (step == Step::Wait) return Status::Running;
        if (step == Step::Fail) return Status::Failed;
        ++index_;
        Reset();
    }
    return Status::Finished;
}

void ScriptRunner::AfterFrame() {
    elapsed_ += engine::Time::deltaTime();
    unscaled_ += engine::Time::unscaledDeltaTime();
    if (framesLeft_ > 0) --framesLeft_;
}

ScriptRunner::Status ScriptRunner::Interrupted(const std::string& why) {
    if (!failure_.empty()) return Status::Failed;
    if (quit_ || index_ >= commands_.size()) return Status::Finished;
    // The command that made the game quit may be the script's last one.
    if (index_ + 1 == commands_.size() && started_) return Status::Finished;
    failure_ = name_ + " line " + std::to_string(commands_[index_].line) + ": " + why + " before the script ended";
    return Status::Failed;
}

ScriptRunner::Step ScriptRunner::Fail(const ScriptCommand& c, const std::string& why) {
    failure_ = name_ + " line " + std::to_string(c.line) + ": " + Script::NameOf(c.op) + " " + why;
    return Step::Fail;
}

bool ScriptRunner::Expired() const { return elapsed_ + 1e-6 >= kExpectTimeout || unscaled_ >= 6 * kExpectTimeout; }

ScriptRunner::Step ScriptRunner::Execute(const ScriptCommand& c) {
    const bool first = !started_;
    started_ = true;
    engine::World& world = host_.world();
    engine::InputSystem& input = host_.input();
    engine::EventSystem& events = host_.events();

    switch (c.op) {
    case Op::Frames:
        if (first) framesLeft_ = c.count;
        return framesLeft_ > 0 ? Step::Wait : Step::Done;

    case Op::Wait: return elapsed_ + 1e-6 >= c.seconds ? Step::Done : Step::Wait;

    case Op::Click: {
        constexpr int kPointer = engine::EventSystem::kMousePointerId;
        if (phase_ == 0) {
            engine::GameObject* go = world.FindByPath(c.name);
            if (!go) return Fail(c, c.name + ": no such object");
            if (!go->activeInHierarchy()) return Fail(c, c.name + ": the object is inactive");
            const auto* rect = go->GetComponent<engine::RectTransform>();
            if (!rect) return Fail(c, c.name + ": not a UI object (no RectTransform)");
            clickAt_ = rect->screenRect().center();
            engine::GameObject* hit = events.Raycast(clickAt_);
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
            input.PressAction(*action);
        } else if (c.op == Op::Release) {
            input.ReleaseAction(*action);
        } else if (c.op == Op::Axis) {
            input.SetActionValue(*action, {c.x, c.y});
        } else if (phase_ == 0) {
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
        engine::Log::Info(name_ + " line " + std::to_string(c.line) + ": quit");
        host_.Quit();
        quit_ = true;
        return Step::Done;

    case Op::ExpectEvent: {
        const auto recorded = Analytics::Recorded();
        if (eventCursor_ > recorded.size()) eventCursor_ = 0; // the recorder was cleared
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
        for (const auto& e : Analytics::Recorded())
            if (e.name == c.name) return Fail(c, Quoted(c.name) + ": it was logged");
        return Step::Done;

    case Op::ExpectScene: {
        const engine::Scene* scene = world.scenes().GetSceneByName(c.name);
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
        if (go->activeInHierarchy() != wantActive)
            return Fail(c, c.name + (wantActive ? ": it is inactive" : ": it is active"));
        return Step::Done;
    }

    case Op::ExpectText: {
        // Only a text on screen shows anything: its object active, the component enabled.
        engine::GameObject* go = world.FindByPath(c.name);
        const engine::Text* text = go ? go->GetComponent<engine::Text>() : nullptr;
        const bool shown = text && text->isActiveAndEnabled();
        if (shown && (text->displayText() == c.text || text->text == c.text)) return Step::Done;
        if (!Expired()) return Step::Wait;
        if (!go) return Fail(c, c.name + ": no such object");
        if (!text) return Fail(c, c.name + ": the object has no Text");
        if (!shown)
            return Fail(c, c.name + ": the text is not shown (inactive or disabled), expected " + Quoted(c.text));
        return Fail(c, c.name + ": shows " + Quoted(text->displayText()) + ", expected " + Quoted(c.text));
    }

    case Op::ExpectFile:
    case Op::ExpectNoFile: {
        if (!InsideDataDir(c.name)) return Fail(c, Quoted(c.name) + ": not a file name inside the data directory");
        const std::filesystem::path path = std::filesystem::path(engine::Platform::persistentDataPath()) / c.name;
        std::error_code ec;
        const bool exists = std::filesystem::is_regular_file(path, ec);
        if (c.op == Op::ExpectFile && !exists)
            return Fail(c, Quoted(c.name) + ": no such file in " + engine::Platform::persistentDataPath());
        if (c.op == Op::ExpectNoFile && exists) return Fail(c, Quoted(c.name) + ": the file exists");
        return Step::Done;
    }

    case Op::Screenshot:
        if (host_.headless()) {
            // The same scripts run in both hosts; only the window has pixels.
            engine::Log::Info(name_ + " line " + std::to_string(c.line) + ": screenshot " + c.name +
                              " skipped: a headless run draws nothing");
            return Step::Done;
        }
        if (phase_ == 0) {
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

    case Op::Log: engine::Log::Info(name_ + " line " + std::to_string(c.line) + ": " + c.name); return Step::Done;
    }
    return Fail(c, "is not known");
}

} // namespace strikeline
