/*
 * Holds one set of display values for the whole process: the setters overwrite it and the getters
 * read it back. The safe area and orientation are worked out on each call from the current size
 * and the optional overrides, so a resize shows in them at once. Nothing here locks.
 */
#include "engine/platform/Screen.h"

#include "engine/platform/Log.h"

#include <algorithm>
#include <string>

namespace engine {
namespace {
struct State {
    int width = 1280;
    int height = 720;
    float dpi = 96;
    bool fullScreen = false;
    int sleepTimeout = SleepTimeout::SystemSetting;
    std::optional<Rect> safeArea;
    std::optional<ScreenOrientation> orientation;
};
// Built on the first call, so code that runs during static initialisation elsewhere can use it
// whatever the order.
State& S() {
    static State state;
    return state;
}
} // namespace

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }
float Screen::dpi() { return S().dpi; }
bool Screen::fullScreen() { return S().fullScreen; }
int Screen::sleepTimeout() { return S().sleepTimeout; }
void Screen::SetSleepTimeout(int seconds) { S().sleepTimeout = seconds; }

Rect Screen::safeArea() {
    const State& s = S();
    const Rect full{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
    if (!s.safeArea) return full;
    // An override from a bigger screen must not reach outside this one.
    const Rect& a = *s.safeArea;
    const float x0 = std::clamp(a.xMin(), 0.0f, full.width), x1 = std::clamp(a.xMax(), 0.0f, full.width);
    const float y0 = std::clamp(a.yMin(), 0.0f, full.height), y1 = std::clamp(a.yMax(), 0.0f, full.height);
    // Clipping can leave nothing: on a 1280 wide screen an override spanning 1300 to 1500 clamps
    // to 1280 on both sides. The whole screen is returned then, so callers get a usable area.
    if (x1 <= x0 || y1 <= y0) return full;
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

ScreenOrientation Screen::orientation() {
    const State& s = S();
    if (s.orientation) return *s.orientation;
    return s.width >= s.height ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
}

void Screen::SetSize(int width, int height) {
    // Both sides are checked before either is stored, so a bad pair never leaves half a size
    // behind.
    if (width < 1 || height < 1) {
        Log::Error("screen size " + std::to_string(width) + "x" + std::to_string(height) + " refused");
        return;
    }
    S().width = width;
    S().height = height;
}

void Screen::SetDpi(float dpi) {
    // Zero, negative and NaN values all fail this test and keep the old density.
    if (dpi > 0) S().dpi = dpi;
}
void Screen::SetFullScreen(bool fullScreen) { S().fullScreen = fullScreen; }
void Screen::SetSafeAreaOverride(std::optional<Rect> area) { S().safeArea = area; }
void Screen::SetOrientationOverride(std::optional<ScreenOrientation> orientation) { S().orientation = orientation; }
void Screen::Reset() { S() = State{}; }

} // namespace engine
