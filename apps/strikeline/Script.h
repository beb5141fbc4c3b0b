#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace strikeline {

// One line of an automation script.
struct ScriptCommand {
    // clang-format off
    enum class Op {
        Frames, Wait,
        Click, PointerDown, PointerMove, PointerUp,
        Press, Release, Tap, Axis,
        Background, Foreground, Quit,
        ExpectEvent, ExpectNoEvent, ExpectScene, ExpectActive, ExpectInactive, ExpectText, ExpectKey, ExpectFile, ExpectNoFile,
        Screenshot, Log,
        PadConnect, PadDisconnect, PadButton, PadAxis, ExpectNear,
        AimAt, FireAt, WalkTo,
    };
    // clang-format on
    Op op = Op::Log;
    int line = 0;       // 1-based line in the file
    std::string name;   // path, action, event, scene, file or log text
    std::string text;   // expect-text: the expected text; expect-key: the localisation key
    int count = 0;      // frames; pointer id
    float seconds = 0;  // wait; aim-at: how long at most to keep aiming
    float x = 0, y = 0; // pointer position; axis value
    float z = 0;        // expect-near: the position's z
    float radius = 0;   // expect-near: how far off it may be; walk-to: how near is there
    bool down = false;  // pad-button: down or up
    bool stick = false; // pad-axis: a stick (x and y) rather than one axis (x)
    std::string file;   // the script file the line is in (empty: parsed from text)
};

// The automation script format: one command per line; blank lines and lines starting with '#' are
// skipped. Arguments are separated by blanks; an argument with blanks goes in double quotes
// (\" and \\ inside). The last argument of click, expect-*, screenshot and log may also be the
// rest of the line as it stands, so "log Hello there" and "click Demo:/Canvas/Start Button" work.
//
//   frames N | wait SECONDS
//   click PATH | pointer-down ID X Y | pointer-move ID X Y | pointer-up ID X Y
//   press ACTION | release ACTION | tap ACTION | axis ACTION X Y
//   background | foreground | quit
//   expect-event NAME | expect-no-event NAME | expect-scene NAME
//   expect-active PATH | expect-inactive PATH | expect-text PATH TEXT
//   expect-key PATH KEY (the object shows KEY's text in the run's language)
//   expect-file NAME | expect-no-file NAME
//   screenshot FILE | log TEXT
//   pad-connect | pad-disconnect | pad-button BUTTON down|up | pad-axis AXIS VALUE | pad-axis STICK X Y
//   expect-near OBJECT X Y Z RADIUS
//   aim-at NAME[,NAME...] [SECONDS] | fire-at NAME[,NAME...] SECONDS | walk-to X Z [RADIUS]
//   include FILE (a script file's lines in its place; FILE is relative to the including file's folder)
class Script {
public:
    // All or nothing: false with "line N: ..." for the first bad line. Text has no folder, so it
    // cannot include.
    static bool Parse(std::string_view source, std::vector<ScriptCommand>& out, std::string& error);
    // Also reads the files it includes (an include of a file that is already being read is refused).
    static bool Load(const std::string& path, std::vector<ScriptCommand>& out, std::string& error);
    // The command's word ("expect-text").
    static const char* NameOf(ScriptCommand::Op op);
};

} // namespace strikeline
