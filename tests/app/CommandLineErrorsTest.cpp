// Command lines that must be refused as usage errors (status 2) with a clear message.
#include "app/common/ProgramOptions.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

struct Outcome {
    int status = -1;
    std::string output;
};

Outcome Exec(const std::string& command) {
    Outcome r;
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p)
        return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
        r.output.append(buf.data(), n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

TEST(CommandLineErrors, EmptyValuesAndMissingFoldersAreUsageErrors) {
    for (const char* option : {"--data-dir", "--content", "--screenshot"}) {
        auto parsed = sawfly::ParseProgramOptions({"--headless", "--frames", "1", option, ""});
        EXPECT_EQ(parsed.error, std::string("empty value for ") + option);
    }
    const std::string bin = SAWFLY_BINARY_DIR;
    const struct {
        std::string command, message;
    } cases[] = {
        {bin + "/sawfly --headless --frames 1 --data-dir ''", "empty value for --data-dir"},
        {bin + "/sawfly-author --out", "--out needs a folder"},
        {bin + "/sawfly-author --out ''", "--out needs a folder"},
    };
    for (const auto& c : cases) {
        Outcome r = Exec(c.command);
        EXPECT_EQ(r.status, 2) << c.command << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.command << "\n" << r.output;
        EXPECT_EQ(r.output.find("unknown option"), std::string::npos) << c.command;
    }
}

} // namespace
