#pragma once
#include <cassert>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Log.h"
#include "game/persistence/SaveCodec.h"
#include "game/persistence/SaveFiles.h"
#include "game/persistence/SaveWriter.h"

namespace game {

// The save store: one record of type T per file in the private data directory, written and read
// whole. The record is encoded on the calling thread (so a save holds the state of that moment) and
// the file is written by the one save-writer thread, in order. The path rule does not depend on T,
// so any store may delete a file that another one wrote.
template <class T>
class SaveSystem {
public:
    // Saves and waits: when it returns true the file is complete and in place. A failed write leaves
    // the previous file as it was and returns false (the reason is logged). Refused (false, logged)
    // for a record larger than a save file may hold and for a name whose file exists but could not
    // be read in this run.
    static bool Save(const std::string& fileName, const T& data) {
        if (!CheckName(fileName)) return false;
        return SaveWriter::WriteAndWait(GetFilePath(fileName), SaveCodec::Encode(data));
    }

    // Encodes data now and hands the bytes to the save writer; the file is written in the
    // background. done (may be empty) hears on the main thread, in a following frame or at the next
    // wait, whether the file was written. False (logged, done not called) when the save is refused
    // at once: a bad name, a record larger than a save file may hold, a file unreadable in this run.
    static bool SaveAsync(const std::string& fileName, const T& data, SaveWriter::Done done = {}) {
        if (!CheckName(fileName)) return false;
        std::vector<std::uint8_t> bytes = SaveCodec::Encode(data);
        std::string path = GetFilePath(fileName);
        if (!SaveFiles::CanWrite(path, bytes.size())) return false;
        SaveWriter::Enqueue(std::move(path), std::move(bytes), std::move(done));
        return true;
    }

    // The record, or empty when there is no file (a first start). A file whose bytes are not a
    // record is set aside as NAME.sdf.corrupt (or .corrupt.1, ...), logged, and treated as missing.
    // A file that exists but cannot be read at all is logged and left alone, Load is empty, and
    // saves under the name are refused for the rest of the run (ExistsButUnreadable says so).
    static std::optional<T> Load(const std::string& fileName) {
        if (!CheckName(fileName)) return std::nullopt;
        const std::string path = GetFilePath(fileName);
        SaveWriter::WaitFor(path);
        std::vector<std::uint8_t> bytes;
        std::string error;
        bool damaged = false;
        switch (SaveFiles::Read(path, bytes, error, &damaged)) {
        case SaveFiles::ReadStatus::Missing: return std::nullopt;
        case SaveFiles::ReadStatus::Failed:
            if (damaged) SaveFiles::SetAside(path, error);
            else SaveFiles::ReportUnreadable(path, error);
            return std::nullopt;
        case SaveFiles::ReadStatus::Ok: break;
        }
        T record{};
        nrbf::ReadError readError;
        if (!SaveCodec::Decode(bytes, record, readError)) {
            SaveFiles::SetAside(path, readError.ToString());
            return std::nullopt;
        }
        return record;
    }

    // Deletes the file (and a stale temporary one) if it exists; a missing file is not an error.
    static void DeleteSaveFile(const std::string& fileName) {
        if (!CheckName(fileName)) return;
        const std::string path = GetFilePath(fileName);
        SaveWriter::WaitFor(path);
        SaveFiles::Delete(path);
    }

    // Whether a Load in this run found the file there but could not read it (saves are refused).
    static bool ExistsButUnreadable(const std::string& fileName) {
        return SaveFiles::IsValidName(fileName) && SaveFiles::IsUnreadable(GetFilePath(fileName));
    }

    // The data directory + "/" + fileName + ".sdf".
    static std::string GetFilePath(const std::string& fileName) { return SaveFiles::PathFor(fileName); }

private:
    static bool CheckName(const std::string& fileName) {
        assert(SaveFiles::IsValidName(fileName) && "save file names are bare names");
        if (SaveFiles::IsValidName(fileName)) return true;
        engine::Log::Error("save file name '" + fileName + "' is not a bare file name");
        return false;
    }
};

} // namespace game
