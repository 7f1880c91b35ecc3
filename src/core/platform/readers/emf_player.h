#pragma once
// Plays the drawing records of an enhanced metafile onto a cairo context.
//
// The player keeps the device context a metafile assumes (mapping mode,
// window and viewport, world transform, selected pen, brush and font, text
// settings, background mode and colour, current position, the path being
// built, the clip, saved states) and turns each record into cairo calls.
// Records it does not know are skipped.
// Every record has been size-checked by the caller; the player still reads
// each field through bounds-checked accessors.
#include <cairo.h>

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "core/platform/color.h"

namespace plumvex::readers {

// One record: its type and its bytes (type and size fields included).
struct TEmfRecord {
  std::uint32_t Type = 0;
  std::span<const std::uint8_t> Bytes;

  std::uint32_t U32(std::size_t at) const;
  std::int32_t S32(std::size_t at) const { return std::int32_t(U32(at)); }
  std::int16_t S16(std::size_t at) const;
  float F32(std::size_t at) const;
};

// Device-context state of a metafile player.
class TEmfPlayer {
 public:
  // `cr` draws into the picture; `deviceOrigin` is the picture's top-left
  // corner in the metafile's device units; `pixelsPerMm` sizes the metric
  // and English mapping modes.
  // `scaleX`, `scaleY` turn device pixels into the picture's pixels.
  TEmfPlayer(cairo_t* cr, double deviceLeft, double deviceTop, double pixelsPerMmX, double pixelsPerMmY,
             double scaleX = 1, double scaleY = 1);

  // Whether Play() does anything with records of this type.
  static bool Plays(std::uint32_t type);
  void Play(const TEmfRecord& record);

 private:
  struct TPen {
    bool Visible = true;
    double Width = 0;  // logical units; 0 is one device pixel
    TColor Colour = kBlack;
    std::uint32_t Style = 0;         // PS_SOLID, PS_DASH, ... (emf_styles.h)
    bool Geometric = false;          // dashes scale with the width, in logical units
    std::vector<double> UserDashes;  // PS_USERSTYLE's entries
  };
  struct TBrush {
    bool Visible = true;
    TColor Colour = kWhite;
    std::uint32_t Hatch = kSolid;  // HS_* of a hatched brush
    static constexpr std::uint32_t kSolid = 0xFFFFFFFFu;
  };
  struct TFont {
    double Height = 12;  // logical units
    bool Bold = false;
    bool Italic = false;
  };
  struct TObject {
    enum { kPen, kBrush, kFont } Kind = kPen;
    TPen Pen;
    TBrush Brush;
    TFont Font;
  };
  // What SAVEDC keeps.
  struct TState {
    int MapMode = 1;
    double WindowOrgX = 0, WindowOrgY = 0, WindowExtX = 1, WindowExtY = 1;
    double ViewportOrgX = 0, ViewportOrgY = 0, ViewportExtX = 1, ViewportExtY = 1;
    cairo_matrix_t World{1, 0, 0, 1, 0, 0};
    TPen Pen;
    TBrush Brush;
    TFont Font;
    TColor TextColour = kBlack;
    // The background mode and colour: OPAQUE fills the gaps of hatches and
    // dashed lines and the cells of text; TRANSPARENT leaves them.
    bool OpaqueBackground = true;
    TColor BackgroundColour = kWhite;
    std::uint32_t TextAlign = 0;
    bool Winding = false;
    double X = 0, Y = 0;  // current position, logical units
  };

  void ApplyTransform();
  void SelectObject(std::uint32_t index);
  void StockObject(std::uint32_t index);
  void Paint(bool fill, bool stroke);
  void SetBrushSource();
  void StrokePath();
  void CreatePen(const TEmfRecord& r, bool extended);
  void Points(const TEmfRecord& r, bool small, std::size_t countAt, std::size_t pointsAt, bool close,
              bool bezier, bool fromCurrent);
  void PolyPoints(const TEmfRecord& r, bool small, bool close);
  void ArcShape(const TEmfRecord& r, int kind);
  void Text(const TEmfRecord& r);
  void Bitmap(const TEmfRecord& r);
  void SetColour(TColor c);
  void ChangeClip(const std::function<void()>& clip);
  void ExcludeFromClip(double left, double top, double right, double bottom);
  void SelectClipRegion(const TEmfRecord& r);

  cairo_t* cr_;
  double deviceLeft_, deviceTop_, pixelsPerMmX_, pixelsPerMmY_;
  double scaleX_, scaleY_;  // device pixels to picture pixels
  TState state_;
  std::vector<TState> saved_;
  std::map<std::uint32_t, TObject> objects_;
  bool inPath_ = false;
};

}  // namespace plumvex::readers
