/*
 * Keeps the manifest, an append-only file with one JSON object per source line. TManifestFile
 * opens or creates it and can replay its earlier lines through ParseManifestJson into earlier_,
 * keyed by ManifestKey and merged by KeepEarlier, noting the numbers of lines it could not read.
 * Append then adds lines that ManifestJson builds. StampOf gives the size and nanosecond
 * modification time that show whether a source changed since its line was written. Failures become
 * EStorageFault when IsStorageFault accepts the errno, otherwise EFileError, so a caller can tell
 * a retry from a hard failure.
 */
#include "cli/manifest.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "cli/json_output.h"
#include "core/platform/file_replace.h"

namespace plumvex::cli {
namespace {

std::string Number(double value, int decimals) {
  char digits[64];
  const auto end =
      std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals).ptr;
  return std::string(digits, end);
}

// errnoValue is passed in rather than read from errno, because building the message could change
// errno first.
[[noreturn]] void FailOn(const std::filesystem::path& path, int errnoValue) {
  const std::string message = "manifest " + path.string() + ": " + std::strerror(errnoValue);
  if (IsStorageFault(errnoValue)) throw EStorageFault(message);
  throw EFileError(message);
}

// A string member, or nothing when it is missing or not a string (null counts
// as empty when `nullable`).
std::optional<std::string> Text(const nlohmann::json& object, const char* key, bool nullable) {
  const auto it = object.find(key);
  if (it == object.end()) return std::nullopt;
  // A nullable null reads as an empty string, which mirrors ManifestJson writing an empty Error as
  // null.
  if (it->is_null() && nullable) return std::string();
  if (!it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

}  // namespace

std::optional<TSourceStamp> StampOf(const std::filesystem::path& path) {
  struct stat info {};
  // A source that cannot be stat'ed has no stamp, so its line gets null bytes_in and mtime.
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  std::tm utc{};
  const std::time_t seconds = info.st_mtim.tv_sec;
  if (!gmtime_r(&seconds, &utc)) return std::nullopt;
  char text[64];
  // UTC with nine fractional digits, so two changes within the same second still give different
  // stamps.
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%09ldZ", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                static_cast<long>(info.st_mtim.tv_nsec));
  return TSourceStamp{std::uint64_t(info.st_size), text};
}

// Sources are compared through this escaped form on both sides, as in KeepEarlier, rather than as
// raw strings.
std::string ManifestKey(const std::string& path) { return JsonString(path); }

std::string ManifestJson(const TManifestLine& line) {
  std::string json = "{\"source\":" + JsonString(line.Source);
  json += ",\"status\":" + JsonString(line.Status);
  json += ",\"error\":" + (line.Error.empty() ? std::string("null") : JsonString(line.Error));
  json += ",\"bytes_in\":" + (line.Stamp ? std::to_string(line.Stamp->Bytes) : std::string("null"));
  json += ",\"mtime\":" + (line.Stamp ? JsonString(line.Stamp->Mtime) : std::string("null"));
  json += ",\"outputs\":[";
  for (std::size_t i = 0; i < line.Outputs.size(); ++i) {
    const TManifestOutput& o = line.Outputs[i];
    json += (i ? ",{" : "{");
    json += "\"type\":" + JsonString(o.Type);
    json += ",\"destination\":" + JsonString(o.Destination);
    json += ",\"ok\":" + std::string(o.Ok ? "true" : "false");
    json += ",\"bytes\":" + std::to_string(o.Bytes);
    json += ",\"ssim\":" + (o.Ssim ? Number(*o.Ssim, 6) : std::string("null"));
    // An empty per-output hash is written as null; the parser reads null back as empty.
    json += ",\"settings_hash\":" + (o.SettingsHash.empty() ? std::string("null") : JsonString(o.SettingsHash));
    json += ",\"skipped\":" + std::string(o.Skipped ? "true" : "false");
    json += ",\"not_smaller\":" + std::string(o.NotSmaller ? "true" : "false");
    json += "}";
  }
  json += "],\"settings_hash\":" + JsonString(line.SettingsHash);
  json += ",\"version\":" + JsonString(line.Version);
  return json + "}";
}

std::optional<TManifestLine> ParseManifestJson(const std::string& text) {
  // With exceptions off, unparsable text gives a discarded value, which is not an object, so a
  // torn or garbled line returns nullopt here instead of throwing.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!j.is_object()) return std::nullopt;
  TManifestLine line;
  const auto source = Text(j, "source", false);
  const auto status = Text(j, "status", false);
  const auto error = Text(j, "error", true);
  const auto hash = Text(j, "settings_hash", false);
  const auto version = Text(j, "version", true);
  const auto outputs = j.find("outputs");
  // A missing or mistyped required key rejects the whole line; the constructor then counts it in
  // unreadable_.
  if (!source || !status || !error || !hash || !version || outputs == j.end() || !outputs->is_array())
    return std::nullopt;
  line.Source = *source;
  line.Status = *status;
  line.Error = *error;
  line.SettingsHash = *hash;
  line.Version = *version;
  const auto bytesIn = j.find("bytes_in");
  const auto mtime = Text(j, "mtime", false);
  // The stamp is kept only when both parts are present. A line without one is never merged with a
  // later line in KeepEarlier.
  if (bytesIn != j.end() && bytesIn->is_number_unsigned() && mtime)
    line.Stamp = TSourceStamp{bytesIn->get<std::uint64_t>(), *mtime};
  for (const nlohmann::json& o : *outputs) {
    // One malformed output entry rejects the whole line, not just that entry.
    if (!o.is_object()) return std::nullopt;
    const auto type = Text(o, "type", false);
    const auto destination = Text(o, "destination", false);
    const auto ok = o.find("ok");
    const auto bytes = o.find("bytes");
    const auto ssim = o.find("ssim");
    if (!type || !destination || ok == o.end() || !ok->is_boolean() || bytes == o.end() ||
        !bytes->is_number_unsigned())
      return std::nullopt;
    TManifestOutput output{*type, *destination, ok->get<bool>(), bytes->get<std::uint64_t>(), {}, {}, false, false};
    if (ssim != o.end() && ssim->is_number()) output.Ssim = ssim->get<double>();
    if (const auto hash = Text(o, "settings_hash", true)) output.SettingsHash = *hash;
    const auto skipped = o.find("skipped");
    // Lines without skipped or not_smaller read them as false.
    output.Skipped = skipped != o.end() && skipped->is_boolean() && skipped->get<bool>();
    const auto notSmaller = o.find("not_smaller");
    output.NotSmaller = notSmaller != o.end() && notSmaller->is_boolean() && notSmaller->get<bool>();
    line.Outputs.push_back(std::move(output));
  }
  return line;
}

TManifestFile::TManifestFile(const std::filesystem::path& path, bool readEarlier) : path_(path) {
  // O_NONBLOCK keeps a FIFO from blocking the open; nothing but a regular
  // file is then kept.
  fd_ = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
  // O_APPEND puts every Append at the current end of the file, even when another process has added
  // to it since.
  if (fd_ < 0) FailOn(path, errno);
  struct stat info {};
  if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd_);
    throw EFileError("manifest " + path.string() + ": not a regular file");
  }
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);

  // Without earlier lines, the file is only checked for a torn tail that a new line must not be
  // joined to.
  if (!readEarlier) {
    // Only whether the file ends in the middle of a line matters.
    char last = '\n';
    // An empty file, or a failed pread, keeps last as '\n', so no line break is added.
    if (info.st_size > 0 && ::pread(fd_, &last, 1, info.st_size - 1) == 1) needsLineBreak_ = last != '\n';
    return;
  }
  // Line by line from the start (appends do not move the offset pread uses).
  std::string pending;
  std::size_t lineNumber = 0;
  // lineNumber counts every line, blank ones included, so the numbers in unreadable_ are the
  // file's 1-based line numbers; blank lines are not parsed.
  const auto take = [&] {
    ++lineNumber;
    if (pending.empty()) return;
    if (auto line = ParseManifestJson(pending))
      KeepEarlier(std::move(*line));
    else
      unreadable_.push_back(lineNumber);
    pending.clear();
  };
  char buffer[65536];
  off_t offset = 0;
  for (;;) {
    const ssize_t n = ::pread(fd_, buffer, sizeof buffer, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd_);
      FailOn(path, error);
    }
    if (n == 0) break;
    offset += n;
    // A line may span two reads: the tail without a '\n' stays in pending and is continued by the
    // next buffer.
    for (const char* at = buffer; at < buffer + n;) {
      const char* end = static_cast<const char*>(std::memchr(at, '\n', std::size_t(buffer + n - at)));
      pending.append(at, end ? end : buffer + n);
      if (!end) break;
      take();
      at = end + 1;
    }
  }
  if (!pending.empty()) {
    // A last line without its line break: cut short by a kill or a full disk.
    needsLineBreak_ = true;
    take();
  }
}

void TManifestFile::KeepEarlier(TManifestLine line) {
  auto [it, added] = earlier_.try_emplace(ManifestKey(line.Source));
  // Merging happens only when both lines carry a stamp and the stamps match; a changed or
  // unstamped source simply replaces its earlier line.
  if (!added && it->second.Stamp && it->second.Stamp == line.Stamp) {
    // The same source as before: what the earlier line made and this one
    // does not list still stands.
    for (const TManifestOutput& old : it->second.Outputs) {
      const bool listed = std::any_of(line.Outputs.begin(), line.Outputs.end(), [&](const TManifestOutput& o) {
        return o.Type == old.Type && ManifestKey(o.Destination) == ManifestKey(old.Destination);
      });
      // An output of an older version, without a hash of its own, is judged by
      // its line's hash: kept only where that hash is the same.
      const bool judged = !old.SettingsHash.empty() || it->second.SettingsHash == line.SettingsHash;
      // For example, if the earlier line lists webp and avif as ok and the new line lists only
      // avif, the webp output is carried into the new line, as long as its hash test passes.
      if (!listed && old.Ok && judged) line.Outputs.push_back(old);
    }
  }
  it->second = std::move(line);
}

TManifestFile::~TManifestFile() {
  if (fd_ >= 0) ::close(fd_);
}

void TManifestFile::Append(const TManifestLine& line) {
  // The leading line break closes a torn last line, so the new object starts on a line of its own
  // and stays readable.
  std::string text = (needsLineBreak_ ? "\n" : "") + ManifestJson(line) + "\n";
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Once some bytes were written, the next Append must start a new line, even if the line was
      // clean before.
      needsLineBreak_ = needsLineBreak_ || done > 0;  // part of the line may be in the file
      FailOn(path_, errno);
    }
    done += std::size_t(n);
  }
  needsLineBreak_ = false;
}

}  // namespace plumvex::cli
