/*
 * Refuses every link; one that passes AcceptWebURL is logged before the refusal.
 */
#include "platform/services/NullLinkOpener.h"

#include "platform/services/Log.h"

namespace sawfly {

bool NullLinkOpener::OpenURL(std::string url) {
    if (!AcceptWebURL(url))
        return false;
    Log::Write("links: no link opener; not opening " + url);
    return false;
}

} // namespace sawfly
