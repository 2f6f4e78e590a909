// zorvolink's remote panel and every dialog it opens, as a screen reader meets them: the panel
// through the main window's link on a socat pair, each dialog walked once the simulated
// machine has answered it, the pattern list's rename input opened from the list; and the
// position dialog, which no panel opens, on its own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>

#include "common/widgets/remote/TPatternList.h"
#include "common/widgets/remote/TpositionForm.h"
#include "tests/serial/remote/RemoteDialogLine.h"
#include "tests/support/AccessibleTree.h"
#include "tests/support/FormTestSupport.h"
#include "tests/support/RemoteDialogAnswers.h"
#include "tests/support/Screenshots.h"

namespace {

using accessibletest::namelessControls;

class RemoteDialogsWalked : public remotetest::RemoteDialogLine {
 protected:
  void configureMachine(SerialMachine& m) override {
    m.setStateReply("DSN", 0);
    m.profile().typeCode = 1;  // every opener of the panel is on
    m.profile().patterns = {{3, "ALPHA", 300}, {5, "BETA", 10000}};
    m.profile().designNumber = 5;
  }
};

TEST_F(RemoteDialogsWalked, EveryControlOfEveryRemoteDialogHasAName) {
  struct Opener {
    RemoteOpener opener;
    const char* name;
  };
  const Opener openers[] = {{RemoteOpener::PatternList, "PatternList"}, {RemoteOpener::Needle, "Needle"},
                            {RemoteOpener::Adjust, "Adjust"},           {RemoteOpener::Repeat, "Repeat"},
                            {RemoteOpener::Offset, "Offset"},           {RemoteOpener::Frameout, "Frameout"},
                            {RemoteOpener::Direct, "Direct"},           {RemoteOpener::OriginSet, "OriginSet"},
                            {RemoteOpener::Create, "Create"},           {RemoteOpener::Letter, "Letter"},
                            {RemoteOpener::Production, "Production"}};
  int walked = 0;
  runPanel([&](TfrmRemoteMain& panel) {
    formtest::saveScreenshot(panel, QStringLiteral("serial.remote.TfrmRemoteMain"));
    EXPECT_EQ(namelessControls(&panel).join(QLatin1Char('\n')).toStdString(), "");
    for (const Opener& o : openers) {
      SCOPED_TRACE(o.name);
      QStringList nameless;
      auto opened = formtest::whenModalShows(
          [&](QWidget* modal) {
            EXPECT_TRUE(linktest::waitFor([&] { return remotewalk::answered(modal); }));
            QApplication::processEvents();
            formtest::saveScreenshot(*modal, QStringLiteral("serial.remote.") + QLatin1String(o.name));
            nameless = namelessControls(modal);
            if (auto* list = qobject_cast<TPatternList*>(modal)) {
              auto renamed = formtest::whenModalShows(
                  [&](QWidget* input) {
                    QApplication::processEvents();
                    formtest::saveScreenshot(*input, QStringLiteral("serial.remote.Rename"));
                    nameless << namelessControls(input);
                    input->close();
                  },
                  10000, modal);
              list->bbtnPatternRename->click();
              EXPECT_TRUE(linktest::waitFor([&] { return *renamed && QApplication::activeModalWidget() == modal; }));
            }
            modal->close();
          },
          10000, &panel);
      panel.OpenDialog(o.opener);
      EXPECT_TRUE(*opened);
      if (*opened) ++walked;
      EXPECT_EQ(nameless.join(QLatin1Char('\n')).toStdString(), "");
    }
  });
  EXPECT_EQ(walked, static_cast<int>(std::size(openers)));
}

// The position dialog, which no profile of either panel opens, walked on its own.
TEST(RemoteDialogsAlone, ThePositionDialogNamesEveryControl) {
  TpositionForm position(nullptr, nullptr);
  position.show();
  QApplication::processEvents();
  formtest::saveScreenshot(position, QStringLiteral("remote.TpositionForm"));
  EXPECT_EQ(namelessControls(&position).join(QLatin1Char('\n')).toStdString(), "");
}

}  // namespace
