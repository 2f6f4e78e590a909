// The "Letter" and "Create" openers of zorvolink's remote panel through the main window's link
// to the simulated machine on a socat pair: what the machine receives and answers.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <memory>

#include "common/widgets/remote/TfrmCreate.h"
#include "common/widgets/remote/TfrmMojinui.h"
#include "serial/app/RemotePanelHost.h"
#include "serial/app/TMainForm.h"
#include "serial/remote/TfrmRemoteMain.h"
#include "tests/serial/app/MainFormFixture.h"
#include "tests/serial/app/SerialFrameSupport.h"
#include "tests/serial/link/LinkFixtures.h"
#include "tests/support/TempFolder.h"
#include "tools/simulator/SerialMachine.h"

namespace {

using linktest::FakeTimers;
using serialtest::machineFrame;
using namespace std::chrono_literals;
using F = remote::CreateField;

// The panel's own timers come first: tmRemoteMain, tmDisplay, the show pause.
constexpr std::size_t ShowPause = 2;

// M "PI" 0xFF with a pattern on the machine and its type (byte 32).
Bytes patternInfo(int typeCode) {
  Bytes values(35 - 9, 0);
  values[0] = 1;
  values[12 - 9] = 'R';
  values[31 - 9] = 1;
  values[32 - 9] = static_cast<std::uint8_t>(typeCode);
  return machineFrame('M', "PI", values);
}

class CreateWindowsOnTheLine : public SerialMainFormFixture {
 protected:
  void SetUp() override {
    SerialMainFormFixture::SetUp();
    options.connection = nullptr;
    options.makeConnection = makeMachineConnection;
    store(QStringLiteral("PORTMAP/COM2"), QString::fromStdString((lines / "pc").string()));
    store(QStringLiteral("PORTSETTING/PortNumber"), QStringLiteral("2"));
    ASSERT_TRUE(pair.start());
    ASSERT_FALSE(machine.open(QString::fromStdString((lines / "machine").string()), 38400).has_value());
    form = makeForm();
    form->tmComWatchTimer();
    ASSERT_TRUE(form->IsPortOpen());
    form->SetRemoteMode(true);
  }
  void TearDown() override { setRemotePanelParts({}); }

  // Runs the panel (the program's own openers) with the machine's pattern information shown,
  // then `body`.
  void runPanel(int typeCode, std::function<void(TfrmRemoteMain&)> body) {
    RemotePanelParts parts;
    parts.timers = timers.factory();
    parts.run = [&, typeCode](TfrmRemoteMain& panel) {
      panel.show();
      timers[ShowPause].fire();
      machine.sendFrame(patternInfo(typeCode));
      ASSERT_TRUE(linktest::waitFor([&] { return panel.values().RemoteReplyReceived; }));
      body(panel);
      panel.close();
    };
    setRemotePanelParts(std::move(parts));
    RunRemotePanel(*form);
  }
  // Opens `opener`'s dialog of type T and runs `drive` while it shows; the dialog is closed
  // after it if it is still open.
  template <typename T>
  void whileOpen(TfrmRemoteMain& panel, RemoteOpener opener, std::function<void(T&)> drive) {
    QTimer::singleShot(0, &panel, [&] {
      T* dialog = panel.findChild<T*>();
      ASSERT_NE(dialog, nullptr);
      QTimer::singleShot(20000, dialog, &QDialog::reject);  // a guard: the test fails, never hangs
      QPointer<T> alive(dialog);
      drive(*dialog);
      if (alive && alive->isVisible()) alive->reject();
    });
    panel.OpenDialog(opener);
  }
  int received(const QByteArray& letters) const {
    int count = 0;
    for (const QByteArray& frame : machine.received())
      if (frame.mid(6, letters.size()) == letters) ++count;
    return count;
  }
  QByteArray lastReceived(const QByteArray& letters) const {
    for (auto it = machine.received().rbegin(); it != machine.received().rend(); ++it)
      if (it->mid(6, letters.size()) == letters) return *it;
    return {};
  }

  TempFolder lines;
  linktest::SocatPair pair{lines / "pc", lines / "machine"};
  SerialMachine machine;
  std::unique_ptr<TMainForm> form;
  FakeTimers timers;
};

QByteArray bytes(std::initializer_list<int> values) {
  QByteArray out;
  for (const int v : values) out.append(static_cast<char>(v));
  return out;
}

TEST_F(CreateWindowsOnTheLine, TheLetterDialogSendsItsOrderAndAsksForThePatternOnClose) {
  serialtest::RecordingBoxes boxes;
  machine.setStateReply("DSN", 0);
  runPanel(2, [&](TfrmRemoteMain& panel) {
    // "Close" without "Set": nothing goes out.
    whileOpen<TfrmMojinui>(panel, RemoteOpener::Letter, [&](TfrmMojinui& dialog) {
      EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Letter"));
      dialog.btnLetterClose->click();
    });
    EXPECT_EQ(received(QByteArray("RI\xFF", 3)), 1) << "only the panel's own request";

    whileOpen<TfrmMojinui>(panel, RemoteOpener::Letter, [&](TfrmMojinui& dialog) {
      dialog.edInputLetter->setText(QStringLiteral("ABC"));
      dialog.fontItems->button(1)->click();
      dialog.sizeItems->button(2)->click();
      dialog.btnLetterOk->click();
      ASSERT_TRUE(linktest::waitFor([&] { return machine.letterOrders().size() == 1; }));
      EXPECT_EQ(machine.letterOrders()[0], (LetterOrder{"ABC", 1, 3, 180}));
      EXPECT_EQ(lastReceived(QByteArray("LS\xFF", 3)),
                bytes({'L', 'S', 0xFF, 'Y', 0x00, 0x01, 0x03, 0x03, 0xB4, 0x00, 0, 0, 0, 0, 'A', 'B', 'C', 0x00, 0x0D,
                       0x00})
                    .prepend(bytes({0x55, 0x3C, 0x55, 'M', 0x14, 0x00})))
          << "26 bytes after the six zeros";
      // "Close": R "RI" 0xFF, then a look at the machine 0.9 s later, the event loop running.
      QTimer::singleShot(0, &dialog, [&] {
        ASSERT_TRUE(timers.made.back()->armed);
        EXPECT_EQ(timers.made.back()->interval, 900ms);
        linktest::waitFor([&] { return received(QByteArray("RI\xFF", 3)) == 2; });
        timers.made.back()->fire();
      });
      dialog.btnLetterClose->click();
    });
    EXPECT_EQ(received(QByteArray("RI\xFF", 3)), 2);
  });
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(CreateWindowsOnTheLine, TheCreateDialogShowsTheMachinesOptionsAndEachChangeReachesIt) {
  serialtest::RecordingBoxes boxes;
  machine.setStateReply("DSN", 0);
  //                          A  B  C  D  E  F  G  H  I  J  K  L  M  N  O  P  Q  R  S  T  U  V  W     X  Y
  machine.profile().createOptions = {1, 0, 0, 7, 1, 3, 1, 0, 1, 0, 1, 1, 9, 0, 0, 0, 1, 4, 2, 0, 0, 0, 0xFB, 1, 0};
  machine.profile().capFrame = true;
  machine.profile().convertCap = true;
  runPanel(4, [&](TfrmRemoteMain& panel) {
    whileOpen<TfrmCreate>(panel, RemoteOpener::Create, [&](TfrmCreate& dialog) {
      EXPECT_EQ(received("RCR"), 1);
      ASSERT_TRUE(linktest::waitFor([&] { return dialog.hasData(); }));
      EXPECT_TRUE(dialog.checkBox(F::AutoThreadCut)->isChecked());
      EXPECT_EQ(panel.values().createCells[F::AutoThreadCut], 1);
      EXPECT_EQ(dialog.numeric(F::AdjustWidthAllPattern).edit->text(), QStringLiteral("-0.5"));
      EXPECT_EQ(dialog.traceTypeItems->checkedButton()->text(), QStringLiteral("Square"));
      EXPECT_EQ(dialog.dataFormatItems->checkedId(), 2);
      EXPECT_FALSE(dialog.checkBox(F::FullLengthCut)->isEnabled()) << "type 4";
      EXPECT_FALSE(panel.pnlConvertCapIndi->isHidden());
      EXPECT_FALSE(panel.pnlNormalCapModeIndi->isHidden());

      dialog.checkBox(F::KeepNullData)->click();
      ASSERT_TRUE(linktest::waitFor([&] { return received("FC") == 1; }));
      EXPECT_EQ(machine.received().last(),
                bytes({0x55, 0x3C, 0x55, 0x4D, 0x08, 0x00, 0x46, 0x43, 0xFF, 0x2F, 0x4E, 0x01, 0x0D, 0x00}));
      EXPECT_EQ(panel.values().createCells[F::KeepNullData], 1);
      EXPECT_EQ(machine.profile().createOptions[13], 1);

      dialog.checkBox(F::ConvertCap)->click();
      ASSERT_TRUE(linktest::waitFor([&] { return received("FC") == 2; }));
      EXPECT_EQ(machine.profile().createOptions[23], 0);
      EXPECT_TRUE(panel.pnlConvertCapIndi->isHidden());
      EXPECT_TRUE(dialog.isVisible());
      dialog.btnCreateClose->click();
    });
    EXPECT_FALSE(panel.session()->isRegistered(RemoteReply::CreateSettings));
  });
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(CreateWindowsOnTheLine, NoOptionsWithinOneSecondCloseTheCreateDialog) {
  serialtest::RecordingBoxes boxes;
  machine.setStateReply("DSN", 0);
  machine.setOptionsAnswered(false);
  bool closed = false;
  runPanel(2, [&](TfrmRemoteMain& panel) {
    whileOpen<TfrmCreate>(panel, RemoteOpener::Create, [&](TfrmCreate& dialog) {
      FakeTimers::Timer& reply = *timers.made.at(3);
      ASSERT_TRUE(reply.armed);
      EXPECT_EQ(reply.interval, 1000ms);
      reply.fire();
      closed = !dialog.isVisible();
    });
  });
  EXPECT_TRUE(closed);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("ERROR"));
  EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("It could not get data.Please try again."));
}

TEST_F(CreateWindowsOnTheLine, AMachineThatStopsReadingClosesTheDialogWithoutAChange) {
  serialtest::RecordingBoxes boxes;
  machine.setStateReply("DSN", 0);
  bool closed = false;
  runPanel(2, [&](TfrmRemoteMain& panel) {
    whileOpen<TfrmCreate>(panel, RemoteOpener::Create, [&](TfrmCreate& dialog) {
      ASSERT_TRUE(linktest::waitFor([&] { return dialog.hasData(); }));
      machine.stopReading();
      dialog.checkBox(F::CutAtNullJump)->click();  // the ready check gets no answer
      closed = !dialog.isVisible();
      machine.resumeReading();
    });
    linktest::waitFor([&] { return received(QByteArray("RJ\xFF", 3)) >= 2; }, 5000);
  });
  EXPECT_TRUE(closed);
  EXPECT_EQ(received("FC"), 0);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("Machine is busy"));
}

}  // namespace
