// Recordings: what is written reads back bit for bit; broken files name their line.
#include "app/common/InputRecording.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace sawfly;
namespace fs = std::filesystem;

namespace {

// Checks InputRecorder and ReadRecording against real files in a temporary folder. One test writes
// a recording and reads it back, comparing each field exactly. The others put hand-made text, a
// FIFO or a folder in the reader's way and expect it to return false with an error that starts
// with the path and a line number counted from 1. The fixture makes the folder before each test
// and deletes it afterwards, so file names need only be unique within a test.
struct RecordingFile : ::testing::Test {
    // The process id keeps test processes that run at the same time out of each other's folder;
    // tests within one process reuse the path in turn.
    fs::path dir = fs::temp_directory_path() / ("sawfly-recording-" + std::to_string(getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
    std::string Write(const std::string& name, const std::string& text) {
        std::string path = (dir / name).string();
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before the path is returned. Binary mode keeps the line ends
        // exactly as given.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // A recording that must be refused, naming `line` and saying `says`.
    struct Refused {
        // Serves both as the file's stem and as the label on a failed check.
        const char* name;
        std::string text;
        // Counted from 1. A fault found at the end of the file is put on the line after the last
        // one.
        int line;
        const char* says;
    };
    // Every case gets its own file, Recording and error string, and the checks are non-fatal, so
    // one failing case does not hide those after it.
    void ExpectRefused(const std::vector<Refused>& cases) {
        for (const Refused& c : cases) {
            std::string path = Write(std::string(c.name) + ".jsonl", c.text);
            Recording r;
            std::string error;
            EXPECT_FALSE(ReadRecording(path, r, error)) << c.name;
            EXPECT_EQ(error.rfind(path + ":" + std::to_string(c.line) + ": ", 0), 0u)
                << c.name << ": " << error;
            EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
        }
    }
};

const std::string kHeader = "{\"recording\":\"sawfly\",\"version\":1,\"seed\":5,\"screen\":[1080,1920]}\n";

} // namespace

TEST_F(RecordingFile, WhatIsWrittenReadsBackBitForBit) {
    std::string path = (dir / "r.jsonl").string();
    // The values are picked to lose bits if printed too short: 1/3 and 1e-7 have no exact decimal
    // of a few digits, and 1919.999 lies just inside the screen. The source of -1 shows that
    // negative ids survive too.
    std::vector<InputEvent> fed = {
        {InputEvent::Type::TouchDown, 7001, {270.3f, 288.7f}, 0, true},
        {InputEvent::Type::TouchMove, 7001, {1.f / 3.f, 1e-7f}, 0, false},
        {InputEvent::Type::TouchUp, -1, {0, 1919.999f}, 0, false},
        {InputEvent::Type::MousePosition, 0, {12.5f, 13.25f}, 0, false},
        {InputEvent::Type::MouseButton, 0, {0, 0}, 2, true},
        {InputEvent::Type::Key, 0, {0, 0}, 41, false},
        {InputEvent::Type::Focus, 0, {0, 0}, 0, false},
    };
    {
        // The recorder must be gone before the file is read: nothing here closes it explicitly,
        // and a recording without its end line is refused as truncated.
        InputRecorder rec;
        std::string error;
        // The seed is above 2147483647, the largest signed 32-bit value, so passing it through an
        // int anywhere would show.
        ASSERT_TRUE(rec.Open(path, 4000000000u, {1080, 1920}, error)) << error;
        rec.WriteFrame(1.f / 60.f, {1080, 1920});
        for (const InputEvent& e : fed)
            rec.Keep(e);
        // Events kept since the previous WriteFrame go to the frame written next, so all seven
        // land in frame 1 and frame 0 stays empty.
        rec.WriteFrame(0.0123456789f, {1080, 1920});
        rec.WriteFrame(0.1f, {720, 1280}); // the window was resized
        // A step of zero is valid, unlike a negative one.
        rec.WriteFrame(0.f, {720, 1280});
    }
    Recording r;
    std::string error;
    ASSERT_TRUE(ReadRecording(path, r, error)) << error;
    EXPECT_EQ(r.seed, 4000000000u);
    EXPECT_EQ(r.screen, Vec2(1080, 1920));
    // Fatal, because the lines below index the frames; the same goes for the event count.
    ASSERT_EQ(r.frames.size(), 4u);
    EXPECT_TRUE(r.frames[0].events.empty());
    // Plain equality, not a tolerance: a replay has to get the very same float.
    EXPECT_EQ(r.frames[0].dt, 1.f / 60.f);
    EXPECT_EQ(r.frames[1].dt, 0.0123456789f);
    ASSERT_EQ(r.frames[1].events.size(), fed.size());
    for (size_t i = 0; i < fed.size(); ++i) {
        const InputEvent &a = fed[i], &b = r.frames[1].events[i];
        EXPECT_EQ(a.type, b.type) << i;
        EXPECT_EQ(a.position, b.position) << i;
        EXPECT_EQ(a.down, b.down) << i;
        EXPECT_EQ(a.code, b.code) << i;
        EXPECT_EQ(a.source, b.source) << i;
    }
    EXPECT_EQ(r.frames[1].screen, Vec2(1080, 1920));
    EXPECT_EQ(r.frames[2].screen, Vec2(720, 1280));
    EXPECT_EQ(r.frames[3].screen, Vec2(720, 1280));
}

TEST_F(RecordingFile, AMissingTruncatedOrForeignFileNamesItsLine) {
    const std::string frame0 = "{\"frame\":0,\"dt\":0.016}\n";
    const std::string end1 = "{\"end\":true,\"frames\":1}\n";
    ExpectRefused({
        {"empty", "", 1, "not a sawfly recording"},
        {"foreign", "level,score\n1,20\n", 1, "not a sawfly recording"},
        {"other-json", "{\"state\":\"PLAYING\"}\n", 1, "not a sawfly recording"},
        {"cut-line", kHeader + frame0 + "{\"frame\":1,\"ev", 3, "truncated"},
        {"no-end", kHeader + frame0, 3, "truncated"},
        {"end-count", kHeader + frame0 + "{\"end\":true,\"frames\":4}\n", 3, "frames"},
        {"skipped-frame", kHeader + frame0 + "{\"frame\":2,\"dt\":0.016}\n" + end1, 3, "frame 2"},
        {"unknown-event", kHeader + "{\"frame\":0,\"event\":\"wink\"}\n" + frame0 + end1, 2, "unknown event"},
        {"no-position", kHeader + "{\"frame\":0,\"event\":\"touch_down\",\"source\":1}\n" + frame0 + end1, 2,
         "\"x\""},
        {"bad-dt", kHeader + "{\"frame\":0,\"dt\":-1}\n" + end1, 2, "dt"},
        {"broken-middle", kHeader + "not json\n" + frame0 + end1, 2, "broken"},
        {"broken-at", kHeader + "{\"frame\":0,\"dt\":}\n" + end1, 2, "column 17: syntax error"},
        // One reading of a line, not the last of two.
        {"repeated-key", kHeader + "{\"frame\":0,\"dt\":0.016,\"dt\":0.5}\n" + end1, 2,
         "duplicate key at /dt"},
        {"repeated-header-key",
         "{\"recording\":\"sawfly\",\"version\":1,\"seed\":5,\"seed\":6,\"screen\":[1080,1920]}\n" + frame0 +
             end1,
         1, "duplicate key at /seed"},
        {"after-end", kHeader + frame0 + end1 + frame0, 4, "follow"},
    });
    Recording r;
    std::string error;
    std::string missing = (dir / "nowhere.jsonl").string();
    EXPECT_FALSE(ReadRecording(missing, r, error));
    EXPECT_EQ(error.rfind(missing + ":1: ", 0), 0u) << error;
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

TEST_F(RecordingFile, NumbersOutOfTheirRangeNameTheirLine) {
    const std::string frame0 = "{\"frame\":0,\"dt\":0.016}\n";
    const std::string end1 = "{\"end\":true,\"frames\":1}\n";
    auto header = [](const std::string& fields) { return "{\"recording\":\"sawfly\"," + fields + "}\n"; };
    auto event = [](const std::string& fields) { return "{\"frame\":0," + fields + "}\n"; };
    const std::string screen = "\"screen\":[1080,1920]";
    ExpectRefused({
        {"version-huge", header("\"version\":1e300,\"seed\":5," + screen) + frame0 + end1, 1, "version"},
        {"version-fraction", header("\"version\":1.9,\"seed\":5," + screen) + frame0 + end1, 1, "version"},
        {"version-wraps", header("\"version\":4294967297,\"seed\":5," + screen) + frame0 + end1, 1,
         "version"},
        {"seed-wraps", header("\"version\":1,\"seed\":18446744073709551615," + screen) + frame0 + end1, 1,
         "seed"},
        {"screen-huge", header("\"version\":1,\"seed\":5,\"screen\":[1e300,1920]") + frame0 + end1, 1,
         "screen"},
        {"screen-fraction", header("\"version\":1,\"seed\":5,\"screen\":[1080.5,1920]") + frame0 + end1, 1,
         "screen"},
        {"frame-screen-huge", kHeader + "{\"frame\":0,\"dt\":0.016,\"screen\":[720,1e300]}\n" + end1, 2,
         "screen"},
        {"dt-huge", kHeader + "{\"frame\":0,\"dt\":1e300}\n" + end1, 2, "dt"},
        {"x-huge",
         kHeader + event("\"event\":\"touch_down\",\"source\":1,\"x\":1e300,\"y\":5") + frame0 + end1, 2,
         "\"x\""},
        {"x-off-screen",
         kHeader + event("\"event\":\"touch_down\",\"source\":1,\"x\":1081,\"y\":5") + frame0 + end1, 2,
         "\"x\""},
        {"y-below-screen", kHeader + event("\"event\":\"mouse_position\",\"x\":5,\"y\":-0.5") + frame0 + end1,
         2, "\"y\""},
        // A touch belongs to the screen of its own frame, resized or not.
        {"x-off-resized",
         kHeader + event("\"event\":\"touch_move\",\"source\":1,\"x\":1000,\"y\":5") +
             "{\"frame\":0,\"dt\":0.016,\"screen\":[720,1280]}\n" + end1,
         2, "\"x\""},
        {"source-wraps",
         kHeader + event("\"event\":\"touch_up\",\"source\":18446744073709551615,\"x\":1,\"y\":1") + frame0 +
             end1,
         2, "source"},
        {"key-wraps", kHeader + event("\"event\":\"key\",\"code\":4294967297,\"down\":true") + frame0 + end1,
         2, "code"},
        {"key-unknown", kHeader + event("\"event\":\"key\",\"code\":100000,\"down\":true") + frame0 + end1, 2,
         "code"},
        {"button-unknown",
         kHeader + event("\"event\":\"mouse_button\",\"code\":3,\"down\":true") + frame0 + end1, 2, "code"},
        {"frame-fraction", kHeader + "{\"frame\":0.5,\"dt\":0.016}\n" + end1, 2, "frame"},
        {"end-wraps", kHeader + frame0 + "{\"end\":true,\"frames\":18446744073709551617}\n", 3, "frames"},
    });
    // At the edges of the screen, and a resized frame's touches on its new screen, are fine.
    std::string good = Write(
        "edges.jsonl", kHeader + event("\"event\":\"touch_down\",\"source\":1,\"x\":1080,\"y\":0") +
                           event("\"event\":\"mouse_position\",\"x\":0,\"y\":1920") +
                           event("\"event\":\"key\",\"code\":1,\"down\":true") + frame0 +
                           "{\"frame\":1,\"event\":\"touch_up\",\"source\":1,\"x\":720,\"y\":1280}\n" +
                           "{\"frame\":1,\"dt\":0.016,\"screen\":[720,1280]}\n{\"end\":true,\"frames\":2}\n");
    // The limits are inclusive: x of 1080 and y of 1920 pass here, while 1081 and -0.5 are refused
    // above.
    Recording r;
    std::string error;
    EXPECT_TRUE(ReadRecording(good, r, error)) << error;
}

TEST_F(RecordingFile, OnlyARegularFileIsRead) {
    // A FIFO would block the reader until a writer came; a folder never holds a recording.
    std::string fifo = (dir / "fifo.jsonl").string();
    // Fatal, because without the FIFO the loop would meet a missing path, which has a different
    // error.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, dir.string()}) {
        Recording r;
        std::string error;
        EXPECT_FALSE(ReadRecording(path, r, error)) << path;
        EXPECT_EQ(error.rfind(path + ":1: ", 0), 0u) << error;
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    }
}
