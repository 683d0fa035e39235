#include "content/Content.h"

namespace sawfly {

void RegisterContent() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterTrackContent();
}

} // namespace sawfly
