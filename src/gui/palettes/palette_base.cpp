#include "gui/palettes/palette_base.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <algorithm>

#include "gui/palettes/spin_edit.h"
#include "gui/palettes/target_size_box.h"
#include "gui/palettes/track_bar.h"

namespace plumvex {

namespace {
constexpr int kTitleHeight = 17;
constexpr int kPlacementInset = 20;  // palette right edge inside the result view's right edge
}  // namespace

TSettingsPalette::TSettingsPalette(const QString& title, QSize clientSize, const QString& bodyName,
                                   TPalettePlacement placement, QWidget* parent)
    // A tool window of its parent is transient for it: the window manager keeps
    // it above the main window only, so the program's dialogs and other
    // programs' windows come above it. Staying on top of every window hid the
    // save dialog, the help window and the replace question behind a palette
    // that could not be moved while they were modal.
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), placement_(placement) {
  setWindowTitle(title.trimmed());
  // Showing the palette of a newly chosen tab leaves the main window active.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFixedSize(clientSize);
  // Captions like "Automatically create JPG" must fit a 150-pixel-wide window:
  // a small, condensed face where the system has one.
  QFont small = font();
  small.setPointSize(8);
  small.setStretch(QFont::Condensed);
  setFont(small);

  body_ = new QFrame(this);
  body_->setObjectName(bodyName);
  body_->setFrameStyle(QFrame::Panel | QFrame::Raised);
  body_->setLineWidth(2);
  body_->setGeometry(rect());

  auto* strip = new QLabel(title, body_);
  strip->setObjectName(QStringLiteral("Panel1"));
  strip->setGeometry(2, 2, clientSize.width() - 4, kTitleHeight);
  strip->setAutoFillBackground(true);
  QPalette colours = strip->palette();
  colours.setColor(QPalette::Window, colours.color(QPalette::Active, QPalette::Highlight));
  colours.setColor(QPalette::WindowText, Qt::white);
  strip->setPalette(colours);
  QFont bold = strip->font();
  bold.setBold(true);
  strip->setFont(bold);
  strip->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  Panel1 = strip;
  AddDragSurfaces({body_, strip});
}

void TSettingsPalette::showEvent(QShowEvent* event) {
  if (!captionsFitted_) {
    captionsFitted_ = true;
    FitCaptions();
  }
  QWidget::showEvent(event);
}

void TSettingsPalette::FitCaptions() {
  // Where the system has no condensed face, a caption that would be cut off
  // gets a smaller font instead, down to a still readable size.
  constexpr double kSmallestPointSize = 6.0;
  for (QWidget* w : body_->findChildren<QWidget*>()) {
    if (w == Panel1 || !(qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w))) continue;
    QFont f = w->font();
    while (w->sizeHint().width() > w->width() && f.pointSizeF() - 0.5 >= kSmallestPointSize) {
      f.setPointSizeF(f.pointSizeF() - 0.5);
      w->setFont(f);
    }
  }
}

void TSettingsPalette::SetRecreateTimer(QTimer* timer) { recreateTimer_ = timer; }

void TSettingsPalette::Schedule() {
  // QTimer::start() restarts a running count; the burst rule needs the first
  // change to keep its deadline, so a running timer is left alone.
  if (!isVisible() || recreateTimer_ == nullptr || showingChosen_) return;
  if (!recreateTimer_->isActive()) recreateTimer_->start();
}

void TSettingsPalette::ShowChosenSettings(const TCompressionSettings& chosen) {
  if (!ownSettings_) {
    TCompressionSettings own;
    ReadPipelineSettings(own);
    ownSettings_ = own;
  }
  lastChosen_ = chosen;
  showingChosen_ = true;
  ApplyChosenSettings(chosen);
  showingChosen_ = false;
}

QCheckBox* TSettingsPalette::MakeKeepAlphaCheck(int top) {
  auto* check = Make<QCheckBox>("KeepAlpha", {8, top, 138, 18}, QStringLiteral("Keep transparency"));
  check->setChecked(BoolDefaultOf(&TCompressionSettings::Keep_alpha));
  // Unlike the metadata, transparency shows in the window's results.
  connect(check, &QCheckBox::toggled, this, [this] { Schedule(); });
  AddDragSurfaces({check});
  return check;
}

void TSettingsPalette::StoreUserSettings(TCompressionSettings& s) {
  if (!ownSettings_) {
    StoreSettings(s);
    return;
  }
  showingChosen_ = true;
  ApplyChosenSettings(*ownSettings_);
  StoreSettings(s);
  ApplyChosenSettings(lastChosen_);
  showingChosen_ = false;
}

void TSettingsPalette::MakeTargetSize(int top) {
  TargetSize = new TTargetSizeBox(width() - 16, body_);
  TargetSize->move(8, top);
  connect(TargetSize, &TTargetSizeBox::changed, this, [this] {
    // The limit turned off: the user's own setting returns, and the
    // re-creation below uses it.
    if (!TargetSize->Value().On && ownSettings_) {
      const TCompressionSettings own = *ownSettings_;
      ownSettings_.reset();
      showingChosen_ = true;
      ApplyChosenSettings(own);
      showingChosen_ = false;
    }
    Schedule();
  });
  AddDragSurfaces({TargetSize});
}

void TSettingsPalette::MakeSliderRow(
    const TSliderRow& row, int top, const QString& name, const QString& caption, const TIntField& field, const char* lowName,
    const QString& low, const char* highName, const QString& high, int endWidth, bool stepEachValue) {
  row.Label = Make<QLabel>(name + "Label", {8, top + 3, 76, 16}, caption);
  row.Edit = Make<TSpinEdit>(name + "Edit", {88, top, 46, 21}, field.Min, field.Max, field.Default);
  row.Bar = Make<QSlider>(name + "Bar", {6, top + 25, 138, 26}, Qt::Horizontal);
  SetUpTrackBar(row.Bar, field.Default);
  if (stepEachValue) {
    row.Bar->setRange(field.Min, field.Max);
    row.Bar->setPageStep(1);
    row.Bar->setTickInterval(1);
    row.Bar->setValue(field.Default);
  }
  row.Low = Make<QLabel>(QString::fromLatin1(lowName), {10, top + 51, endWidth, 14}, low);
  row.High = Make<QLabel>(QString::fromLatin1(highName), {140 - endWidth, top + 51, endWidth, 14}, high);
  row.High->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  LinkSpinAndTrackBar(row.Edit, row.Bar, [this] { Schedule(); });
  AddDragSurfaces({row.Label, row.Low, row.High});
}

void TSettingsPalette::MakeWebFormatRows(const TWebFormatRows& rows, const QString& type,
                                         bool autoCreate) {
  rows.KeepMetadata = Make<QCheckBox>("KeepMetadata", {8, 194, 138, 18}, QStringLiteral("Keep metadata"));
  rows.KeepMetadata->setChecked(BoolDefaultOf(&TCompressionSettings::Keep_metadata));
  rows.KeepAlpha = MakeKeepAlphaCheck(216);
  MakeTargetSize(238);
  rows.AutoCreate = Make<QCheckBox>("AutoCreateCheck", {8, 264, 138, 18},
                                    "Automatically create " + type);
  rows.AutoCreate->setChecked(autoCreate);
  rows.Create = Make<QPushButton>("CreateButton", {8, 292, 134, 25}, "Create " + type + " image");
  rows.Save = Make<QPushButton>("SaveButton", {8, 322, 134, 25},
                                QStringLiteral("Save the result to file..."));
  // The window's results are made from the picture alone, never with a
  // source's metadata, so "Keep metadata" changes no result on screen and
  // schedules nothing; it steers the batch and the command line.
  connect(rows.AutoCreate, &QCheckBox::toggled, this, [this](bool on) {
    if (on) emit autoCreateTurnedOn();
  });
  connect(rows.Create, &QPushButton::clicked, this, &TSettingsPalette::createRequested);
  connect(rows.Save, &QPushButton::clicked, this, &TSettingsPalette::saveRequested);
  AddDragSurfaces({rows.KeepMetadata, rows.AutoCreate});
}

void TSettingsPalette::AddDragSurfaces(std::initializer_list<QWidget*> surfaces) {
  for (QWidget* w : surfaces) w->installEventFilter(this);
}

bool TSettingsPalette::eventFilter(QObject* watched, QEvent* event) {
  const auto type = event->type();

  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
      type != QEvent::MouseButtonRelease)
    return QWidget::eventFilter(watched, event);
  auto* mouse = static_cast<QMouseEvent*>(event);
  const QPoint at = mouse->position().toPoint();
  if (type == QEvent::MouseButtonPress) {
    pressed_ = watched;
    pressPoint_ = at;
  } else if (type == QEvent::MouseButtonRelease) {
    pressed_ = nullptr;
  } else if (watched == pressed_ && (mouse->buttons() & Qt::LeftButton)) {
    // Only the pressed control drags: a move that a control which is no drag
    // surface (a combo box) passes on to the panel behind it must not count.
    // The pressed control moves with the palette, so the pointer keeps its
    // place on it and the next move is measured from the same press point.
    move(pos() + (at - pressPoint_));
  }
  // Check boxes and radio buttons still need the press to toggle; a plain
  // surface consumes it so that its parent surface does not drag a second time.
  return type != QEvent::MouseButtonRelease && qobject_cast<QFrame*>(watched) != nullptr;
}

void TSettingsPalette::PlaceBeside(QWidget* mainWindow) {
  if (mainWindow == nullptr) return;
  auto* view = mainWindow->findChild<QWidget*>(QString::fromLatin1(placement_.ResultView));
  auto* sheet = mainWindow->findChild<QWidget*>(QString::fromLatin1(placement_.TabSheet));
  // A result view that is itself the tab's page marks the page's top too.
  if (sheet == nullptr) sheet = view;
  QPoint place;
  if (view != nullptr && sheet != nullptr) {
    const QPoint viewTopRight = view->mapToGlobal(QPoint(view->width(), 0));
    place = QPoint(viewTopRight.x() - width() - kPlacementInset, sheet->mapToGlobal(QPoint(0, 0)).y());
  } else {
    // A main window without the named views: its client area's top-right corner.
    const QPoint clientTopRight = mainWindow->mapToGlobal(QPoint(mainWindow->width(), 0));
    place = QPoint(clientTopRight.x() - width() - kPlacementInset, clientTopRight.y());
  }
  move(place);
}

const TIntField& IntFieldOf(int TCompressionSettings::*member) {
  return *std::find_if(kIntFields.begin(), kIntFields.end(),
                       [member](const TIntField& f) { return f.Member == member; });
}

bool BoolDefaultOf(bool TCompressionSettings::*member) {
  return std::find_if(kBoolFields.begin(), kBoolFields.end(),
                      [member](const TBoolField& f) { return f.Member == member; })
      ->Default;
}

}  // namespace plumvex
