#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/persistence/NrbfFormat.h"

namespace game::nrbf {

// Declared type of one member, as the class record lists it.
struct WriterMember {
    std::string_view name;
    BinaryType type = BinaryType::Primitive;
    PrimitiveType primitive = PrimitiveType::Null; // Primitive, PrimitiveArray
    std::string_view className;                    // SystemClass, Class (the game's library)

    bool operator==(const WriterMember&) const = default;
};

// A class as written: system classes live outside any library, the others in the game's library.
struct ClassShape {
    std::string_view name;
    bool system = false;
    std::span<const WriterMember> members;
};

// Identity of a written object: an address plus the role the object plays there, so that a
// container and its first element, or a list and its items array, never pass for one object.
struct ObjectIdentity {
    const void* address = nullptr;
    int role = 0;
    bool operator==(const ObjectIdentity&) const = default;
};

// Writes an MS-NRBF stream the way the .NET serialiser lays it out: objects that are values go in
// place where they are met, other objects are referenced and written afterwards in the order they
// were first met; ids come from one counter shared by objects and libraries; class metadata is
// written once per class and reused while an object of that class has the same members.
// The caller writes the root record, then calls Finish.
class NrbfWriter {
public:
    explicit NrbfWriter(std::string_view libraryName);

    // Starts the stream with the root object; returns the root's id.
    std::int32_t Begin(ObjectIdentity root);
    // Writes every deferred object, then the end record, and hands over the bytes.
    std::vector<std::uint8_t> Finish();

    // Id of a referenced object; isNew tells whether the caller must Defer its writing.
    std::int32_t ReferenceId(ObjectIdentity identity, bool& isNew);
    // Id of a value written in place.
    std::int32_t ValueId();
    // Queues the writing of a referenced object's record.
    void Defer(std::int32_t id, std::function<void(NrbfWriter&, std::int32_t id)> write);

    // A class record header; its members' values follow, one call each.
    void BeginClass(std::int32_t id, const ClassShape& shape);
    // An array of classes (or system classes) of length elements; the elements follow.
    void BeginClassArray(std::int32_t id, BinaryType elementType, std::string_view elementClass, std::int32_t length);
    void Int32Array(std::int32_t id, std::span<const std::int32_t> values);

    void Boolean(bool v) { out_.push_back(v ? 1 : 0); }
    void Byte(std::uint8_t v) { out_.push_back(v); }
    void Int16(std::int16_t v) { Raw(static_cast<std::uint16_t>(v), 2); }
    void Int32(std::int32_t v) { Raw(static_cast<std::uint32_t>(v), 4); }
    void UInt32(std::uint32_t v) { Raw(v, 4); }
    void Single(float v);
    void Null() { out_.push_back(static_cast<std::uint8_t>(RecordType::ObjectNull)); }
    void Reference(std::int32_t id);

private:
    void Raw(std::uint64_t v, int bytes);
    void String(std::string_view s);
    void EnsureLibrary();
    void MemberTypes(std::span<const WriterMember> members);

    struct IdentityHash {
        std::size_t operator()(const ObjectIdentity& i) const noexcept {
            return std::hash<const void*>()(i.address) ^ (static_cast<std::size_t>(i.role) * 0x9E3779B97F4A7C15ull);
        }
    };
    struct KnownClass {
        std::int32_t metadataId;
        bool system;
        std::vector<WriterMember> members;
    };

    std::string library_;
    std::vector<std::uint8_t> out_;
    std::int32_t counter_ = 0;
    std::int32_t libraryId_ = 0;
    // The serialiser answers a repeated query for the object it just numbered without counting.
    ObjectIdentity previous_{};
    std::int32_t previousId_ = 0;
    std::unordered_map<ObjectIdentity, std::int32_t, IdentityHash> ids_;
    std::unordered_map<std::string_view, KnownClass> classes_;
    std::deque<std::pair<std::int32_t, std::function<void(NrbfWriter&, std::int32_t)>>> deferred_;
};

} // namespace game::nrbf
