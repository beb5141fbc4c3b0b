#pragma once
// What the reader makes of one MS-NRBF stream: its objects, class metadata and libraries, with every
// reference resolved. Generic over record kinds; the save codec gives it meaning. Names and strings
// are views into the stream that was read, which must outlive the document.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/persistence/NrbfFormat.h"

namespace game::nrbf {

struct MemberTypeInfo {
    BinaryType binaryType = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Null; // Primitive and PrimitiveArray
    std::string_view className;                    // SystemClass and Class
    std::int32_t libraryId = 0;                    // Class
};

struct ClassMetadata {
    std::string_view name;          // as written
    std::string_view canonicalName; // CanonicalTypeName(name)
    std::int32_t libraryId = -1;    // -1: a system class, outside any library
    bool hasMemberTypes = false;
    // Views of the document's member lists, so that a class record costs no allocation of its own.
    std::span<const std::string_view> memberNames;
    std::span<const MemberTypeInfo> memberTypes; // one per member when hasMemberTypes
    std::uint32_t firstName = 0;                 // into Document::memberNames
    std::uint32_t firstType = 0;                 // into Document::memberTypes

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

// Lengths or lower bounds of an array: one dimension kept in place (the usual array), more on the heap.
class Dimensions {
public:
    void push_back(std::int32_t v) {
        if (size_ == 0) {
            one_ = v;
        } else {
            if (more_.empty()) more_.push_back(one_);
            more_.push_back(v);
        }
        ++size_;
    }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const std::int32_t* begin() const { return more_.empty() ? &one_ : more_.data(); }
    const std::int32_t* end() const { return begin() + size_; }
    std::int32_t operator[](std::size_t i) const { return begin()[i]; }
    friend bool operator==(const Dimensions& a, const std::vector<std::int32_t>& b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
    }

private:
    std::int32_t one_ = 0;
    std::size_t size_ = 0;
    std::vector<std::int32_t> more_;
};

struct ArrayInfo {
    BinaryArrayType arrayType = BinaryArrayType::Single;
    Dimensions lengths;
    Dimensions lowerBounds; // empty unless an offset array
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
    Document() = default;
    // Metadata views point into the document's own lists: moved, never copied.
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    Document(Document&&) = default;
    Document& operator=(Document&&) = default;

    std::int32_t rootId = 0;
    std::uint32_t root = 0; // index of the root object
    std::vector<Object> objects;
    std::vector<Value> values;
    std::vector<ClassMetadata> metadata;
    std::vector<std::string_view> memberNames; // of every class, each class's together
    std::vector<MemberTypeInfo> memberTypes;
    std::vector<ArrayInfo> arrays;
    std::vector<std::string_view> strings;
    std::vector<std::string_view> decimals;
    std::vector<std::uint8_t> packed;
    std::vector<std::pair<std::int32_t, std::string_view>> libraries;
    // Canonical names that differ from the written ones (generic types); a deque never moves them.
    std::deque<std::string> ownedNames;

    // Empties the document, keeping its storage for the next read.
    void Clear();

    const Object& At(std::uint32_t index) const { return objects[index]; }
    const ClassMetadata& MetadataOf(const Object& o) const { return metadata[o.info]; }
    const ArrayInfo& ArrayOf(const Object& o) const { return arrays[o.info]; }
    std::string_view StringOf(const Object& o) const { return strings[o.info]; }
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
