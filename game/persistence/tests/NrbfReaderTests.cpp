/*
 * Checks how the NRBF reader and the save codec treat .NET binary-serialization streams: what they
 * accept, which values come out, and with what reason and byte offset they refuse the rest. Apart
 * from the golden files, the streams are written field by field through a StreamBuilder; nothing
 * pads or delimits the values, so they must follow their class record in the declared member order
 * and width. The helpers return finished byte vectors, which the tests hand to SaveCodec for typed
 * records or to NrbfReader for the raw document of objects and values. Several tests compare
 * results by encoding them again, so that equality means equal bytes. Expected offsets are sums of
 * record sizes, so renaming a class or member in a refused stream can move them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <type_traits>

#include "game/persistence/NrbfReader.h"
#include "game/persistence/SaveCodec.h"
#include "game/persistence/tests/NrbfTestStreams.h"
#include "game/persistence/tests/SaveTestSupport.h"

namespace game {
namespace {

using namespace game::testing;
using nrbf::BinaryType;
using nrbf::PrimitiveType;
using nrbf::RecordType;

// clang-format off
const char* kGoldenFiles[] = {"LevelSaves.sdf", "LevelSaves_empty.sdf", "LevelSaves_absent.sdf", "EpisodeData.sdf",
                              "EpisodeData_fresh.sdf", "GlobalPlayerSettingsData.sdf",
                              "GlobalPlayerSettingsData_nolayout.sdf", "PlayerInventory.sdf", "PlayerInventory_full.sdf",
                              "PlayerInventory_grown.sdf"};
// clang-format on

TEST(NrbfReaderTest, AcceptsOtherValidArrangementsOfTheSameRecords) {
    // Every golden file sets its own expectation: the record decoded from the original bytes is
    // what each rearranged stream must decode to. No field values are spelled out here, so a
    // decoding error that hits both forms alike would go unnoticed by this test.
    for (const char* file : kGoldenFiles) {
        SCOPED_TRACE(file);
        std::vector<std::uint8_t> bytes = ReadBytes(GoldenPath(file));
        AnySaveRecord expected;
        nrbf::ReadError error;
        ASSERT_TRUE(SaveCodec::DecodeAny(bytes, expected, error)) << error.ToString();
        nrbf::Document doc;
        // The typed decode above drops the record structure, so the same bytes are read a second
        // time into a Document, which is what the arrangements are derived from and rewritten
        // from.
        ASSERT_TRUE(nrbf::NrbfReader::Read(bytes, SaveCodec::IsKnownClass, doc, error));
        for (const auto& [name, arrangement] : StandardArrangements(doc)) {
            SCOPED_TRACE(name);
            std::vector<std::uint8_t> other = Rearrange(doc, arrangement);
            AnySaveRecord record;
            // The assertion ends the whole test at the first arrangement that fails to decode; the
            // two traces then tell which file and which arrangement it was.
            ASSERT_TRUE(SaveCodec::DecodeAny(other, record, error)) << error.ToString();
            EXPECT_TRUE(record == expected);
        }
    }
}

// GlobalPlayerSettingsData without a layout, member types as given.
std::vector<std::uint8_t> Settings(const std::vector<MemberDecl>& members,
                                   const std::function<void(StreamBuilder&)>& values) {
    // The caller supplies both the member declarations and the function that writes their values,
    // so a case can change one, the other or both. The values are appended straight after the
    // class record, and too few or too many bytes would shift everything read afterwards.
    StreamBuilder b;
    b.Header().Library(2).Class(1, "GlobalPlayerSettingsData", members, 2);
    values(b);
    b.End();
    return b.bytes;
}

// The complete, valid member list. The refusal cases each take a copy and spoil one thing in it,
// so that the error can have one cause.
std::vector<MemberDecl> SettingsMembers() {
    return {Prim("Sensitivity", PrimitiveType::Single), Prim("SoundVolume", PrimitiveType::Single),
            Prim("IsSoundOn", PrimitiveType::Boolean),
            Sys("ButtonsPositions", "System.Nullable`1[[ButtonsPositionsStruct]]"),
            Prim("IsLeftHandMain", PrimitiveType::Boolean)};
}
// Matches SettingsMembers in order and width: two Singles, a Boolean, a null record for the absent
// layout, and a last Boolean.
void SettingsValues(StreamBuilder& b) { b.F32(5).F32(1).U8(1).Null().U8(0); }

// A PlayerWeaponData whose bought-attachment dictionary has pairs kinds, every pair holding the same
// list of items numbers.
std::vector<std::uint8_t> SharedListWeapon(int pairs, int items) {
    // These names carry assembly parts inside the type arguments, and the list name is embedded in
    // both the pair name and the dictionary name, so reading them also exercises nested brackets.
    const std::string list = "System.Collections.Generic.List`1[[System.Int32, mscorlib]]";
    const std::string pair =
        "System.Collections.Generic.KeyValuePair`2[[AccessoriesType, Assembly-CSharp],[" + list + ", mscorlib]]";
    StreamBuilder b;
    b.Header().Library(2);
    b.Class(1, "PlayerWeaponData",
            {Cls("Weapon", "Guid", 2), Obj("ActiveAttachmentsIndex"), Obj("BuyedAttachmentsAccessoriess")}, 2);
    // Weapon is declared as a class of library 2 and its record stands inline, before the other
    // two members. Inline values take negative ids here, while objects reached by reference take
    // positive ones.
    b.Class(-3, "Guid",
            {Prim("m_Value0", PrimitiveType::UInt32), Prim("m_Value1", PrimitiveType::UInt32),
             Prim("m_Value2", PrimitiveType::UInt32), Prim("m_Value3", PrimitiveType::UInt32)},
            2);
    // Four Guid words first, which complete the Weapon member, then null for the active-attachment
    // dictionary and a reference to object 10, which is defined further on. Forward references
    // like this one are valid as long as the object appears before the end record.
    b.U32(1).U32(2).U32(3).U32(4).Null().Ref(10);
    b.Class(10, "System.Collections.Generic.Dictionary`2[[AccessoriesType, Assembly-CSharp],[" + list + ", mscorlib]]",
            {Prim("Version", PrimitiveType::Int32), Obj("Comparer"), Prim("HashSize", PrimitiveType::Int32),
             Obj("KeyValuePairs")},
            0);
    // Values in the order of the dictionary's four members: version, null comparer, hash size, and
    // a reference to the pair array 11. The version is simply given the pair count.
    b.I32(pairs).Null().I32(3).Ref(11);
    b.Record(RecordType::BinaryArray).I32(11).U8(0).I32(1).I32(pairs).U8(3).Str(pair + "[]");
    // The first pair spells out the class metadata for the pair and for its enum key; later pairs
    // point back to it through ids -20 and -21. The ids of later pairs step by two, -102 and -103
    // for i = 1, then -104 and -105, so no two records share one.
    for (int i = 0; i < pairs; ++i) {
        if (i == 0) {
            b.Class(-20, pair, {Cls("key", "AccessoriesType", 2), Obj("value")}, 0);
            b.Class(-21, "AccessoriesType", {Prim("value__", PrimitiveType::Int32)}, 2);
        } else {
            b.ClassWithId(-100 - 2 * i, -20).ClassWithId(-101 - 2 * i, -21);
        }
        // The key's number is followed by a reference to object 12, the same one for each pair.
        // One list record therefore stands for pairs times items numbers once the record is built:
        // 4 and 3 give 12, 1000 and 1000 give a million.
        b.I32(i).Ref(12);
    }
    b.Class(12, list, {Obj("_items"), Prim("_size", PrimitiveType::Int32), Prim("_version", PrimitiveType::Int32)}, 0);
    // The list's members: a reference to its backing array 13, the size, and the version. Size and
    // array length are both items, so the list has no spare capacity.
    b.Ref(13).I32(items).I32(0);
    b.Record(RecordType::ArraySinglePrimitive).I32(13).I32(items).U8(static_cast<std::uint8_t>(PrimitiveType::Int32));
    for (int i = 0; i < items; ++i) b.I32(i);
    b.End();
    return b.bytes;
}

// Each LevelSaves is written as the value of the previous one's single member, so the records nest
// without references, and depth is the nesting the reader meets. Ids run from 1 to depth, which
// makes the outermost object the root.
std::vector<std::uint8_t> Nested(int depth) {
    StreamBuilder b;
    b.Header().Library(2);
    for (int i = 0; i < depth; ++i) b.Class(i + 1, "LevelSaves", {Obj("OpenedLevels")}, 2);
    // One null closes the chain, since only the innermost object still lacks its member's value.
    b.Null();
    b.End();
    return b.bytes;
}

// Counterpart of the budget case in the refusal test: sharing one list among several pairs is
// legal while the expanded result stays small.
TEST(NrbfReaderTest, SharedObjectsDecodeWithinBounds) {
    AnySaveRecord record;
    nrbf::ReadError error;
    // Four pairs are the least that will do, because the keys are 0 to 3 and the lookup below asks
    // for Grip, whose number is 3. Three items give the list 0, 1, 2.
    ASSERT_TRUE(SaveCodec::DecodeAny(SharedListWeapon(4, 3), record, error)) << error.ToString();
    const auto& weapon = std::get<PlayerWeaponData>(record);
    ASSERT_TRUE(weapon.BuyedAttachmentsAccessoriess.has_value());
    EXPECT_EQ(weapon.BuyedAttachmentsAccessoriess->size(), 4u);
    EXPECT_EQ(*weapon.BuyedAttachmentsAccessoriess->Find(AccessoriesType::Grip), (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_EQ(weapon.Weapon, (Guid{1, 2, 3, 4}));
}

// Each stream must fail with a reason containing the given fragment. The offsets add up from
// record sizes: the header takes 17 bytes, one for the record type and four Int32 values; the
// library record brings the total to 93; a LevelSaves class with one Object member adds 1 + 4 + 11
// + 4 + 13 + 1 + 4 = 38, so its first value stands at 131.
TEST(NrbfReaderTest, DamagedAndHostileStreamsAreRefusedWithTheirPlace) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reason; // a fragment of the error
        // Byte the error must point at. Zero means the exact position is not compared, which suits
        // errors found while turning the document into a record as well as the two streams that
        // fail at the very start.
        std::size_t offset;
    };
    StreamBuilder header;
    header.Header();
    // Builds the bytes of one case in place. Several cases stop writing right after the damage and
    // have no end record, which is enough because the reader has to refuse them before it gets
    // that far.
    auto with = [](std::function<void(StreamBuilder&)> f) {
        StreamBuilder b;
        f(b);
        return b.bytes;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"empty", {}, "empty", 0},
        {"no header", with([](auto& b) { b.U8(12).I32(1).I32(1); }), "serialization header", 0},
        {"version 2.0", with([](auto& b) { b.Record(RecordType::SerializedStreamHeader).I32(1).I32(-1).I32(2).I32(0).End(); }),
         "version 2.0", 9},
        {"bytes after the end", with([](auto& b) { b.Header().Library(2).Class(1, "LevelSaves", {Obj("OpenedLevels")}, 2).Null().End().U8(0); }),
         "follow the end record", 133},
        {"unknown record", with([](auto& b) { b.Header().U8(99); }), "unknown (99)", 17},
        {"method call", with([](auto& b) { b.Header().U8(21); }), "MethodCall record cannot stand", 17},
        {"class outside the list",
         with([](auto& b) { b.Header().Library(2).Class(1, "System.Diagnostics.Process", {}, 0).End(); }),
         "'System.Diagnostics.Process' is not a save record type", 93},
        {"member count beyond the input",
         with([](auto& b) { b.Header().Library(2).Record(RecordType::ClassWithMembersAndTypes).I32(1).Str("LevelSaves").I32(0x7FFFFFFF); }),
         "member count", 93 + 1 + 4 + 11 + 4},
        {"string length beyond the input", with([](auto& b) { b.Header().Record(RecordType::BinaryLibrary).I32(2).U8(0xFF).U8(0x7F); }),
         "exceeds", 22},
        {"malformed string length", with([](auto& b) { b.Header().Record(RecordType::BinaryLibrary).I32(2).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x7F); }),
         "malformed", 22},
        {"invalid UTF-8", with([](auto& b) { b.Header().Record(RecordType::BinaryLibrary).I32(2).U8(2).U8(0xC3).U8(0x28).End(); }),
         "UTF-8", 23},
        {"array length beyond the input",
         with([](auto& b) { b.Header().Record(RecordType::ArraySinglePrimitive).I32(1).I32(0x7FFFFFFF).U8(8).I32(0); }),
         "needs at least", 27},
        {"negative array length",
         with([](auto& b) { b.Header().Record(RecordType::ArraySingleObject).I32(1).I32(-5); }), "negative", 22},
        {"null run past the array",
         with([](auto& b) { b.Header().Record(RecordType::ArraySingleObject).I32(1).I32(3).Record(RecordType::ObjectNullMultiple).I32(4).End(); }),
         "runs past", 26},
        {"null run among members",
         with([](auto& b) { b.Header().Library(2).Class(1, "LevelSaves", {Obj("OpenedLevels")}, 2).Record(RecordType::ObjectNullMultiple256).U8(1).End(); }),
         "outside an array", 131},
        {"rank out of range",
         with([](auto& b) { b.Header().Record(RecordType::BinaryArray).I32(1).U8(2).I32(33); }), "rank 33", 23},
        {"too many elements",
         with([](auto& b) { b.Header().Record(RecordType::BinaryArray).I32(1).U8(2).I32(2).I32(0x10000).I32(0x10000); }),
         "more than 2^31", 23},
        {"boxed string primitive",
         with([](auto& b) { b.Header().Library(2).Class(1, "LevelSaves", {Obj("OpenedLevels")}, 2).Record(RecordType::MemberPrimitiveTyped).U8(18); }),
         "not a value type", 132},
        {"boxed value against a declared class",
         with([](auto& b) { b.Header().Library(2).Class(1, "LevelSaves", {Sys("OpenedLevels", "D")}, 2).Record(RecordType::MemberPrimitiveTyped).U8(8).I32(1); }),
         "boxed primitive", 133},
        {"nesting too deep", Nested(40), "nested deeper than 32", 0},
        {"reference to nothing",
         with([](auto& b) { b.Header().Library(2).Class(1, "LevelSaves", {Obj("OpenedLevels")}, 2).Ref(77).End(); }),
         "object 77", 131},
        {"the first of two references to nothing",
         with([](auto& b) { b.Header().Library(2).Class(1, "EpisodeData", {Obj("ScenesData"), Obj("SceneChangableEnvironment")}, 2).Ref(77).Ref(78).End(); }),
         "object 77", 157},
        {"a reference to nothing before one inside a later element",
         with([](auto& b) {
             // The array opens at 93 and takes 9 bytes before its elements (type, id, length), so
             // the dangling reference to 78 sits at 102.
             b.Header().Library(2).Record(RecordType::ArraySingleObject).I32(1).I32(2).Ref(78);
             // The second element holds another dangling reference, to 77. The error must name 78,
             // so what counts is the earlier place in the stream, not the smaller id or the order
             // in which objects were completed.
             b.Class(3, "LevelSaves", {Obj("OpenedLevels")}, 2).Ref(77).End();
         }),
         "object 78", 102},
        {"id defined twice",
         with([](auto& b) { b.Header().Library(2).Class(1, "LevelSaves", {Obj("OpenedLevels")}, 2).Null().ClassWithId(1, 1).Null().End(); }),
         "defined twice", 132},
        {"metadata nobody defined", with([](auto& b) { b.Header().ClassWithId(1, 5).End(); }), "metadata of object 5", 22},
        {"library never defined", with([](auto& b) { b.Header().Class(1, "LevelSaves", {Obj("OpenedLevels")}, 9).Null().End(); }),
         "library id 9", 17},
        {"root missing", with([](auto& b) { b.Header(4).Library(2).Class(1, "LevelSaves", {Obj("OpenedLevels")}, 2).Null().End(); }),
         "root object 4", 1},
        {"bad decimal",
         with([](auto& b) { b.Header().Record(RecordType::ArraySinglePrimitive).I32(1).I32(1).U8(5).Str("1e5").End(); }),
         "not a decimal", 27},
        {"bad character", with([](auto& b) { b.Header().Record(RecordType::ArraySinglePrimitive).I32(1).I32(1).U8(3).U8(0xFF).End(); }),
         "character", 27},
        // Well-formed streams whose content is not a valid record.
        {"wrong member type",
         Settings([] {
             // An Int32 is as wide as a Single, so the stream still parses to its end and the
             // refusal has to come from comparing the declared type, not from misaligned bytes.
             auto m = SettingsMembers();
             m[0] = Prim("Sensitivity", PrimitiveType::Int32);
             return m;
         }(), [](StreamBuilder& b) { b.I32(5).F32(1).U8(1).Null().U8(0); }),
         "GlobalPlayerSettingsData.Sensitivity: expected Single, found Int32", 0},
        {"missing member",
         Settings([] {
             // The value writer leaves out the last byte as well, so that the stream stays
             // well-formed and the absent member is the one thing wrong with it.
             auto m = SettingsMembers();
             m.pop_back();
             return m;
         }(), [](StreamBuilder& b) { b.F32(5).F32(1).U8(1).Null(); }),
         "member 'IsLeftHandMain' is missing", 0},
        {"unknown member",
         Settings([] {
             // Here too declaration and value are added together: the extra Boolean is appended to
             // the list and one more byte to the values.
             auto m = SettingsMembers();
             m.push_back(Prim("Cheat", PrimitiveType::Boolean));
             return m;
         }(), [](StreamBuilder& b) { SettingsValues(b); b.U8(1); }),
         "unknown member 'Cheat'", 0},
        {"object where a value is required",
         with([](auto& b) { b.Header().Library(2).Class(1, "ChangableObjectData", {Obj("ID"), Prim("State", PrimitiveType::Boolean)}, 2).Null().U8(1).End(); }),
         "ChangableObjectData.ID: expected class 'System.Guid', found null", 0},
        {"a cycle",
         with([](auto& b) {
             // The object's member refers back to the object itself. The reader can represent
             // that, and the typed decode stops at the first step because a LevelSaves stands
             // where a dictionary is expected, so the cycle is never followed round.
             b.Header().Library(2).Class(1, "LevelSaves", {Obj("OpenedLevels")}, 2).Ref(1).End();
         }),
         "LevelSaves.OpenedLevels: expected a dictionary, found class 'LevelSaves'", 0},
        {"root that is no record",
         with([](auto& b) { b.Header().Class(1, "System.Collections.Generic.List`1[[Guid, Assembly-CSharp]]", {}, 0).End(); }),
         "not a save record", 17},
        {"shared list beyond the budget", SharedListWeapon(1000, 1000), "more than the file holds", 0},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AnySaveRecord record;
        nrbf::ReadError error;
        ASSERT_FALSE(SaveCodec::DecodeAny(c.bytes, record, error));
        // Matching a fragment instead of the whole message leaves the wording around it free to
        // change, while the part that tells one refusal from another stays fixed.
        EXPECT_NE(error.reason.find(c.reason), std::string::npos) << error.ToString();
        if (c.offset != 0) {
            EXPECT_EQ(error.offset, c.offset) << error.ToString();
        }
        // Holds for each case, also those with no exact offset: the reported place may equal the
        // size, meaning the end of the input, but may not lie beyond it.
        EXPECT_LE(error.offset, c.bytes.size());
    }
}

// One class holding every primitive type, strings, boxed values, every array kind and null records,
// with a library declared in the middle of the values.
TEST(NrbfReaderTest, ReadsEveryPrimitiveAndRecordKind) {
    StreamBuilder b;
    b.Header(1);
    // The declaration order here dictates the order of everything written below until the class is
    // complete. The members that are not primitives are mostly given as references to records that
    // follow afterwards.
    b.Class(1, "Everything",
            {Prim("b", PrimitiveType::Boolean),
             Prim("u8", PrimitiveType::Byte),
             Prim("c", PrimitiveType::Char),
             Prim("d", PrimitiveType::Decimal),
             Prim("f64", PrimitiveType::Double),
             Prim("i16", PrimitiveType::Int16),
             Prim("i32", PrimitiveType::Int32),
             Prim("i64", PrimitiveType::Int64),
             Prim("s8", PrimitiveType::SByte),
             Prim("f32", PrimitiveType::Single),
             Prim("ts", PrimitiveType::TimeSpan),
             Prim("dt", PrimitiveType::DateTime),
             Prim("u16", PrimitiveType::UInt16),
             Prim("u32", PrimitiveType::UInt32),
             Prim("u64", PrimitiveType::UInt64),
             {"str", BinaryType::String, PrimitiveType::Null, {}, 0},
             {"again", BinaryType::String, PrimitiveType::Null, {}, 0},
             Obj("boxed"),
             {"shorts", BinaryType::PrimitiveArray, PrimitiveType::Int16, {}, 0},
             {"chars", BinaryType::PrimitiveArray, PrimitiveType::Char, {}, 0},
             {"strings", BinaryType::StringArray, PrimitiveType::Null, {}, 0},
             {"objects", BinaryType::ObjectArray, PrimitiveType::Null, {}, 0},
             Obj("grid"),
             Obj("jagged"),
             Obj("offset"),
             Obj("nested"),
             Obj("nothing")},
            0);
    // A Char is written as one UTF-8 character, so C3 A9 stands for U+00E9 and must come back as
    // 0xE9. A Decimal is written as text with its length in front.
    b.U8(1).U8(200).U8(0xC3).U8(0xA9).Str("-12.50");
    // Writes the Double from its bit pattern, lowest byte first, so the last two bytes out are
    // 0x04 and 0x40. The pattern is the number 2.5, and the test compares the bits, not the
    // number.
    for (std::uint64_t v : {0x4004000000000000ull})
        for (int i = 0; i < 8; ++i) b.U8(static_cast<std::uint8_t>(v >> (8 * i)));
    // FE FF is -2 as an Int16. Together with -3, -4 and -5 for the next signed members it shows
    // that narrow negative values are kept as zero-extended bits: 0xFFFE and 0xFFFFFFFD, not
    // filled with ones up to 64 bits.
    b.U8(0xFE).U8(0xFF).I32(-3);
    for (int i = 0; i < 8; ++i) b.U8(i == 0 ? 0xFC : 0xFF);
    b.U8(0xFB).F32(1.5f);
    for (int i = 0; i < 8; ++i) b.U8(i == 0 ? 0x10 : 0); // TimeSpan 16
    // Only the highest byte is set, so the expected value is 0x48 shifted left by 56 bits.
    // DateTime is compared as its raw 64 bits, with no reading of what they mean as a date.
    for (int i = 0; i < 8; ++i) b.U8(i == 7 ? 0x48 : 0); // DateTime
    b.U8(0xFF).U8(0xFF).U32(4000000000u);
    for (int i = 0; i < 8; ++i) b.U8(0xFF);
    b.Record(RecordType::BinaryObjectString).I32(50).Str("h\xC3\xA9llo");
    // The second string member refers to the string just defined, so both must resolve to one
    // object, not to two equal copies.
    b.Ref(50);
    b.Record(RecordType::MemberPrimitiveTyped).U8(static_cast<std::uint8_t>(PrimitiveType::Int32)).I32(7);
    // Seven references for the seven array members, from shorts to offset, none of them defined
    // yet. Ids 63 and 67 are left out because they belong to a string and an array that are
    // reached through other arrays.
    b.Ref(60).Ref(61).Ref(62).Ref(64).Ref(65).Ref(66).Ref(68);
    // The library record comes between two member values and must not be taken for the value of
    // nested. The class record after it lists a member name but no member types, which is why its
    // value follows as a typed primitive record that names its own type.
    b.Library(7, "Other").Record(RecordType::ClassWithMembers).I32(70).Str("Nested").I32(1).Str("v").I32(7);
    b.Record(RecordType::MemberPrimitiveTyped).U8(static_cast<std::uint8_t>(PrimitiveType::Int32)).I32(1);
    // Value of nothing, the last member. From here on the records are top-level and settle the
    // forward references.
    b.Null();
    b.Record(RecordType::ArraySinglePrimitive).I32(60).I32(3).U8(static_cast<std::uint8_t>(PrimitiveType::Int16));
    b.U8(1).U8(0).U8(2).U8(0).U8(3).U8(0);
    b.Record(RecordType::ArraySinglePrimitive).I32(61).I32(2).U8(static_cast<std::uint8_t>(PrimitiveType::Char));
    // The two characters take one and three bytes, E2 82 AC being U+20AC, so the byte length of a
    // Char array cannot be worked out from its element count.
    b.U8('a').U8(0xE2).U8(0x82).U8(0xAC);
    // Four elements from four kinds of record: a new string, a single null, a reference to string
    // 50, and a counted run that holds just one null.
    b.Record(RecordType::ArraySingleString).I32(62).I32(4);
    b.Record(RecordType::BinaryObjectString)
        .I32(63)
        .Str("x")
        .Null()
        .Ref(50)
        .Record(RecordType::ObjectNullMultiple256)
        .U8(1);
    b.Record(RecordType::ArraySingleObject).I32(64).I32(300);
    // The records must add up to the declared length: one boxed Boolean, 298 nulls and one
    // reference make 300. A run of 298 does not fit the one-byte count of ObjectNullMultiple256,
    // so the form with a four-byte count is used.
    b.Record(RecordType::MemberPrimitiveTyped).U8(1).U8(1).Record(RecordType::ObjectNullMultiple).I32(298).Ref(50);
    // After the id and the array kind come the rank, 2, and one length per dimension, 2 and 3. The
    // elements follow as a flat run of 2 * 3 = 6 numbers, 0 to 50 in steps of ten.
    b.Record(RecordType::BinaryArray)
        .I32(65)
        .U8(2)
        .I32(2)
        .I32(2)
        .I32(3)
        .U8(0)
        .U8(static_cast<std::uint8_t>(PrimitiveType::Int32));
    for (int i = 0; i < 6; ++i) b.I32(i * 10);
    b.Record(RecordType::BinaryArray)
        .I32(66)
        .U8(1)
        .I32(1)
        .I32(2)
        .U8(7)
        .U8(static_cast<std::uint8_t>(PrimitiveType::Int32));
    // The jagged array holds arrays by reference: the first element is array 67, defined in the
    // next record, and the second is null.
    b.Ref(67).Null();
    b.Record(RecordType::ArraySinglePrimitive).I32(67).I32(1).U8(8).I32(9);
    // This kind of array stores a lower bound for each dimension after the lengths: rank 1, length
    // 2, first index 5.
    b.Record(RecordType::BinaryArray)
        .I32(68)
        .U8(3)
        .I32(1)
        .I32(2)
        .I32(5)
        .U8(0)
        .U8(static_cast<std::uint8_t>(PrimitiveType::Byte));
    b.U8(1).U8(2);
    b.End();

    nrbf::Document doc;
    nrbf::ReadError error;
    // The class filter here accepts any name, because Everything and Nested are not save records.
    // This test is about the record grammar alone, without the typed decode.
    ASSERT_TRUE(nrbf::NrbfReader::Read(
        b.bytes, [](std::string_view) { return true; }, doc, error))
        << error.ToString();
    const nrbf::Object& root = doc.At(doc.root);
    const nrbf::ClassMetadata& meta = doc.MetadataOf(root);
    // Finds a member's position in the class metadata and takes the value at the same position in
    // the object; metadata and values run in parallel.
    auto member = [&](const char* name) { return doc.ValuesOf(root)[meta.MemberIndex(name)]; };
    // Expected raw bits for each member. Decimal is missing because its text does not fit in 64
    // bits and is checked separately below. The Single 1.5 appears as its 32-bit pattern
    // 0x3FC00000.
    const std::pair<const char*, std::uint64_t> primitives[] = {{"b", 1},
                                                                {"u8", 200},
                                                                {"c", 0xE9},
                                                                {"f64", 0x4004000000000000ull},
                                                                {"i16", 0xFFFE},
                                                                {"i32", 0xFFFFFFFDull},
                                                                {"i64", 0xFFFFFFFFFFFFFFFCull},
                                                                {"s8", 0xFB},
                                                                {"f32", 0x3FC00000},
                                                                {"ts", 16},
                                                                {"dt", 0x4800000000000000ull},
                                                                {"u16", 0xFFFF},
                                                                {"u32", 4000000000u},
                                                                {"u64", ~0ull}};
    for (const auto& [name, bits] : primitives) {
        SCOPED_TRACE(name);
        EXPECT_EQ(member(name).kind, nrbf::Value::Kind::Primitive);
        EXPECT_EQ(member(name).bits, bits);
    }
    // For a Decimal the bits are not the number but the key under which the document keeps its
    // text, so trailing zeros such as the one in -12.50 survive.
    EXPECT_EQ(doc.decimals.at(member("d").bits), "-12.50");
    EXPECT_EQ(doc.StringOf(doc.At(member("str").ObjectIndex())), "h\xC3\xA9llo");
    EXPECT_EQ(member("again").ObjectIndex(), member("str").ObjectIndex());
    EXPECT_EQ(member("boxed").primitive, PrimitiveType::Int32);
    EXPECT_EQ(member("nothing").kind, nrbf::Value::Kind::Null);
    const nrbf::Object& nested = doc.At(member("nested").ObjectIndex());
    EXPECT_EQ(doc.MetadataOf(nested).name, "Nested");
    EXPECT_EQ(doc.MetadataOf(nested).libraryId, 7);

    // Collects an array through ElementCursor, which expands null runs into single null values and
    // flattens dimensions, so the result has one entry for each logical element.
    auto elements = [&](const char* name) {
        std::vector<nrbf::Value> out;
        nrbf::ElementCursor cursor(doc, doc.At(member(name).ObjectIndex()));
        nrbf::Value v;
        while (cursor.Next(v)) out.push_back(v);
        return out;
    };
    auto shorts = elements("shorts");
    ASSERT_EQ(shorts.size(), 3u);
    EXPECT_EQ(shorts[2].bits, 3u);
    auto chars = elements("chars");
    ASSERT_EQ(chars.size(), 2u);
    EXPECT_EQ(chars[1].bits, 0x20ACu);
    auto strings = elements("strings");
    ASSERT_EQ(strings.size(), 4u);
    EXPECT_EQ(doc.StringOf(doc.At(strings[0].ObjectIndex())), "x");
    EXPECT_EQ(strings[1].kind, nrbf::Value::Kind::Null);
    // The reference inside the array leads to the same object as the str member, so identity holds
    // across containers.
    EXPECT_EQ(strings[2].ObjectIndex(), member("str").ObjectIndex());
    EXPECT_EQ(strings[3].kind, nrbf::Value::Kind::Null);
    auto objects = elements("objects");
    ASSERT_EQ(objects.size(), 300u);
    EXPECT_EQ(objects[0].primitive, PrimitiveType::Boolean);
    // An index in the middle of the null run, checked to make sure the run was expanded and does
    // not count as one element. Index 299 then proves that the reference after it landed in the
    // last place.
    EXPECT_EQ(objects[150].kind, nrbf::Value::Kind::Null);
    EXPECT_EQ(objects[299].ObjectIndex(), member("str").ObjectIndex());
    auto grid = elements("grid");
    ASSERT_EQ(grid.size(), 6u);
    EXPECT_EQ(grid[5].bits, 50u);
    // The cursor yields a flat sequence, so the shape has to be read from the array itself.
    EXPECT_EQ(doc.ArrayOf(doc.At(member("grid").ObjectIndex())).lengths, (std::vector<std::int32_t>{2, 3}));
    auto jagged = elements("jagged");
    ASSERT_EQ(jagged.size(), 2u);
    EXPECT_EQ(doc.ArrayOf(doc.At(jagged[0].ObjectIndex())).length, 1u);
    EXPECT_EQ(doc.ArrayOf(doc.At(member("offset").ObjectIndex())).lowerBounds, (std::vector<std::int32_t>{5}));
    // Elements are counted from zero in the collected vector even though the array's own first
    // index is 5.
    EXPECT_EQ(elements("offset")[1].bits, 2u);
}

// A math value as a class record of the given name in library 2 (a system class with library 0),
// its members in the order given by names (the written order when empty).
template <class T>
void MathRecord(StreamBuilder& b, std::int32_t id, std::string_view className, std::int32_t library, const T& value,
                std::vector<std::string> names = {}) {
    // Writers and declarations are keyed by field name so that the record can be emitted in any
    // order while each value stays with its declaration.
    std::map<std::string, std::function<void(StreamBuilder&)>> writers;
    std::map<std::string, MemberDecl> decls;
    ForEachField(value, [&](std::string_view field, const auto& m) {
        std::string name(field);
        // An ordinary if, so both branches are compiled for each field type; the casts give each
        // captured value the type its writer puts out. The condition picks the branch that really
        // applies.
        if (std::is_same_v<std::remove_cvref_t<decltype(m)>, float>) {
            decls[name] = Prim(name, PrimitiveType::Single);
            writers[name] = [v = static_cast<float>(m)](StreamBuilder& s) { s.F32(v); };
        } else {
            decls[name] = Prim(name, PrimitiveType::Int32);
            writers[name] = [v = static_cast<std::int32_t>(m)](StreamBuilder& s) { s.I32(v); };
        }
        // The declared order is appended behind whatever order the caller gave, and the resize
        // below cuts it off again. For a two-field value, an empty list becomes x, y and stays so,
        // while y, x grows to y, x, x, y and is cut back to y, x. A caller's order must therefore
        // name each field once.
        names.push_back(name);
    });
    names.resize(decls.size());
    std::vector<MemberDecl> members;
    for (const auto& name : names) members.push_back(decls.at(name));
    b.Class(id, className, members, library);
    // Values have to go out in the same order as the members just declared, since the stream ties
    // them together by position alone.
    for (const auto& name : names) writers.at(name)(b);
}

// One way in which a writer might name a math type: class name, library and member order.
struct MathName {
    const char* className;
    const char* library; // nullptr: a system class
    std::vector<std::string> order;
};

// Decodes value written under every name, and checks it reads back bit for bit.
template <class T>
void ExpectReadUnderEveryName(const T& value, const std::vector<MathName>& names) {
    // The reference is the codec's own encoding of the value, and each decoded copy is encoded
    // again for comparison. That compares floats by their bits, where == would treat 0.0 and -0.0
    // as equal.
    const std::vector<std::uint8_t> expected = SaveCodec::Encode(value);
    for (const auto& n : names) {
        SCOPED_TRACE(std::string(n.className) + " in " + (n.library ? n.library : "no library"));
        StreamBuilder b;
        b.Header();
        // Without a library no library record is written and the class goes out with library id 0,
        // the form of a system class. Otherwise the class refers to library 2, which must be
        // defined before it.
        if (n.library) b.Library(2, n.library);
        MathRecord(b, 1, n.className, n.library ? 2 : 0, value, n.order);
        b.End();
        T out{};
        nrbf::ReadError error;
        ASSERT_TRUE(SaveCodec::Decode(b.bytes, out, error)) << error.ToString();
        EXPECT_EQ(SaveCodec::Encode(out), expected);
    }
}

// The codec has to recognise these values by the names and types of their members. Each type is
// tried under its plain name, under an engine's name in another library, under a made-up name with
// shuffled members, and without a library. A shuffled order would show at once if members were
// matched by position.
TEST(NrbfReaderTest, MathValuesAreReadByTheirMembersWhateverTheirNames) {
    const char* unity = "UnityEngine.CoreModule, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    // Passed on as a C string, so this relies on the characters of the library name ending in a
    // null.
    const char* game = SaveCodec::kLibraryName.data();
    {
        SCOPED_TRACE("Vector2");
        ExpectReadUnderEveryName(engine::Vector2{-96.5f, 40.25f}, {{"Vector2", game, {}},
                                                                   {"UnityEngine.Vector2", unity, {}},
                                                                   {"Vec2", game, {"y", "x"}},
                                                                   {"Engine.Float2", "Engine.Math", {}},
                                                                   {"System.Numerics.Vector2", nullptr, {}}});
    }
    {
        SCOPED_TRACE("Vector3");
        ExpectReadUnderEveryName(engine::Vector3{-12.5f, 0.25f, 1024.0f}, {{"Vector3", game, {}},
                                                                           {"UnityEngine.Vector3", unity, {}},
                                                                           {"Vec3", game, {"z", "x", "y"}},
                                                                           {"Engine.Float3", "Engine.Math", {}},
                                                                           {"System.Numerics.Vector3", nullptr, {}}});
    }
    {
        SCOPED_TRACE("Vector3Int");
        ExpectReadUnderEveryName(engine::Vector3Int{-7, 0, 65536}, {{"Vector3Int", game, {}},
                                                                    {"UnityEngine.Vector3Int", unity, {}},
                                                                    {"Int3", game, {"y", "z", "x"}},
                                                                    {"Engine.Int3", "Engine.Math", {}},
                                                                    {"Cell", nullptr, {}}});
    }
    {
        SCOPED_TRACE("Quaternion");
        ExpectReadUnderEveryName(engine::Quaternion{0.0f, 0.6f, 0.0f, -0.8f},
                                 {{"Quaternion", game, {}},
                                  {"UnityEngine.Quaternion", unity, {}},
                                  {"Quat", game, {"w", "x", "y", "z"}},
                                  {"Engine.Rotation", "Engine.Math", {}},
                                  {"System.Numerics.Quaternion", nullptr, {}}});
    }
}

// The same record with its math values renamed inside a whole checkpoint, as another writer would
// name them (the length-prefixed names are swapped, so the stream stays valid).
TEST(NrbfReaderTest, RenamedMathValuesInsideARecordReadTheSame) {
    // Replaces each length-prefixed name in the raw bytes. The prefix is a single byte, which
    // holds for names shorter than 128 bytes. It also keeps the search from hitting longer names:
    // 7 followed by Vector3 does not match Vector3Int, whose prefix is 10.
    auto rename = [](std::vector<std::uint8_t> bytes, std::string_view from, std::string_view to) {
        std::vector<std::uint8_t> needle{static_cast<std::uint8_t>(from.size())};
        needle.insert(needle.end(), from.begin(), from.end());
        std::vector<std::uint8_t> replacement{static_cast<std::uint8_t>(to.size())};
        replacement.insert(replacement.end(), to.begin(), to.end());
        int found = 0;
        for (auto at = std::search(bytes.begin(), bytes.end(), needle.begin(), needle.end()); at != bytes.end();
             at = std::search(at, bytes.end(), needle.begin(), needle.end())) {
            // Erasing and inserting may move the buffer, so the position is rebuilt from what
            // insert returns and then set past the new name. Searching on from there keeps a
            // replacement from being examined again.
            at = bytes.insert(bytes.erase(at, at + static_cast<std::ptrdiff_t>(needle.size())), replacement.begin(),
                              replacement.end()) +
                 static_cast<std::ptrdiff_t>(replacement.size());
            ++found;
        }
        // Without this check the test would pass on an unchanged stream if the record stopped
        // containing the name.
        EXPECT_GT(found, 0) << from;
        return bytes;
    };
    const PlayerScore score = GoldenRecords::Score();
    std::vector<std::uint8_t> bytes = SaveCodec::Encode(score);
    bytes = rename(bytes, "Vector3", "Engine.Float3");
    bytes = rename(bytes, "Quaternion", "Quat");
    PlayerScore out;
    nrbf::ReadError error;
    ASSERT_TRUE(SaveCodec::Decode(bytes, out, error)) << error.ToString();
    // The codec writes its own names whatever it has read, so the re-encoded record must equal the
    // untouched encoding, not the renamed bytes.
    EXPECT_EQ(SaveCodec::Encode(out), SaveCodec::Encode(score));
}

// Two stages can refuse a wrong shape. Under a foreign name, a class whose members fit no math
// type is turned away as not being a save record type; one that fits a different math type gets
// through and is refused where the Vector3 is needed, with the field named in the error.
TEST(NrbfReaderTest, MathValuesWithOtherMembersAreRefused) {
    struct Case {
        const char* name;
        const char* className;
        std::vector<MemberDecl> members;
        // Writes the values to fit the members above, damaged or not, so that the stream itself
        // stays well-formed. A Double, for instance, is filled with two Int32 zeros to make up its
        // eight bytes.
        std::function<void(StreamBuilder&)> values;
        const char* reason;
        std::size_t offset; // 0: not checked
    };
    // Position of the class record: 17 bytes of header, then the library record with its type
    // byte, four-byte id, one-byte name length and name. The cases under a foreign name expect the
    // error here, at the start of the object and not at the bad member.
    const std::size_t record = 17 + 5 + 1 + SaveCodec::kLibraryName.size(); // after the header and library
    const auto single = PrimitiveType::Single;
    // clang-format off
    const std::vector<Case> cases = {
        {"missing member", "Vector3", {Prim("x", single), Prim("y", single)},
         [](StreamBuilder& b) { b.F32(1).F32(2); }, "Vector3: member 'z' is missing", 0},
        {"wrong primitive type", "Vector3", {Prim("x", single), Prim("y", single), Prim("z", PrimitiveType::Double)},
         [](StreamBuilder& b) { b.F32(1).F32(2).I32(0).I32(0); }, "Vector3.z: expected Single, found Double", 0},
        {"extra member", "Vector3", {Prim("x", single), Prim("y", single), Prim("z", single), Prim("w", single)},
         [](StreamBuilder& b) { b.F32(1).F32(2).F32(3).F32(4); }, "unknown member 'w'", 0},
        {"a member twice", "Vector3", {Prim("x", single), Prim("x", single), Prim("z", single)},
         [](StreamBuilder& b) { b.F32(1).F32(2).F32(3); }, "member 'x' appears twice", 0},
        {"integers where floats belong", "Int3",
         {Prim("x", PrimitiveType::Int32), Prim("y", PrimitiveType::Int32), Prim("z", PrimitiveType::Int32)},
         [](StreamBuilder& b) { b.I32(1).I32(2).I32(3); }, "Vector3.x: expected Single, found Int32", 0},
        // Shaped like a Vector2 or a Quaternion: built, then refused where a Vector3 stands.
        {"other name, missing member", "Vec3", {Prim("x", single), Prim("y", single)},
         [](StreamBuilder& b) { b.F32(1).F32(2); }, "Vector3: member 'z' is missing", record},
        {"other name, wrong primitive type", "Vec3", {Prim("x", single), Prim("y", single), Prim("z", PrimitiveType::Double)},
         [](StreamBuilder& b) { b.F32(1).F32(2).I32(0).I32(0); }, "class 'Vec3' is not a save record type", record},
        {"other name, extra member", "Vec3", {Prim("x", single), Prim("y", single), Prim("z", single), Prim("w", single)},
         [](StreamBuilder& b) { b.F32(1).F32(2).F32(3).F32(4); }, "Vector3: class 'Vec3' has an unknown member 'w'", record},
        {"other name, a member twice", "Vec3", {Prim("x", single), Prim("x", single), Prim("z", single)},
         [](StreamBuilder& b) { b.F32(1).F32(2).F32(3); }, "class 'Vec3' is not a save record type", record},
        {"other name, a class member", "Vec3", {Prim("x", single), Prim("y", single), Sys("z", "System.Single")},
         [](StreamBuilder& b) { b.F32(1).F32(2).Null(); }, "class 'Vec3' is not a save record type", record},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StreamBuilder b;
        b.Header().Library(2).Class(1, c.className, c.members, 2);
        c.values(b);
        b.End();
        engine::Vector3 out;
        nrbf::ReadError error;
        ASSERT_FALSE(SaveCodec::Decode(b.bytes, out, error));
        EXPECT_NE(error.reason.find(c.reason), std::string::npos) << error.ToString();
        if (c.offset != 0) {
            EXPECT_EQ(error.offset, c.offset) << error.ToString();
        }
    }
}

// How a PlayerWeaponData's attachment-index dictionary writes its keys.
enum class KeyForm { EnumRecord, Int32, BoxedInt32, Single };

// Builds a weapon whose active-attachment dictionary holds the given pairs in the given order,
// with keys in the chosen form. Everything but the key stays the same between forms, so a
// difference in the result comes from the key. The other dictionary is null.
std::vector<std::uint8_t> WeaponWithKeys(KeyForm form,
                                         const std::vector<std::pair<std::int32_t, std::int32_t>>& pairs) {
    const std::string dictionary =
        "System.Collections.Generic.Dictionary`2[[AccessoriesType, Assembly-CSharp],[System.Int32, mscorlib]]";
    const std::string pair =
        "System.Collections.Generic.KeyValuePair`2[[AccessoriesType, Assembly-CSharp],[System.Int32, mscorlib]]";
    StreamBuilder b;
    b.Header().Library(2);
    b.Class(1, "PlayerWeaponData",
            {Cls("Weapon", "Guid", 2), Obj("ActiveAttachmentsIndex"), Obj("BuyedAttachmentsAccessoriess")}, 2);
    b.Class(-3, "Guid",
            {Prim("m_Value0", PrimitiveType::UInt32), Prim("m_Value1", PrimitiveType::UInt32),
             Prim("m_Value2", PrimitiveType::UInt32), Prim("m_Value3", PrimitiveType::UInt32)},
            2);
    b.U32(1).U32(2).U32(3).U32(4).Ref(10).Null();
    b.Class(10, dictionary,
            {Prim("Version", PrimitiveType::Int32), Obj("Comparer"), Prim("HashSize", PrimitiveType::Int32),
             Obj("KeyValuePairs")},
            0);
    const auto count = static_cast<std::int32_t>(pairs.size());
    // The hash size comes from the codec's own rule for this number of pairs. Version is set to
    // the pair count, and the comparer is null.
    b.I32(count).Null().I32(SaveCodec::HashSizeFor(pairs.size())).Ref(11);
    b.Record(RecordType::BinaryArray).I32(11).U8(0).I32(1).I32(count).U8(3).Str(pair);
    // The key's declaration must agree with how the switch below writes it: an enum class record,
    // a bare primitive, or an Object member, which is what allows a boxed value to stand there.
    const MemberDecl key = form == KeyForm::EnumRecord ? Cls("key", "AccessoriesType", 2)
                           : form == KeyForm::Int32    ? Prim("key", PrimitiveType::Int32)
                           : form == KeyForm::Single   ? Prim("key", PrimitiveType::Single)
                                                       : Obj("key");
    // The first pair defines the class metadata and later ones reuse it by id. In the enum form
    // pairs use -101, -102 and so on and keys -201, -202 and so on, so the two ranges stay apart
    // for up to 101 pairs.
    for (std::int32_t i = 0; i < count; ++i) {
        if (i == 0) b.Class(-20, pair, {key, Prim("value", PrimitiveType::Int32)}, 0);
        else b.ClassWithId(-100 - i, -20);
        std::int32_t kind = pairs[static_cast<std::size_t>(i)].first;
        switch (form) {
        case KeyForm::EnumRecord:
            if (i == 0) b.Class(-21, "AccessoriesType", {Prim("value__", PrimitiveType::Int32)}, 2);
            else b.ClassWithId(-200 - i, -21);
            b.I32(kind);
            break;
        case KeyForm::Int32: b.I32(kind); break;
        // A boxed value carries its type with it: the record type, the primitive type and then the
        // number.
        case KeyForm::BoxedInt32: b.Record(RecordType::MemberPrimitiveTyped).U8(8).I32(kind); break;
        case KeyForm::Single: b.F32(static_cast<float>(kind)); break;
        }
        // Second member of the pair, written after the key in each form.
        b.I32(pairs[static_cast<std::size_t>(i)].second);
    }
    b.End();
    return b.bytes;
}

TEST(NrbfReaderTest, AttachmentKindKeysReadAsEnumRecordsOrBareValues) {
    // Grip, Scope, and a kind the game does not name, which is carried through.
    const std::vector<std::pair<std::int32_t, std::int32_t>> pairs = {{3, 2}, {0, 1}, {7, 0}};
    PlayerWeaponData expected;
    expected.Weapon = Guid{1, 2, 3, 4};
    // Same pairs in the same order as the raw numbers above: 3 is Grip and 0 is Scope. The other
    // dictionary is left unset, which is what the null in the stream has to decode to.
    expected.ActiveAttachmentsIndex = SaveMap<AccessoriesType, std::int32_t>{
        {AccessoriesType::Grip, 2}, {AccessoriesType::Scope, 1}, {static_cast<AccessoriesType>(7), 0}};
    // The three forms that must give the same map. Single is left out because it has to fail,
    // which is checked after the loop.
    const std::pair<const char*, KeyForm> forms[] = {
        {"enum record", KeyForm::EnumRecord}, {"Int32", KeyForm::Int32}, {"boxed Int32", KeyForm::BoxedInt32}};
    for (const auto& [name, form] : forms) {
        SCOPED_TRACE(name);
        PlayerWeaponData out;
        nrbf::ReadError error;
        ASSERT_TRUE(SaveCodec::Decode(WeaponWithKeys(form, pairs), out, error)) << error.ToString();
        EXPECT_TRUE(out == expected);
        // The writer keeps the runtime's enum records whatever form was read.
        EXPECT_EQ(SaveCodec::Encode(out), SaveCodec::Encode(expected));
    }
    PlayerWeaponData out;
    nrbf::ReadError error;
    // The key 3 would convert from a float without loss, yet it is refused: the declared type
    // decides, not whether the value happens to fit. The error path names the dictionary, the
    // pair's index and the member, so the first pair is the one reported.
    ASSERT_FALSE(SaveCodec::Decode(WeaponWithKeys(KeyForm::Single, pairs), out, error));
    EXPECT_NE(error.reason.find("ActiveAttachmentsIndex.KeyValuePairs[0].key: expected Int32, found Single"),
              std::string::npos)
        << error.ToString();
}

TEST(NrbfReaderTest, CanonicalNamesDropAssemblies) {
    struct Case {
        const char* full;
        const char* canonical;
    };
    // What goes is the comma and assembly text after a type name, at each nesting depth; commas
    // between type arguments and the array suffix stay. In the pair case both inner assembly parts
    // vanish, yet the comma between the two bracketed arguments and the closing [] remain. A name
    // with unbalanced brackets comes back unchanged.
    const Case cases[] = {
        {"Guid", "Guid"},
        {"Guid, Assembly-CSharp, Version=0.0.0.0", "Guid"},
        {"System.Collections.Generic.List`1[[Guid, Assembly-CSharp, Version=0.0.0.0, Culture=neutral]]",
         "System.Collections.Generic.List`1[[Guid]]"},
        {"System.Collections.Generic.KeyValuePair`2[[AccessoriesType, "
         "A],[System.Collections.Generic.List`1[[System.Int32, "
         "mscorlib]], mscorlib]][]",
         "System.Collections.Generic.KeyValuePair`2[[AccessoriesType],[System.Collections.Generic.List`1[[System.Int32]"
         "]]][]"},
        {"Broken`1[[Guid", "Broken`1[[Guid"},
    };
    for (const auto& c : cases) EXPECT_EQ(nrbf::CanonicalTypeName(c.full), c.canonical);
}

} // namespace
} // namespace game
