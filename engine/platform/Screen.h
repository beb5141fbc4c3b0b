#pragma once
#include "engine/math/Rect.h"

#include <cstdint>
#include <optional>

namespace engine {

enum class ScreenOrientation : uint8_t { Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4 };

// Values of Screen::sleepTimeout besides a number of seconds.
struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

// The display the game draws to, in pixels with the origin at the bottom left. The host keeps it
// current (window size, fullscreen); the command line and tests may override the safe area and
// orientation. Main thread only.
class Screen {
public:
    static int width();
    static int height();
    // Dots per inch; 96 unless the host knows better.
    static float dpi();
    static bool fullScreen();
    // The part of the screen free of notches and cut-outs: the override clipped to the screen, or
    // the whole screen.
    static Rect safeArea();
    // The override, or landscape when the screen is at least as wide as it is high.
    static ScreenOrientation orientation();
    // Seconds of inactivity before the display may sleep, or a SleepTimeout value.
    static int sleepTimeout();
    static void SetSleepTimeout(int seconds);

    // Host and command-line side. Sizes below 1 pixel are refused (kept as they were).
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
    static void SetFullScreen(bool fullScreen);
    static void SetSafeAreaOverride(std::optional<Rect> area);
    static void SetOrientationOverride(std::optional<ScreenOrientation> orientation);
    // Back to 1280x720, 96 dpi, windowed, no overrides (tests).
    static void Reset();
};

} // namespace engine
