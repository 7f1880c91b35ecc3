/*
 * Builds and drives the batch compression dialog. The constructor makes the two groups of
 * controls, lays them out, creates the progress window and folder browser, and loads the
 * remembered values. It also installs default callbacks for message boxes, choosers and running a
 * job. Each real opening copies the remembered destination, options and subfolder flag into the
 * controls (FormActivate), and every close passes through done, which copies them back
 * (FormClose). "Start" checks the list, types, suffix and folder in turn, then builds a TBatchJob
 * from the controls for RunJob. The type boxes pick the shown settings panel through shown_.
 */
#include "gui/batch/batch_dialog.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <filesystem>
#include <system_error>

#include "gui/batch/batch_controls.h"
#include "core/batch/batch_paths.h"
#include "gui/batch/batch_file_list.h"
#include "gui/batch/batch_options_box.h"
#include "gui/batch/batch_settings_panels.h"
#include "gui/batch/folder_browser.h"
#include "gui/batch/progress_window.h"
#include "gui/mainwindow/file_dialogs.h"
#include "gui/palettes/palette_base.h"
#include "gui/platform/screen_cursor.h"
#include "gui/workspace/form1.h"
#include "gui/platform/core_text.h"

namespace plumvex::gui {
namespace {

// The window's first size and its smallest: room for the file list's three
// columns and four buttons, and for the options under the settings panels.
constexpr QSize kDialogSize(660, 500);
constexpr QSize kDialogMinimum(600, 480);
// The right group keeps this fixed width and the left group takes whatever the window's width
// leaves, so resizing only changes the file list's room.
constexpr int kRightGroupWidth = 256;
constexpr int kMargin = 8;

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
  setWindowTitle(UiText("Batch", "Batch compression"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  setMinimumSize(kDialogMinimum);
  resize(kDialogSize);
  BuildFileGroup();
  BuildDestinationGroup();
  // LayOut places controls of both groups, including Start and Close in GroupBox2, so it must
  // follow both Build calls.
  LayOut();
  Form12 = new TForm12(FBatchStop, this);
  // When main read the settings file at start, its values seed the remembered fields; FormActivate
  // copies them into the controls at the first showing, so this has to happen before any opening.
  if (main_.FSettingsReadAtStart) LoadRemembered(*main_.FSettingsReadAtStart);
  Form13 = new TForm13(this);

  // Defaults for the replaceable hooks; tests overwrite them after construction, which is why the
  // handlers call these members rather than the Exec... methods directly.
  AskUser = MessageBoxAsker(this);
  ChooseFiles = [this] { return ExecFileChooser(); };
  ChooseFolder = [this] { return ExecFolderChooser(); };
  RunJob = [this](const TBatchJob& job) { Form12->ShowModalAndRun(job); };
}

void TForm11::BuildFileGroup() {
  // Placed by LayOut: the list fills the group above its buttons.
  GroupBox1 = Make<QGroupBox>(this, "GroupBox1", {}, UiText("Batch", " Choose files to be compressed "));
  ListView1 = new TBatchFileList(GroupBox1);
  Button1 = MakeButton(GroupBox1, "Button1", {}, UiText("Batch", "Add files..."));
  ButtonAddFolder = MakeButton(GroupBox1, "ButtonAddFolder", {}, UiText("Batch", "Add folder..."));
  CBSubfolders = Make<QCheckBox>(GroupBox1, "CBSubfolders", {}, UiText("Batch", "with subfolders"));
  Button2 = MakeButton(GroupBox1, "Button2", {}, UiText("Batch", "Remove"));
  Button3 = MakeButton(GroupBox1, "Button3", {}, UiText("Batch", "Remove All"));
  connect(Button1, &QPushButton::clicked, this, &TForm11::Button1Click);
  connect(ButtonAddFolder, &QPushButton::clicked, this, &TForm11::ButtonAddFolderClick);
  connect(Button2, &QPushButton::clicked, this, &TForm11::Button2Click);
  connect(ListView1, &TBatchFileList::removeRequested, this, &TForm11::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TForm11::Button3Click);
}

void TForm11::BuildDestinationGroup() {
  GroupBox2 = Make<QGroupBox>(this, "GroupBox2", {0, 4, kRightGroupWidth, 371}, UiText("Batch", " Compress to "));
  Label15 = Make<QLabel>(GroupBox2, "Label15", {12, 24, 60, 16}, UiText("Batch", "Folder:"));
  Edit1 = Make<QLineEdit>(GroupBox2, "Edit1", {12, 42, 200, 23});
  Button6 = MakeButton(GroupBox2, "Button6", {216, 42, 28, 23}, QStringLiteral("..."));
  Button6->setToolTip(UiText("Batch", "Choose folder"));
  Label17 = Make<QLabel>(GroupBox2, "Label17", {12, 72, 64, 16}, UiText("Batch", "File type:"));
  // One check box per output format, in table order, named as the type
  // buttons were (RBJpg ...), captioned with the format's tab caption.
  int top = 92;
  for (TOutputFormat type : kOutputFormats) {
    const TFormatDescriptor& format = FormatOf(type);
    QCheckBox*& box = TypeBoxes[FormatIndex(type)];
    // The name is "RB" plus the format name with its first letter raised by clearing the ASCII
    // lowercase bit: a format named "jpg" gives "RBJpg". Boxes stack 22 pixels apart from y 92.
    const std::string name = "RB" + std::string(1, format.Name[0] & ~0x20) + std::string(format.Name.substr(1));
    box = Make<QCheckBox>(GroupBox2, name.c_str(), {12, top, 62, 18},
                          QString::fromUtf8(format.TabCaption.data(), qsizetype(format.TabCaption.size())).trimmed());
    connect(box, &QCheckBox::clicked, this, [this, type] { TypeClicked(type); });
    top += 22;
  }
  TypeBox(TOutputFormat::JPG)->setChecked(true);
  Panels = new TBatchSettingsPanels(GroupBox2);
  CBGlobal = Make<QCheckBox>(GroupBox2, "CBGlobal", {12, 302, 232, 18}, UiText("Batch", "Use global settings"));
  Options = new TBatchOptionsBox(GroupBox2);
  Options->setGeometry(12, 328, 232, 96);
  Button4 = MakeButton(GroupBox2, "Button4", {78, 334, 80, 25}, UiText("Batch", "Start"));
  Button5 = MakeButton(GroupBox2, "Button5", {164, 334, 80, 25}, UiText("Batch", "Close"));

  connect(Button6, &QPushButton::clicked, this, &TForm11::Button6Click);
  connect(CBGlobal, &QCheckBox::clicked, this, &TForm11::CBGlobalClick);
  connect(Button4, &QPushButton::clicked, this, &TForm11::Button4Click);
  connect(Button5, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm11::LayOut() {
  const int w = width(), h = height();
  // Example at the first size, 660 by 500: the left group is 660 − 16 − 6 − 256 = 382 wide, the
  // right group starts at x 396, both are 488 high, and the list gets 488 − 22 − 66 = 400 pixels,
  // leaving 66 below it for the check box row and the button row.
  const int leftWidth = w - 2 * kMargin - 6 - kRightGroupWidth;
  GroupBox1->setGeometry(kMargin, 4, leftWidth, h - 12);
  GroupBox2->setGeometry(w - kMargin - kRightGroupWidth, 4, kRightGroupWidth, h - 12);
  const int bottom = h - 12;  // the groups' height
  ListView1->setGeometry(6, 22, leftWidth - 12, bottom - 22 - 66);
  CBSubfolders->setGeometry(106, bottom - 62, 150, 18);
  Button1->setGeometry(10, bottom - 37, 90, 25);
  ButtonAddFolder->setGeometry(106, bottom - 37, 90, 25);
  Button2->setGeometry(202, bottom - 37, 70, 25);
  Button3->setGeometry(278, bottom - 37, 80, 25);
  // Start and Close sit in GroupBox2 but share the file buttons' row, so they follow the bottom
  // edge; the places given in BuildDestinationGroup are overridden here.
  Button4->setGeometry(78, bottom - 37, 80, 25);
  Button5->setGeometry(164, bottom - 37, 80, 25);
}

void TForm11::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  LayOut();
}

void TForm11::TypeClicked(TOutputFormat type) {
  // Example: JPG and PNG checked with JPG shown; unchecking JPG shows PNG's panel, and unchecking
  // PNG then leaves PNG's panel since no box is checked.
  if (TypeBox(type)->isChecked()) {
    shown_ = type;
  } else if (type == shown_) {
    // The next checked type shows its panel; with none checked the panel
    // stays, so that its settings can still be seen.
    for (TOutputFormat other : kOutputFormats)
      if (TypeBox(other)->isChecked()) {
        shown_ = other;
        break;
      }
  }
  Panels->ShowPanel(shown_);
  // Clicking the JPG box also runs RBJpgClick, which refreshes the panels from the palettes when
  // "Use global settings" is checked.
  if (type == TOutputFormat::JPG) RBJpgClick();
}

QCheckBox* TForm11::TypeBox(TOutputFormat type) const { return TypeBoxes[FormatIndex(type)]; }

std::vector<TOutputFormat> TForm11::FileTypes() const {
  std::vector<TOutputFormat> types;
  for (TOutputFormat type : kOutputFormats)
    if (TypeBox(type)->isChecked()) types.push_back(type);
  return types;
}

TOutputFormat TForm11::FileType() const {
  // Example: shown_ is PNG with its box unchecked and GIF the only checked box: the result is GIF;
  // with no box checked it falls back to shown_.
  if (TypeBox(shown_)->isChecked()) return shown_;
  const std::vector<TOutputFormat> types = FileTypes();
  return types.empty() ? shown_ : types.front();
}

TBatchJob TForm11::BatchJob() const {
  TBatchJob job;
  job.Files = ListView1->Rows();
  job.DestFolder = Edit1->text().toStdString();
  job.FileType = FileType();
  job.FileTypes = FileTypes();
  job.Settings = Panels->Settings();
  job.Options = Options->Options();
  return job;
}

QStringList TForm11::ExecFileChooser() {
  QFileDialog chooser(this, UiText("Batch", "Select files"), chooserFolder_);
  chooser.setObjectName(QStringLiteral("OpenImageEnDialog1"));
  chooser.setFileMode(QFileDialog::ExistingFiles);
  chooser.setAcceptMode(QFileDialog::AcceptOpen);
  // The open dialog's entries, and video files, which only the batch lists on their own.
  chooser.setNameFilters(OpenDialogFilters() << QStringLiteral("Video for Windows (AVI) (*.avi)"));
  if (chooser.exec() != QDialog::Accepted) return {};
  // The folder moves only when files were chosen, so a cancelled chooser reopens where the last
  // accepted one ended.
  chooserFolder_ = chooser.directory().absolutePath();
  return chooser.selectedFiles();
}

QString TForm11::ExecFolderChooser() {
  const QString folder = QFileDialog::getExistingDirectory(this, UiText("Batch", "Add folder"), chooserFolder_);
  // Both choosers share chooserFolder_, so adding a folder also moves where "Add files..." opens
  // next.
  if (!folder.isEmpty()) chooserFolder_ = folder;
  return folder;
}

void TForm11::Button1Click() {
  for (const QString& file : ChooseFiles()) ListView1->AddFile(file);
  ListView1->FitColumnsToTexts();
}

void TForm11::ButtonAddFolderClick() {
  const QString folder = ChooseFolder();
  if (folder.isEmpty()) return;
  SetScreenCursor(TScreenCursor::crHourGlass);
  const int added = ListView1->AddFolder(folder, CBSubfolders->isChecked());
  SetScreenCursor(TScreenCursor::crDefault);
  // Zero means the folder, with its subfolders when included, held no file matching the open
  // dialog's picture patterns.
  if (added == 0)
    AskUser({UiText("Batch", "There are no pictures in %1.").arg(QDir::toNativeSeparators(folder)),
             TMessageIcon::Information, false});
}

void TForm11::Button2Click() {
  if (ListView1->topLevelItemCount() == 0) return;
  // Only the first selected row is removed; the list allows one selection at a time.
  QTreeWidgetItem* selected = ListView1->selectedItems().value(0);
  if (selected == nullptr) return;
  SetScreenCursor(TScreenCursor::crHourGlass);
  const int row = ListView1->indexOfTopLevelItem(selected);
  delete selected;
  ListView1->setFocus();
  // The row above takes the selection, so repeated Delete presses work upward: removing row 3
  // selects row 2, and removing the top row leaves nothing selected.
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
  if (AskUser({UiText("Batch", "Do you really want to clear the list of files?"), TMessageIcon::Warning, true}))
    ListView1->clear();
}

// The checks run in a fixed order and stop at the first failure, each putting focus on the control
// to fix: files, a checked type, the suffix, the folder text, then the folder's existence.
void TForm11::Button4Click() {
  if (ListView1->topLevelItemCount() == 0) {
    AskUser({UiText("Batch", "There are no files to be compressed!"), TMessageIcon::Information, false});
    Button1->setFocus();
    return;
  }
  if (FileTypes().empty()) {
    AskUser({UiText("Batch", "Please choose a file type."), TMessageIcon::Information, false});
    TypeBox(TOutputFormat::JPG)->setFocus();
    return;
  }
  if (const std::string problem = SuffixProblem(Options->EditSuffix->text().toStdString()); !problem.empty()) {
    QString text = QString::fromStdString(problem);
    // The problem text gets a capital first letter and a full stop before it is shown; it is known
    // to be non-empty here, so index 0 exists.
    text[0] = text[0].toUpper();
    AskUser({text + QLatin1Char('.'), TMessageIcon::Information, false});
    Options->EditSuffix->setFocus();
    return;
  }
  const std::string folder = BatchFolder(Edit1->text().toStdString());
  if (folder.empty()) {
    AskUser({UiText("Batch", "Please choose a destination folder."), TMessageIcon::Information, false});
    Edit1->setFocus();
    return;
  }
  std::error_code error;
  const std::filesystem::path path(folder);
  // With an error_code the check never throws; a path that cannot be examined counts as no folder
  // and leads to the create question.
  if (!std::filesystem::is_directory(path, error)) {
    const QString shown = QString::fromStdString(folder);
    if (!AskUser({UiText("Batch", "Folder %1 does not exist. Create?").arg(shown), TMessageIcon::Information, true}))
      return;
    // Every missing parent is created too; a name taken by a file, a parent
    // without write permission or a bad name leaves no folder to write to.
    std::filesystem::create_directories(path, error);
    if (!std::filesystem::is_directory(path, error)) {
      AskUser({UiText("Batch", "Folder %1 can not be created.").arg(shown), TMessageIcon::Information, false});
      return;
    }
  }
  RunJob(BatchJob());
}

void TForm11::Button6Click() { Form13->Browse(*Edit1); }

void TForm11::RBJpgClick() {
  if (TypeBox(TOutputFormat::JPG)->isChecked()) {
    shown_ = TOutputFormat::JPG;
    Panels->ShowPanel(TOutputFormat::JPG);
  }
  // This runs for the JPG box whether it ended up checked or not, so unchecking JPG also refills
  // the panels when "Use global settings" is on.
  CBGlobalClick();
}

void TForm11::CBGlobalClick() {
  if (!CBGlobal->isChecked()) return;
  // The values each palette's next creation would use; a format without a
  // palette keeps the panel's own.
  TCompressionSettings s = Panels->Settings();
  for (TOutputFormat type : kOutputFormats)
    if (const TSettingsPalette* palette = main_.Palette(type)) palette->ReadPipelineSettings(s);
  Panels->Load(s);
}

void TForm11::FormActivate() {
  Edit1->setText(QString::fromStdString(TrimText(FBatchPath)));
  Options->SetValues(FBatchOptions);
  CBSubfolders->setChecked(FBatchSubfolders);
  // The first opening resets types and panels and returns early, so it never pulls settings from
  // the palettes; later openings do when "Use global settings" is checked.
  if (FBatchFirstShow) {
    for (TOutputFormat type : kOutputFormats) TypeBox(type)->setChecked(type == TOutputFormat::JPG);
    shown_ = TOutputFormat::JPG;
    Panels->ShowPanel(TOutputFormat::JPG);
    // The settings' defaults: the colour combo boxes, empty until then, name 256 colours.
    Panels->Load(TCompressionSettings{});
    FBatchFirstShow = false;
    return;
  }
  CBGlobalClick();
}

void TForm11::FormClose() {
  FBatchPath = TrimText(Edit1->text().toStdString());
  FBatchOptions = Options->Values();
  FBatchSubfolders = CBSubfolders->isChecked();
}

void TForm11::LoadRemembered(const TSettingsFileValues& v) {
  // LoadRemembered and StoreRemembered mirror each other field by field; a new remembered option
  // needs a line in both, or it is lost between runs.
  FBatchPath = v.FBatchPath;
  FBatchOptions = {v.FBatchSkipLarger, v.FBatchSuffix, v.FBatchKeepDates,
                   v.FBatchFit,        v.FBatchFitWidth, v.FBatchFitHeight};
  FBatchSubfolders = v.FBatchSubfolders;
}

void TForm11::StoreRemembered(TSettingsFileValues& v) const {
  v.FBatchPath = FBatchPath;
  v.FBatchSkipLarger = FBatchOptions.SkipLarger;
  v.FBatchSuffix = FBatchOptions.Suffix;
  v.FBatchKeepDates = FBatchOptions.KeepDates;
  v.FBatchFit = FBatchOptions.Fit;
  v.FBatchFitWidth = FBatchOptions.FitWidth;
  v.FBatchFitHeight = FBatchOptions.FitHeight;
  v.FBatchSubfolders = FBatchSubfolders;
}

void TForm11::done(int result) {
  // Every close passes through here, since Close calls reject and the title bar's close button
  // ends in reject too, so the remembered fields are always taken from the controls before the
  // dialog hides.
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
