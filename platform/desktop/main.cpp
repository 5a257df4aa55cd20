// lumora: the desktop program. See ProgramOptions::usage() for the command line.

#include "DesktopApp.h"
#include "ProgramOptions.h"

#include <cstdio>

int main(int argc, char** argv) {
    std::string error;
    std::optional<ProgramOptions> options = ProgramOptions::parse(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "lumora: %s\n%s", error.c_str(), ProgramOptions::usage());
        // A bad command line exits with 2 and shows the usage on standard error; asking for help
        // is a success, so the same text goes to standard output.
        return 2;
    }
    if (options->help) {
        std::fputs(ProgramOptions::usage(), stdout);
        return 0;
    }
    DesktopApp app(std::move(*options));
    return app.run();
}
