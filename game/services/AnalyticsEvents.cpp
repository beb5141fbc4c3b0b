/*
 * Joins the parts of an event's name into one string and logs it through the analytics kit.
 * Numbers become text before they reach Send, which takes only views; the temporary strings live
 * until that call returns.
 */
#include "game/services/AnalyticsEvents.h"

#include "kits/analytics/Analytics.h"

#include <string>

namespace game::AnalyticsEvents {
namespace {
using kits::analytics::Analytics;

void Send(std::string_view prefix, std::string_view a, std::string_view b = {}) {
    std::string name;
    name.reserve(prefix.size() + a.size() + b.size());
    name.append(prefix).append(a).append(b);
    Analytics::LogEvent(name);
}
} // namespace

void TryStart(int32_t sceneId) { Send("TryStart", std::to_string(sceneId)); }
void FirstStart(std::string_view levelAnalyticsName) { Send("FirstStart", levelAnalyticsName); }
void Start(std::string_view levelAnalyticsName) { Send("Start", levelAnalyticsName); }
void ReplayLevel(std::string_view levelFileName) { Send("ReplayLevel", levelFileName); }
// The scene name takes the prefix's place here, so index 0 in Level3 gives Level3CheckPoint0.
void CheckPoint(std::string_view sceneName, int32_t checkpointIndex) {
    Send(sceneName, "CheckPoint", std::to_string(checkpointIndex));
}
void TryRewardBox(std::string_view sceneName, std::string_view boxName) { Send("TryRewardBox", sceneName, boxName); }
void GiveRewardBox(std::string_view sceneName, std::string_view boxName) { Send("GiveRewardBox", sceneName, boxName); }
void TutorialPartArmory(int32_t step) { Send("TutorialPartArmory", std::to_string(step)); }
// The number travels as the parameter "count", so the name stays the same for any number of
// deaths.
void DieOverLevel(int32_t deaths) { Analytics::LogEvent("DieOverLevel", "count", deaths); }

} // namespace game::AnalyticsEvents
