#include "app/common/GameSession.h"
#include "app/common/ProgramOptions.h"

#include <cstdio>
#include <iostream>

using namespace sawfly;

int main(int argc, char** argv) {
    OptionsParse parsed = ParseProgramOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::cerr << "sawfly: " << parsed.error << "\n" << ProgramUsage();
        return 2;
    }
    const ProgramOptions& o = parsed.options;
    if (o.help) {
        std::cout << ProgramUsage();
        return 0;
    }
    if (!o.headless) {
        std::cerr << "sawfly: this build has no window yet; run it headless, for example:\n"
                     "  sawfly --headless --frames 600\n";
        return 1;
    }
    GameSession session(o);
    if (!session.Start()) {
        std::cerr << "sawfly: " << session.error() << "\n";
        return 1;
    }
    for (int i = 0; i < o.frames; ++i) {
        session.Frame(1.f / 60.f);
        if (session.Failed()) {
            std::cerr << "sawfly: " << session.error() << "\n";
            return 1;
        }
    }
    std::cout << session.Summary() << "\n";
    return 0;
}
