#include "core/platform/size_text.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "core/platform/ui_text.h"

namespace plumvex {

std::string SizeText(std::uint64_t bytes, std::string_view decimalPoint) {
  // nearbyint rounds halves to even in the default rounding mode.
  const double tenths = std::nearbyint(double(bytes) * 0.009765625);
  const double kilobytes = tenths * 0.1;
  char buffer[64];
  // to_chars ignores the C locale and always writes '.', which is then swapped
  // for the caller's separator; 15 significant digits hide the binary error of
  // * 0.1 (1.5000000000000002).
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, kilobytes, std::chars_format::general, 15);
  std::string text(buffer, result.ptr);
  if (const auto dot = text.find('.'); dot != std::string::npos) text.replace(dot, 1, decimalPoint);
  return FillIn(LocalText("Size", "%1 Kb"), {text});
}

std::string FileSizeText(const std::filesystem::path& path, std::string_view decimalPoint) {
  if (path.empty()) return {};
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return {};
  return SizeText(size, decimalPoint);
}

std::string RawSizeText(int width, int height, std::string_view decimalPoint) {
  if (width <= 0 || height <= 0) return SizeText(0, decimalPoint);
  return SizeText(std::uint64_t(width) * 3 * std::uint64_t(height), decimalPoint);
}

}  // namespace plumvex
