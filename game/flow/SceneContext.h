#pragma once

namespace game {

// The level scene's context. The flow reads whether the running level started from its save file;
// the level start that decides it sets the value, which lasts until the next level start.
class SceneContext {
public:
    static bool IsLoadedData() { return isLoadedData_; }

protected:
    static void SetLoadedData(bool loaded) { isLoadedData_ = loaded; }

private:
    static inline bool isLoadedData_ = false;
};

} // namespace game
