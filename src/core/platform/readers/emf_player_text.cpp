// The player's text: EXTTEXTOUTW in a system font at the selected font's height.
#include <cairo.h>

#include <string>
#include <vector>

#include "core/platform/readers/emf_player.h"
#include "core/platform/readers/emf_records.h"
#include "core/platform/readers/reader_support.h"

namespace plumvex::readers {
using namespace emf;
namespace {

constexpr std::uint32_t kTextOpaque = 2, kTextClipped = 4, kTextPdy = 0x2000;  // ETO_OPAQUE, ETO_CLIPPED, ETO_PDY

// One character of a UTF-16 string: its UTF-8 form and how many 16-bit
// units it took.
struct TCharacter {
  std::string Utf8;
  std::size_t Units = 1;
};

// The characters of `count` little-endian UTF-16 units, up to a NUL; lone
// surrogates become U+FFFD.
std::vector<TCharacter> Utf16Characters(const std::uint8_t* p, std::size_t count) {
  std::vector<TCharacter> characters;
  for (std::size_t i = 0; i < count; ++i) {
    std::string out;
    const std::size_t first = i;
    std::uint32_t c = std::uint32_t(p[2 * i] | (p[2 * i + 1] << 8));
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < count) {
      const std::uint32_t low = std::uint32_t(p[2 * i + 2] | (p[2 * i + 3] << 8));
      if (low >= 0xDC00 && low < 0xE000) {
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      }
    }
    if (c >= 0xD800 && c < 0xE000) c = 0xFFFD;
    if (c == 0) break;
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6)), out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += char(0xE0 | (c >> 12)), out += char(0x80 | ((c >> 6) & 0x3F)), out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xF0 | (c >> 18)), out += char(0x80 | ((c >> 12) & 0x3F));
      out += char(0x80 | ((c >> 6) & 0x3F)), out += char(0x80 | (c & 0x3F));
    }
    characters.push_back({out, i - first + 1});
  }
  return characters;
}

}  // namespace

// EXTTEXTOUTW: the string at its reference point, aligned as SETTEXTALIGN
// says; ETO_OPAQUE fills the record's rectangle with the background colour
// first (also without a string, a common way to fill a rectangle),
// ETO_CLIPPED keeps the letters inside it, and the OPAQUE background mode
// fills the cells of the letters.
void TEmfPlayer::Text(const TEmfRecord& r) {
  const double x = r.S32(36), y = r.S32(40);
  const std::uint32_t chars = r.U32(44), offset = r.U32(48), options = r.U32(52);
  const double left = r.S32(56), top = r.S32(60), right = r.S32(64), bottom = r.S32(68);
  if (chars > kMaxPoints || std::uint64_t(offset) + std::uint64_t(chars) * 2 > r.Bytes.size())
    Fail("corrupt EMF text record");
  Cairo().cairo_save(cr_);
  Cairo().cairo_new_path(cr_);
  if (options & (kTextOpaque | kTextClipped)) Cairo().cairo_rectangle(cr_, left, top, right - left, bottom - top);
  if (options & kTextOpaque) {
    SetColour(state_.BackgroundColour);
    Cairo().cairo_fill_preserve(cr_);
  }
  if (options & kTextClipped) ClipToPath(cr_);
  Cairo().cairo_new_path(cr_);
  if (chars == 0) {
    Cairo().cairo_restore(cr_);
    return;
  }
  const std::vector<TCharacter> characters = Utf16Characters(r.Bytes.data() + offset, chars);
  // The writer's advances (offDx), one per UTF-16 unit in logical units, x
  // and y with ETO_PDY: they keep the layout whichever font draws the letters.
  std::vector<double> advances;
  const std::uint32_t offDx = r.U32(72);
  const std::uint64_t step = options & kTextPdy ? 8 : 4;
  if (offDx != 0 && std::uint64_t(offDx) + std::uint64_t(chars) * step <= r.Bytes.size()) {
    std::size_t unit = 0;
    for (const TCharacter& c : characters) {
      double advance = 0;
      for (std::size_t k = 0; k < c.Units; ++k, ++unit) advance += r.S32(offDx + unit * step);
      advances.push_back(advance);
    }
  }
  std::string text;
  for (const TCharacter& c : characters) text += c.Utf8;
  Cairo().cairo_translate(cr_, x, y);
  cairo_matrix_t m;
  Cairo().cairo_get_matrix(cr_, &m);
  if (m.yy < 0) Cairo().cairo_scale(cr_, 1, -1);  // y-up mapping modes: keep letters upright
  Cairo().cairo_select_font_face(cr_, "sans-serif",
                                 state_.Font.Italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                                 state_.Font.Bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  const double size = state_.Font.Height > 0 ? state_.Font.Height : 12;
  if (DeviceSize(cr_, size, size) > kMaxGlyphPixels) {
    Cairo().cairo_restore(cr_);
    return;
  }
  Cairo().cairo_set_font_size(cr_, size);
  cairo_font_extents_t font;
  Cairo().cairo_font_extents(cr_, &font);
  double width = 0;
  if (advances.empty()) {
    cairo_text_extents_t extents;
    Cairo().cairo_text_extents(cr_, text.c_str(), &extents);
    width = extents.x_advance;
  } else {
    for (double a : advances) width += a;
  }
  const std::uint32_t align = state_.TextAlign;
  double dx = 0, dy = font.ascent;         // TA_TOP, TA_LEFT
  if ((align & 24) == 24) dy = 0;          // TA_BASELINE
  else if (align & 8) dy = -font.descent;  // TA_BOTTOM
  if ((align & 6) == 6) dx = -width / 2;   // TA_CENTER
  else if (align & 2) dx = -width;         // TA_RIGHT
  if (state_.OpaqueBackground) {
    Cairo().cairo_rectangle(cr_, dx, dy - font.ascent, width, font.ascent + font.descent);
    SetColour(state_.BackgroundColour);
    Cairo().cairo_fill(cr_);
  }
  SetColour(state_.TextColour);
  if (advances.empty()) {
    Cairo().cairo_move_to(cr_, dx, dy);
    Cairo().cairo_show_text(cr_, text.c_str());
  } else {
    for (std::size_t i = 0; i < characters.size(); ++i) {
      Cairo().cairo_move_to(cr_, dx, dy);
      Cairo().cairo_show_text(cr_, characters[i].Utf8.c_str());
      dx += advances[i];
    }
  }
  Cairo().cairo_new_path(cr_);
  Cairo().cairo_restore(cr_);
}

}  // namespace plumvex::readers
