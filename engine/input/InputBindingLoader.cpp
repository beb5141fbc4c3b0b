/*
 * Loads action maps from JSON text into an input system, all or nothing. Reader walks the parsed
 * JSON from maps to actions to bindings, building plain ParsedMap and ParsedAction values and
 * collecting problems instead of stopping at the first. LoadText then compares the names with the
 * list of expected actions, if one is given. Only when no problem was recorded are the maps,
 * actions and bindings created in the input system; otherwise it is left as it was and the
 * problems come back as one error text.
 */
#include "engine/input/InputBindingLoader.h"

#include "engine/input/InputSystem.h"

#include "engine/content/JsonValue.h"

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <utility>
#include <vector>

namespace engine {

namespace {

using content::JsonMember;
using content::JsonValue;

// Holds an action until the whole file has been checked, because a real InputAction needs its map
// to exist. The defaults apply when the file leaves out "type" or "valueType".
struct ParsedAction {
    std::string name;
    InputActionType type = InputActionType::Button;
    InputValueType valueType = InputValueType::Float;
    std::vector<InputBinding> bindings;
};

struct ParsedMap {
    std::string name;
    bool enabled = true;
    std::vector<ParsedAction> actions;
};

// Collects maps and problems side by side. Entries with small mistakes may still land in maps, so
// the result may be used only while problems is empty. It keeps a view of the file name, whose
// text must outlive the reader, and sees the input system as const, so reading can't change it.
class Reader {
public:
    Reader(std::string_view fileName, const InputSystem& input) : file_(fileName), input_(input) {}

    std::vector<std::string> problems;
    std::vector<ParsedMap> maps;

    void Problem(const std::string& where, const std::string& what) {
        // Gives "file: where: what", or "file: what" when where is empty.
        problems.push_back(std::string(file_) + ": " + (where.empty() ? "" : where + ": ") + what);
    }

    // Every key of the object must be one of the allowed ones.
    bool OnlyFields(const JsonValue& object, std::initializer_list<const char*> allowed, const std::string& where) {
        // Callers here ignore the result and read on, as the recorded problem is enough to make
        // the load fail.
        bool ok = true;
        for (const JsonMember& m : object.members()) {
            bool known = false;
            for (const char* a : allowed) known = known || m.key == a;
            if (!known) {
                Problem(where, "unknown field \"" + m.key + "\"");
                ok = false;
            }
        }
        return ok;
    }

    void Read(const JsonValue& root) {
        if (!root.isObject()) return Problem("", "expected an object with \"maps\"");
        OnlyFields(root, {"maps"}, "");
        const JsonValue* maps = root.Find("maps");
        if (!maps || !maps->isArray()) return Problem("", "\"maps\" must be a list of action maps");
        // A bad map returns early from its own ReadMap, and the loop still checks the ones after
        // it.
        for (size_t i = 0; i < maps->size(); ++i) ReadMap((*maps)[i], i);
    }

private:
    void ReadMap(const JsonValue& j, size_t index) {
        // Until the name is known the map is reported by its position, counted from 1: the first
        // is "map 1".
        std::string where = "map ";
        where += std::to_string(index + 1);
        if (!j.isObject()) return Problem(where, "expected an object");
        ParsedMap map;
        const JsonValue* name = j.Find("name");
        if (!name || name->stringValue().empty()) return Problem(where, "needs a \"name\"");
        map.name = name->stringValue();
        // Names are joined as "Map/Action" and compared in that form. With slashes allowed, map
        // "A/B" with action "C" and map "A" with action "B/C" would both be "A/B/C".
        if (map.name.find('/') != std::string::npos) return Problem(where, "a map name may not contain '/'");
        OnlyFields(j, {"name", "enabled", "actions"}, map.name);
        // Compares with the maps kept so far; one dropped for an earlier error doesn't count as a
        // first definition.
        for (const ParsedMap& other : maps)
            if (other.name == map.name) return Problem(map.name, "map defined twice");
        // Loading adds maps and never merges into one that exists, so loading the same file again
        // into the same input system ends here.
        if (input_.FindMap(map.name)) return Problem(map.name, "a map of this name is already loaded");
        if (const JsonValue* e = j.Find("enabled")) {
            // A wrong value is recorded and the default kept, so the actions below are still
            // checked in the same pass.
            if (!e->isBool()) Problem(map.name, "\"enabled\" must be true or false");
            else map.enabled = e->boolValue();
        }
        const JsonValue* actions = j.Find("actions");
        if (!actions || !actions->isArray()) return Problem(map.name, "\"actions\" must be a list");
        for (size_t i = 0; i < actions->size(); ++i) ReadAction((*actions)[i], i, map);
        // Added only after its actions are read, so the duplicate check above never meets the map
        // itself.
        maps.push_back(std::move(map));
    }

    void ReadAction(const JsonValue& j, size_t index, ParsedMap& map) {
        std::string where = map.name + "/action ";
        where += std::to_string(index + 1);
        if (!j.isObject()) return Problem(where, "expected an object");
        const JsonValue* name = j.Find("name");
        if (!name || name->stringValue().empty()) return Problem(where, "needs a \"name\"");
        ParsedAction action;
        action.name = name->stringValue();
        where = map.name + "/" + action.name;
        if (action.name.find('/') != std::string::npos) return Problem(where, "an action name may not contain '/'");
        OnlyFields(j, {"name", "type", "valueType", "bindings"}, where);
        // AddAction returns the existing action for a name it already has, so a duplicate let
        // through would pile its bindings onto the first action and lose its own type.
        for (const ParsedAction& other : map.actions)
            if (other.name == action.name) return Problem(where, "action defined twice");

        if (const JsonValue* t = j.Find("type")) {
            const std::string& type = t->stringValue();
            if (type == "Button") action.type = InputActionType::Button;
            else if (type == "Value") action.type = InputActionType::Value;
            else Problem(where, "\"type\" must be \"Button\" or \"Value\"");
        }
        if (const JsonValue* v = j.Find("valueType")) {
            const std::string& vt = v->stringValue();
            if (vt == "Float") action.valueType = InputValueType::Float;
            else if (vt == "Vector2") action.valueType = InputValueType::Vector2;
            else Problem(where, "\"valueType\" must be \"Float\" or \"Vector2\"");
            // Needed only when "valueType" is given, as the default is already Float. It relies on
            // "type" having been read first.
            if (action.type == InputActionType::Button && action.valueType != InputValueType::Float)
                Problem(where, "a Button action carries a float; \"Vector2\" needs \"type\": \"Value\"");
        }
        const JsonValue* bindings = j.Find("bindings");
        // The list is required but may be empty, which gives an action with no bindings. Without a
        // list the action is still kept, so that it isn't also reported as missing from the
        // expected ones.
        if (!bindings || !bindings->isArray()) {
            Problem(where, "\"bindings\" must be a list");
        } else {
            for (size_t i = 0; i < bindings->size(); ++i) {
                std::string bindingWhere = where + ": binding ";
                bindingWhere += std::to_string(i + 1);
                ReadBinding((*bindings)[i], bindingWhere, action);
            }
        }
        map.actions.push_back(std::move(action));
    }

    // Looks up one field as a key name. On failure it records the problem and leaves out
    // untouched, so callers must check the result before relying on the key.
    bool ReadKey(const JsonValue& j, const char* field, const std::string& where, Key& out) {
        const JsonValue* it = j.Find(field);
        if (!it) {
            Problem(where, std::string("needs \"") + field + "\"");
            return false;
        }
        if (!it->isString()) {
            Problem(where, std::string("\"") + field + "\" must be a key name");
            return false;
        }
        const std::string& name = it->stringValue();
        const std::optional<Key> key = KeyFromName(name);
        if (!key) {
            Problem(where, "unknown key \"" + name + "\"");
            return false;
        }
        out = *key;
        return true;
    }

    // Reads every named key, so that one binding reports all its bad keys at once.
    bool ReadKeys(const JsonValue& j, std::initializer_list<std::pair<const char*, Key*>> keys,
                  const std::string& where) {
        bool ok = true;
        // ReadKey has to stand left of the &&. With ok first, the first bad key would
        // short-circuit the rest and their problems would go unreported.
        for (const auto& [field, key] : keys) ok = ReadKey(j, field, where, *key) && ok;
        return ok;
    }

    // {"gamepad": BUTTON | AXIS | STICK, "deadZone": 0..<1, "perSecond": bool, "scale": N}.
    bool ReadGamepad(const JsonValue& j, const JsonValue& control, const std::string& where, InputBinding& b) {
        const std::string& name = control.stringValue();
        if (!control.isString()) {
            Problem(where, "\"gamepad\" must name a button, an axis or a stick");
            return false;
        }
        // A button is finished here with its own shorter field list, so "deadZone" or "perSecond"
        // on one is reported as an unknown field. Sticks and axes go on to read both below.
        if (const auto button = GamepadButtonFromName(name)) {
            OnlyFields(j, {"gamepad", "scale"}, where);
            b = InputBinding::ForGamepadButton(*button);
            return true;
        }
        if (const auto stick = GamepadStickFromName(name)) {
            // The factories set the standard dead zone, which stays unless the file gives its own.
            b = InputBinding::ForGamepadStick(*stick);
        } else if (const auto axis = GamepadAxisFromName(name)) {
            b = InputBinding::ForGamepadAxis(*axis);
        } else {
            Problem(where, "unknown gamepad control \"" + name +
                               "\" (buttons A, B, X, Y, Back, Start, LeftShoulder, DpadUp...; axes LeftTrigger, "
                               "RightStickX...; sticks LeftStick, RightStick)");
            return false;
        }
        OnlyFields(j, {"gamepad", "deadZone", "perSecond", "scale"}, where);
        bool ok = true;
        if (const JsonValue* dz = j.Find("deadZone")) {
            const std::optional<float> v = dz->ToFloat();
            // Written as a negated range so that NaN, which fails both comparisons, is refused
            // too. 0 passes and 1 does not, since a dead zone of 1 would cover the whole travel.
            if (!v || !(*v >= 0 && *v < 1)) {
                Problem(where, "\"deadZone\" must be a number from 0 up to (not including) 1");
                ok = false;
            } else {
                b.deadZone = *v;
            }
        }
        if (const JsonValue* ps = j.Find("perSecond")) {
            if (!ps->isBool()) {
                Problem(where, "\"perSecond\" must be true or false");
                ok = false;
            } else {
                b.perSecond = ps->boolValue();
            }
        }
        return ok;
    }

    // Builds one binding from its single source field, applies the scale, and adds it to the
    // action only if everything was valid and its value type suits the action.
    void ReadBinding(const JsonValue& j, const std::string& where, ParsedAction& action) {
        if (!j.isObject()) return Problem(where, "expected an object");
        // Counts the source fields present: {"key", "mouse"} gives 2 and {"scale"} gives 0, and
        // both are refused. Exactly one being present is also what lets the last branch below use
        // Find("composite") without a null check.
        const int sources = int(j.Contains("key")) + int(j.Contains("mouse")) + int(j.Contains("composite")) +
                            int(j.Contains("gamepad"));
        if (sources != 1)
            return Problem(where, "needs exactly one of \"key\", \"mouse\", \"composite\" or \"gamepad\"");
        InputBinding b;
        bool ok = true;
        if (const JsonValue* g = j.Find("gamepad")) {
            ok = ReadGamepad(j, *g, where, b);
        } else if (j.Contains("key")) {
            OnlyFields(j, {"key", "scale"}, where);
            // Stays value-initialized if the name is bad; the binding made from it is then dropped
            // at the ok test below.
            Key k{};
            ok = ReadKey(j, "key", where, k);
            b = InputBinding::ForKey(k);
        } else if (const JsonValue* m = j.Find("mouse")) {
            OnlyFields(j, {"mouse", "scale"}, where);
            const std::string& control = m->stringValue();
            if (control == "delta") b = InputBinding::ForMouseDelta();
            else if (control == "scroll") b = InputBinding::ForScroll();
            else if (control == "scrollY") b = InputBinding::ForScrollY();
            else {
                Problem(where, "\"mouse\" must be \"delta\", \"scroll\" or \"scrollY\"");
                ok = false;
            }
        } else {
            const std::string& composite = j.Find("composite")->stringValue();
            if (composite == "2DVector") {
                OnlyFields(j, {"composite", "up", "down", "left", "right", "normalize", "scale"}, where);
                Key up{}, down{}, left{}, right{};
                // The keys are filled in through the pointers, so this must run before Composite2D
                // copies them.
                ok = ReadKeys(j, {{"up", &up}, {"down", &down}, {"left", &left}, {"right", &right}}, where);
                bool normalize = true;
                if (const JsonValue* n = j.Find("normalize")) {
                    if (n->isBool()) normalize = n->boolValue();
                    else {
                        Problem(where, "\"normalize\" must be true or false");
                        ok = false;
                    }
                }
                b = InputBinding::Composite2D(up, down, left, right, normalize);
            } else if (composite == "1DAxis") {
                OnlyFields(j, {"composite", "negative", "positive", "scale"}, where);
                Key negative{}, positive{};
                ok = ReadKeys(j, {{"negative", &negative}, {"positive", &positive}}, where);
                b = InputBinding::Composite1D(negative, positive);
            } else {
                Problem(where, "\"composite\" must be \"2DVector\" or \"1DAxis\"");
                ok = false;
            }
        }
        // Shared by every kind of source. It replaces the factory's scale of 1, so -1 inverts an
        // axis and 0.5 halves a mouse movement.
        if (const JsonValue* s = j.Find("scale")) {
            const std::optional<float> scale = s->ToFloat();
            if (!scale) {
                Problem(where, "\"scale\" must be a number");
                ok = false;
            } else {
                b.scale = *scale;
            }
        }
        // Stops before the type check, because a failed binding may still be the default one. An
        // unknown "mouse" control on a Vector2 action would otherwise also be blamed for giving
        // one number.
        if (!ok) return;
        // A Button wants float bindings whatever its "valueType" says. So a 2DVector composite
        // fits a Value action of type Vector2, but on a Button it is reported.
        const InputValueType wanted = action.type == InputActionType::Button ? InputValueType::Float : action.valueType;
        if (b.valueType() != wanted) {
            std::string message = "\"";
            message += b.Describe();
            message += wanted == InputValueType::Vector2
                           ? "\" gives one number; a Vector2 action takes a 2DVector composite, mouse delta, "
                             "mouse scroll or a gamepad stick"
                           : "\" gives a Vector2; this action takes keys, \"1DAxis\", \"scrollY\", gamepad "
                             "buttons or axes";
            Problem(where, message);
            return;
        }
        action.bindings.push_back(b);
    }

    std::string_view file_;
    const InputSystem& input_;
};

} // namespace

// Returns true once everything is in the input system, leaving error as it was. On false, error
// holds either the one JSON syntax error with its position or all the problems found in the
// content.
bool InputBindingLoader::LoadText(std::string_view text, std::string_view fileName, InputSystem& input,
                                  std::string& error, std::span<const std::string_view> expectedActions) {
    JsonValue root;
    content::JsonError parseError;
    if (!JsonValue::Parse(text, root, parseError)) {
        error = std::string(fileName) + ": not valid JSON: " + parseError.message + " (line ";
        error += std::to_string(parseError.line);
        error += ", column ";
        error += std::to_string(parseError.column);
        error += ")";
        return false;
    }
    Reader reader(fileName, input);
    reader.Read(root);

    // An empty list turns this check off. Otherwise names must match both ways: an expected action
    // that wasn't read is missing, and one that was read but isn't expected is unknown. A map
    // dropped by the reader therefore also has its expected actions reported as missing.
    if (!expectedActions.empty()) {
        for (const std::string_view expected : expectedActions) {
            bool found = false;
            for (const ParsedMap& m : reader.maps)
                for (const ParsedAction& a : m.actions) found = found || (m.name + "/" + a.name) == expected;
            if (found) continue;
            std::string message = "missing action \"";
            message += expected;
            message += '"';
            reader.Problem("", message);
        }
        for (const ParsedMap& m : reader.maps)
            for (const ParsedAction& a : m.actions) {
                const std::string full = m.name + "/" + a.name;
                bool known = false;
                for (const std::string_view expected : expectedActions) known = known || full == expected;
                if (!known) reader.Problem(full, "unknown action (not one the game uses)");
            }
    }

    if (!reader.problems.empty()) {
        error.clear();
        // One problem per line, with no line break after the last.
        for (size_t i = 0; i < reader.problems.size(); ++i) error += (i ? "\n" : "") + reader.problems[i];
        return false;
    }
    // The first change to the input system; nothing below can fail the load, which is why all
    // checks come before it.
    for (const ParsedMap& pm : reader.maps) {
        InputActionMap& map = input.AddMap(pm.name);
        for (const ParsedAction& pa : pm.actions) {
            InputAction& action = map.AddAction(pa.name, pa.type, pa.valueType);
            for (const InputBinding& b : pa.bindings) action.AddBinding(b);
        }
        // Must follow the loop above: the enabled flag lives in each action and starts true, so
        // disabling a map that is still empty would have no effect.
        if (!pm.enabled) map.Disable();
    }
    return true;
}

// Reads the whole file into memory and hands it to LoadText, with the path serving as the file
// name in messages. Only a file that can't be opened is reported here; an empty one reaches the
// parser as empty text.
bool InputBindingLoader::LoadFile(const std::string& path, InputSystem& input, std::string& error,
                                  std::span<const std::string_view> expectedActions) {
    // Binary mode passes the bytes on without line-ending translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot read the file";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return LoadText(text.str(), path, input, error, expectedActions);
}

} // namespace engine
