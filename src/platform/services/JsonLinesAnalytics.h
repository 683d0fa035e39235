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
// are made on the first event. A file that cannot be written costs one log line, and the
// events are dropped until it can.
class JsonLinesAnalytics final : public IAnalytics {
  public:
    explicit JsonLinesAnalytics(std::filesystem::path file);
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

    std::filesystem::path file_;
    std::string session_;
    int fd_ = -1;
    bool failing_ = false;
};

} // namespace sawfly
