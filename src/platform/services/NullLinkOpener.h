#pragma once
#include "platform/services/LinkOpener.h"

namespace sawfly {

// Opens nothing and says so in the log: headless runs, and until the program installs a real one.
class NullLinkOpener final : public ILinkOpener {
  public:
    bool OpenURL(std::string url) override;
};

} // namespace sawfly
