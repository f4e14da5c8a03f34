/*
 * Routes each log line to stderr and then to the registered sinks, keeping the settings and the
 * sink list in a LogState taken from Services. The four level methods funnel into Write, where the
 * console's level, switch and mute count decide about stderr alone; sinks get the line regardless.
 * A sink may log, or add and remove sinks, while it handles a line, so removal during a write only
 * nulls entries and the outermost write erases them. LogCapture is itself such a sink, and its
 * query methods search the copies it stored.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Object.h"
#include "engine/core/Services.h"

namespace engine {
namespace {

struct LogState {
  // Entries of removed sinks are null until the outermost line written ends.
  std::vector<LogSink*> sinks;
  // Depth of nested Write calls. Entries are erased only at depth 0, so the index of a running
  // loop keeps pointing at the same sink.
  int writing = 0;
  LogLevel consoleLevel = LogLevel::Warning;
  bool consoleEnabled = true;
  // A count rather than a flag: when two quiet captures overlap, the console stays muted until
  // both are gone.
  int mutedBy = 0;
  std::string line;  // the console's reused buffer
};

LogState& State() {
  return Services::Of<LogState>();
}

const char* Tag(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "[D] ";
    case LogLevel::Info:
      return "[I] ";
    case LogLevel::Warning:
      return "[W] ";
    case LogLevel::Error:
      return "[E] ";
  }
  return "[?] ";
}

void WriteConsole(LogState& state, LogLevel level, std::string_view text, const Object* context) {
  std::string& line = state.line;
  line.assign(Tag(level));
  line.append(text);
  if (context) {
    line += " (";
    line += context->DisplayName();
    line += ")";
  }
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

// The match is exact and case-sensitive, so "Info" gives no level.
std::optional<LogLevel> ParseLogLevel(std::string_view name) {
  for (LogLevel level : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error})
    if (name == LogLevelName(level)) return level;
  return std::nullopt;
}

void Log::Debug(std::string_view text, const Object* context) {
  Write(LogLevel::Debug, text, context);
}
void Log::Info(std::string_view text, const Object* context) {
  Write(LogLevel::Info, text, context);
}
void Log::Warning(std::string_view text, const Object* context) {
  Write(LogLevel::Warning, text, context);
}
void Log::Error(std::string_view text, const Object* context) {
  Write(LogLevel::Error, text, context);
}

void Log::Write(LogLevel level, std::string_view text, const Object* context) {
  LogState& state = State();
  // The console's buffer is free again before any sink runs, so a sink may write lines too.
  if (state.consoleEnabled && state.mutedBy == 0 && level >= state.consoleLevel)
    WriteConsole(state, level, text, context);
  // Sinks added during this line are left for the next; removed ones are skipped.
  ++state.writing;
  const std::size_t count = state.sinks.size();
  // Walks by index because AddSink, called from a sink, may reallocate the vector and would
  // invalidate an iterator.
  for (std::size_t i = 0; i < count; ++i)
    if (LogSink* sink = state.sinks[i]) sink->Write(level, text, context);
  // If a sink logs, the depth goes 1, 2, 1: the inner call erases nothing, and the outer one
  // erases on reaching 0.
  if (--state.writing == 0) std::erase(state.sinks, nullptr);
}

void Log::AddSink(LogSink* sink) {
  State().sinks.push_back(sink);
}

void Log::RemoveSink(LogSink* sink) {
  LogState& state = State();
  if (state.writing == 0) {
    std::erase(state.sinks, sink);
    return;
  }
  // Erasing here would shift later sinks down one place, and the running loop would miss the next
  // one.
  std::replace(state.sinks.begin(), state.sinks.end(), sink, static_cast<LogSink*>(nullptr));
}

void Log::SetConsoleLevel(LogLevel level) {
  State().consoleLevel = level;
}
LogLevel Log::ConsoleLevel() {
  return State().consoleLevel;
}
void Log::SetConsoleEnabled(bool enabled) {
  State().consoleEnabled = enabled;
}

LogCapture::LogCapture(bool quiet) : quiet_(quiet) {
  Log::AddSink(this);
  // The destructor looks up State() again, so the same Services object must be current then for
  // the count and the sink list to balance.
  if (quiet_) ++State().mutedBy;
}

LogCapture::~LogCapture() {
  Log::RemoveSink(this);
  if (quiet_) --State().mutedBy;
}

void LogCapture::Write(LogLevel level, std::string_view text, const Object* context) {
  // Text and name are copied, as the view and the context object need not outlive the call.
  records_.push_back({level, std::string(text), context ? context->DisplayName() : std::string()});
}

int LogCapture::Count(LogLevel level, std::string_view text) const {
  return static_cast<int>(std::count_if(records_.begin(), records_.end(), [&](const LogRecord& r) {
    return r.level == level && r.text == text;
  }));
}

bool LogCapture::HasContaining(LogLevel level, std::string_view part) const {
  return std::any_of(records_.begin(), records_.end(), [&](const LogRecord& r) {
    return r.level == level && r.text.find(part) != std::string::npos;
  });
}

int LogCapture::CountLevel(LogLevel level) const {
  return static_cast<int>(std::count_if(records_.begin(), records_.end(),
                                        [&](const LogRecord& r) { return r.level == level; }));
}

}  // namespace engine
