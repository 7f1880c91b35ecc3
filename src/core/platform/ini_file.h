#pragma once
// TIniFile: a settings file of the private-profile kind: "[Section]" lines, each
// followed by "Key=Value" lines. Section and key names match without regard to
// case; values are trimmed of surrounding blanks. Lines the class does not
// understand, and the order of sections and keys, are kept as they are.
//
// Write* calls change the text in memory only; UpdateFile then replaces the
// file on disk once, so a whole set of keys is saved together or not at all.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace plumvex {

// A private-profile INI file.
class TIniFile {
 public:
  // Loads `fileName` when it exists; a missing file (or an empty name) reads
  // as empty. Throws EFileError naming the file when it exists but cannot be
  // read, or is not a regular file nor a link to one (ReadRegularFile).
  explicit TIniFile(std::filesystem::path fileName);

  const std::filesystem::path& FileName() const { return file_name_; }

  // The value of `key`, at most 1023 characters (the rest is cut), or `def`
  // when the key is absent.
  std::string ReadString(std::string_view section, std::string_view key,
                         const std::string& def) const;
  // Decimal; hexadecimal when the value is longer than two characters and
  // starts with "0x"/"0X", or starts with "$"; anything else gives `def`.
  int ReadInteger(std::string_view section, std::string_view key, int def) const;
  // Read as an integer; non-zero is true.
  bool ReadBool(std::string_view section, std::string_view key, bool def) const;

  // True when the file holds `key` in `section`.
  bool HasKey(std::string_view section, std::string_view key) const { return FindKey(section, key) >= 0; }

  // One key of the file with its value, as Entries lists them.
  struct TEntry {
    std::string Section, Key, Value;
  };
  // Every key of every section, in file order.
  std::vector<TEntry> Entries() const;

  // Set a value: replacing the key in place, or adding it at the end of its
  // section, adding the section at the end of the file. Nothing reaches the
  // disk before UpdateFile.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, int value);
  void WriteBool(std::string_view section, std::string_view key, bool value);

  // Writes the whole text to the file in one replace (a scratch file in the
  // same folder renamed over it). Throws EFileError("Unable to write to " +
  // file name) when it cannot be written, or when the file is read-only; the
  // file on disk is then unchanged.
  void UpdateFile() const;

 private:
  // Index of the line holding the key, or -1.
  long FindKey(std::string_view section, std::string_view key) const;

  std::filesystem::path file_name_;
  std::vector<std::string> lines_;
};

// The integer rule of ReadInteger applied to a text; false when it is not a number.
bool ParseIniInteger(std::string_view text, int& value);

}  // namespace plumvex
