#include "platform/services/JsonLinesAnalytics.h"

#include "platform/services/Log.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace sawfly {

namespace {

std::string NewSession() {
    std::random_device rd;
    char buf[17];
    std::snprintf(buf, sizeof buf, "%08x%08x", rd(), rd());
    return buf;
}

std::string UtcNow() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t secs = system_clock::to_time_t(now);
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char buf[40];
    size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
    std::snprintf(buf + n, sizeof buf - n, ".%03dZ", static_cast<int>(ms));
    return buf;
}

// A float as the double with the same shortest decimal form, so 0.1f is written 0.1.
double Shortest(float value) {
    if (!std::isfinite(value))
        return value; // written as null: JSON has no infinities
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    *end = '\0';
    return std::strtod(buf, nullptr);
}

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path file, size_t maxBytes)
    : file_(std::move(file)), maxBytes_(maxBytes), session_(NewSession()) {}

JsonLinesAnalytics::~JsonLinesAnalytics() {
    Close();
}

void JsonLinesAnalytics::Close() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

std::string JsonLinesAnalytics::Open() {
    std::error_code ec;
    if (file_.has_parent_path())
        std::filesystem::create_directories(file_.parent_path(), ec);
    // Only a plain file of its own: a symlink (ELOOP) or a pipe is refused, never followed.
    fd_ = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd_ < 0)
        return errno == ELOOP   ? "it is a symbolic link"
               : errno == ENXIO ? "it is not a plain file"
                                : std::strerror(errno);
    struct stat st {};
    std::string why;
    if (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))
        why = "it is not a plain file";
    else if (st.st_nlink > 1)
        // Another name for the same file elsewhere: lines must not land in someone else's file.
        why = "it has " + std::to_string(st.st_nlink) + " links (a hard link elsewhere)";
    if (!why.empty())
        Close();
    return why;
}

long long JsonLinesAnalytics::SizeIfStillOurs() const {
    struct stat open {
    }, named{};
    if (fstat(fd_, &open) != 0 || open.st_nlink != 1 || lstat(file_.c_str(), &named) != 0 ||
        open.st_dev != named.st_dev || open.st_ino != named.st_ino)
        return -1;
    return static_cast<long long>(open.st_size);
}

template <class Json> void JsonLinesAnalytics::Append(Json&& event) {
    nlohmann::ordered_json line;
    line["time"] = UtcNow();
    line["session"] = session_;
    for (auto& [key, value] : event.items())
        line[key] = value;
    // Invalid UTF-8 in a name is replaced rather than failing the event.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    long long size = fd_ >= 0 ? SizeIfStillOurs() : -1;
    if (fd_ >= 0 && size < 0)
        Close(); // moved aside or removed by another writer: on to the file at the path now
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (fd_ < 0) {
            if (std::string why = Open(); !why.empty()) {
                if (!failing_)
                    Log::Write("analytics: cannot open " + file_.string() + ": " + why);
                failing_ = true;
                return;
            }
            size = SizeIfStillOurs();
        }
        if (size <= 0 || static_cast<unsigned long long>(size) + text.size() <= maxBytes_)
            break;
        // Full: this file becomes the old one and the line starts a new file.
        std::filesystem::path old = file_;
        old += ".1";
        Close();
        if (std::rename(file_.c_str(), old.c_str()) != 0 && errno != ENOENT) {
            if (!failing_)
                Log::Write("analytics: cannot move " + file_.string() + " aside to " + old.string() + ": " +
                           std::strerror(errno));
            failing_ = true;
            return;
        }
    }
    if (fd_ < 0)
        return;
    // O_APPEND: each line goes to the end of the file in one write, whoever else appends.
    if (WriteAll(fd_, text)) {
        failing_ = false;
        return;
    }
    if (!failing_)
        Log::Write("analytics: cannot write to " + file_.string() + ": " + std::strerror(errno));
    failing_ = true;
    Close();
}

void JsonLinesAnalytics::Initialize() {
    Append(nlohmann::ordered_json{{"event", "initialize"}});
}

void JsonLinesAnalytics::ProgressionEvent(ProgressionStatus status, std::string name,
                                          std::optional<int> score) {
    nlohmann::ordered_json e{
        {"event", "progression"}, {"status", ToString(status)}, {"name", std::move(name)}};
    if (score)
        e["score"] = *score;
    Append(e);
}

void JsonLinesAnalytics::DesignEvent(std::string name, float value) {
    Append(
        nlohmann::ordered_json{{"event", "design"}, {"name", std::move(name)}, {"value", Shortest(value)}});
}

} // namespace sawfly
