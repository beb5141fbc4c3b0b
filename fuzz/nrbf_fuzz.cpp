// libFuzzer target for the save-file reader: any input is either refused cleanly or read as a record
// that writes back and reads again to the very same bytes, and reads the same way a second time.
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
    const bool read = game::SaveCodec::DecodeAny(input, record, error);
    // The reader keeps class definitions between files: reading the same input again, now with
    // its own definitions kept, must give the very same answer.
    game::AnySaveRecord repeat;
    game::nrbf::ReadError repeatError;
    if (game::SaveCodec::DecodeAny(input, repeat, repeatError) != read) std::abort();
    if (!read) {
        if (error.offset > size || error.reason.empty()) std::abort();
        if (repeatError.offset != error.offset || repeatError.reason != error.reason) std::abort();
        return 0;
    }
    std::vector<std::uint8_t> written = game::SaveCodec::EncodeAny(record);
    // Compared as written (records compare floats by value, and a NaN equals nothing).
    if (game::SaveCodec::EncodeAny(repeat) != written) std::abort();
    game::AnySaveRecord again;
    if (!game::SaveCodec::DecodeAny(written, again, error)) std::abort();
    if (game::SaveCodec::EncodeAny(again) != written) std::abort();
    return 0;
}
