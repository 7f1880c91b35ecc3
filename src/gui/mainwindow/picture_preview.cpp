/*
 * Shows one picture file scaled into a fixed square label, with its pixel size in a second label,
 * decoding it through the core image reader. ShowFileSoon only stores the file and restarts a
 * single-shot timer, so a burst of selections reaches ShowFile once, with the last file, after 150
 * ms of rest. ShowFile stops that timer, so a direct call is not followed by a stale delayed one.
 * Each ShowFile clears both labels first, so a folder, a missing file or a failed read leaves the
 * pane empty.
 */
#include "gui/mainwindow/picture_preview.h"

#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

#include "core/pipelines/colour_plan.h"
#include "core/platform/image_reader.h"
#include "core/platform/io_params.h"
#include "gui/platform/bitmap_image.h"
#include "gui/platform/core_text.h"

namespace plumvex::gui {
namespace {
constexpr int kRestMs = 150;
}  // namespace

TPicturePreview::TPicturePreview(QWidget* parent) : QWidget(parent) {
  setObjectName("PicturePreview");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(4, 0, 0, 0);
  picture_ = new QLabel(this);
  picture_->setObjectName("PreviewPicture");
  picture_->setFixedSize(kSide, kSide);
  picture_->setAlignment(Qt::AlignCenter);
  picture_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  size_ = new QLabel(this);
  size_->setObjectName("PreviewSize");
  size_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  column->addWidget(new QLabel(UiText("MainWindow", "Preview"), this));
  column->addWidget(picture_);
  column->addWidget(size_);
  column->addStretch(1);
  rest_ = new QTimer(this);
  rest_->setSingleShot(true);
  rest_->setInterval(kRestMs);
  // The lambda reads pending_ when the timer fires, not when it starts, so the newest file wins.
  connect(rest_, &QTimer::timeout, this, [this] { ShowFile(pending_); });
}

void TPicturePreview::ShowFileSoon(const QString& file) {
  pending_ = file;
  rest_->start();
}

void TPicturePreview::ShowFile(const QString& file) {
  rest_->stop();
  picture_->clear();
  size_->clear();
  // Both labels are already cleared, so an empty name, a folder or a missing file shows nothing.
  if (file.isEmpty() || !QFileInfo(file).isFile()) return;
  try {
    TIOParamsVals params;
    TReadOptions options;
    options.Background = kWhite;
    TBitmap bitmap = ReadImageFile(file.toStdString(), params, options);
    TakeIntoSrgb(bitmap, params);
    const QImage image = ToQImage(bitmap);
    // A null image means the bitmap could not be converted; the pane stays empty.
    if (image.isNull()) return;
    // Never enlarged: a small icon stays at its own size.
    const QImage fitted = image.width() > kSide - 4 || image.height() > kSide - 4
                              ? image.scaled(kSide - 4, kSide - 4, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                              : image;
    // A 1920 x 1080 photo exceeds 156 pixels and becomes 156 wide and about 88 high; a 100 x 80
    // icon is shown unscaled.
    picture_->setPixmap(QPixmap::fromImage(fitted));
    // The size is the decoded bitmap's, not the scaled image's.
    size_->setText(UiText("MainWindow", "%1 x %2 pixels").arg(bitmap.Width()).arg(bitmap.Height()));
  } catch (const std::exception&) {
    // The picture stays cleared; only this text tells the read failed.
    size_->setText(UiText("MainWindow", "Cannot be read"));
  }
}

QString TPicturePreview::SizeText() const { return size_->text(); }

// True only after a successful decode, since every ShowFile clears the pixmap first.
bool TPicturePreview::ShowsPicture() const { return !picture_->pixmap().isNull(); }

}  // namespace plumvex::gui
