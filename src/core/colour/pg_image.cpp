// TPGImage: the holder of the work image.
#include "core/colour/pixel_graphic.h"

namespace plumvex {

TPGImage::TPGImage() {
  // Going through SetPixelGraphic wires the events and sets the display size for the first picture
  // too.
  SetPixelGraphic(std::make_unique<TPixelGraphic>());
}

TPGImage::~TPGImage() = default;

void TPGImage::SetPixelGraphic(std::unique_ptr<TPixelGraphic> graphic) {
  graphic_ = std::move(graphic);
  // The handlers are stored in the picture, so each replacement needs them wired again.
  ConnectEvents();
  UpdateDisplaySize();
}

void TPGImage::ConnectEvents() {
  if (!graphic_) return;
  // Each handler captures this. OnChange refreshes the display size before forwarding, so a
  // listener already sees the new DisplayWidth and DisplayHeight.
  graphic_->OnChange = [this](TPixelGraphic& sender) {
    UpdateDisplaySize();
    if (OnPixelGraphicChange) OnPixelGraphicChange(sender);
  };
  graphic_->OnProgressStart = [this](TPixelGraphic& sender) {
    if (OnPixelGraphicProgressStart) OnPixelGraphicProgressStart(sender);
  };
  graphic_->OnProgress = [this](TPixelGraphic& sender, int step, int max, bool& abort) {
    if (OnPixelGraphicProgress) OnPixelGraphicProgress(sender, step, max, abort);
  };
  graphic_->OnProgressEnd = [this](TPixelGraphic& sender) {
    if (OnPixelGraphicProgressEnd) OnPixelGraphicProgressEnd(sender);
  };
}

void TPGImage::UpdateDisplaySize() {
  displayWidth_ = graphic_ ? graphic_->Width() : 0;
  displayHeight_ = graphic_ ? graphic_->Height() : 0;
}

}  // namespace plumvex
