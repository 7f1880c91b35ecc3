// The zoom group Panel13 at the end of the toolbar: "Zoom:", the slider
// TrackBar1 (1..1000) and the zoom text Label15.
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QToolBar>

#include "gui/mainwindow/command_parts.h"
#include "gui/mainwindow/command_table.h"
#include "gui/platform/core_text.h"

namespace plumvex::gui {

namespace {
// The slider takes what the toolbar leaves, between these widths: at the
// default window width of 640 pixels the whole group still fits beside the
// buttons, so it never ends up behind the toolbar's overflow button.
constexpr int kSliderMinWidth = 90;
constexpr int kSliderMaxWidth = 150;
}  // namespace

void BuildZoomGroup(TCommandTable& t) {
  auto* panel13 = new QWidget(t.ToolBar1);
  panel13->setObjectName("Panel13");
  panel13->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto* row = new QHBoxLayout(panel13);
  row->setContentsMargins(2, 0, 0, 0);
  auto* label17 = new QLabel(UiText("MainWindow", "Zoom:"), panel13);
  label17->setObjectName("Label17");
  t.TrackBar1 = new QSlider(Qt::Horizontal, panel13);
  t.TrackBar1->setObjectName("TrackBar1");
  t.TrackBar1->setRange(1, 1000);
  t.TrackBar1->setValue(316);
  t.TrackBar1->setPageStep(1);
  t.TrackBar1->setTickInterval(103);
  t.TrackBar1->setTickPosition(QSlider::TicksBelow);
  t.TrackBar1->setMinimumWidth(kSliderMinWidth);
  t.TrackBar1->setMaximumWidth(kSliderMaxWidth);
  t.TrackBar1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  t.Label15 = new QLabel("100%", panel13);
  t.Label15->setObjectName("Label15");
  // Room for the widest zoom text, so the slider does not jump as it changes.
  t.Label15->setFixedWidth(t.Label15->fontMetrics().horizontalAdvance("1000%") + 2);
  row->setSpacing(3);
  row->addWidget(label17);
  row->addWidget(t.TrackBar1, 1);
  row->addWidget(t.Label15);
  // What a wide toolbar gives the group beyond the slider's widest goes
  // after the zoom text: spread between the items it once parted "Zoom:" from
  // its slider by most of the window's width.
  row->addStretch(1);
  t.ToolBar1->addWidget(panel13);
}

}  // namespace plumvex::gui
