/*
 * Turns a failure reason into its localisation key by using the enum's number as an index into a
 * fixed table.
 */
#include "game/ui/FailedID.h"

#include <array>

namespace game {

std::string_view FailedKey(FailedID id) {
    // The order must follow FailedID: InvalidTutorialZone is 5 and so gives
    // "Tutorial.PositionBuild".
    static constexpr std::array<std::string_view, 10> keys = {
        "FailedMessage.NEI",          "FailedMessage.OFZ",        "FailedMessage.Invasion",    "FailedMessage.Tutorial",
        "FailedMessage.Intersection", "Tutorial.PositionBuild",   "FailedMessage.TutorialObj", "FailedMessage.EditMode",
        "FailedMessage.TooSoon",      "FailedMessage.SaveFailed",
    };
    const auto index = static_cast<std::int32_t>(id);
    if (index < 0 || index >= static_cast<std::int32_t>(keys.size())) return {};
    return keys[static_cast<size_t>(index)];
}

} // namespace game
