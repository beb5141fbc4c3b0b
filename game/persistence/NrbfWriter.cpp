/*
 * Builds an NRBF stream by appending records to one byte buffer. Begin numbers the root and writes
 * the header, the caller then writes the root's record, and Finish runs the queued writers and
 * closes the stream. ReferenceId and ValueId draw from one counter, positive for objects that are
 * referenced and negative for values written in place. BeginClass and BeginClassArray write just
 * the head of a record, so the caller must follow with exactly the values they announced.
 */
#include "game/persistence/NrbfWriter.h"

#include <bit>
#include <cassert>

namespace game::nrbf {

NrbfWriter::NrbfWriter(std::string_view libraryName) : library_(libraryName) { out_.reserve(4096); }

std::int32_t NrbfWriter::Begin(ObjectIdentity root) {
    bool isNew = false;
    std::int32_t rootId = ReferenceId(root, isNew);
    out_.push_back(static_cast<std::uint8_t>(RecordType::SerializedStreamHeader));
    Int32(rootId);
    Int32(-1); // no headers
    Int32(1);
    Int32(0);
    return rootId;
}

std::vector<std::uint8_t> NrbfWriter::Finish() {
    // A deferred writer may queue more objects, so the queue is tested again after each one. The
    // entry is moved out first because pop_front destroys it.
    while (!deferred_.empty()) {
        auto [id, write] = std::move(deferred_.front());
        deferred_.pop_front();
        write(*this, id);
    }
    out_.push_back(static_cast<std::uint8_t>(RecordType::MessageEnd));
    return std::move(out_);
}

// The counter moves on even for a known identity, which leaves gaps: A, B, A, C asked in turn give
// 1, 2, 1, 4.
std::int32_t NrbfWriter::ReferenceId(ObjectIdentity identity, bool& isNew) {
    isNew = false;
    if (counter_ > 0 && identity == previous_) return previousId_;
    ++counter_;
    auto [it, inserted] = ids_.emplace(identity, counter_);
    isNew = inserted;
    previous_ = identity;
    previousId_ = it->second;
    return it->second;
}

std::int32_t NrbfWriter::ValueId() { return -++counter_; }

void NrbfWriter::Defer(std::int32_t id, std::function<void(NrbfWriter&, std::int32_t)> write) {
    deferred_.emplace_back(id, std::move(write));
}

// Low byte first: 0x01020304 in four bytes goes out as 04 03 02 01.
void NrbfWriter::Raw(std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void NrbfWriter::Single(float v) { Raw(std::bit_cast<std::uint32_t>(v), 4); }

void NrbfWriter::Reference(std::int32_t id) {
    out_.push_back(static_cast<std::uint8_t>(RecordType::MemberReference));
    Int32(id);
}

// The length goes first, seven bits per byte from the low end, with the top bit set while more
// follow: 300 gives AC 02. An empty string still writes one zero byte.
void NrbfWriter::String(std::string_view s) {
    auto n = static_cast<std::uint32_t>(s.size());
    do {
        std::uint8_t b = n & 0x7F;
        n >>= 7;
        if (n) b |= 0x80;
        out_.push_back(b);
    } while (n);
    out_.insert(out_.end(), s.begin(), s.end());
}

void NrbfWriter::EnsureLibrary() {
    if (libraryId_ != 0) return;
    bool isNew = false;
    libraryId_ = ReferenceId(ObjectIdentity{&library_, 0}, isNew);
    out_.push_back(static_cast<std::uint8_t>(RecordType::BinaryLibrary));
    Int32(libraryId_);
    String(library_);
}

// Two passes, since the type bytes of all members come before the first member's extra data.
void NrbfWriter::MemberTypes(std::span<const WriterMember> members) {
    for (const auto& m : members) out_.push_back(static_cast<std::uint8_t>(m.type));
    for (const auto& m : members) {
        switch (m.type) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray: out_.push_back(static_cast<std::uint8_t>(m.primitive)); break;
        case BinaryType::SystemClass: String(m.className); break;
        case BinaryType::Class:
            String(m.className);
            Int32(libraryId_);
            break;
        default: break;
        }
    }
}

// The map keeps views of the class and member names, so the caller's text must outlive the writer.
void NrbfWriter::BeginClass(std::int32_t id, const ClassShape& shape) {
    auto known = classes_.find(shape.name);
    if (known != classes_.end() && known->second.system == shape.system &&
        std::equal(known->second.members.begin(), known->second.members.end(), shape.members.begin(),
                   shape.members.end())) {
        out_.push_back(static_cast<std::uint8_t>(RecordType::ClassWithId));
        Int32(id);
        Int32(known->second.metadataId);
        return;
    }
    bool needsLibrary = !shape.system;
    for (const auto& m : shape.members) needsLibrary = needsLibrary || m.type == BinaryType::Class;
    // The library is a record of its own, so it has to go out before this class record's first
    // byte.
    if (needsLibrary) EnsureLibrary();
    out_.push_back(static_cast<std::uint8_t>(shape.system ? RecordType::SystemClassWithMembersAndTypes
                                                          : RecordType::ClassWithMembersAndTypes));
    Int32(id);
    String(shape.name);
    Int32(static_cast<std::int32_t>(shape.members.size()));
    for (const auto& m : shape.members) String(m.name);
    MemberTypes(shape.members);
    if (!shape.system) Int32(libraryId_);
    // The first layout of a class is the one later objects reuse.
    if (known == classes_.end())
        classes_.emplace(shape.name, KnownClass{id, shape.system, {shape.members.begin(), shape.members.end()}});
}

void NrbfWriter::BeginClassArray(std::int32_t id, BinaryType elementType, std::string_view elementClass,
                                 std::int32_t length) {
    assert(elementType == BinaryType::Class || elementType == BinaryType::SystemClass);
    if (elementType == BinaryType::Class) EnsureLibrary();
    out_.push_back(static_cast<std::uint8_t>(RecordType::BinaryArray));
    Int32(id);
    out_.push_back(static_cast<std::uint8_t>(BinaryArrayType::Single));
    Int32(1);
    Int32(length);
    out_.push_back(static_cast<std::uint8_t>(elementType));
    String(elementClass);
    if (elementType == BinaryType::Class) Int32(libraryId_);
}

void NrbfWriter::Int32Array(std::int32_t id, std::span<const std::int32_t> values) {
    out_.push_back(static_cast<std::uint8_t>(RecordType::ArraySinglePrimitive));
    Int32(id);
    Int32(static_cast<std::int32_t>(values.size()));
    out_.push_back(static_cast<std::uint8_t>(PrimitiveType::Int32));
    for (std::int32_t v : values) Int32(v);
}

} // namespace game::nrbf
