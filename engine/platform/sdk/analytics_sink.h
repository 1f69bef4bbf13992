#pragma once
// Where the SDK stand-in writes its analytics notices: one compact JSON object per line. The game appends
// to a file in the player's data folder; tests keep the lines in memory.
#include <filesystem>
#include <string>
#include <vector>

namespace eng {

class AnalyticsSink {
 public:
  virtual ~AnalyticsSink() = default;
  /// One JSON object, without the line end.
  virtual void Append(const std::string& jsonLine) = 0;
};

class MemoryAnalyticsSink : public AnalyticsSink {
 public:
  void Append(const std::string& jsonLine) override { lines_.push_back(jsonLine); }
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

/// Appends each line to a file and flushes it, so a crash loses nothing already sent. A file that cannot be
/// written is reported once in the error log, naming it; the game goes on without its analytics.
class FileAnalyticsSink : public AnalyticsSink {
 public:
  /// The file name inside the player's data folder.
  static constexpr const char* kFileName = "analytics.jsonl";

  explicit FileAnalyticsSink(std::filesystem::path file) : file_(std::move(file)) {}
  void Append(const std::string& jsonLine) override;
  const std::filesystem::path& Path() const { return file_; }

 private:
  std::filesystem::path file_;
  bool reported_ = false;
};

}  // namespace eng
