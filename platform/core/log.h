// The engine log: one line per entry on stderr, "[info] ...", "[warning] ...", "[error] ...".
//
// Writes may come from any thread; each entry is written whole. A LogCapture records every entry
// written while it lives (captures nest: each living capture records). While a capture lives, the
// innermost one decides whether entries still reach stderr (by default they do not, which keeps
// test output quiet); with no capture, every entry is printed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string message;
};

namespace Log {
void Write(LogLevel level, std::string_view message);
void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);
// A warning written only in development builds (App::IsDevelopmentBuild()).
void DevelopmentWarning(std::string_view message);
}  // namespace Log

class LogCapture {
 public:
  explicit LogCapture(bool echo = false);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // A copy of the entries recorded so far, oldest first.
  std::vector<LogEntry> Entries() const;
  int Count(LogLevel level) const;
  // Whether some recorded entry, of any level or of `level`, contains `text`.
  bool Contains(std::string_view text) const;
  bool Contains(LogLevel level, std::string_view text) const;
  void Clear();

 private:
  friend void Log::Write(LogLevel level, std::string_view message);
  bool echo_;
  std::vector<LogEntry> entries_;
};

}  // namespace platform
