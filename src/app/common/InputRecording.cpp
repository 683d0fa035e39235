#include "app/common/InputRecording.h"

#include <nlohmann/json.hpp>

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

namespace sawfly {

namespace {

using Type = InputEvent::Type;

struct EventName {
    Type type;
    const char* name;
};
constexpr std::array<EventName, 7> kEventNames{{{Type::TouchDown, "touch_down"},
                                                {Type::TouchMove, "touch_move"},
                                                {Type::TouchUp, "touch_up"},
                                                {Type::MousePosition, "mouse_position"},
                                                {Type::MouseButton, "mouse_button"},
                                                {Type::Key, "key"},
                                                {Type::Focus, "focus"}}};

const char* NameOf(Type t) {
    for (const auto& e : kEventNames)
        if (e.type == t)
            return e.name;
    return "?";
}

// A float written as the double it converts to, so that it reads back bit for bit.
std::string Num(float v) {
    std::array<char, 32> buf;
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), static_cast<double>(v));
    return std::string(buf.data(), r.ptr);
}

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

struct LineError {
    std::string what;
};

float FloatOf(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number())
        throw LineError{std::string("\"") + key + "\" must be a number"};
    double v = it->get<double>();
    if (!std::isfinite(v))
        throw LineError{std::string("\"") + key + "\" must be finite"};
    return static_cast<float>(v);
}

template <class T> T IntOf(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer())
        throw LineError{std::string("\"") + key + "\" must be a whole number"};
    return it->get<T>();
}

Vec2 ScreenOf(const nlohmann::json& j) {
    auto it = j.find("screen");
    if (it == j.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
        throw LineError{"\"screen\" must be [width, height]"};
    Vec2 s((*it)[0].get<float>(), (*it)[1].get<float>());
    if (!(s.x >= 1 && s.y >= 1 && s.x < 100000 && s.y < 100000))
        throw LineError{"\"screen\" is out of range"};
    return s;
}

InputEvent EventOf(const nlohmann::json& j) {
    const auto& name = j["event"];
    if (!name.is_string())
        throw LineError{"\"event\" must be a name"};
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
        e.source = IntOf<std::int64_t>(j, "source");
    if (HasPosition(e.type)) {
        e.position.x = FloatOf(j, "x");
        e.position.y = FloatOf(j, "y");
    }
    e.down = e.type == Type::TouchDown; // as Input's own feed marks it
    if (HasCode(e.type))
        e.code = IntOf<int>(j, "code");
    if (HasDown(e.type)) {
        auto it = j.find("down");
        if (it == j.end() || !it->is_boolean())
            throw LineError{"\"down\" must be true or false"};
        e.down = it->get<bool>();
    }
    return e;
}

} // namespace

bool ReadRecording(const std::string& path, Recording& out, std::string& error) {
    out = Recording{};
    std::ifstream in(path, std::ios::binary);
    int line = 0;
    auto fail = [&](const std::string& what) {
        error = path + ":" + std::to_string(line) + ": " + what;
        return false;
    };
    if (!in) {
        line = 1;
        return fail(std::string("cannot open the recording: ") + std::strerror(errno));
    }
    std::string text;
    bool ended = false;
    RecordedFrame next;
    Vec2 screen{0};
    while (std::getline(in, text)) {
        ++line;
        if (ended) {
            if (text.find_first_not_of(" \t\r") == std::string::npos)
                continue;
            return fail("nothing may follow the end line");
        }
        nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            if (line == 1)
                return fail("not a sawfly recording (the first line is no JSON object)");
            return fail(in.eof() ? "the recording is truncated (its last line is cut off)"
                                 : "broken line (no JSON object)");
        }
        try {
            if (line == 1) {
                if (j.value("recording", std::string()) != "sawfly")
                    return fail("not a sawfly recording (no \"recording\": \"sawfly\" header)");
                if (j.value("version", 0) != 1)
                    return fail("unknown recording version");
                auto seed = IntOf<std::int64_t>(j, "seed");
                if (seed < 0 || seed > 0xffffffffll)
                    return fail("\"seed\" is out of range");
                out.seed = static_cast<std::uint32_t>(seed);
                out.screen = screen = ScreenOf(j);
                continue;
            }
            if (j.contains("end")) {
                if (IntOf<std::int64_t>(j, "frames") != static_cast<std::int64_t>(out.frames.size()))
                    return fail("the end line counts " + j["frames"].dump() + " frames, the file holds " +
                                std::to_string(out.frames.size()));
                if (!next.events.empty())
                    return fail("events after the last frame");
                ended = true;
                continue;
            }
            auto frame = IntOf<std::int64_t>(j, "frame");
            if (frame != static_cast<std::int64_t>(out.frames.size()))
                return fail("frame " + std::to_string(frame) + " where frame " +
                            std::to_string(out.frames.size()) + " was due");
            if (j.contains("event")) {
                next.events.push_back(EventOf(j));
                continue;
            }
            next.dt = FloatOf(j, "dt");
            if (next.dt < 0 || next.dt > 1)
                return fail("\"dt\" must lie between 0 and 1 s");
            if (j.contains("screen"))
                screen = ScreenOf(j);
            next.screen = screen;
            out.frames.push_back(std::move(next));
            next = RecordedFrame{};
        } catch (const LineError& e) {
            return fail(e.what);
        } catch (const nlohmann::json::exception& e) {
            return fail(e.what());
        }
    }
    if (line == 0) {
        line = 1;
        return fail("not a sawfly recording (the file is empty)");
    }
    if (!ended) {
        ++line;
        return fail("the recording is truncated (no end line)");
    }
    return true;
}

bool InputRecorder::Open(const std::string& path, std::uint32_t seed, Vec2 screen, std::string& error) {
    path_ = path;
    out_.open(path, std::ios::binary | std::ios::trunc);
    if (!out_) {
        error = "cannot write the recording " + path + ": " + std::strerror(errno);
        return false;
    }
    screen_ = screen;
    out_ << "{\"recording\":\"sawfly\",\"version\":1,\"seed\":" << seed << ",\"screen\":[" << Num(screen.x)
         << "," << Num(screen.y) << "]}\n";
    return true;
}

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
    if (screen != screen_) {
        out_ << ",\"screen\":[" << Num(screen.x) << "," << Num(screen.y) << "]";
        screen_ = screen;
    }
    out_ << "}\n";
    ++frame_;
}

void InputRecorder::Close() {
    if (!out_.is_open())
        return;
    out_ << "{\"end\":true,\"frames\":" << frame_ << "}\n";
    out_.close();
}

InputRecorder::~InputRecorder() {
    Close();
}

} // namespace sawfly
