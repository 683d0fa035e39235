#pragma once
#include "platform/input/Input.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace sawfly {

// A recording is JSON lines: a header, then for each frame the input events fed before it
// and the frame's own line with its time step, then an end line.
//
//     {"recording":"sawfly","version":1,"seed":3,"screen":[1080,1920]}
//     {"frame":0,"event":"touch_down","source":7001,"x":540,"y":576}
//     {"frame":0,"dt":0.01666666753590107}
//     ...
//     {"end":true,"frames":600}
//
// A frame line carries "screen" when the screen size changed since the line before.
struct RecordedFrame {
    float dt = 0;
    Vec2 screen{0};
    std::vector<InputEvent> events;
};

struct Recording {
    std::uint32_t seed = 0;
    Vec2 screen{0};
    std::vector<RecordedFrame> frames;
};

// Reads a whole recording. False when the file is missing, no regular file, truncated or
// no recording, with `error` naming the file and the line ("FILE:LINE: what"). Numbers must
// be in their range: whole numbers where they count something, a screen of whole pixels,
// time steps of 0 to 1 s, and every position finite and on the screen of its frame. Each line
// is read by ParseJson, so a key written twice in a line is refused.
bool ReadRecording(const std::string& path, Recording& out, std::string& error);
// The same from the recording's text; `name` stands for the file in the errors.
bool ParseRecording(std::string_view text, const std::string& name, Recording& out, std::string& error);

class InputRecorder {
  public:
    // False, with `error`, when the file cannot be written.
    bool Open(const std::string& path, std::uint32_t seed, Vec2 screen, std::string& error);
    bool isOpen() const { return out_.is_open(); }
    // An event fed to Input; it belongs to the next frame written.
    void Keep(const InputEvent& event) { pending_.push_back(event); }
    // Writes the events kept since the last frame, then the frame's line.
    void WriteFrame(float deltaTime, Vec2 screen);
    // Writes the end line and closes the file.
    void Close();
    ~InputRecorder();

  private:
    std::ofstream out_;
    std::string path_;
    std::vector<InputEvent> pending_;
    std::uint64_t frame_ = 0;
    Vec2 screen_{0};
};

} // namespace sawfly
