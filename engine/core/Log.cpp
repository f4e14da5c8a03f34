#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Object.h"

namespace engine {
namespace {

struct LogState {
  std::vector<LogSink*> sinks;
  LogLevel consoleLevel = LogLevel::Info;
  bool consoleEnabled = true;
  int mutedBy = 0;
};

LogState& State() {
  static LogState state;
  return state;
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

}  // namespace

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
  if (state.consoleEnabled && state.mutedBy == 0 && level >= state.consoleLevel) {
    std::string line = Tag(level);
    line.append(text);
    if (context) {
      line += " (";
      line += context->DisplayName();
      line += ")";
    }
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
  }
  // A sink may remove itself while writing; walk a copy of the pointers.
  auto sinks = state.sinks;
  for (LogSink* sink : sinks) sink->Write(level, text, context);
}

void Log::AddSink(LogSink* sink) {
  State().sinks.push_back(sink);
}

void Log::RemoveSink(LogSink* sink) {
  auto& sinks = State().sinks;
  sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Log::SetConsoleLevel(LogLevel level) {
  State().consoleLevel = level;
}
void Log::SetConsoleEnabled(bool enabled) {
  State().consoleEnabled = enabled;
}

LogCapture::LogCapture(bool quiet) : quiet_(quiet) {
  Log::AddSink(this);
  if (quiet_) ++State().mutedBy;
}

LogCapture::~LogCapture() {
  Log::RemoveSink(this);
  if (quiet_) --State().mutedBy;
}

void LogCapture::Write(LogLevel level, std::string_view text, const Object* context) {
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
