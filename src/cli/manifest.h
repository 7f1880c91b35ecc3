#pragma once
// The manifest of a worker run (--manifest): one JSON object a line per
// source, appended as each source finishes, so that a killed run keeps the
// record of everything it finished and a later run can skip it.
//
//   {"source":"in/a.jpg","status":"ok","error":null,"bytes_in":48213,
//    "mtime":"2026-12-13T18:54:54.123456789Z",
//    "outputs":[{"type":"png","destination":"out/a.png","ok":true,
//                "bytes":91422,"ssim":1.000000,
//                "settings_hash":"fnv1a64:0e4f1c2a7b9d3586","skipped":false,
//                "not_smaller":false}],
//    "settings_hash":"fnv1a64:5d0c7a1e9b3f2468","version":"1.65.0"}
//
// The line's settings_hash covers the whole run (every type); each output's
// covers what shapes that output alone, so that a later run with another
// set of types, or another setting of one type, redoes only what changed.
// An output marked skipped was found up to date and left as it was; one
// marked not_smaller was made but not written (--skip-if-larger), which a
// later run with the same settings takes as done too.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace plumvex::cli {

// One output of a source as the manifest records it.
struct TManifestOutput {
  std::string Type;                 // "jpg"
  std::string Destination;
  bool Ok = false;
  std::uint64_t Bytes = 0;          // 0 when not written
  std::optional<double> Ssim;       // null when not measured
  std::string SettingsHash;         // OutputSettingsHash; empty in lines of older versions
  bool Skipped = false;             // up to date, left as it was
  // Made but not written: not smaller than its source (--skip-if-larger);
  // Bytes is the size of the result not kept.
  bool NotSmaller = false;
};

// The size and modification time of a source, as the manifest records them.
struct TSourceStamp {
  std::uint64_t Bytes = 0;
  std::string Mtime;                // UTC, ISO 8601 with nanoseconds
  friend bool operator==(const TSourceStamp&, const TSourceStamp&) = default;
};

// What became of one source.
struct TManifestLine {
  std::string Source;
  std::string Status;               // "ok", "failed" or "skipped"
  std::string Error;                // empty: null
  std::optional<TSourceStamp> Stamp;  // bytes_in and mtime; null when the source cannot be examined
  std::vector<TManifestOutput> Outputs;
  std::string SettingsHash;
  std::string Version;
};

// The stamp of the file at `path`, or nothing when it cannot be examined.
std::optional<TSourceStamp> StampOf(const std::filesystem::path& path);

// The JSON object of `line`, without the line break.
std::string ManifestJson(const TManifestLine& line);

// The line a ManifestJson text stands for; nothing for text that is not a
// manifest line (a line cut short by a crash, a stray edit).
std::optional<TManifestLine> ParseManifestJson(const std::string& text);

// The key under which a path is matched against the manifest's records: the
// path as the manifest spells it, so that a name that is not UTF-8 matches
// the record written for it.
std::string ManifestKey(const std::string& path);

// A manifest file opened for appending.
class TManifestFile {
 public:
  // Opens (creating) `path`. With `readEarlier`, the lines already in it are
  // read, the last of each source kept; the outputs of its earlier lines with
  // the same source stamp that the last line does not list (another type,
  // made by a run with other types) are added to it. Throws EFileError naming the file
  // when it cannot be opened or read, or when it is anything but a regular
  // file (a folder, a device, a FIFO); a symlink to a regular file is
  // followed.
  TManifestFile(const std::filesystem::path& path, bool readEarlier);
  ~TManifestFile();
  TManifestFile(const TManifestFile&) = delete;
  TManifestFile& operator=(const TManifestFile&) = delete;

  // Appends one line in one write, handed to the system at once. Throws
  // EFileError naming the file (EStorageFault when the storage is at fault).
  void Append(const TManifestLine& line);

  // The last earlier line of each source, by ManifestKey of its source.
  const std::map<std::string, TManifestLine>& Earlier() const { return earlier_; }
  // Numbers (from 1) of earlier lines that were not manifest lines.
  const std::vector<std::size_t>& UnreadableLines() const { return unreadable_; }

 private:
  // Takes `line` as its source's last line, keeping the outputs of the one
  // before that still stand (see the constructor).
  void KeepEarlier(TManifestLine line);

  std::filesystem::path path_;
  int fd_ = -1;
  bool needsLineBreak_ = false;     // the file ended in the middle of a line
  std::map<std::string, TManifestLine> earlier_;
  std::vector<std::size_t> unreadable_;
};

}  // namespace plumvex::cli
