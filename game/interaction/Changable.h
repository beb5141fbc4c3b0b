#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/interaction/IChangable.h"
#include "game/persistence/SaveRecords.h"
#include "game/persistence/Uuid.h"

#include <optional>
#include <string>
#include <string_view>

namespace game {

// Gives the IChangable beside it on the same scene object a fixed identity in the level's file.
class Changable : public engine::Component {
public:
    // The identity as UUID text: 32 hex digits, grouped 8-4-4-4-12 or not, braces allowed.
    std::string _sGuid;

    // The parsed identity; all zero without (or with unreadable) text.
    const Uuid& GUID() const { return _guid; }
    // The IChangable of this scene object, or null.
    IChangable* Target() const;

    // (identity, current state); a marker without an IChangable saves false.
    ChangableObjectData GetData() const;
    void RestoreData(const ChangableObjectData& data);

    // The UUID forms a scene may hold, or nothing when the text is not one.
    static std::optional<Uuid> ParseId(std::string_view text);

    void Awake() override;

    STRIKE_REFLECT(Changable, engine::Component) { r.Field("_sGuid", &Changable::_sGuid); }

private:
    Uuid _guid{};
    engine::Ref<engine::Component> _changable; // the component implementing IChangable
};

} // namespace game
