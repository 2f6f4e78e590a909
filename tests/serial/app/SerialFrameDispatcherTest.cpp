/*
 * Tests SerialFrameDispatcher by feeding it frames built with machineFrame and the page helpers
 * below, then checking the boxes, signals, cursor, sent requests and stored values. The fixture
 * routes every outgoing frame into `sent` through a sender that returns `sendResult`, so a test
 * can make sending fail before it feeds a frame. Boxes are posted rather than shown inside
 * dispatch(), so the tests that check boxes read them through boxesShown(), which first runs the
 * event loop until none are pending. TearDown drains leftover boxes and pops every override
 * cursor, so one test's state does not leak into the next.
 */
#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/widgets/MachineErrorTexts.h"
#include "serial/app/SerialFrameDispatcher.h"
#include "tests/serial/app/SerialFrameSupport.h"
#include "tests/support/FormTestSupport.h"

// The serial program's dispatcher: machine errors and their boxes, the machine state, the
// paged pattern list, the frame check's values and the order of frames around a handler
// that waits.

namespace {

using serialtest::machineFrame;
using serialtest::RecordedBox;
using serialtest::RecordingBoxes;
using Icon = MessageBoxKind::Icon;

// A one-byte string holding 0xFF, appended to two-letter commands such as "PI" and "PH" to fill
// the three-character command field.
const std::string FF = "\xFF";

// The request for the next page, as the machine expects it.
const Bytes NextPageRequest{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 'U', '<', 'U', 'R', 0x05, 0x00, 'R', 'D', 0xFF, 0x0D, 0x00};

// Runs the event loop until every posted box has been shown and closed.
void drainBoxes() { ASSERT_TRUE(formtest::waitFor([] { return PostedBoxCount() == 0; })); }

// An 'E' frame whose byte 10 is the code.
Bytes errorFrame(std::uint8_t code) { return machineFrame('E', "ERR", {0, code}); }

// One 16-byte page entry: number, 8-byte name, stitch count (24 bits), one spare byte and the
// two bytes that must be 0.
Bytes pageEntry(std::uint16_t number, const char (&name)[9], std::uint32_t stitches, std::uint8_t mustBeZero = 0) {
  // The pattern number goes low byte first, e.g. 300 = 0x012C gives 0x2C then 0x01; bits above 16
  // cannot occur in a uint16_t.
  Bytes entry{static_cast<std::uint8_t>(number & 0xFF), static_cast<std::uint8_t>(number >> 8)};
  // Exactly eight name bytes are copied, so a name with embedded NULs such as "ROSE\0\0\0\0" keeps
  // them in the entry.
  for (int i = 0; i < 8; ++i) entry.push_back(static_cast<std::uint8_t>(name[i]));
  // Stitch count low byte first over three bytes, e.g. 0x123456 gives 0x56, 0x34, 0x12; anything
  // above 24 bits is dropped.
  entry.push_back(static_cast<std::uint8_t>(stitches & 0xFF));
  entry.push_back(static_cast<std::uint8_t>((stitches >> 8) & 0xFF));
  entry.push_back(static_cast<std::uint8_t>((stitches >> 16) & 0xFF));
  // The spare byte gets a non-zero value, and the tests still expect such entries to be accepted.
  entry.push_back(0x5A);
  // Byte 14 of the entry; passing 1 here is how BadPagesEndTheCollectionWithTheMessage makes an
  // entry the dispatcher must reject. With byte 15 the entry is 2 + 8 + 3 + 1 + 1 + 1 = 16 bytes.
  entry.push_back(mustBeZero);
  entry.push_back(0);
  return entry;
}

// M "PPM": bytes 9-10 the current pattern, 11 the last page, 12 this page, then the entries.
Bytes page(std::uint8_t number, std::uint8_t last, const std::vector<Bytes>& entries, bool terminated = true) {
  // The first two values set the current pattern to 1. Note the order: the last page comes before
  // this page's number, the reverse of the function's parameters.
  Bytes values{1, 0, last, number};
  for (const Bytes& entry : entries) values.insert(values.end(), entry.begin(), entry.end());
  // Sixteen zero bytes form an empty entry that closes the list;
  // APageRunningToItsEndWithoutATerminatorEndsThere covers the page without it.
  if (terminated) values.insert(values.end(), 16, 0);
  return machineFrame('M', "PPM", values);
}

class SerialDispatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every frame the dispatcher sends is recorded, and the call reports whatever sendResult holds
    // at that moment.
    dispatcher.setSender([this](const Bytes& frame) {
      sent.push_back(frame);
      return sendResult;
    });
  }
  void TearDown() override {
    // A box posted near the end of a test would otherwise be shown, and recorded, during the next
    // one.
    drainBoxes();
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  }

  // Calls dispatch() directly, so anything the dispatcher does synchronously has happened when
  // feed() returns.
  void feed(const Bytes& frame) { dispatcher.dispatch(frame); }
  std::vector<RecordedBox> boxesShown() {
    // Draining first is required: the dispatcher only posts boxes, so the list is empty until the
    // event loop has run.
    drainBoxes();
    return boxes.boxes;
  }
  // True only while a wait cursor is on top of the override stack, which the page collection sets
  // while it waits for the next page.
  static bool busyCursor() {
    return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
  }

  // Declared before the dispatcher, so it is constructed before it and destroyed after it.
  RecordingBoxes boxes;
  SerialFrameDispatcher dispatcher;
  std::vector<Bytes> sent;
  // The sender succeeds unless a test changes this before feeding.
  TSendResult sendResult = srOk;
};

}  // namespace

TEST_F(SerialDispatcherTest, AnErrorFrameShowsItsCodeAndTextPaddedToSeven) {
  const struct {
    const char* what;
    Bytes frame;
    const char* text;
  } cases[] = {
      {"code 0", errorFrame(0), "E-???  Default error"},
      {"code 20", errorFrame(20), "E-20   Needle detect"},
      {"code 3, no text", errorFrame(3), "E-3    "},
      {"code 21", errorFrame(21), "E-21   Needle move"},
      {"code 22", errorFrame(22), "E-22   Needle move"},
      {"code 255, no text", errorFrame(255), "E-255  "},
      {"code 15", errorFrame(15), "E-15   Inverter trip"},
      {"L = 1: too short for the code", Bytes{'U', '>', 'U', 'E', 1, 0, 'E'}, "E-???  Default error"},
  };
  for (const auto& c : cases) {
    // A new dispatcher for each case, so errorDuringSend() starts false every time. It has no
    // sender, and no case here needs one.
    SerialFrameDispatcher fresh;
    QSignalSpy stops(&fresh, &SerialFrameDispatcher::usbSendStopRequested);
    QSignalSpy enables(&fresh, &SerialFrameDispatcher::sendEnableRequested);
    boxes.boxes.clear();
    EXPECT_FALSE(fresh.errorDuringSend());
    fresh.dispatch(c.frame);
    // Posted: nothing is shown from inside dispatch().
    EXPECT_TRUE(boxes.boxes.empty()) << c.what;
    EXPECT_TRUE(fresh.errorDuringSend()) << c.what;
    // Each error frame asks once to stop the USB send and once to enable sending.
    EXPECT_EQ(stops.count(), 1) << c.what;
    EXPECT_EQ(enables.count(), 1) << c.what;
    // Error frames use the Error icon with the caption "ERROR", unlike the plain notices, which
    // carry the program's title.
    const std::vector<RecordedBox> expected{{Icon::Error, QStringLiteral("ERROR"), QString::fromLatin1(c.text)}};
    EXPECT_EQ(boxesShown(), expected) << c.what;
  }
}

TEST_F(SerialDispatcherTest, TheErrorTextIsTheLoadedLanguagesAndUnknownCodesHaveNone) {
  QTemporaryDir folder;
  // The module is built from a one-entry translation of "SError15" into a temporary folder, so
  // only code 15's text changes.
  const QString module = folder.filePath(QStringLiteral("zorvolink.xxx"));
  ASSERT_TRUE(formtest::makeModule(formtest::translationSource({{"SError15", "Inverter trip", "Onduleur en défaut"}}),
                                   folder.filePath(QStringLiteral("zorvolink.xxx.ts")), module));
  QTranslator translator;
  ASSERT_TRUE(translator.load(module));
  QCoreApplication::installTranslator(&translator);
  feed(errorFrame(15));
  const auto shown = boxesShown();
  // Removed only after boxesShown() has drained the posted box, so the translation is in place for
  // as long as the box is pending.
  QCoreApplication::removeTranslator(&translator);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, QStringLiteral("E-15   Onduleur en défaut"));

  // The serial program's codes without a text add nothing; the LAN program names them.
  for (unsigned code : {3u, 5u, 19u, 23u, 100u, 107u, 144u, 189u, 223u, 255u}) {
    // With NoText an unknown code yields an empty string; the default call yields "undefinition".
    EXPECT_TRUE(machineErrorText(code, UnknownErrorCode::NoText).isEmpty()) << code;
    EXPECT_EQ(machineErrorText(code), QStringLiteral("undefinition")) << code;
  }
  // Code 0 keeps its text even with NoText, which is why the error box for code 0 reads "Default
  // error".
  EXPECT_EQ(machineErrorText(0, UnknownErrorCode::NoText), QStringLiteral("Default error"));
}

TEST_F(SerialDispatcherTest, MachineErrorAndColorChangeNotices) {
  feed(machineFrame('M', "DSE", {0x2C, 0x01}));  // 0x2C + 256 * 0x01 = 300
  feed(machineFrame('M', "DSS"));
  // The plain message box: the program's title "ZORVO-Link" as its caption.
  const std::vector<RecordedBox> expected{{Icon::Information, QStringLiteral("ZORVO-Link"), QStringLiteral("Machine error:300")},
                                          {Icon::Information, QStringLiteral("ZORVO-Link"), QStringLiteral("Color Change")}};
  EXPECT_EQ(boxesShown(), expected);
  // Only 'E' frames mark an error during send; these two notices do not.
  EXPECT_FALSE(dispatcher.errorDuringSend());
}

TEST_F(SerialDispatcherTest, StateRepliesAreReportedInEveryMode) {
  QSignalSpy states(&dispatcher, &SerialFrameDispatcher::machineStateReported);
  for (const bool remote : {false, true}) {
    // The same four frames are fed in each mode. DSN reports 0, DSM and DDD report 68, and DST
    // reports nothing, so eight frames give six reports.
    dispatcher.SetRemoteMode(remote);
    feed(machineFrame('M', "DSN"));
    feed(machineFrame('M', "DSM"));
    feed(machineFrame('M', "DDD"));
    feed(machineFrame('M', "DST"));
  }
  ASSERT_EQ(states.count(), 6);
  const int expected[] = {0, 68, 68, 0, 68, 68};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(states.at(i).at(0).toInt(), expected[i]) << i;
}

TEST_F(SerialDispatcherTest, PagesZeroOneTwoOfTwoAskTwiceThenHandOverTheWholeList) {
  dispatcher.SetRemoteMode(true);
  int handedOver = 0;
  std::vector<PatternListEntry> received;
  QObject panel;
  dispatcher.addReceiver(SerialRoute::PatternListPage, &panel, [&](const FrameView&) {
    ++handedOver;
    received = dispatcher.patternList();
  });

  // Page 0 of 2 must trigger exactly one request for the next page and raise the busy cursor.
  feed(page(0, 2, {pageEntry(1, "FLOWER01", 12345), pageEntry(2, "ROSE\0\0\0\0", 70000)}));
  EXPECT_EQ(sent, std::vector<Bytes>{NextPageRequest});
  EXPECT_TRUE(busyCursor());
  feed(page(1, 2, {pageEntry(300, "LEAF0003", 1)}));
  EXPECT_EQ(sent, (std::vector<Bytes>{NextPageRequest, NextPageRequest}));
  // Nothing is handed over until the last page has arrived.
  EXPECT_EQ(handedOver, 0);
  feed(page(2, 2, {pageEntry(301, "LEAF0004", 0x123456)}));
  // After page 2 of 2 no further request goes out and the busy cursor is gone.
  EXPECT_EQ(sent.size(), 2u);
  EXPECT_FALSE(busyCursor());
  ASSERT_EQ(handedOver, 1);
  const std::vector<PatternListEntry> expected{
      {1, "FLOWER01", 12345}, {2, "ROSE    ", 70000}, {300, "LEAF0003", 1}, {301, "LEAF0004", 0x123456}};
  EXPECT_EQ(received, expected);
  EXPECT_TRUE(boxesShown().empty());

  // A new first page starts the list again.
  feed(page(0, 0, {pageEntry(9, "ONLY0009", 9)}));
  EXPECT_EQ(handedOver, 2);
  EXPECT_EQ(dispatcher.patternList(), (std::vector<PatternListEntry>{{9, "ONLY0009", 9}}));
}

TEST_F(SerialDispatcherTest, OutsideRemoteModeTheCompleteListStaysHere) {
  int handedOver = 0;
  QObject panel;
  dispatcher.addReceiver(SerialRoute::PatternListPage, &panel, [&](const FrameView&) { ++handedOver; });
  // The list is stored, but outside remote mode no receiver is called. With last page 0, no
  // request is due either.
  feed(page(0, 0, {pageEntry(5, "DESIGN05", 50)}));
  EXPECT_EQ(handedOver, 0);
  EXPECT_EQ(dispatcher.patternList().size(), 1u);
  EXPECT_TRUE(sent.empty());
}

TEST_F(SerialDispatcherTest, BadPagesEndTheCollectionWithTheMessage) {
  const std::vector<RecordedBox> message{
      {Icon::Information, QStringLiteral("ERROR"), QStringLiteral("It could not get data.")}};
  // An entry of 10 bytes where 16 belong: the payload ends inside it.
  Bytes cut = page(1, 1, {pageEntry(7, "SEVEN007", 7)}, false);
  // Dropping six bytes leaves 10 of the entry's 16, since no terminator was added.
  cut.resize(cut.size() - 6);
  // Byte 4 is rewritten to count everything after the first six bytes, so the length matches the
  // cut frame and only the entry is short.
  cut[4] = static_cast<std::uint8_t>(cut.size() - 6);
  // The length field says less than was received: the page ends at its payload.
  Bytes shortPayload = page(1, 1, {pageEntry(7, "SEVEN007", 7)}, false);
  // The length field is one less than what was sent, so the entry's last byte lies outside the
  // payload although it was received.
  shortPayload[4] = static_cast<std::uint8_t>(shortPayload[4] - 1);
  const struct {
    const char* what;
    Bytes frame;
  } cases[] = {
      {"page 3 of 2", page(3, 2, {pageEntry(7, "SEVEN007", 7)})},
      {"an entry whose must-be-zero byte is not", page(0, 1, {pageEntry(7, "SEVEN007", 7, 1)})},
      {"an entry cut by the end of the frame", cut},
      {"an entry cut by the end of the payload", shortPayload},
      {"too short for its page numbers", machineFrame('M', "PPM", {1, 0})},
  };
  for (const auto& c : cases) {
    boxes.boxes.clear();
    sent.clear();
    // Each case starts a collection with page 0 of 1, which sends one request and sets the busy
    // cursor. The bad frame must then clear the cursor, send nothing more (so `sent` stays at 1)
    // and post the message.
    feed(page(0, 1, {pageEntry(1, "FIRST001", 1)}));
    ASSERT_TRUE(busyCursor()) << c.what;
    feed(c.frame);
    EXPECT_FALSE(busyCursor()) << c.what;
    EXPECT_EQ(sent.size(), 1u) << c.what;
    EXPECT_EQ(boxesShown(), message) << c.what;
  }
}

TEST_F(SerialDispatcherTest, APageRunningToItsEndWithoutATerminatorEndsThere) {
  dispatcher.SetRemoteMode(true);
  int handedOver = 0;
  QObject panel;
  dispatcher.addReceiver(SerialRoute::PatternListPage, &panel, [&](const FrameView&) { ++handedOver; });
  // Two entries and no zero entry: the page ends where the payload ends, and being page 0 of 0 it
  // completes the list.
  feed(page(0, 0, {pageEntry(1, "FIRST001", 1), pageEntry(2, "SECOND02", 2)}, false));
  EXPECT_EQ(handedOver, 1);
  EXPECT_EQ(dispatcher.patternList(),
            (std::vector<PatternListEntry>{{1, "FIRST001", 1}, {2, "SECOND02", 2}}));
  EXPECT_TRUE(boxesShown().empty());
}

TEST_F(SerialDispatcherTest, ANextPageThatCannotBeAskedForEndsTheCollection) {
  // The request for page 1 is attempted once and fails; the collection then ends just as it does
  // for a bad page.
  sendResult = srTimeOut;
  feed(page(0, 1, {pageEntry(1, "FIRST001", 1)}));
  EXPECT_EQ(sent.size(), 1u);
  EXPECT_FALSE(busyCursor());
  EXPECT_EQ(boxesShown(), (std::vector<RecordedBox>{
                              {Icon::Information, QStringLiteral("ERROR"), QStringLiteral("It could not get data.")}}));
}

TEST_F(SerialDispatcherTest, TheFrameChecksMachineTypeAndTheMachineOptions) {
  Bytes info(40, 0);
  // Index 23 of the values is frame byte 32, since the values begin at byte 9; the same offset is
  // used for every field below.
  info[32 - 9] = 7;
  dispatcher.setFrameCheckWaitsForType(true);
  feed(machineFrame('M', "PI" + FF, info));
  EXPECT_EQ(dispatcher.machineType(), 7);
  // The type is taken only while the frame check waits for it, and reading it clears that wait, so
  // the 9 that follows is ignored.
  EXPECT_FALSE(dispatcher.conditions().frameCheckWaitsForType);
  info[32 - 9] = 9;
  feed(machineFrame('M', "PI" + FF, info));  // nobody waits now
  EXPECT_EQ(dispatcher.machineType(), 7);

  Bytes options(40, 0);
  options[33 - 9] = 1;
  options[32 - 9] = 0;
  options[19 - 9] = 5;
  dispatcher.setOptionsRequested(true);
  feed(machineFrame('M', "RCR", options));
  // Frame bytes 33, 32 and 19 give the three flags in that order; any non-zero byte, such as the
  // 5, counts as true.
  EXPECT_EQ(dispatcher.machineOptions(), (SerialFrameDispatcher::MachineOptions{true, false, true}));
  EXPECT_FALSE(dispatcher.conditions().optionsRequested);
  // Not asked for again: kept as they were.
  feed(machineFrame('M', "RCR", Bytes(40, 0)));
  EXPECT_EQ(dispatcher.machineOptions(), (SerialFrameDispatcher::MachineOptions{true, false, true}));
  // A short reply reads the missing bytes as 0.
  dispatcher.setOptionsRequested(true);
  // Bytes 9 to 11 are not option bytes, so all three options are read as missing and become false.
  // The stored options are replaced, not kept.
  feed(machineFrame('M', "RCR", {1, 2, 3}));
  EXPECT_EQ(dispatcher.machineOptions(), (SerialFrameDispatcher::MachineOptions{false, false, false}));
}

// Frames closed by the machine's 0x0D 0x00: the closing bytes are read as missing, never as a
// code, a type or an option.
TEST_F(SerialDispatcherTest, ClosingBytesAreNoCodeTypeOrOption) {
  // The closing pair each frame below ends with, placed where a field would otherwise start.
  const Bytes mark{0x0D, 0x00};
  const struct {
    Bytes frame;
    RecordedBox box;
  } notices[] = {
      {machineFrame('E', "ERR", {0, 20, 0x0D, 0x00}),
       {Icon::Error, QStringLiteral("ERROR"), QStringLiteral("E-20   Needle detect")}},
      // The code missing: the 0x0D would be E-13.
      {machineFrame('E', "ERR", {0, 0x0D, 0x00}), {Icon::Error, QStringLiteral("ERROR"), QStringLiteral("E-???  Default error")}},
      // The high byte missing: the 0x0D would make 0x2C + 256 * 13.
      {machineFrame('M', "DSE", {0x2C, 0x0D, 0x00}),
       {Icon::Information, QStringLiteral("ZORVO-Link"), QStringLiteral("Machine error:44")}},
  };
  for (const auto& notice : notices) {
    boxes.boxes.clear();
    feed(notice.frame);
    EXPECT_EQ(boxesShown(), std::vector<RecordedBox>{notice.box}) << notice.box.text.toStdString();
  }

  // The 0x0D lands on frame byte 32, so it must count as a missing type (0), not as type 13.
  Bytes info(32 - 9, 0);  // up to the type code at 32, which the closing bytes would be
  info.insert(info.end(), mark.begin(), mark.end());
  dispatcher.setFrameCheckWaitsForType(true);
  feed(machineFrame('M', "PI" + FF, info));
  EXPECT_EQ(dispatcher.machineType(), 0);

  // Here 0x0D falls on byte 33 and 0x00 on byte 34, so the first flag is false, while byte 19 set
  // to 1 keeps the third one true.
  Bytes options(33 - 9, 0);  // up to the wide cap at 33
  options[19 - 9] = 1;
  options.insert(options.end(), mark.begin(), mark.end());
  dispatcher.setOptionsRequested(true);
  feed(machineFrame('M', "RCR", options));
  EXPECT_EQ(dispatcher.machineOptions(), (SerialFrameDispatcher::MachineOptions{false, false, true}));
}

TEST_F(SerialDispatcherTest, RemoteRepliesReachOnlyTheirLivingReceiversAndTheRestIsTraced) {
  QStringList trace;
  // Static because the message handler has to be a captureless lambda to convert to a
  // QtMessageHandler pointer.
  static QStringList* traced = nullptr;
  traced = &trace;
  // Debug output of the dispatcher's category is off unless enabled here.
  QLoggingCategory::setFilterRules(QStringLiteral("zorvo.link.dispatch.debug=true"));
  const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& text) {
    if (QLatin1String(context.category) == QLatin1String("zorvo.link.dispatch")) traced->append(text);
  });

  std::vector<std::string> calls;
  auto adjust = std::make_unique<QObject>();
  QObject panel;
  dispatcher.addReceiver(SerialRoute::AdjustReply, adjust.get(), [&](const FrameView&) { calls.push_back("adjust"); });
  dispatcher.addReceiver(SerialRoute::CapModes, &panel, [&](const FrameView&) { calls.push_back("caps 1"); });
  // Two receivers on one route are called in the order they were added.
  dispatcher.addReceiver(SerialRoute::CapModes, &panel, [&](const FrameView&) { calls.push_back("caps 2"); });

  // Outside remote mode an adjust reply goes nowhere, even with its dialog open.
  dispatcher.setRemoteWindowOpen(SerialFrameDispatcher::RemoteWindow::Adjust, true);
  feed(machineFrame('M', "RAD"));
  EXPECT_TRUE(calls.empty());
  dispatcher.SetRemoteMode(true);
  feed(machineFrame('M', "RAD"));
  feed(machineFrame('M', "RCR"));
  // Once in remote mode the adjust reply reaches its receiver, and a delivered reply leaves
  // nothing in the trace.
  EXPECT_EQ(calls, (std::vector<std::string>{"adjust", "caps 1", "caps 2"}));
  EXPECT_TRUE(trace.isEmpty());

  // Gone with its dialog: the reply is dropped and traced.
  adjust.reset();
  feed(machineFrame('M', "RAD"));
  EXPECT_EQ(calls.size(), 3u);
  EXPECT_FALSE(dispatcher.hasReceiver(SerialRoute::AdjustReply));
  // The handler is restored before the assertions, so a failing check cannot leave it installed.
  qInstallMessageHandler(previous);
  QLoggingCategory::setFilterRules(QString());
  ASSERT_EQ(trace.size(), 1);
  EXPECT_TRUE(trace[0].contains(QStringLiteral("adjust reply"))) << trace[0].toStdString();
}

TEST_F(SerialDispatcherTest, FramesArrivingWhileAHandlerWaitsFollowItInOrder) {
  dispatcher.SetRemoteMode(true);
  std::vector<std::string> order;
  QObject panel;
  QObject::connect(&dispatcher, &SerialFrameDispatcher::machineStateReported,
          [&](int state) { order.push_back("state " + std::to_string(state)); });
  dispatcher.addReceiver(SerialRoute::StitchCountReply, &panel, [&](const FrameView&) { order.push_back("stitches"); });
  dispatcher.addReceiver(SerialRoute::CapModes, &panel, [&](const FrameView&) {
    order.push_back("caps begin");
    // A loop of the handler's own (a modal dialog, a bounded wait); the link goes on
    // delivering inside it.
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
      // These three frames arrive while the CapModes handler is still running. They must wait
      // until it returns and then be delivered in their arrival order.
      dispatcher.dispatch(machineFrame('M', "DSN"));
      dispatcher.dispatch(machineFrame('M', "PH" + FF));
      dispatcher.dispatch(machineFrame('M', "DSM"));
      loop.quit();
    });
    loop.exec();
    order.push_back("caps end");
  });
  feed(machineFrame('M', "RCR"));
  // Both halves of the handler come before any of the nested frames; "PH" + FF goes to the stitch
  // count receiver.
  EXPECT_EQ(order, (std::vector<std::string>{"caps begin", "caps end", "state 0", "stitches", "state 68"}));
  // And the dispatcher takes frames one by one again afterwards.
  feed(machineFrame('M', "DDD"));
  // Once the handler has finished, a new frame is handled at once inside feed().
  EXPECT_EQ(order.back(), "state 68");
  EXPECT_EQ(order.size(), 6u);
}

TEST_F(SerialDispatcherTest, EchoesAndNoiseDoNothing) {
  QSignalSpy states(&dispatcher, &SerialFrameDispatcher::machineStateReported);
  Bytes echo = errorFrame(20);
  // Byte 1 changed from '>' to '<' makes the frame an echo of a request, which the dispatcher
  // ignores.
  echo[1] = '<';
  feed(echo);
  Bytes stateEcho = machineFrame('M', "DSN");
  stateEcho[1] = '<';
  feed(stateEcho);
  // An empty frame and a one-byte frame are ignored too, without raising any signal or box.
  feed(Bytes{});
  feed(Bytes{'U'});
  EXPECT_EQ(states.count(), 0);
  EXPECT_FALSE(dispatcher.errorDuringSend());
  EXPECT_TRUE(boxesShown().empty());
}

TEST_F(SerialDispatcherTest, AReceiverWhoseWindowAnEarlierReceiverClosedIsNotCalled) {
  dispatcher.SetRemoteMode(true);
  std::vector<std::string> calls;
  QObject panel;
  auto* list = new QObject;
  // The panel's receiver comes first and closes the list window the second one belongs to.
  dispatcher.addReceiver(SerialRoute::PatternNames, &panel, [&](const FrameView&) {
    calls.push_back("panel");
    // Deleting the second receiver's object while the first receiver runs must stop the second one
    // from being called in this same dispatch.
    delete list;
  });
  dispatcher.addReceiver(SerialRoute::PatternNames, list, [&](const FrameView&) { calls.push_back("list"); });
  feed(machineFrame('M', "PPN", Bytes(40, 0)));
  EXPECT_EQ(calls, std::vector<std::string>{"panel"});
}

TEST_F(SerialDispatcherTest, DroppedRoutesAreTracedOnlyWhenTheTraceIsOn) {
  static QStringList* traced = nullptr;
  QStringList trace;
  traced = &trace;
  const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& text) {
    if (QLatin1String(context.category) == QLatin1String("zorvo.link.dispatch")) traced->append(text);
  });
  dispatcher.SetRemoteMode(true);
  feed(machineFrame('M', "PH" + FF));  // nobody registered for the stitch count
  // With the default rules a dropped route is not traced, even with the handler installed.
  EXPECT_TRUE(trace.isEmpty());
  QLoggingCategory::setFilterRules(QStringLiteral("zorvo.link.dispatch.debug=true"));
  feed(machineFrame('M', "PH" + FF));
  QLoggingCategory::setFilterRules(QString());
  qInstallMessageHandler(previous);
  ASSERT_EQ(trace.size(), 1);
  EXPECT_TRUE(trace[0].contains(QStringLiteral("stitch count reply"))) << trace[0].toStdString();
}
