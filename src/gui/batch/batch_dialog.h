#pragma once
// TForm11: the "Batch compression" dialog. It collects a batch job — the list
// of files, the destination folder, one output type and that type's settings
// (the dialog's own copy, which "Use global settings" refills from the
// palettes) — validates it on "Start", creates a missing destination folder
// on request and runs the job in the progress window. The destination is
// remembered in the main window's FBatchPath between openings.
#include <QDialog>
#include <QStringList>
#include <functional>

#include "core/batch/batch_job.h"
#include "gui/batch/batch_messages.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace plumvex::gui {

class TBatchFileList;
class TBatchSettingsPanels;
class TForm1;
class TForm12;
class TForm13;

class TForm11 : public QDialog {
  Q_OBJECT
 public:
  // `main` keeps FBatchPath, FBatchFirstShow, FBatchStop and the palettes.
  explicit TForm11(TForm1& main);

  // The job the controls describe now.
  TBatchJob BatchJob() const;
  TBatchFileType FileType() const;

  // ---- Handlers ----
  void Button1Click();  // "Add files..."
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
  std::function<void(const TBatchJob&)> RunJob;

  QGroupBox* GroupBox1;
  TBatchFileList* ListView1;
  QPushButton* Button1;  // "Add files..."
  QPushButton* Button2;  // "Remove"
  QPushButton* Button3;  // "Remove All"
  QGroupBox* GroupBox2;
  QLabel* Label15;  // "Folder:"
  QLineEdit* Edit1;
  QPushButton* Button6;  // "..."
  QLabel* Label17;  // "File type:"
  QRadioButton *RBJpg, *RBGif, *RBPng, *RBTif, *RBWebp, *RBAvif;
  TBatchSettingsPanels* Panels;  // Panel1..Panel4 and their controls
  QCheckBox* CBGlobal;
  QPushButton* Button4;  // "Start"
  QPushButton* Button5;  // "Close"

  TForm12* Form12;  // the progress window
  TForm13* Form13;  // the folder browser

 public slots:
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildFileGroup();
  void BuildDestinationGroup();
  QStringList ExecFileChooser();

  TForm1& main_;
  QString chooserFolder_;  // where the file chooser opens next
};

}  // namespace plumvex::gui
