/*
 * Keeps the screen size in run-local state, starting from the default size.
 */
#include "platform/render/Screen.h"
#include "platform/run/RunState.h"

namespace sawfly {

namespace {
// The run's screen.
struct Size {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
};
} // namespace

int Screen::width() {
    return RunLocal<Size>().width;
}
int Screen::height() {
    return RunLocal<Size>().height;
}

void Screen::SetSize(int width, int height) {
    Size& s = RunLocal<Size>();
    // Zero and negative sizes become 1, so both dimensions stay positive.
    s.width = width > 0 ? width : 1;
    s.height = height > 0 ? height : 1;
}

} // namespace sawfly
