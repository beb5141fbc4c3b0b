#pragma once

namespace kits::ads {

// Registers the advertising network's overlay component for content.
void RegisterAdsTypes();

} // namespace kits::ads
