#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace savetool {

// The save-file tool for players and developers: dump, write and check save files.
class SaveTool {
public:
    static constexpr int kOk = 0;
    static constexpr int kDamaged = 1; // a damaged file or a failed operation
    static constexpr int kUsage = 2;   // wrong arguments

    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
    static const char* Help();
};

} // namespace savetool
