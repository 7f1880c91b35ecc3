/*
 * Builds the --json lines. JsonString escapes any text, keeping the byte sequences that Utf8Length
 * accepts and replacing the rest. JsonNumber prints fixed-point figures. ResultJson assembles one
 * object per output from a TBatchFileResult, adding the quality and target keys through
 * QualityJson and TargetJson, and SummaryJson writes the totals object. Every key is written on
 * every line, with null where it does not apply, so readers see the same shape each time.
 */
#include "cli/json_output.h"

#include <charconv>
#include <cstdio>
#include <exception>

#include "core/batch/batch_job.h"
#include "core/quality/quality_figures.h"
#include "core/quality/target_pipeline.h"

namespace plumvex::cli {
namespace {

// Length of the valid UTF-8 sequence at `s[i]`, or 0 when it is not one.
std::size_t Utf8Length(std::string_view s, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = byte(i);
  std::size_t n = 0;
  unsigned min = 0;
  unsigned cp = 0;
  if (c < 0x80) return 1;
  // The lead byte sets the sequence length, the smallest code point that length may encode, and
  // the first payload bits. For C3 A9: n is 2 and cp is 3, then (3 << 6) | 0x29 gives 0xE9, which
  // is at least 0x80, so the answer is 2.
  if ((c & 0xE0) == 0xC0) n = 2, min = 0x80, cp = c & 0x1F;
  else if ((c & 0xF0) == 0xE0) n = 3, min = 0x800, cp = c & 0x0F;
  else if ((c & 0xF8) == 0xF0) n = 4, min = 0x10000, cp = c & 0x07;
  else return 0;
  // A sequence cut off by the end of the text counts as invalid, so no byte past the end is read.
  if (i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  // This rejects overlong forms (C0 80 decodes to 0, below 0x80), values above U+10FFFF and the
  // UTF-16 surrogate range.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

// A JSON number with `decimals` places; '.' whatever the user's locale.
std::string JsonNumber(double value, int decimals) {
  char digits[64];
  // std::to_chars ignores the C locale, so a comma-decimal locale cannot put a comma into the JSON
  // number.
  const auto end =
      std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals).ptr;
  return std::string(digits, end);
}

// ,"ssim":..,"psnr":.. of a written result, measured against the picture it
// was made from. Both are null when the result failed or could not be
// measured; psnr alone is null for a lossless result, whose PSNR is infinite.
std::string QualityJson(const TBatchFileResult& r) {
  // When the result failed or was not measured, both keys are null together.
  if (!r.Ok || !r.Quality) return ",\"ssim\":null,\"psnr\":null";
  return ",\"ssim\":" + JsonNumber(r.Quality->Ssim, 6) +
         ",\"psnr\":" + (r.Quality->Lossless ? std::string("null") : JsonNumber(r.Quality->Psnr, 3));
}

// ,"target":..,"target_met":..,"target_setting":.. of a run with a size
// limit; all null without one.
std::string TargetJson(const TBatchFileResult& r, TOutputFormat type) {
  // target_setting is TargetChoiceText of the output's own type, the same text the plain line
  // shows.
  if (!r.Ok || !r.Target) return ",\"target\":null,\"target_met\":null,\"target_setting\":null";
  return ",\"target\":" + std::to_string(r.Target->Target) +
         ",\"target_met\":" + (r.Target->Met ? "true" : "false") +
         ",\"target_setting\":" + JsonString(TargetChoiceText(type, *r.Target));
}

}  // namespace

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    switch (c) {
      case '"': out += "\\\""; ++i; continue;
      case '\\': out += "\\\\"; ++i; continue;
      case '\b': out += "\\b"; ++i; continue;
      case '\f': out += "\\f"; ++i; continue;
      case '\n': out += "\\n"; ++i; continue;
      case '\r': out += "\\r"; ++i; continue;
      case '\t': out += "\\t"; ++i; continue;
      default: break;
    }
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned char>(c));
      out += buf;
      ++i;
      continue;
    }
    const std::size_t n = Utf8Length(text, i);
    if (n == 0) {
      out += "\\ufffd";
      ++i;
    } else {
      out.append(text.substr(i, n));
      i += n;
    }
  }
  return out + "\"";
}

std::string ResultJson(const TBatchFileResult& r, TOutputFormat type, TSkipReason reason) {
  std::string json = "{\"source\":" + JsonString(r.Source);
  json += ",\"type\":" + JsonString(FormatOf(type).Name);
  json += ",\"destination\":" + JsonString(r.Destination);
  json += ",\"ok\":" + std::string(r.Ok ? "true" : "false");
  json += ",\"bytes\":" + std::to_string(r.Bytes);
  // An output found up to date was not read this run: its size is unknown.
  const bool unread = r.Skipped && reason == TSkipReason::UpToDate;
  // width and height are printed even for failed results; only an up-to-date skip turns them into
  // null.
  json += ",\"width\":" + (unread ? std::string("null") : std::to_string(r.Width));
  json += ",\"height\":" + (unread ? std::string("null") : std::to_string(r.Height));
  json += ",\"error\":" + (r.Ok ? std::string("null") : JsonString(r.Error));
  json += QualityJson(r);
  json += TargetJson(r, type);
  json += ",\"skipped\":" + std::string(r.Skipped ? "true" : "false");
  json += ",\"source_bytes\":" + std::to_string(r.SourceBytes);
  // The default reason, NotSmaller, applies to every skipped result unless the caller passes
  // UpToDate.
  json += ",\"skip_reason\":" +
          std::string(!r.Skipped                           ? "null"
                      : reason == TSkipReason::UpToDate ? "\"up_to_date\""
                                                        : "\"not_smaller\"");
  // A failed result reports false even if JpegRecompressed was set.
  json += ",\"jpeg_recompressed\":" + std::string(r.Ok && r.JpegRecompressed ? "true" : "false");
  return json + "}";
}

std::string SummaryJson(const TBatchTotals& totals) {
  // When SavingPercent has no value, which per json_output.h is when nothing was written,
  // saving_percent is null.
  const auto saving = totals.SavingPercent();
  return "{\"summary\":true,\"done\":" + std::to_string(totals.Done) +
         ",\"failed\":" + std::to_string(totals.Failed) +
         ",\"skipped\":" + std::to_string(totals.Skipped) +
         ",\"bytes_before\":" + std::to_string(totals.BytesBefore) +
         ",\"bytes_after\":" + std::to_string(totals.BytesAfter) +
         ",\"saving_percent\":" + (saving ? JsonNumber(*saving, 1) : std::string("null")) + "}";
}

}  // namespace plumvex::cli
