#include "platform/render/Screen.h"

#include <atomic>

namespace sawfly {

namespace {
std::atomic<int> g_width{Screen::kDefaultWidth};
std::atomic<int> g_height{Screen::kDefaultHeight};
} // namespace

int Screen::width() {
    return g_width.load(std::memory_order_relaxed);
}
int Screen::height() {
    return g_height.load(std::memory_order_relaxed);
}

void Screen::SetSize(int width, int height) {
    g_width.store(width > 0 ? width : 1, std::memory_order_relaxed);
    g_height.store(height > 0 ? height : 1, std::memory_order_relaxed);
}

} // namespace sawfly
