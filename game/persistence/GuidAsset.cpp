/*
 * Defines the out-of-line destructor of the authored asset base class.
 */
#include "game/persistence/GuidAsset.h"

namespace game {

GuidAsset::~GuidAsset() = default;

} // namespace game
