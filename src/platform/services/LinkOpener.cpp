/*
 * Decides whether a link may be opened, by its text alone, and logs the ones turned down.
 */
#include "platform/services/LinkOpener.h"

#include "platform/services/Log.h"

#include <algorithm>
#include <cctype>

namespace sawfly {

namespace {
// Only s is lowered, so the prefix must be given in lower case. The size check keeps std::equal
// within s.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), s.begin(),
                      [](char p, char c) { return std::tolower(static_cast<unsigned char>(c)) == p; });
}
} // namespace

bool IsWebURL(std::string_view url) {
    std::string_view rest;
    if (StartsWithNoCase(url, "https://"))
        rest = url.substr(8);
    else if (StartsWithNoCase(url, "http://"))
        rest = url.substr(7);
    else
        return false;
    if (rest.empty() || rest.front() == '/')
        return false; // no host
    return std::none_of(url.begin(), url.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

bool AcceptWebURL(std::string_view url) {
    if (IsWebURL(url))
        return true;
    // Cuts the link to 200 bytes and masks control characters, so a newline in it cannot split the
    // log line.
    std::string shown(url.substr(0, 200));
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    Log::Write("links: refused to open \"" + shown + "\": only http and https links are opened");
    return false;
}

} // namespace sawfly
