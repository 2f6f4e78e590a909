#pragma once
// The main window with its real pattern windows, offscreen, over a pattern "p.tap" and its
// sidecar "p.zv1" in a temporary folder, the program's own settings file and a volume layer
// of one kind the test chooses: the ground of the parameter dialogs' tests.
#include <gtest/gtest.h>

#include <QMdiArea>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "common/formats/DriveKind.h"
#include "common/formats/SidecarHeader.h"
#include "common/formats/StitchList.h"
#include "common/formats/TapeEncoder.h"
#include "common/services/DataFolder.h"
#include "serial/patterns/PatternWindows.h"
#include "serial/patterns/TViewForm.h"
#include "tests/serial/app/MainFormFixture.h"
#include "tests/support/FormTestSupport.h"
#include "tests/support/TempFolder.h"

namespace patterndialogtest {

// Every path on a volume of one kind, the kind chosen by the test.
class OneKindVolumes final : public VolumeInfo {
 public:
  DriveKind DriveKindOf(const std::filesystem::path&) const override { return kind; }
  DriveKind kind = DriveKind::Fixed;
};

class PatternDialogFixture : public SerialMainFormFixture {
 protected:
  void SetUp() override {
    SerialMainFormFixture::SetUp();
    ASSERT_TRUE(DataFolder::set(QString::fromStdString(data.path().string())));
    options.patterns = nullptr;
    options.volumes = &volumes;
    options.makePatterns = [](TMainForm& form) -> std::unique_ptr<PatternFiles> {
      return std::make_unique<zorvolink::PatternWindows>(*form.mdiArea, form,
                                                         [&form] { return form.PatternReadContext(); });
    };
    sidecarsInUse(true);
  }
  void TearDown() override { form.reset(); }

  // RDSET/Zv1Rd of the program's settings: 0 while sidecars are in use.
  void sidecarsInUse(bool on) { store(QStringLiteral("RDSET/Zv1Rd"), on ? QStringLiteral("0") : QStringLiteral("1")); }

  // Writes `stitches` as "p.tap" and `record` as its sidecar, opens the pattern in a new main
  // window and shows the indicators as the record says (the set-up after an open is the
  // launchers' work).
  void openWith(const StitchList& stitches, const SidecarHeader& record) {
    ASSERT_TRUE(writeTapeFile(stitches, TapeDialect::Zorvo, pattern).ok);
    writeBytes(sidecar, std::string(record.Data().begin(), record.Data().end()));
    form = makeForm();
    ASSERT_TRUE(form->patternFiles().OpenPatternFile(QString::fromStdString(pattern.string())));
    window = qobject_cast<zorvolink::TViewForm*>(form->mdiArea->activeSubWindow());
    ASSERT_NE(window, nullptr);
    window->FormActivate();
  }

  // Opens the dialog through its entry point and runs `act` on it once it shows; true when OK
  // closed it.
  template <class Dialog>
  bool run(bool (*show)(TMainForm&, zorvolink::TViewForm&), const std::function<void(Dialog&)>& act) {
    const auto ran = formtest::whenModalShows<Dialog>([&act](Dialog* dialog) {
      act(*dialog);
    });
    const bool ok = show(*form, *window);
    EXPECT_TRUE(*ran);
    return ok;
  }

  std::string sidecarFile() const { return readBytes(sidecar); }
  const SidecarHeader& header() const { return window->Data().header; }
  bool indicatorShown(PatternIndicator which) const {
    return !form->indicators[static_cast<std::size_t>(which)]->isHidden();
  }

  TempFolder designs;
  TempFolder data;
  OneKindVolumes volumes;
  std::filesystem::path pattern = designs / "p.tap";
  std::filesystem::path sidecar = designs / "p.zv1";
  std::unique_ptr<TMainForm> form;
  zorvolink::TViewForm* window = nullptr;
};

}  // namespace patterndialogtest
