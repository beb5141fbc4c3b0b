#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"

#include <cstdint>
#include <memory>

namespace game {

// An emplaced launcher of a test range: after `startDelay` seconds it fires `count` shells (0: no
// end), one every `interval` seconds, from its muzzle along the muzzle's forward. The shells fly and
// blow up by themselves.
class ShellLauncher : public engine::Component {
public:
    std::shared_ptr<const engine::Template> shellTemplate;
    engine::Ref<engine::Transform> muzzle;
    float startDelay = 1;
    float interval = 3;
    int32_t count = 0;

    int32_t Fired() const { return fired_; }

    void Start() override;

    STRIKE_REFLECT(ShellLauncher, engine::Component) {
        r.Field("shellTemplate", &ShellLauncher::shellTemplate);
        r.Field("muzzle", &ShellLauncher::muzzle);
        r.Field("startDelay", &ShellLauncher::startDelay);
        r.Field("interval", &ShellLauncher::interval);
        r.Field("count", &ShellLauncher::count);
    }

private:
    engine::Routine Fire();
    int32_t fired_ = 0;
};

} // namespace game
