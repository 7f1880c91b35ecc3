#pragma once
// TSettingsPalette: the common frame of the four format settings palettes: a
// borderless tool window owned by the main window (kept above it, never above
// other windows) filled by a raised panel with a 17-pixel
// title strip, dragged by its own surfaces, that schedules its format's
// re-creation on the main window's timer while it is visible.
#include <QWidget>
#include <initializer_list>
#include <optional>
#include <utility>

#include "core/settings/compression_settings.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QSlider;
class QTimer;

namespace plumvex {

class TSpinEdit;
class TTargetSizeBox;

// Where the palette is placed on its first showing: the main window's result
// view and tab sheet of its format (looked up by object name).
struct TPalettePlacement {
  const char* ResultView;  // "ImageEnView2" ...
  const char* TabSheet;    // "TabSheet2" ...
};

class TSettingsPalette : public QWidget {
  Q_OBJECT
 public:
  // Enables (does not restart) the main window's re-creation timer for this
  // format on every setting change made while the palette is visible. The
  // timer stays owned by the main window.
  void SetRecreateTimer(QTimer* timer);
  QTimer* RecreateTimer() const { return recreateTimer_; }

  virtual bool AutoCreate() const = 0;  // CheckBox4 / 5 / 6 / 7
  // Start values (with the settings file's fix-ups) and the values written back at closing.
  virtual void LoadSettings(const TCompressionSettings& s) = 0;
  virtual void StoreSettings(TCompressionSettings& s) const = 0;
  // The values a pipeline run reads from the live controls, written into the
  // matching fields of `s` (the auto-create flags are left alone).
  virtual void ReadPipelineSettings(TCompressionSettings& s) const = 0;

  // After a run that searched for the size limit: the controls show the
  // setting the search chose (quality, colours or scheme) so that the user
  // sees what was picked. Schedules nothing: the result already is that file.
  // The user's own setting is kept aside at the first such run and comes
  // back when "Target size:" is turned off (a search once left 2 colours or
  // quality 1 behind for good).
  void ShowChosenSettings(const TCompressionSettings& chosen);
  // StoreSettings with the user's own setting where a search's choice is shown.
  void StoreUserSettings(TCompressionSettings& s);

  // The format's size limit ("Target size:").
  TTargetSizeBox* TargetSize = nullptr;

  // First-show placement: the palette's right edge 20 pixels inside the right
  // edge of its result view, its top at the top of the result page. The
  // caller (the main window) does this once per palette; later showings keep
  // the place the user dragged it to.
  void PlaceBeside(QWidget* mainWindow);

  QFrame* Panel1 = nullptr;  // the title strip

 signals:
  void createRequested();     // the palette's create button
  void saveRequested();       // "Save the result to file..."
  void autoCreateTurnedOn();  // the auto-create box became checked

 protected:
  TSettingsPalette(const QString& title, QSize clientSize, const QString& bodyName,
                   TPalettePlacement placement, QWidget* parent);

  QFrame* Body() const { return body_; }  // the raised panel filling the window
  // Starts the re-creation timer when this palette is visible and the timer is
  // not running yet: a burst of changes leads to one creation, one second
  // after its first change.
  void Schedule();
  // The palette's share of ShowChosenSettings: the searched field only.
  virtual void ApplyChosenSettings(const TCompressionSettings& chosen) = 0;
  // Places the "Target size:" row at `top`; its changes schedule.
  void MakeTargetSize(int top);
  // "Keep transparency" (Keep_alpha) at `top`; its changes schedule.
  QCheckBox* MakeKeepAlphaCheck(int top);

  // A number as a captioned spin box with a track bar under it and captions
  // at both ends of the bar, the spin box's top at `top`; its changes
  // schedule. Object names are `name` + "Label", "Edit", "Bar" and the two
  // end captions' own names; the end captions are `endWidth` wide. With
  // `stepEachValue` the bar moves one value per step (a setting of few values).
  // The palette's fields that receive the row's controls.
  struct TSliderRow {
    QLabel*& Label;
    TSpinEdit*& Edit;
    QSlider*& Bar;
    QLabel*& Low;
    QLabel*& High;
  };
  void MakeSliderRow(const TSliderRow& row, int top, const QString& name, const QString& caption,
                           const TIntField& field, const char* lowName, const QString& low,
                           const char* highName, const QString& high, int endWidth,
                           bool stepEachValue);

  // The lower half of the WEBP and AVIF palettes: "Keep metadata", "Keep
  // transparency", the target size row, "Automatically create TYPE", "Create
  // TYPE image" and "Save the result to file...", wired to the palette's signals.
  // The palette's fields that receive those controls.
  struct TWebFormatRows {
    QCheckBox*& KeepMetadata;
    QCheckBox*& KeepAlpha;
    QCheckBox*& AutoCreate;
    QPushButton*& Create;
    QPushButton*& Save;
  };
  void MakeWebFormatRows(const TWebFormatRows& rows, const QString& type, bool autoCreate);
  // Press and move on these controls drag the palette.
  void AddDragSurfaces(std::initializer_list<QWidget*> surfaces);

  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

  // Places a new control of the palette under its object name.
  template <class W, class... Args>
  W* Make(const QString& name, QRect geometry, Args&&... args) {
    auto* w = new W(std::forward<Args>(args)..., body_);
    w->setObjectName(name);
    w->setGeometry(geometry);
    return w;
  }

 private:
  void FitCaptions();

  QFrame* body_ = nullptr;
  bool captionsFitted_ = false;
  bool showingChosen_ = false;  // ShowChosenSettings runs: changes schedule nothing
  // The settings the user had before a search's choice was shown, and that choice.
  std::optional<TCompressionSettings> ownSettings_;
  TCompressionSettings lastChosen_;
  QTimer* recreateTimer_ = nullptr;
  TPalettePlacement placement_;
  QObject* pressed_ = nullptr;  // the drag surface under the last press, until its release
  QPoint pressPoint_;           // in the coordinates of the pressed control
};

// Range and default of an integer setting, and default of a boolean one, as
// the settings record's field tables give them.
const TIntField& IntFieldOf(int TCompressionSettings::*member);
bool BoolDefaultOf(bool TCompressionSettings::*member);

}  // namespace plumvex
