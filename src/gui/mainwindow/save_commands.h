#pragma once
// TSaveCommands: the four "Save ... image as..." commands. A result is saved as
// a byte copy of its temporary file under the name chosen in its dialog.
#include <QObject>
#include <QString>
#include <array>
#include <functional>

#include "gui/mainwindow/file_dialogs.h"

namespace plumvex::gui {

class TForm1;

// The save dialog of each result, in the order JPG, GIF, PNG, TIF.
const std::array<TSaveDialogSpec, 4>& SaveDialogSpecs();

// The save commands of the main window.
class TSaveCommands : public QObject {
  Q_OBJECT
 public:
  explicit TSaveCommands(TForm1& form);

  void SaveasJPG1Click() { Save(0); }
  void SaveasGIF1Click() { Save(1); }
  void SaveasPNG1Click() { Save(2); }
  void SaveasTIFF1Click() { Save(3); }
  // Saves result `slot` (0 JPG .. 3 TIF) when it is created and nothing is busy.
  void Save(int slot);

  // Replaces the save dialog (tests give a file name here; empty = cancelled).
  std::function<QString(const TSaveDialogSpec&)> ChooseSaveFile;

 private:
  TForm1& form_;
};

}  // namespace plumvex::gui
