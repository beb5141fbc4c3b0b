#pragma once
// Record and type codes of MS-NRBF, the binary format of the .NET remoting serialiser, in which
// every save file is written.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

namespace game::nrbf {

enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

enum class BinaryArrayType : std::uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

// Whether code is a primitive type that a value may have (every one but Null and String).
bool IsValuePrimitive(std::uint8_t code);
// Bytes of a fixed-size primitive; 0 for Char (one UTF-8 character) and Decimal (text).
constexpr int PrimitiveSize(PrimitiveType type) {
    // By type code: Boolean 1, Byte 2, Char 3, (4), Decimal 5, Double 6 ... UInt64 16, Null 17, String 18.
    constexpr std::int8_t kSizes[] = {0, 1, 1, 0, 0, 0, 8, 2, 4, 8, 1, 4, 8, 8, 2, 4, 8, 0, 0};
    const auto code = static_cast<std::size_t>(type);
    return code < std::size(kSizes) ? kSizes[code] : 0;
}
std::string_view PrimitiveName(PrimitiveType type);
std::string_view RecordTypeName(std::uint8_t code);

// The type name without assembly names inside generic arguments, nor after the name:
// "System.Collections.Generic.List`1[[Guid, Assembly-CSharp, Version=0.0.0.0, ...]]" gives
// "System.Collections.Generic.List`1[[Guid]]". Array suffixes stay.
std::string CanonicalTypeName(std::string_view fullName);

// Hash of a type or member name for lookups among known names, cheaper than hashing every byte: the
// long generic names share their starts and ends, so the length and four words spread over the
// name tell them apart. Tables it serves are small and compare names in full.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const {
        std::uint64_t h = (s.size() + 1) * 0x9E3779B97F4A7C15ull;
        auto mix = [&h](std::uint64_t word) {
            h = (h ^ word) * 0xFF51AFD7ED558CCDull;
            h ^= h >> 32;
        };
        if (s.size() < 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, s.data(), s.size());
            mix(word);
            return static_cast<std::size_t>(h);
        }
        const std::size_t last = s.size() - 8;
        for (std::size_t at : {std::size_t{0}, last / 3, last - last / 3, last}) {
            std::uint64_t word;
            std::memcpy(&word, s.data() + at, 8);
            mix(word);
        }
        return static_cast<std::size_t>(h);
    }
};

} // namespace game::nrbf
