// The settings table is the one description of each compression field; these
// tests hold a fresh record, the range check and the table itself together.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "core/settings/compression_settings.h"

namespace plumvex {

// A field prints as its key, so that its test name reads the same in every run.
void PrintTo(const TSettingsField& f, std::ostream* os) { *os << f.Key; }

namespace {

class SettingsField : public ::testing::TestWithParam<TSettingsField> {};

// A fresh record holds the table's default, so no default is written twice.
TEST_P(SettingsField, FreshRecordHoldsTheDefault) {
  const TSettingsField& f = GetParam();
  EXPECT_EQ(FieldValue(TCompressionSettings{}, f), f.Default);
  EXPECT_GE(f.Default, f.Min);
  EXPECT_LE(f.Default, f.Max);
}

INSTANTIATE_TEST_SUITE_P(Table, SettingsField, ::testing::ValuesIn(kSettingsFields),
                         [](const ::testing::TestParamInfo<TSettingsField>& info) {
                           return std::string(info.param.Key);
                         });

// One below and one above the range is refused, naming the key and the range.
TEST(SettingsTable, RangeCheckNamesKeyAndRange) {
  for (const TSettingsField& f : kSettingsFields) {
    if (!f.Int) continue;  // an on/off field has no range to leave
    SCOPED_TRACE(std::string(f.Key));
    for (int value : {f.Min - 1, f.Max + 1}) {
      TCompressionSettings s;
      SetFieldValue(s, f, value);
      try {
        ValidateSettings(s);
        ADD_FAILURE() << f.Key << " = " << value << " was accepted";
      } catch (const std::out_of_range& e) {
        const std::string expected = std::string(f.Key) + " must be from " +
                                     std::to_string(f.Min) + " to " + std::to_string(f.Max);
        EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
      }
    }
    TCompressionSettings s;
    SetFieldValue(s, f, f.Max);
    EXPECT_NO_THROW(ValidateSettings(s));
  }
}

// Keys and options are unique, and the views by type cover every row once.
TEST(SettingsTable, KeysAndOptionsAreUniqueAndViewsCoverTheTable) {
  std::set<std::string_view> keys, options;
  for (const TSettingsField& f : kSettingsFields) {
    EXPECT_TRUE(keys.insert(f.Key).second) << f.Key;
    EXPECT_NE(f.Int == nullptr, f.Bool == nullptr) << f.Key;
    if (!f.Option.empty()) {
      EXPECT_TRUE(options.insert(f.Option).second) << f.Option;
    }
  }
  EXPECT_EQ(kIntFields.size() + kBoolFields.size(), kSettingsFields.size());
  for (const TIntField& f : kIntFields) EXPECT_EQ(FindSettingsField(f.Key)->Int, f.Member);
  for (const TBoolField& f : kBoolFields) EXPECT_EQ(FindSettingsField(f.Key)->Bool, f.Member);
}

}  // namespace
}  // namespace plumvex
