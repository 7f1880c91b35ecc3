#pragma once
// TForm1: the main window and the workspace it keeps for the whole run: the
// loaded picture, the result slots (one per output format), the busy gate, the shared zoom and
// scroll position (kept by TViewSynchroniser), the remembered folders and the
// compression settings.
//
// The window delegates: TPanelLayout arranges the panes, TViewSynchroniser keeps
// the views' zoom and scrolling in step, TStatusBar draws the panels and the
// progress bar, TCommandTable holds the menus and toolbar, TSaveCommands saves
// results, and the settings glue reads and writes the settings file. The
// compression itself is the core's pipelines; this class only runs them.
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/platform/bitmap.h"
#include "core/platform/temp_files.h"
#include "core/quality/result_figures.h"
#include "core/settings/compression_settings.h"
#include "core/settings/settings_file.h"
#include "core/pipelines/output_formats.h"
#include "gui/mainwindow/status_panels.h"

class QLabel;
class QPushButton;
class QSlider;
class QTabWidget;
class QTimer;

namespace plumvex {
class TSettingsPalette;
}  // namespace plumvex

namespace plumvex::gui {

class TImageEnView;
class TPageControl;
class TPanelLayout;
class TStatusBar;
class THelpViewer;
class TViewSynchroniser;
class TSaveCommands;
class TEditCommands;
class TClipboardCommands;
class TRecentFiles;
class TForm2;
class TQualityMeter;
class TCreationRunner;
class TPictureReader;
struct TReadPicture;
struct TCommandTable;

// The main window "Plumvex v1.65" with its workspace.
class TForm1 : public QMainWindow {
  Q_OBJECT
 public:
  static constexpr const char* kCaption = "Plumvex v" PLUMVEX_VERSION;

  // `files` names the settings file, help file and temporary folder (see
  // DefaultProgramFiles()); tests give scratch folders here.
  explicit TForm1(const TProgramFiles& files, QWidget* parent = nullptr);
  ~TForm1() override;

  // ---- Workspace fields ----
  std::string FFileName;  // "***" for a picture from the clipboard
  bool FLoaded = false;
  // A command runs on the window's thread and must not be entered again.
  // Results are made on worker threads (Creating()) and do not set it: while
  // they run only the result tabs stay put; a new picture or a new creation
  // of a slot abandons what was running.
  bool FBusy = false;
  std::filesystem::path FTempDir;
  // Per output format, in the order of kOutputFormats (see format_rows.h):
  std::array<std::filesystem::path, kOutputFormats.size()> FTempFiles{};  // "temp.jpg" ..
  std::array<bool, kOutputFormats.size()> FCreated{};  // the slot holds a result
  std::filesystem::path FIniName, FHelpName;
  std::string FOpenPath;
  // The settings file's values as read at start; closing writes only what
  // this run changed, so a second window's changes are kept.
  std::optional<TSettingsFileValues> FSettingsReadAtStart;
  bool FHorizontalPanels = false;
  int FSplitPos = 230;
  TCompressionSettings FSettings;
  // Per slot: its palette is placed beside its view on its next showing.
  std::array<bool, kOutputFormats.size()> FPlacePalette{};

  // The loaded picture (never null; empty before the first open). ImageEnView1
  // paints its pixels, and a result read back identical to it is shown from
  // them too. It is replaced only through ReplacePicture, which first stops
  // the creations and quality measurements reading it, then shows the new
  // one as the loaded picture and offers "&Undo" when the undo slot holds one.
  std::shared_ptr<const TBitmap> FPicture = std::make_shared<const TBitmap>();
  void ReplacePicture(TBitmap picture);
  // The JPEG file the loaded picture was opened from (empty for any other
  // picture), the picture read from it and the file's time then: while
  // FPicture is still that picture and the file unchanged, the JXL result
  // is recompressed from the file without loss (UneditedJpeg).
  std::filesystem::path FJpegSource;
  std::weak_ptr<const TBitmap> FJpegPicture;
  std::filesystem::file_time_type FJpegTime;
  // FJpegSource while the loaded picture is still exactly its content (no
  // mirror, turn, resize, paste or undo since) and the file is unchanged;
  // empty otherwise.
  std::filesystem::path UneditedJpeg() const;
  // What follows every new picture (open, paste, edit, undo), after
  // ReplacePicture: the status bar reports the picture, the old results are
  // discarded, the active tab follows and the results are created again.
  void PictureReplaced();
  // Whether a created result's quality figure is still being measured.
  bool MeasuringQuality() const;

  bool& Created(TOutputFormat slot) { return FCreated[FormatIndex(slot)]; }
  bool Created(TOutputFormat slot) const { return FCreated[FormatIndex(slot)]; }
  // The quality figures and size-limit outcome of the slot's created result
  // (empty figures when the slot is not created).
  const TResultFigures& Figures(TOutputFormat slot) const { return figures_[FormatIndex(slot)]; }
  const std::filesystem::path& TempFile(TOutputFormat slot) const { return FTempFiles[FormatIndex(slot)]; }

  // ---- Controls ----
  TImageEnView* ImageEnView1 = nullptr;  // "Original"
  // The result views (ImageEnView2 ..), one per output format.
  std::array<TImageEnView*, kOutputFormats.size()> ResultViews{};
  TImageEnView* ResultView(TOutputFormat slot) const { return ResultViews[FormatIndex(slot)]; }
  TPanelLayout* Panel1 = nullptr;
  QTabWidget* PageControl2 = nullptr;
  TPageControl* PageControl1 = nullptr;
  TStatusBar* SBar1 = nullptr;
  QSlider* TrackBar1 = nullptr;
  QLabel* Label15 = nullptr;
  QTimer* Timer1 = nullptr;  // re-fits "Full image" after a resize
  // The palettes' re-creation timers (Timer2 ..), one per output format.
  std::array<QTimer*, kOutputFormats.size()> RecreateTimers{};
  std::unique_ptr<TCommandTable> Commands;
  // The settings palettes (Form5 ..), one per slot, made from the palette
  // rows; top-level tool windows owned by the form.
  std::array<TSettingsPalette*, kOutputFormats.size()> Palettes{};
  TSettingsPalette* Palette(TOutputFormat slot) const { return Palettes[FormatIndex(slot)]; }
  std::unique_ptr<TViewSynchroniser> Views;
  std::unique_ptr<TSaveCommands> Saves;
  std::unique_ptr<TEditCommands> Edits;  // mirror, rotate, change size, undo
  std::unique_ptr<TClipboardCommands> Clipboard;
  std::unique_ptr<TRecentFiles> Recent;
  TForm2* Form2 = nullptr;  // the zoom dialog "Zoom", created hidden

  // The active result tab.
  TOutputFormat ActiveSlot() const;

  // Replaces the open dialog (tests and the screenshot helper give a file here;
  // an empty answer means cancelled).
  std::function<QString()> ChooseOpenFile;
  // Replaces the browser call of "Visit web page..." (tests).
  std::function<bool(const QString&)> OpenUrl;

  // ---- Commands and handlers ----
  void Open1Click();
  // Opens `fileName` as if it had been chosen in the open dialog (the open
  // command after its dialog; also a dropped file, a recent file and the
  // file named on the command line). The file is read on a worker thread
  // (Opening()); the picture replaces the loaded one when it has been read,
  // and a file that cannot be read is reported then. Another open meanwhile
  // supersedes this one.
  void OpenFile(const QString& fileName);
  // Whether a file being opened is still being read.
  bool Opening() const;
  // The reader of the files being opened (tests give it slow or failing reads).
  TPictureReader& Reader() { return *reader_; }
  // Runs after an open has started reading its file; empty by default. Tests
  // that look at the picture right after an open wait here for it.
  std::function<void()> AfterStartingRead;
  // Opens the file named by the program's only argument (`plumvex FILE`);
  // `arguments` are the program's, its own name first. Without one, nothing.
  // A shown window opens it once the window manager has put it on screen.
  void OpenCommandLineFile(const QStringList& arguments);
  // Makes `picture` the loaded picture, from the clipboard: caption, "***" as
  // file name, the previous picture into the undo slot, results re-created.
  void PastePicture(TBitmap picture);
  // "User defined...": shows the zoom dialog unless a pipeline runs.
  void Arbitrary1Click();
  void DiscardResults();
  void AutoCreateResults();
  // The create command of a format (the palettes' create buttons, the popup
  // items and the re-creation timers).
  void CreateCommand(TOutputFormat slot);
  // Whether the slot's "Automatically create" box is checked.
  bool AutoCreate(TOutputFormat slot) const;
  // Starts the creation of `slot` from the loaded picture (Apply_Jpg ..) on
  // a worker thread, abandoning the slot's running one; the result lands
  // later (PipelineFinished). Creations given the same `pass` land in the
  // order they were started; 0 starts a pass of its own.
  void ApplyPipeline(TOutputFormat slot, std::uint64_t pass = 0);
  // Whether a creation is queued, running or waiting to land.
  bool Creating() const;
  // Stop (Esc, the Stop button): abandons every creation; their tabs show
  // nothing created, as after a failed creation, until the next change.
  void StopCreation();
  // The program ends: every creation is abandoned and none is waited for
  // (see TCreationRunner::LetGo); nothing lands afterwards.
  void LetCreationsGo();
  // The pipeline a creation runs, on a worker thread (tests give slow or
  // failing ones). By default the format's pipeline or size-limit search.
  std::function<TPipelineResult(TOutputFormat, const TBitmap&, const TCompressionSettings&,
                                const TPipelineTarget&, const TPipelineProgress&)>
      RunPipeline;
  // Runs after a command has started its creations (AutoCreateResults, a
  // create command); empty by default. Tests that look at results right after
  // a command wait here for them to land (WaitForCreation).
  std::function<void()> AfterStartingCreations;
  // The Stop button beside the progress bar, shown while creations run.
  QPushButton* StopButton = nullptr;

  bool PageControl1Changing();
  void PageControl1Change();
  // The View menu's tab commands (JPGimage1Click ..).
  void SelectResultTab(TOutputFormat slot);

  void Vertical1Click();
  void Horizontal1Click();
  void Helptopics1Click();
  void About1Click();
  void Webpage1Click();
  void Exit1Click();

  // Pushes FSettings into the palettes (the start values of FormShow).
  void PushSettingsToPalettes();
  // Writes the settings file now (what closing the window does).
  void FormClose();

  // Draws the progress bar (over the status bar's quality panel).
  void Progress(int stage, int stages, int percent);

  // Writes a panel of the status bar.
  void SetStatusText(TStatusPanel panel, const QString& text);

 signals:
  // One pipeline run ended; `created` tells whether its slot holds a result.
  void PipelineFinished(int slot, bool created);
  // A created result's quality figure arrived (the quality panel shows it
  // when the result's tab is active).
  void QualityMeasured(int slot);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // A picture file dropped on the window opens as if chosen in the open dialog.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void BuildWindow();
  // The runner of the creations, its captions and bar, Stop and Esc.
  void AttachCreationRunner();
  void AttachRecentFiles();
  void FormCreate();
  void FormShow();
  void FormResize();
  void ReportResult(TOutputFormat slot);
  // Each result tab's tool tip: its size and the saving against the original.
  void UpdateTabTips();
  // The quality panel's text for a result's figures.
  static QString QualityPanel(const TResultFigures& figures);
  // "Original size: " figure: the file's size, or 3 bytes per pixel for a pasted picture.
  QString OriginalSizeText() const;
  // The end of an open, once its file has been read: the picture replaces the
  // loaded one, or the failure is reported and the workspace left as it was.
  void FinishOpen(const QString& chosen, TReadPicture read);
  // Keeps `fileName` as FJpegSource when it is a JPEG file (by its
  // extension, as it was read), with the picture just loaded from it.
  void RememberJpegSource(const std::string& fileName);
  // Opens `file` once the window is on screen (see OpenCommandLineFile).
  void OpenWhenShown(const QString& file, int triesLeft);
  static constexpr int kShowWaitTries = 100;
  static constexpr int kShowWaitMilliseconds = 20;
  // The loaded picture's report: its size, "Original size: " and the zoom.
  void ReportPicture();
  // The settings file (settings glue).
  void ReadSettings();
  void WriteSettings();
  void CreatePalettes();
  // "Keep metadata" and "Keep transparency" are one setting each, shown on
  // several palettes; ticking one ticks the others, and a change of
  // transparency re-creates every result that keeps it.
  void LinkSharedPaletteChecks();
  // Shows the active tab's palette and hides the others (once a picture is loaded).
  void ShowActivePalette();
  TCompressionSettings PipelineSettings(TOutputFormat slot) const;
  // Keeps the GIF run's transparent colour in the GIF palette's hidden swatch.
  void StoreTransparentColor(TColor colour);
  // What a result view shows of a run's file read back, taken out of
  // `result`: the bitmap read back, or the loaded picture when the file
  // decodes to it; null when nothing was read back.
  std::shared_ptr<const TBitmap> ShownResult(TPipelineResult& result) const;
  // Shows a creation that landed: moves its own file `jobFile` into the slot's
  // temporary file and shows it, or blanks the slot when it failed.
  void LandCreation(TOutputFormat slot, std::uint64_t ticket, const std::filesystem::path& jobFile,
                    TPipelineResult result);
  // Abandons the running creations of a replaced picture.
  void AbandonCreations();
  // The Stop button follows whether creations run.
  void ShowStopButton();
  // Takes a measured figure when its result is still the slot's.
  void TakeQualityFigures(int slot, std::uint64_t ticket,
                          const std::optional<TQualityFigures>& figures);

  bool shown_ = false;
  THelpViewer* helpViewer_ = nullptr;
  std::array<TResultFigures, kOutputFormats.size()> figures_{};
  // Per slot, the number of its latest creation or discard: a figure measured
  // for an older result is dropped.
  std::array<std::uint64_t, kOutputFormats.size()> resultTickets_{};
  // Declared last, so that it is gone first: its thread reads the pictures.
  std::unique_ptr<TQualityMeter> qualityMeter_;
  std::uint64_t passes_ = 0;      // numbers of the creation passes
  std::uint64_t jobNumbers_ = 0;  // numbers of the creations' own files
  // Declared after the meter, so that it is gone before it: its creations
  // hand their results to the meter when they land.
  std::unique_ptr<TCreationRunner> runner_;
  // Reads the files being opened; its pictures land in the workspace.
  std::unique_ptr<TPictureReader> reader_;
};

// The status text of a failed open: "Cannot read NAME: REASON", the reason
// being the reader's message without the path it starts with.
std::string OpenFailureText(const std::string& fileName, const std::string& readerMessage);

// Process pending window events, as long work does at many points.
void ProcessPendingEvents();

// The program's files for the running executable (next to it when writable).
TProgramFiles DefaultProgramFiles();

}  // namespace plumvex::gui
