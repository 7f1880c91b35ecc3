// The zoom group Panel13 at the end of the toolbar: "Zoom:", the slider
// TrackBar1 (1..1000) and the zoom text Label15.
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QToolBar>

#include "gui/mainwindow/command_parts.h"
#include "gui/mainwindow/command_table.h"

namespace plumvex::gui {

void BuildZoomGroup(TCommandTable& t) {
  auto* panel13 = new QWidget(t.ToolBar1);
  panel13->setObjectName("Panel13");
  panel13->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  auto* row = new QHBoxLayout(panel13);
  row->setContentsMargins(8, 0, 4, 0);
  auto* label17 = new QLabel("Zoom:", panel13);
  label17->setObjectName("Label17");
  t.TrackBar1 = new QSlider(Qt::Horizontal, panel13);
  t.TrackBar1->setObjectName("TrackBar1");
  t.TrackBar1->setRange(1, 1000);
  t.TrackBar1->setValue(316);
  t.TrackBar1->setPageStep(1);
  t.TrackBar1->setTickInterval(103);
  t.TrackBar1->setTickPosition(QSlider::TicksBelow);
  t.TrackBar1->setFixedWidth(150);
  t.Label15 = new QLabel("100%", panel13);
  t.Label15->setObjectName("Label15");
  t.Label15->setMinimumWidth(40);
  row->setSpacing(4);
  row->addWidget(label17);
  row->addWidget(t.TrackBar1);
  row->addWidget(t.Label15);
  row->addStretch(1);
  t.ToolBar1->addWidget(panel13);
}

}  // namespace plumvex::gui
