#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "game/core/RunReset.h"

namespace game {

enum class RunContext : int32_t { PC = 0, touchScreen = 1 };

// The run context: desktop unless the scene holds a GameContext (the touch variant of the menu).
class GameContext : public engine::Component {
public:
    static RunContext Context() { return context_; }
    // Button action; like the component's creation it can only switch to touch.
    void SetRunContext() { context_ = RunContext::touchScreen; }

    void Awake() override { context_ = RunContext::touchScreen; }

    STRIKE_REFLECT(GameContext, engine::Component) { r.Method("SetRunContext", &GameContext::SetRunContext); }

private:
    static inline RunContext context_ = RunContext::PC;
    // A new run starts on the desktop context.
    static inline const RunReset::Registration reset_{[](void*) { context_ = RunContext::PC; }};
};

} // namespace game

STRIKE_ENUM(game::RunContext, {"PC", 0}, {"touchScreen", 1});
