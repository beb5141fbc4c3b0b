/*
 * Hands the UI component classes to the engine's type registry, one Register call for each. The
 * calls name only the type, so the class headers must be included here in full.
 */
#include "game/ui/UITypes.h"

#include "engine/content/Reflect.h"
#include "game/ui/CameraMoveDesktop.h"
#include "game/ui/FPSPresenter.h"
#include "game/ui/FailedMessagesPresenter.h"
#include "game/ui/FireButton.h"
#include "game/ui/GameCanvas.h"
#include "game/ui/GameMessagePresenter.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/LocalizationText.h"
#include "game/ui/PortraitLayout.h"
#include "game/ui/SafeArea.h"
#include "game/ui/SettingsButton.h"
#include "game/ui/SpecialCursorStateSetter.h"
#include "game/ui/TouchLookPad.h"
#include "game/ui/TouchOrDesktopHud.h"
#include "game/ui/TouchScreenHandling.h"
#include "game/ui/ViewChange.h"

namespace game {

void RegisterUITypes() {
    // Bound by reference so that the entries land in the shared registry and not in a local copy.
    auto& registry = engine::content::TypeRegistry::Get();
    // A new UI component that content should know needs its header included above and a line of
    // its own in this list.
    registry.Register<LocalizationManager>();
    registry.Register<GameCanvas>();
    registry.Register<LocalizationText>();
    registry.Register<GameMessagePresenter>();
    registry.Register<FailedMessagesPresenter>();
    registry.Register<FPSPresenter>();
    registry.Register<SettingsButton>();
    registry.Register<SafeArea>();
    registry.Register<PortraitLayout>();
    registry.Register<FireButton>();
    registry.Register<TouchScreenHandling>();
    registry.Register<SpecialCursorStateSetter>();
    registry.Register<ViewChange>();
    registry.Register<TouchLookPad>();
    registry.Register<CameraMoveDesktop>();
    registry.Register<TouchOrDesktopHud>();
}

} // namespace game
