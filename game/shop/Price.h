#pragma once
#include <cstdint>
#include <string>

#include "engine/content/Reflect.h"
#include "engine/core/Component.h"

namespace game {

// The price tag of one attachment object on a weapon. The free first attachment of each list needs none.
class Price : public engine::Component {
public:
    std::int32_t AttachPrice() const { return _price; }
    const std::string& Description() const { return _description; }

    std::int32_t _price = 0;
    std::string _description;

    STRIKE_REFLECT(Price, engine::Component) {
        r.Field("_price", &Price::_price);
        r.Field("_description", &Price::_description);
    }
};

} // namespace game
