// OK in the viewer's parameter dialogs over a TAP design whose sidecar carries bytes after the
// colour entries (the production threads at 2048 among them): the dialog's values are stored
// and those bytes stay as the file holds them, although a TAP read never took them into the
// record.
#include <gtest/gtest.h>

#include <QPushButton>

#include <functional>
#include <string>

#include "common/widgets/params/TRepeatForm.h"
#include "common/widgets/params/TScaleForm.h"
#include "common/widgets/params/TfrmOffset.h"
#include "lan/designs/params/LanParameterPolicy.h"
#include "tests/common/formats/FakeVolumes.h"
#include "tests/common/widgets/params/ParamsTestSupport.h"
#include "tests/support/RecordingBoxes.h"

using paramtest::Cells;
using paramtest::DesignFiles;

namespace {

const FakeVolumes FixedDisk{DriveKind::Fixed};

// The sidecar file as the record, with a mark in every byte after the colour entries; the
// record in memory keeps zeros there, as a TAP read leaves it.
std::string markTheFile(DesignFiles& files) {
  std::string image = files.fileImage();
  for (std::size_t i = SidecarOffset::EntriesEnd; i < SidecarOffset::Size; ++i)
    image[i] = static_cast<char>(0x80 | (i % 113));
  writeBytes(files.sidecar, image);
  return image.substr(SidecarOffset::EntriesEnd);
}

}  // namespace

TEST(KeptSidecarBytes, EveryDialogsOkKeepsTheBytesAfterTheEntries) {
  struct Case {
    const char* dialog;
    std::function<void(DesignFiles&)> ok;
    std::size_t changedAt;  // a byte the dialog's OK sets
  };
  const Case cases[] = {
      {"Repeat",
       [](DesignFiles& files) {
         Cells cells;
         RepeatDialogData data{files.header, cells.use, cells.edited, cells.settingsChanged, cells.useWord, files.design,
                               FixedDisk};
         TRepeatForm form(nullptr, data, lanParameterPolicy(data));
         form.show();
         paramtest::type(form.edPieceX, "3");
         form.btnRepeatOk->click();
       },
       SidecarOffset::PiecesX},
      {"Adjust",
       [](DesignFiles& files) {
         Cells cells;
         AdjustDialogData data{files.header, cells.use, cells.edited, cells.settingsChanged, cells.useWord, files.design,
                               FixedDisk};
         TScaleForm form(nullptr, data, lanParameterPolicy(data));
         form.show();
         paramtest::type(form.edXScale, "120");
         form.btnAdjustOK->click();
       },
       SidecarOffset::ScaleX},
      {"Offset",
       [](DesignFiles& files) {
         Cells cells;
         OffsetDialogData data{files.header, cells.use, cells.edited, cells.settingsChanged, files.design, FixedDisk};
         TfrmOffset form(nullptr, data, lanParameterPolicy(data));
         form.show();
         paramtest::type(form.edOfsX, "2.5");
         form.btnOffsetOk->click();
       },
       SidecarOffset::OffsetX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog);
    formtest::RecordingBoxes boxes;
    DesignFiles files;
    const std::string marks = markTheFile(files);
    const std::string before = files.sidecarBytes();
    c.ok(files);
    const std::string after = files.sidecarBytes();
    ASSERT_EQ(after.size(), SidecarOffset::Size);
    EXPECT_NE(after[c.changedAt], before[c.changedAt]) << "the dialog's value was not stored";
    EXPECT_EQ(after.substr(SidecarOffset::EntriesEnd), marks);
  }
}
