#include "game/player/testing/Catalogue.h"

namespace game::test {

// Every element starts with what a catalogue asset would hold; the tests change what they need.
Catalogue::Catalogue() = default;

} // namespace game::test
