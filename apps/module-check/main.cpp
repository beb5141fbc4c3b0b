/*
 * Passes the arguments after the program name to RunModuleCheck and exits with its result.
 */
#include "apps/module-check/ModuleCheck.h"

#include <iostream>

int main(int argc, char** argv) {
    return modulecheck::RunModuleCheck(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
