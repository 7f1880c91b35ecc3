// The settings file as the main window uses it: read at creation, pushed into
// the palettes at the first showing, bounded pane size, written at closing.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "core/settings/settings_file.h"
#include "gui/mainwindow/layouts.h"
#include "gui/palettes/gif_palette.h"
#include "gui/palettes/jpg_palette.h"
#include "support/folder_watch.h"
#include "window_fixture.h"

namespace plumvex::test {
namespace {

void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path) << text;
}

TCompressionSettings PaletteValues(gui::TForm1& form) {
  TCompressionSettings s;
  for (TOutputFormat slot : kOutputFormats) form.Palette(slot)->StoreSettings(s);
  return s;
}

// Hexadecimal and out-of-range values must reach the palettes with the file's
// fix-ups, the pane must be bounded by the window, and closing must write what
// the palettes hold.
TEST(WindowSettings, EdgeValuesSurviveARoundTrip) {
  TScratchDir dir;
  WriteText(dir / "plumvex.ini",
            "[Path]\nOpen=/pictures\nSave_PNG=/kept\n"
            "[Window]\nLeft=10\nTop=20\nWidth=640\nHeight=480\nS_Position=5000\n"
            "[Parameters]\nJPG_quality=0x50\nGIF_colors=-3\nPNG_colors=12\nCreate_TIF=0\n"
            "TIF_xdpi=garbage\nHorizontal_panels=0\n");
  {
    gui::TForm1 form(ScratchProgramFiles(dir.Path()));
    WaitAfterEachCommand(form);
    form.show();
    EXPECT_EQ(form.width(), 640);
    EXPECT_EQ(form.Panel1->SplitPos(), form.Panel1->width() - 70);
    const TCompressionSettings s = PaletteValues(form);
    EXPECT_EQ(s.JPG_quality, 80);
    EXPECT_EQ(s.GIF_colors, 7);   // a negative index starts on "256 colors"
    EXPECT_EQ(s.TIF_xdpi, 300);   // not a number: the default
    EXPECT_FALSE(s.Create_TIF);
    EXPECT_FALSE(form.AutoCreate(TOutputFormat::TIF));
    EXPECT_EQ(form.FOpenPath, "/pictures");
    form.close();
  }
  const TSettingsFileValues written = ReadSettingsFile(dir / "plumvex.ini");
  EXPECT_EQ(written.FSettings.JPG_quality, 80);
  EXPECT_EQ(written.FSettings.GIF_colors, 7);
  EXPECT_EQ(written.FSettings.PNG_colors, -1);  // the refused index is written as "no selection"
  EXPECT_EQ(written.FSavePngPath, "/kept");     // carried unchanged
  EXPECT_EQ(written.FSplitPos, 640 - 70);
  EXPECT_FALSE(written.FSettings.Create_TIF);
}

TEST(WindowSettings, ASmallPaneIsRaisedToTheSplitterMinimumAndTheLayoutIsKept) {
  TScratchDir dir;
  WriteText(dir / "plumvex.ini", "[Window]\nS_Position=10\n[Parameters]\nHorizontal_panels=1\n");
  gui::TForm1 form(ScratchProgramFiles(dir.Path()));
  WaitAfterEachCommand(form);
  form.show();
  EXPECT_TRUE(form.FHorizontalPanels);
  EXPECT_TRUE(form.Panel1->HorizontalPanels());
  EXPECT_EQ(form.Panel1->SplitPos(), 70);
  form.close();
  EXPECT_TRUE(ReadSettingsFile(dir / "plumvex.ini").FHorizontalPanels);
}

// Closing writes the whole file in one replace (one scratch file, one rename),
// not one rewrite per key.
TEST(WindowSettings, ANewInstallationWritesEveryKeyAtClosingInOneReplace) {
  TScratchDir dir;
  TFolderWatch watch(dir.Path());
  {
    gui::TForm1 form(ScratchProgramFiles(dir.Path()));
    WaitAfterEachCommand(form);
    form.show();
    form.close();
  }
  std::ifstream in(dir / "plumvex.ini");
  int keys = 0, limitKeys = 0, batchKeys = 0;
  bool inLimits = false, inBatch = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind('[', 0) == 0) {
      inLimits = line == "[Target size]";
      inBatch = line == "[Batch]";
    }
    (inLimits ? limitKeys : inBatch ? batchKeys : keys) += line.find('=') != std::string::npos;
  }
  // The 35 keys of Path, Window and Parameters, the Web formats section, and
  // on/off and kilobytes per format of the size limits.
  const auto webKeys = std::count_if(kSettingsFields.begin(), kSettingsFields.end(),
                                     [](const TSettingsField& f) { return f.Section == kWebFormatsSection; });
  EXPECT_EQ(keys, 35 + webKeys);
  EXPECT_EQ(limitKeys, 2 * int(kTargetSizeFields.size()));
  EXPECT_EQ(batchKeys, 7);  // the batch window's options
  if (!watch.Active()) GTEST_SKIP() << "no inotify to count the replaces";
  EXPECT_EQ(watch.RenamesOnto("plumvex.ini"), 1);
}

// A read-only settings file: the program starts with its values and closing
// drops the changes without a message or a crash, also when run as root.
TEST(WindowSettings, AReadOnlyFileKeepsItsValues) {
  TScratchDir dir;
  const auto ini = dir / "plumvex.ini";
  WriteText(ini, "[Parameters]\nJPG_quality=33\n");
  std::filesystem::permissions(ini, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                        std::filesystem::perms::others_read);
  const std::string before = [&] {
    std::ifstream in(ini);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  {
    gui::TForm1 form(ScratchProgramFiles(dir.Path()));
    WaitAfterEachCommand(form);
    form.show();
    EXPECT_EQ(PaletteValues(form).JPG_quality, 33);
    form.FOpenPath = "/changed";
    form.close();
  }
  std::ifstream in(ini);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before);
}

}  // namespace
}  // namespace plumvex::test
