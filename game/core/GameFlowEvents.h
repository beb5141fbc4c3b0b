#pragma once
#include "engine/core/Event.h"

#include <optional>

namespace game {

// The process-wide game-flow events. Their home is the menu's flow hub: UIModChanger inherits them,
// so they read as UIModChanger::LevelStart there and above it; modules below the flow reach the same
// events as GameFlowEvents::LevelStart. Cleared only by ResetForNewRun.
class GameFlowEvents {
public:
    static inline engine::Event<> LevelStart;
    static inline engine::Event<> SceneLoaded;
    // Always raised with 0 and 0.
    static inline engine::Event<int, int> LevelEnd;
    static inline engine::Event<> CallLevelPayment;
    static inline engine::Event<> LevelClose;
    static inline engine::Event<> CallCloseLevel;
    static inline engine::Event<> NextLevelLoad;
    static inline engine::Event<> ClearCurrentLevelSaves;
    static inline engine::Event<> ReplayCurrentLevel;
    static inline engine::Event<bool> SettingsCall;
    static inline engine::Event<> SelectEpisode;
    static inline engine::Event<> SelectLevel;
    static inline engine::Event<> LayouyEdit;
    static inline engine::Event<bool> CursorState;
    static inline engine::Event<std::optional<bool>> SpecialCursorDefaultState;

    // False until a hub is created, then true for the rest of the run.
    static bool IsLocked() { return isLocked_; }

protected:
    static void Lock() { isLocked_ = true; }

private:
    friend void ResetForNewRun();
    static void ClearAll();
    static inline bool isLocked_ = false;
};

} // namespace game
