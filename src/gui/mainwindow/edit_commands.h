#pragma once
// TEditCommands: mirroring, quarter turns, change size and the one-step undo
// of the loaded picture, with the undo slot they share and the change-size
// dialog's remembered settings. Each edit is followed by the re-creation of
// the results; the pixel work is the core's.
#include <QObject>
#include <QSize>
#include <functional>

#include "core/edit/change_size_model.h"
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
  // The dialog's settings (U_width .. R_quality): what it last closed with,
  // however it closed; the settings file starts and keeps them.
  const TChangeSizeSettings& ChangeSizeSettings() const { return changeSize_; }
  void SetChangeSizeSettings(const TChangeSizeSettings& settings) { changeSize_ = settings; }
  // The dialog's last answer in pixels, 0 by 0 after Cancel.
  int FNewWidth() const { return newSize_.width(); }
  int FNewHeight() const { return newSize_.height(); }
  // Replaces showing the change-size dialog modally (tests): returns the
  // answer in pixels (0 by 0 for Cancel).
  std::function<QSize()> RunChangeSizeDialog;

 private:
  void Begin();
  QSize ExecChangeSizeDialog();

  TForm1& form_;
  TUndoSlot undo_;
  TForm4* form4_ = nullptr;
  TChangeSizeSettings changeSize_;
  QSize newSize_{0, 0};
};

// Connects the edit commands of the menus, toolbar and popup menus.
void ConnectEditCommands(const TCommandTable& table, TEditCommands& edits);

}  // namespace plumvex::gui
