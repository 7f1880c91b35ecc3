#include "cli/cli_options.h"

#include <charconv>
#include <optional>
#include <string_view>

namespace plumvex::cli {
namespace {

const TIntField& FieldOf(std::string_view key) {
  for (const TIntField& f : kIntFields)
    if (f.Key == key) return f;
  throw std::logic_error("no field " + std::string(key));
}

// An integer option checked against its settings field's range.
int RangedValue(const std::string& option, const std::string& text, const TIntField& field) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  const std::string range = std::to_string(field.Min) + " to " + std::to_string(field.Max);
  if (text.empty() || ec != std::errc() || ptr != end || value < field.Min || value > field.Max)
    throw EUsageError(option + " must be a whole number from " + range + " (got \"" + text + "\")");
  return value;
}

// "WxH" with both sides in 1..16384 (a sample of up to 2^28 pixels).
void ParseSampleSize(const std::string& text, int& width, int& height) {
  const auto x = text.find('x');
  auto side = [&](std::string_view part, int& out) {
    const auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
    return ec == std::errc() && ptr == part.data() + part.size() && out >= 1 && out <= 16384;
  };
  if (x == std::string::npos || !side(std::string_view(text).substr(0, x), width) ||
      !side(std::string_view(text).substr(x + 1), height))
    throw EUsageError("--sample-size must be WIDTHxHEIGHT, each from 1 to 16384 (got \"" + text + "\")");
}

}  // namespace

std::string UsageText() {
  return "Usage: plumvex-cli [options] FILE... -o DIR\n"
         "Compresses each picture FILE to DIR/<name>.jpg (the name without its last\n"
         "extension).\n"
         "\n"
         "Options:\n"
         "  -o, --output DIR      folder of the results (created when missing)\n"
         "  --jpg-quality N       JPEG quality, 1..100 (default 75)\n"
         "  --jpg-smooth N        smoothing factor, 0..100 (default 10)\n"
         "  --progressive         write progressive JPEG files (default)\n"
         "  --no-progressive      write baseline JPEG files\n"
         "  --make-sample FILE    write a generated gradient picture to FILE (.png or .jpg)\n"
         "  --sample-size WxH     size of that picture (default 640x480)\n"
         "  -h, --help            show this text\n"
         "  --version             show the version\n"
         "\n"
         "Exit status: 0 when every file was written, 1 when any failed, 2 for a\n"
         "command line that cannot be run.\n";
}

TCliOptions ParseCliOptions(const std::vector<std::string>& args) {
  TCliOptions o;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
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
    if (const auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      name = arg.substr(0, eq);
      inlineValue = arg.substr(eq + 1);
    }
    auto value = [&]() -> std::string {
      if (inlineValue) return *inlineValue;
      if (i + 1 >= args.size()) throw EUsageError(name + " needs a value");
      return args[++i];
    };
    auto noValue = [&] {
      if (inlineValue) throw EUsageError(name + " takes no value");
    };

    if (name == "-h" || name == "--help") {
      noValue();
      o.Help = true;
    } else if (name == "--version") {
      noValue();
      o.Version = true;
    } else if (name == "-o" || name == "--output") {
      o.OutputDir = value();
    } else if (name == "--jpg-quality") {
      o.Settings.JPG_quality = RangedValue(name, value(), FieldOf("JPG_quality"));
    } else if (name == "--jpg-smooth") {
      o.Settings.JPG_smooth = RangedValue(name, value(), FieldOf("JPG_smooth"));
    } else if (name == "--progressive") {
      noValue();
      o.Settings.Progressive_JPG = true;
    } else if (name == "--no-progressive") {
      noValue();
      o.Settings.Progressive_JPG = false;
    } else if (name == "--make-sample") {
      o.MakeSample = value();
    } else if (name == "--sample-size") {
      ParseSampleSize(value(), o.SampleWidth, o.SampleHeight);
    } else {
      throw EUsageError("unknown option " + name + " (see --help)");
    }
  }
  if (o.Help || o.Version) return o;
  if (!o.Files.empty() && o.OutputDir.empty()) throw EUsageError("no output folder: use -o DIR");
  if (o.Files.empty() && o.MakeSample.empty()) throw EUsageError("no input files (see --help)");
  return o;
}

}  // namespace plumvex::cli
