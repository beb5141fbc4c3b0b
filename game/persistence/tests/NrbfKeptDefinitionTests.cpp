// A reading thread keeps what it learnt of class names and their definitions from earlier files.
// Whatever it kept, a stream must read exactly as on a thread that never read anything before:
// the same record, or the same error at the same byte.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "game/persistence/NrbfReader.h"
#include "game/persistence/SaveCodec.h"
#include "game/persistence/tests/NrbfTestStreams.h"
#include "game/persistence/tests/SaveTestSupport.h"

namespace game {
namespace {

using namespace game::testing;

const char* kSamples[] = {"LevelSaves.sdf",
                          "LevelSaves_empty.sdf",
                          "LevelSaves_absent.sdf",
                          "EpisodeData.sdf",
                          "EpisodeData_fresh.sdf",
                          "GlobalPlayerSettingsData.sdf",
                          "GlobalPlayerSettingsData_nolayout.sdf",
                          "PlayerInventory.sdf",
                          "PlayerInventory_full.sdf",
                          "PlayerInventory_grown.sdf",
                          "Vector3Int.sdf"};

struct Outcome {
    bool ok = false;
    std::string error;               // "at byte N: reason" when refused
    std::vector<std::uint8_t> again; // the record written back when read
    std::size_t objects = 0;         // of the generic reader's document (every class allowed)
};

Outcome Read(const std::vector<std::uint8_t>& bytes) {
    Outcome out;
    AnySaveRecord record;
    nrbf::ReadError error;
    out.ok = SaveCodec::DecodeAny(bytes, record, error);
    if (out.ok) out.again = SaveCodec::EncodeAny(record);
    else out.error = error.ToString();
    nrbf::Document doc;
    if (nrbf::NrbfReader::Read(
            bytes, [](std::string_view) { return true; }, doc, error))
        out.objects = doc.objects.size();
    else out.error += " | " + error.ToString();
    return out;
}

// On a new thread, which has kept nothing yet.
Outcome ReadFresh(const std::vector<std::uint8_t>& bytes) {
    Outcome out;
    std::thread([&] { out = Read(bytes); }).join();
    return out;
}

// A class named like a save record but defined otherwise than the last file defined it.
std::vector<std::uint8_t> GuidDefinedAs(const std::vector<MemberDecl>& members) {
    StreamBuilder b;
    b.Header().Library(2).Class(1, "Guid", members, 2);
    for (std::size_t i = 0; i < members.size(); ++i) b.U32(7);
    b.End();
    return b.bytes;
}

TEST(NrbfKeptDefinitionTest, StreamsReadAsOnAThreadThatReadNothingBefore) {
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> cases;
    for (const char* sample : kSamples) {
        const std::vector<std::uint8_t> bytes = ReadBytes(GoldenPath(sample));
        ASSERT_FALSE(bytes.empty()) << sample;
        cases.emplace_back(sample, bytes);
        // Cut inside every part of the file, class definitions among them.
        for (std::size_t cut = 1; cut < bytes.size(); cut += 1 + bytes.size() / 97)
            cases.emplace_back(std::string(sample) + " cut at " + std::to_string(cut),
                               std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(cut)));
        // One byte changed: a known name defined with other members, types, libraries or lengths.
        for (std::size_t at = 17; at < bytes.size(); at += 1 + bytes.size() / 61) {
            for (std::uint8_t flip : {std::uint8_t{0x01}, std::uint8_t{0x80}}) {
                std::vector<std::uint8_t> changed = bytes;
                changed[at] ^= flip;
                cases.emplace_back(std::string(sample) + " byte " + std::to_string(at) + " ^ " + std::to_string(flip),
                                   std::move(changed));
            }
        }
    }
    const std::vector<MemberDecl> guidMembers = {
        Prim("m_Value0", PrimitiveType::UInt32), Prim("m_Value1", PrimitiveType::UInt32),
        Prim("m_Value2", PrimitiveType::UInt32), Prim("m_Value3", PrimitiveType::UInt32)};
    cases.emplace_back("Guid as written", GuidDefinedAs(guidMembers));
    std::vector<MemberDecl> signedMembers = guidMembers;
    signedMembers[2].primitive = PrimitiveType::Int32;
    cases.emplace_back("Guid with a signed member", GuidDefinedAs(signedMembers));
    std::vector<MemberDecl> renamed = guidMembers;
    renamed[3].name = "m_Value9";
    cases.emplace_back("Guid with a member renamed", GuidDefinedAs(renamed));
    cases.emplace_back("Guid with a member fewer",
                       GuidDefinedAs(std::vector<MemberDecl>(guidMembers.begin(), guidMembers.begin() + 3)));
    cases.emplace_back("Guid as written again", GuidDefinedAs(guidMembers));

    // Each case fresh, then all of them in turn on this thread, which keeps what each one taught it.
    std::vector<Outcome> fresh;
    for (const auto& [name, bytes] : cases) fresh.push_back(ReadFresh(bytes));
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < cases.size(); ++i) {
            SCOPED_TRACE(cases[i].first + (round == 0 ? "" : " (second round)"));
            const Outcome kept = Read(cases[i].second);
            EXPECT_EQ(kept.ok, fresh[i].ok);
            EXPECT_EQ(kept.error, fresh[i].error);
            EXPECT_TRUE(kept.again == fresh[i].again);
            EXPECT_EQ(kept.objects, fresh[i].objects);
        }
    }
}

} // namespace
} // namespace game
