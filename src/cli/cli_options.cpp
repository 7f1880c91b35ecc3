/*
 * Turns plumvex-cli's argument list into a TCliOptions record and then into the settings and batch
 * options of a run. ParseCliOptions walks the arguments once. It splits off inline values, tries
 * each name against the settings-field table first and then against the run's own options, and
 * checks the combination at the end. Every option that sets a value also records its key in
 * LineKeys or BatchKeys. ResolveSettings and ResolveBatchOptions start from the settings file (or
 * the defaults) and copy only those keyed values over it. The help text is built from the same
 * field and format tables the parser uses.
 */
#include "cli/cli_options.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <optional>
#include <string_view>

#include "core/batch/batch_paths.h"
#include "core/batch/fit_box.h"
#include "core/quality/target_formats.h"
#include "core/quality/target_size.h"
#include "core/settings/settings_file.h"

namespace plumvex::cli {
namespace {

// Each char goes through unsigned char before std::tolower, because passing a negative char value
// is undefined behaviour.
std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Always returns at least one part, and empty parts are kept: "a,,b" gives {"a", "", "b"} and "a,"
// gives {"a", ""}. When no comma is left, substr with npos - start takes the rest of the text.
std::vector<std::string> SplitCommas(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    parts.push_back(text.substr(start, comma - start));
    if (comma == std::string::npos) return parts;
    start = comma + 1;
  }
}

// Returns a value only when all of the text is one decimal integer. "12x" fails the ptr check, a
// value beyond int fails through ec, and std::from_chars refuses a leading '+' or space. A leading
// '-' is accepted, so "-3" parses and is left to the caller's range check.
std::optional<int> WholeNumber(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// An integer checked against a range; the message names the option.
int Ranged(const std::string& option, const std::string& text, int min, int max) {
  // With min 1 and max 256, "0", "257" and "abc" all throw, and the message quotes the text as
  // given.
  const auto value = WholeNumber(text);
  if (!value || *value < min || *value > max)
    throw EUsageError(option + " must be a whole number from " + std::to_string(min) + " to " +
                      std::to_string(max) + " (got \"" + text + "\")");
  return *value;
}

// A colour count (2, 4, ..., 256) as the colour index of `field`.
int ColourIndex(const std::string& option, const std::string& text, const TSettingsField& field) {
  // Walks the field's index range and compares the number to the colour count of each index,
  // returning the index rather than the count. The list of allowed counts is built during the same
  // scan, so it is complete whenever the loop ends without a match.
  std::string choices;
  for (int i = field.Min; i <= field.Max; ++i) {
    if (const auto value = WholeNumber(text); value && *value == ColorCountOfIndex(i)) return i;
    choices += (choices.empty() ? "" : ", ") + std::to_string(ColorCountOfIndex(i));
  }
  throw EUsageError(option + " must be one of " + choices + " (got \"" + text + "\")");
}

// A word of a Choice field as its value (Min + position).
int ChoiceValue(const std::string& option, const std::string& text, const TSettingsField& field) {
  // The text is lowercased before the comparison, so "Fast" matches a choice spelled "fast". The
  // result is Min plus the position: with Min 0, the third word gives 2.
  std::string words;
  for (std::size_t i = 0; i < field.Choices.size(); ++i) {
    if (Lower(text) == field.Choices[i]) return field.Min + int(i);
    words += (i == 0 ? "" : ", ") + std::string(field.Choices[i]);
  }
  throw EUsageError(option + " must be one of " + words + " (got \"" + text + "\")");
}

// "jpg, gif, png, tif, webp, avif, jxl": every type name, in table order.
std::string FormatNameList() {
  std::string names;
  for (TOutputFormat format : kOutputFormats)
    names += (names.empty() ? "" : ", ") + std::string(FormatOf(format).Name);
  return names;
}

// "jpg,gif,png,tif": the types of a run without --type.
std::string DefaultFormatNames() {
  std::string names;
  for (TOutputFormat format : kOutputFormats)
    if (FormatOf(format).DefaultOn) names += (names.empty() ? "" : ",") + std::string(FormatOf(format).Name);
  return names;
}

// Each part is lowercased and looked up, and the first unknown part rejects the whole list.
// Repeats are dropped while first-seen order is kept: "PNG,jpg,png" gives {PNG, JPG}.
std::vector<TOutputFormat> Types(const std::string& option, const std::string& text) {
  std::vector<TOutputFormat> types;
  for (const std::string& part : SplitCommas(text)) {
    const TFormatDescriptor* format = FindFormat(Lower(part));
    if (!format)
      throw EUsageError(option + " must be a comma-separated list of " + FormatNameList() +
                        " (got \"" + text + "\")");
    if (std::find(types.begin(), types.end(), format->Format) == types.end())
      types.push_back(format->Format);
  }
  return types;
}

// The settings field a command-line option sets, with whether it is the
// "--no-" form of an on/off option; nullptr for options of the run itself.
const TSettingsField* FieldOfOption(const std::string& name, bool& negated) {
  // Fields with no Option can be set only from a settings file and are skipped. The "--no-"
  // spelling matches only OnOff fields, and the first field in table order that matches wins.
  for (const TSettingsField& f : kSettingsFields) {
    if (f.Option.empty()) continue;
    if (name == "--" + std::string(f.Option)) {
      negated = false;
      return &f;
    }
    if (f.Value == TCliValue::OnOff && name == "--no-" + std::string(f.Option)) {
      negated = true;
      return &f;
    }
  }
  return nullptr;
}

// The option as --help shows it: "--jpg-quality N", "--[no-]progressive".
std::string OptionSpelling(const TSettingsField& f) {
  std::string text = f.Value == TCliValue::OnOff ? "--[no-]" : "--";
  text += f.Option;
  if (!f.Argument.empty()) text += " " + std::string(f.Argument);
  return text;
}

// An option's entry in --help: the option from column 2, its help from
// column 26 (on a line of its own when the option reaches that far), wrapped
// at word boundaries so that no line is wider than 80 columns.
std::string HelpEntry(const std::string& option, const std::string& help) {
  // Example: "  --jpg-quality N" is 17 columns, so it is padded to column 26 and the help starts
  // on the same line. A 30-column option gets a line of its own, and its help starts at column 26
  // on the next line.
  constexpr std::size_t kHelpColumn = 26, kWidth = 80;
  std::string text, line = "  " + option;
  if (line.size() >= kHelpColumn) {
    text = line + "\n";
    line.clear();
  }
  line.resize(kHelpColumn, ' ');
  std::size_t start = 0;
  while (start < help.size()) {
    std::size_t end = help.find(' ', start);
    if (end == std::string::npos) end = help.size();
    const std::string_view word(help.data() + start, end - start);
    // A line holding only the indent takes the next word even if that word overflows 80 columns,
    // so a very long word cannot cause an endless wrap.
    const bool lineEmpty = line.size() == kHelpColumn;
    if (!lineEmpty && line.size() + 1 + word.size() > kWidth) {
      text += line + "\n";
      line.assign(kHelpColumn, ' ');
    }
    // A separating space is added only when a word already follows the indent, so each line's help
    // starts exactly at column 26.
    if (line.size() > kHelpColumn) line += ' ';
    line += word;
    start = end + 1;
  }
  return text + line + "\n";
}

// One help line of a field: the option padded to its column, the help text
// with its range, and the default.
std::string HelpLine(const TSettingsField& f) {
  // The first "{range}" (7 characters) becomes "Min..Max"; for example, Min 1 and Max 100 give
  // "1..100".
  std::string help(f.Help);
  if (const auto at = help.find("{range}"); at != std::string::npos)
    help.replace(at, 7, std::to_string(f.Min) + ".." + std::to_string(f.Max));
  const bool onlySwitches = f.Value == TCliValue::TurnsOn || f.Value == TCliValue::TurnsOff;
  // No default is appended when the help already names one, or when the option only turns a value
  // on or only turns it off.
  if (help.find("(default") == std::string::npos && !onlySwitches)
    help += " (default " + CliDefaultText(f) + ")";
  return HelpEntry(OptionSpelling(f), help);
}

// "WxH" with both sides in 1..16384 (a sample of up to 2^28 pixels).
void ParseSampleSize(const std::string& text, int& width, int& height) {
  // The text is split at the first 'x': "640x480" gives 640 and 480. "640" has no 'x', and
  // "640x480x2" leaves "480x2" for the height, which fails the ptr check; both throw.
  const auto x = text.find('x');
  auto side = [&](std::string_view part, int& out) {
    const auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
    return ec == std::errc() && ptr == part.data() + part.size() && out >= 1 && out <= 16384;
  };
  if (x == std::string::npos || !side(std::string_view(text).substr(0, x), width) ||
      !side(std::string_view(text).substr(x + 1), height))
    throw EUsageError("--sample-size must be WIDTHxHEIGHT, each from 1 to 16384 (got \"" + text + "\")");
}

// Short options that take a value, also written joined ("-j2").
bool IsShortWithValue(std::string_view name) { return name == "-o" || name == "-t" || name == "-j"; }

}  // namespace

// The help of every settings option, grouped by format in table order.
std::string SettingsHelp() {
  // A group heading is written each time Group differs from the previous field's, so fields of one
  // group must be adjacent in the table or their heading repeats.
  std::string text, group;
  for (const TSettingsField& f : kSettingsFields) {
    if (f.Option.empty()) continue;
    if (f.Group != group) {
      group = f.Group;
      text += group + ":\n";
    }
    text += HelpLine(f);
  }
  return text;
}

// The type lists, the jobs limit and the three option sections are taken from code, so this text
// follows the tables when a format or field is added.
std::string UsageText() {
  std::string t =
      "Usage: plumvex-cli [options] FILE... -o DIR\n"
      "Compresses each picture FILE to DIR/<name>.<ext> for each chosen type, where\n"
      "<name> is the file name without its last extension. A FILE that is a folder\n"
      "adds the pictures in it, sorted by name; other files in it are skipped.\n"
      "\n"
      "Options:\n"
      "  -o, --output DIR        folder of the results (created when missing)\n"
      "  -t, --type LIST         output types, a comma-separated list of\n"
      "                          " + FormatNameList() + "\n"
      "                          (default " + DefaultFormatNames() + ")\n"
      "  --settings FILE.ini     take the settings from the Parameters, Web formats,\n"
      "                          Target size and Batch sections of a settings file;\n"
      "                          options on the line override it\n"
      "  -r, --recursive         folders with their subfolders, whose structure is\n"
      "                          kept under DIR\n"
      "  -j, --jobs N            files converted in parallel, 1.." +
      std::to_string(kMaxJobs) +
";\n"
      "                          default: the cores this process may use (CPU\n"
      "                          affinity and cgroup quota)\n"
      "  --json                  one JSON object per output on stdout, with the keys\n"
      "                          source, type, destination, ok, bytes, width, height,\n"
      "                          error, ssim, psnr (null when lossless), target (the\n"
      "                          limit in bytes or null), target_met,\n"
      "                          target_setting (what the search chose), skipped,\n"
      "                          skip_reason (not_smaller, up_to_date or null),\n"
      "                          source_bytes and jpeg_recompressed (a JXL made\n"
      "                          from a JPEG's own data without loss)\n"
      "  --target-size SIZE      make each result fit SIZE bytes; K and M mean 1024 and\n"
      "                          1024*1024 (200K, 1.5M). JPG, WEBP, AVIF and JXL take\n"
      "                          the highest quality, GIF and reduced PNG the most\n"
      "                          colours, TIF the smallest scheme that fits; when none\n"
      "                          does, the smallest file is kept and the miss reported\n"
      "  --no-quality            do not read each result back for its SSIM and PSNR\n"
      "                          (about a third less work for a batch of JPG files;\n"
      "                          ssim and psnr are then null)\n"
      "  --[no-]skip-if-larger   do not write a result that is not smaller than its\n"
      "                          source file (reported as skipped, with both sizes)\n"
      "  --suffix TEXT           name results <name>TEXT.<ext> (\"\" for none)\n"
      "  --[no-]keep-dates       give each result its source's modification time\n"
      "  --fit WxH, --fit W      shrink pictures larger than W x H (or whose long\n"
      "                          edge is over W) to fit, keeping the aspect ratio,\n"
      "                          after the other edits; never enlarges\n"
      "  --no-fit                no fit box, whatever the settings file says\n"
      "  --watch DIR             keep running and convert each picture that appears\n"
      "                          in DIR once it has stopped growing, until Ctrl-C\n"
      "Without --json each written file is listed with its size and SSIM (\"lossless\"\n"
      "for an exact result), and a last line sums up the run: files done, failed\n"
      "and skipped, bytes before and after and the saving; --json ends with an\n"
      "object with the key summary and the same figures.\n"
      "\n" +
      SettingsHelp() +
      "\n" +
      EditOptionsHelp() +
      "\n" +
      WorkerOptionsHelp() +
      "\n"
      "  --make-sample FILE      write a generated gradient picture to FILE (.png or\n"
      "                          .jpg)\n"
      "  --sample-size WxH       size of that picture (default 640x480)\n"
      "  -h, --help              show this text\n"
      "  --version               show the version\n"
      "\n"
      "Exit status:\n"
      "  0    every output was written (or skipped as up to date)\n"
      "  1    some inputs are bad (unreadable, unsupported, refused): a retry fails\n"
      "       again\n"
      "  2    a command line that cannot be run\n"
      "  75   a fault that a retry may cure stopped the run: disk full, an I/O error\n"
      "       of an output or of the manifest (EX_TEMPFAIL)\n"
      "  130  stopped by Ctrl-C (SIGINT) or SIGTERM; outputs in progress were finished\n";
  return t;
}

// Arguments are read left to right, and a later option overwrites an earlier one of the same name.
// Checks that depend on several options run only after the loop.
TCliOptions ParseCliOptions(const std::vector<std::string>& args) {
  TCliOptions o;
  TCompressionSettings& s = o.LineSettings;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // An argument that is empty, is "-" alone, or does not start with '-' is a file. After "--"
    // every argument is one, so a file named "-x" can be given.
    if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
      o.Files.emplace_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    std::string name = arg;
    std::optional<std::string> inlineValue;
    // Only long options split at '=': "--jpg-quality=80" gives the name "--jpg-quality" and the
    // value "80".
    if (const auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      name = arg.substr(0, eq);
      inlineValue = arg.substr(eq + 1);
    } else if (arg.size() > 2 && arg[1] != '-' && IsShortWithValue(arg.substr(0, 2))) {
      name = arg.substr(0, 2);
      inlineValue = arg.substr(2);
    }
    // Without an inline value, the next argument is consumed whatever it looks like, so "-o
    // --json" takes "--json" as the folder.
    auto value = [&]() -> std::string {
      if (inlineValue) return *inlineValue;
      if (i + 1 >= args.size()) throw EUsageError(name + " needs a value");
      return args[++i];
    };
    // Flags refuse an inline value: "--json=1" throws instead of being silently accepted.
    auto noValue = [&] {
      if (inlineValue) throw EUsageError(name + " takes no value");
    };
    // The key is recorded even when the value equals the default, so ResolveSettings still lays it
    // over a settings file.
    auto set = [&](const TSettingsField& f, int v) {
      SetFieldValue(s, f, v);
      o.LineKeys.emplace(f.Key);
    };

    bool negated = false;
    if (const TSettingsField* f = FieldOfOption(name, negated)) {
      switch (f->Value) {
        case TCliValue::OnOff:
        case TCliValue::TurnsOn:
          noValue();
          set(*f, !negated);
          break;
        case TCliValue::TurnsOff:
          noValue();
          set(*f, 0);
          break;
        case TCliValue::Number: set(*f, Ranged(name, value(), f->Min, f->Max)); break;
        case TCliValue::ColourCount: set(*f, ColourIndex(name, value(), *f)); break;
        case TCliValue::Choice: set(*f, ChoiceValue(name, value(), *f)); break;
        case TCliValue::NumberPair: {
          // The pair's second field must follow the first directly in the table. "5" sets both to
          // 5 because parts[0] and parts.back() are the same part; "5,7" sets 5 and 7; "5,7,9"
          // throws.
          const TSettingsField& second = *(f + 1);
          const std::string text = value();
          const std::vector<std::string> parts = SplitCommas(text);
          if (parts.size() > 2) throw EUsageError(name + " must be X or X,Y (got \"" + text + "\")");
          set(*f, Ranged(name, parts[0], f->Min, f->Max));
          set(second, Ranged(name, parts.back(), second.Min, second.Max));
          break;
        }
        case TCliValue::None: break;
      }
      // Setting this field also sets the field named by Unsets to 0 and records its key, so the
      // file's value for that field cannot survive.
      if (!f->Unsets.empty()) set(*FindSettingsField(f->Unsets), 0);
    } else if (name == "-r" || name == "--recursive") {
      noValue();
      o.Recursive = true;
    } else if (name == "-h" || name == "--help") {
      noValue();
      o.Help = true;
    } else if (name == "--version") {
      noValue();
      o.Version = true;
    } else if (name == "-o" || name == "--output") {
      // "out\\" and "out/" are the folder "out", as in the batch window.
      o.OutputDir = BatchFolder(value());
    } else if (name == "-t" || name == "--type") {
      o.Types = Types(name, value());
    } else if (name == "-j" || name == "--jobs") {
      o.Jobs = Ranged(name, value(), 1, kMaxJobs);
    } else if (name == "--json") {
      noValue();
      o.Json = true;
    } else if (name == "--no-quality") {
      noValue();
      o.NoQuality = true;
    } else if (name == "--target-size") {
      const std::string text = value();
      o.TargetSize = ParseTargetSize(text);
      if (!o.TargetSize)
        throw EUsageError(name + " must be a size in bytes, optionally with K or M, such as 200K, "
                          "1.5M or 50000 (got \"" + text + "\")");
    } else if (name == "--skip-if-larger" || name == "--no-skip-if-larger") {
      noValue();
      // The key is recorded for the "--no-" form as well, so an explicit off overrides a settings
      // file that turns the option on.
      o.Batch.SkipIfLarger = name == "--skip-if-larger";
      o.BatchKeys.insert("skip-if-larger");
    } else if (name == "--keep-dates" || name == "--no-keep-dates") {
      noValue();
      o.Batch.KeepDates = name == "--keep-dates";
      o.BatchKeys.insert("keep-dates");
    } else if (name == "--suffix") {
      o.Batch.Suffix = value();
      // A non-empty message from SuffixProblem refuses the suffix; an empty one accepts it,
      // including the empty suffix.
      if (const std::string problem = SuffixProblem(o.Batch.Suffix); !problem.empty())
        throw EUsageError(name + ": " + problem + " (got \"" + o.Batch.Suffix + "\")");
      o.BatchKeys.insert("suffix");
    } else if (name == "--fit") {
      const std::string text = value();
      const auto box = ParseFitBox(text);
      if (!box)
        throw EUsageError(name + " must be WIDTHxHEIGHT or a long edge, each from 1 to " +
                          std::to_string(kFitSideMax) + " (got \"" + text + "\")");
      o.Batch.Fit = *box;
      o.BatchKeys.insert("fit");
    } else if (name == "--no-fit") {
      noValue();
      // The fit box is set to its default and marked as given, so ResolveBatchOptions drops the
      // settings file's fit box as well.
      o.Batch.Fit = {};
      o.BatchKeys.insert("fit");
    } else if (name == "--watch") {
      o.WatchDir = value();
      // "--watch=" gives an empty path and is refused here.
      if (o.WatchDir.empty()) throw EUsageError(name + " needs a folder");
    } else if (name == "--settings") {
      o.SettingsFile = value();
    } else if (IsEditOption(name)) {
      try {
        AddEditOption(name, value(), o.Edits);
      } catch (const EEditValueError& e) {
        // The edit error is rethrown as a usage error prefixed with the option name, so the caller
        // catches one error type for every bad option.
        throw EUsageError(name + ": " + e.what());
      }
    } else if (ParseWorkerOption(name, value, noValue, o.Worker)) {
    } else if (name == "--make-sample") {
      o.MakeSample = value();
    } else if (name == "--sample-size") {
      ParseSampleSize(value(), o.SampleWidth, o.SampleHeight);
    } else {
      throw EUsageError("unknown option " + name + " (see --help)");
    }
  }
  // The default types are filled in before the help check, so Types is never empty once parsing
  // returns.
  if (o.Types.empty())
    for (TOutputFormat format : kOutputFormats)
      if (FormatOf(format).DefaultOn) o.Types.push_back(format);
  // --help and --version return before the checks below, so neither needs -o or any input.
  if (o.Help || o.Version) return o;
  CheckWorkerOptions(o.Worker);
  const bool listed = !o.Worker.FilesFrom.empty();
  // Files, a --files-from list or a watched folder all need -o. A run that only makes a sample
  // does not.
  if ((!o.Files.empty() || listed || !o.WatchDir.empty()) && o.OutputDir.empty())
    throw EUsageError("no output folder: use -o DIR");
  if (!o.WatchDir.empty() && (!o.Files.empty() || listed))
    throw EUsageError("--watch takes its pictures from its folder only, not from FILE arguments");
  if (o.Files.empty() && !listed && o.MakeSample.empty() && o.WatchDir.empty())
    throw EUsageError("no input files (see --help)");
  return o;
}

// Settings-file values come first, and each batch option whose key was recorded replaces its file
// value. Without a file, the options start at TBatchOptions' own defaults.
TBatchOptions ResolveBatchOptions(const TCliOptions& options) {
  TBatchOptions batch;
  if (!options.SettingsFile.empty()) {
    // ResolveSettings has read the file and refused one that cannot be read.
    const TSettingsFileValues file = ReadSettingsFile(options.SettingsFile);
    batch.SkipIfLarger = file.FBatchSkipLarger;
    batch.Suffix = file.FBatchSuffix;
    batch.KeepDates = file.FBatchKeepDates;
    // The file's width and height are taken only when its fit flag is on; otherwise Fit keeps its
    // default.
    if (file.FBatchFit) batch.Fit = {file.FBatchFitWidth, file.FBatchFitHeight};
  }
  const auto given = [&](const char* key) { return options.BatchKeys.count(key) != 0; };
  if (given("skip-if-larger")) batch.SkipIfLarger = options.Batch.SkipIfLarger;
  if (given("suffix")) batch.Suffix = options.Batch.Suffix;
  if (given("keep-dates")) batch.KeepDates = options.Batch.KeepDates;
  if (given("fit")) batch.Fit = options.Batch.Fit;
  return batch;
}

// The order matters. The file is read and validated first, the line's keyed fields are laid over
// it, the target limits are set, and the TIF check runs last. That way a --tif-bw given on the
// line can satisfy the check against a file's compression.
TCompressionSettings ResolveSettings(const TCliOptions& options) {
  TCompressionSettings settings;
  if (!options.SettingsFile.empty()) {
    try {
      settings = ReadCompressionSettings(options.SettingsFile);
    } catch (const std::exception& e) {
      // Any failure to read the file becomes a usage error, so a bad --settings path is reported
      // like a bad option.
      throw EUsageError("--settings: " + std::string(e.what()));
    }
    try {
      ValidateSettings(settings);
    } catch (const std::out_of_range& e) {
      throw EUsageError("--settings " + options.SettingsFile.string() + ": " + e.what());
    }
  }
  // Only fields whose keys the line set are copied. Every other field keeps the file's value
  // instead of LineSettings' default.
  for (const TSettingsField& f : kSettingsFields)
    if (options.LineKeys.count(std::string(f.Key)))
      SetFieldValue(settings, f, FieldValue(options.LineSettings, f));

  if (options.TargetSize) {
    // The limit is set only for chosen types that TargetFormatOf accepts, and it overwrites any
    // limit the settings file gave them.
    for (TOutputFormat type : options.Types)
      if (TargetFormatOf(type))
        settings.Targets.*FormatOf(type).Target = TTargetSize{true, *options.TargetSize};
  }

  const bool tif = std::find(options.Types.begin(), options.Types.end(), TOutputFormat::TIF) !=
                   options.Types.end();
  // A scheme above PackBits without black-and-white output throws. The scheme's name is found at
  // its offset from tcNone in kTifCompressionNames.
  if (tif && !settings.TIF_bw && settings.TIF_compression > tcPackBits)
    throw EUsageError("--tif-compression " +
                      std::string(kTifCompressionNames[std::size_t(settings.TIF_compression - tcNone)]) +
                      " works only with black-and-white output (--tif-bw)");
  return settings;
}

}  // namespace plumvex::cli
