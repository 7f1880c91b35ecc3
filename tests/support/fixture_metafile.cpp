#include "support/fixture_metafile.h"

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

}  // namespace plumvex::test
