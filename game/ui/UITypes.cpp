#include "game/ui/UITypes.h"

#include "engine/content/Reflect.h"
#include "game/ui/FPSPresenter.h"
#include "game/ui/FailedMessagesPresenter.h"
#include "game/ui/GameMessagePresenter.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/LocalizationText.h"
#include "game/ui/SettingsButton.h"

namespace game {

void RegisterUITypes() {
    auto& registry = engine::content::TypeRegistry::Get();
    registry.Register<LocalizationManager>();
    registry.Register<LocalizationText>();
    registry.Register<GameMessagePresenter>();
    registry.Register<FailedMessagesPresenter>();
    registry.Register<FPSPresenter>();
    registry.Register<SettingsButton>();
}

} // namespace game
