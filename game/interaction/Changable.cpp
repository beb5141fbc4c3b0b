/*
 * Turns the authored identity text into a Uuid at Awake and finds the first live component on the
 * same object that implements IChangable. Saving and restoring then go through that kept
 * reference. Until Awake has run there is no target, so GetData reports false and RestoreData does
 * nothing.
 */
#include "game/interaction/Changable.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"

#include <cctype>
#include <string>

namespace game {

std::optional<Uuid> Changable::ParseId(std::string_view text) {
    if (auto id = Uuid::Parse(text)) return id;
    // The ungrouped form: 32 hex digits, optionally in braces.
    if (text.size() == 34 && text.front() == '{' && text.back() == '}') text = text.substr(1, 32);
    // Braces are already stripped here, so a braced text of 34 characters has become 32; any other
    // length is rejected.
    if (text.size() != 32) return std::nullopt;
    std::string grouped;
    grouped.reserve(36);
    for (size_t i = 0; i < text.size(); ++i) {
        // The cast matters because isxdigit is undefined for negative char values, which non-ASCII
        // text can produce.
        if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
        // Hyphens go in before digits 8, 12, 16 and 20, which gives the groups 8-4-4-4-12; 32
        // digits and 4 hyphens fill the 36 characters reserved.
        if (i == 8 || i == 12 || i == 16 || i == 20) grouped.push_back('-');
        grouped.push_back(text[i]);
    }
    return Uuid::Parse(grouped);
}

IChangable* Changable::Target() const { return dynamic_cast<IChangable*>(_changable.get()); }

void Changable::Awake() {
    if (!_sGuid.empty()) {
        if (auto id = ParseId(_sGuid)) _guid = *id;
        else
            engine::Log::Error("Changable " + gameObject()->path() + ": _sGuid \"" + _sGuid +
                               "\" is not a UUID; it is kept under the all-zero identity");
    }
    for (const auto& c : gameObject()->components())
        if (!c->IsDestroyed() && dynamic_cast<IChangable*>(c.get())) {
            _changable = c.get();
            break;
        }
    if (!_changable) engine::Log::Error("Changable " + gameObject()->path() + ": no changeable object beside it");
}

ChangableObjectData Changable::GetData() const {
    const IChangable* target = Target();
    return ChangableObjectData{_guid, target ? target->IsActive() : false};
}

void Changable::RestoreData(const ChangableObjectData& data) {
    if (IChangable* target = Target()) target->Change(data.State);
}

} // namespace game
