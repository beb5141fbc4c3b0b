#pragma once
#include "engine/content/AuthoredEvent.h"
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

#include <cstdint>
#include <vector>

namespace game {

// The tutorial level's lesson: authored steps begun one after the other while the profile says the
// tutorial is still to be done. It never goes back; ending it is a wired action of its own.
class Tutorial : public engine::Component {
public:
    struct Step {
        // Raised when the step begins (show a hint, enable a control, spawn targets).
        engine::AuthoredEvent<> StepActions;
        // Pressing it advances; without one the step's own wiring calls NextStep.
        engine::Ref<engine::Button> NextStepControl;

        Step() = default;
        // A copy carries the authored calls; listeners added in code stay with the step they were added to.
        Step(const Step& other) : NextStepControl(other.NextStepControl) {
            StepActions.calls = other.StepActions.calls;
        }
        Step& operator=(const Step& other) {
            NextStepControl = other.NextStepControl;
            StepActions.calls = other.StepActions.calls;
            return *this;
        }

        STRIKE_RECORD(Step) {
            r.Field("StepActions", &Step::StepActions);
            r.Field("NextStepControl", &Step::NextStepControl);
        }
    };

    std::vector<Step> TutorailStepsList;

    // The current step; -1 before the first.
    int32_t CurrentStep() const { return _step; }

    // Begins the next step, if there is one.
    void NextStep();
    // Ends the tutorial in the profile, which saves it.
    void TutorialEnded();

    void Start() override;

    STRIKE_REFLECT(Tutorial, engine::Component) {
        r.Field("TutorailStepsList", &Tutorial::TutorailStepsList);
        r.Method("NextStep", &Tutorial::NextStep);
        r.Method("TutorialEnded", &Tutorial::TutorialEnded);
    }

private:
    int32_t _step = -1;
};

} // namespace game
