/*
 * Hands the command-line arguments, without the program name, to SaveTool::Run.
 */
#include <iostream>
#include <string>
#include <vector>

#include "apps/savetool/SaveTool.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return savetool::SaveTool::Run(args, std::cout, std::cerr);
}
