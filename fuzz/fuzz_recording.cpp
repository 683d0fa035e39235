// Recordings from arbitrary bytes: a file the reader takes holds only what the replay can
// feed (time steps of 0 to 1 s, whole screens, positions finite and on their frame's
// screen, known buttons and keys); one it refuses names the file and a line.
#include "app/common/InputRecording.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool OnScreen(sawfly::Vec2 p, sawfly::Vec2 screen) {
    return std::isfinite(p.x) && std::isfinite(p.y) && p.x >= 0 && p.y >= 0 && p.x <= screen.x &&
           p.y <= screen.y;
}

bool GoodScreen(sawfly::Vec2 s) {
    return s.x >= 1 && s.y >= 1 && s.x < 100000 && s.y < 100000 && s.x == std::floor(s.x) &&
           s.y == std::floor(s.y);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using namespace sawfly;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Recording r;
    std::string error;
    if (!ParseRecording(text, "fuzz.jsonl", r, error)) {
        // "fuzz.jsonl:LINE: what"
        const std::string prefix = "fuzz.jsonl:";
        if (error.rfind(prefix, 0) != 0)
            std::abort();
        size_t at = prefix.size(), digits = 0;
        while (at + digits < error.size() && error[at + digits] >= '0' && error[at + digits] <= '9')
            ++digits;
        if (digits == 0 || error.compare(at + digits, 2, ": ") != 0)
            std::abort();
        return 0;
    }
    if (!GoodScreen(r.screen))
        std::abort();
    for (const RecordedFrame& f : r.frames) {
        if (!(f.dt >= 0 && f.dt <= 1) || !GoodScreen(f.screen))
            std::abort();
        for (const InputEvent& e : f.events) {
            using Type = InputEvent::Type;
            bool positioned = e.type == Type::TouchDown || e.type == Type::TouchMove ||
                              e.type == Type::TouchUp || e.type == Type::MousePosition;
            if (positioned && !OnScreen(e.position, f.screen))
                std::abort();
            if (e.type == Type::MouseButton && (e.code < 0 || e.code >= Input::kMouseButtons))
                std::abort();
            if (e.type == Type::Key && (e.code <= 0 || e.code >= static_cast<int>(KeyCode::Count)))
                std::abort();
        }
    }
    return 0;
}
