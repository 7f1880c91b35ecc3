#pragma once
// Recompressing a PNG's image data with Zopfli: the smallest lossless PNG at
// some hundred times the time of zlib. Only the IDAT chunks change; the
// pixels and every other chunk stay exactly as they were.
#include <cstdint>
#include <span>
#include <vector>

namespace plumvex {

// The PNG file `png` with its IDAT chunks replaced by one IDAT, in the place
// of the first, holding the same image data deflated by Zopfli (zlib
// container, default options), when that file is smaller; otherwise `png`
// unchanged. Throws EInvalidGraphic saying what is wrong when `png` is no
// well-formed PNG (signature, chunk lengths or CRCs, no IDAT or IDAT data
// that does not inflate); the caller adds the file's name.
std::vector<std::uint8_t> RecompressPngWithZopfli(std::span<const std::uint8_t> png);

}  // namespace plumvex
