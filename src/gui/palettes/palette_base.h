#pragma once
// TSettingsPalette: a format's settings palette: a borderless tool window
// owned by the main window (kept above it, never above other windows) filled
// by a raised panel with a 17-pixel title strip, holding the format's
// settings editor and the palette's auto-create, create and save rows,
// dragged by its own surfaces, that schedules its format's re-creation on the
// main window's timer while it is visible.
#include <QWidget>
#include <initializer_list>
#include <optional>

#include "core/settings/compression_settings.h"
#include "gui/palettes/settings_editor.h"

class QCheckBox;
class QFrame;
class QPushButton;
class QTimer;

namespace plumvex {

class TTargetSizeBox;

// Where the palette is placed on its first showing: the main window's result
// view and tab sheet of its format (looked up by object name).
struct TPalettePlacement {
  const char* ResultView;  // "ImageEnView2" ...
  const char* TabSheet;    // "TabSheet2" ...
};

// The palette's own rows under its editor: "Automatically create TYPE"
// (the format's auto-create flag), "Create TYPE image" and "Save the result
// to file...", each with its object name and top.
struct TPaletteButtons {
  const char* AutoCreateName;
  int AutoCreateTop;
  const char* CreateName;
  int CreateTop;
  const char* SaveName;
  int SaveTop;
};

// A format's settings palette: its editor under a title strip, with auto-create, create and save.
class TSettingsPalette : public QWidget {
  Q_OBJECT
 public:
  // Enables (does not restart) the main window's re-creation timer for this
  // format on every setting change made while the palette is visible. The
  // timer stays owned by the main window.
  void SetRecreateTimer(QTimer* timer);
  QTimer* RecreateTimer() const { return recreateTimer_; }

  // The format's editor of its settings.
  TSettingsEditor* SettingsEditor() const { return editor_; }

  bool AutoCreate() const;  // "Automatically create TYPE"
  // Start values (with the settings file's fix-ups) and the values written back at closing.
  void LoadSettings(const TCompressionSettings& s);
  void StoreSettings(TCompressionSettings& s) const;
  // The values a pipeline run reads from the live controls, written into the
  // matching fields of `s` (the auto-create flags are left alone).
  void ReadPipelineSettings(TCompressionSettings& s) const;

  // After a run that searched for the size limit: the controls show the
  // setting the search chose (quality, colours or scheme) so that the user
  // sees what was picked. Schedules nothing: the result already is that file.
  // The user's own setting is kept aside at the first such run and comes
  // back when "Target size:" is turned off (a search once left 2 colours or
  // quality 1 behind for good).
  void ShowChosenSettings(const TCompressionSettings& chosen);
  // StoreSettings with the user's own setting where a search's choice is shown.
  void StoreUserSettings(TCompressionSettings& s);

  // The format's size limit ("Target size:"), the editor's.
  TTargetSizeBox* TargetSize = nullptr;

  // First-show placement: the palette's right edge 20 pixels inside the right
  // edge of its result view, its top at the top of the result page. The
  // caller (the main window) does this once per palette; later showings keep
  // the place the user dragged it to.
  void PlaceBeside(QWidget* mainWindow);

  QFrame* Panel1 = nullptr;  // the title strip
  QCheckBox* AutoCreateCheck = nullptr;  // "Automatically create TYPE"
  QPushButton* CreateButton = nullptr;   // "Create TYPE image"
  QPushButton* SaveButton = nullptr;     // "Save the result to file..."

 signals:
  void createRequested();     // the palette's create button
  void saveRequested();       // "Save the result to file..."
  void autoCreateTurnedOn();  // the auto-create box became checked

 protected:
  TSettingsPalette(TOutputFormat format, QSize clientSize, const QString& bodyName,
                   TPalettePlacement placement, QWidget* parent);

  QFrame* Body() const { return body_; }  // the raised panel filling the window
  // Takes the editor built on the body, and places the palette's own rows
  // under it; the editor's changes schedule.
  void Attach(TSettingsEditor* editor, const TPaletteButtons& buttons);

  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // Starts the re-creation timer when this palette is visible and the timer is
  // not running yet: a burst of changes leads to one creation, one second
  // after its first change.
  void Schedule();
  // Shows `settings`' searched field without scheduling.
  void ShowQuietly(const TCompressionSettings& settings);
  // Press and move on these controls drag the palette.
  void AddDragSurfaces(std::initializer_list<QWidget*> surfaces);

  TOutputFormat format_;
  TSettingsEditor* editor_ = nullptr;
  bool TCompressionSettings::*autoCreateField_ = nullptr;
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

}  // namespace plumvex
