#pragma once
// What the reader makes of one MS-NRBF stream: its objects, class metadata and libraries, with every
// reference resolved. Generic over record kinds; the save codec gives it meaning.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/persistence/NrbfFormat.h"

namespace game::nrbf {

struct MemberTypeInfo {
    BinaryType binaryType = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Null; // Primitive and PrimitiveArray
    std::string className;                         // SystemClass and Class
    std::int32_t libraryId = 0;                    // Class
};

struct ClassMetadata {
    std::string name;            // as written
    std::string canonicalName;   // CanonicalTypeName(name)
    std::int32_t libraryId = -1; // -1: a system class, outside any library
    bool hasMemberTypes = false;
    std::vector<std::string> memberNames;
    std::vector<MemberTypeInfo> memberTypes; // one per member when hasMemberTypes

    // Index of the member called name, or -1.
    int MemberIndex(std::string_view name) const;
};

struct Value {
    enum class Kind : std::uint8_t { Null, NullRun, Primitive, Object };
    Kind kind = Kind::Null;
    PrimitiveType primitive = PrimitiveType::Null;
    std::uint32_t offset = 0; // where the value starts in the stream
    // Primitive: the little-endian bits (Boolean 0/1, Single as its bits, Char as its code point,
    // Decimal as an index into Document::decimals). NullRun: how many nulls. Object: object index.
    std::uint64_t bits = 0;

    std::uint32_t ObjectIndex() const { return static_cast<std::uint32_t>(bits); }
};

struct ArrayInfo {
    BinaryArrayType arrayType = BinaryArrayType::Single;
    std::vector<std::int32_t> lengths;
    std::vector<std::int32_t> lowerBounds; // empty unless an offset array
    MemberTypeInfo element;
    std::uint32_t length = 0; // elements in all dimensions
    // Primitive elements are kept packed: raw bytes of fixed-size types; for Char and Decimal
    // four bytes per element (code point or decimal index).
    bool packed = false;
    std::uint32_t packedBegin = 0;
};

struct Object {
    enum class Kind : std::uint8_t { Class, Array, String };
    Kind kind = Kind::Class;
    std::int32_t id = 0;
    std::uint32_t offset = 0;     // where the record starts
    std::uint32_t info = 0;       // Class: metadata index; Array: ArrayInfo index; String: strings index
    std::uint32_t firstValue = 0; // members or elements in Document::values
    std::uint32_t valueCount = 0;
};

class Document {
public:
    std::int32_t rootId = 0;
    std::uint32_t root = 0; // index of the root object
    std::vector<Object> objects;
    std::vector<Value> values;
    std::vector<ClassMetadata> metadata;
    std::vector<ArrayInfo> arrays;
    std::vector<std::string> strings;
    std::vector<std::string> decimals;
    std::vector<std::uint8_t> packed;
    std::vector<std::pair<std::int32_t, std::string>> libraries;

    const Object& At(std::uint32_t index) const { return objects[index]; }
    const ClassMetadata& MetadataOf(const Object& o) const { return metadata[o.info]; }
    const ArrayInfo& ArrayOf(const Object& o) const { return arrays[o.info]; }
    const std::string& StringOf(const Object& o) const { return strings[o.info]; }
    const Value* ValuesOf(const Object& o) const { return values.data() + o.firstValue; }
};

// Walks the elements of an array object one by one, expanding null runs and packed primitives.
class ElementCursor {
public:
    ElementCursor(const Document& doc, const Object& array);
    // The next element; false after the last.
    bool Next(Value& out);

private:
    const Document& doc_;
    const Object& array_;
    const ArrayInfo& info_;
    std::uint32_t index_ = 0;      // element index
    std::uint32_t valueIndex_ = 0; // into the array's values
    std::uint32_t runLeft_ = 0;
    std::uint32_t runOffset_ = 0;
};

} // namespace game::nrbf
