// The localization table loader and the resolution of every value it loads.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/data/localization_mgr.h"
#include "game/data/localization_table.h"
#include "game/data/localization_utils.h"
#include "platform/core/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = [] {
    // One function whose text holds a placeholder and an escape, so replacements are tested
    // with text that looks like more work.
    game::LocalizationUtils::Register("Name", [] { return std::string("{script=Name}\\n"); });
    game::LocalizationUtils::Register("}", [] { return std::string(); });
    return true;
  }();
  (void)registered;
  platform::LogCapture quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  game::LocalizationTable table;
  game::LoadLocalizationTable(text, "Fuzz", table);
  for (const auto& [key, value] : table) {
    const std::string resolved =
        game::ReplaceEscapedLineBreaks(game::LocalizationMgr::ParseLocalLanguageContent(value));
    if (resolved.size() > value.size() * 16 + 16) __builtin_trap();
  }
  for (std::string_view match : game::FindPlaceholders(text)) {
    if (match.size() < 10 || match.front() != '{' || match.back() != '}') __builtin_trap();
  }
  return 0;
}
