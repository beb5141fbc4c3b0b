#pragma once

namespace game {

// Makes the flow's components and assets known to content files.
void RegisterFlowTypes();

} // namespace game
