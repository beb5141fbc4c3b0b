/*
 * Converts between the listed markers and a flat list of saved records. Saving goes by position in
 * the list, but loading ignores position and matches by identity, so records still find their
 * markers after the list is reordered.
 */
#include "game/interaction/ChanagableEnvironmentScene.h"

namespace game {

std::vector<ChangableObjectData> ChanagableEnvironmentScene::Save() const {
    std::vector<ChangableObjectData> list;
    list.reserve(_changableObjects.size());
    for (const auto& marker : _changableObjects)
        // A listed object since destroyed still holds its place, as an empty state.
        list.push_back(marker ? marker->GetData() : ChangableObjectData{});
    return list;
}

void ChanagableEnvironmentScene::Load(const std::optional<std::vector<ChangableObjectData>>& data) {
    if (!data) return;
    for (const auto& ref : _changableObjects) {
        Changable* marker = ref.get();
        if (!marker) continue;
        // There is no break after a match: records (A, true) then (A, false) restore the marker
        // twice and leave it at false.
        for (const ChangableObjectData& entry : *data)
            if (entry.ID == marker->GUID()) marker->RestoreData(entry);
    }
}

} // namespace game
