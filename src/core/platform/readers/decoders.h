#pragma once
// The decoders behind ReadImage, one driver file per format. Each checks the
// format's magic bytes, decodes `data` and throws EInvalidGraphic with the
// bare reason on any failure (ReadImage adds the file name).
#include <cstdint>
#include <span>

#include "core/platform/bitmap.h"
#include "core/platform/image_reader.h"
#include "core/platform/io_params.h"

namespace plumvex::readers {

using TDecodeFunction = TBitmap (*)(std::span<const std::uint8_t> data, TIOParamsVals& params,
                                    const TReadOptions& options);

TBitmap DecodeJpeg(std::span<const std::uint8_t> data, TIOParamsVals& params,
                   const TReadOptions& options);
TBitmap DecodePng(std::span<const std::uint8_t> data, TIOParamsVals& params,
                  const TReadOptions& options);
TBitmap DecodeTiff(std::span<const std::uint8_t> data, TIOParamsVals& params,
                   const TReadOptions& options);
TBitmap DecodeGif(std::span<const std::uint8_t> data, TIOParamsVals& params,
                  const TReadOptions& options);
TBitmap DecodeBmp(std::span<const std::uint8_t> data, TIOParamsVals& params,
                  const TReadOptions& options);
TBitmap DecodePnm(std::span<const std::uint8_t> data, TIOParamsVals& params,
                  const TReadOptions& options);
TBitmap DecodeTga(std::span<const std::uint8_t> data, TIOParamsVals& params,
                  const TReadOptions& options);
TBitmap DecodeIco(std::span<const std::uint8_t> data, TIOParamsVals& params,
                  const TReadOptions& options);
TBitmap DecodeAvi(std::span<const std::uint8_t> data, TIOParamsVals& params,
                  const TReadOptions& options);
TBitmap DecodeWmf(std::span<const std::uint8_t> data, TIOParamsVals& params,
                  const TReadOptions& options);
TBitmap DecodeEmf(std::span<const std::uint8_t> data, TIOParamsVals& params,
                  const TReadOptions& options);
TBitmap DecodePcx(std::span<const std::uint8_t> data, TIOParamsVals& params,
                  const TReadOptions& options);
TBitmap DecodeWebp(std::span<const std::uint8_t> data, TIOParamsVals& params,
                   const TReadOptions& options);
TBitmap DecodeAvif(std::span<const std::uint8_t> data, TIOParamsVals& params,
                   const TReadOptions& options);

}  // namespace plumvex::readers
