// Placeholder until the log module lands.
#pragma once
#include <string_view>
namespace platform::Log {
void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);
}  // namespace platform::Log
