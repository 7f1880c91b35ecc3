#include "gui/mainwindow/save_commands.h"

#include <filesystem>

#include "gui/mainwindow/save_copy.h"
#include "gui/workspace/form1.h"

namespace plumvex::gui {

const std::array<TSaveDialogSpec, 4>& SaveDialogSpecs() {
  static const std::array<TSaveDialogSpec, 4> specs{{
      {"Save JPG image", "JPEG Bitmap (JPG) (*.jpg)", "jpg"},
      {"Save GIF image", "CompuServe Bitmap (GIF) (*.gif)", "gif"},
      {"Save PNG image", "Portable Network Graphics (PNG) (*.png)", "png"},
      {"Save TIF image", "TIFF Bitmap (TIF) (*.tif)", "tif"},
  }};
  return specs;
}

TSaveCommands::TSaveCommands(TForm1& form) : form_(form) {
  ChooseSaveFile = [this](const TSaveDialogSpec& spec) { return ExecSaveDialog(&form_, spec); };
}

void TSaveCommands::Save(int slot) {
  const auto s = TResultSlot(slot);
  if (form_.FBusy || !form_.Created(s)) return;
  const QString chosen = ChooseSaveFile(SaveDialogSpecs()[slot]);
  if (chosen.isEmpty()) return;
  const std::filesystem::path target = chosen.toStdString();
  // Only the JPG folder is remembered; the other three keys keep what was read.
  if (s == rsJpg) form_.FSaveJpgPath = target.parent_path().string();
  // A failed copy stays silent, as every save failure does; the destination is
  // never left half-written.
  CopyFileReplacing(form_.TempFile(s), target);
}

}  // namespace plumvex::gui
