#include "core/settings/compression_settings.h"

#include <stdexcept>

namespace plumvex {

const TSettingsField* FindSettingsField(std::string_view key) {
  for (const TSettingsField& f : kSettingsFields)
    if (f.Key == key) return &f;
  return nullptr;
}

int FieldValue(const TCompressionSettings& settings, const TSettingsField& field) {
  return field.Int ? settings.*field.Int : int(settings.*field.Bool);
}

void SetFieldValue(TCompressionSettings& settings, const TSettingsField& field, int value) {
  if (field.Int)
    settings.*field.Int = value;
  else
    settings.*field.Bool = value != 0;
}

std::string CliDefaultText(const TSettingsField& field) {
  switch (field.Value) {
    case TCliValue::OnOff:
    case TCliValue::TurnsOn:
    case TCliValue::TurnsOff: return field.Default ? "on" : "off";
    case TCliValue::ColourCount: return std::to_string(ColorCountOfIndex(field.Default));
    case TCliValue::Choice:
      return std::string(field.Choices[std::size_t(field.Default - field.Min)]);
    case TCliValue::NumberPair: {
      const TSettingsField* second = &field + 1;
      return std::to_string(field.Default) + "," + std::to_string(second->Default);
    }
    case TCliValue::None:
    case TCliValue::Number: break;
  }
  return std::to_string(field.Default);
}

void ValidateSettings(const TCompressionSettings& settings) {
  for (const TSettingsField& f : kSettingsFields) {
    if (!f.Int) continue;
    const int v = settings.*f.Int;
    if (v < f.Min || v > f.Max)
      throw std::out_of_range(std::string(f.Key) + " must be from " + std::to_string(f.Min) +
                              " to " + std::to_string(f.Max) + " (got " + std::to_string(v) + ")");
  }
}

}  // namespace plumvex
