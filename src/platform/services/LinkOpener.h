#pragma once
#include <string>
#include <string_view>

namespace sawfly {

// Opens a web link in the user's browser.
class ILinkOpener {
  public:
    virtual ~ILinkOpener() = default;
    // True when the link was handed on; links other than http(s) are refused with a log line.
    virtual bool OpenURL(std::string url) = 0;
};

// True for an http:// or https:// link with a host and no spaces or control characters.
bool IsWebURL(std::string_view url);
// IsWebURL, with a log line naming a refused link.
bool AcceptWebURL(std::string_view url);

} // namespace sawfly
