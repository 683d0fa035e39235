#pragma once
#include "platform/services/LinkOpener.h"

namespace sawfly {

// Opens links with the desktop's handler: starts `xdg-open URL` directly (posix_spawnp,
// the URL as the one argument, never through a shell) and does not wait for it; the
// finished process is reaped in the background.
class XdgLinkOpener final : public ILinkOpener {
  public:
    // `program` is looked up on PATH unless it holds a '/'.
    explicit XdgLinkOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
    bool OpenURL(std::string url) override;

  private:
    std::string program_;
};

} // namespace sawfly
