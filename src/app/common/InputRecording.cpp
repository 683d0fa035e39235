/*
 * Reads and writes recordings of the game's input as JSON lines. The recorder gathers events
 * through Keep, and WriteFrame puts them out ahead of the line of the frame they were fed to;
 * Close adds the frame count. ParseRecording goes the other way, one line at a time, holding
 * events until their frame line arrives and checking numbering, ranges and the end line. Both
 * directions share one name table and the same rules for which fields an event type carries, so a
 * change to either must suit both.
 */
#include "app/common/InputRecording.h"

#include "platform/io/JsonText.h"
#include "platform/io/RegularFile.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace sawfly {

namespace {

using Type = InputEvent::Type;

struct EventName {
    Type type;
    const char* name;
};
// Read in both directions, by NameOf when writing and by EventOf when reading. The names are part
// of the file format: renaming one makes existing recordings unreadable.
constexpr std::array<EventName, 7> kEventNames{{{Type::TouchDown, "touch_down"},
                                                {Type::TouchMove, "touch_move"},
                                                {Type::TouchUp, "touch_up"},
                                                {Type::MousePosition, "mouse_position"},
                                                {Type::MouseButton, "mouse_button"},
                                                {Type::Key, "key"},
                                                {Type::Focus, "focus"}}};

// A type absent from the table is written as "?", which EventOf refuses as an unknown event.
const char* NameOf(Type t) {
    for (const auto& e : kEventNames)
        if (e.type == t)
            return e.name;
    return "?";
}

// A float written as the double it converts to, so that it reads back bit for bit.
std::string Num(float v) {
    // The shortest form of a double takes at most 24 characters, so 32 always suffice. A float
    // step of 1/60 comes out as 0.01666666753590107. to_chars adds no terminating zero, hence the
    // end pointer below.
    std::array<char, 32> buf;
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), static_cast<double>(v));
    return std::string(buf.data(), r.ptr);
}

// These four tests decide which fields WriteFrame puts out. EventOf uses them too, except for the
// code, whose range differs between mouse buttons and keys.
bool HasPosition(Type t) {
    return t == Type::TouchDown || t == Type::TouchMove || t == Type::TouchUp || t == Type::MousePosition;
}
bool HasSource(Type t) {
    return t == Type::TouchDown || t == Type::TouchMove || t == Type::TouchUp;
}
bool HasCode(Type t) {
    return t == Type::MouseButton || t == Type::Key;
}
bool HasDown(Type t) {
    return t == Type::MouseButton || t == Type::Key || t == Type::Focus;
}

// Thrown by the field readers, which do not know where they are in the file. ParseRecording
// catches it and adds the name and line.
struct LineError {
    std::string what;
};

std::string Quoted(const char* key) {
    return std::string("\"") + key + "\"";
}

// A whole number written as one (1.0 or 1e3 is no integer here), within [lo, hi].
std::int64_t IntOf(const Json& j, const char* key, std::int64_t lo, std::int64_t hi) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer())
        throw LineError{Quoted(key) + " must be a whole number"};
    bool inRange;
    // The JSON library stores non-negative whole numbers as unsigned. They are compared as such,
    // because 18446744073709551615 read as a signed number would turn into -1 and could pass.
    if (it->is_number_unsigned()) { // 0 and above
        auto u = it->get<std::uint64_t>();
        // A negative hi must be ruled out before the cast, which would make it a huge bound. A lo
        // of 0 or less holds for any unsigned value, so it is not cast at all.
        inRange = hi >= 0 && u <= static_cast<std::uint64_t>(hi) &&
                  (lo <= 0 || u >= static_cast<std::uint64_t>(lo));
    } else {
        auto v = it->get<std::int64_t>();
        inRange = v >= lo && v <= hi;
    }
    if (!inRange)
        throw LineError{Quoted(key) + " is out of range (" + it->dump() + ")"};
    return it->get<std::int64_t>();
}

constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();

// A finite number that a float holds.
float FloatOf(const Json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number())
        throw LineError{Quoted(key) + " must be a number"};
    double v = it->get<double>();
    // Checked before the cast, since converting a double beyond float's range is undefined.
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
        throw LineError{Quoted(key) + " is out of range (" + it->dump() + ")"};
    return static_cast<float>(v);
}

// Whole numbers below this are far under 2^24, so a float holds them exactly.
constexpr double kMaxScreen = 100000;

// Whole numbers of pixels, 1 to 99999 each way.
Vec2 ScreenOf(const Json& j) {
    auto it = j.find("screen");
    if (it == j.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
        throw LineError{"\"screen\" must be [width, height]"};
    double w = (*it)[0].get<double>(), h = (*it)[1].get<double>();
    // Judges the value and not its spelling: 1080 and 1080.0 both pass, 1080.5 and 0 do not.
    auto fits = [](double v) { return v >= 1 && v < kMaxScreen && v == std::floor(v); };
    if (!fits(w) || !fits(h))
        throw LineError{"\"screen\" is out of range (" + it->dump() + "): whole pixels, 1 to 99999 each way"};
    return Vec2(static_cast<float>(w), static_cast<float>(h));
}

// The caller must have checked that "event" is present, because looking up a missing key in a
// const object is undefined.
InputEvent EventOf(const Json& j) {
    const auto& name = j["event"];
    if (!name.is_string())
        throw LineError{"\"event\" must be a name"};
    // The type is only a starting value; the table search replaces it or the line is refused.
    InputEvent e{Type::TouchDown};
    bool known = false;
    for (const auto& n : kEventNames)
        if (name.get<std::string>() == n.name) {
            e.type = n.type;
            known = true;
        }
    if (!known)
        throw LineError{"unknown event \"" + name.get<std::string>() + "\""};
    if (HasSource(e.type))
        e.source = IntOf(j, "source", kInt64Min, kInt64Max);
    if (HasPosition(e.type)) {
        e.position.x = FloatOf(j, "x");
        e.position.y = FloatOf(j, "y");
    }
    // Touch lines carry no "down", so it follows from the type: true for touch_down, false for
    // touch_move and touch_up. Types that do carry the field overwrite it below.
    e.down = e.type == Type::TouchDown; // as Input's own feed marks it
    if (e.type == Type::MouseButton)
        e.code = static_cast<int>(IntOf(j, "code", 0, Input::kMouseButtons - 1));
    // Key codes start at 1, so a key event with code 0 is refused.
    if (e.type == Type::Key)
        e.code = static_cast<int>(IntOf(j, "code", 1, static_cast<int>(KeyCode::Count) - 1));
    if (HasDown(e.type)) {
        auto it = j.find("down");
        if (it == j.end() || !it->is_boolean())
            throw LineError{"\"down\" must be true or false"};
        e.down = it->get<bool>();
    }
    return e;
}

// Why a position lies off the screen, or "".
std::string OffScreen(Vec2 p, Vec2 screen) {
    auto out = [](const char* key, float v, float size) {
        return Quoted(key) + " lies off the screen (" + Num(v) + ", the screen is 0 to " + Num(size) + ")";
    };
    // Both edges count as on the screen: x = 1080 is accepted at a width of 1080. Put as a negated
    // range, the test would also catch a NaN.
    if (!(p.x >= 0 && p.x <= screen.x))
        return out("x", p.x, screen.x);
    if (!(p.y >= 0 && p.y <= screen.y))
        return out("y", p.y, screen.y);
    return {};
}

// What the JSON reader found wrong with a line, placed by column: ": column 7: ...".
std::string WhyBroken(const JsonParseResult& r) {
    if (r.ok())
        return "";
    if (r.where.rfind("line 1, ", 0) == 0)
        return ": " + r.where.substr(8) + ": " + r.error;
    return ": " + r.error + " at " + r.where;
}

} // namespace

bool ReadRecording(const std::string& path, Recording& out, std::string& error) {
    out = Recording{};
    std::string text;
    if (std::string why = ReadRegularFile(path, text); !why.empty()) {
        error = path + ":1: cannot open the recording: " + why;
        return false;
    }
    return ParseRecording(text, path, out, error);
}

bool ParseRecording(std::string_view all, const std::string& name, Recording& out, std::string& error) {
    out = Recording{};
    int line = 0;
    auto fail = [&](const std::string& what) {
        error = name + ":" + std::to_string(line) + ": " + what;
        return false;
    };
    bool ended = false;
    RecordedFrame next;
    std::vector<int> eventLines; // of next.events, for a position found off the screen
    Vec2 screen{0};
    size_t at = 0;
    while (at < all.size()) {
        size_t nl = all.find('\n', at);
        bool cutOff = nl == std::string_view::npos; // the last line has no newline
        // For "a\nb" the first pass takes "a" and moves to 2; the second finds no newline, takes
        // "b" and ends the loop.
        std::string_view text = all.substr(at, cutOff ? std::string_view::npos : nl - at);
        at = cutOff ? all.size() : nl + 1;
        ++line;
        // Only spaces, tabs and carriage returns may follow the end line. Before it, even a blank
        // line is refused as broken.
        if (ended) {
            if (text.find_first_not_of(" \t\r") == std::string::npos)
                continue;
            return fail("nothing may follow the end line");
        }
        JsonParseResult parsed = ParseJson(text);
        if (!parsed.ok() || !parsed.value.is_object()) {
            if (line == 1)
                return fail("not a sawfly recording (the first line is no JSON object" + WhyBroken(parsed) +
                            ")");
            // A missing final newline is no error in itself. Only when the last line also fails to
            // parse is it reported as cut off.
            if (cutOff)
                return fail("the recording is truncated (its last line is cut off)");
            return fail("broken line (no JSON object" + WhyBroken(parsed) + ")");
        }
        const Json& j = parsed.value;
        try {
            if (line == 1) {
                auto tag = j.find("recording");
                if (tag == j.end() || *tag != "sawfly")
                    return fail("not a sawfly recording (no \"recording\": \"sawfly\" header)");
                if (auto version = IntOf(j, "version", kInt64Min, kInt64Max); version != 1)
                    return fail("unknown recording version " + std::to_string(version));
                // IntOf has limited the value to 32 bits, so the cast loses nothing.
                out.seed = static_cast<std::uint32_t>(IntOf(j, "seed", 0, 0xffffffffll));
                out.screen = screen = ScreenOf(j);
                continue;
            }
            if (j.contains("end")) {
                if (IntOf(j, "frames", kInt64Min, kInt64Max) != static_cast<std::int64_t>(out.frames.size()))
                    return fail("the end line counts " + j["frames"].dump() + " frames, the file holds " +
                                std::to_string(out.frames.size()));
                // Events still waiting here belong to a frame whose own line never came.
                if (!next.events.empty())
                    return fail("events after the last frame");
                ended = true;
                continue;
            }
            auto frame = IntOf(j, "frame", kInt64Min, kInt64Max);
            // Event lines and frame lines both carry the number of the frame being built, which
            // equals the count of finished ones. A lost, repeated or swapped frame therefore shows
            // up here.
            if (frame != static_cast<std::int64_t>(out.frames.size()))
                return fail("frame " + std::to_string(frame) + " where frame " +
                            std::to_string(out.frames.size()) + " was due");
            if (j.contains("event")) {
                next.events.push_back(EventOf(j));
                eventLines.push_back(line);
                continue;
            }
            next.dt = FloatOf(j, "dt");
            if (next.dt < 0 || next.dt > 1)
                return fail("\"dt\" must lie between 0 and 1 s");
            // Must come before the position check below, which measures events against this
            // frame's screen and not the one before.
            if (j.contains("screen"))
                screen = ScreenOf(j);
            next.screen = screen;
            // A frame's events were fed on its own screen.
            for (size_t i = 0; i < next.events.size(); ++i)
                if (HasPosition(next.events[i].type))
                    if (std::string why = OffScreen(next.events[i].position, screen); !why.empty()) {
                        line = eventLines[i];
                        return fail(why);
                    }
            out.frames.push_back(std::move(next));
            // The moved-from frame is replaced by a fresh one, and eventLines is emptied with it
            // so that their indexes keep matching.
            next = RecordedFrame{};
            eventLines.clear();
        } catch (const LineError& e) {
            return fail(e.what);
        } catch (const Json::exception& e) {
            return fail(e.what());
        }
    }
    if (line == 0) {
        line = 1;
        return fail("not a sawfly recording (the file is empty)");
    }
    if (!ended) {
        // Names the line where the end line was due: after 8 lines without one, the error says 9.
        ++line;
        return fail("the recording is truncated (no end line)");
    }
    return true;
}

bool InputRecorder::Open(const std::string& path, std::uint32_t seed, Vec2 screen, std::string& error) {
    path_ = path;
    // Binary mode keeps each newline a single character on every platform; an existing file is
    // overwritten.
    out_.open(path, std::ios::binary | std::ios::trunc);
    if (!out_) {
        error = "cannot write the recording " + path + ": " + std::strerror(errno);
        return false;
    }
    // Remembered so that WriteFrame leaves "screen" out until the size differs from the header's.
    screen_ = screen;
    out_ << "{\"recording\":\"sawfly\",\"version\":1,\"seed\":" << seed << ",\"screen\":[" << Num(screen.x)
         << "," << Num(screen.y) << "]}\n";
    return true;
}

// Events go out in the order they were kept. While no file is open nothing is written, and the
// kept events stay pending.
void InputRecorder::WriteFrame(float deltaTime, Vec2 screen) {
    if (!out_.is_open())
        return;
    for (const InputEvent& e : pending_) {
        out_ << "{\"frame\":" << frame_ << ",\"event\":\"" << NameOf(e.type) << "\"";
        if (HasSource(e.type))
            out_ << ",\"source\":" << e.source;
        if (HasPosition(e.type))
            out_ << ",\"x\":" << Num(e.position.x) << ",\"y\":" << Num(e.position.y);
        if (HasCode(e.type))
            out_ << ",\"code\":" << e.code;
        if (HasDown(e.type))
            out_ << ",\"down\":" << (e.down ? "true" : "false");
        out_ << "}\n";
    }
    pending_.clear();
    out_ << "{\"frame\":" << frame_ << ",\"dt\":" << Num(deltaTime);
    // With a steady 1080 by 1920 no frame line repeats the size. After a change one line carries
    // the new size, and the reader applies it until the next.
    if (screen != screen_) {
        out_ << ",\"screen\":[" << Num(screen.x) << "," << Num(screen.y) << "]";
        screen_ = screen;
    }
    out_ << "}\n";
    // Raised only after the frame's line, so its events share its number. It is then also the
    // number of frames written, which Close puts in the end line.
    ++frame_;
}

// A recording that never gets this line is refused as truncated. Closing twice is harmless, as the
// second call finds the file closed.
void InputRecorder::Close() {
    if (!out_.is_open())
        return;
    out_ << "{\"end\":true,\"frames\":" << frame_ << "}\n";
    out_.close();
}

// Ends a recording that was not closed by hand, so it still gets its end line.
InputRecorder::~InputRecorder() {
    Close();
}

} // namespace sawfly
