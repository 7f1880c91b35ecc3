#include "gui/mainwindow/save_commands.h"

#include <filesystem>

#include "gui/mainwindow/save_copy.h"
#include "gui/workspace/form1.h"

namespace plumvex::gui {

TSaveDialogSpec SaveDialogSpec(TOutputFormat format) {
  const TFormatDescriptor& d = FormatOf(format);
  return {QString::fromUtf8(d.SaveTitle), QString::fromUtf8(d.SaveFilter),
          QString::fromUtf8(d.Extension.substr(1))};
}

TSaveCommands::TSaveCommands(TForm1& form) : form_(form) {
  ChooseSaveFile = [this](const TSaveDialogSpec& spec) { return ExecSaveDialog(&form_, spec); };
}

void TSaveCommands::Save(TOutputFormat format) {
  if (form_.FBusy || !form_.Created(format)) return;
  const QString chosen = ChooseSaveFile(SaveDialogSpec(format));
  if (chosen.isEmpty()) return;
  const std::filesystem::path target = chosen.toStdString();
  // Only the JPG folder is remembered; the other three keys keep what was read.
  if (format == TOutputFormat::JPG) form_.FSaveJpgPath = target.parent_path().string();
  // A failed copy stays silent, as every save failure does; the destination is
  // never left half-written.
  CopyFileReplacing(form_.TempFile(format), target);
}

}  // namespace plumvex::gui
