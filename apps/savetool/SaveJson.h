#pragma once
#include <string>

#include "game/persistence/RecordLayout.h"

namespace savetool {

// The canonical JSON form of a save record:
//   {"type": RECORD_TYPE_NAME, "value": VALUE}
// A record is an object with its members in written order under their member names; the game's
// Guid is {"m_Value0": n, ..., "m_Value3": n}; a standard UUID its lower-case hyphenated text;
// vectors and the quaternion objects with x, y, z, w; a list an array; a dictionary an array of
// [key, value] pairs in stored order; an attachment kind its integer; an absent optional member or
// collection null; a float the shortest text that reads back to the same float32 ("NaN",
// "Infinity" and "-Infinity" as strings). Two-space indentation, one member or element per line.
class SaveJson {
public:
    static std::string Write(const game::AnySaveRecord& record);
    // False with a message naming the offending place (e.g. value.PlayerWeapons[1].Weapon).
    static bool Read(const std::string& text, game::AnySaveRecord& record, std::string& error);
};

} // namespace savetool
