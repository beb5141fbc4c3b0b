#pragma once
#include "engine/content/Reflect.h"

#include <cstdint>
#include <string_view>

namespace game {

// Why an action was refused; each reason shows its own localised message.
enum class FailedID : std::int32_t {
    NotEnoughItems = 0,
    OutOfZone = 1,
    Invasion = 2,
    Tutorial = 3,
    Intersection = 4,
    InvalidTutorialZone = 5,
    TutorialObject = 6,
    EditMode = 7,
    TooSoon = 8,
    // The profile could not be written; the stored one is kept.
    SaveFailed = 9,
};

// The localisation key of the reason; empty for a value outside the list (nothing is shown).
std::string_view FailedKey(FailedID id);

} // namespace game

STRIKE_ENUM(game::FailedID, {"NotEnoughItems", 0}, {"OutOfZone", 1}, {"Invasion", 2}, {"Tutorial", 3},
            {"Intersection", 4}, {"InvalidTutorialZone", 5}, {"TutorialObject", 6}, {"EditMode", 7}, {"TooSoon", 8},
            {"SaveFailed", 9});
