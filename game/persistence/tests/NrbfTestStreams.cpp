/*
 * Turns a parsed document back into bytes in a chosen arrangement, so that one document yields
 * several streams that differ in record order, ids and record kinds. Rearrange walks the objects
 * in the arrangement's order and writes a top-level record for each, while Slot writes a held
 * object as a reference to its new id, so no object is nested in another. Library ids move up by
 * 5000, both in the library records and where classes name them. The arrangement needs an id for
 * each object written or referenced, since the map lookups throw on a missing one.
 */
#include "game/persistence/tests/NrbfTestStreams.h"

#include <cassert>

namespace game::testing {
namespace {

// Writes the low byte first: an Int16 held as 0x0102 goes out as 02 01.
void PrimitiveBits(StreamBuilder& b, PrimitiveType type, std::uint64_t bits) {
    int size = nrbf::PrimitiveSize(type);
    assert(size > 0 && "the golden files hold fixed-size primitives only");
    for (int i = 0; i < size; ++i) b.U8(static_cast<std::uint8_t>(bits >> (8 * i)));
}

// Binary types other than these four add nothing here, so the caller must already have written the
// binary type byte that tells a reader what follows.
void TypeInfo(StreamBuilder& b, const nrbf::MemberTypeInfo& t) {
    if (t.binaryType == BinaryType::Primitive || t.binaryType == BinaryType::PrimitiveArray)
        b.U8(static_cast<std::uint8_t>(t.primitive));
    if (t.binaryType == BinaryType::SystemClass) b.Str(t.className);
    if (t.binaryType == BinaryType::Class) b.Str(t.className).I32(t.libraryId + 5000);
}

void Slot(StreamBuilder& b, const Arrangement& a, const nrbf::Value& v) {
    switch (v.kind) {
    case nrbf::Value::Kind::Null: b.Null(); break;
    // One run stands for several slots and keeps their count in bits. A run of 255 fits the
    // one-byte record, a run of 256 needs the 32-bit one.
    case nrbf::Value::Kind::NullRun:
        if (v.bits < 256) b.Record(RecordType::ObjectNullMultiple256).U8(static_cast<std::uint8_t>(v.bits));
        else b.Record(RecordType::ObjectNullMultiple).I32(static_cast<std::int32_t>(v.bits));
        break;
    case nrbf::Value::Kind::Primitive:
        b.Record(RecordType::MemberPrimitiveTyped).U8(static_cast<std::uint8_t>(v.primitive));
        PrimitiveBits(b, v.primitive, v.bits);
        break;
    // The target may come later in the stream, so this can be a forward reference.
    case nrbf::Value::Kind::Object: b.Ref(a.ids.at(v.ObjectIndex())); break;
    }
}

} // namespace

std::vector<std::uint8_t> Rearrange(const nrbf::Document& doc, const Arrangement& a) {
    StreamBuilder b;
    b.Header(a.ids.at(doc.root));
    for (const auto& [id, name] : doc.libraries) b.Library(id + 5000, name);
    // Maps a metadata index to the new id of the first object written with it. An entry is added
    // only after that object's class record, so ClassWithId refers backwards only.
    std::map<std::uint32_t, std::int32_t> metadataWrittenBy;
    for (std::uint32_t index : a.order) {
        const nrbf::Object& o = doc.At(index);
        std::int32_t id = a.ids.at(index);
        const nrbf::Value* values = doc.ValuesOf(o);
        if (o.kind == nrbf::Object::Kind::String) {
            b.Record(RecordType::BinaryObjectString).I32(id).Str(doc.StringOf(o));
        } else if (o.kind == nrbf::Object::Kind::Class) {
            const nrbf::ClassMetadata& m = doc.MetadataOf(o);
            // A class read without member types has none to write, so it stays untyped whatever
            // the arrangement asks.
            bool typed = a.typed && m.hasMemberTypes;
            auto known = metadataWrittenBy.find(o.info);
            if (a.reuseMetadata && known != metadataWrittenBy.end()) {
                b.ClassWithId(id, known->second);
            } else {
                bool system = m.libraryId < 0;
                b.Record(
                    typed ? (system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes)
                          : (system ? RecordType::SystemClassWithMembers : RecordType::ClassWithMembers));
                b.I32(id).Str(m.name).I32(static_cast<std::int32_t>(m.memberNames.size()));
                for (const auto& name : m.memberNames) b.Str(name);
                if (typed) {
                    // All the type bytes come before the extra type information, hence two passes
                    // over the members.
                    for (const auto& t : m.memberTypes) b.U8(static_cast<std::uint8_t>(t.binaryType));
                    for (const auto& t : m.memberTypes) TypeInfo(b, t);
                }
                if (!system) b.I32(m.libraryId + 5000);
                metadataWrittenBy.emplace(o.info, id);
            }
            for (std::uint32_t i = 0; i < o.valueCount; ++i) {
                // Raw bits can be read back only if the class record declared the type; otherwise
                // Slot writes the primitive with its own type byte.
                bool raw = typed && m.memberTypes[i].binaryType == BinaryType::Primitive;
                if (raw) PrimitiveBits(b, values[i].primitive, values[i].bits);
                else Slot(b, a, values[i]);
            }
        } else {
            const nrbf::ArrayInfo& info = doc.ArrayOf(o);
            if (info.packed) {
                b.Record(RecordType::ArraySinglePrimitive).I32(id).I32(static_cast<std::int32_t>(info.length));
                b.U8(static_cast<std::uint8_t>(info.element.primitive));
                int size = nrbf::PrimitiveSize(info.element.primitive);
                for (std::size_t k = 0; k < info.length * static_cast<std::size_t>(size); ++k)
                    b.U8(doc.packed[info.packedBegin + k]);
                continue;
            }
            bool classes =
                info.element.binaryType == BinaryType::Class || info.element.binaryType == BinaryType::SystemClass;
            // This record holds only an id and a length, so it cannot carry the sizes of further
            // dimensions.
            if (a.objectArrays && classes && info.lengths.size() == 1) {
                b.Record(RecordType::ArraySingleObject).I32(id).I32(static_cast<std::int32_t>(info.length));
            } else {
                b.Record(RecordType::BinaryArray).I32(id).U8(static_cast<std::uint8_t>(info.arrayType));
                b.I32(static_cast<std::int32_t>(info.lengths.size()));
                for (auto n : info.lengths) b.I32(n);
                for (auto n : info.lowerBounds) b.I32(n);
                b.U8(static_cast<std::uint8_t>(info.element.binaryType));
                TypeInfo(b, info.element);
            }
            for (std::uint32_t i = 0; i < o.valueCount; ++i) Slot(b, a, values[i]);
        }
    }
    b.End();
    return b.bytes;
}

std::vector<std::pair<std::string, Arrangement>> StandardArrangements(const nrbf::Document& doc) {
    auto n = static_cast<std::uint32_t>(doc.objects.size());
    Arrangement inOrder;
    for (std::uint32_t i = 0; i < n; ++i) {
        inOrder.order.push_back(i);
        inOrder.ids[i] = static_cast<std::int32_t>(i + 1);
    }
    Arrangement reversed;
    for (std::uint32_t i = 0; i < n; ++i) {
        reversed.order.push_back(n - 1 - i);
        // Distinct, unordered, far apart.
        reversed.ids[i] = static_cast<std::int32_t>((i * 7919u + 13u) % 1000003u + 1u);
    }
    Arrangement untyped = reversed;
    untyped.typed = false;
    Arrangement reusing = inOrder;
    reusing.reuseMetadata = true;
    Arrangement objects = reversed;
    objects.objectArrays = true;
    objects.reuseMetadata = true;
    return {{"in order", inOrder},
            {"reversed", reversed},
            {"untyped", untyped},
            {"reusing metadata", reusing},
            {"object arrays", objects}};
}

} // namespace game::testing
