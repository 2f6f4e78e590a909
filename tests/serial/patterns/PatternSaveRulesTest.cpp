#include <gtest/gtest.h>

#include "serial/patterns/PatternSaveRules.h"

namespace {

TEST(PatternSaveRules, SpaceTestOfEachSave) {
  constexpr auto SaveAs = PatternSave::SaveAs;
  constexpr auto OnClosing = PatternSave::OnClosing;
  constexpr auto AfterEdit = PatternSave::AfterEdit;
  const struct {
    const char* name;
    PatternSave save;
    std::int64_t needed, free;
    std::optional<std::int64_t> replaced;
    bool fits;
  } cases[] = {
      // A 10000-byte file replaced by a pattern estimated at 11000 bytes, 8000 bytes free.
      {"Save As counts the replaced file", SaveAs, 11000, 8000, 10000, true},
      {"after an edit the replaced file counts against it", AfterEdit, 11000, 8000, 10000, false},
      {"on closing only the free bytes count", OnClosing, 11000, 8000, 10000, false},
      // New files: N < F + 3072.
      {"Save As, new file, one byte short", SaveAs, 4096, 1024, std::nullopt, false},
      {"Save As, new file, just fits", SaveAs, 4096, 1025, std::nullopt, true},
      {"after an edit, new file, one byte short", AfterEdit, 4096, 1024, std::nullopt, false},
      {"after an edit, new file, just fits", AfterEdit, 4096, 1025, std::nullopt, true},
      // Replacing: N <= F - S + 3072 (or, for Save As, N - S < F + 3072).
      {"after an edit, replacing, on the edge", AfterEdit, 11000, 17928, 10000, true},
      {"after an edit, replacing, one byte short", AfterEdit, 11000, 17927, 10000, false},
      {"Save As over an empty file, on the edge", SaveAs, 4096, 1024, 0, true},
      {"Save As over an empty file, one byte short", SaveAs, 4096, 1023, 0, false},
      // On closing: N < F.
      {"on closing, equal is too little", OnClosing, 4096, 4096, std::nullopt, false},
      {"on closing, one byte more", OnClosing, 4096, 4097, std::nullopt, true},
      // Free space that cannot be told counts as -1.
      {"unknown free space, Save As of a new file", SaveAs, 4096, -1, std::nullopt, false},
      {"unknown free space, on closing", OnClosing, 4096, -1, std::nullopt, false},
      {"unknown free space, after an edit", AfterEdit, 4096, -1, 10000, false},
      {"unknown free space, Save As over a larger file", SaveAs, 4096, -1, 10000, true},
  };
  for (const auto& c : cases) EXPECT_EQ(SaveSpaceFits(c.save, c.needed, c.free, c.replaced), c.fits) << c.name;
}

TEST(PatternSaveRules, RecordFormByTheSourceExtension) {
  const struct {
    const char* path;
    PatternSave save;
    TapeDialect windowDialect;
    DesignFileKind windowKind;
    TapeDialect dialect;
    DesignFileKind kind;
  } cases[] = {
      {"/d/a.dst", PatternSave::SaveAs, TapeDialect::Auto, DesignFileKind::Dst, TapeDialect::Zorvo, DesignFileKind::Tap},
      {"/d/a.DSB", PatternSave::SaveAs, TapeDialect::Auto, DesignFileKind::Dsb, TapeDialect::Brd, DesignFileKind::Tap},
      {"/d/a.DsZ", PatternSave::OnClosing, TapeDialect::Auto, DesignFileKind::Dsz, TapeDialect::Zsk, DesignFileKind::Tap},
      // Save As tells a TAP's form from the file again; closing keeps the form it was opened in.
      {"/d/a.tap", PatternSave::SaveAs, TapeDialect::Brd, DesignFileKind::Tap, TapeDialect::Auto, DesignFileKind::Tap},
      {"/d/a.TAP", PatternSave::OnClosing, TapeDialect::Brd, DesignFileKind::Tap, TapeDialect::Brd, DesignFileKind::Tap},
      // After an edit the extension is not looked at: a DST-family pattern stays no tape file.
      {"/d/a.dst", PatternSave::AfterEdit, TapeDialect::Auto, DesignFileKind::Dst, TapeDialect::Auto, DesignFileKind::Dst},
      {"/d/a.tap", PatternSave::AfterEdit, TapeDialect::Zsk, DesignFileKind::Tap, TapeDialect::Zsk, DesignFileKind::Tap},
      // The dots of a folder are no extension.
      {"/d/x.dst/a", PatternSave::SaveAs, TapeDialect::Brd, DesignFileKind::Tap, TapeDialect::Brd, DesignFileKind::Tap},
  };
  for (const auto& c : cases) {
    const SaveForm form = SaveFormFor(c.save, c.path, c.windowDialect, c.windowKind);
    EXPECT_EQ(form.dialect, c.dialect) << c.path;
    EXPECT_EQ(form.kind, c.kind) << c.path;
  }
}

TEST(PatternSaveRules, SidecarNameFieldOfTheSavedFile) {
  const struct {
    const char* file;
    const char* field;
  } cases[] = {
      {"design1.tap", "design1 "}, {"longername.tap", "longerna"}, {"EIGHTCHR.tap", "EIGHTCHR"},
      {"a.tap", "a       "},       {"ab", "ab      "},             {"", "        "},
      // Characters, not bytes: a two-byte character is one '_'.
      {"\xC3\xA4.tap", "_       "}, {"\xC3\xA5" "bcdefghij.tap", "_bcdefgh"},
  };
  for (const auto& c : cases) EXPECT_EQ(SavedSidecarName(c.file), c.field) << c.file;
}

}  // namespace
