#pragma once
// TSettingsEditor: the controls that show and edit one output format's
// settings, built either on the format's palette or on its panel in the batch
// window. Both places hold the same editor class, so a setting, its range
// (from kSettingsFields), its enabling rule and its linked controls exist
// once; the place only chooses where each control stands and, where the two
// places have always named a control differently, which object name it has.
//
// An editor reads and writes TCompressionSettings values: "Use global
// settings" in the batch window is a copy of values from one editor to the
// other.
#include <QObject>
#include <QRect>
#include <QString>
#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "core/pipelines/output_formats.h"
#include "core/settings/compression_settings.h"

class QCheckBox;
class QComboBox;
class QRadioButton;
class QLabel;
class QSlider;
class QWidget;

namespace plumvex {

class TColorSelector;
class TSpinEdit;
class TTargetSizeBox;

// Where an editor is built.
enum class TEditorPlace {
  Palette,     // a 150-pixel settings palette
  BatchPanel,  // a 153-pixel panel of the batch window
};

// The controls of one format's settings on one place, reading and writing settings values.
class TSettingsEditor : public QObject {
  Q_OBJECT
 public:
  TOutputFormat Format() const { return format_; }
  TEditorPlace Place() const { return place_; }

  // Shows this format's fields of `s` in the bound controls, in the order
  // they were bound, then applies the rules (the auto-create flag belongs
  // to the palette).
  void Load(const TCompressionSettings& s);
  // Writes the shown values into this format's fields of `s`: what a run uses.
  void Store(TCompressionSettings& s) const;
  // What the settings file keeps, where it differs from a run's values (the
  // colour combo boxes keep "no selection" for an index they refused).
  void StoreForFile(TCompressionSettings& s) const;
  // After a size-limit search: shows the field the search chose, only that one.
  virtual void ShowChosen(const TCompressionSettings& chosen) = 0;
  // Applies the enabling rules to the values shown (after values arrive by program).
  virtual void ApplyRules() {}

  // The format's size limit ("Target size:").
  TTargetSizeBox* TargetSize = nullptr;
  // "Keep metadata" and "Keep transparency" where this format shows them
  // (null otherwise): each is one setting shown by several formats, which
  // their owner keeps equal (LinkSharedChecks).
  QCheckBox* KeepMetadata = nullptr;
  QCheckBox* KeepAlpha = nullptr;
  // The captions and choice controls a palette is dragged by.
  std::vector<QWidget*> DragSurfaces;

 signals:
  // A setting that shows in the window's result changed ("Keep metadata" and
  // the TIF resolutions change none; a palette re-creates its result on this).
  void changed();

 protected:
  TSettingsEditor(TOutputFormat format, QWidget* area, TEditorPlace place);

  // The palette's value or the batch panel's, by this editor's place.
  template <class T>
  T At(T palette, T batch) const {
    return place_ == TEditorPlace::Palette ? palette : batch;
  }

  // A new control in the editor's area under `name`, placed at `geometry`.
  template <class W, class... Args>
  W* Make(const QString& name, QRect geometry, Args&&... args) {
    auto* w = new W(std::forward<Args>(args)..., area_);
    w->setObjectName(name);
    w->setGeometry(geometry);
    return w;
  }
  // Binds a control to its field: Load shows the field, Store writes it back.
  void Bind(TSpinEdit* box, int TCompressionSettings::*field);
  void Bind(QCheckBox* box, bool TCompressionSettings::*field);
  // Radio buttons standing for the values `first`, `first` + 1, ...: a value
  // without a button leaves the choice as it is, and while none is checked
  // the value last loaded (at first the default) is written back.
  void Bind(const std::vector<QRadioButton*>& choices, int TCompressionSettings::*field, int first);

  // A check box of an on/off field, bound to it, starting at its default; its
  // toggles emit changed() when `announce` (a box whose change shows in no
  // result, or whose rule must run first, announces nothing or its own way).
  QCheckBox* MakeCheck(const QString& name, QRect geometry, const QString& caption,
                       bool TCompressionSettings::*field, bool announce);
  // The rows below are bound to their fields as they are made.
  // "Keep metadata" (announcing nothing: the window's results never carry a
  // source's metadata) and "Keep transparency" (announcing its changes), at
  // the tops given, under the names given.
  void MakeKeepChecks(const QString& metadataName, int metadataTop, const QString& alphaName, int alphaTop);
  // The "Target size:" row with its top at `top`, as wide as the place allows.
  void MakeTargetSize(int top);

  // A number as a captioned number box over a track bar, with captions at
  // both ends of the bar, the box's top at `top`; the pair stays equal and
  // emits changed(). On a palette the controls are named `name` + "Label",
  // "Edit" and "Bar", and the end captions `lowName` and `highName`; on a
  // batch panel the box and bar carry the format's name in front
  // ("WebpQualityEdit") and the captions none. `stepEachValue` moves the bar
  // one value per step (a setting of few values).
  struct TNumberRow {
    QLabel* Label;
    TSpinEdit* Box;
    QSlider* Bar;
    QLabel* Low;
    QLabel* High;
  };
  TNumberRow MakeNumberRow(int top, const QString& name, const QString& lowName, const QString& highName,
                           const QString& caption, const TIntField& field, const QString& low,
                           const QString& high, int endWidth, bool stepEachValue);

  // The colour count: "Colors:", its combo box and eight radio buttons
  // naming the same count, starting at `field`'s default; changes emit changed().
  struct TColourRow {
    QLabel* Label;
    QComboBox* Combo;
    std::array<QRadioButton*, 8> Radios;
    TColorSelector* Selector;
  };
  TColourRow MakeColourRow(const char* labelName, const char* comboName,
                           const std::array<const char*, 8>& radioNames, int TCompressionSettings::*field);

 private:
  // How one control reads and writes its field.
  struct TBinding {
    std::function<void(const TCompressionSettings&)> Load;
    std::function<void(TCompressionSettings&)> Store;
    std::function<void(TCompressionSettings&)> StoreForFile;  // empty: as Store
  };
  void Bind(TColorSelector* colours, int TCompressionSettings::*field);
  void Bind(TTargetSizeBox* target);

  std::vector<TBinding> bindings_;
  TOutputFormat format_;
  QWidget* area_;
  TEditorPlace place_;
};

// Range and default of an integer setting, and default of a boolean one, as
// the settings record's field tables give them.
const TIntField& IntFieldOf(int TCompressionSettings::*member);
bool BoolDefaultOf(bool TCompressionSettings::*member);

// Keeps every editor's "Keep metadata" equal, and every "Keep transparency".
void LinkSharedChecks(const std::vector<TSettingsEditor*>& editors);

// Where the system has no condensed face, a caption in `area` that would be
// cut off gets a smaller font instead, down to a still readable size
// (`except` keeps its font).
void FitCaptions(QWidget* area, const QWidget* except = nullptr);

}  // namespace plumvex
