#include "lan/wiring/DesignViewerParts.h"

#include <gtest/gtest.h>

#include "common/formats/TapeEncoder.h"
#include "common/widgets/DesignView.h"
#include "lan/designs/viewer/TViewForm.h"
#include "tests/common/formats/FormatsTestSupport.h"
#include "tests/lan/link/forms/MainFormFixture.h"
#include "tests/support/TempFolder.h"

// A design named on the command line opens in the viewer once the main window is up, with the
// needle count a machine would give; the viewer shows its figures.
TEST_F(MainFormFixture, ACommandLineDesignOpensInTheViewer) {
  installDesignViewerParts();
  TempFolder dir;
  const auto design = dir / "rose.dst";
  Bytes file = tajimaHeader();
  const Bytes body = encodeTape(listFrom("C1 (10,5) (-3,2) E"), TapeDialect::Zorvo);
  file.insert(file.end(), body.begin(), body.end());
  writeBytes(design, asString(file));
  options.arguments = QStringList{QString::fromStdString(design.string())};

  QString caption;
  QString status;
  bool optionsEnabled = true;
  auto ran = formtest::whenModalShows([&](QWidget* modal) {
    if (auto* viewer = qobject_cast<TViewForm*>(modal)) {
      caption = viewer->windowTitle();
      status = viewer->StatusText();
      optionsEnabled = viewer->OptionsO1->isEnabled();
      EXPECT_EQ(viewer->NeedleCount(), 15);
      EXPECT_TRUE(viewer->Data().cells.readOnly);
    }
    modal->close();
  });
  auto form = makeForm();
  ASSERT_TRUE(formtest::waitFor([&] { return *ran; }));
  EXPECT_EQ(caption, QString::fromStdString(design.string()));
  EXPECT_EQ(status, "  Stitches:2  Changes:1  Widh:1  Height:0.7  +X:1  -X:0  +Y:0.7  -Y:0");
  EXPECT_FALSE(optionsEnabled);
}
