#include "cli/cli_options.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <optional>
#include <string_view>

#include "core/settings/settings_file.h"

namespace plumvex::cli {
namespace {

const TIntField& IntField(std::string_view key) {
  for (const TIntField& f : kIntFields)
    if (f.Key == key) return f;
  throw std::logic_error("no field " + std::string(key));
}

const TBoolField& BoolField(std::string_view key) {
  for (const TBoolField& f : kBoolFields)
    if (f.Key == key) return f;
  throw std::logic_error("no field " + std::string(key));
}

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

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

std::optional<int> WholeNumber(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// An integer checked against a range; the message names the option.
int Ranged(const std::string& option, const std::string& text, int min, int max) {
  const auto value = WholeNumber(text);
  if (!value || *value < min || *value > max)
    throw EUsageError(option + " must be a whole number from " + std::to_string(min) + " to " +
                      std::to_string(max) + " (got \"" + text + "\")");
  return *value;
}

// A colour count (2, 4, ..., 256) as the colour index of `field`.
int ColourIndex(const std::string& option, const std::string& text, const TIntField& field) {
  std::string choices;
  for (int i = field.Min; i <= field.Max; ++i) {
    if (const auto value = WholeNumber(text); value && *value == ColorCountOfIndex(i)) return i;
    choices += (choices.empty() ? "" : ", ") + std::to_string(ColorCountOfIndex(i));
  }
  throw EUsageError(option + " must be one of " + choices + " (got \"" + text + "\")");
}

// The --tif-compression names in TIF_compression order (1..5).
constexpr std::array<std::string_view, 5> kTifCompressionNames{"none", "packbits", "g3-1d",
                                                               "g3-2d", "g4"};

int TifCompression(const std::string& option, const std::string& text) {
  for (std::size_t i = 0; i < kTifCompressionNames.size(); ++i)
    if (Lower(text) == kTifCompressionNames[i]) return tcNone + int(i);
  throw EUsageError(option + " must be one of none, packbits, g3-1d, g3-2d, g4 (got \"" + text +
                    "\")");
}

std::vector<TBatchFileType> Types(const std::string& option, const std::string& text) {
  std::vector<TBatchFileType> types;
  for (const std::string& part : SplitCommas(text)) {
    const TFormatDescriptor* format = FindFormat(Lower(part));
    if (!format)
      throw EUsageError(option + " must be a comma-separated list of jpg, gif, png, tif (got \"" +
                        text + "\")");
    if (std::find(types.begin(), types.end(), format->Format) == types.end())
      types.push_back(format->Format);
  }
  return types;
}

// On/off options: "--NAME" sets the key to `On`, "--no-NAME" to the opposite.
struct TSwitch {
  std::string_view Name;
  std::string_view Key;
};
constexpr std::array<TSwitch, 6> kSwitches{{{"progressive", "Progressive_JPG"},
                                            {"gif-dither", "GIF_differing"},
                                            {"gif-transparent", "Transparent_GIF"},
                                            {"gif-interlaced", "Interlaced_GIF"},
                                            {"png-dither", "PNG_differing"},
                                            {"tif-bw", "TIF_bw"}}};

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

// Short options that take a value, also written joined ("-j2").
bool IsShortWithValue(std::string_view name) { return name == "-o" || name == "-t" || name == "-j"; }

}  // namespace

std::string UsageText() {
  const TCompressionSettings d;
  const auto onOff = [](bool b) { return b ? "on" : "off"; };
  const auto range = [](std::string_view key) {
    const TIntField& f = IntField(key);
    return std::to_string(f.Min) + ".." + std::to_string(f.Max);
  };
  std::string t =
      "Usage: plumvex-cli [options] FILE... -o DIR\n"
      "Compresses each picture FILE to DIR/<name>.<ext> for each chosen type, where\n"
      "<name> is the file name without its last extension.\n"
      "\n"
      "Options:\n"
      "  -o, --output DIR        folder of the results (created when missing)\n"
      "  -t, --type LIST         output types, a comma-separated list of jpg, gif, png,\n"
      "                          tif (default all four)\n"
      "  --settings FILE.ini     take the settings from the Parameters section of a\n"
      "                          settings file; options on the line override it\n"
      "  -j, --jobs N            files converted in parallel, 1.." +
      std::to_string(kMaxJobs) +
      " (default: processor cores)\n"
      "  --json                  one JSON object per output on stdout\n"
      "\n"
      "JPG:\n"
      "  --jpg-quality N         quality, " + range("JPG_quality") + " (default " + std::to_string(d.JPG_quality) + ")\n"
      "  --jpg-smooth N          smoothing factor, " + range("JPG_smooth") + " (default " + std::to_string(d.JPG_smooth) + ")\n"
      "  --[no-]progressive      progressive or baseline files (default " + onOff(d.Progressive_JPG) + ")\n"
      "GIF:\n"
      "  --gif-colors N          2, 4, 8, 16, 32, 64, 128 or 256 (default " +
      std::to_string(ColorCountOfIndex(d.GIF_colors)) + ")\n"
      "  --[no-]gif-dither       error-diffusion dithering (default " + onOff(d.GIF_differing) + ")\n"
      "  --[no-]gif-transparent  bottom-left pixel's colour transparent (default " +
      onOff(d.Transparent_GIF) + ")\n"
      "  --[no-]gif-interlaced   interlaced files (default " + onOff(d.Interlaced_GIF) + ")\n"
      "PNG:\n"
      "  --png-colors N          reduce to 2, 4, ..., 256 colours (default: lossless)\n"
      "  --png-lossless          no colour reduction\n"
      "  --[no-]png-dither       dithering of the reduction (default " + onOff(d.PNG_differing) + ")\n"
      "TIF:\n"
      "  --tif-compression C     none, packbits, g3-1d, g3-2d or g4 (default " +
      std::string(kTifCompressionNames[std::size_t(d.TIF_compression - tcNone)]) + ")\n"
      "  --[no-]tif-bw           black-and-white conversion (default " + onOff(d.TIF_bw) + ")\n"
      "  --tif-dpi X[,Y]         resolution, " + range("TIF_xdpi") + " dots per inch (default " +
      std::to_string(d.TIF_xdpi) + "," + std::to_string(d.TIF_ydpi) + ")\n"
      "\n"
      "  --make-sample FILE      write a generated gradient picture to FILE (.png or .jpg)\n"
      "  --sample-size WxH       size of that picture (default 640x480)\n"
      "  -h, --help              show this text\n"
      "  --version               show the version\n"
      "\n"
      "Exit status: 0 when every file was written, 1 when any failed, 2 for a\n"
      "command line that cannot be run, 130 when stopped with Ctrl-C.\n";
  return t;
}

TCliOptions ParseCliOptions(const std::vector<std::string>& args) {
  TCliOptions o;
  TCompressionSettings& s = o.LineSettings;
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
    } else if (arg.size() > 2 && arg[1] != '-' && IsShortWithValue(arg.substr(0, 2))) {
      name = arg.substr(0, 2);
      inlineValue = arg.substr(2);
    }
    auto value = [&]() -> std::string {
      if (inlineValue) return *inlineValue;
      if (i + 1 >= args.size()) throw EUsageError(name + " needs a value");
      return args[++i];
    };
    auto noValue = [&] {
      if (inlineValue) throw EUsageError(name + " takes no value");
    };
    auto setInt = [&](std::string_view key, int v) {
      s.*IntField(key).Member = v;
      o.LineKeys.emplace(key);
    };
    auto setBool = [&](std::string_view key, bool v) {
      s.*BoolField(key).Member = v;
      o.LineKeys.emplace(key);
    };
    auto rangedField = [&](std::string_view key) {
      const TIntField& f = IntField(key);
      setInt(key, Ranged(name, value(), f.Min, f.Max));
    };

    const auto sw = std::find_if(kSwitches.begin(), kSwitches.end(), [&](const TSwitch& w) {
      return name == "--" + std::string(w.Name) || name == "--no-" + std::string(w.Name);
    });
    if (sw != kSwitches.end()) {
      noValue();
      setBool(sw->Key, name.rfind("--no-", 0) != 0);
    } else if (name == "-h" || name == "--help") {
      noValue();
      o.Help = true;
    } else if (name == "--version") {
      noValue();
      o.Version = true;
    } else if (name == "-o" || name == "--output") {
      o.OutputDir = value();
    } else if (name == "-t" || name == "--type") {
      o.Types = Types(name, value());
    } else if (name == "-j" || name == "--jobs") {
      o.Jobs = Ranged(name, value(), 1, kMaxJobs);
    } else if (name == "--json") {
      noValue();
      o.Json = true;
    } else if (name == "--settings") {
      o.SettingsFile = value();
    } else if (name == "--jpg-quality") {
      rangedField("JPG_quality");
    } else if (name == "--jpg-smooth") {
      rangedField("JPG_smooth");
    } else if (name == "--gif-colors") {
      setInt("GIF_colors", ColourIndex(name, value(), IntField("GIF_colors")));
    } else if (name == "--png-colors") {
      setInt("PNG_colors", ColourIndex(name, value(), IntField("PNG_colors")));
      setBool("Losless_PNG", false);
    } else if (name == "--png-lossless") {
      noValue();
      setBool("Losless_PNG", true);
    } else if (name == "--tif-compression") {
      setInt("TIF_compression", TifCompression(name, value()));
    } else if (name == "--tif-dpi") {
      const std::string text = value();
      const std::vector<std::string> parts = SplitCommas(text);
      if (parts.size() > 2) throw EUsageError(name + " must be X or X,Y (got \"" + text + "\")");
      const TIntField& fx = IntField("TIF_xdpi");
      const TIntField& fy = IntField("TIF_ydpi");
      setInt("TIF_xdpi", Ranged(name, parts[0], fx.Min, fx.Max));
      setInt("TIF_ydpi", Ranged(name, parts.back(), fy.Min, fy.Max));
    } else if (name == "--make-sample") {
      o.MakeSample = value();
    } else if (name == "--sample-size") {
      ParseSampleSize(value(), o.SampleWidth, o.SampleHeight);
    } else {
      throw EUsageError("unknown option " + name + " (see --help)");
    }
  }
  if (o.Types.empty()) o.Types.assign(kOutputFormats.begin(), kOutputFormats.end());
  if (o.Help || o.Version) return o;
  if (!o.Files.empty() && o.OutputDir.empty()) throw EUsageError("no output folder: use -o DIR");
  if (o.Files.empty() && o.MakeSample.empty()) throw EUsageError("no input files (see --help)");
  return o;
}

TCompressionSettings ResolveSettings(const TCliOptions& options) {
  TCompressionSettings settings;
  if (!options.SettingsFile.empty()) {
    try {
      settings = ReadCompressionSettings(options.SettingsFile);
    } catch (const std::exception& e) {
      throw EUsageError("--settings: " + std::string(e.what()));
    }
    for (const TIntField& f : kIntFields) {
      const int v = settings.*f.Member;
      if (v < f.Min || v > f.Max)
        throw EUsageError("--settings " + options.SettingsFile.string() + ": " +
                          std::string(f.Key) + " must be from " + std::to_string(f.Min) +
                          " to " + std::to_string(f.Max) + " (got " + std::to_string(v) + ")");
    }
  }
  for (const TIntField& f : kIntFields)
    if (options.LineKeys.count(std::string(f.Key)))
      settings.*f.Member = options.LineSettings.*f.Member;
  for (const TBoolField& f : kBoolFields)
    if (options.LineKeys.count(std::string(f.Key)))
      settings.*f.Member = options.LineSettings.*f.Member;

  const bool tif = std::find(options.Types.begin(), options.Types.end(), TBatchFileType::TIF) !=
                   options.Types.end();
  if (tif && !settings.TIF_bw && settings.TIF_compression > tcPackBits)
    throw EUsageError("--tif-compression " +
                      std::string(kTifCompressionNames[std::size_t(settings.TIF_compression - tcNone)]) +
                      " works only with black-and-white output (--tif-bw)");
  return settings;
}

}  // namespace plumvex::cli
