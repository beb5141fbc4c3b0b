#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "game/interaction/IUniversalInteractable.h"

#include <string>

namespace game {

// A readable note beside a Universalinteractable: its use shows the localised title and text in the
// HUD's reading panel.
class Note : public engine::Component, public IUniversalInteractable {
public:
    std::string _title; // localisation keys
    std::string _text;

    void Active() override;

    STRIKE_REFLECT(Note, engine::Component) {
        r.Field("_title", &Note::_title);
        r.Field("_text", &Note::_text);
    }
};

} // namespace game
