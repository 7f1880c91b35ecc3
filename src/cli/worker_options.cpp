/*
 * Recognises the worker options on a command line and fills a TWorkerOptions from them, checks the
 * one pairing that needs another option, and supplies their help text. The main parser calls
 * ParseWorkerOption once for each option name and passes in how to fetch a value or refuse one.
 * CheckWorkerOptions runs only after every option is in, so the options may come in any order.
 */
#include "cli/worker_options.h"

#include "cli/cli_options.h"

namespace plumvex::cli {

// Value options call `value` once to take their argument. Flags call `noValue` before they set
// anything, so a form such as --null=x is refused before the flag changes. Returning false lets
// the caller try its own options, so an unknown name never throws here.
bool ParseWorkerOption(const std::string& name, const std::function<std::string()>& value,
                       const std::function<void()>& noValue, TWorkerOptions& options) {
  if (name == "--shard") {
    options.Shard = ParseShard(value());
  } else if (name == "--files-from") {
    options.FilesFrom = value();
    // An empty argument is refused, since an empty FilesFrom is what CheckWorkerOptions reads as
    // no list given.
    if (options.FilesFrom.empty()) throw EUsageError("--files-from needs a file name or -");
  } else if (name == "--null" || name == "-0") {
    noValue();
    options.NullSeparated = true;
  } else if (name == "--manifest") {
    options.Manifest = value();
    // An empty name would leave Manifest empty, which TWorkerRun reads as no manifest at all, so
    // the option would do nothing.
    if (options.Manifest.empty()) throw EUsageError("--manifest needs a file name");
  } else if (name == "--skip-existing") {
    noValue();
    options.SkipExisting = true;
  } else {
    return false;
  }
  return true;
}

void CheckWorkerOptions(const TWorkerOptions& options) {
  // This is checked after parsing, not when --null is met, so --null may come before --files-from.
  if (options.NullSeparated && options.FilesFrom.empty())
    throw EUsageError("--null works only with --files-from");
}

std::string WorkerOptionsHelp() {
  return "Running as one worker of a larger job:\n"
         "  --shard K/N             convert only share K of N (1 <= K <= N): the sources,\n"
         "                          sorted byte-wise by path after folders are expanded,\n"
         "                          are dealt round-robin, the i-th (from 0) to share\n"
         "                          i mod N + 1; N runs with K = 1..N convert each source\n"
         "                          exactly once\n"
         "  --files-from FILE       also convert the files and folders listed in FILE,\n"
         "                          one a line (- reads standard input)\n"
         "  -0, --null              the list is separated by NUL bytes (what find writes\n"
         "                          with its print0 action)\n"
         "  --manifest FILE         append one JSON line per source as it finishes:\n"
         "                          source, status (ok, failed, skipped), error,\n"
         "                          bytes_in, mtime, outputs (type, destination, ok,\n"
         "                          bytes, ssim), settings_hash (FNV-1a 64 of the\n"
         "                          settings, types and edits that shape the outputs)\n"
         "                          and version\n"
         "  --skip-existing         skip a source whose results are done: with\n"
         "                          --manifest, its last line there is ok or skipped\n"
         "                          with the same settings_hash, source size and mtime,\n"
         "                          and its outputs are there with the sizes listed;\n"
         "                          without, every output exists and is not older than\n"
         "                          the source\n";
}

}  // namespace plumvex::cli
