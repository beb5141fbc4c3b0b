/*
 * Parses one MS-NRBF stream into a Document and walks the arrays it holds. NrbfReader::Read lends
 * a per-thread Workspace to a Parser, whose Run checks the header, reads records until the end
 * record and then links references. Objects nest by recursion, and their values reach the document
 * as flat lists addressed by index, because those lists grow while reading. Reference ids stay in
 * the values until Link replaces them with object indices, so forward references work. Failures
 * are thrown inside the parser and turned by Read into an offset and reason with an emptied
 * document. ElementCursor expands stored arrays.
 */
#include "game/persistence/NrbfReader.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>
#include <unordered_map>
#include <utility>

namespace game::nrbf {

std::string ReadError::ToString() const { return "at byte " + std::to_string(offset) + ": " + reason; }

// The metadata must go together with memberNames and memberTypes, since its spans point into those
// two lists. A list added to Document has to be cleared here too, or one read would leak into the
// next.
void Document::Clear() {
    rootId = 0;
    root = 0;
    objects.clear();
    values.clear();
    metadata.clear();
    memberNames.clear();
    memberTypes.clear();
    arrays.clear();
    strings.clear();
    decimals.clear();
    packed.clear();
    libraries.clear();
    ownedNames.clear();
}

int ClassMetadata::MemberIndex(std::string_view name) const {
    // A linear search that returns the first match, so with duplicate member names the earlier one
    // wins.
    for (std::size_t i = 0; i < memberNames.size(); ++i)
        if (memberNames[i] == name) return static_cast<int>(i);
    return -1;
}

namespace {

// 1,048,576 bytes. Read drops this thread's workspace after an input larger than this instead of
// keeping its storage.
constexpr std::size_t kLargeInput = 1u << 20;

// Thrown by Parser::Fail and caught in NrbfReader::Read, which copies both fields into the
// caller's ReadError.
struct Failure {
    std::size_t offset;
    std::string reason;
};

// What a value slot may hold, from its declared member or element type.
enum class Slot { Any, String, Class, Array };

// Primitive also falls to Any, but the callers read primitive members and elements before they ask
// for a slot, so only Object and untyped values are really open to every record kind.
Slot SlotOf(BinaryType type) {
    switch (type) {
    case BinaryType::String: return Slot::String;
    case BinaryType::SystemClass:
    case BinaryType::Class: return Slot::Class;
    case BinaryType::ObjectArray:
    case BinaryType::StringArray:
    case BinaryType::PrimitiveArray: return Slot::Array;
    default: return Slot::Any;
    }
}

bool IsArrayRecord(std::uint8_t t) {
    return t == static_cast<std::uint8_t>(RecordType::BinaryArray) ||
           t == static_cast<std::uint8_t>(RecordType::ArraySinglePrimitive) ||
           t == static_cast<std::uint8_t>(RecordType::ArraySingleObject) ||
           t == static_cast<std::uint8_t>(RecordType::ArraySingleString);
}
// Codes 1 to 5 are the five class records, from ClassWithId to ClassWithMembersAndTypes, without a
// gap.
bool IsClassRecord(std::uint8_t t) { return t >= 1 && t <= 5; }

// Object id -> index. Ids the runtime hands out count up from 1 (referenced objects) and down from -1
// (values written in place), so those within the input's size (each object takes at least a byte)
// sit in a flat table, positive and negative interleaved; any other id goes to a hash map.
class IdTable {
public:
    // Must run before each read: the limit decides which ids go to the flat table, so entries made
    // under another limit would be looked up in the wrong place.
    void Reset(std::size_t inputBytes) {
        limit_ = static_cast<std::int64_t>(inputBytes);
        flat_.clear();
        other_.clear();
    }
    // False when id is already there.
    bool Insert(std::int32_t id, std::uint32_t index) {
        std::size_t slot;
        if (Slot(id, slot)) {
            // Grows to at least the needed slot and otherwise doubles, never past the highest slot
            // the limit allows. With limit 100 and 8 slots, id 10 needs slot 20, so the size
            // becomes max(21, 16) = 21. New slots start as kNone, which means free.
            if (slot >= flat_.size()) flat_.resize(std::min(std::max(slot + 1, flat_.size() * 2), FlatSize()), kNone);
            if (flat_[slot] != kNone) return false;
            flat_[slot] = index;
            return true;
        }
        return other_.emplace(id, index).second;
    }
    // The pointer leads into the table itself and may dangle after the next Insert or Assign, so
    // callers read it at once.
    const std::uint32_t* Find(std::int32_t id) const {
        std::size_t slot;
        if (Slot(id, slot)) return slot < flat_.size() && flat_[slot] != kNone ? &flat_[slot] : nullptr;
        auto found = other_.find(id);
        return found == other_.end() ? nullptr : &found->second;
    }
    // Insert refuses an id that is already there, and in that case the old index is overwritten;
    // the latest definition wins.
    void Assign(std::int32_t id, std::uint32_t index) {
        if (!Insert(id, index)) {
            std::size_t slot;
            if (Slot(id, slot)) flat_[slot] = index;
            else other_[id] = index;
        }
    }

private:
    // Positive ids take even slots and negative ones odd slots: 3 gives 6 and -3 gives 7. Id 0 and
    // ids beyond the limit return false and live in the hash map. The id is widened first so that
    // negating the smallest 32-bit value cannot overflow.
    bool Slot(std::int32_t id, std::size_t& slot) const {
        const std::int64_t wide = id;
        if (wide > 0 && wide <= limit_) slot = static_cast<std::size_t>(2 * wide);
        else if (wide < 0 && -wide <= limit_) slot = static_cast<std::size_t>(-2 * wide + 1);
        else return false;
        return true;
    }
    // One more than the highest slot, which belongs to the id -limit_: 2 * limit_ + 1.
    std::size_t FlatSize() const { return static_cast<std::size_t>(2 * limit_ + 2); }

    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    std::int64_t limit_ = 0;
    std::vector<std::uint32_t> flat_;
    std::unordered_map<std::int32_t, std::uint32_t> other_;
};

// What this thread has learnt of one class name over its reads: its canonical form, the class
// filter's answer, and the last definition (members and their types) written under it, which the
// next file most likely repeats byte for byte.
struct KnownClass {
    std::string canonical; // empty when the same as the written name
    // The filter that gave the answer in allowed; null until one was asked. A read with a
    // different filter asks again.
    NrbfReader::ClassFilter filter = nullptr;
    bool allowed = false;
    // The definition: its record type, the bytes after the name, and where its names lie in them.
    RecordType record = RecordType::ClassWithId; // none kept yet
    // A copy, because the stream it came from may be gone by the next read. Names are therefore
    // kept as offsets, which apply equally to these bytes and to any stream position that repeats
    // them.
    std::string bytes;
    struct Member {
        std::uint32_t name = 0, nameSize = 0;     // into bytes
        MemberTypeInfo type;                      // its className left empty: classAt, classSize
        std::uint32_t classAt = 0, classSize = 0; // into bytes
    };
    std::vector<Member> members;
    std::int32_t libraryId = -1;
};

// What a read needs besides the document, kept per thread so that reading allocates only while it
// meets more than any earlier read.
struct Workspace {
    // Indexed by nesting depth, so a nested object fills its own list while the outer one is still
    // half full.
    std::vector<std::vector<Value>> scratch; // one value list per open object
    // (position in the open object's value list, offset) of each reference, innermost object last.
    std::vector<std::pair<std::size_t, std::size_t>> refs;
    // Indices into Document::values whose bits still hold an object id. Link goes through them
    // once the whole stream is read.
    std::vector<std::pair<std::size_t, std::size_t>> pendingRefs; // (value index, offset)
    IdTable byId;
    // Separate from byId because it leads to metadata indices, not object indices, and because it
    // also holds the ids of value types written in place, which byId leaves out.
    IdTable metadataById;
    // Each library id a class or member type named, with the offset to report if Link finds no
    // definition for it.
    std::vector<std::pair<std::int32_t, std::size_t>> libraryUses;
    std::vector<std::int32_t> libraryIds;
    std::vector<std::uint32_t> fixedBytes; // per class metadata (see Parser::FixedBytes)

    // Empties rather than frees, so capacity carries over between reads. A read that failed midway
    // leaves entries behind, which is why this runs at the start and not at the end.
    void Reset(std::size_t inputBytes) {
        if (scratch.size() < static_cast<std::size_t>(NrbfReader::kMaxDepth) + 1)
            scratch.resize(static_cast<std::size_t>(NrbfReader::kMaxDepth) + 1);
        for (auto& list : scratch) list.clear();
        refs.clear();
        pendingRefs.clear();
        byId.Reset(inputBytes);
        metadataById.Reset(inputBytes);
        libraryUses.clear();
        libraryIds.clear();
        fixedBytes.clear();
    }
};

// Reads one stream once: the position, depth and slot counters start at zero and are never reset,
// so each Read makes a new Parser. Methods that read a record expect its type byte to be consumed
// already and take its offset as at, for error messages.
class Parser {
public:
    Parser(std::span<const std::uint8_t> bytes, NrbfReader::ClassFilter allow, NrbfReader::ShapeFilter allowShape,
           Document& doc, Workspace& work)
        : in_(bytes), allow_(allow), allowShape_(allowShape), doc_(doc), work_(work) {
        // Frames hold references into the scratch lists, which are all made here and never move.
        work_.Reset(bytes.size());
    }

    void Run() {
        // Checked before any byte is read, since offsets are later stored in 32-bit fields.
        if (in_.size() > NrbfReader::kMaxInputBytes)
            Fail(0, "the stream is " + std::to_string(in_.size()) + " bytes, more than a save file may hold");
        if (in_.empty()) Fail(0, "the stream is empty");
        if (U8() != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader))
            Fail(0, "the stream does not start with a serialization header");
        // Only noted here; the object itself may come anywhere in the stream, so Link looks it up
        // at the end.
        doc_.rootId = I32();
        I32(); // header id: no headers are used
        std::size_t versionAt = pos_;
        std::int32_t major = I32(), minor = I32();
        if (major != 1 || minor != 0)
            Fail(versionAt, "format version " + std::to_string(major) + "." + std::to_string(minor) + " is not 1.0");

        for (;;) {
            if (pos_ >= in_.size()) Fail(pos_, "the stream ends before its end record");
            std::size_t at = pos_;
            std::uint8_t t = U8();
            if (t == static_cast<std::uint8_t>(RecordType::MessageEnd)) break;
            if (t == static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
                Library(at);
                continue;
            }
            if (IsClassRecord(t) || IsArrayRecord(t) ||
                t == static_cast<std::uint8_t>(RecordType::BinaryObjectString)) {
                ObjectRecord(t, at);
                continue;
            }
            // Nulls, references and boxed primitives mean something only in a member or element
            // slot, where SlotValue reads them.
            Fail(at, "a " + Named(t) + " record cannot stand at the top level");
        }
        if (pos_ != in_.size()) Fail(pos_, std::to_string(in_.size() - pos_) + " bytes follow the end record");
        // Views made while reading may point at storage the lists have since left, but their sizes
        // are still right. The lists have stopped growing now, so this pointing is final.
        for (ClassMetadata& meta : doc_.metadata) ViewMembers(meta, meta.memberNames.size());
        Link();
    }

private:
    [[noreturn]] static void Fail(std::size_t at, std::string reason) { throw Failure{at, std::move(reason)}; }

    // A code without a name is shown by number, so 42 becomes "unknown (42)".
    static std::string Named(std::uint8_t t) {
        std::string_view name = RecordTypeName(t);
        if (name == "unknown") return "unknown (" + std::to_string(t) + ")";
        return std::string(name);
    }

    std::size_t Remaining() const { return in_.size() - pos_; }

    // Compares with what is left instead of adding n to pos_, which could wrap. pos_ never passes
    // the end of the input, so Remaining cannot underflow.
    void Need(std::size_t n, const char* what) {
        if (Remaining() < n) [[unlikely]]
            EndsInside(n, what);
    }
    // Kept out of line so that every read's bounds check stays small enough to inline.
    [[noreturn, gnu::noinline, gnu::cold]] void EndsInside(std::size_t n, const char* what) const {
        Fail(pos_, std::string("the stream ends inside ") + what + " (" + std::to_string(n) + " bytes needed, " +
                       std::to_string(Remaining()) + " left)");
    }

    std::uint8_t U8(const char* what = "a record") {
        Need(1, what);
        return in_[pos_++];
    }
    // n little-endian bytes (1, 2, 4 or 8) at p, each width a load of its own rather than a call to memcpy.
    static std::uint64_t Load(const std::uint8_t* p, std::size_t n) {
        if constexpr (std::endian::native == std::endian::little) {
            switch (n) {
            case 1: return *p;
            case 2: {
                std::uint16_t v;
                std::memcpy(&v, p, 2);
                return v;
            }
            case 4: {
                std::uint32_t v;
                std::memcpy(&v, p, 4);
                return v;
            }
            default: {
                std::uint64_t v;
                std::memcpy(&v, p, 8);
                return v;
            }
            }
        } else {
            std::uint64_t v = 0;
            // Puts the bytes together by value, so that a big-endian machine gets the same number
            // as the little-endian loads above.
            for (std::size_t i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
            return v;
        }
    }
    // n must be 1, 2, 4 or 8, the widths Load knows; any other would fall into its eight-byte case
    // and read beyond what Need checked.
    std::uint64_t Bytes(int n, const char* what) {
        Need(static_cast<std::size_t>(n), what);
        std::uint64_t v = Load(in_.data() + pos_, static_cast<std::size_t>(n));
        pos_ += static_cast<std::size_t>(n);
        return v;
    }
    std::int32_t I32(const char* what = "a record") {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(Bytes(4, what)));
    }
    // A count or length: non-negative.
    std::int32_t Count(const char* what) {
        // Remembered before reading so that the error names the start of the number and not the
        // byte after it.
        std::size_t at = pos_;
        std::int32_t n = I32(what);
        if (n < 0) Fail(at, std::string(what) + " is negative (" + std::to_string(n) + ")");
        return n;
    }

    // LengthPrefixedString: 7-bit encoded length, then UTF-8.
    std::string_view String(const char* what) {
        std::size_t at = pos_;
        std::uint32_t length = 0;
        // Names are shorter than 128 bytes: their length is one byte.
        if (Remaining() > 0 && in_[pos_] < 0x80) {
            length = in_[pos_++];
        } else {
            // Also taken when no byte is left: the first U8 inside then reports the end of the
            // stream.
            LongLength(what, at, length);
        }
        // Has to come before the view is made, which would otherwise reach past the input.
        if (length > Remaining()) [[unlikely]]
            LengthExceeds(what, at, length);
        std::string_view text(reinterpret_cast<const char*>(in_.data() + pos_), length);
        if (!ValidUtf8(text)) [[unlikely]]
            NotUtf8(what);
        pos_ += length;
        return text;
    }
    // Out of line, so that reading a string stays small.
    [[noreturn, gnu::noinline, gnu::cold]] void LengthExceeds(const char* what, std::size_t at,
                                                              std::uint32_t length) const {
        Fail(at, std::string("the length of ") + what + " (" + std::to_string(length) + ") exceeds the " +
                     std::to_string(Remaining()) + " bytes left");
    }
    [[noreturn, gnu::noinline, gnu::cold]] void NotUtf8(const char* what) const {
        Fail(pos_, std::string(what) + " is not valid UTF-8");
    }
    void LongLength(const char* what, std::size_t at, std::uint32_t& length) {
        // Seven bits per byte, lowest first, with the top bit meaning that more follow. 0xAC 0x02
        // gives 44 + (2 << 7) = 300.
        for (int i = 0;; ++i) {
            std::uint8_t b = U8(what);
            // The fifth byte starts at bit 28, so only its low three bits fit a non-negative
            // 32-bit length. The mask also covers the continuation bit, which ends the loop after
            // five bytes at the latest.
            if (i == 4 && (b & 0xF8) != 0) Fail(at, std::string("the length of ") + what + " is malformed");
            length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
            if (!(b & 0x80)) break;
        }
    }

    // Fast checks for ASCII first, then a character by character check from the first block that
    // holds anything else. An empty text is valid.
    static bool ValidUtf8(std::string_view s) {
        std::size_t i = 0;
        // Names are plain ASCII: 32 and then eight bytes at a time until the first that is not.
        constexpr std::uint64_t kHigh = 0x8080808080808080ull;
        while (i + 32 <= s.size()) {
            std::uint64_t chunk[4];
            std::memcpy(chunk, s.data() + i, 32);
            if ((chunk[0] | chunk[1] | chunk[2] | chunk[3]) & kHigh) break;
            i += 32;
        }
        while (i + 8 <= s.size()) {
            std::uint64_t chunk;
            std::memcpy(&chunk, s.data() + i, 8);
            if (chunk & kHigh) break;
            i += 8;
        }
        // Fewer than eight bytes left means that all bytes before i were found to be ASCII, so a
        // word that overlaps them can only fail because of the tail. If a block stopped the loops
        // above, eight or more bytes remain and this is skipped.
        if (i < s.size() && s.size() - i < 8) {
            // The last few bytes: in the word ending with the text, or one by one in a short text.
            std::uint64_t chunk = 0;
            if (s.size() >= 8) {
                std::memcpy(&chunk, s.data() + s.size() - 8, 8);
            } else {
                for (std::size_t k = i; k < s.size(); ++k) chunk |= static_cast<unsigned char>(s[k]);
            }
            if (!(chunk & kHigh)) return true;
        }
        // Starts at the block that failed, not at the text's start. DecodeUtf8 moves i on past
        // each character it accepts.
        while (i < s.size()) {
            if (static_cast<unsigned char>(s[i]) < 0x80) {
                ++i;
                continue;
            }
            std::uint32_t cp;
            if (!DecodeUtf8(s, i, cp)) return false;
        }
        return true;
    }
    // Decodes the character at s[i]. On success i stands behind it; on failure i is unchanged. The
    // lead byte gives the number of continuation bytes, and each of those adds six bits: 0xC3 0xA9
    // gives (3 << 6) | 0x29 = 0xE9.
    static bool DecodeUtf8(std::string_view s, std::size_t& i, std::uint32_t& cp) {
        auto c = static_cast<unsigned char>(s[i]);
        int extra;
        if (c < 0x80) {
            cp = c;
            extra = 0;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            return false;
        }
        // The last continuation byte, at i + extra, must still lie inside the text.
        if (i + static_cast<std::size_t>(extra) >= s.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        static constexpr std::uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        // Refuses characters written longer than needed, surrogates and values above the Unicode
        // range. 0xC0 0x80 decodes to 0, below the 0x80 that a two-byte form must reach.
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += static_cast<std::size_t>(extra) + 1;
        return true;
    }

    // One UTF-8 character of a Char primitive.
    std::uint32_t Char() {
        std::size_t at = pos_;
        std::uint8_t lead = U8("a character");
        std::size_t length = lead < 0x80             ? 1
                             : (lead & 0xE0) == 0xC0 ? 2
                             : (lead & 0xF0) == 0xE0 ? 3
                             : (lead & 0xF8) == 0xF0 ? 4
                                                     : 0;
        if (length == 0) Fail(at, "a character is not valid UTF-8");
        // Steps back to the lead byte so that the bounds check and the decoding cover the whole
        // character.
        pos_ = at;
        Need(length, "a character");
        std::string_view s(reinterpret_cast<const char*>(in_.data() + at), length);
        std::size_t i = 0;
        std::uint32_t cp = 0;
        if (!DecodeUtf8(s, i, cp) || i != length) Fail(at, "a character is not valid UTF-8");
        pos_ = at + length;
        return cp;
    }

    std::uint32_t Decimal() {
        std::size_t at = pos_;
        std::string_view text = String("a decimal");
        // [-]digits[.digits]
        std::size_t i = 0, digits = 0;
        // The digits on both sides of the point are counted together, so "-" and "." alone fail.
        // The text must be used up entirely and may have at most 64 bytes, sign and point
        // included.
        if (i < text.size() && text[i] == '-') ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
        if (i < text.size() && text[i] == '.') {
            ++i;
            while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
        }
        if (digits == 0 || i != text.size() || text.size() > 64)
            Fail(at, "'" + std::string(text) + "' is not a decimal number");
        // The text is kept as a view of the stream, and the value only carries its index; no
        // number is computed here.
        doc_.decimals.push_back(text);
        return static_cast<std::uint32_t>(doc_.decimals.size() - 1);
    }

    PrimitiveType PrimitiveCode(const char* what) {
        std::size_t at = pos_;
        std::uint8_t code = U8(what);
        if (!IsValuePrimitive(code)) Fail(at, "primitive type " + std::to_string(code) + " is not a value type");
        return static_cast<PrimitiveType>(code);
    }

    Value Primitive(PrimitiveType type) {
        Value v;
        v.kind = Value::Kind::Primitive;
        v.primitive = type;
        // Taken before the payload is read. SlotValue replaces it with the record's start for
        // boxed primitives.
        v.offset = static_cast<std::uint32_t>(pos_);
        switch (type) {
        case PrimitiveType::Char: v.bits = Char(); break;
        case PrimitiveType::Decimal: v.bits = Decimal(); break;
        // Any non-zero byte counts as true and is stored as 1, so later comparisons of bits stay
        // simple.
        case PrimitiveType::Boolean: v.bits = U8("a Boolean") != 0 ? 1 : 0; break;
        // The raw bits, without sign extension: an Int16 of -1 is stored as 65535. Whoever reads
        // the value must narrow it to its type first.
        default: v.bits = Bytes(PrimitiveSize(type), "a primitive value"); break;
        }
        return v;
    }

    void Library(std::size_t at) {
        std::int32_t id = I32("a library record");
        std::string_view name = String("a library name");
        // Few libraries per file: a list is quicker than a set.
        if (std::find(work_.libraryIds.begin(), work_.libraryIds.end(), id) != work_.libraryIds.end())
            Fail(at, "library id " + std::to_string(id) + " is defined twice");
        // Definitions are collected apart from uses, because a library may be defined after the
        // record that names it; Link compares the two lists.
        work_.libraryIds.push_back(id);
        doc_.libraries.emplace_back(id, name);
    }

    void UseLibrary(std::int32_t id, std::size_t at) { work_.libraryUses.emplace_back(id, at); }

    // Reads what follows a type code, which depends on the code: one byte for primitives and their
    // arrays, a name for system classes, a name and a library id for other classes, nothing for
    // the rest. Reading too much or too little here would shift everything after it.
    MemberTypeInfo TypeInfo(BinaryType type, std::size_t at) {
        MemberTypeInfo info;
        info.binaryType = type;
        switch (type) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray: info.primitive = PrimitiveCode("a member type"); break;
        case BinaryType::SystemClass: info.className = String("a class name"); break;
        case BinaryType::Class:
            info.className = String("a class name");
            info.libraryId = I32("a class type");
            UseLibrary(info.libraryId, at);
            break;
        default: break;
        }
        return info;
    }

    BinaryType BinaryTypeCode() {
        std::size_t at = pos_;
        std::uint8_t code = U8("member types");
        if (code > 7) Fail(at, "binary type " + std::to_string(code) + " is unknown");
        return static_cast<BinaryType>(code);
    }

    // Registers a referenceable object id.
    void Register(std::int32_t id, std::uint32_t index, std::size_t at) {
        if (id <= 0) return; // value types written in place carry ids nobody refers to
        if (!work_.byId.Insert(id, index)) Fail(at, "object id " + std::to_string(id) + " is defined twice");
    }

    // Adds the object before its contents are read, so an outer object has a lower index than
    // those nested in it. The index is returned rather than a reference, since nested objects may
    // move the list.
    std::uint32_t NewObject(Object::Kind kind, std::int32_t id, std::size_t at) {
        Object o;
        o.kind = kind;
        o.id = id;
        o.offset = static_cast<std::uint32_t>(at);
        doc_.objects.push_back(o);
        auto index = static_cast<std::uint32_t>(doc_.objects.size() - 1);
        Register(id, index, at);
        return index;
    }

    // Values of an object are parsed into a scratch list and stored together when it is complete,
    // so nested objects never interleave with them.
    void Store(std::uint32_t objectIndex, std::vector<Value>& scratch) {
        Object& o = doc_.objects[objectIndex];
        o.firstValue = static_cast<std::uint32_t>(doc_.values.size());
        o.valueCount = static_cast<std::uint32_t>(scratch.size());
        std::size_t base = doc_.values.size();
        doc_.values.insert(doc_.values.end(), scratch.begin(), scratch.end());
        // Nested objects were stored before this one, so the references from refBase_ on are its own.
        for (std::size_t i = refBase_; i < work_.refs.size(); ++i)
            work_.pendingRefs.push_back({base + work_.refs[i].first, work_.refs[i].second});
        // Drops this object's references and leaves those of the objects around it, which are
        // still open.
        work_.refs.resize(refBase_);
        scratch.clear();
    }

    std::uint32_t ObjectRecord(std::uint8_t t, std::size_t at) {
        // Limits the recursion and also the index Scratch uses: depth_ is at most kMaxDepth after
        // the increment, and Workspace::Reset made one list more than that.
        if (depth_ >= NrbfReader::kMaxDepth)
            Fail(at, "records are nested deeper than " + std::to_string(NrbfReader::kMaxDepth));
        ++depth_;
        // The references of an outer object stay below the new base, so Store in the nested object
        // does not touch them. The old base is put back afterwards.
        const std::size_t outerRefBase = refBase_;
        refBase_ = work_.refs.size();
        std::uint32_t index;
        if (IsClassRecord(t)) index = ClassRecord(static_cast<RecordType>(t), at);
        else if (t == static_cast<std::uint8_t>(RecordType::BinaryObjectString)) index = StringRecord(at);
        else index = ArrayRecord(static_cast<RecordType>(t), at);
        refBase_ = outerRefBase;
        --depth_;
        return index;
    }

    static constexpr std::uint32_t kNotFixed = 0xFFFFFFFFu;

    // Bytes of the members when every one is a primitive of fixed size (a Guid, a vector), else kNotFixed.
    static std::uint32_t FixedBytes(const ClassMetadata& meta) {
        if (!meta.hasMemberTypes) return kNotFixed;
        // A typed class without members gives 0, a valid size: FixedPrimitives then stores an
        // empty value list. Four UInt32 members give 16.
        std::uint32_t bytes = 0;
        for (const MemberTypeInfo& type : meta.memberTypes) {
            int size = type.binaryType == BinaryType::Primitive ? PrimitiveSize(type.primitive) : 0;
            // Char and Decimal have size 0 because their length varies, so one such member rules
            // out the whole class.
            if (size == 0) return kNotFixed;
            bytes += static_cast<std::uint32_t>(size);
        }
        return bytes;
    }

    // The members of a class of fixed-size primitives, read straight into the document with one
    // bounds check. False (nothing read) when the class is not of that kind or the stream ends
    // inside the members, which the member by member reading reports.
    bool FixedPrimitives(std::uint32_t objectIndex, std::uint32_t metadataIndex) {
        const std::uint32_t bytes = work_.fixedBytes[metadataIndex];
        // This one check covers all the loads in the loop, which do none of their own.
        if (bytes == kNotFixed || bytes > Remaining()) return false;
        const ClassMetadata& meta = doc_.metadata[metadataIndex];
        Object& o = doc_.objects[objectIndex];
        o.firstValue = static_cast<std::uint32_t>(doc_.values.size());
        o.valueCount = static_cast<std::uint32_t>(meta.memberNames.size());
        // Views made before later classes grew the lists may be stale: by index.
        const MemberTypeInfo* types = doc_.memberTypes.data() + meta.firstType;
        for (std::uint32_t m = 0; m < o.valueCount; ++m) {
            const MemberTypeInfo& type = types[m];
            Value v;
            v.kind = Value::Kind::Primitive;
            v.primitive = type.primitive;
            v.offset = static_cast<std::uint32_t>(pos_);
            const auto size = static_cast<std::size_t>(PrimitiveSize(type.primitive));
            const std::uint64_t bits = Load(in_.data() + pos_, size);
            v.bits = type.primitive == PrimitiveType::Boolean ? (bits != 0 ? 1 : 0) : bits;
            pos_ += size;
            doc_.values.push_back(v);
        }
        return true;
    }

    // Points meta's member views at the document's lists as they are now.
    void ViewMembers(ClassMetadata& meta, std::size_t count) const {
        meta.memberNames = {doc_.memberNames.data() + meta.firstName, count};
        meta.memberTypes = meta.hasMemberTypes
                               ? std::span<const MemberTypeInfo>(doc_.memberTypes.data() + meta.firstType, count)
                               : std::span<const MemberTypeInfo>();
    }

    std::vector<Value>& Scratch() { return work_.scratch[static_cast<std::size_t>(depth_ - 1)]; }

    std::uint32_t StringRecord(std::size_t at) {
        std::int32_t id = I32("a string record");
        // The text is read after the object is made, so the strings index can be filled in only
        // afterwards, through the object's index.
        std::uint32_t index = NewObject(Object::Kind::String, id, at);
        doc_.strings.push_back(String("a string"));
        doc_.objects[index].info = static_cast<std::uint32_t>(doc_.strings.size() - 1);
        return index;
    }

    // The member names and types of a class record and its library, after its name.
    void ReadDefinition(RecordType t, std::size_t at, bool named, ClassMetadata& meta) {
        std::int32_t count = Count("the member count");
        // Each name takes at least its length byte, so a count above the bytes left cannot be
        // honest and is refused before the loop starts.
        if (static_cast<std::size_t>(count) > Remaining())
            Fail(pos_, "the member count (" + std::to_string(count) + ") exceeds the bytes left");
        meta.firstName = static_cast<std::uint32_t>(doc_.memberNames.size());
        for (std::int32_t i = 0; i < count; ++i) doc_.memberNames.push_back(String("a member name"));
        meta.hasMemberTypes =
            t == RecordType::ClassWithMembersAndTypes || t == RecordType::SystemClassWithMembersAndTypes;
        meta.firstType = static_cast<std::uint32_t>(doc_.memberTypes.size());
        if (meta.hasMemberTypes) {
            // All the type codes come first, then what each of them needs.
            for (std::int32_t i = 0; i < count; ++i) {
                MemberTypeInfo type;
                type.binaryType = BinaryTypeCode();
                doc_.memberTypes.push_back(type);
            }
            for (std::int32_t i = 0; i < count; ++i) {
                MemberTypeInfo& type = doc_.memberTypes[meta.firstType + static_cast<std::uint32_t>(i)];
                // Uses the code read in the first loop and replaces the entry with its full form.
                // TypeInfo does not add to memberTypes, so the reference stays valid.
                type = TypeInfo(type.binaryType, at);
            }
        }
        if (t == RecordType::ClassWithMembersAndTypes || t == RecordType::ClassWithMembers) {
            meta.libraryId = I32("a class record");
            UseLibrary(meta.libraryId, at);
        }
        ViewMembers(meta, static_cast<std::size_t>(count));
        // Asked only about names the class filter refused, and only now because the filter looks
        // at the members through the views set just above. ClassRecord has already failed if there
        // is no shape filter.
        if (!named && !allowShape_(meta))
            Fail(at, "class '" + std::string(meta.name) + "' is not a save record type, nor shaped like one");
    }

    void AddMetadata(std::int32_t id, const ClassMetadata& meta) {
        doc_.metadata.push_back(meta);
        // Added in step with the metadata, as FixedPrimitives uses the same index for both lists.
        work_.fixedBytes.push_back(FixedBytes(meta));
        // Not limited to positive ids as Register is: a later ClassWithId may name a value type
        // written in place under a negative id. A repeated id points to the newest definition.
        work_.metadataById.Assign(id, static_cast<std::uint32_t>(doc_.metadata.size() - 1));
    }

    std::uint32_t ClassRecord(RecordType t, std::size_t at) {
        std::uint32_t metadataIndex;
        std::int32_t id = I32("a class record");
        if (t == RecordType::ClassWithId) {
            std::size_t metaAt = pos_;
            std::int32_t metadataId = I32("a class record");
            // Only records that bring their own definition are entered in this table, so a
            // ClassWithId cannot refer to another ClassWithId.
            const std::uint32_t* found = work_.metadataById.Find(metadataId);
            if (!found)
                Fail(metaAt, "class record refers to metadata of object " + std::to_string(metadataId) +
                                 ", which no earlier record defines");
            metadataIndex = *found;
        } else {
            ClassMetadata meta;
            meta.name = String("a class name");
            // An unknown name may still pass by its shape, which needs the members read first.
            bool named = false;
            KnownClass* known = nullptr;
            meta.canonicalName = Canonical(meta.name, named, known);
            // Without a shape filter an unknown name is refused at once, before its members are
            // read.
            if (!named && !allowShape_) Fail(at, "class '" + std::string(meta.name) + "' is not a save record type");
            if (named && known && ReuseDefinition(*known, t, at, meta)) {
                // Reusing appended the names but made no views; the count is what the list grew
                // by.
                ViewMembers(meta, doc_.memberNames.size() - meta.firstName);
            } else {
                // The definition starts right after the class name, the same point at which
                // ReuseDefinition compares.
                const std::size_t defAt = pos_;
                ReadDefinition(t, at, named, meta);
                // Definitions that passed only by shape are not kept, so their members go through
                // the shape filter every time.
                if (named && known) KeepDefinition(*known, t, defAt, meta);
            }
            AddMetadata(id, meta);
            metadataIndex = static_cast<std::uint32_t>(doc_.metadata.size() - 1);
        }
        std::uint32_t index = NewObject(Object::Kind::Class, id, at);
        // Set before any member is read, and by index, because nested records add to the object
        // list.
        doc_.objects[index].info = metadataIndex;

        if (FixedPrimitives(index, metadataIndex)) return index;
        // Nested records may add members to the document's lists (moving them): indices, not views.
        const ClassMetadata& m = doc_.metadata[metadataIndex];
        // Copied out now, since nested class records may add metadata and move the entry m refers
        // to.
        const std::size_t count = m.memberNames.size();
        const bool typed = m.hasMemberTypes;
        const std::size_t firstType = m.firstType;
        // Each member left to read takes at least a byte: while the input holds that many, the
        // members' slots are taken now (objects nested in them take theirs after these). A stream
        // that cannot hold them is read member by member, so that it fails where it ends.
        if (openSlots_ + count > Remaining()) {
            std::vector<Value>& values = Scratch();
            for (std::size_t i = 0; i < count; ++i) {
                const MemberTypeInfo* type = typed ? &doc_.memberTypes[firstType + i] : nullptr;
                if (type && type->binaryType == BinaryType::Primitive) {
                    values.push_back(Primitive(type->primitive));
                    continue;
                }
                Slot slot = type ? SlotOf(type->binaryType) : Slot::Any;
                // The position is the index the value will get in the scratch list; Store later
                // adds the place where the list lands in the document.
                Value v = SlotValue(slot, /*inArray=*/false, values.size(), /*inScratch=*/true);
                values.push_back(v);
            }
            Store(index, values);
            return index;
        }
        const std::size_t first = doc_.values.size();
        // Keeps the members together although nested objects append their own values behind them
        // while the loop runs.
        doc_.values.resize(first + count);
        openSlots_ += count;
        doc_.objects[index].firstValue = static_cast<std::uint32_t>(first);
        doc_.objects[index].valueCount = static_cast<std::uint32_t>(count);
        for (std::size_t i = 0; i < count; ++i) {
            const MemberTypeInfo* type = typed ? &doc_.memberTypes[firstType + i] : nullptr;
            Value v;
            if (type && type->binaryType == BinaryType::Primitive) {
                v = Primitive(type->primitive);
            } else {
                Slot slot = type ? SlotOf(type->binaryType) : Slot::Any;
                v = SlotValue(slot, /*inArray=*/false, first + i, /*inScratch=*/false);
            }
            // Written by index, because reading the value may have moved the list.
            doc_.values[first + i] = v;
            // Only after the member is read, so that objects nested in it still see this slot as
            // taken.
            --openSlots_;
        }
        return index;
    }

    // One value record: null, reference, boxed primitive or an object written in place.
    // position: where the value lands, in the open object's scratch list or in the document (for
    // references).
    Value SlotValue(Slot slot, bool inArray, std::size_t position, bool inScratch) {
        std::size_t at = pos_;
        std::uint8_t t = U8("a value");
        while (t == static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
            Library(at);
            // Moves on to the next record, so that errors and the value's offset point at the
            // value and not at the library before it.
            at = pos_;
            t = U8("a value");
        }
        Value v;
        v.offset = static_cast<std::uint32_t>(at);
        switch (static_cast<RecordType>(t)) {
        case RecordType::ObjectNull: return v;
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple: {
            // A run fills several slots with one record, while a member slot takes exactly one
            // value.
            if (!inArray) Fail(at, "a run of nulls stands outside an array");
            std::int64_t n = t == static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256) ? U8("a null run")
                                                                                               : I32("a null run");
            if (n <= 0) Fail(at, "a run of " + std::to_string(n) + " nulls");
            // Stays one value however many elements it covers; ArrayRecord counts them and
            // ElementCursor expands them.
            v.kind = Value::Kind::NullRun;
            v.bits = static_cast<std::uint64_t>(n);
            return v;
        }
        case RecordType::MemberReference: {
            std::int32_t id = I32("a reference");
            if (id <= 0) Fail(at, "reference to object id " + std::to_string(id));
            v.kind = Value::Kind::Object;
            // The id, not yet an index. Link replaces it, so ObjectIndex gives a usable result
            // only after that.
            v.bits = static_cast<std::uint32_t>(id);
            // A scratch position is not final, so the reference waits in refs until Store knows
            // where it lands. A document position can go straight to pendingRefs.
            if (inScratch) work_.refs.emplace_back(position, at);
            else work_.pendingRefs.emplace_back(position, at);
            return v;
        }
        case RecordType::MemberPrimitiveTyped: {
            // A slot declared as string, class or array cannot hold a boxed value; one declared as
            // Object, or not typed, can.
            if (slot != Slot::Any) Fail(at, "a boxed primitive stands where the type says otherwise");
            PrimitiveType type = PrimitiveCode("a boxed primitive");
            Value p = Primitive(type);
            p.offset = static_cast<std::uint32_t>(at);
            return p;
        }
        default: break;
        }
        bool isString = t == static_cast<std::uint8_t>(RecordType::BinaryObjectString);
        // A class, array or string record fits an open slot or the slot of its own kind. Only the
        // kind is compared, not the declared class name.
        bool ok = (IsClassRecord(t) && (slot == Slot::Any || slot == Slot::Class)) ||
                  (IsArrayRecord(t) && (slot == Slot::Any || slot == Slot::Array)) ||
                  (isString && (slot == Slot::Any || slot == Slot::String));
        if (!ok) {
            if (IsClassRecord(t) || IsArrayRecord(t) || isString)
                Fail(at, "a " + Named(t) + " record stands where its declared type does not allow it");
            Fail(at, "a " + Named(t) + " record cannot stand in place of a value");
        }
        v.kind = Value::Kind::Object;
        v.bits = ObjectRecord(t, at);
        return v;
    }

    std::uint32_t ArrayRecord(RecordType t, std::size_t at) {
        std::int32_t id = I32("an array record");
        ArrayInfo info;
        if (t == RecordType::BinaryArray) {
            std::size_t typeAt = pos_;
            std::uint8_t arrayType = U8("an array record");
            if (arrayType > 5) Fail(typeAt, "array kind " + std::to_string(arrayType) + " is unknown");
            info.arrayType = static_cast<BinaryArrayType>(arrayType);
            std::size_t rankAt = pos_;
            std::int32_t rank = I32("an array record");
            if (rank < 1 || rank > 32) Fail(rankAt, "array rank " + std::to_string(rank) + " is out of range");
            bool single = info.arrayType == BinaryArrayType::Single || info.arrayType == BinaryArrayType::Jagged ||
                          info.arrayType == BinaryArrayType::SingleOffset ||
                          info.arrayType == BinaryArrayType::JaggedOffset;
            if (single && rank != 1) Fail(rankAt, "a single-dimension array has rank " + std::to_string(rank));
            std::uint64_t total = 1;
            for (std::int32_t i = 0; i < rank; ++i) {
                std::int32_t n = Count("an array length");
                info.lengths.push_back(n);
                // Cannot overflow 64 bits: the product so far and n are both below 2^31. Lengths 3
                // and 4 give 12, and a length of 0 makes the whole array empty.
                total *= static_cast<std::uint64_t>(n);
                if (total > 0x7FFFFFFFu) Fail(rankAt, "the array has more than 2^31 elements");
            }
            if (info.arrayType == BinaryArrayType::SingleOffset || info.arrayType == BinaryArrayType::JaggedOffset ||
                info.arrayType == BinaryArrayType::RectangularOffset)
                for (std::int32_t i = 0; i < rank; ++i) info.lowerBounds.push_back(I32("an array record"));
            info.length = static_cast<std::uint32_t>(total);
            info.element = TypeInfo(BinaryTypeCode(), at);
        } else {
            info.length = static_cast<std::uint32_t>(Count("an array length"));
            info.lengths.push_back(static_cast<std::int32_t>(info.length));
            if (t == RecordType::ArraySinglePrimitive) {
                info.element.binaryType = BinaryType::Primitive;
                info.element.primitive = PrimitiveCode("an array record");
            } else if (t == RecordType::ArraySingleString) {
                info.element.binaryType = BinaryType::String;
            } else {
                info.element.binaryType = BinaryType::Object;
            }
        }

        std::uint32_t index = NewObject(Object::Kind::Array, id, at);
        if (info.element.binaryType == BinaryType::Primitive) {
            // Runs before info is moved into the list, as it fills in the packed fields.
            PackPrimitives(info);
            doc_.arrays.push_back(std::move(info));
            doc_.objects[index].info = static_cast<std::uint32_t>(doc_.arrays.size() - 1);
            return index;
        }
        Slot slot = SlotOf(info.element.binaryType);
        // Copied because info is moved away on the next line.
        std::uint32_t length = info.length;
        doc_.arrays.push_back(std::move(info));
        doc_.objects[index].info = static_cast<std::uint32_t>(doc_.arrays.size() - 1);

        std::vector<Value>& values = Scratch();
        // The length alone is not enough to reserve by: a few bytes can stand for a huge run of
        // nulls, and every stored value takes at least one byte of input.
        values.reserve(std::min<std::size_t>(length, Remaining()));
        std::uint64_t filled = 0;
        while (filled < length) {
            Value v = SlotValue(slot, /*inArray=*/true, values.size(), /*inScratch=*/true);
            if (v.kind == Value::Kind::NullRun) {
                // With 5 elements of which 3 are filled, a run of 2 fits and a run of 3 fails.
                // filled therefore ends exactly at length.
                if (v.bits > length - filled)
                    Fail(v.offset, "a run of " + std::to_string(v.bits) + " nulls runs past the array's " +
                                       std::to_string(length) + " elements");
                filled += v.bits;
            } else {
                ++filled;
            }
            values.push_back(v);
        }
        // With runs of nulls the stored count is smaller than the array's length, so elements
        // cannot be addressed directly in Document::values.
        Store(index, values);
        return index;
    }

    void PackPrimitives(ArrayInfo& info) {
        PrimitiveType type = info.element.primitive;
        int size = PrimitiveSize(type);
        std::size_t at = pos_;
        // Variable-size elements count as one byte each, the least they can take; fixed ones need
        // the exact amount, so ten Int32 need 40 bytes.
        std::size_t minimum = static_cast<std::size_t>(info.length) * static_cast<std::size_t>(size == 0 ? 1 : size);
        if (minimum > Remaining())
            Fail(at, "an array of " + std::to_string(info.length) + " " + std::string(PrimitiveName(type)) +
                         " values needs at least " + std::to_string(minimum) + " bytes, only " +
                         std::to_string(Remaining()) + " are left");
        info.packed = true;
        info.packedBegin = static_cast<std::uint32_t>(doc_.packed.size());
        if (size > 0) {
            // Copied unchanged in stream order, which is little-endian; ElementCursor puts the
            // bytes together again.
            doc_.packed.insert(doc_.packed.end(), in_.begin() + static_cast<std::ptrdiff_t>(pos_),
                               in_.begin() + static_cast<std::ptrdiff_t>(pos_ + minimum));
            pos_ += minimum;
            return;
        }
        for (std::uint32_t i = 0; i < info.length; ++i) {
            std::uint32_t v = type == PrimitiveType::Char ? Char() : Decimal();
            // Four bytes, lowest first, for each code point or decimal index. ElementCursor uses
            // the same width for types of size 0.
            for (int b = 0; b < 4; ++b) doc_.packed.push_back(static_cast<std::uint8_t>(v >> (8 * b)));
        }
    }

    // Runs after the last record, when every object id and library is known. Each pending value is
    // visited once; a second pass would take indices for ids.
    void Link() {
        const auto& refs = work_.pendingRefs;
        for (std::size_t r = 0; r < refs.size(); ++r) {
            Value& v = doc_.values[refs[r].first];
            const std::uint32_t* found = work_.byId.Find(static_cast<std::int32_t>(v.bits));
            if (!found) MissingReference(r);
            v.bits = *found;
        }
        for (const auto& [id, at] : work_.libraryUses)
            if (std::find(work_.libraryIds.begin(), work_.libraryIds.end(), id) == work_.libraryIds.end())
                Fail(at, "library id " + std::to_string(id) + " is never defined");
        const std::uint32_t* root = work_.byId.Find(doc_.rootId);
        // Offset 1 is where the root id stands in the header, right after the record type byte.
        if (!root) Fail(1, "the root object " + std::to_string(doc_.rootId) + " is not in the stream");
        doc_.root = *root;
    }

    // Fails on the first reference in the stream to an object it does not contain, among the
    // references from pendingRefs[from] on (those before it are resolved).
    [[noreturn]] void MissingReference(std::size_t from) const {
        std::size_t at = SIZE_MAX;
        std::int32_t id = 0;
        for (std::size_t r = from; r < work_.pendingRefs.size(); ++r) {
            const auto [valueIndex, offset] = work_.pendingRefs[r];
            const auto candidate = static_cast<std::int32_t>(doc_.values[valueIndex].bits);
            // The list is not in stream order, because the references of scratch objects join it
            // only when they are stored. Hence the search for the smallest offset.
            if (offset < at && !work_.byId.Find(candidate)) {
                at = offset;
                id = candidate;
            }
        }
        Fail(at, "reference to object " + std::to_string(id) + ", which the stream does not contain");
    }

    std::span<const std::uint8_t> in_;
    NrbfReader::ClassFilter allow_;
    NrbfReader::ShapeFilter allowShape_; // may be null
    // The name without assembly names (a view of the written name unless it has generic arguments),
    // and whether the class filter allows it; known: what the thread knows of the name, when kept.
    std::string_view Canonical(std::string_view name, bool& allowed, KnownClass*& known) {
        // The same few names come back in every file: each is worked out once per thread, and the
        // filter (a function of the name alone) asked once per name.
        constexpr std::size_t kKnownNames = 256, kLongestKnown = 1024;
        thread_local std::unordered_map<std::string, KnownClass, NameHash, std::equal_to<>> names;
        known = nullptr;
        auto found = names.find(name);
        if (found == names.end()) {
            std::string canonical = CanonicalTypeName(name);
            const bool same = canonical == name;
            // A full table, or an overlong name, is worked out afresh each time. known stays null,
            // so no definition is kept for it either.
            if (names.size() >= kKnownNames || name.size() > kLongestKnown) {
                std::string_view kept =
                    same ? name : std::string_view(doc_.ownedNames.emplace_back(std::move(canonical)));
                allowed = allow_(kept);
                return kept;
            }
            KnownClass entry;
            // Left empty when nothing was dropped, so the name from the current stream is used.
            if (!same) entry.canonical = std::move(canonical);
            found = names.emplace(std::string(name), std::move(entry)).first;
        }
        KnownClass& entry = found->second;
        const std::string_view canonical = entry.canonical.empty() ? name : std::string_view(entry.canonical);
        // The stored answer holds for one filter only, so a read with another one asks again and
        // keeps the new answer.
        if (entry.filter != allow_) {
            entry.allowed = allow_(canonical);
            entry.filter = allow_;
        }
        allowed = entry.allowed;
        known = &entry;
        return canonical;
    }

    // Takes the definition after a class name from what the thread kept of it when the stream
    // repeats it byte for byte: the same members, types and libraries as reading them would give.
    bool ReuseDefinition(const KnownClass& known, RecordType t, std::size_t at, ClassMetadata& meta) {
        const std::string& bytes = known.bytes;
        // A class without a kept definition has the record type ClassWithId, which never comes
        // here, so it cannot match its empty bytes.
        if (known.record != t || bytes.size() > Remaining() ||
            std::memcmp(in_.data() + pos_, bytes.data(), bytes.size()) != 0)
            return false;
        // Offsets are applied to the current stream, so the views made below live as long as those
        // of a normal read.
        const char* base = reinterpret_cast<const char*>(in_.data() + pos_);
        meta.firstName = static_cast<std::uint32_t>(doc_.memberNames.size());
        meta.firstType = static_cast<std::uint32_t>(doc_.memberTypes.size());
        meta.hasMemberTypes =
            t == RecordType::ClassWithMembersAndTypes || t == RecordType::SystemClassWithMembersAndTypes;
        for (const KnownClass::Member& m : known.members) doc_.memberNames.emplace_back(base + m.name, m.nameSize);
        if (meta.hasMemberTypes) {
            for (const KnownClass::Member& m : known.members) {
                MemberTypeInfo type = m.type;
                if (type.binaryType == BinaryType::SystemClass || type.binaryType == BinaryType::Class)
                    type.className = std::string_view(base + m.classAt, m.classSize);
                // Noted just as TypeInfo does, because this stream must still define the library;
                // Link checks it.
                if (type.binaryType == BinaryType::Class) UseLibrary(type.libraryId, at);
                doc_.memberTypes.push_back(type);
            }
        }
        if (t == RecordType::ClassWithMembersAndTypes || t == RecordType::ClassWithMembers) {
            meta.libraryId = known.libraryId;
            UseLibrary(meta.libraryId, at);
        }
        // Steps over the whole definition at once and leaves the position where ReadDefinition
        // would have.
        pos_ += bytes.size();
        return true;
    }

    // Keeps the definition just read (from defAt) for the next stream that repeats it.
    void KeepDefinition(KnownClass& known, RecordType t, std::size_t defAt, const ClassMetadata& meta) const {
        constexpr std::size_t kLongestDefinition = 2048;
        const std::size_t size = pos_ - defAt;
        // A longer definition is read in full each time, and one kept earlier for the name stays
        // as it was.
        if (size > kLongestDefinition) return;
        const char* base = reinterpret_cast<const char*>(in_.data() + defAt);
        known.record = t;
        known.bytes.assign(base, size);
        known.members.resize(meta.memberNames.size());
        for (std::size_t i = 0; i < known.members.size(); ++i) {
            KnownClass::Member& m = known.members[i];
            const std::string_view name = meta.memberNames[i];
            // Relative to the definition's start: the member count takes four bytes and a short
            // name's length one, so the first name begins at 5.
            m.name = static_cast<std::uint32_t>(name.data() - base);
            m.nameSize = static_cast<std::uint32_t>(name.size());
            m.type = meta.hasMemberTypes ? meta.memberTypes[i] : MemberTypeInfo{};
            m.classAt = m.type.className.empty() ? 0 : static_cast<std::uint32_t>(m.type.className.data() - base);
            m.classSize = static_cast<std::uint32_t>(m.type.className.size());
            // Drops the view of this stream, which may not outlive the read; the offsets above
            // replace it.
            m.type.className = {};
        }
        known.libraryId = meta.libraryId;
    }

    Document& doc_;
    Workspace& work_;
    std::size_t pos_ = 0;
    int depth_ = 0;
    std::size_t refBase_ = 0;   // where the open object's references start in work_.refs
    // Raised by a class's member count and lowered once per member, so it is back to its earlier
    // value when the object is complete.
    std::size_t openSlots_ = 0; // members taken in the document and not yet read
};

} // namespace

bool NrbfReader::Read(std::span<const std::uint8_t> bytes, ClassFilter allowClass, Document& out, ReadError& error) {
    return Read(bytes, allowClass, nullptr, out, error);
}

bool NrbfReader::Read(std::span<const std::uint8_t> bytes, ClassFilter allowClass, ShapeFilter allowShape,
                      Document& out, ReadError& error) {
    thread_local Workspace work;
    // A large input leaves nothing large behind for the rest of the run.
    struct Release {
        // The destructor runs on every way out, also after a failure, when the parser no longer
        // uses the workspace.
        std::size_t bytes;
        ~Release() {
            if (bytes > kLargeInput) work = Workspace{};
        }
    } release{bytes.size()};
    out.Clear();
    // Without a class filter no name is allowed, so classes pass only through the shape filter, if
    // there is one.
    if (!allowClass) allowClass = [](std::string_view) { return false; };
    try {
        Parser(bytes, allowClass, allowShape, out, work).Run();
        return true;
    } catch (const Failure& f) {
        // The error is written only on failure; after a successful read it still holds whatever
        // the caller had in it.
        error.offset = f.offset;
        error.reason = f.reason;
        out.Clear();
        return false;
    } catch (const std::bad_alloc&) {
        error.offset = 0;
        error.reason = "out of memory";
        // Replaces the document instead of clearing it, which gives back the storage that Clear
        // would keep.
        out = Document{};
        return false;
    }
}

ElementCursor::ElementCursor(const Document& doc, const Object& array)
    : doc_(doc), array_(array), info_(doc.ArrayOf(array)) {}

bool ElementCursor::Next(Value& out) {
    if (index_ >= info_.length) return false;
    if (info_.packed) {
        PrimitiveType type = info_.element.primitive;
        int size = PrimitiveSize(type);
        int width = size == 0 ? 4 : size;
        // Int16 elements starting at byte 100 put element 3 at 100 + 3 * 2 = 106.
        std::size_t at = info_.packedBegin + static_cast<std::size_t>(index_) * static_cast<std::size_t>(width);
        std::uint64_t bits = 0;
        for (int b = 0; b < width; ++b)
            bits |= static_cast<std::uint64_t>(doc_.packed[at + static_cast<std::size_t>(b)]) << (8 * b);
        if (type == PrimitiveType::Boolean) bits = bits != 0 ? 1 : 0;
        // Packed elements have no offset of their own, so each reports the start of the array's
        // record.
        out = Value{Value::Kind::Primitive, type, array_.offset, bits};
        ++index_;
        return true;
    }
    // Inside a run no stored value is read; index_ moves on while valueIndex_ stays, which is why
    // the two are counted apart.
    if (runLeft_ > 0) {
        --runLeft_;
        ++index_;
        out = Value{Value::Kind::Null, PrimitiveType::Null, runOffset_, 0};
        return true;
    }
    const Value& v = doc_.ValuesOf(array_)[valueIndex_++];
    if (v.kind == Value::Kind::NullRun) {
        // The first null of the run is returned by this call. A run of 3 leaves 2, handed out by
        // the next two calls.
        runLeft_ = static_cast<std::uint32_t>(v.bits) - 1;
        runOffset_ = v.offset;
        out = Value{Value::Kind::Null, PrimitiveType::Null, v.offset, 0};
    } else {
        out = v;
    }
    ++index_;
    return true;
}

} // namespace game::nrbf
