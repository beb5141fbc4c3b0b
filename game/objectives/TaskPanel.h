#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/objectives/CheckPointTask.h"

#include <string>

namespace game {

// The HUD's task line: the active task's text, followed by a yellow countdown while its timer runs.
class TaskPanel : public engine::Component {
public:
    engine::Ref<engine::Text> _taskText;

    void SetTask(const CheckPointTask& task);
    // The countdown's listener: whole seconds in yellow, or the plain task below zero.
    void OnTimerValueChange(float sec);

    const std::string& TaskMessage() const { return _taskMessage; }

    void Awake() override;

    STRIKE_REFLECT(TaskPanel, engine::Component) { r.Field("_taskText", &TaskPanel::_taskText); }

private:
    std::string _taskMessage;
    std::string _builder;
};

} // namespace game
