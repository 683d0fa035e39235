#pragma once
#include "platform/services/Analytics.h"

#include <filesystem>

namespace sawfly {

// Name of the analytics file inside the data folder.
inline constexpr const char* kAnalyticsFileName = "analytics.jsonl";

// Appends each event as one JSON object on a line of its own:
//   {"time":"2024-05-01T12:00:00.123Z","session":"9f3c…","event":"initialize"}
//   {"time":…,"session":…,"event":"progression","status":"Complete","name":"Level 4","score":120}
//   {"time":…,"session":…,"event":"design","name":"Level4:Win:Stars","value":2}
// Each line reaches the file (one append) before the call returns. The file and its folders
// are made on the first event. Only a plain file of our own is written: a symbolic link, a
// pipe or a file with another (hard) link is refused, never written through. A line that
// would take the file past `maxBytes` first moves it to "<file>.1" (replacing an older one),
// so the log keeps at most twice that; a writer whose file was moved or removed by another
// follows to the new one. A file that cannot be written costs one log line, and the events
// are dropped until it can.
class JsonLinesAnalytics final : public IAnalytics {
  public:
    static constexpr size_t kMaxBytes = 1 << 20; // about 2,700 levels' events
    explicit JsonLinesAnalytics(std::filesystem::path file, size_t maxBytes = kMaxBytes);
    ~JsonLinesAnalytics() override;
    JsonLinesAnalytics(const JsonLinesAnalytics&) = delete;
    JsonLinesAnalytics& operator=(const JsonLinesAnalytics&) = delete;

    void Initialize() override;
    void ProgressionEvent(ProgressionStatus status, std::string name, std::optional<int> score) override;
    void DesignEvent(std::string name, float value) override;

    const std::filesystem::path& file() const { return file_; }
    // Tells runs apart in one file; drawn from the system, not from the game's Random.
    const std::string& session() const { return session_; }

  private:
    template <class Json> void Append(Json&& event);
    // Opens the file for appending; "" when open, else why not.
    std::string Open();
    void Close();
    // The size of the open file, or -1 when it is no longer the file at the path (moved,
    // removed or given another link since it was opened).
    long long SizeIfStillOurs() const;

    std::filesystem::path file_;
    size_t maxBytes_;
    std::string session_;
    int fd_ = -1;
    bool failing_ = false;
};

} // namespace sawfly
