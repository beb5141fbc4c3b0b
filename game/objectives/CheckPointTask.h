#pragma once
#include <string>
#include <utility>

namespace game {

class Timer;

// The task of an enabled checkpoint as the task line shows it: its localisation key and, while the
// checkpoint delays its opening (or data is downloading), the countdown timer. Never changed.
class CheckPointTask {
public:
    CheckPointTask(game::Timer* timer, std::string task) : _timer(timer), _task(std::move(task)) {}

    // Null when the task has no countdown. Owned by whoever made the task.
    game::Timer* Timer() const { return _timer; }
    const std::string& Task() const { return _task; }

private:
    game::Timer* _timer = nullptr;
    std::string _task;
};

} // namespace game
