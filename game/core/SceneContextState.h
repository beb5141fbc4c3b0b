#pragma once
#include "game/core/RunReset.h"

namespace game {

// Whether the running level started from its save file: set by the level start that decides it
// (the level's SceneContext, which inherits this), lasting until the next level start. Modules below
// the flow read it here; the flow reads it as SceneContext::IsLoadedData().
class SceneContextState {
public:
    static bool IsLoadedData() { return isLoadedData_; }

protected:
    static void SetLoadedData(bool loaded) { isLoadedData_ = loaded; }

private:
    static void Reset(void*) { isLoadedData_ = false; }
    static inline bool isLoadedData_ = false;
    static inline const RunReset::Registration reset_{&Reset};
};

} // namespace game
