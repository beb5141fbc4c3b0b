#pragma once

namespace game {

// Registers the armoury's shop and workshop, the weapon attachments and the level's weapon
// dispensers for scene files.
void RegisterArmouryTypes();

} // namespace game
