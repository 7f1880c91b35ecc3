#pragma once
// Text for a terminal: file names can hold any byte but "/" and NUL, and a
// control character in one (an escape sequence, a carriage return, a line
// break) printed raw would move the cursor, recolour or fake lines.
#include <string>
#include <string_view>

namespace plumvex::cli {

// `text` with every control character (below 0x20, and 0x7F) written as
// "\xHH"; a backslash stays as it is, everything else too.
std::string TerminalText(std::string_view text);

}  // namespace plumvex::cli
