#pragma once
// TEditCommands: mirroring, quarter turns, change size and the one-step undo
// of the loaded picture, with the undo slot they share. Each edit is followed
// by the re-creation of the results; the pixel work is the core's.
#include <QObject>
#include <functional>

#include "core/edit/undo_slot.h"

namespace plumvex::gui {

class TForm1;
class TForm4;
struct TCommandTable;

// The edit commands of the main window.
class TEditCommands : public QObject {
  Q_OBJECT
 public:
  explicit TEditCommands(TForm1& form);
  ~TEditCommands() override;

  void Mirrorhorizontally1Click();
  void Mirrorvertically1Click();
  void N90degrees1Click() { Rotate(90); }
  void N180degrees1Click() { Rotate(180); }
  void N270degrees1Click() { Rotate(270); }
  void N90degrees2Click() { Rotate(-90); }
  void N180degrees2Click() { Rotate(-180); }
  void N270degrees2Click() { Rotate(-270); }
  // Turns the picture by `angle` degrees, positive counter-clockwise; only a
  // 24-bit picture turns, but the results are re-created in any case.
  void Rotate(int angle);
  void Changesize1Click();
  void Undo1Click();

  // The undo slot; opening a 1-bit picture (and pasting) fill it as well.
  TUndoSlot& UndoSlot() { return undo_; }
  // Enables "&Undo" (menu, toolbar, popups) exactly while there is a picture
  // and the slot holds one; called after everything that fills or empties it.
  void UpdateUndo1();

  // The change-size dialog, made on first use.
  TForm4& Form4();
  // Replaces showing the change-size dialog modally (tests): it must leave
  // the answer in the form's FNewWidth and FNewHeight.
  std::function<void()> RunChangeSizeDialog;

 private:
  // Replaces the loaded picture and shows it.
  void ShowPicture(TBitmap picture);
  void Begin();
  void DiscardAndRecreate();
  void ExecChangeSizeDialog();

  TForm1& form_;
  TUndoSlot undo_;
  TForm4* form4_ = nullptr;
};

// Connects the edit commands of the menus, toolbar and popup menus.
void ConnectEditCommands(const TCommandTable& table, TEditCommands& edits);

}  // namespace plumvex::gui
