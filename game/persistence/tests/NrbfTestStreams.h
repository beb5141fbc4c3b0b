#pragma once
// Hand-made MS-NRBF streams for the reader tests: a byte builder, and a re-arranger that writes a
// read document back in other valid arrangements than the serialiser's own.
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/persistence/NrbfDocument.h"
#include "game/persistence/NrbfFormat.h"
#include "game/persistence/SaveCodec.h"

namespace game::testing {

using nrbf::BinaryType;
using nrbf::PrimitiveType;
using nrbf::RecordType;

struct MemberDecl {
    std::string name;
    BinaryType type = BinaryType::Primitive;
    PrimitiveType primitive = PrimitiveType::Int32;
    std::string className;
    std::int32_t library = 0;
};

inline MemberDecl Prim(std::string name, PrimitiveType type) {
    return {std::move(name), BinaryType::Primitive, type, {}, 0};
}
inline MemberDecl Cls(std::string name, std::string className, std::int32_t library) {
    return {std::move(name), BinaryType::Class, PrimitiveType::Null, std::move(className), library};
}
inline MemberDecl Sys(std::string name, std::string className) {
    return {std::move(name), BinaryType::SystemClass, PrimitiveType::Null, std::move(className), 0};
}
inline MemberDecl Obj(std::string name) { return {std::move(name), BinaryType::Object, PrimitiveType::Null, {}, 0}; }

class StreamBuilder {
public:
    std::vector<std::uint8_t> bytes;

    StreamBuilder& U8(std::uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    StreamBuilder& Record(RecordType t) { return U8(static_cast<std::uint8_t>(t)); }
    StreamBuilder& I32(std::int32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
        return *this;
    }
    StreamBuilder& U32(std::uint32_t v) { return I32(static_cast<std::int32_t>(v)); }
    StreamBuilder& F32(float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return U32(bits);
    }
    StreamBuilder& Str(std::string_view s) {
        auto n = static_cast<std::uint32_t>(s.size());
        do {
            std::uint8_t b = n & 0x7F;
            n >>= 7;
            if (n) b |= 0x80;
            bytes.push_back(b);
        } while (n);
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    StreamBuilder& Header(std::int32_t root = 1) {
        return Record(RecordType::SerializedStreamHeader).I32(root).I32(-1).I32(1).I32(0);
    }
    StreamBuilder& Library(std::int32_t id, std::string_view name = SaveCodec::kLibraryName) {
        return Record(RecordType::BinaryLibrary).I32(id).Str(name);
    }
    // ClassWithMembersAndTypes (library > 0) or SystemClassWithMembersAndTypes (library 0).
    StreamBuilder& Class(std::int32_t id, std::string_view name, const std::vector<MemberDecl>& members,
                         std::int32_t library) {
        Record(library > 0 ? RecordType::ClassWithMembersAndTypes : RecordType::SystemClassWithMembersAndTypes);
        I32(id).Str(name).I32(static_cast<std::int32_t>(members.size()));
        for (const auto& m : members) Str(m.name);
        for (const auto& m : members) U8(static_cast<std::uint8_t>(m.type));
        for (const auto& m : members) {
            if (m.type == BinaryType::Primitive || m.type == BinaryType::PrimitiveArray)
                U8(static_cast<std::uint8_t>(m.primitive));
            if (m.type == BinaryType::SystemClass) Str(m.className);
            if (m.type == BinaryType::Class) Str(m.className).I32(m.library);
        }
        if (library > 0) I32(library);
        return *this;
    }
    StreamBuilder& ClassWithId(std::int32_t id, std::int32_t metadata) {
        return Record(RecordType::ClassWithId).I32(id).I32(metadata);
    }
    StreamBuilder& Ref(std::int32_t id) { return Record(RecordType::MemberReference).I32(id); }
    StreamBuilder& Null() { return Record(RecordType::ObjectNull); }
    StreamBuilder& End() { return Record(RecordType::MessageEnd); }
};

// Writes a document back as a valid stream in another arrangement: every object at the top level
// under a new id, in a chosen order, referenced from wherever it was held.
struct Arrangement {
    std::vector<std::uint32_t> order;          // object indices, each once
    std::map<std::uint32_t, std::int32_t> ids; // object index -> new id
    bool typed = true;                         // member types written, or every primitive boxed
    bool reuseMetadata = false;                // later objects of a class refer to the first one's metadata
    bool objectArrays = false;                 // arrays of classes as arrays of objects
};

std::vector<std::uint8_t> Rearrange(const nrbf::Document& doc, const Arrangement& a);

// Arrangements used by the tests: in order, reversed with scattered ids, untyped, reusing metadata,
// object arrays.
std::vector<std::pair<std::string, Arrangement>> StandardArrangements(const nrbf::Document& doc);

} // namespace game::testing
