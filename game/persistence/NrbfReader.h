#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "game/persistence/NrbfDocument.h"

namespace game::nrbf {

// What was wrong with a stream, and where.
struct ReadError {
    std::size_t offset = 0;
    std::string reason;
    // "at byte N: reason"
    std::string ToString() const;
};

// Reads a whole MS-NRBF stream into a Document. Bounded: it refuses classes the filters do not
// know, counts and lengths larger than the remaining input, nesting deeper than kMaxDepth and
// input larger than kMaxInputBytes, and never allocates more than a small multiple of the input.
class NrbfReader {
public:
    static constexpr std::size_t kMaxInputBytes = 8u << 20;
    static constexpr int kMaxDepth = 32;

    // True when a class record of this canonical name (see CanonicalTypeName) may be built. A function
    // of the name alone (its answers are kept per name); null refuses every class.
    using ClassFilter = bool (*)(std::string_view canonicalName);
    // Asked only for a class the ClassFilter refuses, once its member names and types are read: true
    // when a class of that shape may be built whatever its name.
    using ShapeFilter = bool (*)(const ClassMetadata& meta);

    static bool Read(std::span<const std::uint8_t> bytes, ClassFilter allowClass, Document& out, ReadError& error);
    // allowShape may be null: no class passes by its shape.
    static bool Read(std::span<const std::uint8_t> bytes, ClassFilter allowClass, ShapeFilter allowShape, Document& out,
                     ReadError& error);
};

} // namespace game::nrbf
