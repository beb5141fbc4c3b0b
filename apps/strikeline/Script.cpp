/*
 * Turns script text into a flat list of commands, ready to run, or into one message that names the
 * first bad line. A file is read whole by LoadFile and cut into lines by ParseSource, which hands
 * a line either to ParseLine or, for an include, back to LoadFile. The calls share the chain of
 * open files, which stops endless includes. Each level puts its own place in front of an error on
 * the way out. Gamepad names are checked here, while objects, actions and scenes are first looked
 * up when the command runs.
 */
#include "apps/strikeline/Script.h"

#include "engine/input/Gamepad.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace strikeline {
namespace {

using Op = ScriptCommand::Op;

// One spelling and its command. ParseLine searches the table by word and NameOf by op, so a new op
// needs a row here as well as a case in ParseLine.
struct Word {
    const char* word;
    Op op;
};
// "include" has no row because ParseSource handles it before ParseLine sees the line.
constexpr Word kWords[] = {
    {"frames", Op::Frames},
    {"wait", Op::Wait},
    {"click", Op::Click},
    {"pointer-down", Op::PointerDown},
    {"pointer-move", Op::PointerMove},
    {"pointer-up", Op::PointerUp},
    {"press", Op::Press},
    {"release", Op::Release},
    {"tap", Op::Tap},
    {"axis", Op::Axis},
    {"background", Op::Background},
    {"foreground", Op::Foreground},
    {"quit", Op::Quit},
    {"expect-event", Op::ExpectEvent},
    {"expect-no-event", Op::ExpectNoEvent},
    {"expect-scene", Op::ExpectScene},
    {"expect-active", Op::ExpectActive},
    {"expect-inactive", Op::ExpectInactive},
    {"expect-text", Op::ExpectText},
    {"expect-key", Op::ExpectKey},
    {"expect-file", Op::ExpectFile},
    {"expect-no-file", Op::ExpectNoFile},
    {"screenshot", Op::Screenshot},
    {"log", Op::Log},
    {"pad-connect", Op::PadConnect},
    {"pad-disconnect", Op::PadDisconnect},
    {"pad-button", Op::PadButton},
    {"pad-axis", Op::PadAxis},
    {"expect-near", Op::ExpectNear},
    {"aim-at", Op::AimAt},
    {"fire-at", Op::FireAt},
    {"walk-to", Op::WalkTo},
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The result points into the caller's text, which must live as long as the view is used.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Reads one argument off the front of rest. False at the end of the line or on a bad quote.
bool NextToken(std::string_view& rest, std::string& out, std::string& error) {
    rest = Trim(rest);
    out.clear();
    // False with error untouched means that nothing is left. Callers tell a missing argument from
    // a bad quote by whether error is empty.
    if (rest.empty()) return false;
    if (rest.front() != '"') {
        // A quote inside an unquoted argument is an ordinary character: a"b is read as those three
        // characters.
        size_t n = 0;
        while (n < rest.size() && !IsBlank(rest[n])) ++n;
        out.assign(rest.substr(0, n));
        rest.remove_prefix(n);
        return true;
    }
    for (size_t i = 1; i < rest.size(); ++i) {
        const char c = rest[i];
        // A backslash escapes only a quote or another backslash. Before anything else it is kept,
        // so "a\n" gives a, backslash and n.
        if (c == '\\' && i + 1 < rest.size() && (rest[i + 1] == '"' || rest[i + 1] == '\\')) {
            out += rest[++i];
        } else if (c == '"') {
            rest.remove_prefix(i + 1);
            // "ab"c is refused, as it could be meant as one argument or as two.
            if (!rest.empty() && !IsBlank(rest.front())) {
                error = "a quoted argument must be followed by a blank";
                return false;
            }
            return true;
        } else {
            out += c;
        }
    }
    error = "a quote is not closed";
    return false;
}

// The last argument: a quoted one, or the rest of the line as it stands.
bool RestArgument(std::string_view rest, std::string& out, std::string& error, bool emptyAllowedQuoted) {
    rest = Trim(rest);
    if (rest.empty()) return false;
    if (rest.front() == '"') {
        if (!NextToken(rest, out, error)) return false;
        if (!Trim(rest).empty()) {
            error = "unexpected text after the quoted argument";
            return false;
        }
        // An empty "" passes only where the caller allows it. Refusing it leaves error empty, so
        // the caller's usage text becomes the message.
        return emptyAllowedQuoted || !out.empty();
    }
    // Inner blanks and quotes stay: log say "hi" logs the quotes too.
    out.assign(rest);
    return true;
}

// The whole string must be a number within lo and hi, so "12x" and "" fail. Reading into a long
// long lets the range be checked before the value is narrowed, hence lo and hi must themselves fit
// an int.
bool ToInt(const std::string& s, long long lo, long long hi, int& out) {
    long long v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || v < lo || v > hi) return false;
    out = static_cast<int>(v);
    return true;
}

// Refuses trailing characters as well as "inf", "nan" and numbers too large for a float. out may
// be overwritten even when the result is false.
bool ToFloat(const std::string& s, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(out);
}

// Expects a trimmed line that is not empty. Each case takes its arguments off the front of line
// and ends with done(), or with RestArgument where the last argument takes up what is left.
bool ParseLine(std::string_view line, int number, ScriptCommand& c, std::string& error) {
    std::string word;
    NextToken(line, word, error);
    const Word* found = nullptr;
    for (const Word& w : kWords)
        if (word == w.word) found = &w;
    if (!found) {
        error = "unknown command '" + word + "'";
        return false;
    }
    c = ScriptCommand{};
    c.op = found->op;
    c.line = number;
    std::string a, b, d;
    // Keeps a more exact message that NextToken has already set, such as an unclosed quote. It
    // returns false so that a case can return it directly.
    auto usage = [&](const char* args) {
        if (error.empty()) error = std::string(found->word) + " takes " + args;
        return false;
    };
    // Refuses a leftover argument: "quit now" gives "unexpected 'now' after quit".
    auto done = [&]() {
        std::string extra;
        std::string ignored;
        if (NextToken(line, extra, ignored)) {
            error = std::string("unexpected '") + extra + "' after " + found->word;
            return false;
        }
        // An optional argument with a bad quote looks like an absent one to its case. The error it
        // left behind makes the line fail here.
        return error.empty();
    };
    switch (c.op) {
    case Op::Background:
    case Op::Foreground:
    case Op::Quit: return done();
    case Op::Frames:
        if (!NextToken(line, a, error) || !ToInt(a, 0, 100000000, c.count))
            return usage("a whole number of frames (0 or more)");
        return done();
    case Op::Wait:
        if (!NextToken(line, a, error) || !ToFloat(a, c.seconds) || c.seconds < 0) return usage("seconds (0 or more)");
        return done();
    case Op::PointerDown:
    case Op::PointerMove:
    case Op::PointerUp:
        if (!NextToken(line, a, error) || !NextToken(line, b, error) || !NextToken(line, d, error) ||
            !ToInt(a, -1000000, 1000000, c.count) || !ToFloat(b, c.x) || !ToFloat(d, c.y))
            return usage("a pointer id and a screen position: ID X Y");
        return done();
    case Op::Press:
    case Op::Release:
    case Op::Tap:
        if (!NextToken(line, c.name, error)) return usage("an action name");
        return done();
    case Op::Axis:
        if (!NextToken(line, c.name, error) || !NextToken(line, a, error) || !NextToken(line, b, error) ||
            !ToFloat(a, c.x) || !ToFloat(b, c.y))
            return usage("an action and its value: ACTION X Y");
        return done();
    case Op::ExpectText:
        if (!NextToken(line, c.name, error) || c.name.empty()) return usage("an object path and the text: PATH TEXT");
        // A quoted empty text is allowed, so a script can expect a label to be blank.
        if (!RestArgument(line, c.text, error, true)) return usage("an object path and the text: PATH TEXT");
        return true;
    case Op::ExpectKey:
        if (!NextToken(line, c.name, error) || c.name.empty() || !NextToken(line, c.text, error) || c.text.empty())
            return usage("an object path and a localisation key: PATH KEY");
        return done();
    case Op::Click:
    case Op::ExpectActive:
    case Op::ExpectInactive:
        if (!RestArgument(line, c.name, error, false)) return usage("an object path (Scene:/Root/Child)");
        return true;
    case Op::ExpectEvent:
    case Op::ExpectNoEvent:
        if (!RestArgument(line, c.name, error, false)) return usage("an event name");
        return true;
    case Op::ExpectScene:
        if (!RestArgument(line, c.name, error, false)) return usage("a scene name");
        return true;
    case Op::ExpectFile:
    case Op::ExpectNoFile:
    case Op::Screenshot:
        if (!RestArgument(line, c.name, error, false)) return usage("a file name");
        return true;
    case Op::Log:
        if (!RestArgument(line, c.name, error, true)) return usage("the text to log");
        return true;
    case Op::PadConnect:
    case Op::PadDisconnect: return done();
    case Op::PadButton:
        if (!NextToken(line, c.name, error) || !NextToken(line, a, error) || (a != "down" && a != "up"))
            return usage("a gamepad button and down or up: BUTTON down|up");
        // Checked while loading, so a misspelt button stops the script before its first command
        // instead of in the middle of a run.
        if (!engine::GamepadButtonFromName(c.name)) {
            error = "pad-button: unknown gamepad button '" + c.name +
                    "' (A, B, X, Y, Back, Guide, Start, LeftStickPress, RightStickPress, LeftShoulder, "
                    "RightShoulder, DpadUp, DpadDown, DpadLeft, DpadRight)";
            return false;
        }
        c.down = a == "down";
        return done();
    case Op::PadAxis: {
        if (!NextToken(line, c.name, error)) return usage("an axis and its value (AXIS VALUE) or a stick (STICK X Y)");
        const auto axis = engine::GamepadAxisFromName(c.name);
        c.stick = engine::GamepadStickFromName(c.name).has_value();
        // Past this check a name that is no stick has an axis, which the uses of *axis below rely
        // on.
        if (!axis && !c.stick) {
            error = "pad-axis: unknown gamepad axis '" + c.name +
                    "' (LeftStickX, LeftStickY, RightStickX, RightStickY, LeftTrigger, RightTrigger, or a stick: "
                    "LeftStick, RightStick)";
            return false;
        }
        if (c.stick) {
            if (!NextToken(line, a, error) || !NextToken(line, b, error) || !ToFloat(a, c.x) || !ToFloat(b, c.y) ||
                std::fabs(c.x) > 1 || std::fabs(c.y) > 1)
                return usage("a stick and its position, each from -1 to 1: STICK X Y");
            return done();
        }
        // A trigger has no negative half: -0.5 is accepted for LeftStickX and refused for
        // LeftTrigger.
        const float lo = engine::IsTrigger(*axis) ? 0.0f : -1.0f;
        if (!NextToken(line, a, error) || !ToFloat(a, c.x) || c.x < lo || c.x > 1)
            return usage(engine::IsTrigger(*axis) ? "a trigger and its value from 0 to 1: AXIS VALUE"
                                                  : "a stick axis and its value from -1 to 1: AXIS VALUE");
        return done();
    }
    case Op::ExpectNear: {
        std::string r;
        if (!NextToken(line, c.name, error) || c.name.empty() || !NextToken(line, a, error) ||
            !NextToken(line, b, error) || !NextToken(line, d, error) || !NextToken(line, r, error) ||
            !ToFloat(a, c.x) || !ToFloat(b, c.y) || !ToFloat(d, c.z) || !ToFloat(r, c.radius) || c.radius < 0)
            return usage("an object, a position and a radius (0 or more): OBJECT X Y Z RADIUS");
        return done();
    }
    case Op::AimAt:
        if (!NextToken(line, c.name, error) || c.name.empty())
            return usage("an object name and seconds: NAME [SECONDS]");
        // Without a time, seconds stays 0 and the command aims once.
        if (NextToken(line, a, error) && (!ToFloat(a, c.seconds) || c.seconds < 0))
            return usage("an object name and seconds (0 or more): NAME [SECONDS]");
        return done();
    case Op::FireAt:
        if (!NextToken(line, c.name, error) || c.name.empty() || !NextToken(line, a, error) || !ToFloat(a, c.seconds) ||
            c.seconds <= 0)
            return usage("object names and seconds (above 0): NAME[,NAME...] SECONDS");
        return done();
    case Op::WalkTo:
        // Set before the optional argument is read, which then replaces it. "walk-to 3 -4" gives x
        // 3, z -4 and radius 0.75; y is not used.
        c.radius = 0.75f;
        if (!NextToken(line, a, error) || !NextToken(line, b, error) || !ToFloat(a, c.x) || !ToFloat(b, c.z))
            return usage("a ground position and a radius: X Z [RADIUS]");
        if (NextToken(line, d, error) && (!ToFloat(d, c.radius) || c.radius <= 0))
            return usage("a ground position and a radius (above 0): X Z [RADIUS]");
        return done();
    }
    // Each op has a case that returns, so this is reached only by an op added without one.
    return false;
}

} // namespace

// Gives the word for messages. The pointer is to a string literal, so it stays valid for the whole
// run.
const char* Script::NameOf(ScriptCommand::Op op) {
    for (const Word& w : kWords)
        if (w.op == op) return w.word;
    return "?";
}

namespace {

// The file being read and those including it, outermost first.
using Chain = std::vector<std::filesystem::path>;

// Declared ahead because ParseSource and LoadFile call each other.
bool LoadFile(const std::filesystem::path& path, Chain& chain, std::vector<ScriptCommand>& out, std::string& error);

// file is null for text, which cannot include.
bool ParseSource(std::string_view source, const std::filesystem::path* file, Chain& chain,
                 std::vector<ScriptCommand>& out, std::string& error) {
    // Collected apart and moved to out at the very end, so a bad line leaves the caller's list as
    // it was.
    std::vector<ScriptCommand> commands;
    int number = 0;
    while (!source.empty()) {
        // Blank lines and comments count too, so the number matches the one an editor shows.
        ++number;
        const size_t nl = source.find('\n');
        std::string_view line = source.substr(0, nl);
        // A last line without a line end empties source, which ends the loop. With "a\nb" the
        // first pass removes two characters and the second the remaining one.
        source.remove_prefix(nl == std::string_view::npos ? source.size() : nl + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        line = Trim(line);
        if (line.empty() || line.front() == '#') continue;
        std::string why;
        std::string_view rest = line;
        std::string word;
        // Reads the first word from a copy, since ParseLine needs the line with its word still on
        // it.
        NextToken(rest, word, why);
        if (word == "include") {
            std::string name;
            if (!RestArgument(rest, name, why, false)) {
                if (why.empty()) why = "include takes a script file name";
            } else if (!file) {
                why = "include needs a script file (its file name is relative to that file's folder)";
            } else {
                // The nested call has already given these commands their own file and line, so a
                // failure at run time points into the included script.
                std::vector<ScriptCommand> included;
                if (LoadFile(file->parent_path() / name, chain, included, why))
                    for (ScriptCommand& c : included) commands.push_back(std::move(c));
                else why = "include " + name + ": " + why;
            }
            if (!why.empty()) {
                error = "line " + std::to_string(number) + ": " + why;
                return false;
            }
            continue;
        }
        ScriptCommand c;
        if (!ParseLine(line, number, c, why)) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
        if (file) c.file = file->string();
        commands.push_back(std::move(c));
    }
    out = std::move(commands);
    return true;
}

bool LoadFile(const std::filesystem::path& path, Chain& chain, std::vector<ScriptCommand>& out, std::string& error) {
    std::error_code ec;
    // Resolves links and dots, so that two spellings of one path count as the same file.
    std::filesystem::path same = std::filesystem::weakly_canonical(path, ec);
    if (ec) same = path.lexically_normal();
    // The chain holds the files still being read, not those already finished. A script may
    // therefore include the same file twice in a row, but a file that leads back to itself is
    // refused.
    for (const std::filesystem::path& open : chain)
        if (open == same) {
            error = path.string() + " includes itself";
            return false;
        }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open script " + path.string();
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    // Pushed and popped around the parse on success and failure alike, so the chain is unchanged
    // for the caller's next include.
    chain.push_back(same);
    const bool ok = ParseSource(text.str(), &path, chain, out, error);
    chain.pop_back();
    if (!ok) error = path.string() + ": " + error;
    return ok;
}

} // namespace

// The null file is what makes ParseSource refuse an include.
bool Script::Parse(std::string_view source, std::vector<ScriptCommand>& out, std::string& error) {
    Chain chain;
    return ParseSource(source, nullptr, chain, out, error);
}

bool Script::Load(const std::string& path, std::vector<ScriptCommand>& out, std::string& error) {
    Chain chain;
    return LoadFile(path, chain, out, error);
}

} // namespace strikeline
