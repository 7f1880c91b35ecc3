#pragma once
// TSaveCommands: the "Save ... image as..." commands, one per output format. A result is saved as
// a byte copy of its temporary file under the name chosen in its dialog.
#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <string>
#include <utility>

#include "core/pipelines/output_formats.h"
#include "gui/mainwindow/file_dialogs.h"

namespace plumvex::gui {

class TForm1;

// The save dialog of a result: title, filter and default extension from the
// format table.
TSaveDialogSpec SaveDialogSpec(TOutputFormat format);

// The save commands of the main window.
class TSaveCommands : public QObject {
  Q_OBJECT
 public:
  explicit TSaveCommands(TForm1& form);

  // The save command of `format` (SaveasJPG1Click ..): saves its result when
  // it is created and nothing is busy.
  void Save(TOutputFormat format);

  // The one format whose save remembers its folder (settings key "Save_JPG");
  // the other saves leave their keys as they were read.
  static constexpr TOutputFormat kRememberingFormat = TOutputFormat::JPG;

  // The save folder of `format` as the settings file keeps it (FSaveJpgPath
  // ..; empty for a format without a key).
  const std::string& SavePath(TOutputFormat format) const { return savePaths_[FormatIndex(format)]; }
  void SetSavePath(TOutputFormat format, std::string folder) { savePaths_[FormatIndex(format)] = std::move(folder); }

  // Replaces the save dialog (tests give a file name here; empty = cancelled).
  std::function<QString(const TSaveDialogSpec&)> ChooseSaveFile;

  // The save dialog of `format` for the picture now loaded: the format's
  // texts, the folder of the last save (at first the remembered folder,
  // else the picture's own) and "<picture name>.<ext>".
  TSaveDialogSpec DialogFor(TOutputFormat format) const;

 private:
  TForm1& form_;
  QString lastFolder_;  // where a result was last saved in this run
  std::array<std::string, kOutputFormats.size()> savePaths_{};
};

}  // namespace plumvex::gui
