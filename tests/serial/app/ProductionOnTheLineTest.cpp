// The "Production" command of the running main window: its link on a socat pair, the simulated
// machine answering (or not) the production request on the other end, the window's timers
// injected.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

#include <functional>
#include <memory>

#include "common/services/DataFolder.h"
#include "serial/app/ProductionWindowHost.h"
#include "serial/app/TMainForm.h"
#include "serial/app/TfrmProduct.h"
#include "serial/link/SerialLink.h"
#include "tests/serial/app/MainFormFixture.h"
#include "tests/serial/link/LinkFixtures.h"
#include "tests/support/RecordingBoxes.h"
#include "tests/support/TempFolder.h"
#include "tools/simulator/MachineFrames.h"
#include "tools/simulator/SerialMachine.h"

namespace {

enum ProductTimer : std::size_t { ReplyCheck = 0, Clock = 1 };

class ProductionOnTheLine : public SerialMainFormFixture {
 protected:
  void SetUp() override {
    SerialMainFormFixture::SetUp();
    ASSERT_TRUE(DataFolder::set(QString::fromStdString(data.path().string())));
    options.connection = nullptr;
    options.makeConnection = makeMachineConnection;
    options.productionWindow = RunProductionWindow;
    store(QStringLiteral("PORTMAP/COM2"), QString::fromStdString((lines / "pc").string()));
    store(QStringLiteral("PORTSETTING/PortNumber"), QStringLiteral("2"));
    ASSERT_TRUE(pair.start());
    ASSERT_FALSE(machine.open(QString::fromStdString((lines / "machine").string()), 38400).has_value());
    machine.setStateReply("DSN", 0);
    form = makeForm();
    form->tmComWatchTimer();
    ASSERT_TRUE(form->IsPortOpen());
  }
  void TearDown() override {
    setProductionWindowParts({});
    form.reset();
  }

  // Runs the command with `body` in place of the window's modal loop.
  void runProduction(std::function<void(TfrmProduct&)> body) {
    ProductionWindowParts parts;
    parts.timers = timers.factory();
    parts.run = [&](TfrmProduct& window) {
      window.show();
      body(window);
    };
    setProductionWindowParts(std::move(parts));
    form->PRoduct1Click();
  }
  int received(const QByteArray& letters) const {
    int count = 0;
    for (const QByteArray& frame : machine.received())
      if (frame.mid(6, letters.size()) == letters) ++count;
    return count;
  }

  TempFolder lines;
  TempFolder data;
  linktest::SocatPair pair{lines / "pc", lines / "machine"};
  SerialMachine machine;
  std::unique_ptr<TMainForm> form;
  linktest::FakeTimers timers;
  formtest::RecordingBoxes boxes;
};

}  // namespace

TEST_F(ProductionOnTheLine, MachineAnswersTheDataShowsAndResetReachesIt) {
  MachineFrames::ProductionData production;
  production.headCount = 2;
  production.production = {240, 384};
  production.threadBreaks = {5, 1};
  production.stillMinutes = 120;
  production.totalMinutes = 600;
  machine.setProductionReply(MachineFrames::productionReply(production));
  bool ran = false;
  runProduction([&](TfrmProduct& window) {
    ran = true;
    ASSERT_TRUE(linktest::waitFor([&] { return window.replyStored(); }));
    EXPECT_EQ(received(QByteArray("RS\xFF", 3)), 1);
    timers[ReplyCheck].fire();
    EXPECT_TRUE(boxes.boxes.empty());
    const QAbstractItemModel* model = window.DBGrid1->model();
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->data(model->index(1, 1)).toString(), QStringLiteral("384"));
    EXPECT_EQ(window.edRunningTime->text(), QStringLiteral("480"));
    EXPECT_EQ(window.edOperatingRate->text(), QStringLiteral("80.00"));
    EXPECT_TRUE(std::filesystem::exists(data / "$edc.zvo"));

    window.spbProductReset->click();  // the machine's ready check, then the reset frame
    ASSERT_TRUE(linktest::waitFor([&] { return machine.productionResets() == 1; }));
    // The whole 19 bytes as they came down the line.
    EXPECT_EQ(machine.bytesReceived().right(19), QByteArray::fromHex("000000000000" "553C55490700" "2552530FFF0D00"));
    EXPECT_TRUE(timers[ReplyCheck].armed);
    timers[ReplyCheck].fire();
    EXPECT_TRUE(window.isVisible());
    window.reject();
  });
  EXPECT_TRUE(ran);
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(ProductionOnTheLine, SilentMachineGetsTheMessageAndTheWindowCloses) {
  bool visibleAfter = true;
  runProduction([&](TfrmProduct& window) {
    ASSERT_TRUE(linktest::waitFor([&] { return received(QByteArray("RS\xFF", 3)) == 1; }));
    EXPECT_FALSE(window.replyStored());
    timers[ReplyCheck].fire();
    visibleAfter = window.isVisible();
  });
  EXPECT_FALSE(visibleAfter);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("ERROR"));
  EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("It could not get data.Please try again."));
  EXPECT_EQ(machine.productionResets(), 0);
}

// A reply after the window closed reaches nobody.
TEST_F(ProductionOnTheLine, ReplyAfterTheWindowClosedIsDropped) {
  runProduction([&](TfrmProduct& window) { window.reject(); });
  machine.sendFrame(MachineFrames::productionReply({1, {5}, {0}, 0, 10}));
  // Frames are handled in order: once the state frame sent after it is in, so is the reply.
  form->SetMachineState(255);
  machine.sendFrame(MachineFrames::state("DSM"));
  ASSERT_TRUE(linktest::waitFor([&] { return form->GetMachineState() == 68; }));
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_FALSE(std::filesystem::exists(data / "$edc.zvo"));
}
