#pragma once
#include "engine/math/Rect.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace strikeline {

// Everything the command line can say about a run.
struct Options {
    bool headless = false;
    bool fullscreen = false;
    bool demo = false;      // the engine's demo room instead of the game
    std::string dataDir;    // empty: the platform's default
    std::string contentDir; // empty: the built-in content folder
    std::string language;   // empty: the system's
    enum class Menu { Default, Touch, Desktop } menu = Menu::Default;
    int frames = 0; // 0: no limit
    float dt = 1.0f / 60.0f;
    std::optional<uint32_t> seed;
    int width = 1280;
    int height = 720;
    std::optional<engine::Rect> safeArea;
    float renderScale = 1;
    std::string screenshot;
    int screenshotFrame = 1;
    std::string script;
    std::string scene;     // empty: the first scene of the list (the menu)
    bool navDebug = false; // draw the navmesh and the agents' paths
    bool vsync = true;
    int fpsCap = 60;      // 0: no cap
    bool showFps = false; // the frame-time overlay from the start
    enum class Ads { Off, Fill, NoFill, Fail, Rewarded } ads = Ads::Fill;
    bool crashTest = false; // fault on purpose after start-up
};

// What the command line asks for.
enum class ParseResult { Run, Help, Error };

class CommandLine {
public:
    // Fills options from the arguments (without the program name). On Error, error names the
    // argument and what is wrong with it.
    static ParseResult Parse(const std::vector<std::string>& args, Options& options, std::string& error);
    static const char* Usage();
};

} // namespace strikeline
