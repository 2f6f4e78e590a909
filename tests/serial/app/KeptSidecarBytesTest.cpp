// zorvolink's parameter dialogs and Save As over patterns whose sidecar carries bytes after the
// colour entries (the production threads at 2048 among them), for a TAP (read without them)
// and a DST (read whole): every OK stores its values and leaves those bytes as the file holds
// them; Save As gives the new sidecar the pattern's own.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>

#include <filesystem>
#include <functional>
#include <string>

#include "common/widgets/params/TRepeatForm.h"
#include "common/widgets/params/TScaleForm.h"
#include "common/widgets/params/TfrmOffset.h"
#include "serial/app/PatternParameterDialogs.h"
#include "tests/common/widgets/params/ParamsTestSupport.h"
#include "tests/serial/app/PatternSaveFixture.h"
#include "tests/support/RecordingBoxes.h"

namespace {

using savetest::threeBlocks;
using savetest::TViewForm;

// The bytes after the colour entries, each marked (never 0).
std::string marks() {
  std::string bytes(SidecarOffset::Size - SidecarOffset::EntriesEnd, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0x80 | ((i + 7) % 97));
  return bytes;
}

void writeMarkedSidecar(const std::filesystem::path& sidecar, const char* designName) {
  const SidecarHeader record = SidecarHeader::Default(designName, SidecarNameRule::Serial);
  writeBytes(sidecar, std::string(record.Data().begin(), record.Data().begin() + SidecarOffset::EntriesEnd) + marks());
}

std::string afterEntries(const std::filesystem::path& sidecar) {
  const std::string bytes = readBytes(sidecar);
  return bytes.size() == SidecarOffset::Size ? bytes.substr(SidecarOffset::EntriesEnd) : "size " + std::to_string(bytes.size());
}

class KeptSidecarBytesTest : public savetest::PatternSaveFixture {
 protected:
  // OK in Repeat, Adjust and Offset, each changing one value; after each the sidecar has the
  // value and keeps the marks.
  void okInEveryDialog(const std::filesystem::path& sidecarFile) {
    formtest::RecordingBoxes boxes;
    ASSERT_TRUE(run<TRepeatForm>(ShowPatternRepeatDialog, [](TRepeatForm& d) {
      paramtest::type(d.edPieceX, "2");
      d.btnRepeatOk->click();
    }));
    EXPECT_EQ(static_cast<unsigned char>(readBytes(sidecarFile)[SidecarOffset::PiecesX]), 2u);
    EXPECT_EQ(afterEntries(sidecarFile), marks());
    ASSERT_TRUE(run<TScaleForm>(ShowPatternAdjustDialog, [](TScaleForm& d) {
      paramtest::type(d.edXScale, "120");
      d.btnAdjustOK->click();
    }));
    EXPECT_EQ(static_cast<unsigned char>(readBytes(sidecarFile)[SidecarOffset::ScaleX]), 120u);
    EXPECT_EQ(afterEntries(sidecarFile), marks());
    ASSERT_TRUE(run<TfrmOffset>(ShowPatternOffsetDialog, [](TfrmOffset& d) {
      paramtest::type(d.edOfsX, "2.5");
      d.btnOffsetOk->click();
    }));
    EXPECT_EQ(static_cast<unsigned char>(readBytes(sidecarFile)[SidecarOffset::OffsetX]), 25u);
    EXPECT_EQ(afterEntries(sidecarFile), marks());
  }
};

}  // namespace

TEST_F(KeptSidecarBytesTest, TapDialogsAndSaveAsKeepTheBytesAfterTheEntries) {
  openWith(threeBlocks(), SidecarHeader::Default("p.tap", SidecarNameRule::Serial));
  // Marked after the window read the record, as the order feed registers its threads.
  std::string file = readBytes(sidecar);
  file.replace(SidecarOffset::EntriesEnd, std::string::npos, marks());
  writeBytes(sidecar, file);
  okInEveryDialog(sidecar);

  chosen = designs / "copy.tap";
  ASSERT_EQ(form->tbtnSaveAsClick(), SaveOutcome::Saved);
  EXPECT_EQ(afterEntries(designs / "copy.zv1"), marks());
}

TEST_F(KeptSidecarBytesTest, DstDialogsAndSaveAsKeepTheBytesAfterTheEntries) {
  writeMarkedSidecar(designs / "d.zv1", "d.dst");
  window = openDst("d.dst");
  ASSERT_NE(window, nullptr);
  window->FormActivate();
  okInEveryDialog(designs / "d.zv1");

  chosen = designs / "d2.tap";
  ASSERT_EQ(form->tbtnSaveAsClick(), SaveOutcome::Saved);
  EXPECT_EQ(afterEntries(designs / "d2.zv1"), marks());
}
