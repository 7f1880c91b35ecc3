/*
 * Holds a settings file as its raw lines and works on them directly: Trim, SectionOf and EntryOf
 * classify a line each time it is visited, so every read and write is a linear scan with no index
 * to keep in step. Lookups match names case-insensitively; edits replace or insert single lines,
 * so unrecognised lines and the order of sections and keys survive. Write calls change only the
 * line list; UpdateFile joins it with "\n" and replaces the file in one step. ParseIniInteger
 * carries the number rule that ReadInteger and ReadBool share.
 */
#include "core/platform/ini_file.h"

#include <cctype>
#include <cstdint>
#include <optional>

#include "core/platform/errors.h"
#include "core/platform/file_replace.h"
#include "core/platform/regular_file.h"

namespace plumvex {
namespace {

// A value longer than this is cut, as a 1024-byte read buffer would.
constexpr std::size_t kMaxValueLength = 1023;
// A settings file is a few kilobytes; anything this large is not one.
constexpr std::size_t kMaxFileBytes = 16u << 20;

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Folds ASCII case only, through tolower; names of different lengths fail before any character is
// compared.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// The section name of a "[Name]" line, or false.
bool SectionOf(std::string_view line, std::string_view& name) {
  line = Trim(line);
  // Text after the first ']' is ignored, so "[View] ; note" names "View"; "[]" gives an empty
  // name.
  if (line.size() < 2 || line.front() != '[') return false;
  const auto close = line.find(']');
  if (close == std::string_view::npos) return false;
  name = Trim(line.substr(1, close - 1));
  return true;
}

// Key and value of a "Key=Value" line, or false (comments and blank lines).
bool EntryOf(std::string_view line, std::string_view& key, std::string_view& value) {
  const std::string_view t = Trim(line);
  if (t.empty() || t.front() == ';' || t.front() == '[') return false;
  // The split is at the first '=', so "a=b=c" gives key "a" and value "b=c"; "=x" is refused by
  // the empty-key check.
  const auto eq = line.find('=');
  if (eq == std::string_view::npos) return false;
  key = Trim(line.substr(0, eq));
  value = Trim(line.substr(eq + 1));
  return !key.empty();
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool ParseIniInteger(std::string_view text, int& value) {
  text = Trim(text);
  bool hex = false;
  // "0x" alone is only two characters, so it is not taken as hex; it falls to the decimal path and
  // fails on 'x'.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    hex = true;
    text.remove_prefix(2);
  } else if (!text.empty() && text[0] == '$') {
    hex = true;
    text.remove_prefix(1);
  }
  if (hex) {
    // Up to 32 bits; larger values wrap into the negative range like a cast.
    if (text.empty() || text.size() > 8) return false;
    std::uint32_t v = 0;
    for (char c : text) {
      const int d = HexDigit(c);
      if (d < 0) return false;
      v = v << 4 | std::uint32_t(d);
    }
    value = static_cast<std::int32_t>(v);
    return true;
  }
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return false;
  std::int64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
    // The bound is checked after each digit, so v never nears int64 overflow; it allows one past
    // INT32_MAX so "-2147483648" still parses.
    if (v > std::int64_t(INT32_MAX) + 1) return false;
  }
  if (negative) v = -v;
  if (v > INT32_MAX || v < INT32_MIN) return false;
  value = int(v);
  return true;
}

TIniFile::TIniFile(std::filesystem::path fileName) : file_name_(std::move(fileName)) {
  if (file_name_.empty()) return;
  const std::optional<std::string> text = ReadRegularFile(file_name_, kMaxFileBytes);
  // When ReadRegularFile returns no text, the object starts with no lines, as for a missing file.
  if (!text) return;
  std::string_view rest = *text;
  while (!rest.empty()) {
    const auto end = rest.find('\n');
    std::string line(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    // CRLF files read like LF files. A final newline adds no empty line, because the loop stops
    // once rest is empty.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines_.push_back(std::move(line));
  }
}

std::vector<TIniFile::TEntry> TIniFile::Entries() const {
  std::vector<TEntry> entries;
  // Keys before any section header get an empty section name. The view points into lines_, which
  // nothing changes during the loop.
  std::string_view section;
  for (const std::string& line : lines_) {
    std::string_view name, k, v;
    if (SectionOf(line, name)) {
      section = name;
    } else if (EntryOf(line, k, v)) {
      entries.push_back({std::string(section), std::string(k), std::string(v)});
    }
  }
  return entries;
}

long TIniFile::FindKey(std::string_view section, std::string_view key) const {
  bool inSection = false;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    std::string_view name, k, v;
    if (SectionOf(lines_[i], name)) {
      // Every header resets the flag, so a repeated section is searched again and the first
      // matching key in file order wins.
      inSection = SameName(name, section);
    } else if (inSection && EntryOf(lines_[i], k, v) && SameName(k, key)) {
      return long(i);
    }
  }
  return -1;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 const std::string& def) const {
  const long i = FindKey(section, key);
  std::string value = def;
  if (i >= 0) {
    std::string_view k, v;
    // This always succeeds, because FindKey matched this line through the same EntryOf.
    EntryOf(lines_[std::size_t(i)], k, v);
    value = std::string(v);
  }
  // The cut applies to the default as well as to a stored value.
  if (value.size() > kMaxValueLength) value.resize(kMaxValueLength);
  return value;
}

int TIniFile::ReadInteger(std::string_view section, std::string_view key, int def) const {
  int value = def;
  // A missing key reads as "", which fails to parse and so gives def; "yes" gives def too.
  return ParseIniInteger(ReadString(section, key, ""), value) ? value : def;
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  // Key and value are stored as given; a value with surrounding blanks reads back trimmed.
  const std::string entry = std::string(key) + "=" + std::string(value);
  const long found = FindKey(section, key);
  if (found >= 0) {
    lines_[std::size_t(found)] = entry;
  } else {
    // After the last entry of the section, or a new section at the end.
    long sectionLine = -1, lastEntry = -1;
    bool inSection = false;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      std::string_view name, k, v;
      if (SectionOf(lines_[i], name)) {
        inSection = SameName(name, section);
        // Only the first header sets sectionLine, and lastEntry starts there. For an empty section
        // the entry goes right after the header; otherwise it goes after the last entry of any
        // header with that name.
        if (inSection && sectionLine < 0) sectionLine = lastEntry = long(i);
      } else if (inSection && EntryOf(lines_[i], k, v)) {
        lastEntry = long(i);
      }
    }
    if (sectionLine >= 0) {
      lines_.insert(lines_.begin() + lastEntry + 1, entry);
    } else {
      // The new section is appended with no blank line before it.
      lines_.push_back("[" + std::string(section) + "]");
      lines_.push_back(entry);
    }
  }
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
  WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void TIniFile::UpdateFile() const {
  std::string text;
  // Every line, the last included, ends in "\n", so a CRLF file is written back with LF endings.
  for (const std::string& line : lines_) text += line + "\n";
  try {
    WriteFileReplacing(file_name_, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  } catch (const EFileError&) {
    throw EFileError("Unable to write to " + file_name_.string());
  }
}

}  // namespace plumvex
