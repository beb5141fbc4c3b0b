#pragma once

namespace game {

// Registers every component and asset type of the services (timers, ads, analytics) for content.
void RegisterServicesTypes();

} // namespace game
