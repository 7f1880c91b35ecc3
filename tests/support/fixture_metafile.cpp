#include "support/fixture_metafile.h"

#include <cstring>

namespace plumvex::test {
namespace {

void Put16(std::vector<std::uint8_t>& out, int v) {
  out.push_back(std::uint8_t(v));
  out.push_back(std::uint8_t(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, int(v & 0xFFFF));
  Put16(out, int(v >> 16));
}

// A record: size in 16-bit words, function number, parameters.
void Record(std::vector<std::uint8_t>& out, int function, const std::vector<int>& params) {
  Put32(out, std::uint32_t(3 + params.size()));
  Put16(out, function);
  for (int p : params) Put16(out, p);
}

constexpr int kSetWindowOrg = 0x020B, kSetWindowExt = 0x020C, kCreateBrush = 0x02FC,
              kCreatePen = 0x02FA, kSelectObject = 0x012D, kDeleteObject = 0x01F0,
              kRectangle = 0x041B, kEof = 0x0000;

}  // namespace

std::vector<std::uint8_t> MakeWmf(const TWmfFixture& f) {
  std::vector<std::uint8_t> records;
  Record(records, kSetWindowOrg, {0, 0});
  Record(records, kSetWindowExt, {f.Height, f.Width});
  Record(records, kCreatePen, {5, 0, 0, 0, 0});  // PS_NULL: no outline
  Record(records, kSelectObject, {0});
  for (const TMetaRect& r : f.Rects) {
    Record(records, kCreateBrush, {0, int(r.Fill & 0xFFFF), int(r.Fill >> 16), 0});
    Record(records, kSelectObject, {1});
    Record(records, kRectangle, {r.Bottom, r.Right, r.Top, r.Left});
    Record(records, kDeleteObject, {1});
  }
  Record(records, kEof, {});

  std::vector<std::uint8_t> out;
  if (f.UnitsPerInch > 0) {
    std::vector<std::uint8_t> placeable;
    Put32(placeable, 0x9AC6CDD7);
    Put16(placeable, 0);
    Put16(placeable, 0);
    Put16(placeable, 0);
    Put16(placeable, f.Width);
    Put16(placeable, f.Height);
    Put16(placeable, f.UnitsPerInch);
    Put32(placeable, 0);
    int checksum = 0;
    for (std::size_t i = 0; i < placeable.size(); i += 2) checksum ^= placeable[i] | (placeable[i + 1] << 8);
    Put16(placeable, checksum);
    out = placeable;
  }
  Put16(out, 1);
  Put16(out, 9);
  Put16(out, 0x0300);
  Put32(out, std::uint32_t(9 + records.size() / 2));
  Put16(out, 2);   // objects: the pen and one brush at a time
  Put32(out, 8);   // largest record in words
  Put16(out, 0);
  out.insert(out.end(), records.begin(), records.end());
  return out;
}

TEmfBuilder& TEmfBuilder::AddBytes(std::uint32_t type, const std::vector<std::uint8_t>& bytes) {
  std::vector<std::uint8_t> body = bytes;
  while (body.size() % 4) body.push_back(0);
  Put32(records_, type);
  Put32(records_, std::uint32_t(8 + body.size()));
  records_.insert(records_.end(), body.begin(), body.end());
  ++count_;
  return *this;
}

TEmfBuilder& TEmfBuilder::Add(std::uint32_t type, const std::vector<std::uint32_t>& words) {
  std::vector<std::uint8_t> bytes;
  for (std::uint32_t w : words) Put32(bytes, w);
  return AddBytes(type, bytes);
}

TEmfBuilder& TEmfBuilder::SolidBrush(std::uint32_t handle, TColor colour) {
  Add(39, {handle, 0, colour, 0});  // EMR_CREATEBRUSHINDIRECT, BS_SOLID
  return Add(37, {handle});         // EMR_SELECTOBJECT
}

TEmfBuilder& TEmfBuilder::NullPen() { return Add(37, {0x80000008u}); }

TEmfBuilder& TEmfBuilder::Rectangle(int left, int top, int right, int bottom) {
  return Add(43, {std::uint32_t(left), std::uint32_t(top), std::uint32_t(right), std::uint32_t(bottom)});
}

TEmfBuilder& TEmfBuilder::Text(int x, int y, int height, const std::u16string& text, std::uint32_t options,
                               const std::array<int, 4>& rectangle, int advance) {
  // EMR_EXTCREATEFONTINDIRECTW with a full LOGFONT_PANOSE (320 bytes), selected as handle 9.
  std::vector<std::uint8_t> font;
  Put32(font, 9);
  Put32(font, std::uint32_t(-height));
  font.resize(4 + 320, 0);
  AddBytes(82, font);
  Add(37, {9});
  std::vector<std::uint8_t> b;
  for (int i = 0; i < 4; ++i) Put32(b, 0);           // bounds
  Put32(b, 1);                                        // GM_COMPATIBLE
  Put32(b, 0);                                        // exScale
  Put32(b, 0);                                        // eyScale
  Put32(b, std::uint32_t(x));
  Put32(b, std::uint32_t(y));
  Put32(b, std::uint32_t(text.size()));
  const std::uint32_t offString = 76;
  const std::uint32_t stringBytes = std::uint32_t((text.size() * 2 + 3) / 4 * 4);
  Put32(b, offString);
  Put32(b, options);
  for (int v : rectangle) Put32(b, std::uint32_t(v));
  Put32(b, offString + stringBytes);                  // offDx
  for (char16_t c : text) Put16(b, c);
  while (b.size() % 4) b.push_back(0);
  for (std::size_t i = 0; i < text.size(); ++i) Put32(b, std::uint32_t(advance < 0 ? height / 2 : advance));
  return AddBytes(84, b);
}

namespace {

// A packed DIB: BITMAPINFOHEADER, then the 24-bit rows in storage order.
std::vector<std::uint8_t> PackedDib(const TEmfDib& dib) {
  const std::size_t stride = (std::size_t(dib.Width) * 3 + 3) / 4 * 4;
  std::vector<std::uint8_t> out;
  Put32(out, 40);
  Put32(out, std::uint32_t(dib.Width));
  Put32(out, std::uint32_t(dib.TopDown ? -dib.Height : dib.Height));
  Put16(out, 1);
  Put16(out, 24);
  for (int i = 0; i < 6; ++i) Put32(out, 0);
  std::vector<std::uint8_t> bits(stride * std::size_t(dib.Height), 0);
  for (int row = 0; row < dib.Height; ++row)
    for (int col = 0; col < dib.Width; ++col) {
      const TColor c = dib.Colours[std::size_t(row * dib.Width + col)];
      const int stored = dib.TopDown ? row : dib.Height - 1 - row;
      std::uint8_t* p = bits.data() + stride * std::size_t(stored) + std::size_t(col) * 3;
      p[0] = GetBValue(c), p[1] = GetGValue(c), p[2] = GetRValue(c);
    }
  out.insert(out.end(), bits.begin(), bits.end());
  return out;
}

void PutFloat(std::vector<std::uint8_t>& out, float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, 4);
  Put32(out, bits);
}

}  // namespace

TEmfBuilder& TEmfBuilder::StretchDib(int x, int y, int width, int height, int dibWidth, int dibHeight,
                                     const std::vector<TColor>& colours) {
  return StretchDib({x, y, width, height}, {0, 0, dibWidth, dibHeight}, {dibWidth, dibHeight, colours});
}

TEmfBuilder& TEmfBuilder::StretchDib(const TEmfBox& dest, const TEmfBox& source, const TEmfDib& dib) {
  const std::vector<std::uint8_t> packed = PackedDib(dib);
  std::vector<std::uint8_t> b;
  for (int i = 0; i < 4; ++i) Put32(b, 0);  // bounds
  for (int v : {dest.X, dest.Y, source.X, source.Y, source.Width, source.Height}) Put32(b, std::uint32_t(v));
  Put32(b, 80);                             // offBmiSrc
  Put32(b, 40);                             // cbBmiSrc
  Put32(b, 120);                            // offBitsSrc
  Put32(b, std::uint32_t(packed.size() - 40));
  Put32(b, 0);                              // DIB_RGB_COLORS
  Put32(b, 0x00CC0020);                     // SRCCOPY
  Put32(b, std::uint32_t(dest.Width));
  Put32(b, std::uint32_t(dest.Height));
  b.insert(b.end(), packed.begin(), packed.end());
  return AddBytes(81, b);
}

TEmfBuilder& TEmfBuilder::Blit(const TEmfBox& dest, const TEmfBox& source, const std::array<float, 6>& sourceTransform,
                               const TEmfDib& dib, bool stretch) {
  const std::vector<std::uint8_t> packed = PackedDib(dib);
  const std::uint32_t headerSize = stretch ? 108 : 100;
  std::vector<std::uint8_t> b;
  for (int i = 0; i < 4; ++i) Put32(b, 0);  // bounds
  for (int v : {dest.X, dest.Y, dest.Width, dest.Height}) Put32(b, std::uint32_t(v));
  Put32(b, 0x00CC0020);                     // SRCCOPY
  Put32(b, std::uint32_t(source.X));
  Put32(b, std::uint32_t(source.Y));
  for (float f : sourceTransform) PutFloat(b, f);
  Put32(b, 0x00FFFFFF);                     // BkColorSrc
  Put32(b, 0);                              // DIB_RGB_COLORS
  Put32(b, headerSize);                     // offBmiSrc
  Put32(b, 40);                             // cbBmiSrc
  Put32(b, headerSize + 40);                // offBitsSrc
  Put32(b, std::uint32_t(packed.size() - 40));
  if (stretch) {
    Put32(b, std::uint32_t(source.Width));
    Put32(b, std::uint32_t(source.Height));
  }
  b.insert(b.end(), packed.begin(), packed.end());
  return AddBytes(stretch ? 77 : 76, b);
}

std::vector<std::uint8_t> TEmfBuilder::Finish() const {
  constexpr std::uint32_t kHeaderSize = 108;
  std::vector<std::uint8_t> eof;
  for (std::uint32_t w : {14u, 20u, 0u, 16u, 20u}) Put32(eof, w);  // EMR_EOF
  const std::uint32_t total = std::uint32_t(kHeaderSize + records_.size() + eof.size());
  std::vector<std::uint8_t> out;
  Put32(out, 1);
  Put32(out, kHeaderSize);
  for (int v : {left_, top_, right_, bottom_}) Put32(out, std::uint32_t(v));
  // Frame in 0.01 mm at the reference device's resolution.
  for (int v : {left_, top_, right_ + 1, bottom_ + 1})
    Put32(out, std::uint32_t(std::int64_t(v) * 2540 / dpi_));
  Put32(out, 0x464D4520);
  Put32(out, 0x10000);
  Put32(out, total);
  Put32(out, count_ + 2);
  Put16(out, 10);
  Put16(out, 0);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, std::uint32_t(dpi_ * 10));  // reference device: 10 inches (254 mm) square
  Put32(out, std::uint32_t(dpi_ * 10));
  Put32(out, 254);
  Put32(out, 254);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 254000);
  Put32(out, 254000);
  out.insert(out.end(), records_.begin(), records_.end());
  out.insert(out.end(), eof.begin(), eof.end());
  return out;
}

}  // namespace plumvex::test
