/*
 * Turns the command line into one outcome: a usage error with status 2, help or version text with
 * status 0, a report, or the game itself on a steady clock.
 */
#include "app/common/FrameClock.h"
#include "app/common/Program.h"
#include "app/common/ProgramOptions.h"
#include "app/report/ReportRunner.h"
#include "platform/services/Log.h"

#include <iostream>

using namespace sawfly;

int main(int argc, char** argv) {
    OptionsParse parsed = ParseProgramOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::cerr << "sawfly: " << parsed.error << "\n" << ProgramUsage();
        return 2;
    }
    if (parsed.options.help) {
        std::cout << ProgramUsage();
        return 0;
    }
    if (parsed.options.version) {
        std::cout << "sawfly " << SAWFLY_VERSION << "\n";
        return 0;
    }
    // Set before the report or the game starts, so that both log at the chosen level.
    Log::SetDebug(parsed.options.verbose);
    if (!parsed.options.report.empty())
        return RunReport(parsed.options);
    SteadyFrameClock clock;
    return RunSawfly(parsed.options, clock);
}
