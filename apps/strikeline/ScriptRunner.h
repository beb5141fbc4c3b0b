#pragma once
#include "apps/strikeline/Script.h"

#include "engine/math/Vector2.h"

#include <cstddef>
#include <string>
#include <vector>

namespace engine {
class InputAction;
class Host;
} // namespace engine

namespace strikeline {

// Plays an automation script against a running host, frame by frame: the main loop calls
// BeforeFrame, runs a frame when it says Running, then calls AfterFrame.
class ScriptRunner {
public:
    enum class Status { Running, Finished, Failed };
    static constexpr float kExpectTimeout = 10; // game seconds the waiting expectations wait

    ScriptRunner(std::vector<ScriptCommand> commands, engine::Host& host, std::string scriptName);

    // Runs commands until one needs frames to pass (Running), the script ends or quits (Finished),
    // or a command fails (Failed, see failure()).
    Status BeforeFrame();
    // Counts the frame that just ran towards frame counts, waits and timeouts.
    void AfterFrame();
    // The run stopped before the script ended (window closed, the game quit, a frame limit):
    // a failure naming the line, unless the current command was the last one.
    Status Interrupted(const std::string& why);

    const std::string& failure() const { return failure_; }
    // Line of the command being run (0 before the first).
    int currentLine() const;

private:
    enum class Step { Done, Wait, Fail };
    Step Execute(const ScriptCommand& c);
    Step Fail(const ScriptCommand& c, const std::string& why);
    bool Expired() const;
    void Reset();
    // "FILE line N": the file the command is in (an included one) or the script's name.
    std::string Where(const ScriptCommand& c) const;
    // Walks with the stick's value: on a touch HUD with the movement pad's finger, else through Move.
    void Steer(engine::InputAction& move, engine::Vector2 stick);

    std::vector<ScriptCommand> commands_;
    engine::Host& host_;
    std::string name_;
    size_t index_ = 0;
    std::string failure_;
    // State of the command in progress.
    bool started_ = false;
    int phase_ = 0;
    int framesLeft_ = 0;
    double elapsed_ = 0;  // game seconds since it started
    double unscaled_ = 0; // real seconds, so a stopped clock cannot hang an expectation
    engine::Vector2 clickAt_;
    bool shotDone_ = false, shotOk_ = false;
    std::string shotMessage_;
    size_t eventCursor_ = 0;   // analytics events before this index were matched or passed over
    bool firing_ = false;      // fire-at holds the Fire action, or the touch fire button
    bool thumbOnFire_ = false; // fire-at holds the touch fire button down, at fireAt_
    engine::Vector2 fireAt_;
    double nextShot_ = 0;      // when fire-at next pulls or lets go the trigger, in elapsed_ seconds
    bool reloading_ = false;   // fire-at holds the Reload action for a frame
    bool healing_ = false;     // fire-at holds the AidPack action for a frame
    double nextHeal_ = 0;      // when fire-at may take the next aid pack, in elapsed_ seconds
    bool fingerOnPad_ = false; // walk-to or fire-at holds a finger on the touch movement pad
    engine::Vector2 padCentre_;
    bool quit_ = false;
};

} // namespace strikeline
