#pragma once
// TForm13: the "Browse for folder" window. A drive selector (the file
// systems mounted on this machine) above a folder tree; OK writes the current
// folder as one full path into the batch dialog's destination box.
#include <QDialog>

class QComboBox;
class QFileSystemModel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace plumvex::gui {

class TForm13 : public QDialog {
  Q_OBJECT
 public:
  explicit TForm13(QWidget* parent = nullptr);

  // Opens the browser modally at the folder `target` names (untrimmed); on OK
  // writes the chosen folder into `target`. Returns true on OK.
  bool Browse(QLineEdit& target);

  // Makes `path` the current folder when it names an existing folder;
  // otherwise the current folder stays (at first the process's current folder).
  void SetStartFolder(const QString& path);
  // The current folder as a full path, ending with a separator only for a root.
  QString CurrentFolder() const;
  // Moves the folder tree to the root of the drive chosen in the selector.
  void DriveComboBox1Change(int index);

  QComboBox* DriveComboBox1;
  QTreeView* DirectoryListBox1;
  QPushButton* Button1;  // "OK"
  QPushButton* Button2;  // "Cancel"

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ShowFolder(const QString& folder);
  // Expands the tree down to the current folder, selects it and scrolls to it.
  void RevealCurrent();
  void SelectDriveOf(const QString& folder);

  QFileSystemModel* model_;
  QString current_;  // the folder the tree shows as current
};

}  // namespace plumvex::gui
