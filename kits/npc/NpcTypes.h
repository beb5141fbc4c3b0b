#pragma once

namespace kits::npc {

// Registers every authored type of the enemy agents for content.
void RegisterNpcTypes();

} // namespace kits::npc
