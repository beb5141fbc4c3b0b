#include "game/persistence/Guid.h"

#include <cstdio>

namespace game {

std::int32_t Guid::GetHashCode() const {
    // Unsigned arithmetic wraps the way the signed original does.
    std::uint32_t h = m_Value0 * 397u;
    h = (h ^ m_Value1) * 397u;
    h = (h ^ m_Value2) * 397u;
    h = h ^ m_Value3;
    return static_cast<std::int32_t>(h);
}

std::string Guid::ToHexString() const {
    char text[36];
    std::snprintf(text, sizeof text, "%08X %08X %08X %08X", m_Value0, m_Value1, m_Value2, m_Value3);
    return text;
}

} // namespace game
