#pragma once
// TForm4: the change-size dialog "Change image size". A thin view over
// TChangeSizeModel: every control event goes to the model's handler of the
// same name, and the boxes then show the model's texts.
#include <QDialog>
#include <functional>
#include <optional>
#include <string>

#include "core/edit/change_size_model.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace plumvex {
class TSpinEdit;
}

namespace plumvex::gui {

// The modal change-size dialog.
class TForm4 : public QDialog {
  Q_OBJECT
 public:
  explicit TForm4(QWidget* parent = nullptr);

  // Puts the picture's size and the remembered settings into the dialog, as
  // its activation does. Call before exec().
  void Prepare(const TChangeSizeSettings& settings, int pictureWidth, int pictureHeight);

  // The answer once closed: the size in pixels (0 by 0 after Cancel, Esc or
  // the close box) and the settings to remember (FormClose).
  int FNewWidth() const { return newWidth_; }
  int FNewHeight() const { return newHeight_; }
  const TChangeSizeSettings& Settings() const { return model_.Settings(); }

  // Replaces the message box (tests): receives the text of each message.
  std::function<void(const QString&)> ShowMessage;

  QLabel* Label2 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QComboBox* Box1 = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* Edit2 = nullptr;
  QComboBox* Box2 = nullptr;
  QLabel* Label5 = nullptr;
  TSpinEdit* SpinEdit1 = nullptr;
  QComboBox* Box3 = nullptr;
  QCheckBox* CBox1 = nullptr;
  QLabel* Label3 = nullptr;
  QComboBox* Box4 = nullptr;
  QPushButton* Button1 = nullptr;  // OK
  QPushButton* Button2 = nullptr;  // Cancel

  void Edit1Change();
  void Edit2Change();
  void Edit1Exit();
  void Edit2Exit();
  void Box1Change();
  void Box2Change();
  void Box3Change();
  void Box4Change();
  void SpinEdit1Change();
  void Button1Click();
  void Button2Click();

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  // Shows the model's texts in the boxes that differ, without their change reaction.
  void ShowTexts();
  // Validation on leaving box `edit`; `exit` is the model's handler.
  void ExitBox(QLineEdit* edit, std::optional<std::string> (TChangeSizeModel::*exit)());
  void Message(const QString& text);

  TChangeSizeModel model_;
  int newWidth_ = 0;
  int newHeight_ = 0;
  bool inMessage_ = false;
  bool closing_ = false;
};

}  // namespace plumvex::gui
