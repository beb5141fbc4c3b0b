#pragma once

namespace game {

// Everything process-wide that a run changes (static events, Instance slots, run flags, caches)
// puts its reset here, so a second run in one process, or a test, starts like the first start.
class RunReset {
public:
    using Fn = void (*)(void* context);
    // Registers a reset; they run in registration order. Registering the same pair twice runs it once.
    static void Add(Fn fn, void* context = nullptr);
    static void Remove(Fn fn, void* context = nullptr);

    // Helper for a file-scope registration: `const game::RunReset::Registration reg{&Clear};`
    struct Registration {
        explicit Registration(Fn fn, void* context = nullptr) { Add(fn, context); }
    };
};

// Puts every game-wide static back as at process start: clears the game-flow events and every other
// registered static event, empties the Instance slots, unlocks the flow hub. Call it with no World
// running (a new World resets the engine's own clocks and notifications).
void ResetForNewRun();

} // namespace game
