#include "gui/mainwindow/clipboard_commands.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>

#include "gui/platform/bitmap_image.h"
#include "gui/platform/image_view.h"
#include "gui/workspace/form1.h"

namespace plumvex::gui {
namespace {

QImage OnWhite(const QImage& image) {
  if (!image.hasAlphaChannel()) return image;
  QImage flat(image.size(), QImage::Format_RGB32);
  flat.fill(Qt::white);
  QPainter painter(&flat);
  painter.drawImage(0, 0, image);
  return flat;
}

}  // namespace

bool ClipboardOffersPicture() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (!data) return false;
  if (data->hasImage()) return true;
  for (const QString& format : data->formats()) {
    if (format.startsWith("image/")) return true;
  }
  return false;
}

QImage ClipboardPicture() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (!data) return {};
  QImage image;
  if (data->hasImage()) image = qvariant_cast<QImage>(data->imageData());
  // Formats Qt does not list as images but can still decode (image/x-portable-pixmap ...).
  for (const QString& format : data->formats()) {
    if (!image.isNull()) break;
    if (format.startsWith("image/")) image = QImage::fromData(data->data(format));
  }
  return image.isNull() ? image : OnWhite(image);
}

TClipboardCommands::TClipboardCommands(TForm1& form) : form_(form) {}

void TClipboardCommands::FollowClipboard(QAction* paste) {
  auto update = [paste] { paste->setEnabled(ClipboardOffersPicture()); };
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, paste, update);
  update();
}

void TClipboardCommands::Pastfromclipboard1Click() {
  if (form_.FBusy) return;
  const QImage picture = ClipboardPicture();
  // Text, or data that no decoder reads: paste does nothing.
  if (picture.isNull()) return;
  TBitmap bitmap = ToBitmap(picture);  // always 24 bits per pixel, as the pipelines need
  if (bitmap.Empty()) return;
  form_.PastePicture(std::move(bitmap));
}

void TClipboardCommands::Copytoclipboard1Click() {
  if (form_.FBusy) return;
  const TOutputFormat slot = form_.ActiveSlot();
  if (!form_.Created(slot)) return;
  // The result view shows the compressed file read back, artefacts and all.
  const QImage result = form_.ResultView(slot)->Picture();
  if (result.isNull()) return;
  // Qt offers it to other programs as image/png, image/bmp and the other
  // image formats it writes.
  QGuiApplication::clipboard()->setImage(result);
}

}  // namespace plumvex::gui
