#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/content/Reflect.h"

namespace game {

// The game's own 128-bit identity of authored content; every saved reference to an asset is one.
// There is no parser and no generator: values come from authored data or from save files.
struct Guid {
    std::uint32_t m_Value0 = 0;
    std::uint32_t m_Value1 = 0;
    std::uint32_t m_Value2 = 0;
    std::uint32_t m_Value3 = 0;

    bool operator==(const Guid&) const = default;

    // h = v0*397; h = (h^v1)*397; h = (h^v2)*397; h ^= v3, wrapping in 32 bits.
    std::int32_t GetHashCode() const;
    // "{0:X8} {1:X8} {2:X8} {3:X8}": always 35 characters; also the name of a level's save file.
    std::string ToHexString() const;

    // Authored as {"m_Value0": n, "m_Value1": n, "m_Value2": n, "m_Value3": n}.
    STRIKE_RECORD(Guid) {
        r.Field("m_Value0", &Guid::m_Value0);
        r.Field("m_Value1", &Guid::m_Value1);
        r.Field("m_Value2", &Guid::m_Value2);
        r.Field("m_Value3", &Guid::m_Value3);
    }
};

} // namespace game

template <>
struct std::hash<game::Guid> {
    std::size_t operator()(const game::Guid& g) const noexcept {
        return static_cast<std::size_t>(static_cast<std::uint32_t>(g.GetHashCode()));
    }
};
