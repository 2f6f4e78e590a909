// The link settings dialogs on a temporary settings file, with real widgets: Options,
// "Port Setting", "Communication select", "Select send port" and the Multi mode's port choice.
#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSerialPort>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <signal.h>

#include "common/core/SerialSettings.h"
#include "common/services/QtSettingsStore.h"
#include "serial/app/LinkDialogs.h"
#include "serial/app/PortNamesGrid.h"
#include "serial/app/SendPortChoice.h"
#include "serial/app/TCom_Setting.h"
#include "serial/app/TMainForm.h"
#include "serial/app/TfrmModeSetting.h"
#include "serial/link/SerialLink.h"
#include "serial/link/UsbLink.h"
#include "tests/serial/app/MainFormFixture.h"
#include "tests/serial/app/PortChoiceDriver.h"
#include "tests/serial/app/SerialFrameSupport.h"
#include "tests/serial/link/LinkFixtures.h"
#include "tests/serial/link/UsbFixtures.h"
#include "tests/support/TempFolder.h"
#include "tools/simulator/UsbMachine.h"

namespace {

using namespace std::chrono_literals;
namespace S = SerialSettings;

// Texts compared with the recorded boxes: the first after leaving USB with its device found, the
// second when a send port never opens.
const QString CablePull = QStringLiteral("Remove a cable after you finished this software.");
const QString PortInUse = QStringLiteral("COM port has already been used with others.");

// Adds a temporary folder for the port-names file and a recorder for the message boxes shown while
// a test runs.
class LinkDialogsTest : public SerialMainFormFixture {
 protected:
  void SetUp() override {
    SerialMainFormFixture::SetUp();
    // Points the form at the temporary folder so the names grid and the send-port list read and
    // write this test's ComPortName.bin.
    options.portNamesFolder = names.path();
  }
  // Raw bytes of the settings file, compared before and after to show that a dialog wrote nothing;
  // empty when the file cannot be opened.
  QByteArray settingsBytes() const {
    QFile file(settingsFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  QString portNamesFile() const { return QDir(names.path()).filePath(QStringLiteral("ComPortName.bin")); }

  QTemporaryDir names;
  serialtest::RecordingBoxes boxes;
};

// A stored 20 lies above the controls' top of 15: the slider and edit show 15, the raw reader
// still returns 20, and OK writes 15 back, so one confirm replaces the out-of-range value.
TEST_F(LinkDialogsTest, NeedleCountOutsideTheControlsShowsFifteenAndOthersReadItRaw) {
  store(QStringLiteral("NDLSPEC/NdlNumber"), QStringLiteral("20"));
  auto form = makeForm();
  TfrmModeSetting dialog(*form);
  EXPECT_EQ(dialog.tbNeedleType->value(), 15);
  EXPECT_EQ(dialog.edNeedleType->text(), QStringLiteral("15"));
  EXPECT_EQ(S::readNeedleCount(form->linkSettings()), 20);
  EXPECT_EQ(S::readNeedleCountForControls(form->linkSettings()), 15);
  dialog.btnModSetOk->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(stored(QStringLiteral("NDLSPEC/NdlNumber")).toString(), QStringLiteral("15"));
}

TEST_F(LinkDialogsTest, NeedleEditTakesDigitsOnly) {
  // Each case types its strings in order into the needle edit and expects the slider value that
  // results.
  struct Case {
    std::vector<QString> typed;
    int shown;
  };
  // From the cases: 3 is raised to 6 and 99 lowered to 15; '1a' is refused and the earlier 12
  // stays.
  const Case cases[] = {
      {{QStringLiteral("3")}, 6},
      {{QStringLiteral("12"), QStringLiteral("1a")}, 12},
      {{QStringLiteral("99")}, 15},
      {{QStringLiteral("8"), QStringLiteral("")}, 8},  // an empty edit is left alone
  };
  auto form = makeForm();
  for (const Case& c : cases) {
    TfrmModeSetting dialog(*form);
    for (const QString& text : c.typed) {
      dialog.edNeedleType->setText(text);
      // setText alone does not emit editingFinished, so the test emits it to make the dialog read
      // the edit.
      emit dialog.edNeedleType->editingFinished();
    }
    EXPECT_EQ(dialog.tbNeedleType->value(), c.shown) << c.typed.back().toStdString();
    // The text is compared only when the last input was not empty, since an empty edit is not
    // rewritten.
    if (!c.typed.back().isEmpty()) {
      EXPECT_EQ(dialog.edNeedleType->text(), QString::number(c.shown));
    }
    dialog.btnModSetOk->click();
    // Each case's OK overwrites the same stored needle count, so only the current case's value is
    // checked.
    EXPECT_EQ(stored(QStringLiteral("NDLSPEC/NdlNumber")).toInt(), c.shown);
  }
}

TEST_F(LinkDialogsTest, CancelLeavesSettingsAndTheRunningProgramAsTheyWere) {
  // CommMethod 2 with ComType 1 starts the form in Multi mode.
  store(QStringLiteral("METHODCOMM/CommMethod"), QStringLiteral("2"));
  store(QStringLiteral("COMTYPE/ComType"), QStringLiteral("1"));
  auto form = makeForm();
  ASSERT_TRUE(form->IsMultiConnection());
  const QByteArray before = settingsBytes();
  TfrmModeSetting dialog(*form);
  EXPECT_TRUE(dialog.ModeMulti->isChecked());
  // Choosing RS-232C forces Single mode and disables the USB-COM box inside the dialog only; the
  // form stays in Multi until OK.
  dialog.CommRs232c->click();
  EXPECT_TRUE(dialog.ModeSingle->isChecked());
  EXPECT_FALSE(dialog.UsbComBox->isEnabled());
  EXPECT_TRUE(form->IsMultiConnection());
  dialog.btnModeSetCancel->click();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_TRUE(form->IsMultiConnection());
  EXPECT_EQ(settingsBytes(), before);
}

TEST_F(LinkDialogsTest, NoComPortChosenKeepsTheStoredOne) {
  store(QStringLiteral("METHODCOMM/CommMethod"), QStringLiteral("2"));
  store(QStringLiteral("USBCOMPORT/UsbComNumber"), QStringLiteral("7"));
  auto form = makeForm();
  TfrmModeSetting dialog(*form);
  // The stored 7 shows as COM8: the stored number is the port number less one.
  EXPECT_EQ(dialog.UsbComBox->currentText(), QStringLiteral("COM8"));
  // Index -1 leaves no port chosen; OK then keeps the stored 7 rather than writing an empty or
  // negative number.
  dialog.UsbComBox->setCurrentIndex(-1);
  dialog.btnModSetOk->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(stored(QStringLiteral("USBCOMPORT/UsbComNumber")).toString(), QStringLiteral("7"));
}

TEST_F(LinkDialogsTest, OkStoresEveryChoiceAndTheWindowFollows) {
  auto form = makeForm();
  TfrmModeSetting dialog(*form);
  dialog.TypePast->click();
  dialog.BorerYes->click();
  dialog.CommUsbCom->click();
  dialog.ModeMulti->click();
  EXPECT_TRUE(dialog.EntryMachineList->isEnabled());
  // Index 3 is stored as '3' below, the zero-based number the combo shows as COM4.
  dialog.UsbComBox->setCurrentIndex(3);
  dialog.btnModSetOk->click();
  EXPECT_EQ(stored(QStringLiteral("MACHINESETTING/MachineType")).toString(), QStringLiteral("PAST"));
  EXPECT_EQ(stored(QStringLiteral("BORER/BorerType")).toString(), QStringLiteral("1"));
  EXPECT_EQ(stored(QStringLiteral("COMTYPE/ComType")).toString(), QStringLiteral("1"));
  EXPECT_EQ(stored(QStringLiteral("METHODCOMM/CommMethod")).toString(), QStringLiteral("2"));
  EXPECT_EQ(stored(QStringLiteral("USBCOMPORT/UsbComNumber")).toString(), QStringLiteral("3"));
  // After OK the running form follows at once: Multi connection, USB-COM method and the one-way
  // machine state.
  EXPECT_TRUE(form->IsMultiConnection());
  EXPECT_EQ(form->CommMethod(), S::cmUsbCom);
  EXPECT_TRUE(form->windowState().oneWayMachine);
  // The port dialog is for RS-232C only.
  EXPECT_FALSE(form->control(MainControl::N232setting1)->isEnabled());
}

TEST_F(LinkDialogsTest, EntryGridCommitsTheNamesWhenItIsLeft) {
  store(QStringLiteral("METHODCOMM/CommMethod"), QStringLiteral("2"));
  store(QStringLiteral("COMTYPE/ComType"), QStringLiteral("1"));
  auto form = makeForm();
  TfrmModeSetting dialog(*form);
  dialog.show();
  ASSERT_TRUE(dialog.EntryMachineList->isEnabled());
  // Pressing Entry shows the names grid and disables OK and Cancel until it is pressed again.
  dialog.EntryMachineList->click();
  ASSERT_TRUE(dialog.StringGrid_ComList->isVisible());
  EXPECT_FALSE(dialog.btnModSetOk->isEnabled());
  EXPECT_FALSE(dialog.btnModeSetCancel->isEnabled());
  // Grid row n holds COM n+1, while the table read from the file is indexed by port number, so
  // grid row 0 is table[1].
  EXPECT_EQ(dialog.StringGrid_ComList->item(4, 0)->text(), QStringLiteral("COM5"));
  // 'A B' loses its space and then clashes with the 'AB' in the next row; the second copy of each
  // name, here and in the Japanese pair, gets '(2)'.
  dialog.StringGrid_ComList->item(0, 1)->setText(QStringLiteral("A B"));
  dialog.StringGrid_ComList->item(1, 1)->setText(QStringLiteral("AB"));
  dialog.StringGrid_ComList->item(2, 1)->setText(QStringLiteral("\u30DF\u30B7\u30F3"));
  dialog.StringGrid_ComList->item(3, 1)->setText(QStringLiteral("\u30DF\u30B7\u30F3"));
  // Until the grid is left the names stay as typed.
  EXPECT_FALSE(QFileInfo::exists(portNamesFile()) && ComPortNames::read(portNamesFile().toStdString()).table[1] == u"A B");
  // Leaving the grid writes the cleaned names to the file and shows the renamed entry back in the
  // grid.
  dialog.EntryMachineList->click();
  EXPECT_FALSE(dialog.StringGrid_ComList->isVisible());
  EXPECT_TRUE(dialog.btnModSetOk->isEnabled());
  const auto table = ComPortNames::read(portNamesFile().toStdString()).table;
  EXPECT_EQ(table[1], u"AB");
  EXPECT_EQ(table[2], u"AB(2)");
  EXPECT_EQ(table[3], u"\u30DF\u30B7\u30F3");
  EXPECT_EQ(table[4], u"\u30DF\u30B7\u30F3(2)");
  EXPECT_EQ(dialog.StringGrid_ComList->item(1, 1)->text(), QStringLiteral("AB(2)"));
}

// "Entry" widens the dialog by the grid's 320 pixels; pressed again, the dialog is as wide as
// before.
TEST_F(LinkDialogsTest, EntryGridWidensTheDialogAndGivesTheWidthBack) {
  store(QStringLiteral("METHODCOMM/CommMethod"), QStringLiteral("2"));
  store(QStringLiteral("COMTYPE/ComType"), QStringLiteral("1"));
  auto form = makeForm();
  TfrmModeSetting dialog(*form);
  dialog.show();
  // Lets the shown dialog settle its geometry before the width is read; each click is followed the
  // same way.
  QCoreApplication::processEvents();
  const int narrow = dialog.width();
  dialog.EntryMachineList->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(dialog.width(), narrow + 320);
  dialog.EntryMachineList->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(dialog.width(), narrow);
}

TEST_F(LinkDialogsTest, OptionsCommandFreesThePortAndStartsTheWatchAgain) {
  auto form = makeForm();
  // Marks the fixture's connection open so freeing the port has something to close.
  connection.portOpen = true;
  const int closes = connection.portCloses;
  bool closedWhenShown = false;
  QTimer watcher;
  // A zero-interval timer runs inside the dialog's modal loop: it records whether the port was
  // closed and the watch stopped when the dialog came up, then rejects it so trigger returns.
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    if (auto* dialog = qobject_cast<TfrmModeSetting*>(QApplication::activeModalWidget())) {
      closedWhenShown = !connection.portOpen && !form->tmComWatch->isActive();
      dialog->reject();
    }
  });
  watcher.start(0);
  form->control(MainControl::Setting3)->trigger();
  EXPECT_TRUE(closedWhenShown);
  // Exactly one close, and the watch timer is running again after the dialog.
  EXPECT_EQ(connection.portCloses, closes + 1);
  EXPECT_TRUE(form->tmComWatch->isActive());
}

TEST_F(LinkDialogsTest, UsbWithoutItsDeviceKeepsTheDialogOpenAndWritesNothing) {
  // An empty device root, so the USB choice finds no device.
  TempFolder root;  // no device in it
  store(QStringLiteral("USBDEVICE/DeviceRoot"), QString::fromStdString(root.path().string()));
  auto form = makeForm();
  const QByteArray before = settingsBytes();
  TfrmModeSetting dialog(*form);
  // open shows the dialog without blocking, so its visibility after OK can be checked.
  dialog.open();
  dialog.CommUsb->click();
  dialog.edNeedleType->setText(QStringLiteral("9"));
  emit dialog.edNeedleType->editingFinished();
  // OK with USB and no device refuses: the dialog stays open with result 0, the radio goes back to
  // RS-232C, the typed 9 is not stored and the form keeps RS-232C.
  dialog.btnModSetOk->click();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), 0);
  EXPECT_TRUE(dialog.CommRs232c->isChecked());
  EXPECT_EQ(settingsBytes(), before);
  EXPECT_EQ(form->CommMethod(), S::cmRs232c);
  dialog.reject();
}

TEST_F(LinkDialogsTest, LeavingUsbWithTheDeviceFoundClosesItsPipesAndTellsToRemoveTheCable) {
  TempFolder root;
  UsbMachine device;
  // A simulated USB machine plugged under the root; CommMethod 1 makes the form start on a USB
  // link to it.
  ASSERT_FALSE(device.plug(usbtest::qpath(root / "machine1")).has_value());
  options.connection = nullptr;
  options.makeConnection = makeMachineConnection;
  store(QStringLiteral("METHODCOMM/CommMethod"), QStringLiteral("1"));
  store(QStringLiteral("USBDEVICE/DeviceRoot"), usbtest::qpath(root.path()));
  auto form = makeForm();
  ASSERT_TRUE(dynamic_cast<UsbLink&>(form->connection()).isUp());
  TfrmModeSetting dialog(*form);
  dialog.CommRs232c->click();
  // Switching to RS-232C stores method 0, puts a serial link in place of the USB one and closes
  // the USB pipes; the device sees the closing asynchronously, hence the wait.
  dialog.btnModSetOk->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(stored(QStringLiteral("METHODCOMM/CommMethod")).toString(), QStringLiteral("0"));
  ASSERT_NE(dynamic_cast<SerialLink*>(&form->connection()), nullptr);
  EXPECT_TRUE(linktest::waitFor([&] { return device.pcClosings() > 0; }));
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, CablePull);
  EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("INFORMATION"));
  // The receive panel is hidden and the port watch restarted for the serial link.
  EXPECT_FALSE(form->pnlReceive->isVisible());
  EXPECT_TRUE(form->tmComWatch->isActive());
}

TEST_F(LinkDialogsTest, CommunicationSelectReplacesStoredValuesOutsideItsChoices) {
  struct Case {
    const char* method;
    const char* usbCom;
    const char* checked;
    int comIndex;
    const char* methodAfter;
    const char* usbComAfter;
  };
  // Each case gives the stored method and USB-COM number, the radio and combo index the dialog
  // should show, and what it stores on opening. A USB-COM number of 35 or -1 becomes 0. Method 7
  // falls back to RS-232C, stored as 0, and the 4 survives.
  const Case cases[] = {
      {"2", "35", "USB-COM", 0, "2", "0"},
      {"7", "4", "RS232C", 4, "0", "4"},
      {"1", "-1", "USB", 0, "1", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    store(QStringLiteral("METHODCOMM/CommMethod"), QLatin1String(c.method));
    store(QStringLiteral("USBCOMPORT/UsbComNumber"), QLatin1String(c.usbCom));
    // The dialog runs on its own store over the same settings file, with no main form.
    auto settings = QtSettingsStore::forFile(settingsFile());
    TfrmFromNowOn dialog(*settings, nullptr);
    QRadioButton* checked = nullptr;
    for (QRadioButton* button : {dialog.CommRs232c, dialog.CommUsb, dialog.CommUsbCom})
      if (button->isChecked()) checked = button;
    ASSERT_NE(checked, nullptr);
    EXPECT_EQ(checked->text(), QLatin1String(c.checked));
    EXPECT_EQ(dialog.UsbComBox2->currentIndex(), c.comIndex);
    // The port combo is enabled only when USB-COM is the checked method.
    EXPECT_EQ(dialog.UsbComBox2->isEnabled(), std::string(c.checked) == "USB-COM");
    // Stored on opening, before any OK.
    EXPECT_EQ(stored(QStringLiteral("METHODCOMM/CommMethod")).toString(), QLatin1String(c.methodAfter));
    EXPECT_EQ(stored(QStringLiteral("USBCOMPORT/UsbComNumber")).toString(), QLatin1String(c.usbComAfter));
    // The 'from now on' box starts ticked in every case.
    EXPECT_TRUE(dialog.cbFronOnNow->isChecked());
  }
}

TEST_F(LinkDialogsTest, CommunicationSelectClosesOnlyByOkAndComesAgainWhileTheBoxIsCleared) {
  int shown = 0;
  bool tick = false;
  // Hook called while the form is built; it drives the first-start dialog.
  options.firstStartDialog = [&](TMainForm& form) {
    ++shown;
    TfrmFromNowOn dialog(form.linkSettings(), &form);
    dialog.show();
    // No close button, and Escape does not close it: only OK does.
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    // tick decides the stored cbFromNowOn: cleared, stored as 0, makes the dialog come again at
    // the next start; ticked stops it.
    dialog.cbFronOnNow->setChecked(tick);
    dialog.CommUsbCom->click();
    dialog.UsbComBox2->setCurrentIndex(2);
    dialog.btnOk->click();
    EXPECT_FALSE(dialog.isVisible());
  };
  // Builds the form and drops it at once; only the start-up dialog matters here.
  makeForm().reset();
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(stored(QStringLiteral("FROMNOWON/cbFromNowOn")).toString(), QStringLiteral("0"));
  EXPECT_EQ(stored(QStringLiteral("METHODCOMM/CommMethod")).toString(), QStringLiteral("2"));
  EXPECT_EQ(stored(QStringLiteral("USBCOMPORT/UsbComNumber")).toString(), QStringLiteral("2"));
  tick = true;
  // The second start shows the dialog again because the box was stored cleared; this run ticks it,
  // so the third start shows nothing.
  makeForm().reset();
  EXPECT_EQ(shown, 2);
  makeForm().reset();
  EXPECT_EQ(shown, 2);
}

TEST_F(LinkDialogsTest, FirstStartChoiceIsTheLinkThatStarts) {
  TempFolder lines;
  options.connection = nullptr;
  options.makeConnection = makeMachineConnection;
  // COM3 is mapped to a path; index 2 in the dialog below picks COM3, so the link is built on that
  // device.
  store(QStringLiteral("PORTMAP/COM3"), QString::fromStdString((lines / "adapter").string()));
  options.firstStartDialog = [](TMainForm& form) {
    TfrmFromNowOn dialog(form.linkSettings(), &form);
    dialog.CommUsbCom->click();
    dialog.UsbComBox2->setCurrentIndex(2);
    dialog.btnOk->click();
  };
  auto form = makeForm();
  auto* serial = dynamic_cast<SerialLink*>(&form->connection());
  ASSERT_NE(serial, nullptr);
  EXPECT_EQ(serial->line().method, S::cmUsbCom);
  EXPECT_EQ(serial->line().device, (lines / "adapter").string());
  // The baud is the fixed USB-COM rate, not a stored one.
  EXPECT_EQ(serial->line().baud, S::UsbComBaud);
}

TEST_F(LinkDialogsTest, PortSettingStoresPortAndRateAndTheLinkTakesThem) {
  TempFolder lines;
  options.connection = nullptr;
  options.makeConnection = makeMachineConnection;
  store(QStringLiteral("PORTMAP/COM2"), QString::fromStdString((lines / "two").string()));
  store(QStringLiteral("RATESETTING/SpeedBaud"), QStringLiteral("1200"));
  auto form = makeForm();
  {
    // First dialog: a stored 1200 is not among the rates.
    TcommSettingForm dialog(*form);
    // A stored rate outside the choices shows none and is stored again unchanged.
    EXPECT_EQ(dialog.bauds->checkedButton(), nullptr);
    EXPECT_EQ(dialog.ports->checkedId(), 1);
    dialog.btnCommSetOk->click();
    EXPECT_EQ(stored(QStringLiteral("RATESETTING/SpeedBaud")).toString(), QStringLiteral("1200"));
  }
  TcommSettingForm dialog(*form);
  // Six rate choices.
  EXPECT_EQ(dialog.baudRadioGroup->findChildren<QRadioButton*>().size(), 6);
  // Button ids are the port number and the rate itself.
  dialog.ports->button(2)->click();
  dialog.bauds->button(115200)->click();
  dialog.btnCommSetOk->click();
  EXPECT_EQ(stored(QStringLiteral("PORTSETTING/PortNumber")).toString(), QStringLiteral("2"));
  EXPECT_EQ(stored(QStringLiteral("RATESETTING/SpeedBaud")).toString(), QStringLiteral("115200"));
  // The form's serial link now uses the new port's mapped device and the chosen rate.
  auto& serial = dynamic_cast<SerialLink&>(form->connection());
  EXPECT_EQ(serial.line().device, (lines / "two").string());
  EXPECT_EQ(serial.line().baud, 115200);
}

TEST_F(LinkDialogsTest, PortsPresentAreListedByNumberWithTheirNames) {
  TempFolder devices;
  // The file c5 exists but is mapped to COM40 below; COM7 points at a missing file.
  for (const char* name : {"c12", "c3", "c1", "c5"}) writeBytes(devices / name, "");
  store(QStringLiteral("PORTMAP/COM12"), QString::fromStdString((devices / "c12").string()));
  store(QStringLiteral("PORTMAP/COM3"), QString::fromStdString((devices / "c3").string()));
  store(QStringLiteral("PORTMAP/COM1"), QString::fromStdString((devices / "c1").string()));
  store(QStringLiteral("PORTMAP/COM40"), QString::fromStdString((devices / "c5").string()));
  // COM7's file is missing, so it is left out of the list; presence follows the mapped path, not
  // the port number.
  store(QStringLiteral("PORTMAP/COM7"), QString::fromStdString((devices / "missing").string()));
  store(QStringLiteral("METHODCOMM/CommMethod"), QStringLiteral("2"));
  ComPortNames::Table names;
  names[3] = u"M3";
  // write returns an empty string on success.
  ASSERT_EQ(ComPortNames::write(portNamesFile().toStdString(), names), "");
  auto form = makeForm();
  TCom_Setting dialog(*form);
  QStringList items;
  for (int i = 0; i < dialog.ComboBox_Port->count(); ++i) items << dialog.ComboBox_Port->itemText(i);
  QStringList ours;
  // Only the test's ports are compared; any other item the list holds is ignored.
  for (const QString& item : items)
    if (item.startsWith(QLatin1String("COM1 ")) || item.startsWith(QLatin1String("COM3 ")) ||
        item.startsWith(QLatin1String("COM12 ")) || item.startsWith(QLatin1String("COM40 ")) ||
        item.startsWith(QLatin1String("COM7 ")))
      ours << item;
  // Sorted by number, not as text (COM12 after COM3), each as 'COMn : name' with the name taken
  // from the table by port number, empty when none.
  EXPECT_EQ(ours, (QStringList{QStringLiteral("COM1 : "), QStringLiteral("COM3 : M3"), QStringLiteral("COM12 : "),
                               QStringLiteral("COM40 : ")}));
  QStringList bauds;
  for (int i = 0; i < dialog.ComboBox_Baudrate->count(); ++i) bauds << dialog.ComboBox_Baudrate->itemText(i);
  EXPECT_EQ(bauds, (QStringList{"4800 bps", "9600 bps", "19200 bps", "38400 bps", "57600 bps", "115200 bps",
                                "240000 bps"}));
  // 38400 bps is the rate preselected here.
  EXPECT_EQ(dialog.ComboBox_Baudrate->currentText(), QStringLiteral("38400 bps"));
}

TEST_F(LinkDialogsTest, StoredPortIsPreselectedOnlyWhenPresent) {
  TempFolder devices;
  writeBytes(devices / "c5", "");
  store(QStringLiteral("METHODCOMM/CommMethod"), QStringLiteral("2"));
  // A stored 4 means COM5, the port named M5.
  store(QStringLiteral("USBCOMPORT/UsbComNumber"), QStringLiteral("4"));
  ComPortNames::Table names;
  names[5] = u"M5";
  ASSERT_EQ(ComPortNames::write(portNamesFile().toStdString(), names), "");
  auto form = makeForm();
  // Same form, two dialogs: the mapping changes between them and each dialog checks presence when
  // it is built.
  for (const bool present : {true, false}) {
    SCOPED_TRACE(present);
    store(QStringLiteral("PORTMAP/COM5"),
          QString::fromStdString((devices / (present ? "c5" : "gone")).string()));
    TCom_Setting dialog(*form);
    EXPECT_EQ(dialog.ComboBox_Port->currentText(), present ? QStringLiteral("COM5 : M5") : QString());
  }
}

TEST_F(LinkDialogsTest, SendStoresThePortAndRateCancelNothing) {
  TempFolder devices;
  writeBytes(devices / "c9", "");
  store(QStringLiteral("PORTMAP/COM9"), QString::fromStdString((devices / "c9").string()));
  store(QStringLiteral("METHODCOMM/CommMethod"), QStringLiteral("2"));
  // The stored 20 is replaced only when a port is confirmed.
  store(QStringLiteral("USBCOMPORT/UsbComNumber"), QStringLiteral("20"));
  auto form = makeForm();
  {
    const QByteArray before = settingsBytes();
    TCom_Setting dialog(*form);
    dialog.Cancel->click();
    EXPECT_FALSE(dialog.SendPortConfirmed());
    EXPECT_EQ(settingsBytes(), before);
  }
  {
    // No port chosen: Send stays open and stores nothing.
    const QByteArray before = settingsBytes();
    TCom_Setting dialog(*form);
    dialog.open();
    // With no port chosen, OK keeps the dialog open and stores nothing.
    dialog.ComboBox_Port->setCurrentIndex(-1);
    dialog.OK->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.SendPortConfirmed());
    EXPECT_EQ(settingsBytes(), before);
    dialog.reject();
  }
  TCom_Setting dialog(*form);
  dialog.ComboBox_Port->setCurrentIndex(dialog.ComboBox_Port->findText(QStringLiteral("COM9 : ")));
  // Index 6 is the last rate, 240000 bps.
  dialog.ComboBox_Baudrate->setCurrentIndex(6);
  dialog.OK->click();
  EXPECT_TRUE(dialog.SendPortConfirmed());
  // COM9 is stored as 8, the port number less one; the rate is stored as a bare number.
  EXPECT_EQ(stored(QStringLiteral("USBCOMPORT/UsbComNumber")).toString(), QStringLiteral("8"));
  EXPECT_EQ(stored(QStringLiteral("RATESETTING/SpeedBaud")).toString(), QStringLiteral("240000"));
}

TEST_F(LinkDialogsTest, PortChoiceCancelledOrChosen) {
  for (const bool send : {false, true}) {
    SCOPED_TRACE(send);
    // The hook stands for the port choice: the main window is at half opacity while it runs, and
    // its return value decides Chosen or Cancelled.
    options.portChoice.selectPort = [send](TMainForm& form) {
      EXPECT_NEAR(form.windowOpacity(), 0.5, 0.01);
      return send;
    };
    auto form = makeForm();
    connection.portOpen = true;
    const int closes = connection.portCloses;
    // Either way the port is closed once beforehand, the watch restarted, the opacity back to full
    // and no box shown.
    EXPECT_EQ(ChooseSendPort(*form), send ? PortChoice::Chosen : PortChoice::Cancelled);
    EXPECT_EQ(connection.portCloses, closes + 1);
    EXPECT_TRUE(form->tmComWatch->isActive());
    EXPECT_DOUBLE_EQ(form->windowOpacity(), 1.0);
    EXPECT_TRUE(boxes.boxes.empty());
  }
}

TEST_F(LinkDialogsTest, PortThatStaysClosedIsTriedForFiveSecondsThenTold) {
  options.connection = nullptr;
  options.makeConnection = makeMachineConnection;
  // A path that cannot exist, so every try to open COM1 fails.
  store(QStringLiteral("PORTMAP/COM1"), QStringLiteral("/nonexistent/zorvo-port"));
  options.portChoice.selectPort = [](TMainForm&) { return true; };
  // The driver fakes the retry timers and counts how often they fire.
  serialtest::PortChoiceDriver driver(options.portChoice);
  auto form = makeForm();
  EXPECT_EQ(ChooseSendPort(*form), PortChoice::PortInUse);
  // Tries at 0, 0.5, ... 5 s: ten waits of half a second between them.
  EXPECT_EQ(driver.fired, 10);
  for (const auto& start : driver.timers.starts) EXPECT_EQ(start.interval, 500ms);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("ERROR"));
  EXPECT_EQ(boxes.boxes[0].text, PortInUse);
  EXPECT_TRUE(form->tmComWatch->isActive());
}

// "Port Setting" while a send is still writing: the machine's end stops reading, so the
// writes stay queued.
class PortFreeingTest : public LinkDialogsTest {
 protected:
  void SetUp() override {
    LinkDialogsTest::SetUp();
    // Starts the socat pair; COM1 is mapped to its pc end and the form builds a real link on it.
    ASSERT_TRUE(pair.start());
    options.connection = nullptr;
    options.makeConnection = makeMachineConnection;
    store(QStringLiteral("PORTMAP/COM1"), QString::fromStdString((lines / "pc").string()));
  }
  // Opens the port and queues blocks; with the machine's end stopped they stay queued.
  void queueWrites(TMainForm& form, bool stopMachine, int blocks) {
    // Calling the watch timer's handler directly opens the port.
    form.tmComWatchTimer();
    ASSERT_TRUE(form.IsPortOpen());
    // SIGSTOP halts the pair, leaving nothing reading the other end, so the 4096-byte blocks stay
    // queued.
    if (stopMachine) pair.signal(SIGSTOP);
    for (int i = 0; i < blocks; ++i) form.connection().send(Bytes(4096, 0x55));
    ASSERT_TRUE(form.connection().writesPending());
  }

  TempFolder lines;
  linktest::SocatPair pair{lines / "pc", lines / "machine"};
};

TEST_F(PortFreeingTest, LimitOnTheClockLeavesThePortOpen) {
  serialtest::PortChoiceDriver driver(options.portChoice);
  auto form = makeForm();
  queueWrites(*form, true, 64);
  // With the writes stuck, freeing gives up when the driver's clock reaches 3 s: false, port still
  // open and the watch not restarted.
  EXPECT_FALSE(FreePortForDialog(*form));
  EXPECT_EQ(driver.clock.now.time_since_epoch(), 3000ms);
  EXPECT_TRUE(form->IsPortOpen());
  EXPECT_FALSE(form->tmComWatch->isActive());
  // Resumes the pair so it can be shut down.
  pair.signal(SIGCONT);
}

TEST_F(PortFreeingTest, EndOfTheWritesClosesThePortBeforeTheLimit) {
  linktest::FakeClock clock;  // never moves: only the end of the writes can end the wait
  options.portChoice.clock = clock.clock();
  // The machine's end reads everything.
  QSerialPort machine(QString::fromStdString((lines / "machine").string()));
  ASSERT_TRUE(machine.open(QIODevice::ReadOnly));
  qint64 received = 0;
  // Counts every byte that reaches the machine's end.
  QObject::connect(&machine, &QSerialPort::readyRead, [&] { received += machine.readAll().size(); });
  auto form = makeForm();
  queueWrites(*form, false, 8);
  // Freeing returns true once the writes are done, all 8 blocks of 4096 bytes (32768), and the
  // port is then closed.
  EXPECT_TRUE(FreePortForDialog(*form));
  EXPECT_TRUE(linktest::waitFor([&] { return received == 8 * 4096; })) << "received " << received;
  EXPECT_FALSE(form->connection().writesPending());
  EXPECT_FALSE(form->IsPortOpen());
}

TEST_F(PortFreeingTest, PortSettingOpensAfterTheLimitWithThePortStillOpen) {
  serialtest::PortChoiceDriver driver(options.portChoice);
  auto form = makeForm();
  queueWrites(*form, true, 64);
  bool openWhenShown = false;
  bool shown = false;
  QTimer watcher;
  // Catches the Port Setting dialog from inside its modal loop, notes whether the port is open and
  // rejects it.
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    if (auto* dialog = qobject_cast<TcommSettingForm*>(QApplication::activeModalWidget())) {
      shown = true;
      openWhenShown = form->IsPortOpen();
      dialog->reject();
    }
  });
  watcher.start(0);
  // Port Setting waits for the writes up to the limit, then shows anyway with the port still open;
  // after it closes the watch runs again.
  form->N232setting1Click();
  EXPECT_TRUE(shown);
  EXPECT_TRUE(openWhenShown);
  EXPECT_TRUE(form->tmComWatch->isActive());
  pair.signal(SIGCONT);
}

}  // namespace
