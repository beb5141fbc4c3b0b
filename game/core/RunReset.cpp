#include "game/core/RunReset.h"

#include "game/core/GameFlowEvents.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace game {
namespace {
using Entry = std::pair<RunReset::Fn, void*>;
// Built on first use: registrations come from static initialisers of other files.
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}
} // namespace

void RunReset::Add(Fn fn, void* context) {
    auto& e = Entries();
    if (std::find(e.begin(), e.end(), Entry{fn, context}) == e.end()) e.emplace_back(fn, context);
}

void RunReset::Remove(Fn fn, void* context) {
    auto& e = Entries();
    e.erase(std::remove(e.begin(), e.end(), Entry{fn, context}), e.end());
}

void ResetForNewRun() {
    GameFlowEvents::ClearAll();
    // A copy: a reset may register or remove others.
    const std::vector<Entry> entries = Entries();
    for (const auto& [fn, context] : entries) fn(context);
}

} // namespace game
