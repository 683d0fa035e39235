/*
 * Tests the two receivers of game events behind IAnalytics, a JSON-lines file writer and an
 * in-memory recorder, by sending both the same short level sequence. The file tests read the log
 * back from disk and parse it, so they see what another reader would find, not what the writer
 * believes it wrote. Further tests put something other than a plain file at the log's path, where
 * the writer must log one line and let the game's calls return, and fill the log past its size to
 * follow the move to the old file.
 */
#include "platform/services/AnalyticsRecorder.h"
#include "platform/services/JsonLinesAnalytics.h"

#include "platform/prefs/TempDir.h"
#include "platform/services/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <fstream>
#include <iterator>

namespace sawfly {
namespace {

// A file that cannot be opened gives an empty vector, so check the size before indexing.
// json::parse throws on a line that is not complete JSON, so a torn line or two events run
// together fail the test.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<nlohmann::json> out;
    for (std::string line; std::getline(in, line);)
        out.push_back(nlohmann::json::parse(line));
    return out;
}

// The game's sequence for a completed level, as the controller sends it.
void PlayLevel(IAnalytics& a) {
    // One initialize and five events: the file gets six lines, while the recorder counts this call
    // apart and stores five.
    a.Initialize();
    a.ProgressionEvent(ProgressionStatus::Start, "4", std::nullopt);
    a.ProgressionEvent(ProgressionStatus::Complete, "Level 4", 120);
    a.DesignEvent("Level4:Win:Stars", 2);
    // The score is a real 0 here, unlike the nullopt of the Start event; both receivers must keep
    // the two apart.
    a.ProgressionEvent(ProgressionStatus::Fail, "Level 5", 0);
    a.DesignEvent("Level5:Lose:Stars", 0.1f);
}

TEST(JsonLinesAnalytics, WritesOneObjectPerEventInOrder) {
    testing::TempDir dir;
    // Nothing in the test creates deep/er, so the lines can appear only if the writer makes the
    // parent folders.
    const auto file = dir / "deep/er/analytics.jsonl";
    JsonLinesAnalytics analytics(file);
    PlayLevel(analytics);

    auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 6u);
    for (auto& l : lines) {
        EXPECT_EQ(l["session"], analytics.session());
        EXPECT_TRUE(l["time"].get<std::string>().ends_with("Z"));
    }
    EXPECT_EQ(lines[0]["event"], "initialize");
    EXPECT_EQ(lines[1]["event"], "progression");
    EXPECT_EQ(lines[1]["status"], "Start");
    EXPECT_EQ(lines[1]["name"], "4");
    EXPECT_FALSE(lines[1].contains("score")); // no score, no field
    EXPECT_EQ(lines[2]["status"], "Complete");
    EXPECT_EQ(lines[2]["name"], "Level 4");
    EXPECT_EQ(lines[2]["score"], 120);
    EXPECT_EQ(lines[3]["event"], "design");
    EXPECT_EQ(lines[3]["name"], "Level4:Win:Stars");
    // JSON numbers compare by value, so this holds whether the line says 2 or 2.0.
    EXPECT_EQ(lines[3]["value"], 2.0);
    EXPECT_EQ(lines[4]["status"], "Fail");
    EXPECT_EQ(lines[4]["score"], 0);
    EXPECT_EQ(lines[5]["value"], 0.1); // the float's shortest form, not 0.10000000149…
}

TEST(JsonLinesAnalytics, AppendsAcrossRunsAndEachEventIsInTheFileAtOnce) {
    testing::TempDir dir;
    const auto file = dir / "analytics.jsonl";
    std::string first;
    {
        // The block closes this writer before run2 opens the same path, like two starts of the
        // game one after the other.
        JsonLinesAnalytics run1(file);
        first = run1.session();
        run1.Initialize();
        run1.DesignEvent("a", 1);
        EXPECT_EQ(ReadLines(file).size(), 2u); // while the writer is still open
    }
    JsonLinesAnalytics run2(file);
    // The tab and quotes must be escaped or the line would not parse, and the two bytes of the
    // UTF-8 letter must come back unchanged.
    run2.DesignEvent("tab\t\"quote\" \xC3\xA9", 3); // before Initialize: still written
    auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["session"], first);
    EXPECT_NE(lines[2]["session"], first);
    EXPECT_EQ(lines[2]["name"], "tab\t\"quote\" \xC3\xA9");
}

TEST(JsonLinesAnalytics, UnwritableFileLogsOnceAndPlayGoesOn) {
    testing::TempDir dir;
    std::filesystem::create_directories(dir / "analytics.jsonl"); // a folder where the file should be
    // The capture starts before the writer is built, so a message from the constructor would be
    // counted as well as one from a later call.
    LogCapture log;
    JsonLinesAnalytics analytics(dir / "analytics.jsonl");
    // Six calls reach a writer that cannot open its file, yet the count below is one: the failure
    // is not logged again for each event.
    PlayLevel(analytics);
    EXPECT_EQ(log.Count("analytics: cannot open"), 1u);
}

// The log is never written through a link or into a pipe another program set in its place.
TEST(JsonLinesAnalytics, ASymlinkOrPipeInPlaceOfTheLogIsRefused) {
    testing::TempDir dir;
    const auto target = dir / "elsewhere.txt";
    { std::ofstream(target) << "keep\n"; }
    std::filesystem::create_symlink(target, dir / "analytics.jsonl");
    // Nobody reads from this pipe. An ordinary blocking open for writing would wait for a reader,
    // so the test would hang instead of failing.
    ASSERT_EQ(mkfifo((dir / "pipe.jsonl").c_str(), 0600), 0);
    const struct {
        const char* file;
        const char* why;
    } cases[] = {{"analytics.jsonl", "symbolic link"}, {"pipe.jsonl", "not a plain file"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        LogCapture log;
        JsonLinesAnalytics analytics(dir / c.file);
        PlayLevel(analytics);
        EXPECT_EQ(log.Count("analytics: cannot open"), 1u);
        EXPECT_TRUE(log.Contains(c.why));
    }
    // Read under its own name: an event written through the link would show up after "keep".
    std::ifstream in(target);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "keep\n");
}

TEST(JsonLinesAnalytics, ALogWithAnotherLinkIsRefusedAndTheLinkedFileStays) {
    testing::TempDir dir;
    const auto other = dir / "someone-elses.txt";
    { std::ofstream(other) << "keep\n"; }
    // A hard link is a plain file under a second name, so the file type does not give it away;
    // only the link count of 2 does.
    std::filesystem::create_hard_link(other, dir / "analytics.jsonl");
    LogCapture log;
    JsonLinesAnalytics analytics(dir / "analytics.jsonl");
    PlayLevel(analytics);
    EXPECT_EQ(log.Count("analytics: cannot open"), 1u);
    EXPECT_TRUE(log.Contains("2 links")) << (log.lines().empty() ? "" : log.lines().front());
    std::ifstream in(other);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "keep\n");
}

TEST(JsonLinesAnalytics, PastItsSizeTheLogMovesToOneOldFileAndStartsAgain) {
    testing::TempDir dir;
    const auto file = dir / "analytics.jsonl";
    const auto old = dir / "analytics.jsonl.1";
    const size_t limit = 2000;
    JsonLinesAnalytics analytics(file, limit);
    int events = 0;
    // Writes until the old file appears. The cap of 100 events turns a log that does not rotate
    // into a failure instead of an endless loop.
    while (!std::filesystem::exists(old)) {
        analytics.DesignEvent("Level" + std::to_string(events) + ":Win:Stars", 3);
        ASSERT_LT(++events, 100) << "never rotated";
    }
    EXPECT_LE(std::filesystem::file_size(old), limit);
    EXPECT_EQ(ReadLines(file).size(), 1u) << "the event that did not fit starts the new file";
    // No event is lost in the move: if the 15th event sets it off, the old file holds 14 lines and
    // the new one holds 1.
    EXPECT_EQ(ReadLines(old).size() + 1, static_cast<size_t>(events));
    // Rotated again and again: one old file only, the oldest events gone.
    for (int more = 0; ReadLines(old).front()["name"] != "again"; ++more) {
        // The new file began with a Level event, so the second rotation still leaves a Level line
        // at the front of the old file. Only the third puts "again" there, which shows that the
        // old file was replaced and not added to.
        analytics.DesignEvent("again", 1);
        ASSERT_LT(more, 300) << "never rotated again";
    }
    EXPECT_LE(std::filesystem::file_size(old), limit);
    EXPECT_LE(std::filesystem::file_size(file), limit);
    EXPECT_FALSE(std::filesystem::exists(dir / "analytics.jsonl.2"));

    // Another writer's rotation is followed: a second writer on the same file goes on in
    // the new file, not in the old one.
    JsonLinesAnalytics second(file, limit);
    second.DesignEvent("second", 1);
    // Taking the file away makes analytics start a new one at the same path, as a rotation would.
    // The second writer must then notice that the path names another file; otherwise only "after"
    // would be found below.
    std::filesystem::remove(file);
    analytics.DesignEvent("after", 1);
    second.DesignEvent("second after", 1);
    auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["name"], "second after");
}

TEST(AnalyticsRecorder, KeepsEventsInOrderForWholeEventComparison) {
    AnalyticsRecorder rec;
    PlayLevel(rec);
    EXPECT_EQ(rec.initializeCount, 1);
    const std::vector<AnalyticsEvent> expected = {
        AnalyticsEvent::Progression(ProgressionStatus::Start, "4"),
        AnalyticsEvent::Progression(ProgressionStatus::Complete, "Level 4", 120),
        AnalyticsEvent::Design("Level4:Win:Stars", 2),
        AnalyticsEvent::Progression(ProgressionStatus::Fail, "Level 5", 0),
        AnalyticsEvent::Design("Level5:Lose:Stars", 0.1f),
    };
    // Compares kind, name and number together, so an extra, missing or swapped event fails as well
    // as a wrong value.
    EXPECT_EQ(rec.events, expected);
    // A score of 0 is a score, not a missing one.
    EXPECT_NE(rec.events[3], AnalyticsEvent::Progression(ProgressionStatus::Fail, "Level 5"));
    std::ostringstream os;
    os << rec.events[1] << " " << rec.events[2];
    EXPECT_EQ(os.str(), "Progression(Complete, \"Level 4\", 120) Design(\"Level4:Win:Stars\", 2)");
    rec.Clear();
    EXPECT_TRUE(rec.events.empty());
}

} // namespace
} // namespace sawfly
