#pragma once
#include <span>
#include <string>
#include <string_view>

namespace engine {

class InputSystem;

// Reads a binding file (content/input/*.json) into the input system's maps.
//
//   { "maps": [ { "name": "Player", "enabled": true, "actions": [
//       { "name": "Fire", "type": "Button", "bindings": [ { "key": "Mouse0" } ] },
//       { "name": "Move", "type": "Value", "valueType": "Vector2",
//         "bindings": [ { "composite": "2DVector", "up": "W", "down": "S", "left": "A", "right": "D" } ] },
//       { "name": "Look", "type": "Value", "valueType": "Vector2",
//         "bindings": [ { "mouse": "delta", "scale": 0.1 } ] } ] } ] }
//
// Bindings: {"key": KEY}, {"mouse": "delta" | "scroll" | "scrollY"}, {"composite": "2DVector", "up", "down",
// "left", "right", "normalize"}, {"composite": "1DAxis", "negative", "positive"}, {"gamepad": BUTTON | AXIS |
// STICK} (gamepad axes and sticks may add "deadZone" and "perSecond"); each may add "scale".
// Vector2 actions take Vector2 bindings (2DVector, delta, scroll, sticks); Button and Float actions the others.
// Comments are allowed; a key repeated in one object is refused.
class InputBindingLoader {
public:
    // All or nothing: on any problem nothing is added and `error` holds one line per problem, each
    // naming the file and the action ("default_bindings.json: Player/Fire: binding 1: unknown key
    // \"Mouse9\""). With expectedActions ("Map/Action"), an action missing from the file or not in
    // the list is a problem too. A map name that already exists in the system is refused.
    static bool LoadFile(const std::string& path, InputSystem& input, std::string& error,
                         std::span<const std::string_view> expectedActions = {});
    // fileName only names the source in messages.
    static bool LoadText(std::string_view text, std::string_view fileName, InputSystem& input, std::string& error,
                         std::span<const std::string_view> expectedActions = {});
};

} // namespace engine
