/*
 * Delivers each log entry to every living capture and, when allowed, to stderr. The level
 * functions all end in Write, and captures enter and leave a shared list as they are constructed
 * and destroyed. One mutex covers the list, the recorded entries and the printing, so captures and
 * stderr see entries from several threads in the same order. It is not recursive, so code that
 * holds it must not log.
 */
#include "platform/core/log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "platform/app/app.h"

namespace platform {
namespace {

// Guards the capture list and every capture's entries.
std::mutex& LogMutex() {
  // A function-local static is built on first use, so logging also works from the initialisers of
  // globals in other source files.
  static std::mutex mutex;
  return mutex;
}

std::vector<LogCapture*>& Captures() {
  static std::vector<LogCapture*> captures;
  return captures;
}

const char* LevelTag(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
  std::lock_guard lock(LogMutex());
  std::vector<LogCapture*>& captures = Captures();
  for (LogCapture* capture : captures) capture->entries_.push_back({level, std::string(message)});
  // The last element is the most recently constructed capture still alive, and it alone decides on
  // printing; the loop above has recorded the entry in all of them either way.
  if (captures.empty() || captures.back()->echo_) {
    // The length is passed explicitly because a string_view need not end in a null character.
    std::fprintf(stderr, "[%s] %.*s\n", LevelTag(level), static_cast<int>(message.size()),
                 message.data());
  }
}

void Log::Info(std::string_view message) {
  Write(LogLevel::Info, message);
}
void Log::Warning(std::string_view message) {
  Write(LogLevel::Warning, message);
}
void Log::Error(std::string_view message) {
  Write(LogLevel::Error, message);
}

void Log::DevelopmentWarning(std::string_view message) {
  if (App::IsDevelopmentBuild()) Write(LogLevel::Warning, message);
}

LogCapture::LogCapture(bool echo) : echo_(echo) {
  std::lock_guard lock(LogMutex());
  Captures().push_back(this);
}

LogCapture::~LogCapture() {
  std::lock_guard lock(LogMutex());
  std::vector<LogCapture*>& captures = Captures();
  // Removal is by address, not by popping the last element, so captures may be destroyed in any
  // order.
  captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

std::vector<LogEntry> LogCapture::Entries() const {
  // The copy is completed before the lock is released, so the caller can walk it while other
  // threads go on logging.
  std::lock_guard lock(LogMutex());
  return entries_;
}

int LogCapture::Count(LogLevel level) const {
  std::lock_guard lock(LogMutex());
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                        [level](const LogEntry& e) { return e.level == level; }));
}

bool LogCapture::Contains(std::string_view text) const {
  std::lock_guard lock(LogMutex());
  return std::any_of(entries_.begin(), entries_.end(), [text](const LogEntry& e) {
    return e.message.find(text) != std::string::npos;
  });
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  std::lock_guard lock(LogMutex());
  return std::any_of(entries_.begin(), entries_.end(), [level, text](const LogEntry& e) {
    return e.level == level && e.message.find(text) != std::string::npos;
  });
}

void LogCapture::Clear() {
  std::lock_guard lock(LogMutex());
  entries_.clear();
}

}  // namespace platform
