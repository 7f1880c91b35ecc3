#pragma once
// TBatchSettingsPanels: the batch dialog's own copy of the compression
// settings: one raised panel per output format, in the table's order, each
// holding the format's settings editor (the one its palette holds, laid out
// for the narrower panel and ending with the format's "Target size:" row). The
// controls keep the palettes' rules — linked number box and track bar, combo
// box and radio buttons naming the same count, the enabling rules, one "Keep
// metadata" and one "Keep transparency" — but schedule nothing.
#include <QObject>
#include <array>

#include "core/batch/batch_job.h"
#include "core/settings/compression_settings.h"
#include "gui/palettes/settings_editor.h"

class QFrame;
class QWidget;

namespace plumvex::gui {

// The batch window's panels of settings, one per output format.
class TBatchSettingsPanels : public QObject {
  Q_OBJECT
 public:
  // Where the panel of the chosen type stands inside its group.
  static constexpr int kPanelLeft = 80;
  static constexpr int kPanelTop = 72;
  static constexpr int kPanelWidth = 153;
  static constexpr int kPanelHeight = 228;

  // Builds the panels, hidden, inside `group`.
  explicit TBatchSettingsPanels(QWidget* group);

  // Moves the panel of `type` to its place, applies its enabling rules and
  // shows it; hides the others.
  void ShowPanel(TOutputFormat type);
  // The panel of `type` (Panel1 JPG .. Panel4 TIF, PanelWebp, PanelAvif).
  QFrame* PanelOf(TOutputFormat type) const { return panels_[FormatIndex(type)]; }
  // The settings editor on the panel of `type`, and the same as its own class.
  TSettingsEditor* EditorOf(TOutputFormat type) const { return editors_[FormatIndex(type)]; }
  template <class Editor>
  Editor* EditorAs(TOutputFormat type) const {
    return qobject_cast<Editor*>(EditorOf(type));
  }

  // The settings a batch run uses, read from the controls (the auto-create
  // flags keep their defaults: a batch does not use them).
  TCompressionSettings Settings() const;
  // Shows `s` on every panel ("Use global settings" with the palettes' values).
  void Load(const TCompressionSettings& s);

 private:
  std::array<QFrame*, kOutputFormats.size()> panels_{};
  std::array<TSettingsEditor*, kOutputFormats.size()> editors_{};
};

}  // namespace plumvex::gui
