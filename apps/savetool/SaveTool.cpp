/*
 * Command-line access to save files: show one as JSON, build one from JSON, or check a folder of
 * them. SaveTool::Run picks the command by its word and argument count. Dump goes from bytes
 * through SaveCodec to SaveJson, and Write takes the same road backwards. Check decodes each save
 * and compares its record type with the one its file name calls for. Failures go to the error
 * stream, except for damaged files found by Check, which belong to its report. The commands return
 * kOk or kDamaged, and kUsage comes from Run alone.
 */
#include "apps/savetool/SaveTool.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "apps/savetool/SaveJson.h"
#include "game/persistence/SaveCodec.h"
#include "game/persistence/SaveFiles.h"

namespace savetool {
namespace {

// Printed both on request and after wrong arguments. It repeats the file names from ExpectedType
// and the layout from SaveJson, so a change to either has to be made here as well.
const char kHelp[] = R"(usage: savetool dump FILE
       savetool write JSON OUT
       savetool check DIR
       savetool --help

  dump FILE       print the record in save file FILE as JSON on standard output
  write JSON OUT  write save file OUT from the JSON in file JSON ("-" reads standard input)
  check DIR       read every .sdf file in data directory DIR and report each as ok or
                  damaged; the game's own files must hold their record type ("LevelsSystem"
                  LevelSaves, "AllPlayerData" PlayerInventory, "PlayerSettings"
                  GlobalPlayerSettingsData, a level's Guid text EpisodeData); what the game
                  left beside them (set-aside copies NAME.sdf.corrupt[.N], temporaries
                  NAME.sdf.tmp[.PID.N]) is listed too, and does not fail the check

Exit status: 0 done, 1 a damaged file or a failed operation (the reason and byte offset on
standard error), 2 wrong arguments.

JSON form (canonical; dump writes exactly this layout, write accepts any layout):
  {"type": RECORD_TYPE_NAME, "value": VALUE}
  RECORD_TYPE_NAME  LevelSaves, EpisodeData, SceneData, PlayerScore, ChangableObjectData,
                    GlobalPlayerSettingsData, ButtonsPositionsStruct, PlayerInventory,
                    PlayerWeaponData, PlayerAmmunitionData, PlayerBackpack,
                    PlayerAmmunitionClothes or Guid
  record            an object with its members in the declared order under their member
                    names, e.g. {"Sensitivity": 5, "SoundVolume": 1, ...}; every member is
                    required and no other is allowed
  Guid              {"m_Value0": n, "m_Value1": n, "m_Value2": n, "m_Value3": n}
  standard UUID     its lower-case hyphenated text, "00112233-4455-6677-8899-aabbccddeeff"
  vector            {"x": f, "y": f} / {"x": f, "y": f, "z": f}; quaternion {"x", "y", "z", "w"}
  list              an array
  dictionary        an array of [key, value] pairs in stored order
  attachment kind   its integer: Scope 0, Muzzle 1, Laser 2, Grip 3
  absent            null, for an empty optional member and an absent list or dictionary
  float             the shortest text that reads back to the same float32; "NaN",
                    "Infinity" and "-Infinity" as strings
  Two-space indentation, one member or element per line, a newline at the end.
)";

// True only with the bytes filled in. A missing file gets its own wording here, while for other
// failures the text set by SaveFiles::Read is passed on.
bool ReadFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error) {
    switch (game::SaveFiles::Read(path, bytes, error)) {
    case game::SaveFiles::ReadStatus::Ok: return true;
    case game::SaveFiles::ReadStatus::Missing: error = "no such file"; return false;
    case game::SaveFiles::ReadStatus::Failed: return false;
    }
    // Reached only for a status outside the three cases. Leaving out a default case lets compilers
    // warn when a new status is added.
    return false;
}

// The record type the game reads from a file of this name, when the name is one of its own.
const char* ExpectedType(const std::string& stem) {
    // The returned names must be spelled like the kRecordName of the record, since Check compares
    // the two as text. A null result means that the name sets no expectation, and a file of that
    // name may hold whichever record decodes.
    if (stem == "LevelsSystem") return "LevelSaves";
    if (stem == "AllPlayerData") return "PlayerInventory";
    if (stem == "PlayerSettings") return "GlobalPlayerSettingsData";
    // "0000000A 00000000 000000FF 00001000": a level's file.
    if (stem.size() == 35) {
        // 35 characters are four groups of eight hex digits and three spaces between them.
        bool hex = true;
        for (std::size_t i = 0; i < stem.size(); ++i) {
            // True at positions 8, 17 and 26, where the spaces belong.
            bool space = i % 9 == 8;
            // Lower-case digits do not count as a level's name. The test for lower case runs only
            // on characters already known to be hex digits.
            hex = hex && (space ? stem[i] == ' '
                                : std::isxdigit(static_cast<unsigned char>(stem[i])) && !std::islower(stem[i]));
        }
        if (hex) return "EpisodeData";
    }
    return nullptr;
}

// Returned as a string_view, so that comparing it with the C string from ExpectedType compares
// characters and not pointers.
std::string_view TypeName(const game::AnySaveRecord& record) {
    return std::visit([](const auto& r) { return game::RecordLayout<std::remove_cvref_t<decltype(r)>>::kRecordName; },
                      record);
}

// Nothing is printed on standard output unless the file was both read and decoded, so redirected
// output never holds half a record.
int Dump(const std::string& file, std::ostream& out, std::ostream& err) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!ReadFile(file, bytes, error)) {
        err << "savetool: " << file << ": cannot read: " << error << "\n";
        return SaveTool::kDamaged;
    }
    game::AnySaveRecord record;
    game::nrbf::ReadError readError;
    if (!game::SaveCodec::DecodeAny(bytes, record, readError)) {
        err << "savetool: " << file << ": damaged: " << readError.ToString() << "\n";
        return SaveTool::kDamaged;
    }
    out << SaveJson::Write(record);
    return SaveTool::kOk;
}

// The output file is touched only after the JSON has been read and encoded, so a mistake in the
// JSON leaves an existing save as it is.
int Write(const std::string& jsonFile, const std::string& outFile, std::ostream& err) {
    std::string text;
    if (jsonFile == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else {
        // Binary mode hands the text over byte for byte, without line ending conversion on
        // platforms that do it.
        std::ifstream in(jsonFile, std::ios::binary);
        if (!in) {
            err << "savetool: " << jsonFile << ": cannot read\n";
            return SaveTool::kDamaged;
        }
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    game::AnySaveRecord record;
    std::string error;
    if (!SaveJson::Read(text, record, error)) {
        err << "savetool: " << jsonFile << ": " << error << "\n";
        return SaveTool::kDamaged;
    }
    std::vector<std::uint8_t> bytes = game::SaveCodec::EncodeAny(record);
    if (!game::SaveFiles::WriteAtomically(outFile, bytes)) {
        err << "savetool: " << outFile << ": cannot be written\n";
        return SaveTool::kDamaged;
    }
    return SaveTool::kOk;
}

// Goes through the folder in two passes, first collecting names and then decoding. A damaged file
// does not stop the report; the remaining files are still checked.
int Check(const std::string& dir, std::ostream& out, std::ostream& err) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        err << "savetool: " << dir << ": not a directory\n";
        return SaveTool::kDamaged;
    }
    std::vector<fs::path> files;
    std::vector<std::string> leftovers; // "set-aside copy X" / "temporary X", reported after the saves
    // Uses the error code forms, so a folder that cannot be read ends the loop instead of
    // throwing. The reason stays in ec for the test after the loop.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        // Folders and other entries that are not regular files are left out, even if their name
        // ends like a save's.
        if (!it->is_regular_file(ec)) continue;
        const std::string name = it->path().filename().string();
        if (it->path().extension() == game::SaveFiles::kExtension) {
            files.push_back(it->path());
        } else if (const auto kind = game::SaveFiles::LeftoverOf(name); kind != game::SaveFiles::Leftover::None) {
            leftovers.push_back((kind == game::SaveFiles::Leftover::SetAsideCopy ? "set-aside copy " : "temporary ") +
                                name);
        }
    }
    // Tested before anything is printed, so a listing that broke off is not passed off as a full
    // report.
    if (ec) {
        err << "savetool: " << dir << ": " << ec.message() << "\n";
        return SaveTool::kDamaged;
    }
    // The order of a directory listing is unspecified; sorting makes two reports on the same
    // folder comparable.
    std::sort(files.begin(), files.end());
    // Changed only towards kDamaged, so one bad file decides the exit status whatever comes after
    // it.
    int status = SaveTool::kOk;
    for (const auto& path : files) {
        std::string name = path.filename().string();
        std::vector<std::uint8_t> bytes;
        std::string error;
        game::AnySaveRecord record;
        game::nrbf::ReadError readError;
        if (!ReadFile(path.string(), bytes, error)) {
            out << "damaged " << name << ": cannot read: " << error << "\n";
            status = SaveTool::kDamaged;
        } else if (!game::SaveCodec::DecodeAny(bytes, record, readError)) {
            out << "damaged " << name << ": " << readError.ToString() << "\n";
            status = SaveTool::kDamaged;
        } else if (const char* expected = ExpectedType(path.stem().string());
                   expected && TypeName(record) != expected) {
            // The file decoded without error but holds the wrong kind of record, such as
            // LevelSaves in a file named AllPlayerData.
            out << "damaged " << name << ": holds a " << TypeName(record) << ", the game reads a " << expected
                << " from this file\n";
            status = SaveTool::kDamaged;
        } else {
            out << "ok " << name << " (" << TypeName(record) << ")\n";
        }
    }
    // Sorting the finished lines also groups them, with set-aside copies before temporaries. They
    // leave the status alone.
    std::sort(leftovers.begin(), leftovers.end());
    for (const std::string& line : leftovers) out << line << "\n";
    return status;
}

} // namespace

const char* SaveTool::Help() { return kHelp; }

// The number of arguments is part of each match, so dump without a file or with two ends at the
// bottom: help on the error stream and kUsage. Asked for by --help or -h, the same text goes to
// standard output with kOk.
int SaveTool::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << kHelp;
        return kOk;
    }
    if (args.size() == 2 && args[0] == "dump") return Dump(args[1], out, err);
    if (args.size() == 3 && args[0] == "write") return Write(args[1], args[2], err);
    if (args.size() == 2 && args[0] == "check") return Check(args[1], out, err);
    err << kHelp;
    return kUsage;
}

} // namespace savetool
