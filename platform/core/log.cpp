#include "platform/core/log.h"
#include <cstdio>
namespace platform::Log {
void Info(std::string_view m) { std::fprintf(stderr, "[info] %.*s\n", int(m.size()), m.data()); }
void Warning(std::string_view m) { std::fprintf(stderr, "[warning] %.*s\n", int(m.size()), m.data()); }
void Error(std::string_view m) { std::fprintf(stderr, "[error] %.*s\n", int(m.size()), m.data()); }
}  // namespace platform::Log
