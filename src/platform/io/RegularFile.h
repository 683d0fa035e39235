#pragma once
#include <cstdint>
#include <limits>
#include <string>

namespace sawfly {

inline constexpr std::uint64_t kNoSizeLimit = std::numeric_limits<std::uint64_t>::max();

// Reads a whole file as bytes into `out`, and only a regular file: a FIFO, a device, a
// socket or a folder under the name is refused at once (it could block or never end), and
// so is a file larger than `maxBytes`. Links are followed. Returns "" when the file was
// read, else why not, without the path: "cannot read the file: No such file or directory",
// "not a regular file (a FIFO)", "larger than the limit of 67108864 bytes". `out` is left
// empty on failure.
std::string ReadRegularFile(const std::string& path, std::string& out, std::uint64_t maxBytes = kNoSizeLimit);

} // namespace sawfly
