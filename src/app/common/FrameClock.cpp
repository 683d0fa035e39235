/*
 * Reads the monotonic clock as seconds and sleeps the calling thread; a zero or negative wait
 * returns at once.
 */
#include "app/common/FrameClock.h"

#include <chrono>
#include <thread>

namespace sawfly {

double SteadyFrameClock::Seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void SteadyFrameClock::SleepFor(double seconds) {
    if (seconds > 0)
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

} // namespace sawfly
