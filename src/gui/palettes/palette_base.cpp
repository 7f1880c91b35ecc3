#include "gui/palettes/palette_base.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include "gui/palettes/format_palettes.h"
#include "gui/palettes/target_size_box.h"
#include "gui/platform/core_text.h"

namespace plumvex {
using gui::CoreText;
using gui::UiText;

namespace {
constexpr int kTitleHeight = 17;
constexpr int kPlacementInset = 20;  // palette right edge inside the result view's right edge

QString TextOf(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }
}  // namespace

TSettingsPalette::TSettingsPalette(TOutputFormat format, QSize clientSize, const QString& bodyName,
                                   TPalettePlacement placement, QWidget* parent)
    // A tool window of its parent is transient for it: the window manager keeps
    // it above the main window only, so the program's dialogs and other
    // programs' windows come above it. Staying on top of every window hid the
    // save dialog, the help window and the replace question behind a palette
    // that could not be moved while they were modal.
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), format_(format), placement_(placement) {
  const QString title = UiText("Palette", "%1 settings").arg(TextOf(FormatOf(format).TabCaption));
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
    FitCaptions(body_, Panel1);
  }
  QWidget::showEvent(event);
}

void TSettingsPalette::SetRecreateTimer(QTimer* timer) { recreateTimer_ = timer; }

void TSettingsPalette::Schedule() {
  // QTimer::start() restarts a running count; the burst rule needs the first
  // change to keep its deadline, so a running timer is left alone.
  if (!isVisible() || recreateTimer_ == nullptr || showingChosen_) return;
  if (!recreateTimer_->isActive()) recreateTimer_->start();
}

void TSettingsPalette::Attach(TSettingsEditor* editor, const TPaletteButtons& buttons) {
  editor_ = editor;
  autoCreateField_ = PaletteRowOf(format_).AutoCreate;
  TargetSize = editor->TargetSize;
  const QString type = TextOf(FormatOf(format_).TabCaption).trimmed();
  auto place = [](QWidget* control, const char* name, QRect geometry) {
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(geometry);
  };
  AutoCreateCheck = new QCheckBox(UiText("Palette", "Automatically create %1").arg(type), body_);
  place(AutoCreateCheck, buttons.AutoCreateName, {8, buttons.AutoCreateTop, 138, 18});
  AutoCreateCheck->setChecked(BoolDefaultOf(autoCreateField_));
  CreateButton = new QPushButton(CoreText("Format", FormatOf(format_).CreateCaption), body_);
  place(CreateButton, buttons.CreateName, {8, buttons.CreateTop, 134, 25});
  SaveButton = new QPushButton(UiText("Palette", "Save the result to file..."), body_);
  place(SaveButton, buttons.SaveName, {8, buttons.SaveTop, 134, 25});

  connect(editor, &TSettingsEditor::changed, this, &TSettingsPalette::Schedule);
  connect(TargetSize, &TTargetSizeBox::changed, this, [this] {
    // The limit turned off: the user's own setting returns, and the
    // re-creation the change scheduled uses it.
    if (!TargetSize->Value().On && ownSettings_) {
      const TCompressionSettings own = *ownSettings_;
      ownSettings_.reset();
      ShowQuietly(own);
    }
  });
  connect(AutoCreateCheck, &QCheckBox::toggled, this, [this](bool on) {
    if (on) emit autoCreateTurnedOn();
  });
  connect(CreateButton, &QPushButton::clicked, this, &TSettingsPalette::createRequested);
  connect(SaveButton, &QPushButton::clicked, this, &TSettingsPalette::saveRequested);
  for (QWidget* w : editor->DragSurfaces) AddDragSurfaces({w});
  AddDragSurfaces({AutoCreateCheck, TargetSize});
}

bool TSettingsPalette::AutoCreate() const { return AutoCreateCheck->isChecked(); }

void TSettingsPalette::LoadSettings(const TCompressionSettings& s) {
  AutoCreateCheck->setChecked(s.*autoCreateField_);
  editor_->Load(s);
}

void TSettingsPalette::StoreSettings(TCompressionSettings& s) const {
  editor_->StoreForFile(s);
  s.*autoCreateField_ = AutoCreateCheck->isChecked();
}

void TSettingsPalette::ReadPipelineSettings(TCompressionSettings& s) const { editor_->Store(s); }

void TSettingsPalette::ShowQuietly(const TCompressionSettings& settings) {
  showingChosen_ = true;
  editor_->ShowChosen(settings);
  showingChosen_ = false;
}

void TSettingsPalette::ShowChosenSettings(const TCompressionSettings& chosen) {
  if (!ownSettings_) {
    TCompressionSettings own;
    ReadPipelineSettings(own);
    ownSettings_ = own;
  }
  lastChosen_ = chosen;
  ShowQuietly(chosen);
}

void TSettingsPalette::StoreUserSettings(TCompressionSettings& s) {
  if (!ownSettings_) {
    StoreSettings(s);
    return;
  }
  ShowQuietly(*ownSettings_);
  StoreSettings(s);
  ShowQuietly(lastChosen_);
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

}  // namespace plumvex
