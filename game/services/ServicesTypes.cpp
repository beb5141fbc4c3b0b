/*
 * Adds the service components to the shared type registry, then has the ads kit register its own
 * types. Timer is a plain class held by its owner, so it is not listed.
 */
#include "game/services/ServicesTypes.h"

#include "engine/content/Reflect.h"
#include "game/services/Ads.h"
#include "game/services/AdsTimer.h"
#include "game/services/CrashReporter.h"
#include "game/services/MoneyAds.h"
#include "game/services/TimerInvoker.h"
#include "kits/ads/AdsTypes.h"

namespace game {

void RegisterServicesTypes() {
    auto& registry = engine::content::TypeRegistry::Get();
    registry.Register<TimerInvoker>();
    registry.Register<Ads>();
    registry.Register<AdsTimer>();
    registry.Register<MoneyAds>();
    registry.Register<CrashReporter>();
    kits::ads::RegisterAdsTypes();
}

} // namespace game
