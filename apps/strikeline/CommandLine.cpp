/*
 * Turns the argument list into Options, a request for help or an error message. Parse walks the
 * list once from left to right and writes accepted values straight into the caller's Options, so
 * options not named keep the values they came with, and a repeated one takes the last value. The
 * helpers accept a text only if all of it is consumed. Rules that involve two options wait until
 * the walk is over, so the order of arguments does not matter to them. After an error the Options
 * may be partly changed.
 */
#include "apps/strikeline/CommandLine.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace strikeline {
namespace {

// from_chars skips no spaces and takes no plus sign, and p == end refuses trailing text such as
// "12x". Empty text and numbers too big for long long come back as an error code. Both limits are
// inclusive. out may already hold the number when the range test fails, so use it only after true.
bool ParseInt(const std::string& s, long long lo, long long hi, long long& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end && out >= lo && out <= hi;
}

// strtof would skip leading spaces, hence the test of the first character. An empty text is
// refused first, so s[0] is a real character. Comparing end with the full length refuses trailing
// text, and isfinite refuses "nan", "inf" and overflow such as "1e39".
bool ParseFloat(const std::string& s, float& out) {
    if (s.empty() || std::isspace(static_cast<unsigned char>(s[0]))) return false;
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(out);
}

bool ParseRect(const std::string& s, engine::Rect& out) {
    float v[4];
    size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        const size_t comma = s.find(',', start);
        // The first three numbers must be followed by a comma and the fourth must not: "1,2,3"
        // fails at i = 2 and "1,2,3,4,5" at i = 3.
        if ((i < 3) != (comma != std::string::npos)) return false;
        if (!ParseFloat(s.substr(start, comma == std::string::npos ? std::string::npos : comma - start), v[i]))
            return false;
        // After the fourth number comma is npos and this wraps to 0, which is harmless because the
        // loop ends there.
        start = comma + 1;
    }
    out = {v[0], v[1], v[2], v[3]};
    // The origin may be 0 but the size may not. out is already filled in at this point, even when
    // the answer is false.
    return v[0] >= 0 && v[1] >= 0 && v[2] > 0 && v[3] > 0;
}

// Tests only the shape of the code, two or three letters; "zz" passes too. The cast matters
// because isalpha is undefined for negative char values.
bool LanguageCode(const std::string& s) {
    if (s.size() < 2 || s.size() > 3) return false;
    for (char c : s)
        if (!std::isalpha(static_cast<unsigned char>(c))) return false;
    return true;
}

} // namespace

// Defaults and limits quoted here are plain text, such as 0.1..2 for the render scale, so a change
// to a limit in Parse has to be made here too.
const char* CommandLine::Usage() {
    return "usage: strikeline [options]\n"
           "  --headless               run without a window, GL or sound (fixed frame delta)\n"
           "  --fullscreen             open the window fullscreen\n"
           "  --data-dir DIR           keep save files in DIR\n"
           "  --content DIR            read the game's content from DIR\n"
           "  --language CODE          two- or three-letter language code (en, ru, ...)\n"
           "  --touch | --desktop      which menu variant the run starts in (desktop by default)\n"
           "  --demo                   show the engine's demo room instead of the game\n"
           "  --frames N               quit after N frames\n"
           "  --dt S                   seconds each headless frame advances (default 1/60)\n"
           "  --seed N                 seed of the random sequence, for repeatable runs\n"
           "  --width W --height H     window (or headless screen) size in pixels\n"
           "  --safe-area X,Y,W,H      the screen's safe area in pixels, origin bottom left\n"
           "  --render-scale S         fraction of the resolution the 3D view is drawn at (0.1..2)\n"
           "  --screenshot FILE        write the window to FILE (PNG) at the screenshot frame and quit,\n"
           "                           unless --frames or --script say how long to run\n"
           "  --screenshot-frame N     the frame for --screenshot (default 1)\n"
           "  --script FILE            drive the run with an automation script\n"
           "  --scene NAME             start in the named scene of the scene list (a test range such as\n"
           "                           RigTest or NavTest) instead of the menu\n"
           "  --nav-debug              draw the enemies' navmesh and their paths\n"
           "  --no-vsync               do not wait for the display between frames\n"
           "  --fps-cap N              at most N frames a second (0: no cap; default 60)\n"
           "  --show-fps               show the frame-time overlay from the start (F3 toggles it)\n"
           "  --ads MODE               adverts: off, fill (default), nofill, fail, or rewarded (rewarded\n"
           "                           videos fill, interstitials never do)\n"
           "  --crash-test             fault on purpose after start-up, to try the crash report\n"
           "  --help                   show this and exit\n";
}

// error is set only when the result is Error. The search for help looks at every argument, even
// one in the place of a value, so "--script --help" asks for help.
ParseResult CommandLine::Parse(const std::vector<std::string>& args, Options& o, std::string& error) {
    // Asking for help is answered whatever else the line says.
    for (const std::string& a : args)
        if (a == "--help" || a == "-h") return ParseResult::Help;
    // o.menu keeps only the last choice, and o.screenshotFrame cannot show whether it was set or
    // is a default, so these record what the line really said for the checks after the loop.
    bool sawTouch = false, sawDesktop = false, sawShotFrame = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string value;
        bool inlineValue = false;
        // "--name=value" reads like "--name value".
        if (arg.rfind("--", 0) == 0)
            if (const size_t eq = arg.find('='); eq != std::string::npos) {
                // The value must be taken before arg is shortened. The split is at the first '=',
                // so "--script=a=b" gives the value "a=b".
                value = arg.substr(eq + 1);
                arg.resize(eq);
                inlineValue = true;
            }
        // Makes sure value is filled. Taking the following argument moves i on, so the loop does
        // not read it again as an option. That argument is taken even if it begins with "--". An
        // inline value may be empty, as in "--data-dir=", which is why the callers that need a
        // name test for it.
        auto next = [&](const char* what) -> bool {
            if (inlineValue) return true;
            if (i + 1 >= args.size()) {
                error = arg + " needs " + what;
                return false;
            }
            value = args[++i];
            return true;
        };
        // Returns Error so that a branch can refuse in one statement; "--frames 0" gives "--frames
        // 0: expected a whole number of frames, 1 or more".
        auto bad = [&](const char* what) {
            error = arg + " " + value + ": " + what;
            return ParseResult::Error;
        };
        // True when the option stands alone. Even "--demo=" is refused, because inlineValue
        // records the '=' and not the text after it.
        auto flag = [&]() {
            if (!inlineValue) return true;
            error = arg + " takes no value";
            return false;
        };
        long long n = 0;
        if (arg == "--headless") {
            if (!flag()) return ParseResult::Error;
            o.headless = true;
        } else if (arg == "--fullscreen") {
            if (!flag()) return ParseResult::Error;
            o.fullscreen = true;
        } else if (arg == "--demo") {
            if (!flag()) return ParseResult::Error;
            o.demo = true;
        } else if (arg == "--touch" || arg == "--desktop") {
            if (!flag()) return ParseResult::Error;
            (arg == "--touch" ? sawTouch : sawDesktop) = true;
            o.menu = arg == "--touch" ? Options::Menu::Touch : Options::Menu::Desktop;
        } else if (arg == "--data-dir") {
            if (!next("a directory")) return ParseResult::Error;
            if (value.empty()) return bad("empty directory name");
            o.dataDir = value;
        } else if (arg == "--content") {
            if (!next("a directory")) return ParseResult::Error;
            if (value.empty()) return bad("empty directory name");
            o.contentDir = value;
        } else if (arg == "--language") {
            if (!next("a language code")) return ParseResult::Error;
            if (!LanguageCode(value)) return bad("expected a two- or three-letter language code");
            o.language = value;
            // Lower-cased only after the check, so "EN" and "en" are stored alike.
            for (char& c : o.language) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (arg == "--frames") {
            if (!next("a number of frames")) return ParseResult::Error;
            // The upper limit is what makes the cast to int below keep the value;
            // --screenshot-frame does the same.
            if (!ParseInt(value, 1, std::numeric_limits<int>::max(), n))
                return bad("expected a whole number of frames, 1 or more");
            o.frames = static_cast<int>(n);
        } else if (arg == "--dt") {
            if (!next("seconds")) return ParseResult::Error;
            // ParseFloat writes directly into o.dt, so a refused number stays there; the caller
            // must not use the Options after Error.
            if (!ParseFloat(value, o.dt) || o.dt <= 0 || o.dt > 1) return bad("expected seconds above 0, at most 1");
        } else if (arg == "--seed") {
            if (!next("a number")) return ParseResult::Error;
            // long long holds the full unsigned 32-bit range, so 4294967295 is accepted and
            // 4294967296 is refused instead of wrapping to 0.
            if (!ParseInt(value, 0, std::numeric_limits<uint32_t>::max(), n))
                return bad("expected a whole number from 0 to 4294967295");
            o.seed = static_cast<uint32_t>(n);
        } else if (arg == "--width" || arg == "--height") {
            if (!next("pixels")) return ParseResult::Error;
            if (!ParseInt(value, 16, 16384, n)) return bad("expected pixels from 16 to 16384");
            (arg == "--width" ? o.width : o.height) = static_cast<int>(n);
        } else if (arg == "--safe-area") {
            if (!next("X,Y,W,H")) return ParseResult::Error;
            // Parsed into a local first, so o.safeArea is set only by a rectangle that passed.
            engine::Rect r;
            if (!ParseRect(value, r)) return bad("expected X,Y,W,H in pixels (W and H above 0)");
            o.safeArea = r;
        } else if (arg == "--render-scale") {
            if (!next("a fraction")) return ParseResult::Error;
            // Both ends are allowed: the text "0.1" is read as the same float as 0.1f, so it is
            // not below the limit.
            if (!ParseFloat(value, o.renderScale) || o.renderScale < 0.1f || o.renderScale > 2)
                return bad("expected a fraction from 0.1 to 2");
        } else if (arg == "--screenshot") {
            if (!next("a file name")) return ParseResult::Error;
            if (value.empty()) return bad("empty file name");
            o.screenshot = value;
        } else if (arg == "--screenshot-frame") {
            if (!next("a frame number")) return ParseResult::Error;
            if (!ParseInt(value, 1, std::numeric_limits<int>::max(), n))
                return bad("expected a frame number, 1 or more");
            o.screenshotFrame = static_cast<int>(n);
            // Remembered because the frame number means nothing without --screenshot, which may
            // still follow later on the line.
            sawShotFrame = true;
        } else if (arg == "--scene") {
            if (!next("a scene name")) return ParseResult::Error;
            if (value.empty()) return bad("empty scene name");
            o.scene = value;
        } else if (arg == "--nav-debug") {
            if (!flag()) return ParseResult::Error;
            o.navDebug = true;
        } else if (arg == "--no-vsync") {
            if (!flag()) return ParseResult::Error;
            o.vsync = false;
        } else if (arg == "--fps-cap") {
            if (!next("a number of frames a second")) return ParseResult::Error;
            if (!ParseInt(value, 0, 1000, n)) return bad("expected a whole number from 0 (no cap) to 1000");
            o.fpsCap = static_cast<int>(n);
        } else if (arg == "--show-fps") {
            if (!flag()) return ParseResult::Error;
            o.showFps = true;
        } else if (arg == "--ads") {
            if (!next("off, fill, nofill, fail or rewarded")) return ParseResult::Error;
            // The match is exact and case-sensitive, so "Fill" is refused.
            if (value == "off") o.ads = Options::Ads::Off;
            else if (value == "fill") o.ads = Options::Ads::Fill;
            else if (value == "nofill") o.ads = Options::Ads::NoFill;
            else if (value == "fail") o.ads = Options::Ads::Fail;
            else if (value == "rewarded") o.ads = Options::Ads::Rewarded;
            else return bad("expected off, fill, nofill, fail or rewarded");
        } else if (arg == "--crash-test") {
            if (!flag()) return ParseResult::Error;
            o.crashTest = true;
        } else if (arg == "--script") {
            if (!next("a file name")) return ParseResult::Error;
            if (value.empty()) return bad("empty file name");
            o.script = value;
        } else {
            // Quotes args[i] and not arg, so "--foo=3" is shown as typed, with its value. Words
            // without dashes end up here as well.
            error = "unknown argument " + args[i];
            return ParseResult::Error;
        }
    }
    // Combinations that cannot mean anything.
    if (sawTouch && sawDesktop) {
        error = "--touch and --desktop contradict each other";
        return ParseResult::Error;
    }
    // An empty file name was refused above, so empty here means that no --screenshot was given on
    // the line.
    if (sawShotFrame && o.screenshot.empty()) {
        error = "--screenshot-frame needs --screenshot FILE";
        return ParseResult::Error;
    }
    if (!o.screenshot.empty() && o.headless) {
        error = "--screenshot needs the window; a --headless run draws nothing";
        return ParseResult::Error;
    }
    // Has to come after the loop, since --width and --height may follow --safe-area; if neither is
    // given, the size already in the Options counts. An area that ends exactly on the screen's
    // edge is accepted. Negative origins were refused by ParseRect, so only the far edges are
    // tested.
    if (o.safeArea &&
        (o.safeArea->xMax() > static_cast<float>(o.width) || o.safeArea->yMax() > static_cast<float>(o.height))) {
        error =
            "--safe-area reaches outside the " + std::to_string(o.width) + "x" + std::to_string(o.height) + " screen";
        return ParseResult::Error;
    }
    return ParseResult::Run;
}

} // namespace strikeline
