#include "gui/batch/batch_dialog.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <filesystem>
#include <system_error>

#include "core/batch/batch_paths.h"
#include "gui/batch/batch_file_list.h"
#include "gui/batch/batch_settings_panels.h"
#include "gui/batch/folder_browser.h"
#include "gui/batch/progress_window.h"
#include "gui/mainwindow/file_dialogs.h"
#include "gui/platform/screen_cursor.h"
#include "gui/workspace/form1.h"

namespace plumvex::gui {
namespace {

constexpr int kColorIndex256 = 7;  // "256 colors", the first opening's choice

template <class W, class... Args>
W* Make(QWidget* parent, const char* name, QRect geometry, Args&&... args) {
  auto* w = new W(std::forward<Args>(args)..., parent);
  w->setObjectName(QString::fromLatin1(name));
  w->setGeometry(geometry);
  return w;
}

// Buttons of this dialog are pressed by click or Space; Enter in the folder
// box must not start a batch or open a chooser.
QPushButton* MakeButton(QWidget* parent, const char* name, QRect geometry, const QString& caption) {
  auto* button = Make<QPushButton>(parent, name, geometry, caption);
  button->setAutoDefault(false);
  return button;
}

}  // namespace

TForm11::TForm11(TForm1& main) : QDialog(&main), main_(main) {
  setObjectName(QStringLiteral("Form11"));
  setWindowTitle(QStringLiteral("Batch compression"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setFixedSize(568, 383);
  BuildFileGroup();
  BuildDestinationGroup();
  Form12 = new TForm12(main_.FBatchStop, this);
  Form13 = new TForm13(this);

  AskUser = MessageBoxAsker(this);
  ChooseFiles = [this] { return ExecFileChooser(); };
  RunJob = [this](const TBatchJob& job) { Form12->ShowModalAndRun(job); };
}

void TForm11::BuildFileGroup() {
  GroupBox1 = Make<QGroupBox>(this, "GroupBox1", {8, 4, 290, 371}, QStringLiteral(" Choose files to be compressed "));
  ListView1 = new TBatchFileList(GroupBox1);
  // Wide enough for the three columns (80 + 140 + 55) and the frame.
  ListView1->setGeometry(6, 22, 278, 300);
  Button1 = MakeButton(GroupBox1, "Button1", {10, 334, 90, 25}, QStringLiteral("Add files..."));
  Button2 = MakeButton(GroupBox1, "Button2", {106, 334, 80, 25}, QStringLiteral("Remove"));
  Button3 = MakeButton(GroupBox1, "Button3", {192, 334, 88, 25}, QStringLiteral("Remove All"));
  connect(Button1, &QPushButton::clicked, this, &TForm11::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm11::Button2Click);
  connect(ListView1, &TBatchFileList::removeRequested, this, &TForm11::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TForm11::Button3Click);
}

void TForm11::BuildDestinationGroup() {
  GroupBox2 = Make<QGroupBox>(this, "GroupBox2", {304, 4, 256, 371}, QStringLiteral(" Compress to "));
  Label15 = Make<QLabel>(GroupBox2, "Label15", {12, 24, 60, 16}, QStringLiteral("Folder:"));
  Edit1 = Make<QLineEdit>(GroupBox2, "Edit1", {12, 42, 200, 23});
  Button6 = MakeButton(GroupBox2, "Button6", {216, 42, 28, 23}, QStringLiteral("..."));
  Button6->setToolTip(QStringLiteral("Choose folder"));
  Label17 = Make<QLabel>(GroupBox2, "Label17", {12, 72, 64, 16}, QStringLiteral("File type:"));
  RBJpg = Make<QRadioButton>(GroupBox2, "RBJpg", {12, 92, 60, 18}, QStringLiteral("JPG"));
  RBGif = Make<QRadioButton>(GroupBox2, "RBGif", {12, 114, 60, 18}, QStringLiteral("GIF"));
  RBPng = Make<QRadioButton>(GroupBox2, "RBPng", {12, 136, 60, 18}, QStringLiteral("PNG"));
  RBTif = Make<QRadioButton>(GroupBox2, "RBTif", {12, 158, 60, 18}, QStringLiteral("TIF"));
  RBWebp = Make<QRadioButton>(GroupBox2, "RBWebp", {12, 180, 60, 18},
                              QString::fromUtf8(FormatOf(TBatchFileType::WEBP).TabCaption).trimmed());
  RBAvif = Make<QRadioButton>(GroupBox2, "RBAvif", {12, 202, 60, 18},
                              QString::fromUtf8(FormatOf(TBatchFileType::AVIF).TabCaption).trimmed());
  RBJpg->setChecked(true);
  Panels = new TBatchSettingsPanels(GroupBox2);
  CBGlobal = Make<QCheckBox>(GroupBox2, "CBGlobal", {12, 302, 232, 18}, QStringLiteral("Use global settings"));
  Button4 = MakeButton(GroupBox2, "Button4", {78, 334, 80, 25}, QStringLiteral("Start"));
  Button5 = MakeButton(GroupBox2, "Button5", {164, 334, 80, 25}, QStringLiteral("Close"));

  connect(Button6, &QPushButton::clicked, this, &TForm11::Button6Click);
  connect(RBJpg, &QRadioButton::clicked, this, &TForm11::RBJpgClick);
  connect(RBJpg, &QRadioButton::toggled, this, [this](bool on) { if (on) Panels->ShowPanel(TBatchFileType::JPG); });
  connect(RBGif, &QRadioButton::toggled, this, [this](bool on) { if (on) Panels->ShowPanel(TBatchFileType::GIF); });
  connect(RBPng, &QRadioButton::toggled, this, [this](bool on) {
    if (!on) return;
    Panels->ShowPanel(TBatchFileType::PNG);
    Panels->CheckBox8Click();
  });
  connect(RBTif, &QRadioButton::toggled, this, [this](bool on) {
    if (!on) return;
    Panels->ShowPanel(TBatchFileType::TIF);
    Panels->CheckBox10Click();
  });
  connect(RBWebp, &QRadioButton::toggled, this, [this](bool on) { if (on) Panels->ShowPanel(TBatchFileType::WEBP); });
  connect(RBAvif, &QRadioButton::toggled, this, [this](bool on) { if (on) Panels->ShowPanel(TBatchFileType::AVIF); });
  connect(CBGlobal, &QCheckBox::clicked, this, &TForm11::CBGlobalClick);
  connect(Button4, &QPushButton::clicked, this, &TForm11::Button4Click);
  connect(Button5, &QPushButton::clicked, this, &QDialog::reject);
}

TBatchFileType TForm11::FileType() const {
  if (RBGif->isChecked()) return TBatchFileType::GIF;
  if (RBPng->isChecked()) return TBatchFileType::PNG;
  if (RBTif->isChecked()) return TBatchFileType::TIF;
  if (RBWebp->isChecked()) return TBatchFileType::WEBP;
  if (RBAvif->isChecked()) return TBatchFileType::AVIF;
  return TBatchFileType::JPG;
}

TBatchJob TForm11::BatchJob() const {
  TBatchJob job;
  job.Files = ListView1->Rows();
  job.DestFolder = Edit1->text().toStdString();
  job.FileType = FileType();
  job.Settings = Panels->Settings();
  return job;
}

QStringList TForm11::ExecFileChooser() {
  QFileDialog chooser(this, QStringLiteral("Select files"), chooserFolder_);
  chooser.setObjectName(QStringLiteral("OpenImageEnDialog1"));
  chooser.setFileMode(QFileDialog::ExistingFiles);
  chooser.setAcceptMode(QFileDialog::AcceptOpen);
  // The open dialog's entries, and video files, which only the batch lists on their own.
  chooser.setNameFilters(OpenDialogFilters() << QStringLiteral("Video for Windows (AVI) (*.avi)"));
  if (chooser.exec() != QDialog::Accepted) return {};
  chooserFolder_ = chooser.directory().absolutePath();
  return chooser.selectedFiles();
}

void TForm11::Button1Click() {
  for (const QString& file : ChooseFiles()) ListView1->AddFile(file);
}

void TForm11::Button2Click() {
  if (ListView1->topLevelItemCount() == 0) return;
  QTreeWidgetItem* selected = ListView1->selectedItems().value(0);
  if (selected == nullptr) return;
  SetScreenCursor(TScreenCursor::crHourGlass);
  const int row = ListView1->indexOfTopLevelItem(selected);
  delete selected;
  ListView1->setFocus();
  if (row > 0) {
    QTreeWidgetItem* before = ListView1->topLevelItem(row - 1);
    ListView1->setCurrentItem(before);
    before->setSelected(true);
  } else {
    ListView1->clearSelection();
  }
  SetScreenCursor(TScreenCursor::crDefault);
}

void TForm11::Button3Click() {
  if (ListView1->topLevelItemCount() == 0) return;
  if (AskUser({QStringLiteral("Do you really want to clear the list of files?"), TMessageIcon::Warning, true}))
    ListView1->clear();
}

void TForm11::Button4Click() {
  if (ListView1->topLevelItemCount() == 0) {
    AskUser({QStringLiteral("There are no files to be compressed!"), TMessageIcon::Information, false});
    Button1->setFocus();
    return;
  }
  const std::string folder = BatchFolder(Edit1->text().toStdString());
  if (folder.empty()) {
    AskUser({QStringLiteral("Please choose a destination folder."), TMessageIcon::Information, false});
    Edit1->setFocus();
    return;
  }
  std::error_code error;
  const std::filesystem::path path(folder);
  if (!std::filesystem::is_directory(path, error)) {
    const QString shown = QString::fromStdString(folder);
    if (!AskUser({QStringLiteral("Folder %1 does not exist. Create?").arg(shown), TMessageIcon::Information, true}))
      return;
    // Every missing parent is created too; a name taken by a file, a parent
    // without write permission or a bad name leaves no folder to write to.
    std::filesystem::create_directories(path, error);
    if (!std::filesystem::is_directory(path, error)) {
      AskUser({QStringLiteral("Folder %1 can not be created.").arg(shown), TMessageIcon::Information, false});
      return;
    }
  }
  RunJob(BatchJob());
}

void TForm11::Button6Click() { Form13->Browse(*Edit1); }

void TForm11::RBJpgClick() {
  if (RBJpg->isChecked()) Panels->ShowPanel(TBatchFileType::JPG);
  CBGlobalClick();
}

void TForm11::CBGlobalClick() {
  if (!CBGlobal->isChecked()) return;
  if (main_.Form5 && main_.Form7 && main_.Form8 && main_.Form9)
    Panels->CopyFromPalettes(*main_.Form5, *main_.Form7, *main_.Form8, *main_.Form9);
  if (main_.WebpPalette && main_.AvifPalette)
    Panels->CopyFromWebPalettes(*main_.WebpPalette, *main_.AvifPalette);
}

void TForm11::FormActivate() {
  Edit1->setText(QString::fromStdString(TrimText(main_.FBatchPath)));
  if (main_.FBatchFirstShow) {
    RBJpg->setChecked(true);
    Panels->ShowPanel(TBatchFileType::JPG);
    Panels->SetColorIndexes(kColorIndex256);
    main_.FBatchFirstShow = false;
    return;
  }
  CBGlobalClick();
}

void TForm11::FormClose() { main_.FBatchPath = TrimText(Edit1->text().toStdString()); }

void TForm11::done(int result) {
  FormClose();
  QDialog::done(result);
}

void TForm11::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only a real opening counts: coming back from the folder browser, a message
  // box or the progress window shows no new window.
  if (event->spontaneous()) return;
  CentreOnScreen(this);
  FormActivate();
}

}  // namespace plumvex::gui
