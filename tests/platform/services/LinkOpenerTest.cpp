/*
 * Tests which URLs may be opened and how an accepted one reaches the system's opener program. A
 * table covers the check itself, and the recorder and the launcher then show that a refused URL
 * returns false and leaves a log line. For the launcher, a small shell script in a temporary
 * folder takes the place of the real program and writes down its arguments, so the tests compare
 * what the child process received.
 */
#include "platform/services/LinkRecorder.h"
#include "platform/services/XdgLinkOpener.h"

#include "platform/prefs/TempDir.h"
#include "platform/services/Log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace sawfly {
namespace {

namespace fs = std::filesystem;

TEST(LinkOpener, AcceptsOnlyWebLinks) {
    struct Case {
        const char* url;
        bool ok;
    };
    const Case cases[] = {
        {"https://example.com/game?id=1&x=2", true},
        {"http://example.com", true},
        {"HTTPS://Example.com/", true},
        {"https://a/$(rm${IFS}-rf${IFS}~);`id`|x'\"", true}, // odd but harmless: it is one argument
        {"", false},
        {"example.com", false},
        {"ftp://example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:a@b.c", false},
        {"--help", false},
        {"https://", false},
        {"https:///path", false},
        {"https://a b", false},
        {"https://a\nb", false},
        {" https://a", false},
        {"httpx://a", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsWebURL(c.url), c.ok) << c.url;
}

TEST(LinkRecorder, RecordsOpenedAndRefusedWithALogLine) {
    LinkRecorder rec;
    LogCapture log;
    EXPECT_TRUE(rec.OpenURL("https://example.com/a"));
    EXPECT_FALSE(rec.OpenURL("file:///etc/passwd"));
    EXPECT_EQ(rec.opened, std::vector<std::string>{"https://example.com/a"});
    EXPECT_EQ(rec.refused, std::vector<std::string>{"file:///etc/passwd"});
    // Two calls but one line: the link that was opened is not logged.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("file:///etc/passwd"), std::string::npos);
}

// A stand-in for xdg-open that writes its arguments, one per line, to a file.
class FakeOpener {
  public:
    FakeOpener() : script_(dir_ / "fake-xdg-open"), out_(dir_ / "args") {
        // The script writes the argument count and then the arguments. It fills args.tmp and
        // renames it last, because the test polls for args and must not read it half written.
        std::ofstream(script_) << "#!/bin/sh\n"
                                  "{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \""
                               << out_.string() << ".tmp\"\nmv \"" << out_.string() << ".tmp\" \""
                               << out_.string() << "\"\n";
        // The stream creates the file without the right to execute, so it could not be started
        // before this.
        fs::permissions(script_, fs::perms::owner_all);
    }
    const fs::path& script() const { return script_; }
    const fs::path& dir() const { return dir_.path(); }
    // The arguments it was started with; empty if it did not run within a few seconds.
    std::vector<std::string> WaitForArgs() const {
        // At most 500 waits of 10 ms, about 5 seconds. After that the open below fails and the
        // result is empty.
        for (int i = 0; i < 500 && !fs::exists(out_); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(out_);
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);)
            lines.push_back(l);
        return lines;
    }
    bool Ran() const { return fs::exists(out_); }

  private:
    // Must stay above the two paths: members are initialised in declaration order, and both paths
    // are built from it.
    testing::TempDir dir_;
    fs::path script_, out_;
};

TEST(XdgLinkOpener, PassesTheUrlAsOneArgumentWithoutAShell) {
    FakeOpener fake;
    XdgLinkOpener opener(fake.script().string());
    // Appears only if a shell expands the URL and runs its touch. ${IFS} takes the place of the
    // space, which the URL check would refuse.
    const fs::path marker = fake.dir() / "pwned";
    const std::string url = "https://example.com/?q=$(touch${IFS}" + marker.string() + ");touch${IFS}" +
                            marker.string() + "&a='\"`id`|*";
    ASSERT_TRUE(opener.OpenURL(url));
    // The leading "1" is the argument count, so the URL arrived whole and not split at a special
    // character.
    EXPECT_EQ(fake.WaitForArgs(), (std::vector<std::string>{"1", url}));
    EXPECT_FALSE(fs::exists(marker));
}

TEST(XdgLinkOpener, RefusesOtherSchemesWithoutStartingAnything) {
    FakeOpener fake;
    XdgLinkOpener opener(fake.script().string());
    LogCapture log;
    EXPECT_FALSE(opener.OpenURL("file:///etc/passwd"));
    EXPECT_FALSE(opener.OpenURL("-x https://example.com"));
    EXPECT_EQ(log.Count("refused"), 2u);
    // A program starts in its own time, so one started by mistake gets a moment to leave its file
    // before the check.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(fake.Ran());
}

TEST(XdgLinkOpener, MissingProgramLogsAndReturnsFalse) {
    XdgLinkOpener opener("sawfly-no-such-program");
    LogCapture log;
    EXPECT_FALSE(opener.OpenURL("https://example.com"));
    EXPECT_EQ(log.Count("cannot start sawfly-no-such-program"), 1u);
}

} // namespace
} // namespace sawfly
