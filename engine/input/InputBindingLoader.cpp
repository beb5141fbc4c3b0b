#include "engine/input/InputBindingLoader.h"

#include "engine/input/InputSystem.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <vector>

namespace engine {

namespace {

using nlohmann::json;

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

class Reader {
public:
    Reader(std::string_view fileName, const InputSystem& input) : file_(fileName), input_(input) {}

    std::vector<std::string> problems;
    std::vector<ParsedMap> maps;

    void Problem(const std::string& where, const std::string& what) {
        problems.push_back(std::string(file_) + ": " + (where.empty() ? "" : where + ": ") + what);
    }

    // Every key of the object must be one of the allowed ones.
    bool OnlyFields(const json& object, std::initializer_list<const char*> allowed, const std::string& where) {
        bool ok = true;
        for (auto it = object.begin(); it != object.end(); ++it) {
            bool known = false;
            for (const char* a : allowed) known = known || it.key() == a;
            if (!known) {
                Problem(where, "unknown field \"" + it.key() + "\"");
                ok = false;
            }
        }
        return ok;
    }

    void Read(const json& root) {
        if (!root.is_object()) return Problem("", "expected an object with \"maps\"");
        OnlyFields(root, {"maps"}, "");
        const auto maps = root.find("maps");
        if (maps == root.end() || !maps->is_array()) return Problem("", "\"maps\" must be a list of action maps");
        for (size_t i = 0; i < maps->size(); ++i) ReadMap((*maps)[i], i);
    }

private:
    void ReadMap(const json& j, size_t index) {
        const std::string where = "map " + std::to_string(index + 1);
        if (!j.is_object()) return Problem(where, "expected an object");
        ParsedMap map;
        const auto name = j.find("name");
        if (name == j.end() || !name->is_string() || name->get<std::string>().empty())
            return Problem(where, "needs a \"name\"");
        map.name = name->get<std::string>();
        if (map.name.find('/') != std::string::npos) return Problem(where, "a map name may not contain '/'");
        OnlyFields(j, {"name", "enabled", "actions"}, map.name);
        for (const ParsedMap& other : maps)
            if (other.name == map.name) return Problem(map.name, "map defined twice");
        if (input_.FindMap(map.name)) return Problem(map.name, "a map of this name is already loaded");
        if (const auto e = j.find("enabled"); e != j.end()) {
            if (!e->is_boolean()) Problem(map.name, "\"enabled\" must be true or false");
            else map.enabled = e->get<bool>();
        }
        const auto actions = j.find("actions");
        if (actions == j.end() || !actions->is_array()) return Problem(map.name, "\"actions\" must be a list");
        for (size_t i = 0; i < actions->size(); ++i) ReadAction((*actions)[i], i, map);
        maps.push_back(std::move(map));
    }

    void ReadAction(const json& j, size_t index, ParsedMap& map) {
        std::string where = map.name + "/action " + std::to_string(index + 1);
        if (!j.is_object()) return Problem(where, "expected an object");
        const auto name = j.find("name");
        if (name == j.end() || !name->is_string() || name->get<std::string>().empty())
            return Problem(where, "needs a \"name\"");
        ParsedAction action;
        action.name = name->get<std::string>();
        where = map.name + "/" + action.name;
        if (action.name.find('/') != std::string::npos) return Problem(where, "an action name may not contain '/'");
        OnlyFields(j, {"name", "type", "valueType", "bindings"}, where);
        for (const ParsedAction& other : map.actions)
            if (other.name == action.name) return Problem(where, "action defined twice");

        if (const auto t = j.find("type"); t != j.end()) {
            const std::string type = t->is_string() ? t->get<std::string>() : "";
            if (type == "Button") action.type = InputActionType::Button;
            else if (type == "Value") action.type = InputActionType::Value;
            else Problem(where, "\"type\" must be \"Button\" or \"Value\"");
        }
        if (const auto v = j.find("valueType"); v != j.end()) {
            const std::string vt = v->is_string() ? v->get<std::string>() : "";
            if (vt == "Float") action.valueType = InputValueType::Float;
            else if (vt == "Vector2") action.valueType = InputValueType::Vector2;
            else Problem(where, "\"valueType\" must be \"Float\" or \"Vector2\"");
            if (action.type == InputActionType::Button && action.valueType != InputValueType::Float)
                Problem(where, "a Button action carries a float; \"Vector2\" needs \"type\": \"Value\"");
        }
        const auto bindings = j.find("bindings");
        if (bindings == j.end() || !bindings->is_array()) {
            Problem(where, "\"bindings\" must be a list");
        } else {
            for (size_t i = 0; i < bindings->size(); ++i)
                ReadBinding((*bindings)[i], where + ": binding " + std::to_string(i + 1), action);
        }
        map.actions.push_back(std::move(action));
    }

    bool ReadKey(const json& j, const char* field, const std::string& where, Key& out) {
        const auto it = j.find(field);
        if (it == j.end()) {
            Problem(where, std::string("needs \"") + field + "\"");
            return false;
        }
        if (!it->is_string()) {
            Problem(where, std::string("\"") + field + "\" must be a key name");
            return false;
        }
        const std::string name = it->get<std::string>();
        const std::optional<Key> key = KeyFromName(name);
        if (!key) {
            Problem(where, "unknown key \"" + name + "\"");
            return false;
        }
        out = *key;
        return true;
    }

    void ReadBinding(const json& j, const std::string& where, ParsedAction& action) {
        if (!j.is_object()) return Problem(where, "expected an object");
        const int sources = int(j.contains("key")) + int(j.contains("mouse")) + int(j.contains("composite"));
        if (sources != 1) return Problem(where, "needs exactly one of \"key\", \"mouse\" or \"composite\"");
        InputBinding b;
        bool ok = true;
        if (j.contains("key")) {
            OnlyFields(j, {"key", "scale"}, where);
            Key k{};
            ok = ReadKey(j, "key", where, k);
            b = InputBinding::ForKey(k);
        } else if (j.contains("mouse")) {
            OnlyFields(j, {"mouse", "scale"}, where);
            const json& m = j["mouse"];
            const std::string control = m.is_string() ? m.get<std::string>() : "";
            if (control == "delta") b = InputBinding::ForMouseDelta();
            else if (control == "scroll") b = InputBinding::ForScroll();
            else if (control == "scrollY") b = InputBinding::ForScrollY();
            else {
                Problem(where, "\"mouse\" must be \"delta\", \"scroll\" or \"scrollY\"");
                ok = false;
            }
        } else {
            const json& c = j["composite"];
            const std::string composite = c.is_string() ? c.get<std::string>() : "";
            if (composite == "2DVector") {
                OnlyFields(j, {"composite", "up", "down", "left", "right", "normalize", "scale"}, where);
                Key up{}, down{}, left{}, right{};
                ok = ReadKey(j, "up", where, up) & ReadKey(j, "down", where, down) & ReadKey(j, "left", where, left) &
                     ReadKey(j, "right", where, right);
                bool normalize = true;
                if (const auto n = j.find("normalize"); n != j.end()) {
                    if (n->is_boolean()) normalize = n->get<bool>();
                    else {
                        Problem(where, "\"normalize\" must be true or false");
                        ok = false;
                    }
                }
                b = InputBinding::Composite2D(up, down, left, right, normalize);
            } else if (composite == "1DAxis") {
                OnlyFields(j, {"composite", "negative", "positive", "scale"}, where);
                Key negative{}, positive{};
                ok = ReadKey(j, "negative", where, negative) & ReadKey(j, "positive", where, positive);
                b = InputBinding::Composite1D(negative, positive);
            } else {
                Problem(where, "\"composite\" must be \"2DVector\" or \"1DAxis\"");
                ok = false;
            }
        }
        if (const auto s = j.find("scale"); s != j.end()) {
            if (!s->is_number() || !std::isfinite(s->get<double>())) {
                Problem(where, "\"scale\" must be a number");
                ok = false;
            } else {
                b.scale = s->get<float>();
            }
        }
        if (!ok) return;
        const InputValueType wanted = action.type == InputActionType::Button ? InputValueType::Float : action.valueType;
        if (b.valueType() != wanted) {
            std::string message = "\"";
            message += b.Describe();
            message += wanted == InputValueType::Vector2
                           ? "\" gives one number; a Vector2 action takes a 2DVector composite, mouse delta or "
                             "mouse scroll"
                           : "\" gives a Vector2; this action takes keys, \"1DAxis\" or \"scrollY\"";
            Problem(where, message);
            return;
        }
        action.bindings.push_back(b);
    }

    std::string_view file_;
    const InputSystem& input_;
};

} // namespace

bool InputBindingLoader::LoadText(std::string_view text, std::string_view fileName, InputSystem& input,
                                  std::string& error, std::span<const std::string_view> expectedActions) {
    json root;
    try {
        root = json::parse(text.begin(), text.end(), nullptr, true, /*ignore_comments=*/true);
    } catch (const json::exception& e) {
        error = std::string(fileName) + ": not valid JSON: " + e.what();
        return false;
    }
    Reader reader(fileName, input);
    reader.Read(root);

    if (!expectedActions.empty()) {
        for (const std::string_view expected : expectedActions) {
            bool found = false;
            for (const ParsedMap& m : reader.maps)
                for (const ParsedAction& a : m.actions) found = found || (m.name + "/" + a.name) == expected;
            if (!found) reader.Problem("", "missing action \"" + std::string(expected) + "\"");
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
        for (size_t i = 0; i < reader.problems.size(); ++i) error += (i ? "\n" : "") + reader.problems[i];
        return false;
    }
    for (const ParsedMap& pm : reader.maps) {
        InputActionMap& map = input.AddMap(pm.name);
        for (const ParsedAction& pa : pm.actions) {
            InputAction& action = map.AddAction(pa.name, pa.type, pa.valueType);
            for (const InputBinding& b : pa.bindings) action.AddBinding(b);
        }
        if (!pm.enabled) map.Disable();
    }
    return true;
}

bool InputBindingLoader::LoadFile(const std::string& path, InputSystem& input, std::string& error,
                                  std::span<const std::string_view> expectedActions) {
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
