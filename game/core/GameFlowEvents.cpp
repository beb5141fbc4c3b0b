/*
 * Drops the listeners of the game-flow events and releases the hub lock for a new run. An event
 * added to the class needs its own line here.
 */
#include "game/core/GameFlowEvents.h"

namespace game {

void GameFlowEvents::ClearAll() {
    LevelStart.Clear();
    SceneLoaded.Clear();
    LevelEnd.Clear();
    CallLevelPayment.Clear();
    LevelClose.Clear();
    CallCloseLevel.Clear();
    NextLevelLoad.Clear();
    ClearCurrentLevelSaves.Clear();
    ReplayCurrentLevel.Clear();
    SettingsCall.Clear();
    SelectEpisode.Clear();
    SelectLevel.Clear();
    LayouyEdit.Clear();
    CursorState.Clear();
    SpecialCursorDefaultState.Clear();
    isLocked_ = false;
}

} // namespace game
