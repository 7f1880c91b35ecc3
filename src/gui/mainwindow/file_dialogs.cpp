#include "gui/mainwindow/file_dialogs.h"

#include <QFileDialog>

namespace plumvex::gui {
namespace {

struct TFilterEntry {
  const char* Caption;
  const char* Patterns;  // ';'-separated, as the entry lists them
};

constexpr TFilterEntry kOpenFilters[] = {
    {"All graphics",
     "*.tif;*.tiff;*.gif;*.jpg;*.jpeg;*.jpe;*.pcx;*.bmp;*.dib;*.rle;*.ico;*.cur;*.png;*.wmf;*.emf;"
     "*.tga;*.targa;*.vda;*.icb;*.vst;*.pix;*.pxm;*.ppm;*.pgm;*.pbm;*.avi;*.webp;*.avif"},
    {"TIFF Bitmap (TIF;TIFF)", "*.tif;*.tiff"},
    {"CompuServe Bitmap (GIF)", "*.gif"},
    {"JPEG Bitmap (JPG;JPEG;JPE)", "*.jpg;*.jpeg;*.jpe"},
    {"PaintBrush (PCX)", "*.pcx"},
    {"Windows Bitmap (BMP;DIB;RLE)", "*.bmp;*.dib;*.rle"},
    {"Windows Icon (ICO)", "*.ico"},
    {"Windows Cursor (CUR)", "*.cur"},
    {"Portable Network Graphics (PNG)", "*.png"},
    {"Windows Metafile (WMF)", "*.wmf"},
    {"Enhanced Windows Metafile (EMF)", "*.emf"},
    {"Targa Bitmap (TGA;TARGA;VDA;ICB;VST;PIX)", "*.tga;*.targa;*.vda;*.icb;*.vst;*.pix"},
    {"Portable Pixmap, GreyMap, BitMap (PXM;PPM;PGM;PBM)", "*.pxm;*.ppm;*.pgm;*.pbm"},
    {"WebP image (WEBP)", "*.webp"},
    {"AVIF image (AVIF)", "*.avif"},
};

}  // namespace

QStringList OpenDialogFilters() {
  QStringList filters;
  for (const auto& e : kOpenFilters) {
    // Qt's filter syntax separates patterns with spaces inside the parentheses.
    filters << QString("%1 (%2)").arg(e.Caption, QString(e.Patterns).replace(';', ' '));
  }
  return filters;
}

QString ExecOpenDialog(QWidget* parent) {
  QFileDialog dialog(parent, "Open");
  dialog.setObjectName("OpenImageEnDialog1");
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setNameFilters(OpenDialogFilters());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

QString ExecSaveDialog(QWidget* parent, const TSaveDialogSpec& spec) {
  QFileDialog dialog(parent, spec.Title);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter(spec.Filter);
  dialog.setDefaultSuffix(spec.DefaultSuffix);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
  dialog.setOption(QFileDialog::ReadOnly, false);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

}  // namespace plumvex::gui
