/*
 * Files each link under opened or refused, as AcceptWebURL decides.
 */
#include "platform/services/LinkRecorder.h"

namespace sawfly {

bool LinkRecorder::OpenURL(std::string url) {
    const bool ok = AcceptWebURL(url);
    (ok ? opened : refused).push_back(std::move(url));
    return ok;
}

} // namespace sawfly
