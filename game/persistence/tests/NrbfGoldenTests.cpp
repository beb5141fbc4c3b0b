// Files written by the runtime's own BinaryFormatter (golden/Generate.cs): the reader reads them,
// and for records whose collections are built as the game builds them the writer writes the very
// same bytes.
#include <gtest/gtest.h>

#include <functional>

#include "game/persistence/SaveCodec.h"
#include "game/persistence/tests/SaveTestSupport.h"

namespace game {
namespace {

using testing::GoldenRecords;

// One stored file with the record it must decode to. The variant's held type also tells the first
// test which typed Decode to call.
struct GoldenCase {
    const char* file;
    AnySaveRecord expected;
    bool sameBytes; // the game's writer reproduces the file exactly
};

std::vector<GoldenCase> GoldenCases() {
    return {
        {"LevelSaves.sdf", GoldenRecords::Levels(), true},
        {"LevelSaves_empty.sdf", GoldenRecords::LevelsEmpty(), true},
        {"LevelSaves_absent.sdf", GoldenRecords::LevelsAbsent(), true},
        {"EpisodeData.sdf", GoldenRecords::Episode(), true},
        {"EpisodeData_fresh.sdf", GoldenRecords::EpisodeFresh(), true},
        {"GlobalPlayerSettingsData.sdf", GoldenRecords::Settings(), true},
        {"GlobalPlayerSettingsData_nolayout.sdf", GoldenRecords::SettingsNoLayout(), true},
        {"PlayerInventory.sdf", GoldenRecords::Inventory(), true},
        {"PlayerInventory_full.sdf", GoldenRecords::InventoryFull(), true},
        // Spare list capacity and a reused dictionary slot: same record, more compact bytes.
        {"PlayerInventory_grown.sdf", GoldenRecords::InventoryGrown(), false},
    };
}

TEST(NrbfGoldenTest, RuntimeWrittenFilesReadAsTheirRecords) {
    for (const auto& c : GoldenCases()) {
        SCOPED_TRACE(c.file);
        std::vector<std::uint8_t> bytes = testing::ReadBytes(testing::GoldenPath(c.file));
        ASSERT_FALSE(bytes.empty());
        AnySaveRecord record;
        nrbf::ReadError error;
        // A failed decode ends the whole test here, so the comparisons below only see a record
        // that was really read.
        ASSERT_TRUE(SaveCodec::DecodeAny(bytes, record, error)) << error.ToString();
        EXPECT_TRUE(record == c.expected);
        // The typed entry agrees with the untyped one.
        std::visit(
            [&](const auto& expected) {
                // expected arrives as a const reference; stripping both leaves the plain record
                // type, which selects the Decode overload or instance under test.
                std::remove_cvref_t<decltype(expected)> typed{};
                ASSERT_TRUE(SaveCodec::Decode(bytes, typed, error)) << error.ToString();
                EXPECT_TRUE(typed == expected);
            },
            c.expected);
        // The written bytes are compared only where the flag promises identity; the grown
        // inventory is checked for its decoded value alone.
        if (c.sameBytes) {
            EXPECT_EQ(SaveCodec::EncodeAny(c.expected), bytes);
        }
    }
}

TEST(NrbfGoldenTest, TheIntegerVectorTravelsAsItsOwnClassRecord) {
    std::vector<std::uint8_t> bytes = testing::ReadBytes(testing::GoldenPath("Vector3Int.sdf"));
    engine::Vector3Int v;
    nrbf::ReadError error;
    ASSERT_TRUE(SaveCodec::Decode(bytes, v, error)) << error.ToString();
    // A negative number, zero and the largest 32-bit signed value, so a lost sign or a swapped
    // component would show.
    EXPECT_EQ(v, (engine::Vector3Int{-1, 0, 2147483647}));
    EXPECT_EQ(SaveCodec::Encode(v), bytes);
}

TEST(NrbfGoldenTest, EveryPrefixOfEveryFileIsRefusedWithAPlace) {
    std::vector<std::string> files;
    for (const auto& c : GoldenCases()) files.push_back(c.file);
    // Added by hand because it is not among the golden cases; the loop below reads it through the
    // typed Decode, as the test above does.
    files.push_back("Vector3Int.sdf");
    for (const auto& file : files) {
        SCOPED_TRACE(file);
        std::vector<std::uint8_t> bytes = testing::ReadBytes(testing::GoldenPath(file));
        // Starts with the empty prefix and stops one byte short of the whole file, which is valid:
        // a 3-byte file would be tried at lengths 0, 1 and 2.
        for (std::size_t n = 0; n < bytes.size(); ++n) {
            std::span<const std::uint8_t> prefix(bytes.data(), n);
            // Fresh for each prefix, so an offset or reason left by a shorter one cannot satisfy
            // the checks.
            nrbf::ReadError error;
            bool read;
            if (file == "Vector3Int.sdf") {
                engine::Vector3Int v;
                read = SaveCodec::Decode(prefix, v, error);
            } else {
                AnySaveRecord record;
                read = SaveCodec::DecodeAny(prefix, record, error);
            }
            ASSERT_FALSE(read) << n;
            // The offset may equal n, the place just past the last byte, where input ran out; for
            // the empty prefix only 0 passes.
            ASSERT_LE(error.offset, n) << error.ToString();
            ASSERT_FALSE(error.reason.empty()) << n;
        }
    }
}

} // namespace
} // namespace game
