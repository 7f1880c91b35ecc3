/*
 * Builds one hidden panel per output format from that format's palette row. Each panel and its
 * editor are kept in arrays indexed by FormatIndex. The dialog shows one panel at a time, and
 * every editor is read or written at once. Settings() lets each editor store its own fields into
 * one struct; Load() hands one struct to every editor.
 */
#include "gui/batch/batch_settings_panels.h"

#include <QFrame>
#include <vector>

#include "gui/batch/batch_controls.h"
#include "gui/palettes/format_palettes.h"

namespace plumvex::gui {
namespace {

QFrame* MakePanel(QWidget* group, const char* name) {
  using P = TBatchSettingsPanels;
  auto* panel = Make<QFrame>(group, name, {P::kPanelLeft, P::kPanelTop, P::kPanelWidth, P::kPanelHeight});
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setLineWidth(1);
  // Captions like "Make a progressive JPG" must fit the narrow panel, as on the palettes.
  QFont small = panel->font();
  small.setPointSize(8);
  small.setStretch(QFont::Condensed);
  panel->setFont(small);
  panel->hide();
  return panel;
}

}  // namespace

TBatchSettingsPanels::TBatchSettingsPanels(QWidget* group) : QObject(group) {
  for (TOutputFormat type : kOutputFormats) {
    const TFormatPaletteRow& row = PaletteRowOf(type);
    QFrame* panel = MakePanel(group, row.BatchPanelName);
    panels_[FormatIndex(type)] = panel;
    editors_[FormatIndex(type)] = row.MakeEditor(panel, TEditorPlace::BatchPanel);
    FitCaptions(panel);
  }
  // Called only after the loop, once every editor exists, because it is given all of them
  // together.
  LinkSharedChecks({editors_.begin(), editors_.end()});
}

void TBatchSettingsPanels::ShowPanel(TOutputFormat type) {
  QFrame* chosen = PanelOf(type);
  // The panel is moved to its place before it is shown, so it never appears anywhere else.
  chosen->move(kPanelLeft, kPanelTop);
  for (TOutputFormat other : kOutputFormats)
    if (other != type) PanelOf(other)->hide();
  // The enabling rules are applied before show(), so the panel never appears with stale enabled
  // states.
  EditorOf(type)->ApplyRules();
  chosen->show();
}

TCompressionSettings TBatchSettingsPanels::Settings() const {
  TCompressionSettings s;
  for (const TSettingsEditor* editor : editors_) editor->Store(s);
  return s;
}

void TBatchSettingsPanels::Load(const TCompressionSettings& s) {
  for (TSettingsEditor* editor : editors_) editor->Load(s);
}

}  // namespace plumvex::gui
