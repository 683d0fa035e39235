/*
 * Reads a regular file into a string through POSIX calls, with a size limit. ReadRegularFile opens
 * first and then asks the descriptor for type and size, and the small helpers word the refusals.
 * Each way out after a successful open closes the descriptor.
 */
#include "platform/io/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sawfly {

namespace {

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a file";
}

// Reads errno, so it must run right after the failed call, before a close can change it.
std::string CannotRead() {
    return std::string("cannot read the file: ") + std::strerror(errno);
}

std::string TooLarge(std::uint64_t maxBytes) {
    return "larger than the limit of " + std::to_string(maxBytes) + " bytes";
}

} // namespace

std::string ReadRegularFile(const std::string& path, std::string& out, std::uint64_t maxBytes) {
    out.clear();
    // Non-blocking, so that opening a FIFO without a writer returns at once; the type is
    // checked on the open file, so it cannot change between the check and the read.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return CannotRead();
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        std::string why = CannotRead();
        ::close(fd);
        return why;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::string("not a regular file (") + KindOf(st.st_mode) + ")";
    }
    // Refuses early by the reported size, before reading; a file of exactly maxBytes passes.
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return TooLarge(maxBytes);
    }
    // Non-blocking mode was needed only for the open. If the flags cannot be read, the reading
    // goes on regardless.
    if (int flags = ::fcntl(fd, F_GETFL); flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    // Collected apart from `out`, so that a failure halfway leaves `out` empty.
    std::string text;
    text.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    bool ok = true;
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        // A signal interrupted the read before it got data, so it is simply tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        // The file may grow while it is read.
        if (text.size() + static_cast<size_t>(n) > maxBytes) {
            ::close(fd);
            return TooLarge(maxBytes);
        }
        text.append(buf, static_cast<size_t>(n));
    }
    std::string why = ok ? std::string() : CannotRead();
    ::close(fd);
    if (!ok)
        return why;
    out = std::move(text);
    return {};
}

} // namespace sawfly
