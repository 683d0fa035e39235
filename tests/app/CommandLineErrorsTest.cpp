// Command lines that must be refused as usage errors (status 2) with a clear message.
#include "app/common/ProgramOptions.h"

#include "support/RunCommand.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

using Outcome = CommandOutcome;

// Checks the parser directly first, then runs the built programs through the shell, which also
// covers the exit status and the printed message.
TEST(CommandLineErrors, EmptyValuesAndMissingFoldersAreUsageErrors) {
    for (const char* option : {"--data-dir", "--content", "--screenshot"}) {
        auto parsed = sawfly::ParseProgramOptions({"--headless", "--frames", "1", option, ""});
        EXPECT_EQ(parsed.error, std::string("empty value for ") + option);
    }
    // 0.4 and 1.5 lie just outside the range, and 0.75x has a valid number with a tail. Every
    // ordered comparison with nan is false, so a check that only asks whether a value is too small
    // or too large would let it pass.
    for (const char* bad : {"0.4", "1.5", "x", "0.75x", "nan"}) {
        auto parsed = sawfly::ParseProgramOptions({"--render-scale", bad});
        EXPECT_EQ(parsed.error, std::string("bad value for --render-scale: ") + bad + " (auto, or 0.5 to 1)");
    }
    auto fixed = sawfly::ParseProgramOptions({"--render-scale", "0.75"});
    EXPECT_TRUE(fixed.error.empty());
    // Exact comparison works because 0.75 has an exact binary form.
    EXPECT_EQ(fixed.options.renderScale, 0.75f);
    EXPECT_FALSE(fixed.options.adaptiveScale);
    EXPECT_TRUE(sawfly::ParseProgramOptions({"--render-scale", "auto"}).options.adaptiveScale);
    const std::string bin = SAWFLY_BINARY_DIR;
    // Used by the --level 13 case, whose message depends on the content's level count: adding
    // levels to the content means changing that case.
    const std::string data = "/tmp/sawfly-cli-level-" + std::to_string(getpid());
    // In these commands '' reaches the program as an empty argument, which differs from leaving
    // the value out; --out is tried both ways.
    const struct {
        std::string command, message;
    } cases[] = {
        {bin + "/sawfly --headless --frames 1 --data-dir ''", "empty value for --data-dir"},
        {bin + "/sawfly-author --out", "--out needs a folder"},
        {bin + "/sawfly-author --out ''", "--out needs a folder"},
        {bin + "/sawfly --report out.html --runs 0", "bad value for --runs: 0"},
        {bin + "/sawfly --report out.html --jobs x", "bad value for --jobs: x"},
        {bin + "/sawfly --headless --autoplay --levels 1 --runs 2",
         "--runs, --jobs and --threads need --report"},
        {bin + "/sawfly --report out.html --frames 10", "--report plays every level itself"},
        {bin + "/sawfly --headless --frames 1 --level 0", "bad value for --level: 0"},
        {bin + "/sawfly --headless --frames 1 --level 13 --data-dir " + data,
         "--level 13: the content has 12 levels"},
        {bin + "/sawfly --headless --autoplay --levels 1 --skill pro", "bad value for --skill: pro"},
        {bin + "/sawfly --headless --frames 1 --skill novice", "--skill needs --autoplay or --report"},
        {bin + "/sawfly --headless --autoplay --levels 1 --skill novice,expert",
         "a list of them is for --report"},
        {bin + "/sawfly --headless --frames 1 --upgrades 11,1", "bad value for --upgrades: 11,1"},
        {bin + "/sawfly --headless --frames 1 --upgrades 3", "bad value for --upgrades: 3"},
    };
    for (const auto& c : cases) {
        Outcome r = RunCommand(c.command);
        EXPECT_EQ(r.status, 2) << c.command << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.command << "\n" << r.output;
        // The refusal must concern the value or the combination, not an option the program no
        // longer knows.
        EXPECT_EQ(r.output.find("unknown option"), std::string::npos) << c.command;
    }
    // Harmless if the refused run never created the folder: remove_all then removes nothing and
    // does not throw.
    std::filesystem::remove_all(data);
}

} // namespace
