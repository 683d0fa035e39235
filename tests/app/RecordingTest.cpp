// Recordings: what is written reads back bit for bit; broken files name their line.
#include "app/common/InputRecording.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace sawfly;
namespace fs = std::filesystem;

namespace {

struct RecordingFile : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("sawfly-recording-" + std::to_string(getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
    std::string Write(const std::string& name, const std::string& text) {
        std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
};

const std::string kHeader = "{\"recording\":\"sawfly\",\"version\":1,\"seed\":5,\"screen\":[1080,1920]}\n";

} // namespace

TEST_F(RecordingFile, WhatIsWrittenReadsBackBitForBit) {
    std::string path = (dir / "r.jsonl").string();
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
        InputRecorder rec;
        std::string error;
        ASSERT_TRUE(rec.Open(path, 4000000000u, {1080, 1920}, error)) << error;
        rec.WriteFrame(1.f / 60.f, {1080, 1920});
        for (const InputEvent& e : fed)
            rec.Keep(e);
        rec.WriteFrame(0.0123456789f, {1080, 1920});
        rec.WriteFrame(0.1f, {720, 1280}); // the window was resized
        rec.WriteFrame(0.f, {720, 1280});
    }
    Recording r;
    std::string error;
    ASSERT_TRUE(ReadRecording(path, r, error)) << error;
    EXPECT_EQ(r.seed, 4000000000u);
    EXPECT_EQ(r.screen, Vec2(1080, 1920));
    ASSERT_EQ(r.frames.size(), 4u);
    EXPECT_TRUE(r.frames[0].events.empty());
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
    struct Case {
        const char* name;
        std::string text;
        int line;
        const char* says;
    } cases[] = {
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
        {"after-end", kHeader + frame0 + end1 + frame0, 4, "follow"},
    };
    for (const Case& c : cases) {
        std::string path = Write(std::string(c.name) + ".jsonl", c.text);
        Recording r;
        std::string error;
        EXPECT_FALSE(ReadRecording(path, r, error)) << c.name;
        EXPECT_EQ(error.rfind(path + ":" + std::to_string(c.line) + ": ", 0), 0u) << c.name << ": " << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    }
    Recording r;
    std::string error;
    std::string missing = (dir / "nowhere.jsonl").string();
    EXPECT_FALSE(ReadRecording(missing, r, error));
    EXPECT_EQ(error.rfind(missing + ":1: ", 0), 0u) << error;
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}
