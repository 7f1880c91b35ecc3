/*
 * Builds the save dialog for a result and saves it by copying the format's temporary file to the
 * chosen path. DialogFor takes its start folder from the first non-empty of: this run's last save
 * folder, the remembered folder of kRememberingFormat, and the loaded picture's folder. Save
 * records the chosen folder for later dialogs, and for the remembering format also in its save
 * path. ChooseSaveFile defaults to the real dialog and can be replaced.
 */
#include "gui/mainwindow/save_commands.h"

#include <filesystem>

#include "gui/mainwindow/save_copy.h"
#include "gui/platform/core_text.h"
#include "gui/workspace/form1.h"

namespace plumvex::gui {

TSaveDialogSpec SaveDialogSpec(TOutputFormat format) {
  const TFormatDescriptor& d = FormatOf(format);
  return {CoreText("Format", d.SaveTitle), QString::fromUtf8(d.SaveFilter),
          QString::fromUtf8(d.Extension.substr(1)), {}, {}};
}

TSaveCommands::TSaveCommands(TForm1& form) : form_(form) {
  ChooseSaveFile = [this](const TSaveDialogSpec& spec) { return ExecSaveDialog(&form_, spec); };
}

TSaveDialogSpec TSaveCommands::DialogFor(TOutputFormat format) const {
  TSaveDialogSpec spec = SaveDialogSpec(format);
  // A pasted picture ("***") has no name of its own to offer.
  const bool named = !form_.FFileName.empty() && form_.FFileName != "***";
  const std::filesystem::path picture = named ? std::filesystem::path(form_.FFileName) : std::filesystem::path();
  spec.StartFolder = lastFolder_;
  if (spec.StartFolder.isEmpty())
    spec.StartFolder = QString::fromStdString(SavePath(kRememberingFormat));
  if (spec.StartFolder.isEmpty() && named) spec.StartFolder = QString::fromStdString(picture.parent_path().string());
  // A picture "cat.png" saved as any format suggests "cat.<DefaultSuffix>".
  if (named) spec.SuggestedName = QString::fromStdString(picture.stem().string()) + "." + spec.DefaultSuffix;
  return spec;
}

void TSaveCommands::Save(TOutputFormat format) {
  // Returns silently while busy or when this format has no result yet.
  if (form_.FBusy || !form_.Created(format)) return;
  const QString chosen = ChooseSaveFile(DialogFor(format));
  // An empty name means the dialog was cancelled.
  if (chosen.isEmpty()) return;
  const std::filesystem::path target = chosen.toStdString();
  lastFolder_ = QString::fromStdString(target.parent_path().string());
  // Only this format's save path changes; the others keep what was read.
  if (format == kRememberingFormat) SetSavePath(format, target.parent_path().string());
  // A failed copy stays silent, as every save failure does; the destination is
  // never left half-written.
  CopyFileReplacing(form_.TempFile(format), target);
}

}  // namespace plumvex::gui
