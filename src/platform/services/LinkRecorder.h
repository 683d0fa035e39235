#pragma once
#include "platform/services/LinkOpener.h"

#include <vector>

namespace sawfly {

// Records links instead of opening them, refusing the same links the real opener refuses.
class LinkRecorder final : public ILinkOpener {
  public:
    bool OpenURL(std::string url) override;

    std::vector<std::string> opened;
    std::vector<std::string> refused;
};

} // namespace sawfly
