#pragma once
#include <cstdint>
#include <string_view>

namespace game {

// The game's analytics events, each named by joining a fixed prefix with its variable parts, with no
// separator: numbers in plain decimal digits, texts (scene names, analytics names, a level's
// save-file name) as they are, spaces kept. Main thread only.
namespace AnalyticsEvents {

void TryStart(int32_t sceneId);
void FirstStart(std::string_view levelAnalyticsName);
void Start(std::string_view levelAnalyticsName);
// The level's 35-character identity text, spaces included.
void ReplayLevel(std::string_view levelFileName);
void CheckPoint(std::string_view sceneName, int32_t checkpointIndex);
void TryRewardBox(std::string_view sceneName, std::string_view boxName);
void GiveRewardBox(std::string_view sceneName, std::string_view boxName);
void TutorialPartArmory(int32_t step);
void DieOverLevel(int32_t deaths);

} // namespace AnalyticsEvents
} // namespace game
