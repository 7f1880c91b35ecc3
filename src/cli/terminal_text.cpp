/*
 * Copies text byte by byte, writing each control byte as a four-character hex escape.
 */
#include "cli/terminal_text.h"

#include <cstdio>

namespace plumvex::cli {

std::string TerminalText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7F) {
      out += c;
      continue;
    }
    char escaped[5];
    // 0x0A becomes "\x0A"; five bytes hold four characters and the terminator.
    std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
    out += escaped;
  }
  return out;
}

}  // namespace plumvex::cli
