#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "game/core/RunReset.h"

#include <string_view>

namespace game {

// Starts crash reporting once at launch: a dependency check on a worker thread, then the crash kit
// (reports go to "crashes" in the data directory; those an earlier run left are sent). Put one on a
// root object of the menu scene; it survives scene loads.
class CrashReporter : public engine::Component {
public:
    // The version this build reports.
    static std::string_view Version();
    // For trying the report path: once crash reporting has started, fault on the main thread.
    static void FaultOnceStarted(bool fault) { faultOnceStarted_ = fault; }

    void Awake() override;
    void Start() override;

    STRIKE_REFLECT(CrashReporter, engine::Component) { (void)r; }

private:
    static void Reset(void*) { faultOnceStarted_ = false; }
    static inline bool faultOnceStarted_ = false;
    static inline const RunReset::Registration reset_{&Reset};
};

} // namespace game
