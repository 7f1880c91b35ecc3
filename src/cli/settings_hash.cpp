/*
 * Builds canonical "key=value" texts of everything that shapes the outputs and hashes them with
 * 64-bit FNV-1a into "fnv1a64:" plus 16 hex digits. CanonicalSettingsText covers all types, every
 * field and every size limit; CanonicalOutputText covers one type's own fields and limit. Both end
 * in the same edits-and-options text, so a change there changes every hash. Any change in a text's
 * wording or order changes its hash, so the hashes in an existing manifest no longer match.
 */
#include "cli/settings_hash.h"

#include <cstdio>
#include <string_view>

namespace plumvex::cli {
namespace {

// The angle and size enter through std::to_string; a kind the switch does not name gives "?".
std::string EditText(const TEditStep& step) {
  switch (step.Kind) {
    case TEditKind::ekMirrorHorizontal: return "mirror horizontal";
    case TEditKind::ekMirrorVertical: return "mirror vertical";
    case TEditKind::ekRotate: return "rotate " + std::to_string(step.Angle);
    case TEditKind::ekResize:
      return "resize " + std::to_string(step.Width) + "x" + std::to_string(step.Height);
  }
  return "?";
}

// "key=value" of a compression field; the window's auto-create flags, which
// no batch reads, give nothing.
std::string FieldText(const TSettingsField& f, const TCompressionSettings& settings) {
  // Compares the first seven bytes of the key; a shorter key yields a shorter view and fails the
  // compare.
  if (std::string_view(f.Key).substr(0, 7) == "Create_") return {};
  return std::string(f.Key) + "=" + std::to_string(FieldValue(settings, f)) + "\n";
}

std::string TargetText(std::string_view format, const TTargetSize& limit) {
  return std::string(format) + "_target=" + (limit.On ? std::to_string(limit.Bytes) : "off") + "\n";
}

// The edits and batch options, which shape every output alike.
std::string EditsAndOptionsText(const TEditList& edits, const TBatchOptions& batch) {
  std::string text;
  for (const TEditStep& step : edits.Steps) text += "edit=" + EditText(step) + "\n";
  // resize_quality is written only when there are edits, so without edits the quality setting does
  // not change the text.
  if (!edits.Empty())
    text += std::string("resize_quality=") +
            (edits.Quality == TResampleQuality::rqHigh ? "high" : "normal") + "\n";
  if (!batch.Suffix.empty()) text += "suffix=" + batch.Suffix + "\n";
  if (batch.SkipIfLarger) text += "skip_if_larger=1\n";
  if (batch.KeepDates) text += "keep_dates=1\n";
  if (batch.Fit.On())
    text += "fit=" + std::to_string(batch.Fit.Width) + "x" + std::to_string(batch.Fit.Height) + "\n";
  return text;
}

std::string Hashed(const std::string& text) {
  char hex[17];
  // %016llx pads to 16 digits, which hex holds with its terminator: a hash of 0x1f gives
  // "fnv1a64:000000000000001f".
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(Fnv1a64(text)));
  return std::string("fnv1a64:") + hex;
}

}  // namespace

std::string CanonicalSettingsText(const std::vector<TOutputFormat>& types,
                                  const TCompressionSettings& settings, const TEditList& edits,
                                  const TBatchOptions& batch) {
  std::string text = "types=";
  for (std::size_t i = 0; i < types.size(); ++i)
    text += (i ? "," : "") + std::string(FormatOf(types[i]).Name);
  text += "\n";
  for (const TSettingsField& f : kSettingsFields) text += FieldText(f, settings);
  // Every size limit gets a line, on or off, read through the table's member pointer into
  // settings.Targets.
  for (const TTargetSizeField& f : kTargetSizeFields) text += TargetText(f.Format, settings.Targets.*f.Member);
  return text + EditsAndOptionsText(edits, batch);
}

std::string CanonicalOutputText(TOutputFormat type, const TCompressionSettings& settings,
                                const TEditList& edits, const TBatchOptions& batch) {
  const TFormatDescriptor& format = FormatOf(type);
  std::string text = "type=" + std::string(format.Name) + "\n";
  for (const TSettingsField* f : SettingsFieldsOf(type)) text += FieldText(*f, settings);
  // Only a format with a size limit adds a line: the one table entry whose member pointer equals
  // the format's.
  if (format.Target) {
    for (const TTargetSizeField& f : kTargetSizeFields)
      if (f.Member == format.Target) text += TargetText(f.Format, settings.Targets.*f.Member);
  }
  return text + EditsAndOptionsText(edits, batch);
}

std::uint64_t Fnv1a64(const std::string& text) {
  std::uint64_t hash = 0xcbf29ce484222325ull;  // FNV offset basis
  // Each byte is XORed in before the multiply; iterating as unsigned char keeps bytes above 0x7F
  // from sign-extending.
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 0x100000001b3ull;  // FNV prime
  }
  return hash;
}

std::string SettingsHash(const std::vector<TOutputFormat>& types,
                         const TCompressionSettings& settings, const TEditList& edits,
                         const TBatchOptions& batch) {
  return Hashed(CanonicalSettingsText(types, settings, edits, batch));
}

std::string OutputSettingsHash(TOutputFormat type, const TCompressionSettings& settings,
                               const TEditList& edits, const TBatchOptions& batch) {
  return Hashed(CanonicalOutputText(type, settings, edits, batch));
}

}  // namespace plumvex::cli
