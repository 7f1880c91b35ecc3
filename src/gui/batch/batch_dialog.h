#pragma once
// TForm11: the "Batch compression" dialog. It collects a batch job — the list
// of files, the destination folder, the output types (check boxes: one run
// may make several) with each type's settings (the dialog's own copy, which
// "Use global settings" refills from the palettes) and the run's options —
// validates it on "Start", creates a missing destination folder on request
// and runs the job in the progress window. The dialog keeps its destination,
// options and "with subfolders" between openings (FBatchPath, FBatchOptions,
// FBatchSubfolders), and the settings file keeps them between runs. The
// window can be resized: the file list takes the room.
#include <QDialog>
#include <QStringList>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/batch/batch_job.h"
#include "core/settings/settings_file.h"
#include "gui/batch/batch_messages.h"
#include "gui/batch/batch_options_box.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QResizeEvent;

namespace plumvex::gui {

class TBatchFileList;
class TBatchOptionsBox;
class TBatchSettingsPanels;
class TForm1;
class TForm12;
class TForm13;

class TForm11 : public QDialog {
  Q_OBJECT
 public:
  // `main` holds the palettes that "Use global settings" copies from, and
  // the settings file's values that the remembered fields start from.
  explicit TForm11(TForm1& main);

  // ---- Remembered between openings ----
  std::string FBatchPath;            // the destination folder, without blanks
  TBatchOptionValues FBatchOptions;  // never bigger, dates, suffix, fit
  bool FBatchSubfolders = false;     // "with subfolders" of "Add folder..."
  bool FBatchFirstShow = true;       // the first opening starts from JPG and 256 colours
  bool FBatchStop = false;           // set while the progress window asks whether to stop
  // The remembered fields from and into the settings file's values.
  void LoadRemembered(const TSettingsFileValues& v);
  void StoreRemembered(TSettingsFileValues& v) const;

  // The job the controls describe now.
  TBatchJob BatchJob() const;
  // The type whose settings panel is shown (when its box is checked, else
  // the first checked type), and every checked type in table order.
  TOutputFormat FileType() const;
  std::vector<TOutputFormat> FileTypes() const;
  // The type check box of `type`.
  QCheckBox* TypeBox(TOutputFormat type) const;

  // ---- Handlers ----
  void Button1Click();  // "Add files..."
  void ButtonAddFolderClick();  // "Add folder..."
  void Button2Click();  // "Remove"
  void Button3Click();  // "Remove All"
  void Button4Click();  // "Start"
  void Button6Click();  // "..."
  void RBJpgClick();
  void CBGlobalClick();
  void FormActivate();  // each opening
  void FormClose();

  // Replaceable for tests: the message boxes, the file chooser (the chosen
  // files, none when cancelled) and the run of a validated job.
  TAskUser AskUser;
  std::function<QStringList()> ChooseFiles;
  std::function<QString()> ChooseFolder;  // the folder for "Add folder...", empty when cancelled
  std::function<void(const TBatchJob&)> RunJob;

  QGroupBox* GroupBox1;
  TBatchFileList* ListView1;
  QPushButton* Button1;  // "Add files..."
  QPushButton* Button2;  // "Remove"
  QPushButton* Button3;  // "Remove All"
  QPushButton* ButtonAddFolder;  // "Add folder..."
  QCheckBox* CBSubfolders;       // "with subfolders"
  QGroupBox* GroupBox2;
  QLabel* Label15;  // "Folder:"
  QLineEdit* Edit1;
  QPushButton* Button6;  // "..."
  QLabel* Label17;  // "File type:"
  // The type check boxes, in table order, named RBJpg, RBGif ... (TypeBox).
  std::array<QCheckBox*, kOutputFormats.size()> TypeBoxes{};
  TBatchSettingsPanels* Panels;  // one panel of settings per type
  QCheckBox* CBGlobal;
  TBatchOptionsBox* Options;  // never bigger, dates, suffix, fit
  QPushButton* Button4;  // "Start"
  QPushButton* Button5;  // "Close"

  TForm12* Form12;  // the progress window
  TForm13* Form13;  // the folder browser

 public slots:
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildFileGroup();
  void BuildDestinationGroup();
  void LayOut();
  // A type box was clicked: its panel shows when it is checked; unchecking
  // the shown type shows the next checked one.
  void TypeClicked(TOutputFormat type);
  QStringList ExecFileChooser();
  QString ExecFolderChooser();

  TForm1& main_;
  QString chooserFolder_;  // where the file chooser opens next
  TOutputFormat shown_ = TOutputFormat::JPG;  // the type whose panel is shown
};

}  // namespace plumvex::gui
