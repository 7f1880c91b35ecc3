/*
 * Holds the process-wide translation look-up in an atomic function pointer that LocalText reads on
 * every call, falling back to the English text while none is set. FillIn substitutes arguments for
 * the %1 to %9 markers.
 */
#include "core/platform/ui_text.h"

#include <atomic>

namespace plumvex {
namespace {
std::atomic<TUiTextLookup> gLookup{nullptr};
}  // namespace

void SetUiTextLookup(TUiTextLookup lookup) { gLookup.store(lookup); }

std::string LocalText(const char* context, const char* text) {
  const TUiTextLookup lookup = gLookup.load();
  return lookup ? lookup(context, text) : std::string(text);
}

std::string FillIn(std::string_view pattern, const std::vector<std::string>& args) {
  std::string text;
  text.reserve(pattern.size());
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
    const std::size_t number = next >= '1' && next <= '9' ? std::size_t(next - '0') : 0;
    // Only one digit is read, so "%10" gives the first argument followed by "0". A "%" at the end
    // sees '\0' as the next character and stays as it is.
    if (pattern[i] == '%' && number >= 1 && number <= args.size()) {
      text += args[number - 1];
      ++i;
    } else {
      text += pattern[i];
    }
  }
  return text;
}

}  // namespace plumvex
