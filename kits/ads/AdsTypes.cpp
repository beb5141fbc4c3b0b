/*
 * Makes AdOverlay known to the type registry that content draws on.
 */
#include "kits/ads/AdsTypes.h"

#include "engine/content/Reflect.h"
#include "kits/ads/AdOverlay.h"

namespace kits::ads {

void RegisterAdsTypes() { engine::content::TypeRegistry::Get().Register<AdOverlay>(); }

} // namespace kits::ads
