// libFuzzer target for the save-file reader: any input is either refused cleanly or read as a record
// that writes back and reads again to the very same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "game/persistence/NrbfReader.h"
#include "game/persistence/SaveCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> input(data, size);

    // The generic reader on its own, with every class allowed, walking every array it built.
    game::nrbf::Document doc;
    game::nrbf::ReadError error;
    if (game::nrbf::NrbfReader::Read(
            input, [](std::string_view) { return true; }, doc, error)) {
        for (const auto& object : doc.objects) {
            if (object.kind != game::nrbf::Object::Kind::Array) continue;
            game::nrbf::ElementCursor cursor(doc, object);
            game::nrbf::Value v;
            std::uint32_t n = 0;
            while (cursor.Next(v)) ++n;
            if (n != doc.ArrayOf(object).length) std::abort();
        }
    } else if (error.offset > size || error.reason.empty()) {
        std::abort();
    }

    game::AnySaveRecord record;
    if (!game::SaveCodec::DecodeAny(input, record, error)) {
        if (error.offset > size || error.reason.empty()) std::abort();
        return 0;
    }
    std::vector<std::uint8_t> written = game::SaveCodec::EncodeAny(record);
    game::AnySaveRecord again;
    if (!game::SaveCodec::DecodeAny(written, again, error)) std::abort();
    if (game::SaveCodec::EncodeAny(again) != written) std::abort();
    return 0;
}
