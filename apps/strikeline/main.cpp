/*
 * Turns the process arguments into options and passes them to RunGame, whose result becomes the
 * exit code. Help goes to stdout, while a parse error goes to stderr with the usage text after it.
 */
#include "apps/strikeline/CommandLine.h"
#include "apps/strikeline/Game.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // Starts at argv + 1 to leave out the program name.
    std::vector<std::string> args(argv + 1, argv + argc);
    strikeline::Options options;
    std::string error;
    switch (strikeline::CommandLine::Parse(args, options, error)) {
    case strikeline::ParseResult::Help:
        std::fputs(strikeline::CommandLine::Usage(), stdout);
        return strikeline::kExitOk;
    case strikeline::ParseResult::Error:
        std::fprintf(stderr, "strikeline: %s\n%s", error.c_str(), strikeline::CommandLine::Usage());
        return strikeline::kExitUsage;
    case strikeline::ParseResult::Run: break;
    }
    return strikeline::RunGame(options);
}
