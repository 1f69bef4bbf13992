/*
 * Turns a message and an optional object into an entry and hands it to one replaceable sink, or
 * prints it to stderr when no sink is set. The sink and the stderr threshold are function-local
 * statics, created on first use. A capture installs its own sink on construction and puts the
 * earlier one back on destruction, so nested captures must end in reverse order.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace eng {
namespace {
Log::Sink& CurrentSink() {
  static Log::Sink sink;
  return sink;
}
LogType& StderrLevel() {
  static LogType level = LogType::Log;
  return level;
}
}  // namespace

const char* LogTypeName(LogType t) {
  switch (t) {
    case LogType::Log: return "Log";
    case LogType::Warning: return "Warning";
    case LogType::Error: return "Error";
    case LogType::Exception: return "Exception";
  }
  return "?";
}

void Log::Info(std::string_view m, const Object* c) { Write(LogType::Log, m, c); }
void Log::Warning(std::string_view m, const Object* c) { Write(LogType::Warning, m, c); }
void Log::Error(std::string_view m, const Object* c) { Write(LogType::Error, m, c); }
void Log::Exception(std::string_view m, const Object* c) { Write(LogType::Exception, m, c); }

void Log::Write(LogType type, std::string_view message, const Object* context) {
  LogEntry e;
  e.type = type;
  e.message = std::string(message);
  if (context) {
    e.context = Ref<Object>(const_cast<Object*>(context));
    e.contextName = context->GetName();
  }
  auto& sink = CurrentSink();
  if (sink) {
    sink(e);
    return;
  }
  // Compares by enum order: with the level at Error, a Warning is dropped and an Exception
  // printed. An installed sink is not filtered.
  if (static_cast<int>(type) < static_cast<int>(StderrLevel())) return;
  if (type == LogType::Log) {
    std::fprintf(stderr, "%s\n", e.message.c_str());
  } else {
    // Prints for example "[Error] No clip (context: Door)"; the joined string is a temporary that
    // lives until the call returns.
    std::fprintf(stderr, "[%s] %s%s%s\n", LogTypeName(type), e.message.c_str(),
                 e.contextName.empty() ? "" : " (context: ", e.contextName.empty() ? "" : (e.contextName + ")").c_str());
  }
}

Log::Sink Log::SetSink(Sink sink) {
  auto prev = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return prev;
}

void Log::SetStderrLevel(LogType minimum) { StderrLevel() = minimum; }

void Log::ResetForTests() {
  CurrentSink() = nullptr;
  StderrLevel() = LogType::Log;
}

LogCapture::LogCapture() {
  // The sink captures this, so the capture must stay at its address. With echo on but no earlier
  // sink, nothing reaches stderr.
  previous_ = Log::SetSink([this](const LogEntry& e) {
    entries_.push_back(e);
    if (echo_ && previous_) previous_(e);
  });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

std::vector<LogEntry> LogCapture::OfType(LogType type) const {
  std::vector<LogEntry> out;
  for (const auto& e : entries_)
    if (e.type == type) out.push_back(e);
  return out;
}

int LogCapture::Count(LogType type, std::string_view text) const {
  int n = 0;
  // An empty text is found at position 0 of any message, so it counts every entry of the type.
  for (const auto& e : entries_)
    if (e.type == type && e.message.find(text) != std::string::npos) ++n;
  return n;
}

}  // namespace eng
