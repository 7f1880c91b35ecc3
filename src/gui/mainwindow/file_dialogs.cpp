#include "gui/mainwindow/file_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QTreeView>

#include "gui/mainwindow/picture_preview.h"
#include "gui/platform/core_text.h"

namespace plumvex::gui {
namespace {

// Sizes the user gave the open and the save dialogs, kept for the next use.
QSize lastOpenSize = kFileDialogSize;
QSize lastSaveSize = kFileDialogSize;

// Settings every file dialog of the program shares: Qt's own dialog (the
// preview pane needs its layout), filters shown by their descriptions only
// (the "All graphics" pattern list alone is wider than a screen), and a size
// of its own instead of one derived from the small main window.
void Prepare(QFileDialog& dialog, const QSize& size) {
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setOption(QFileDialog::HideNameFilterDetails, true);
  dialog.resize(size);
  FitFileColumns(dialog);
}

// Shows `dialog` modally and keeps the size it had when it was closed.
QString Run(QFileDialog& dialog, QSize& keptSize) {
  const int answer = dialog.exec();
  keptSize = dialog.size();
  if (answer != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

struct TFilterEntry {
  const char* Caption;
  const char* Patterns;  // ';'-separated, as the entry lists them
};

constexpr TFilterEntry kOpenFilters[] = {
    {QT_TRANSLATE_NOOP("MainWindow", "All graphics"),
     "*.tif;*.tiff;*.gif;*.jpg;*.jpeg;*.jpe;*.pcx;*.bmp;*.dib;*.rle;*.ico;*.cur;*.png;*.wmf;*.emf;"
     "*.tga;*.targa;*.vda;*.icb;*.vst;*.pix;*.pxm;*.ppm;*.pgm;*.pbm;*.avi;*.webp;*.avif;*.heic;*.heif;*.hif;*.jxl"},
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
    {"HEIF image (HEIC;HEIF;HIF)", "*.heic;*.heif;*.hif"},
    {"JPEG XL image (JXL)", "*.jxl"},
};

}  // namespace

void FitFileColumns(QFileDialog& dialog) {
  // The detail view's header: Qt gives every column a fixed start width,
  // which cut "Date Modified" and long sizes off.
  auto* tree = dialog.findChild<QTreeView*>("treeView");
  if (!tree) return;
  QHeaderView* header = tree->header();
  header->setStretchLastSection(false);
  header->setMinimumSectionSize(40);
  header->setSectionResizeMode(0, QHeaderView::Stretch);
  for (int column = 1; column < header->count(); ++column)
    header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
}

QStringList OpenDialogFilters() {
  QStringList filters;
  for (const auto& e : kOpenFilters) {
    // Qt's filter syntax separates patterns with spaces inside the parentheses.
    filters << QString("%1 (%2)").arg(UiText("MainWindow", e.Caption), QString(e.Patterns).replace(';', ' '));
  }
  return filters;
}

std::unique_ptr<QFileDialog> MakeOpenDialog(QWidget* parent, const QString& startFolder) {
  auto dialog = std::make_unique<QFileDialog>(parent, UiText("MainWindow", "Open"));
  dialog->setObjectName("OpenImageEnDialog1");
  Prepare(*dialog, lastOpenSize);
  dialog->setFileMode(QFileDialog::ExistingFile);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setNameFilters(OpenDialogFilters());
  if (!startFolder.isEmpty() && QDir(startFolder).exists()) dialog->setDirectory(startFolder);
  // The preview pane takes a column of its own right of the file list.
  auto* preview = new TPicturePreview(dialog.get());
  if (auto* grid = qobject_cast<QGridLayout*>(dialog->layout())) {
    grid->addWidget(preview, 0, grid->columnCount(), grid->rowCount(), 1);
  }
  QObject::connect(dialog.get(), &QFileDialog::currentChanged, preview, &TPicturePreview::ShowFileSoon);
  return dialog;
}

QString ExecOpenDialog(QWidget* parent, const QString& startFolder) {
  const std::unique_ptr<QFileDialog> dialog = MakeOpenDialog(parent, startFolder);
  return Run(*dialog, lastOpenSize);
}

std::unique_ptr<QFileDialog> MakeSaveDialog(QWidget* parent, const TSaveDialogSpec& spec) {
  auto dialog = std::make_unique<QFileDialog>(parent, spec.Title);
  Prepare(*dialog, lastSaveSize);
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setNameFilter(spec.Filter);
  dialog->setDefaultSuffix(spec.DefaultSuffix);
  dialog->setOption(QFileDialog::DontConfirmOverwrite, false);
  dialog->setOption(QFileDialog::ReadOnly, false);
  if (!spec.StartFolder.isEmpty() && QDir(spec.StartFolder).exists()) dialog->setDirectory(spec.StartFolder);
  if (!spec.SuggestedName.isEmpty()) dialog->selectFile(spec.SuggestedName);
  return dialog;
}

QString ExecSaveDialog(QWidget* parent, const TSaveDialogSpec& spec) {
  const std::unique_ptr<QFileDialog> dialog = MakeSaveDialog(parent, spec);
  return Run(*dialog, lastSaveSize);
}

}  // namespace plumvex::gui
