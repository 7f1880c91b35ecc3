// TForm1: building the window, start-up, shut-down, timers and the layout and
// Help commands. Opening, the pipelines and the result tabs live in
// form1_open.cpp, form1_pipelines.cpp and form1_tabs.cpp.
#include "gui/workspace/form1.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QSlider>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>

#include "gui/dialogs/zoom_dialog.h"
#include "gui/mainwindow/clipboard_commands.h"
#include "gui/mainwindow/command_table.h"
#include "gui/mainwindow/edit_commands.h"
#include "gui/mainwindow/help_about.h"
#include "gui/mainwindow/layouts.h"
#include "gui/mainwindow/page_control.h"
#include "gui/mainwindow/recent_files.h"
#include "gui/mainwindow/save_commands.h"
#include "gui/mainwindow/status_bar.h"
#include "gui/mainwindow/view_commands.h"
#include "gui/mainwindow/view_sync.h"
#include "gui/platform/image_view.h"
#include "gui/platform/screen_cursor.h"
#include "gui/workspace/creation_runner.h"
#include "gui/workspace/picture_reader.h"
#include "gui/workspace/format_rows.h"
#include "gui/workspace/quality_meter.h"
#include "core/quality/workspace_engines.h"
#include "core/platform/usable_cores.h"
#include "gui/platform/core_text.h"

namespace plumvex::gui {

void ProcessPendingEvents() { QCoreApplication::processEvents(); }

TProgramFiles DefaultProgramFiles() {
  const std::filesystem::path folder = QCoreApplication::applicationDirPath().toStdString();
  auto env = [](const char* name) {
    const char* value = std::getenv(name);
    return std::string(value ? value : "");
  };
  // An installed program (bin/ beside share/plumvex/) keeps its help in its
  // data folder and never writes beside itself, even when run as root.
  const std::filesystem::path installedHelp = folder.parent_path() / "share/plumvex/plumvex.hlp";
  std::error_code ec;
  const bool installed = std::filesystem::is_regular_file(installedHelp, ec);
  TProgramFiles files =
      ProgramFilesFor(folder, !installed && IsFolderWritable(folder),
                      {env("HOME"), env("XDG_CONFIG_HOME"), env("XDG_CACHE_HOME")});
  if (installed) files.FHelpName = installedHelp;
  return files;
}

namespace {
// The compare and step-zoom commands, added to the View and Zoom menus.
void AttachViewCommands(TForm1& form) {
  auto* commands = new TViewCommands(form);
  QMenu* viewMenu = nullptr;
  QMenu* zoomMenu = nullptr;
  for (QAction* a : form.menuBar()->actions()) {
    if (a->text() == UiText("Menu", "&View")) viewMenu = a->menu();
    if (a->text() == UiText("Menu", "&Zoom")) zoomMenu = a->menu();
  }
  commands->AttachMenus(viewMenu, zoomMenu);
}
}  // namespace

TForm1::TForm1(const TProgramFiles& files, QWidget* parent) : QMainWindow(parent) {
  FIniName = files.FIniName;
  FHelpName = files.FHelpName;
  FTempDir = files.Temp.FTempDir;
  for (TOutputFormat format : kOutputFormats) FTempFiles[FormatIndex(format)] = files.Temp.*RowOf(format).TempFile;
  BuildWindow();
  FormCreate();
  // The zoom dialog and the palettes come after the main window, as the
  // program creates its windows.
  Form2 = new TForm2(*this);
  CreatePalettes();
  qualityMeter_ = std::make_unique<TQualityMeter>();
  connect(qualityMeter_.get(), &TQualityMeter::Measured, this, &TForm1::TakeQualityFigures);
  AttachCreationRunner();
  reader_ = std::make_unique<TPictureReader>();
}

void TForm1::AttachCreationRunner() {
  RunPipeline = [](TOutputFormat slot, const TBitmap& picture, const TCompressionSettings& settings,
                   const TPipelineTarget& target, const TPipelineProgress& progress) {
    // Each creation has its own engines: creations run side by side.
    TWorkspaceEngines engines;
    return engines.Run(slot, picture, settings, target, progress);
  };
  runner_ = std::make_unique<TCreationRunner>(UsableCores());
  runner_->HeadChanged = [this](int slot) {
    SetStatusText(spZoom, CoreText("Format", FormatOf(kOutputFormats[std::size_t(slot)]).CreateText));
    SetStatusText(spQuality, QString());
    SetStatusText(spSaving, QString());
  };
  runner_->HeadProgress = [this](int stage, int stages, int percent) {
    Progress(stage, stages, percent);
  };
  runner_->Idle = [this] {
    ShowStopButton();
    // The last creation landed on a tab other than the one in view, which has
    // no result: its caption and full bar give way to the picture's report.
    if (FLoaded && !Created(ActiveSlot())) ReportPicture();
  };

  // Stop sits at the right of the progress bar, over the last panel, which
  // is empty while a creation runs.
  StopButton = new QPushButton(UiText("MainWindow", "Stop"), SBar1);
  StopButton->setObjectName("StopButton");
  StopButton->setFocusPolicy(Qt::NoFocus);
  int left = 0;
  for (int panel = 0; panel < TStatusBar::kLastPanel; ++panel) left += TStatusBar::kPanelWidths[std::size_t(panel)];
  StopButton->setGeometry(left + 2, 1, TStatusBar::kPanelWidths[TStatusBar::kLastPanel], TStatusBar::kHeight - 2);
  StopButton->hide();
  connect(StopButton, &QPushButton::clicked, this, [this] { StopCreation(); });
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  escape->setContext(Qt::WindowShortcut);
  connect(escape, &QShortcut::activated, this, [this] { StopCreation(); });
}

TForm1::~TForm1() = default;

void TForm1::BuildWindow() {
  setObjectName("Form1");
  setWindowTitle(kCaption);
  setGeometry(192, 109, 640, 480);

  auto* client = new QWidget(this);
  auto* column = new QVBoxLayout(client);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  Panel1 = new TPanelLayout(client);
  PageControl2 = Panel1->PageControl2();
  PageControl1 = Panel1->PageControl1();
  SBar1 = new TStatusBar(client);
  column->addWidget(Panel1, 1);
  column->addWidget(SBar1);
  setCentralWidget(client);

  // Each tab page (TabSheet1, then one per format) holds one view filling it.
  auto addSheet = [](QTabWidget* tabs, const char* sheetName, const char* viewName, const QString& caption) {
    auto* sheet = new QWidget(tabs);
    sheet->setObjectName(sheetName);
    auto* fill = new QVBoxLayout(sheet);
    fill->setContentsMargins(0, 0, 0, 0);
    auto* view = new TImageEnView(sheet);
    view->setObjectName(viewName);
    fill->addWidget(view);
    tabs->addTab(sheet, caption);
    return view;
  };
  ImageEnView1 = addSheet(PageControl2, "TabSheet1", "ImageEnView1", UiText("MainWindow", "Original"));
  for (TOutputFormat slot : kOutputFormats) {
    const TFormatRow& row = RowOf(slot);
    ResultViews[FormatIndex(slot)] =
        addSheet(PageControl1, row.TabSheet, row.View, QString::fromUtf8(FormatOf(slot).TabCaption));
  }

  TViewSyncContext context;
  context.Busy = [this] { return FBusy; };
  context.Loaded = [this] { return FLoaded; };
  context.ActiveSlot = [this] { return int(ActiveSlot()); };
  context.Created = [this](int slot) { return Created(TOutputFormat(slot)); };
  // While a creation runs, the zoom panel holds its caption; the zoom shows again
  // with the result's report.
  context.ShowZoomText = [this](const QString& text) {
    if (!Creating()) SetStatusText(spZoom, text);
  };
  Views = std::make_unique<TViewSynchroniser>(TViewSet{ImageEnView1, ResultViews}, std::move(context));
  Saves = std::make_unique<TSaveCommands>(*this);
  Edits = std::make_unique<TEditCommands>(*this);
  Clipboard = std::make_unique<TClipboardCommands>(*this);
  Recent = std::make_unique<TRecentFiles>(FIniName.parent_path() / "plumvex-recent.ini");
  Commands = BuildCommandTable(*this);
  Clipboard->FollowClipboard(Commands->Pastfromclipboard1);
  AttachRecentFiles();
  AttachViewCommands(*this);
  setAcceptDrops(true);
  TrackBar1 = Commands->TrackBar1;
  Label15 = Commands->Label15;
  ImageEnView1->SetPopupMenu(Commands->PopupMenus[0]);
  for (TOutputFormat slot : kOutputFormats)
    ResultView(slot)->SetPopupMenu(Commands->PopupMenus[FormatIndex(slot) + 1]);
  Views->Attach({TrackBar1, Label15, Commands->ZoomItems});
  connect(ImageEnView1, &TImageEnView::DoubleClicked, this, [this] { Open1Click(); });

  PageControl1->Changing = [this] { return PageControl1Changing(); };
  connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });

  Timer1 = new QTimer(this);
  Timer1->setInterval(1000);
  connect(Timer1, &QTimer::timeout, this, [this] {
    if (Views->FullImageChecked()) Views->Fullimage1Click();
    Timer1->stop();
  });
  for (TOutputFormat slot : kOutputFormats) {
    QTimer* timer = new QTimer(this);
    timer->setObjectName(RowOf(slot).Timer);
    timer->setInterval(1000);
    // A coarse timer may fire up to 5 % early; the re-creation is due one
    // second after the first change, not 950 ms.
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, [this, slot, timer] {
      if (AutoCreate(slot)) CreateCommand(slot);
      timer->stop();
    });
    RecreateTimers[FormatIndex(slot)] = timer;
  }
}

void TForm1::FormCreate() {
  // The readers always decode LZW GIF and TIFF data, and the drag cursor is
  // drawn on first use, so the first two start-up steps need no work here.
  FPlacePalette.fill(true);
  ReadSettings();
  Panel1->SetSplitPos(FSplitPos);
  // A temporary folder that cannot be made is no reason to stop: the pipelines
  // then fail to write and leave their results not created.
  EnsureFolder(FTempDir);
  FBusy = FLoaded = false;
  FCreated.fill(false);
  PageControl1->setCurrentIndex(int(FormatIndex(kOutputFormats.front())));
  Timer1->start();
}

void TForm1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!shown_) {
    shown_ = true;
    FormShow();
  }
}

void TForm1::FormShow() {
  if (FHorizontalPanels) {
    Horizontal1Click();
  } else {
    Vertical1Click();
  }
  PushSettingsToPalettes();
}

void TForm1::closeEvent(QCloseEvent* event) {
  FormClose();
  QMainWindow::closeEvent(event);
}

void TForm1::FormClose() { WriteSettings(); }


void TForm1::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  FormResize();
}

void TForm1::FormResize() {
  // Enabling a running timer must not restart its wait.
  if (Timer1 && !Timer1->isActive()) Timer1->start();
}

TOutputFormat TForm1::ActiveSlot() const { return kOutputFormats[std::size_t(std::clamp(PageControl1->currentIndex(), 0, int(kOutputFormats.size()) - 1))]; }

void TForm1::Progress(int stage, int stages, int percent) { SBar1->Progress(stage, stages, percent); }

void TForm1::SetStatusText(TStatusPanel panel, const QString& text) { SBar1->SetPanelText(panel, text); }

void TForm1::Vertical1Click() {
  Panel1->SetHorizontalPanels(false);
  Commands->Vertical1->setChecked(true);
  Commands->Horizontal1->setChecked(false);
  FHorizontalPanels = false;
}

void TForm1::Horizontal1Click() {
  Panel1->SetHorizontalPanels(true);
  Commands->Horizontal1->setChecked(true);
  Commands->Vertical1->setChecked(false);
  FHorizontalPanels = true;
}

void TForm1::Helptopics1Click() {
  if (!helpViewer_) helpViewer_ = new THelpViewer(this);
  helpViewer_->ShowContents(QString::fromStdString(FHelpName.string()));
}

void TForm1::About1Click() {
  TForm3 about(this);
  about.exec();
}

void TForm1::Webpage1Click() { OpenWebPage(this, kWebPageAddress, OpenUrl); }

void TForm1::Exit1Click() { close(); }

void TForm1::Arbitrary1Click() {
  if (FBusy) return;
  Form2->show();
  Form2->raise();
  Form2->activateWindow();
}

}  // namespace plumvex::gui
