/*
 * Spells the paths of a batch run from the dialog's texts: trimming blanks, reducing a destination
 * folder text to one folder, and joining folder, source base name, suffix and extension.
 * BatchDestination trims the row's folder and name into one source path and hands it to
 * BatchDestinationFor, which builds on BatchFolder and BatchBaseName.
 */
#include "core/batch/batch_paths.h"

namespace plumvex {
namespace {

// The cast keeps bytes from 0x80 up, such as parts of UTF-8 letters, from reading as negative and
// being trimmed.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// '/' separates folders here; a trailing '\\' is taken as the same separator
// because a folder text typed in the habit of another system means one too.
bool IsSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

std::string TrimText(std::string_view text) {
  std::size_t first = 0, last = text.size();
  while (first < last && IsBlank(text[first])) ++first;
  while (last > first && IsBlank(text[last - 1])) --last;
  return std::string(text.substr(first, last - first));
}

std::string BatchFolder(std::string_view destFolder) {
  std::string folder = TrimText(destFolder);
  // A text of separators only, such as "//" or "\\", strips to nothing, so this flag brings it
  // back as the root "/".
  const bool root = !folder.empty() && IsSeparator(folder.front());
  while (!folder.empty() && IsSeparator(folder.back())) folder.pop_back();
  if (folder.empty() && root) folder = "/";
  return folder;
}

std::string BatchSourcePath(const TBatchFile& row) {
  return TrimText(row.Folder) + TrimText(row.Name);
}

std::string BatchBaseName(std::string_view path) {
  // Only '/' ends a folder here, so a '\\' inside the source path stays part of the name.
  const std::size_t slash = path.find_last_of('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // The full stop is looked for in the file name alone, so "a.b/x" gives "x" and not "a".
  const std::size_t dot = name.find_last_of('.');
  if (dot != std::string_view::npos) name = name.substr(0, dot);
  return std::string(name);
}

std::string BatchDestination(std::string_view destFolder, const TBatchFile& row,
                             TOutputFormat type, std::string_view suffix) {
  return BatchDestinationFor(destFolder, BatchSourcePath(row), type, suffix);
}

std::string BatchDestinationFor(std::string_view destFolder, std::string_view sourcePath,
                                TOutputFormat type, std::string_view suffix) {
  std::string dest = BatchFolder(destFolder);
  // Keeps the root from doubling its separator: folder "/" gives "/Image.jpg".
  if (dest != "/") dest += '/';
  dest += BatchBaseName(sourcePath);
  dest += suffix;
  dest += FormatOf(type).Extension;
  return dest;
}

}  // namespace plumvex
