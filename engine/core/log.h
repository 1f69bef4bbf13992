#pragma once
// The console log: errors and warnings of the game and the engine go here. Tests capture it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"

namespace eng {

enum class LogType { Log, Warning, Error, Exception };

const char* LogTypeName(LogType t);

struct LogEntry {
  LogType type = LogType::Log;
  std::string message;
  /// The object the entry is about (may be none); its name is kept in case it dies later.
  Ref<Object> context;
  std::string contextName;
};

/// Global console log. One sink at a time; the default writes to stderr. Not thread-safe: main thread only
/// (worker threads post their results to the main thread first).
class Log {
 public:
  using Sink = std::function<void(const LogEntry&)>;

  static void Info(std::string_view message, const Object* context = nullptr);
  static void Warning(std::string_view message, const Object* context = nullptr);
  static void Error(std::string_view message, const Object* context = nullptr);
  /// An error object written to the log instead of being thrown.
  static void Exception(std::string_view message, const Object* context = nullptr);
  static void Write(LogType type, std::string_view message, const Object* context = nullptr);

  /// Replaces the sink; returns the previous one. An empty sink restores the stderr default.
  static Sink SetSink(Sink sink);
  /// Minimum type the default stderr sink prints (Log by default).
  static void SetStderrLevel(LogType minimum);
  static void ResetForTests();
};

/// Records every entry while it lives, restoring the previous sink afterwards.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& Entries() const { return entries_; }
  std::vector<LogEntry> OfType(LogType type) const;
  /// Number of entries of `type` whose message contains `text`.
  int Count(LogType type, std::string_view text = {}) const;
  void Clear() { entries_.clear(); }
  /// Also pass entries on to the previous sink.
  void SetEcho(bool echo) { echo_ = echo; }

 private:
  std::vector<LogEntry> entries_;
  Log::Sink previous_;
  bool echo_ = false;
};

}  // namespace eng
