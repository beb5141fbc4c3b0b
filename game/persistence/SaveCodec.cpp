/*
 * Turns save records into MS-NRBF bytes and back by walking the RecordLayout tables. To encode, a
 * Codec per C++ type declares and writes its values through NrbfWriter, and lists and dictionaries
 * queue their bodies until Finish. To decode, NrbfReader fills this thread's Document under
 * filters built from the same codecs, and the codecs then read it through a Decoder. A mismatch
 * throws DecodeFailure, which DecodeDocument turns into a ReadError. The Document and the
 * Decoder's tables are kept per thread, so one decode must not start inside another.
 */
#include "game/persistence/SaveCodec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <new>
#include <string>
#include <type_traits>
#include <unordered_set>

#include "game/persistence/NrbfWriter.h"

namespace game {
namespace {

using nrbf::BinaryType;
using nrbf::ClassShape;
using nrbf::Document;
using nrbf::ElementCursor;
using nrbf::NrbfWriter;
using nrbf::Object;
using nrbf::ObjectIdentity;
using nrbf::PrimitiveType;
using nrbf::Value;
using nrbf::WriterMember;

// Becomes part of the written generic type names through Qualified, so a changed character here
// changes the bytes of the files.
constexpr std::string_view kCoreLibrary = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

// Roles of written objects (see ObjectIdentity).
enum Role : int { kRootObject = 1, kListObject, kListItems, kEmptyItems, kDictionaryObject, kPairs, kComparer };

// Looked up by the views the reader gives, without copying them.
using NameSet = std::unordered_set<std::string, nrbf::NameHash, std::equal_to<>>;

// Messages and type names are joined by appending: GCC 12 takes "literal" + std::string&& for an
// overlapping copy once inlined (-Wrestrict) and fails the release build.
template <class... Parts>
std::string Concat(const Parts&... parts) {
    std::string out;
    (out.append(std::string_view(parts)), ...);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Decoding

struct DecodeFailure {
    std::uint32_t offset;
    // Already starts with the path to the value, as in "PlayerScore.Health: " followed by what was
    // wrong.
    std::string reason;
};

// Gives the codecs checked access to a Document and holds the state of one decode: the objects now
// open, the names already matched, the work still allowed and the path for messages. It keeps a
// reference to the document, which must outlive it.
class Decoder {
public:
    // The budget grows with the document: 100 values and nothing packed allow 4 * 100 + 4096 =
    // 4496 units. The constant leaves small files room to share objects.
    explicit Decoder(const Document& doc)
        : doc_(doc),
          active_(ActiveFlags()),
          memo_(Memos()),
          // Each value is decoded about once; shared objects may be read again, but not without bound.
          budget_(4 * (doc.values.size() + doc.packed.size()) + 4096) {
        // Wipes what the previous decode on this thread left while keeping the vector's memory for
        // reuse.
        active_.assign(doc.objects.size(), 0);
        // Entries are indexed by class metadata of this document. A stale one from another
        // document would let a class skip its name or member checks.
        memo_.assign(doc.metadata.size(), Memo{});
    }
    ~Decoder() {
        // The flags of a large file are not kept for the rest of the run.
        constexpr std::size_t kKeptObjects = 1u << 16;
        // Swapping with an empty temporary frees the memory, where clear would keep the capacity.
        // The limit is 65536 entries.
        if (active_.size() > kKeptObjects) std::vector<std::uint8_t>().swap(active_);
        if (memo_.size() > kKeptObjects) std::vector<Memo>().swap(memo_);
    }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    const Document& doc() const { return doc_; }

    // The path is built before the throw unwinds the stack, while the Step objects that make it up
    // are still alive.
    [[noreturn]] void Fail(std::uint32_t offset, std::string_view reason) const {
        throw DecodeFailure{offset, Concat(Path(), ": ", reason)};
    }

    // The member or element being decoded, for messages.
    class Step {
    public:
        // Keeps the name's pointer without copying the text, so the name must outlive the step.
        // The index -1 marks the part as a name.
        Step(Decoder& d, std::string_view name) : d_(d) { d_.Push({name.data(), name.size(), -1}); }
        Step(Decoder& d, std::int64_t index) : d_(d) { d_.Push({nullptr, 0, index}); }
        // Runs during unwinding too, so pushes and pops stay balanced when a nested read fails.
        ~Step() { --d_.depth_; }
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        Decoder& d_;
    };

    // Marks an object as being decoded; meeting it again inside itself is a cycle.
    class Visit {
    public:
        // The value must refer to an object. Two siblings may share one object, since the first
        // visit clears the flag before the second begins; just an object met again while still
        // open is refused. A refused visit never clears the flag, because the destructor of a
        // half-built Visit does not run.
        Visit(Decoder& d, const Value& v) : d_(d), index_(v.ObjectIndex()) {
            if (d_.active_[index_]) d_.Fail(v.offset, "the object refers back to itself");
            d_.active_[index_] = true;
            d_.Spend(1, v.offset);
        }
        ~Visit() { d_.active_[index_] = false; }
        Visit(const Visit&) = delete;
        Visit& operator=(const Visit&) = delete;

    private:
        Decoder& d_;
        std::uint32_t index_;
    };

    // Compares before subtracting, since the unsigned budget would otherwise wrap round to a huge
    // number. An array shared by several lists is charged each time it is read, which keeps nested
    // sharing from multiplying the work without limit.
    void Spend(std::size_t units, std::uint32_t offset) {
        if (units > budget_) Fail(offset, "the objects add up to more than the file holds");
        budget_ -= units;
    }

    // What a value holds, for messages: "null", "Int32", "class 'Guid'", "an array", "a string".
    std::string Describe(const Value& v) const {
        switch (v.kind) {
        case Value::Kind::Null:
        case Value::Kind::NullRun: return "null";
        case Value::Kind::Primitive: return std::string(nrbf::PrimitiveName(v.primitive));
        case Value::Kind::Object: break;
        }
        const Object& o = doc_.At(v.ObjectIndex());
        switch (o.kind) {
        case Object::Kind::Class: return Concat("class '", doc_.MetadataOf(o).name, "'");
        case Object::Kind::Array: return "an array";
        case Object::Kind::String: return "a string";
        }
        return "something else";
    }

    // The stored type must match exactly, with no widening: an Int16 is refused where an Int32 is
    // expected. The result is the raw bits, which the caller narrows or reinterprets.
    std::uint64_t Primitive(const Value& v, PrimitiveType type) {
        if (v.kind != Value::Kind::Primitive || v.primitive != type) [[unlikely]]
            Unexpected(v, nrbf::PrimitiveName(type));
        return v.bits;
    }

    // Out of line, so that the checks that pass stay small.
    [[noreturn, gnu::noinline, gnu::cold]] void Unexpected(const Value& v, std::string_view expected) const {
        Fail(v.offset, Concat("expected ", expected, ", found ", Describe(v)));
    }

    // The class object v refers to, which must be of the canonical class name.
    const Object& Class(const Value& v, std::string_view canonical, std::string_view what) {
        // A null, a primitive, a string, an array and a class of another name all fall through to
        // the same message, which says what was found.
        if (v.kind == Value::Kind::Object) {
            const Object& o = doc_.At(v.ObjectIndex());
            if (o.kind == Object::Kind::Class && HasName(o, canonical)) return o;
        }
        Unexpected(v, what);
    }

    // The class object v refers to, whatever its name.
    const Object& AnyClass(const Value& v, std::string_view what) {
        // The name goes unchecked here, so the caller has to check the members, as the record
        // codec does with ExpectMembers.
        if (v.kind == Value::Kind::Object && doc_.At(v.ObjectIndex()).kind == Object::Kind::Class)
            return doc_.At(v.ObjectIndex());
        Unexpected(v, what);
    }

    // Answers false where Class would throw, so that several names can be tried in turn, as for a
    // dictionary's comparer.
    bool IsClass(const Value& v, std::string_view canonical) const {
        if (v.kind != Value::Kind::Object) return false;
        const Object& o = doc_.At(v.ObjectIndex());
        return o.kind == Object::Kind::Class && HasName(o, canonical);
    }

    // Whether class object o is of the canonical name, which must outlive the decoder (a static
    // name): objects of one class compare their name once.
    bool HasName(const Object& o, std::string_view canonical) const {
        // One slot per class metadata, holding the address of the name last matched. Just
        // successes are remembered; asking under another name compares the text again and may
        // replace the slot.
        const char*& matched = memo_[o.info].name;
        const std::string_view name = doc_.MetadataOf(o).canonicalName;
        // An address does not fix a length, as two views may start at the same place, so the sizes
        // are compared before the address is trusted to stand for the name.
        if (name.size() != canonical.size()) return false;
        if (matched == canonical.data()) return true;
        if (name != canonical) return false;
        matched = canonical.data();
        return true;
    }

    // A one-dimensional array object.
    const Object& Array(const Value& v, std::string_view what) {
        if (v.kind == Value::Kind::Object) {
            const Object& o = doc_.At(v.ObjectIndex());
            if (o.kind == Object::Kind::Array) {
                const nrbf::ArrayInfo& info = doc_.ArrayOf(o);
                // An array form with explicit lower bounds passes if its one bound is zero, since
                // its elements are then numbered like a plain array's. Jagged forms are refused
                // even with one dimension.
                bool oneDimension = info.lengths.size() == 1 &&
                                    (info.lowerBounds.empty() || info.lowerBounds[0] == 0) &&
                                    info.arrayType != nrbf::BinaryArrayType::Jagged &&
                                    info.arrayType != nrbf::BinaryArrayType::JaggedOffset;
                if (!oneDimension) Fail(v.offset, std::string(what) + " is not a one-dimensional array");
                return o;
            }
        }
        Fail(v.offset, Concat("expected ", what, ", found ", Describe(v)));
    }

    // Every member of o must be one of names (each once), and every required one present. Gives
    // the values of names in their order (null for an absent optional one).
    // names must outlive the decoder (a static list): its address marks classes already matched.
    template <std::size_t N>
    std::array<const Value*, N> ExpectMembers(const Object& o, const Value& at,
                                              const std::array<std::string_view, N>& names, std::size_t required = N) {
        const auto& meta = doc_.MetadataOf(o);
        const Value* values = doc_.ValuesOf(o);
        // Null entries do two jobs: they show a repeated member while the loop runs, and an absent
        // one afterwards.
        std::array<const Value*, N> found{};
        // Objects of one class share its metadata: once its members are found to be names in order,
        // the next object of the class skips the comparing.
        const void*& matched = memo_[o.info].members;
        // Member m goes straight to slot m, which is in range because a class with more than N
        // members is never remembered. A class without the optional tail leaves the remaining
        // slots null: an empty dictionary's three members give a null fourth.
        if (matched == &names) {
            for (std::size_t m = 0; m < meta.memberNames.size(); ++m) found[m] = &values[m];
            return found;
        }
        // Stays true just while the class lists a leading part of names in the same order, which
        // is what the shortcut above relies on.
        bool inOrder = meta.memberNames.size() <= N;
        for (std::size_t m = 0; m < meta.memberNames.size(); ++m) {
            const std::string_view name = meta.memberNames[m];
            // Members usually come in the declared order.
            std::size_t k = m < N && names[m] == name ? m : N;
            if (k == N) {
                inOrder = false;
                // For a class listing y before x, its first member is found at position 1 of
                // names, so found[1] points to the first value. The result is thus in the order of
                // names, not of the file.
                k = static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin());
            }
            if (k == N) Fail(at.offset, Concat("class '", meta.name, "' has an unknown member '", name, "'"));
            if (found[k]) Fail(at.offset, Concat("member '", name, "' appears twice"));
            found[k] = &values[m];
        }
        // Just the first required names are tested, so optional members have to stand at the end
        // of names.
        for (std::size_t i = 0; i < required; ++i)
            if (!found[i]) Fail(at.offset, Concat("member '", names[i], "' is missing"));
        // Stored after the missing-member test, so the shortcut need not repeat it.
        if (inOrder) matched = &names;
        return found;
    }

private:
    // Plain data, so that the path costs nothing to set up.
    struct PathPart {
        const char* name;
        std::size_t size;
        std::int64_t index;
    };

    // Which objects are being decoded: kept per thread, reused by each decode.
    static std::vector<std::uint8_t>& ActiveFlags() {
        thread_local std::vector<std::uint8_t> flags;
        return flags;
    }
    // What each class metadata was last found to match: its name, its members as a list of names in order.
    struct Memo {
        // Both are compared as addresses, so they must be addresses of static data. Null means
        // nothing has matched yet.
        const char* name = nullptr;
        const void* members = nullptr;
    };
    static std::vector<Memo>& Memos() {
        thread_local std::vector<Memo> memos;
        return memos;
    }

    // The depth is counted past the end of the path array, though such parts are not stored,
    // because each Step lowers it again when it ends.
    void Push(PathPart part) {
        if (depth_ < path_.size()) path_[depth_] = part;
        ++depth_;
    }

    // Names are joined by dots and indexes go in brackets: the steps "A", "_items", 2 and "x" give
    // "A._items[2].x". With no step open the text is "stream".
    std::string Path() const {
        std::string path;
        for (std::size_t i = 0; i < std::min(depth_, path_.size()); ++i) {
            const PathPart& part = path_[i];
            if (part.index >= 0) {
                path += '[';
                path += std::to_string(part.index);
                path += ']';
            } else {
                if (!path.empty()) path += '.';
                path.append(part.name, part.size);
            }
        }
        return path.empty() ? "stream" : path;
    }

    const Document& doc_;
    std::vector<std::uint8_t>& active_;
    // Written by const lookups too: what they remember does not change what they answer.
    std::vector<Memo>& memo_;
    std::size_t budget_;
    // Deeper steps than this are left out of messages (nesting is bounded by the reader).
    std::array<PathPart, 256> path_;
    std::size_t depth_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Type codecs. Each one knows, for one C++ type of the records:
//   kGame         the class lives in the game's library (else in the runtime's)
//   FullName()    its type name as the runtime spells it
//   Member(...)   how a member holding the value is declared in its class record
//   Write(...)    how the value is written where it is held
//   Read(...)     how it is read back
//   Names(...)    the classes it brings into a file (the reader's allow-list)

template <class T>
struct Codec;

// The form used inside the brackets of a generic type: for std::int32_t it is "System.Int32, "
// followed by the runtime library's full name. kGame decides which of the two libraries is named.
template <class T>
std::string Qualified() {
    return Concat(Codec<T>::FullName(), ", ", Codec<T>::kGame ? SaveCodec::kLibraryName : kCoreLibrary);
}

// Shared base of the primitive codecs. kType belongs to the derived Codec<T> and is looked up when
// Member is instantiated, by which time that codec is complete. Names adds nothing, since a
// primitive brings no class record into a file.
template <class T>
struct PrimitiveCodec {
    static constexpr bool kGame = false;
    static constexpr bool kPrimitive = true;
    static WriterMember Member(std::string_view name, const T&) {
        return {name, BinaryType::Primitive, Codec<T>::kType, {}};
    }
    static void Names(NameSet&) {}
};

template <>
struct Codec<bool> : PrimitiveCodec<bool> {
    static constexpr PrimitiveType kType = PrimitiveType::Boolean;
    static std::string_view FullName() { return "System.Boolean"; }
    static void Write(NrbfWriter& w, bool v) { w.Boolean(v); }
    // Any nonzero bits count as true.
    static bool Read(Decoder& d, const Value& v) { return d.Primitive(v, kType) != 0; }
};

template <>
struct Codec<std::int32_t> : PrimitiveCodec<std::int32_t> {
    static constexpr PrimitiveType kType = PrimitiveType::Int32;
    static std::string_view FullName() { return "System.Int32"; }
    static void Write(NrbfWriter& w, std::int32_t v) { w.Int32(v); }
    static std::int32_t Read(Decoder& d, const Value& v) {
        // Going through the unsigned type keeps the low 32 bits, so 0xFFFFFFFF comes back as -1.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(d.Primitive(v, kType)));
    }
};

template <>
struct Codec<std::uint32_t> : PrimitiveCodec<std::uint32_t> {
    static constexpr PrimitiveType kType = PrimitiveType::UInt32;
    static std::string_view FullName() { return "System.UInt32"; }
    static void Write(NrbfWriter& w, std::uint32_t v) { w.UInt32(v); }
    static std::uint32_t Read(Decoder& d, const Value& v) { return static_cast<std::uint32_t>(d.Primitive(v, kType)); }
};

template <>
struct Codec<float> : PrimitiveCodec<float> {
    static constexpr PrimitiveType kType = PrimitiveType::Single;
    static std::string_view FullName() { return "System.Single"; }
    static void Write(NrbfWriter& w, float v) { w.Single(v); }
    static float Read(Decoder& d, const Value& v) {
        // Reinterprets the bits and does not convert the number: 0x3F800000 becomes 1.0f.
        return std::bit_cast<float>(static_cast<std::uint32_t>(d.Primitive(v, kType)));
    }
};

// Lets code that folds over kFields get from an entry to its member's type, and so to the Codec
// for it.
template <class F>
struct FieldTypeOf;
template <class R, class M>
struct FieldTypeOf<RecordField<R, M>> {
    using type = M;
};
// The member type of a RecordField.
template <class F>
using FieldType = typename FieldTypeOf<std::remove_cvref_t<F>>::type;

// Every type that may stand at the root of a file.
template <class... T>
struct TypeList {};
using RootTypes =
    TypeList<LevelSaves, EpisodeData, SceneData, PlayerScore, ChangableObjectData, GlobalPlayerSettingsData,
             ButtonsPositionsStruct, PlayerInventory, PlayerWeaponData, PlayerAmmunitionData, PlayerBackpack,
             PlayerAmmunitionClothes, Guid, engine::Vector2, engine::Vector3, engine::Vector3Int, engine::Quaternion>;

// Derives the list DecodeAny tries from the variant itself, so the two stay in step. The math
// types are not in the variant: they can be decoded by Decode with the type given, but not by
// DecodeAny.
template <class V>
struct AlternativesOf;
template <class... T>
struct AlternativesOf<std::variant<T...>> {
    using type = TypeList<T...>;
};
using AnyRootTypes = AlternativesOf<AnySaveRecord>::type;

// Hands f an empty tag for each type, so no record is constructed. The callback gets the type back
// from decltype(type)::type.
template <class... T, class F>
void ForEachType(TypeList<T...>, F&& f) {
    (f(std::type_identity<T>{}), ...);
}

// Asks whether kPrimitive exists first, because the codecs of records, lists and dictionaries do
// not define it.
template <class T>
constexpr bool IsPrimitive() {
    if constexpr (requires { Codec<T>::kPrimitive; }) return Codec<T>::kPrimitive;
    else return false;
}

// Types read by their members whatever their class name (the math value types).
template <class T>
constexpr bool kByMembers = requires {
    requires RecordLayout<T>::kAnyClassName;
};

// Records, the game's Guid and the math types: value types written in place as class records.
template <SaveRecordType T>
struct Codec<T> {
    static constexpr bool kGame = true;
    // Number of table entries. It sizes the arrays for the member declarations and names, so these
    // grow with the table.
    static constexpr std::size_t kCount = std::tuple_size_v<std::remove_const_t<decltype(RecordLayout<T>::kFields)>>;

    static std::string_view FullName() { return RecordLayout<T>::kClassName; }
    // Built on first use and then fixed in memory. Decoder::HasName remembers the address of this
    // text, so it must not become a temporary.
    static const std::string& Canonical() {
        static const std::string name = nrbf::CanonicalTypeName(FullName());
        return name;
    }
    static const std::string& What() {
        static const std::string text = Concat("class '", FullName(), "'");
        return text;
    }
    // Follows the table order, the same order in which ForEachField visits the members in Read.
    static std::array<std::string_view, kCount> MemberNames() {
        std::array<std::string_view, kCount> names;
        std::size_t i = 0;
        std::apply([&](const auto&... field) { ((names[i++] = field.name), ...); }, RecordLayout<T>::kFields);
        return names;
    }

    static WriterMember Member(std::string_view name, const T&) { return {name, BinaryType::Class, {}, FullName()}; }

    // In-place values take a negative id and get no reference. The root record skips this and
    // calls WriteRecord with the positive id from Begin.
    static void Write(NrbfWriter& w, const T& v) { WriteRecord(w, w.ValueId(), v); }

    // The table is walked twice, since the class record lists all member declarations before the
    // first value. The two walks must agree in order, because the values carry no names.
    static void WriteRecord(NrbfWriter& w, std::int32_t id, const T& v) {
        std::array<WriterMember, kCount> members;
        std::size_t i = 0;
        // The declarations are rebuilt for each record because they can depend on its values: an
        // empty optional is declared with a different type than a filled one.
        ForEachField(v, [&](std::string_view name, const auto& m) {
            members[i++] = Codec<std::remove_cvref_t<decltype(m)>>::Member(name, m);
        });
        w.BeginClass(id, ClassShape{FullName(), false, members});
        ForEachField(v, [&](std::string_view, const auto& m) { Codec<std::remove_cvref_t<decltype(m)>>::Write(w, m); });
    }

    static T Read(Decoder& d, const Value& v) {
        // For a math type the class name is ignored and the member check below decides. The other
        // records must carry their own canonical name.
        const Object& o = kByMembers<T> ? d.AnyClass(v, What()) : d.Class(v, Canonical(), What());
        Decoder::Visit visit(d, v);
        // Static for its address as well as its content: ExpectMembers uses the address to
        // recognise classes it has already matched. Each T has its own copy.
        static const auto names = MemberNames();
        const auto members = d.ExpectMembers(o, v, names);
        T out{};
        std::size_t i = 0;
        ForEachField(out, [&](std::string_view name, auto& m) {
            using M = std::remove_cvref_t<decltype(m)>;
            // Not null, because ExpectMembers was called without a smaller required count and so
            // fails on a missing member. The counter matches since names and this walk come from
            // the same table.
            const Value& value = *members[i++];
            // A primitive of the right type cannot fail: the step (for messages) is only taken otherwise.
            if constexpr (requires { Codec<M>::kPrimitive; }) {
                if (value.kind == Value::Kind::Primitive && value.primitive == Codec<M>::kType) {
                    m = Codec<M>::Read(d, value);
                    return;
                }
            }
            Decoder::Step step(d, name);
            m = Codec<M>::Read(d, value);
        });
        return out;
    }

    // Returns at once if the name is already in the set, which avoids repeated walks and ends the
    // recursion should a record contain its own type further down.
    static void Names(NameSet& names) {
        if (!names.insert(Canonical()).second) return;
        std::apply([&](const auto&... field) { (Codec<FieldType<decltype(field)>>::Names(names), ...); },
                   RecordLayout<T>::kFields);
    }
};

// The attachment kind: an enumeration record holding its 32-bit value.
template <>
struct Codec<AccessoriesType> {
    static constexpr bool kGame = true;
    static std::string_view FullName() { return "AccessoriesType"; }
    static constexpr std::array<WriterMember, 1> kMembers{
        WriterMember{"value__", BinaryType::Primitive, PrimitiveType::Int32, {}}};

    static WriterMember Member(std::string_view name, AccessoriesType) {
        return {name, BinaryType::Class, {}, FullName()};
    }
    // Unlike a C++ enumeration, the value is written as a whole class record with one member, so
    // it uses up an id from the shared counter.
    static void Write(NrbfWriter& w, AccessoriesType v) {
        w.BeginClass(w.ValueId(), ClassShape{FullName(), false, kMembers});
        w.Int32(static_cast<std::int32_t>(v));
    }
    // Other writers may give the kind as its bare 32-bit value.
    static AccessoriesType Read(Decoder& d, const Value& v) {
        // The bare form still has to be an Int32; another primitive type fails inside the Int32
        // codec.
        if (v.kind == Value::Kind::Primitive) return static_cast<AccessoriesType>(Codec<std::int32_t>::Read(d, v));
        const Object& o = d.Class(v, FullName(), "class 'AccessoriesType' or an Int32");
        Decoder::Visit visit(d, v);
        static constexpr std::array<std::string_view, 1> names{"value__"};
        const auto members = d.ExpectMembers(o, v, names);
        Decoder::Step step(d, "value__");
        return static_cast<AccessoriesType>(Codec<std::int32_t>::Read(d, *members[0]));
    }
    static void Names(NameSet& names) { names.insert(std::string(FullName())); }
    // Accepted when reading a dictionary keyed by this type. The argument has no library name, as
    // these are compared with canonical names, while WrittenComparer gives the full form for
    // output.
    static std::vector<std::string> Comparers() {
        const std::string arg = Concat("[[", FullName(), "]]");
        return {"System.Collections.Generic.EnumEqualityComparer`1" + arg,
                "System.Collections.Generic.ObjectEqualityComparer`1" + arg,
                "System.Collections.Generic.GenericEqualityComparer`1" + arg};
    }
    static const std::string& WrittenComparer() {
        static const std::string name =
            Concat("System.Collections.Generic.EnumEqualityComparer`1[[", Qualified<AccessoriesType>(), "]]");
        return name;
    }
};

// The standard UUID, as System.Guid with its eleven fields.
template <>
struct Codec<Uuid> {
    static constexpr bool kGame = false;
    static std::string_view FullName() { return "System.Guid"; }
    // Order and widths follow the sixteen bytes: four for _a, two each for _b and _c, and one for
    // each of the other eight. Read uses these types too, so the two directions share one list.
    static constexpr std::array<WriterMember, 11> kMembers{
        WriterMember{"_a", BinaryType::Primitive, PrimitiveType::Int32, {}},
        WriterMember{"_b", BinaryType::Primitive, PrimitiveType::Int16, {}},
        WriterMember{"_c", BinaryType::Primitive, PrimitiveType::Int16, {}},
        WriterMember{"_d", BinaryType::Primitive, PrimitiveType::Byte, {}},
        WriterMember{"_e", BinaryType::Primitive, PrimitiveType::Byte, {}},
        WriterMember{"_f", BinaryType::Primitive, PrimitiveType::Byte, {}},
        WriterMember{"_g", BinaryType::Primitive, PrimitiveType::Byte, {}},
        WriterMember{"_h", BinaryType::Primitive, PrimitiveType::Byte, {}},
        WriterMember{"_i", BinaryType::Primitive, PrimitiveType::Byte, {}},
        WriterMember{"_j", BinaryType::Primitive, PrimitiveType::Byte, {}},
        WriterMember{"_k", BinaryType::Primitive, PrimitiveType::Byte, {}}};

    static WriterMember Member(std::string_view name, const Uuid&) {
        return {name, BinaryType::SystemClass, {}, FullName()};
    }

    // The text form reads _a, _b and _c as big-endian numbers, then _d to _k as bytes.
    static void Write(NrbfWriter& w, const Uuid& u) {
        const auto& b = u.bytes;
        w.BeginClass(w.ValueId(), ClassShape{FullName(), /*system=*/!kGame, kMembers});
        // Bytes 00 11 22 33 make _a = 0x00112233, which the writer then stores low byte first as
        // 33 22 11 00. The widening to unsigned comes before the shift, so a high first byte is
        // not shifted into the sign of an int.
        w.Int32(static_cast<std::int32_t>((std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) |
                                          (std::uint32_t{b[2]} << 8) | b[3]));
        w.Int16(static_cast<std::int16_t>((b[4] << 8) | b[5]));
        w.Int16(static_cast<std::int16_t>((b[6] << 8) | b[7]));
        for (std::size_t i = 8; i < 16; ++i) w.Byte(b[i]);
    }
    static Uuid Read(Decoder& d, const Value& v) {
        const Object& o = d.Class(v, FullName(), "class 'System.Guid'");
        Decoder::Visit visit(d, v);
        static constexpr std::array<std::string_view, 11> names{"_a", "_b", "_c", "_d", "_e", "_f",
                                                                "_g", "_h", "_i", "_j", "_k"};
        const auto members = d.ExpectMembers(o, v, names);
        // Takes the bits directly when the type is right. Otherwise it opens a step, so that the
        // failure raised by Primitive names the field.
        auto field = [&](std::size_t i, PrimitiveType type) {
            const Value& value = *members[i];
            if (value.kind == Value::Kind::Primitive && value.primitive == type) return value.bits;
            Decoder::Step step(d, names[i]);
            return d.Primitive(value, type);
        };
        std::array<std::uint64_t, 11> f{};
        for (std::size_t i = 0; i < f.size(); ++i) f[i] = field(i, kMembers[i].primitive);
        // Undoes the packing in Write: with f[0] = 0x00112233, the shifts 24, 16, 8 and 0 give 00,
        // 11, 22 and 33. The cast drops the bits above the wanted byte.
        auto byte = [&f](std::size_t i, int shift) { return static_cast<std::uint8_t>(f[i] >> shift); };
        Uuid u;
        u.bytes = {byte(0, 24), byte(0, 16), byte(0, 8), byte(0, 0), byte(1, 8), byte(1, 0), byte(2, 8), byte(2, 0),
                   byte(3, 0),  byte(4, 0),  byte(5, 0), byte(6, 0), byte(7, 0), byte(8, 0), byte(9, 0), byte(10, 0)};
        return u;
    }
    static void Names(NameSet& names) { names.insert(std::string(FullName())); }
};

// An optional record (a nullable value type): null when empty, the record in place otherwise.
template <SaveRecordType T>
struct Codec<std::optional<T>> {
    static constexpr bool kGame = false;
    static const std::string& FullName() {
        static const std::string name = Concat("System.Nullable`1[[", Qualified<T>(), "]]");
        return name;
    }
    // The serialiser declares the value's own type when there is one, the nullable type when not.
    static WriterMember Member(std::string_view name, const std::optional<T>& v) {
        // Two records of one class, one with this value and one without, therefore have different
        // layouts, and NrbfWriter writes the class metadata out again for the second layout.
        if (v) return Codec<T>::Member(name, *v);
        return {name, BinaryType::SystemClass, {}, FullName()};
    }
    static void Write(NrbfWriter& w, const std::optional<T>& v) {
        if (v) Codec<T>::Write(w, *v);
        else w.Null();
    }
    static std::optional<T> Read(Decoder& d, const Value& v) {
        if (v.kind == Value::Kind::Null) return std::nullopt;
        return Codec<T>::Read(d, v);
    }
    // The nullable type is not listed, because it appears just as a declared member type: the
    // record in the file is of T itself.
    static void Names(NameSet& names) { Codec<T>::Names(names); }
};

// The items array of a list with no items is one shared empty array per item type.
template <class T>
struct EmptyItems {
    // Just the address matters, as an identity for the writer. Two empty lists of one item type
    // refer to the same array, while lists of another item type get their own.
    static constexpr char kTag = 0;
};

// A list: the runtime's generic List with its items array (exactly as long as the list here), size
// and version; absent when null.
template <class T>
struct Codec<std::optional<std::vector<T>>> {
    using List = std::vector<T>;
    static constexpr bool kGame = false;

    static const std::string& FullName() {
        static const std::string name = Concat("System.Collections.Generic.List`1[[", Qualified<T>(), "]]");
        return name;
    }
    static const std::string& Canonical() {
        static const std::string name = nrbf::CanonicalTypeName(FullName());
        return name;
    }
    // The element type without its library name, followed by brackets. The library is given
    // separately by its id when the member is declared as a class of the game.
    static const std::string& ItemsName() {
        static const std::string name = std::string(Codec<T>::FullName()) + "[]";
        return name;
    }
    // Both arms of the choice are compiled for each T, so the primitive type is asked through
    // Member, which all codecs have, and not through kType, which just the primitive ones have.
    static const std::array<WriterMember, 3>& Members() {
        static const std::array<WriterMember, 3> members{
            IsPrimitive<T>()
                ? WriterMember{"_items", BinaryType::PrimitiveArray, Codec<T>::Member("", T{}).primitive, {}}
                : WriterMember{"_items",
                               Codec<T>::kGame ? BinaryType::Class : BinaryType::SystemClass,
                               {},
                               ItemsName()},
            WriterMember{"_size", BinaryType::Primitive, PrimitiveType::Int32, {}},
            WriterMember{"_version", BinaryType::Primitive, PrimitiveType::Int32, {}}};
        return members;
    }

    static WriterMember Member(std::string_view name, const std::optional<List>&) {
        return {name, BinaryType::SystemClass, {}, FullName()};
    }

    // The holder gets a reference, and the list's record is queued under the same id. Null is
    // written in place and takes no id.
    static void Write(NrbfWriter& w, const std::optional<List>& v) {
        if (!v) {
            w.Null();
            return;
        }
        bool isNew = false;
        std::int32_t id = w.ReferenceId(ObjectIdentity{&*v, kListObject}, isNew);
        w.Reference(id);
        // Captures the vector by reference and runs in Finish, so the encoded record must stay
        // alive and unchanged until then. Encode ensures the lifetime by finishing before it
        // returns.
        if (isNew) w.Defer(id, [&list = *v](NrbfWriter& w, std::int32_t id) { WriteList(w, id, list); });
    }

    static void WriteList(NrbfWriter& w, std::int32_t id, const List& list) {
        w.BeginClass(id, ClassShape{FullName(), true, Members()});
        // The items are identified by their storage address and a role of their own, so they are
        // not taken for the first element or the list. An empty vector may have a null address, so
        // it uses the shared tag.
        ObjectIdentity items =
            list.empty() ? ObjectIdentity{&EmptyItems<T>::kTag, kEmptyItems} : ObjectIdentity{list.data(), kListItems};
        bool isNew = false;
        std::int32_t itemsId = w.ReferenceId(items, isNew);
        w.Reference(itemsId);
        if (isNew) w.Defer(itemsId, [&list](NrbfWriter& w, std::int32_t id) { WriteItems(w, id, list); });
        // These two follow the items reference, in the order of Members: the size, then a version
        // of zero.
        w.Int32(static_cast<std::int32_t>(list.size()));
        w.Int32(0);
    }

    static void WriteItems(NrbfWriter& w, std::int32_t id, const List& list) {
        // Int32 items go out as bare numbers in one primitive array. Other items each write their
        // own value, either a record in place or a reference.
        if constexpr (std::is_same_v<T, std::int32_t>) {
            w.Int32Array(id, list);
        } else {
            static_assert(!IsPrimitive<T>(), "only lists of Int32 among the primitives");
            w.BeginClassArray(id, Codec<T>::kGame ? BinaryType::Class : BinaryType::SystemClass, Codec<T>::FullName(),
                              static_cast<std::int32_t>(list.size()));
            for (const T& item : list) Codec<T>::Write(w, item);
        }
    }

    static std::optional<List> Read(Decoder& d, const Value& v) {
        if (v.kind == Value::Kind::Null) return std::nullopt;
        const Object& o = d.Class(v, Canonical(), "a list");
        Decoder::Visit visit(d, v);
        static constexpr std::array<std::string_view, 3> names{"_items", "_size", "_version"};
        const auto members = d.ExpectMembers(o, v, names);
        std::int32_t size;
        {
            Decoder::Step step(d, "_size");
            size = Codec<std::int32_t>::Read(d, *members[1]);
        }
        {
            Decoder::Step step(d, "_version");
            // Read to check that it is an Int32; the value itself is dropped.
            Codec<std::int32_t>::Read(d, *members[2]);
        }
        Decoder::Step step(d, "_items");
        const Value& itemsValue = *members[0];
        const Object& items = d.Array(itemsValue, "the list's items");
        Decoder::Visit visitItems(d, itemsValue);
        std::uint32_t length = d.doc().ArrayOf(items).length;
        // The array may be longer than the list, as a list keeps spare room: with size 3 and
        // length 4 the fourth item is ignored. The sign is tested first, so the cast to unsigned
        // cannot turn a negative size into a large one.
        if (size < 0 || static_cast<std::uint32_t>(size) > length)
            d.Fail(v.offset, Concat("the list's size ", std::to_string(size), " does not fit its ",
                                    std::to_string(length), " items"));
        // Charged before the memory is reserved, so a list over the budget fails without building
        // anything.
        d.Spend(static_cast<std::size_t>(size), v.offset);
        List out;
        // The size is just a number from the file, so at most 4096 places are taken in advance. A
        // longer list grows as its items are really read.
        out.reserve(std::min<std::size_t>(static_cast<std::size_t>(size), 4096));
        ElementCursor cursor(d.doc(), items);
        Value item;
        for (std::int32_t i = 0; i < size && cursor.Next(item); ++i) {
            Decoder::Step at(d, i);
            out.push_back(Codec<T>::Read(d, item));
        }
        return out;
    }

    static void Names(NameSet& names) {
        names.insert(Canonical());
        Codec<T>::Names(names);
    }
};

// The names accepted for a key type's comparer: the codec's own list if it has one, otherwise the
// generic and the object comparer.
template <class K>
std::vector<std::string> ComparersOf() {
    if constexpr (requires { Codec<K>::Comparers(); }) {
        return Codec<K>::Comparers();
    } else {
        const std::string arg = Concat("[[", Codec<K>::FullName(), "]]");
        return {"System.Collections.Generic.GenericEqualityComparer`1" + arg,
                "System.Collections.Generic.ObjectEqualityComparer`1" + arg};
    }
}

// The one name used for output. It carries the library names, unlike those from ComparersOf, which
// are compared in canonical form.
template <class K>
const std::string& WrittenComparerOf() {
    if constexpr (requires { Codec<K>::WrittenComparer(); }) {
        return Codec<K>::WrittenComparer();
    } else {
        // The game's Guid compares itself as IEquatable, so the runtime picks its generic comparer.
        static const std::string name =
            Concat("System.Collections.Generic.GenericEqualityComparer`1[[", Qualified<K>(), "]]");
        return name;
    }
}

// Its address identifies the comparer object, so all dictionaries with one key type in a file
// refer to a single comparer record.
template <class K>
struct ComparerTag {
    static constexpr char kTag = 0;
};

// A dictionary: the runtime's generic Dictionary with its version, comparer, hash size and pairs
// (no pairs member when empty); absent when null.
template <class K, class V>
struct Codec<std::optional<SaveMap<K, V>>> {
    using Map = SaveMap<K, V>;
    static constexpr bool kGame = false;

    // Both type arguments in their own brackets, each with its library: "[[K, library],[V,
    // library]]". The dictionary and its pairs share this text, so their names cannot drift apart.
    static std::string Arguments() { return Concat("[[", Qualified<K>(), "],[", Qualified<V>(), "]]"); }
    static const std::string& FullName() {
        static const std::string name = Concat("System.Collections.Generic.Dictionary`2", Arguments());
        return name;
    }
    static const std::string& Canonical() {
        static const std::string name = nrbf::CanonicalTypeName(FullName());
        return name;
    }
    static const std::string& PairName() {
        static const std::string name = Concat("System.Collections.Generic.KeyValuePair`2", Arguments());
        return name;
    }
    static const std::string& PairCanonical() {
        static const std::string name = nrbf::CanonicalTypeName(PairName());
        return name;
    }
    static const std::string& PairArrayName() {
        static const std::string name = PairName() + "[]";
        return name;
    }
    static const std::vector<std::string>& AcceptedComparers() {
        static const std::vector<std::string> names = ComparersOf<K>();
        return names;
    }
    // KeyValuePairs has to stay last: WriteDictionary cuts it off for an empty map by taking the
    // first three, and Read treats the fourth name as optional.
    static const std::array<WriterMember, 4>& Members() {
        static const std::array<WriterMember, 4> members{
            WriterMember{"Version", BinaryType::Primitive, PrimitiveType::Int32, {}},
            WriterMember{"Comparer", BinaryType::SystemClass, {}, WrittenComparerOf<K>()},
            WriterMember{"HashSize", BinaryType::Primitive, PrimitiveType::Int32, {}},
            WriterMember{"KeyValuePairs", BinaryType::SystemClass, {}, PairArrayName()}};
        return members;
    }

    static WriterMember Member(std::string_view name, const std::optional<Map>&) {
        return {name, BinaryType::SystemClass, {}, FullName()};
    }

    static void Write(NrbfWriter& w, const std::optional<Map>& v) {
        if (!v) {
            w.Null();
            return;
        }
        bool isNew = false;
        std::int32_t id = w.ReferenceId(ObjectIdentity{&*v, kDictionaryObject}, isNew);
        w.Reference(id);
        if (isNew) w.Defer(id, [&map = *v](NrbfWriter& w, std::int32_t id) { WriteDictionary(w, id, map); });
    }

    // As the runtime writes a dictionary filled by additions from empty: the version counts them,
    // and one that never held anything has no buckets and no pairs.
    static void WriteDictionary(NrbfWriter& w, std::int32_t id, const Map& map) {
        std::span<const WriterMember> members(Members());
        // The shorter member list is a different layout to NrbfWriter, so a file holding both an
        // empty and a filled dictionary of one type has the class metadata written for each.
        if (map.empty()) members = members.first(3);
        w.BeginClass(id, ClassShape{FullName(), true, members});
        w.Int32(static_cast<std::int32_t>(map.size()));
        bool isNew = false;
        // Asked for before the pairs on purpose: the order of the ReferenceId calls decides the
        // ids and the order in which the queued records are written.
        std::int32_t comparer = w.ReferenceId(ObjectIdentity{&ComparerTag<K>::kTag, kComparer}, isNew);
        w.Reference(comparer);
        if (isNew)
            w.Defer(comparer, [](NrbfWriter& w, std::int32_t id) {
                // The comparer has no members, so its record is complete after the header.
                w.BeginClass(id, ClassShape{WrittenComparerOf<K>(), true, {}});
            });
        w.Int32(SaveCodec::HashSizeFor(map.size()));
        if (map.empty()) return;
        // The map has the same address as the dictionary object written above, and the role kPairs
        // is what keeps the two apart.
        std::int32_t pairs = w.ReferenceId(ObjectIdentity{&map, kPairs}, isNew);
        w.Reference(pairs);
        if (isNew) w.Defer(pairs, [&map](NrbfWriter& w, std::int32_t id) { WritePairs(w, id, map); });
    }

    static void WritePairs(NrbfWriter& w, std::int32_t id, const Map& map) {
        w.BeginClassArray(id, BinaryType::SystemClass, PairName(), static_cast<std::int32_t>(map.size()));
        for (const auto& [key, value] : map) {
            // Built anew for each pair, because the declared type of a key or value may depend on
            // what it holds.
            std::array<WriterMember, 2> members{Codec<K>::Member("key", key), Codec<V>::Member("value", value)};
            w.BeginClass(w.ValueId(), ClassShape{PairName(), true, members});
            Codec<K>::Write(w, key);
            Codec<V>::Write(w, value);
        }
    }

    static std::optional<Map> Read(Decoder& d, const Value& v) {
        if (v.kind == Value::Kind::Null) return std::nullopt;
        const Object& o = d.Class(v, Canonical(), "a dictionary");
        Decoder::Visit visit(d, v);
        static constexpr std::array<std::string_view, 4> names{"Version", "Comparer", "HashSize", "KeyValuePairs"};
        // The first three members are required; KeyValuePairs may be absent.
        const auto members = d.ExpectMembers(o, v, names, 3);
        {
            Decoder::Step step(d, "Version");
            Codec<std::int32_t>::Read(d, *members[0]);
        }
        {
            Decoder::Step step(d, "HashSize");
            // Just the sign is checked. The number is not kept, and writing works it out again
            // from the count.
            if (Codec<std::int32_t>::Read(d, *members[2]) < 0) d.Fail(v.offset, "the hash size is negative");
        }
        {
            Decoder::Step step(d, "Comparer");
            const Value& comparer = *members[1];
            // A null comparer is accepted as it is. Another value must be an object of one of the
            // accepted classes.
            if (comparer.kind != Value::Kind::Null) {
                bool known = false;
                for (const auto& name : AcceptedComparers()) known = known || d.IsClass(comparer, name);
                if (!known) d.Fail(comparer.offset, "expected a standard comparer, found " + d.Describe(comparer));
                // Charges the comparer to the budget and refuses one that is an object still being
                // read. Its members are not looked at.
                Decoder::Visit visitComparer(d, comparer);
            }
        }
        Map out;
        // An absent or null pairs array means an empty dictionary, which stays distinct from the
        // null dictionary returned above.
        if (!members[3]) return out;
        Decoder::Step step(d, "KeyValuePairs");
        const Value& pairsValue = *members[3];
        if (pairsValue.kind == Value::Kind::Null) return out;
        const Object& pairs = d.Array(pairsValue, "the key/value pairs");
        Decoder::Visit visitPairs(d, pairsValue);
        std::uint32_t length = d.doc().ArrayOf(pairs).length;
        d.Spend(length, pairsValue.offset);
        // The length comes from the file, so room for at most 4096 pairs is taken in advance.
        out.Reserve(std::min<std::size_t>(length, 4096));
        // A few keys are checked against those read; many through a set.
        constexpr std::uint32_t kFewKeys = 32;
        // Filled just when the array is longer than kFewKeys; for shorter ones it stays empty and
        // out itself is searched.
        std::unordered_set<K> keys;
        ElementCursor cursor(d.doc(), pairs);
        Value pair;
        for (std::uint32_t i = 0; cursor.Next(pair); ++i) {
            Decoder::Step at(d, i);
            const Object& p = d.Class(pair, PairCanonical(), "a key/value pair");
            Decoder::Visit visitPair(d, pair);
            static constexpr std::array<std::string_view, 2> pairNames{"key", "value"};
            const auto pairMembers = d.ExpectMembers(p, pair, pairNames);
            K key;
            {
                Decoder::Step keyStep(d, "key");
                key = Codec<K>::Read(d, *pairMembers[0]);
                // With 32 pairs or fewer the key is looked up in out; from 33 on, a failed insert
                // into the set shows the repeat. The choice depends on the array's length, so it
                // is the same for all its pairs.
                bool repeated = length <= kFewKeys ? out.Contains(key) : !keys.insert(key).second;
                if (repeated) d.Fail(pair.offset, "the key appears twice");
            }
            // The step for the key has ended with its block, so a failure here reads "[0].value"
            // and not "[0].key.value".
            Decoder::Step valueStep(d, "value");
            out.AppendNew(key, Codec<V>::Read(d, *pairMembers[1]));
        }
        return out;
    }

    // The pair type and the comparers are added as well, since they stand in the file as class
    // records of their own and the reader would otherwise refuse them.
    static void Names(NameSet& names) {
        names.insert(Canonical());
        names.insert(PairCanonical());
        for (const auto& comparer : AcceptedComparers()) names.insert(comparer);
        Codec<K>::Names(names);
        Codec<V>::Names(names);
    }
};

// Built once, on first use, by letting each root type add its own class and those of its members.
// A new record type is covered as soon as RootTypes reaches it.
const NameSet& KnownClasses() {
    static const NameSet names = [] {
        NameSet set;
        ForEachType(RootTypes{}, [&](auto type) { Codec<typename decltype(type)::type>::Names(set); });
        return set;
    }();
    return names;
}

bool Filter(std::string_view canonicalName) { return SaveCodec::IsKnownClass(canonicalName); }

// Whether meta has a member called name of M's primitive type (any type when none are written).
template <class M>
bool HasPrimitiveMember(const nrbf::ClassMetadata& meta, std::string_view name) {
    int index = meta.MemberIndex(name);
    if (index < 0) return false;
    // Without written types the name alone is enough at this point; the type is then checked when
    // the value is decoded.
    if (!meta.hasMemberTypes) return true;
    const nrbf::MemberTypeInfo& type = meta.memberTypes[static_cast<std::size_t>(index)];
    return type.binaryType == BinaryType::Primitive && type.primitive == Codec<M>::kType;
}

// Whether meta has exactly T's members: as many, each by name and type (so none twice).
template <class T>
bool HasShapeOf(const nrbf::ClassMetadata& meta) {
    // With equal counts and each name of the table found, no member can be left over. A class with
    // x, y and z is thus not taken for a Vector2, as 3 is not 2.
    if (meta.memberNames.size() != Codec<T>::kCount) return false;
    return std::apply(
        [&](const auto&... field) { return (HasPrimitiveMember<FieldType<decltype(field)>>(meta, field.name) && ...); },
        RecordLayout<T>::kFields);
}

bool ShapeFilter(const nrbf::ClassMetadata& meta) { return SaveCodec::IsKnownShape(meta); }

// The document of this thread's last read, reused so that reading allocates only while a file is
// larger than the ones before; one left by a large file is let go first.
Document& ReusedDocument(std::size_t inputBytes) {
    constexpr std::size_t kKeptInput = 1u << 20;
    thread_local Document doc;
    thread_local std::size_t lastInput = 0;
    // Looks at the size of the previous input, so a large document is dropped at the next read and
    // not straight after its own. A 3 MiB read followed by a 10 KiB one frees the memory when the
    // second begins.
    if (lastInput > kKeptInput) doc = Document{};
    lastInput = inputBytes;
    return doc;
}

template <class T>
bool DecodeDocument(const Document& doc, T& out, nrbf::ReadError& error) {
    try {
        Decoder d(doc);
        // Puts the record's name at the start of the path in messages.
        Decoder::Step step(d, RecordLayout<T>::kRecordName);
        // No member holds the root, so a value that refers to it is made up here, letting the root
        // be read by the same code as nested records.
        Value root{Value::Kind::Object, PrimitiveType::Null, doc.At(doc.root).offset, doc.root};
        // Assigned after the whole record has been read, so a DecodeFailure leaves out as it was.
        out = Codec<T>::Read(d, root);
        return true;
    } catch (const DecodeFailure& f) {
        error.offset = f.offset;
        error.reason = f.reason;
        return false;
    } catch (const std::bad_alloc&) {
        // Running out of memory is reported like a bad file, with no particular place in the
        // input.
        error.offset = 0;
        error.reason = "out of memory";
        return false;
    }
}

} // namespace

// The record must not change during the call, since queued lists and dictionaries are read from it
// as late as Finish.
template <class T>
std::vector<std::uint8_t> SaveCodec::Encode(const T& record) {
    NrbfWriter w(kLibraryName);
    std::int32_t rootId = w.Begin(ObjectIdentity{&record, kRootObject});
    // Calls WriteRecord and not Write, because the root must carry the id already named in the
    // stream header.
    Codec<T>::WriteRecord(w, rootId, record);
    return w.Finish();
}

// Works in two stages: the reader builds the document under the two filters, then the codec of T
// checks it and fills out. A failure in the first stage leaves out untouched.
template <class T>
bool SaveCodec::Decode(std::span<const std::uint8_t> bytes, T& out, nrbf::ReadError& error) {
    Document& doc = ReusedDocument(bytes.size());
    if (!nrbf::NrbfReader::Read(bytes, Filter, ShapeFilter, doc, error)) return false;
    return DecodeDocument(doc, out, error);
}

std::vector<std::uint8_t> SaveCodec::EncodeAny(const AnySaveRecord& record) {
    // The generic lambda makes each alternative of the variant go through the Encode of its own
    // type.
    return std::visit([](const auto& r) { return Encode(r); }, record);
}

bool SaveCodec::DecodeAny(std::span<const std::uint8_t> bytes, AnySaveRecord& out, nrbf::ReadError& error) {
    Document& doc = ReusedDocument(bytes.size());
    if (!nrbf::NrbfReader::Read(bytes, Filter, ShapeFilter, doc, error)) return false;
    const Object& root = doc.At(doc.root);
    if (root.kind == Object::Kind::Class) {
        const std::string_view name = doc.MetadataOf(root).canonicalName;
        bool decoded = false, ok = false;
        ForEachType(AnyRootTypes{}, [&](auto type) {
            using T = typename decltype(type)::type;
            // The canonical name of the root class picks the type. Once one has matched, the rest
            // of the list is skipped.
            if (decoded || name != Codec<T>::Canonical()) return;
            decoded = true;
            // The variant switches to T before the decoding starts, so after a failure out holds a
            // default T and its former content is gone.
            ok = DecodeDocument(doc, out.emplace<T>(), error);
        });
        if (decoded) return ok;
        // Reached for a class the filters let through that is not in AnySaveRecord, such as a math
        // type or a dictionary at the root.
        error.reason = Concat("the root is class '", doc.MetadataOf(root).name, "', which is not a save record");
    } else {
        error.reason = "the root is not a class record";
    }
    error.offset = root.offset;
    return false;
}

bool SaveCodec::IsKnownClass(std::string_view canonicalName) {
    return KnownClasses().find(canonicalName) != KnownClasses().end();
}

// Tests the shape just for the types marked kAnyClassName; for the others the branch is not
// compiled, and their name has to be known.
bool SaveCodec::IsKnownShape(const nrbf::ClassMetadata& meta) {
    bool known = false;
    ForEachType(RootTypes{}, [&](auto type) {
        using T = typename decltype(type)::type;
        if constexpr (kByMembers<T>) known = known || HasShapeOf<T>(meta);
    });
    return known;
}

// Gives the smallest listed size that holds count entries: 3 gives 3, 4 gives 7 and 18 gives 37.
// An empty dictionary gives 0.
std::int32_t SaveCodec::HashSizeFor(std::size_t count) {
    if (count == 0) return 0;
    // Bucket counts the runtime grows through, each the first of its primes at least twice the last.
    static constexpr std::int32_t kSizes[] = {3,      7,      17,     37,      89,      197,    431,
                                              919,    1931,   4049,   8419,    17519,   36353,  75431,
                                              156437, 324449, 672827, 1395263, 2893249, 5999471};
    for (std::int32_t size : kSizes)
        if (count <= static_cast<std::size_t>(size)) return size;
    return kSizes[std::size(kSizes) - 1]; // beyond anything a save file can hold
}

// The template bodies live in this source file, so other files can link just to the types
// instantiated here. A new root record needs a line below as well as a place in RootTypes.
#define GAME_SAVE_CODEC_INSTANTIATE(T)                                 \
    template std::vector<std::uint8_t> SaveCodec::Encode<T>(const T&); \
    template bool SaveCodec::Decode<T>(std::span<const std::uint8_t>, T&, nrbf::ReadError&);
GAME_SAVE_CODEC_INSTANTIATE(LevelSaves)
GAME_SAVE_CODEC_INSTANTIATE(EpisodeData)
GAME_SAVE_CODEC_INSTANTIATE(SceneData)
GAME_SAVE_CODEC_INSTANTIATE(PlayerScore)
GAME_SAVE_CODEC_INSTANTIATE(ChangableObjectData)
GAME_SAVE_CODEC_INSTANTIATE(GlobalPlayerSettingsData)
GAME_SAVE_CODEC_INSTANTIATE(ButtonsPositionsStruct)
GAME_SAVE_CODEC_INSTANTIATE(PlayerInventory)
GAME_SAVE_CODEC_INSTANTIATE(PlayerWeaponData)
GAME_SAVE_CODEC_INSTANTIATE(PlayerAmmunitionData)
GAME_SAVE_CODEC_INSTANTIATE(PlayerBackpack)
GAME_SAVE_CODEC_INSTANTIATE(PlayerAmmunitionClothes)
GAME_SAVE_CODEC_INSTANTIATE(Guid)
GAME_SAVE_CODEC_INSTANTIATE(engine::Vector2)
GAME_SAVE_CODEC_INSTANTIATE(engine::Vector3)
GAME_SAVE_CODEC_INSTANTIATE(engine::Vector3Int)
GAME_SAVE_CODEC_INSTANTIATE(engine::Quaternion)
#undef GAME_SAVE_CODEC_INSTANTIATE

} // namespace game
