#pragma once
#include <cstdint>

namespace engine {

// Locked: held at the window centre (relative mouse movement only). Confined: kept inside the window.
enum class CursorLockMode : uint8_t { None, Locked, Confined };

// The wished-for state of the system cursor. Game code sets it; the host applies it every frame.
class Cursor {
public:
    static CursorLockMode lockState() { return lockState_; }
    static void SetLockState(CursorLockMode mode) { lockState_ = mode; }
    static bool visible() { return visible_; }
    static void SetVisible(bool visible) { visible_ = visible; }
    // Unlocked and visible (tests).
    static void Reset() {
        lockState_ = CursorLockMode::None;
        visible_ = true;
    }

private:
    static inline CursorLockMode lockState_ = CursorLockMode::None;
    static inline bool visible_ = true;
};

} // namespace engine
