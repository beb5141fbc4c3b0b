#include "game/ui/FPSPresenter.h"

namespace game {

void FPSPresenter::ChangeFPS(int /*averageFps*/, float /*renderScale*/) {}

} // namespace game
