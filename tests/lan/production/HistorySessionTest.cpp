// The detail window's exchange with a machine of the listed types, without a window: replies
// written out byte by byte as the machine lays them out, the watchdog on a clock the test steps,
// the machine's state wait answered by the test, the report files in a temporary folder.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "lan/production/model/HistorySession.h"
#include "tests/support/ReportFiles.h"
#include "tests/support/TempFolder.h"

namespace {

using reportfiles::crlfLines;
using reportfiles::readAll;

using namespace std::chrono_literals;
using Kind = ReportKind;
using Msg = HistorySession::Message;

const std::filesystem::path Templates =
    std::filesystem::path(ZV_TEST_SOURCE_DIR) / "lan/production/model/templates";

// A reply of the machine: 'U' '>' 'U' 'I', the payload length, '%', the letter, 0xFF, then
// `size` bytes in all (the values from byte 9 zero unless set later).
Bytes reply(char letter, std::size_t size) {
  // The frame starts all zero, so any byte that a test does not set later reads as 0. The
  // nine-byte head is copied only as far as `size` allows, so a frame shorter than nine bytes
  // keeps only the start of the head.
  Bytes frame(size, 0);
  const std::uint8_t head[] = {'U', '>', 'U', 'I', 0, 0, '%', static_cast<std::uint8_t>(letter), 0xFF};
  std::copy_n(head, std::min(size, sizeof head), frame.begin());
  // The length field is written only when the frame reaches byte 5. It counts every byte after the
  // first six and is stored low byte first. For example, size 2059 gives 2053 = 0x0805, so byte 4
  // is 0x05 and byte 5 is 0x08.
  if (size >= 6) {
    frame[4] = static_cast<std::uint8_t>((size - 6) & 0xFF);
    frame[5] = static_cast<std::uint8_t>((size - 6) >> 8);
  }
  return frame;
}

// Stores `value` low byte first. For example, 120 becomes 0x78 0 0 0 at `at`..`at`+3. The caller
// must keep `at`+3 inside the frame, because operator[] does no bounds checking.
void put32(Bytes& frame, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) frame[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}
// Two-byte counterpart of put32, also low byte first. For example, 3 becomes 0x03 0x00.
void put16(Bytes& frame, std::size_t at, std::uint16_t value) {
  frame[at] = static_cast<std::uint8_t>(value);
  frame[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

// "%C" of the full 166 bytes: still time at 138, total at 146, name at 150.
Bytes operatingTimes(std::uint32_t still, std::uint32_t total, const std::string& name, std::size_t size = 166) {
  // The frame is first built at no less than 166 bytes so that all three fields fit. It is then
  // cut to `size`. A cut frame keeps the length field of the full reply (166 - 6 = 160), so only
  // the missing bytes show it is short.
  Bytes frame = reply('C', std::max<std::size_t>(size, 166));
  frame[9] = 4;
  put32(frame, 138, still);
  put32(frame, 146, total);
  // At most 16 name bytes are copied, into bytes 150..165. A longer name is truncated.
  std::copy_n(name.begin(), std::min<std::size_t>(name.size(), 16), frame.begin() + 150);
  // Cutting the frame drops fields from the end. Size 155 keeps only name bytes 150..154. Size 150
  // keeps the total at 146..149 but no name. Size 149 loses the total's last byte, and size 148
  // loses its last two bytes.
  frame.resize(size);
  return frame;
}

// "%D" with one 64-byte record from byte 10 (No. n, user 1, design 2, output 1).
Bytes detailRecord(int number) {
  // 74 bytes are the ten bytes up to the record plus the 64-byte record at 10..73, so the length
  // field reads 68.
  Bytes frame = reply('D', 74);
  put16(frame, 10, static_cast<std::uint16_t>(number));
  put16(frame, 12, 1);
  frame[14] = 'A';
  put16(frame, 30, 2);
  put16(frame, 32, 1);
  return frame;
}
Bytes detailEnd() {
  // The end reply has the same 74-byte size as a record. It carries "END" in bytes 10..12, where a
  // record's number and user would be.
  Bytes frame = reply('D', 74);
  frame[10] = 'E';
  frame[11] = 'N';
  frame[12] = 'D';
  return frame;
}
Bytes errorPart(std::uint8_t part, std::size_t size) {
  // The part number sits at byte 10. The tests pass sizes 523, 267 and 811 for parts 1, 2 and 3,
  // and they drop a part that is one byte shorter.
  Bytes frame = reply('J', size);
  frame[10] = part;
  return frame;
}

// The 17-byte history request: 'U' '<' 'U' 'R', length 5, 'R', letter, sub-letter, CR, 0.
Bytes historyRequest(std::uint8_t letter, std::uint8_t sub = 0xFF) {
  // Six zero bytes precede 'U'. The length 5 counts the five bytes from 'R' to the final 0. The
  // default sub-letter 0xFF is used for every first request of a history; the follow-up error
  // parts use 'A' and 'B'.
  return {0, 0, 0, 0, 0, 0, 'U', '<', 'U', 'R', 0x05, 0x00, 'R', letter, sub, 0x0D, 0x00};
}
// start() sends this request; the "%C" operating-times reply answers it.
const Bytes SummaryRequest = historyRequest('S');

// The fixture gives the session a Host whose callbacks only record what the session asks for.
// Time, the state wait and the replies are then driven by the test methods below.
class HistorySessionTest : public ::testing::Test {
 protected:
  // Table-driven tests call make() again for each case, so each case works on a fresh session.
  void SetUp() override { make(); }

  // Every recording is cleared before the new session is built, so a case sees nothing from an
  // earlier one. `now` is not reset; deadlines are always computed from the current `now`, so this
  // does not matter.
  void make() {
    sent.clear();
    armed.clear();
    deadline.reset();
    pendingBusy = nullptr;
    messages.clear();
    shown.clear();
    traces.clear();
    closed = 0;
    HistorySession::Host host;
    // Each sent frame is kept as a byte vector of its own, so it can be compared with
    // historyRequest() results.
    host.send = [this](ByteView frame) { sent.emplace_back(frame.begin(), frame.end()); };
    // Arming again replaces the deadline, so at most one watchdog is pending at a time.
    host.startWatchdog = [this](std::chrono::milliseconds interval) {
      armed.push_back(interval);
      deadline = now + interval;
    };
    // Clearing the deadline means step() can no longer fire the stopped watchdog.
    host.stopWatchdog = [this] { deadline.reset(); };
    // The state wait is not answered here. The callback is kept until answerBusy(); a second wait
    // started before that overwrites the first callback.
    host.checkBusy = [this](std::function<void(int)> done) { pendingBusy = std::move(done); };
    host.message = [this](Msg message) { messages.push_back(message); };
    host.showReport = [this](Kind kind) { shown.push_back(kind); };
    host.close = [this] { ++closed; };
    host.trace = [this](const std::string& line) { traces.push_back(line); };
    // The machine name "VXA2-1" also names the report files, which the tests then find as
    // VXA2-1.zvo and VXA2-1.sch in the temporary folder.
    session = std::make_unique<HistorySession>(std::move(host), "VXA2-1", folder.path(), templates);
  }

  // Moves the test's clock; the watchdog fires when its interval has passed.
  void step(std::chrono::milliseconds by) {
    // At most one firing per call, even when `by` spans several intervals. The deadline is cleared
    // before watchdogFired() so that a watchdog re-armed inside that call keeps its new deadline.
    now += by;
    if (deadline && now >= *deadline) {
      deadline.reset();
      session->watchdogFired();
    }
  }
  void answerBusy(int state) {
    // The ASSERT ends only this helper, not the test. The failure is still recorded.
    ASSERT_TRUE(pendingBusy) << "no state wait running";
    // The callback is moved out and the slot cleared before it runs. A state wait started from
    // inside `done` then stays stored instead of being wiped afterwards.
    auto done = std::move(pendingBusy);
    pendingBusy = nullptr;
    done(state);
  }
  // Opening with "%C": the first (simple) history requested.
  void open() {
    // start() sends the 'S' request. The times reply then makes the session request the simple
    // history ('X') and arm its 1000 ms watchdog, which stays pending after open() returns.
    session->start();
    session->StoreOperatingTimes(operatingTimes(30, 120, "LINE-7"));
    // Only the recordings are cleared, not the deadline, so tests see just what follows the
    // opening.
    sent.clear();
    armed.clear();
  }
  void pressReady(Kind kind) {
    // State 0 is an answer that lets the request go out; 64 does too, while 68 and 4 are refused
    // (see RefusedWhileTheMachineIsBusyOrInItsMenu).
    session->requestHistory(kind);
    answerBusy(0);
  }
  void showDetailed(int records) {
    pressReady(Kind::Detailed);
    // Each record makes the session send another 'U' request. The end frame then completes the
    // history.
    for (int i = 1; i <= records; ++i) session->StoreDetailedHistory(detailRecord(i));
    session->StoreDetailedHistory(detailEnd());
  }
  void showErrors() {
    pressReady(Kind::Errors);
    // Parts go in the order 1, 2, 3. Parts 1 and 2 each make the session ask for the next part,
    // with ('Z','A') and then ('Z','B').
    session->StoreErrorHistory(errorPart(1, 523));
    session->StoreErrorHistory(errorPart(2, 267));
    session->StoreErrorHistory(errorPart(3, 811));
  }
  std::filesystem::path file(const std::string& name) const { return folder.path() / name; }

  // `folder` and `templates` are declared before `session`, so the session is destroyed first,
  // while the folder and templates it was given still exist.
  TempFolder folder;
  BuiltInReportTemplates templates;
  std::unique_ptr<HistorySession> session;
  std::vector<Bytes> sent;
  std::vector<std::chrono::milliseconds> armed;
  std::chrono::milliseconds now{0};
  std::optional<std::chrono::milliseconds> deadline;
  // Holds at most one unanswered state wait; it is empty when none is running.
  std::function<void(int)> pendingBusy;
  std::vector<Msg> messages;
  std::vector<Kind> shown;
  std::vector<std::string> traces;
  // Counts close() calls, so a second close would show as 2.
  int closed = 0;
};

TEST_F(HistorySessionTest, OpeningAsksForTheTimesThenTheSimpleHistory) {
  session->start();
  // The times are asked for first, under a 1000 ms watchdog.
  ASSERT_EQ(sent, std::vector<Bytes>{SummaryRequest});
  EXPECT_EQ(armed, std::vector<std::chrono::milliseconds>{1000ms});

  session->StoreOperatingTimes(operatingTimes(30, 120, "LINE-7"));
  // Still 30 and total 120 give a running time of 120 - 30 = 90 and a rate of 90 / 120 = 75.00
  // percent.
  EXPECT_EQ(session->stillTimeText(), "30");
  EXPECT_EQ(session->runningTimeText(), "90");
  EXPECT_EQ(session->operatingRateText(), "75.00");
  EXPECT_EQ(session->data().reportedMachineNameBytes(), "LINE-7");
  ASSERT_EQ(sent.size(), 2u);
  // The times reply alone triggers the simple-history request, without any button or state wait.
  EXPECT_EQ(sent[1], historyRequest('X'));
  EXPECT_EQ(session->kind(), Kind::Simple);

  // The first history has no time limit: its watchdog gives Close back and nothing else.
  step(1000ms);
  EXPECT_EQ(closed, 0);
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(session->controls().close);

  // 230 bytes is the size StorePowerHistory takes; 229 is dropped (see
  // ShortRepliesAreDroppedAndChangeNothing).
  Bytes power = reply('H', 230);
  session->StorePowerHistory(power);
  EXPECT_EQ(shown, std::vector<Kind>{Kind::Simple});
  EXPECT_TRUE(std::filesystem::exists(file("VXA2-1.zvo")));
  // rfind with position 0 can only match at index 0, so this checks that the schema starts with
  // "[VXA2-1]".
  EXPECT_EQ(readAll(file("VXA2-1.sch")).rfind("[VXA2-1]", 0), 0u);
}

TEST_F(HistorySessionTest, OperatingTimesTable) {
  struct Case {
    std::uint32_t still, total;
    const char* stillText;
    const char* runningText;
    const char* rate;
  };
  // The running time is total minus still and may be negative. The rate is running / total in
  // percent with two decimals, and 0.00 when the total is 0 or the running time is not positive.
  // For example, 30 and 120 give 90 and 75.00.
  const Case cases[] = {
      {0, 0, "0", "0", "0.00"},
      {30, 120, "30", "90", "75.00"},
      {50, 20, "50", "-30", "0.00"},   // T < S: negative running time, rate 0
      {0, 100, "0", "100", "100.00"},
      {1, 7, "1", "6", "85.71"},       // 6/7 = 0.857142..: 4 significant digits, 2 decimals
      {4000000000u, 4000000100u, "4000000000", "100", "0.00"},  // R + S beyond 32 bits
  };
  // Each case gets a fresh session and an empty name; the failure output shows the two inputs of
  // the case that failed.
  for (const Case& c : cases) {
    make();
    session->start();
    session->StoreOperatingTimes(operatingTimes(c.still, c.total, ""));
    EXPECT_EQ(session->stillTimeText(), c.stillText) << c.still << " " << c.total;
    EXPECT_EQ(session->runningTimeText(), c.runningText) << c.still << " " << c.total;
    EXPECT_EQ(session->operatingRateText(), c.rate) << c.still << " " << c.total;
  }
}

TEST_F(HistorySessionTest, NameIsReadAsFarAsTheFrameHoldsIt) {
  session->start();
  // Size 155 keeps name bytes 150..154, which here are "ABCDE". The total at 146..149 stays whole,
  // so it still reads 2.
  session->StoreOperatingTimes(operatingTimes(1, 2, "ABCDEFGHIJ", 155));  // five name bytes
  EXPECT_EQ(session->data().reportedMachineNameBytes(), "ABCDE");
  EXPECT_EQ(session->data().totalMinutes, 2u);
}

TEST_F(HistorySessionTest, EachExchangeArmsItsWatchdogOnce) {
  struct Case {
    Kind kind;
    Bytes request;
    std::chrono::milliseconds interval;
  };
  // Each history has its own request letter and watchdog: U 15000 ms, X 1000 ms, Y 2000 ms, Z 3000
  // ms.
  const Case cases[] = {
      {Kind::Detailed, historyRequest('U'), 15000ms},
      {Kind::Simple, historyRequest('X'), 1000ms},
      {Kind::ThreadBreaks, historyRequest('Y'), 2000ms},
      {Kind::Errors, historyRequest('Z'), 3000ms},
  };
  for (const Case& c : cases) {
    make();
    // open() clears `armed`, so `armed` shows only the watchdog armed for the button, not the
    // simple history's.
    open();
    session->requestHistory(c.kind);
    EXPECT_TRUE(sent.empty()) << "nothing goes out before the machine's state is known";
    // While the state wait runs, Close and the report buttons are disabled.
    EXPECT_FALSE(session->controls().close);
    EXPECT_FALSE(session->controls().reports);
    answerBusy(0);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], c.request);
    EXPECT_EQ(armed, std::vector<std::chrono::milliseconds>{c.interval});
  }
  // Intermediate replies do not restart it.
  make();
  open();
  pressReady(Kind::Detailed);
  session->StoreDetailedHistory(detailRecord(1));
  session->StoreDetailedHistory(detailRecord(2));
  // Two records sent two more 'U' requests but armed nothing new. The 15000 ms limit counts from
  // the button's request.
  EXPECT_EQ(armed, std::vector<std::chrono::milliseconds>{15000ms});
  EXPECT_EQ(sent, (std::vector<Bytes>{historyRequest('U'), historyRequest('U'), historyRequest('U')}));
}

TEST_F(HistorySessionTest, AButtonPressedBeforeTheFirstHistoryIsNotJudgedByItsWatchdog) {
  open();  // the first history's watchdog (1000 ms) runs
  session->requestHistory(Kind::Detailed);
  // This step reaches the 1000 ms deadline left by open(), so watchdogFired() runs during the
  // state wait and must neither close nor show a message.
  step(1000ms);  // while the state wait runs
  EXPECT_EQ(closed, 0);
  EXPECT_TRUE(messages.empty());
  answerBusy(0);
  // The 15000 ms deadline is counted from answerBusy(). step() fires on now >= deadline, so 14999
  // ms stays open and one more millisecond closes the window.
  step(14999ms);
  EXPECT_EQ(closed, 0);
  step(1ms);
  EXPECT_EQ(closed, 1);
}

TEST_F(HistorySessionTest, EndFirstGivesAnEmptyReport) {
  open();
  // Zero records means the end frame comes first.
  showDetailed(0);
  EXPECT_EQ(shown.back(), Kind::Detailed);
  // The report file is written empty rather than left out, and the schema still starts with the
  // machine name.
  EXPECT_EQ(readAll(file("VXA2-1.zvo")), "");
  EXPECT_EQ(readAll(file("VXA2-1.sch")).rfind("[VXA2-1]", 0), 0u);
  EXPECT_TRUE(session->controls().output);
  EXPECT_TRUE(session->controls().close);
  EXPECT_EQ(session->controls().pressed, Kind::Detailed);
  // Completing the history stops the watchdog, so even 20000 ms later nothing closes.
  EXPECT_EQ(deadline, std::nullopt);
  step(20000ms);
  EXPECT_EQ(closed, 0);
}

TEST_F(HistorySessionTest, MissingErrorPartTimesOutAtItsInterval) {
  open();
  pressReady(Kind::Errors);
  session->StoreErrorHistory(errorPart(1, 523));
  ASSERT_EQ(sent.size(), 2u);
  // Part 1 leads to the request for part 2, with sub-letter 'A'.
  EXPECT_EQ(sent[1], historyRequest('Z', 'A'));
  // The second part never comes.
  step(2999ms);
  EXPECT_EQ(closed, 0);
  EXPECT_TRUE(messages.empty());
  step(1ms);
  EXPECT_EQ(messages, std::vector<Msg>{Msg::NoReplyTryAgain});
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(shown.empty());
}

TEST_F(HistorySessionTest, ErrorPartsInTurnAndAnUnknownPartIgnored) {
  open();
  pressReady(Kind::Errors);
  Bytes counts = errorPart(1, 523);
  // Counts are two-byte values from byte 11, one per error code. Code 5 sits at 11 + 2 × 5 = 21.
  put16(counts, 11 + 2 * 5, 3);  // error code 5 counted three times
  session->StoreErrorHistory(counts);
  // A part numbered 7 sends nothing and shows nothing. The session still waits for part 2.
  session->StoreErrorHistory(errorPart(7, 811));
  EXPECT_EQ(sent.size(), 2u);
  EXPECT_TRUE(shown.empty());
  Bytes codes = errorPart(2, 267);
  // Byte 11 is the first entry of part 2 and is read back as errorCodes[0].
  codes[11] = 5;
  session->StoreErrorHistory(codes);
  EXPECT_EQ(sent.back(), historyRequest('Z', 'B'));
  session->StoreErrorHistory(errorPart(3, 811));
  EXPECT_EQ(session->data().errorCounts[5], 3);
  EXPECT_EQ(session->data().errorCodes[0], 5);
  EXPECT_EQ(shown, std::vector<Kind>{Kind::Errors});
  // Only after the error history is shown can its view be switched.
  EXPECT_TRUE(session->controls().errorSwitch);
  EXPECT_EQ(session->kind(), Kind::Errors);
}

TEST_F(HistorySessionTest, ErrorSwitchTwice) {
  const std::string elr1 = readAll(Templates / "ELR1.sch");
  const std::string elr2 = readAll(Templates / "ELR2.sch");
  // Drops the first line, which starts with the machine name in the written schema, and compares
  // only the rest. A schema must hold a newline, or substr(npos) throws std::out_of_range.
  const auto body = [](const std::string& schema) { return schema.substr(schema.find('\n')); };
  open();
  showErrors();
  // The first error view writes the ELR2 schema body. Each switch writes the other body and shows
  // Errors with or without ErrorLogView.
  EXPECT_EQ(body(readAll(file("VXA2-1.sch"))), body(elr2));
  session->switchErrorView();
  EXPECT_EQ(shown.back(), Kind::Errors | Kind::ErrorLogView);
  EXPECT_EQ(body(readAll(file("VXA2-1.sch"))), body(elr1));
  session->switchErrorView();
  EXPECT_EQ(shown.back(), Kind::Errors);
  EXPECT_EQ(body(readAll(file("VXA2-1.sch"))), body(elr2));
}

TEST_F(HistorySessionTest, RefusedWhileTheMachineIsBusyOrInItsMenu) {
  // Both refusals send nothing and show their message. The report buttons and Close come back,
  // Output stays off and no button stays pressed.
  for (auto [state, message] : {std::pair{68, Msg::MachineBusy}, std::pair{4, Msg::MachineInMenu}}) {
    make();
    open();
    session->requestHistory(Kind::ThreadBreaks);
    answerBusy(state);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(messages, std::vector<Msg>{message});
    EXPECT_TRUE(session->controls().reports);
    EXPECT_TRUE(session->controls().close);
    EXPECT_FALSE(session->controls().output);
    EXPECT_EQ(session->controls().pressed, Kind::None);
  }
  // The machine accepting a request as ready (64) gets it.
  make();
  open();
  session->requestHistory(Kind::ThreadBreaks);
  // 64, like 0, lets the request go out.
  answerBusy(64);
  EXPECT_EQ(sent, std::vector<Bytes>{historyRequest('Y')});
}

TEST_F(HistorySessionTest, DeleteWhileBusyShowsOnlyTheBox) {
  open();
  showDetailed(2);
  sent.clear();
  session->deleteHistory();
  // A refused delete clears nothing: the two records, Output, and `deleting()` stay as they were.
  answerBusy(68);
  EXPECT_EQ(messages, std::vector<Msg>{Msg::MachineBusy});
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(session->data().recordCount(), 2u);
  EXPECT_TRUE(session->controls().output);
  EXPECT_FALSE(session->deleting());
}

TEST_F(HistorySessionTest, DeleteSendsTheKindsLetterAndWaitsForTheNextHistory) {
  // The delete frame is 19 bytes; its length 7 counts the seven bytes from '%' to the final 0.
  // Byte 14 holds the history's letter: 'D' here, 'J' for errors and 'S' for the still-time reset.
  const Bytes deleteFrame = {0, 0, 0, 0, 0, 0, 'U', '<', 'U', 'I', 0x07, 0x00, '%', 'R', 'D', 0x0F, 0xFF, 0x0D, 0x00};
  open();
  showDetailed(2);
  sent.clear();
  armed.clear();
  session->deleteHistory();
  answerBusy(0);
  EXPECT_EQ(sent, std::vector<Bytes>{deleteFrame});
  // The records are cleared as soon as the delete goes out. Output and Close stay off with a busy
  // cursor until the next reply comes; that reply gets no watchdog.
  EXPECT_EQ(session->data().recordCount(), 0u);
  EXPECT_FALSE(session->controls().output);
  EXPECT_FALSE(session->controls().close);
  EXPECT_TRUE(session->controls().busyCursor);
  EXPECT_TRUE(armed.empty()) << "no watchdog after a delete";
  // The end frame that follows the delete brings Output and Close back and ends deleting().
  session->StoreDetailedHistory(detailEnd());
  EXPECT_TRUE(session->controls().output);
  EXPECT_TRUE(session->controls().close);
  EXPECT_FALSE(session->deleting());

  // The error history's letter, and the still-time reset.
  make();
  open();
  showErrors();
  sent.clear();
  session->deleteHistory();
  answerBusy(0);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0][14], 'J');
  // The still-time reset also waits for the machine's state before anything is sent.
  session->resetStillTime();
  answerBusy(0);
  Bytes reset = deleteFrame;
  reset[14] = 'S';
  EXPECT_EQ(sent.back(), reset);
}

TEST_F(HistorySessionTest, DetailedTableHolds4096RecordsAndTheNextEndsTheHistory) {
  open();
  pressReady(Kind::Detailed);
  for (int i = 1; i <= 4096; ++i) session->StoreDetailedHistory(detailRecord(i));
  // One request for the button and one after each of the 4096 records makes 4097.
  EXPECT_EQ(sent.size(), 4097u);  // the button's request and one after each record
  EXPECT_TRUE(shown.empty());
  // The table is full, so record 4097 is not stored. It ends the history instead: no further
  // request, and the report shows the first 4096 records.
  session->StoreDetailedHistory(detailRecord(4097));
  EXPECT_EQ(sent.size(), 4097u) << "no request after the table is full";
  EXPECT_EQ(session->data().recordCount(), 4096u);
  EXPECT_EQ(shown, std::vector<Kind>{Kind::Detailed});
  // The report has one CRLF line per record; the last stored record is number 4096, at index 4095.
  EXPECT_EQ(crlfLines(readAll(file("VXA2-1.zvo"))).size(), 4096u);
  EXPECT_EQ(session->data().record(4095).number, 4096);
  EXPECT_TRUE(session->controls().close);
}

TEST_F(HistorySessionTest, ThreadBreakCountsKeptToTheTable) {
  open();
  pressReady(Kind::ThreadBreaks);
  // The frame's 2059 bytes are 11 bytes before the counts and 64 × 16 two-byte counts.
  Bytes breaks = reply('I', 2059);
  // The frame claims 200 heads and 40 needles, but the session keeps 64 heads and 16 needles.
  breaks[9] = 200;
  breaks[10] = 40;
  // The count for head h and needle n sits at 11 + 2 × ((h - 1) × 16 + n - 1). For head 1, needle
  // 16 that is byte 41; for head 64, needle 1 it is byte 2027.
  put16(breaks, 11 + 2 * (0 * 16 + 15), 7);   // head 1, needle 16
  put16(breaks, 11 + 2 * (63 * 16 + 0), 9);   // head 64, needle 1
  session->StoreThreadBreakHistory(breaks);
  EXPECT_EQ(session->data().headCount(), 64u);
  EXPECT_EQ(session->data().needleCount(), 16u);
  const auto lines = crlfLines(readAll(file("VXA2-1.zvo")));
  ASSERT_EQ(lines.size(), 65u);  // 64 heads and the Total line
  // Right-aligned columns of 10: the head, its 16 needles, its sum.
  EXPECT_EQ(lines[0].substr(0, 10), "    Head 1");
  EXPECT_EQ(lines[63].substr(0, 10), "    Head64");
  EXPECT_EQ(lines[64].substr(0, 10), "     Total");
  // Head 1's needle-16 column starts at 10 + 15 × 10 = 160, and its sum follows at 170. Both read
  // 7.
  EXPECT_EQ(lines[0].substr(10 + 15 * 10, 10), "         7");
  EXPECT_EQ(lines[0].substr(10 + 16 * 10), "         7");
  EXPECT_EQ(lines[64].substr(10, 10), "         9");
  // The Total line adds each column: needle 1 gets 9, and the overall sum is 7 + 9 = 16.
  EXPECT_EQ(lines[64].substr(10 + 16 * 10), "        16");
  EXPECT_EQ(shown, std::vector<Kind>{Kind::ThreadBreaks});
}

TEST_F(HistorySessionTest, ShortRepliesAreDroppedAndChangeNothing) {
  struct Case {
    const char* name;
    Kind kind;
    Bytes frame;
    std::function<void(HistorySession&, ByteView)> store;
  };
  const auto storeD = [](HistorySession& s, ByteView f) { s.StoreDetailedHistory(f); };
  const auto storeH = [](HistorySession& s, ByteView f) { s.StorePowerHistory(f); };
  const auto storeI = [](HistorySession& s, ByteView f) { s.StoreThreadBreakHistory(f); };
  const auto storeJ = [](HistorySession& s, ByteView f) { s.StoreErrorHistory(f); };
  Bytes shortEnd = detailEnd();
  // Twelve bytes keep "EN" but not the 'D' at byte 12.
  shortEnd.resize(12);
  Bytes shortRecord = detailRecord(1);
  shortRecord.resize(73);
  const Case cases[] = {
      {"%D without its end mark", Kind::Detailed, shortEnd, storeD},
      {"%D one byte short of a record", Kind::Detailed, shortRecord, storeD},
      {"%H one byte short", Kind::Simple, reply('H', 229), storeH},
      {"%I one byte short", Kind::ThreadBreaks, reply('I', 2058), storeI},
      {"%J without a part", Kind::Errors, reply('J', 10), storeJ},
      {"%J part 1 short", Kind::Errors, errorPart(1, 522), storeJ},
      {"%J part 3 short", Kind::Errors, errorPart(3, 810), storeJ},
  };
  for (const Case& c : cases) {
    make();
    open();
    pressReady(c.kind);
    sent.clear();
    traces.clear();
    // Each short reply is dropped with exactly one trace line. Nothing is sent or shown, Close
    // stays off and no record is stored.
    c.store(*session, c.frame);
    EXPECT_TRUE(sent.empty()) << c.name;
    EXPECT_TRUE(shown.empty()) << c.name;
    EXPECT_FALSE(session->controls().close) << c.name;
    EXPECT_EQ(traces.size(), 1u) << c.name;
    EXPECT_EQ(session->data().recordCount(), 0u) << c.name;
  }
  // "%C" too short for the total time.
  make();
  session->start();
  sent.clear();
  // 149 bytes lose the total's last byte. The session stays at no history and sends nothing, so
  // the 1000 ms watchdog armed by start() closes the window with the no-reply message.
  session->StoreOperatingTimes(operatingTimes(1, 2, "", 149));
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(session->kind(), Kind::None);
  step(1000ms);
  EXPECT_EQ(closed, 1) << "no times within 1000 ms";
  EXPECT_EQ(messages, std::vector<Msg>{Msg::NoReplyTryAgain});
}

// The reply as the machine closes it: the end mark 0x0D 0x00 after the data, counted in the
// length field.
Bytes marked(Bytes frame) {
  // The mark is counted in the length field, so a 74-byte record becomes 76 bytes with length 70.
  frame.push_back(0x0D);
  frame.push_back(0x00);
  put16(frame, 4, static_cast<std::uint16_t>(frame.size() - 6));
  return frame;
}

// The end mark is no part of a reply's data: a reply whole before its mark is taken as the bare
// one, and a reply one byte short before its mark is dropped, although counting the mark it would
// reach its last field.
TEST_F(HistorySessionTest, RepliesAreReadBeforeTheirEndMark) {
  struct Case {
    const char* name;
    Kind kind;
    Bytes frame;
    bool taken;
    std::function<void(HistorySession&, ByteView)> store;
  };
  const auto storeD = [](HistorySession& s, ByteView f) { s.StoreDetailedHistory(f); };
  const auto storeH = [](HistorySession& s, ByteView f) { s.StorePowerHistory(f); };
  const auto storeI = [](HistorySession& s, ByteView f) { s.StoreThreadBreakHistory(f); };
  const auto storeJ = [](HistorySession& s, ByteView f) { s.StoreErrorHistory(f); };
  Bytes endOnly = detailEnd();
  // Thirteen bytes hold "END" whole at bytes 10..12; with the mark the frame is 15 bytes.
  endOnly.resize(13);
  Bytes shortRecord = detailRecord(1);
  shortRecord.resize(73);
  Bytes shortEnd = detailEnd();
  // After marking, bytes 11 and 12 hold 0x0D and 0x00. The frame would reach byte 12 only by
  // counting the mark, so it must be dropped.
  shortEnd.resize(11);  // "E" then the mark where "ND" would be
  Bytes breaks = reply('I', 2059);
  // Two heads and three needles, both within the table's 64 and 16, so they are kept as given.
  breaks[9] = 2;
  breaks[10] = 3;
  const Case cases[] = {
      {"%D record", Kind::Detailed, marked(detailRecord(1)), true, storeD},
      {"%D END", Kind::Detailed, marked(endOnly), true, storeD},
      {"%D record one byte short", Kind::Detailed, marked(shortRecord), false, storeD},
      {"%D END cut by the mark", Kind::Detailed, marked(shortEnd), false, storeD},
      {"%H", Kind::Simple, marked(reply('H', 230)), true, storeH},
      {"%H one byte short", Kind::Simple, marked(reply('H', 229)), false, storeH},
      {"%I", Kind::ThreadBreaks, marked(breaks), true, storeI},
      {"%I one byte short", Kind::ThreadBreaks, marked(reply('I', 2058)), false, storeI},
      {"%J part 1", Kind::Errors, marked(errorPart(1, 523)), true, storeJ},
      {"%J part 1 one byte short", Kind::Errors, marked(errorPart(1, 522)), false, storeJ},
      {"%J part 2 one byte short", Kind::Errors, marked(errorPart(2, 266)), false, storeJ},
      {"%J part 3 one byte short", Kind::Errors, marked(errorPart(3, 810)), false, storeJ},
      {"%J without a part", Kind::Errors, marked(reply('J', 10)), false, storeJ},
  };
  for (const Case& c : cases) {
    make();
    open();
    pressReady(c.kind);
    sent.clear();
    traces.clear();
    c.store(*session, c.frame);
    if (!c.taken) {
      EXPECT_TRUE(sent.empty()) << c.name;
      EXPECT_TRUE(shown.empty()) << c.name;
      EXPECT_FALSE(session->controls().close) << c.name;
      EXPECT_EQ(traces.size(), 1u) << c.name;
      EXPECT_EQ(session->data().recordCount(), 0u) << c.name;
      continue;
    }
    EXPECT_TRUE(traces.empty()) << c.name;
    switch (c.kind) {
      case Kind::Detailed:
        // Only the marked 74-byte record (76 bytes) stores a record. The marked END stores none.
        EXPECT_EQ(session->data().recordCount(), c.frame.size() == 76 ? 1u : 0u) << c.name;
        break;
      case Kind::ThreadBreaks:
        EXPECT_EQ(session->data().headCount(), 2u) << c.name;
        EXPECT_EQ(session->data().needleCount(), 3u) << c.name;
        EXPECT_EQ(shown, std::vector<Kind>{Kind::ThreadBreaks}) << c.name;
        break;
      case Kind::Simple: EXPECT_EQ(shown, std::vector<Kind>{Kind::Simple}) << c.name; break;
      // A taken part 1 shows up only as the request for part 2.
      case Kind::Errors: EXPECT_EQ(sent, std::vector<Bytes>{historyRequest('Z', 'A')}) << c.name; break;
      default: break;
    }
  }
}

// "%C" closed by its mark: the mark is neither a machine name nor the top of the total time.
TEST_F(HistorySessionTest, OperatingTimesAreReadBeforeTheEndMark) {
  session->start();
  session->StoreOperatingTimes(marked(operatingTimes(30, 120, "LINE-7")));
  EXPECT_EQ(session->data().reportedMachineNameBytes(), "LINE-7");
  EXPECT_EQ(session->runningTimeText(), "90");

  // The name left out: an empty name, not the mark.
  make();
  session->start();
  // At 150 bytes the mark lands at bytes 150..151, where the name would start. Reading stops
  // before the mark, so the name is empty and the total, at 146..149, stays 120.
  session->StoreOperatingTimes(marked(operatingTimes(30, 120, "LINE-7", 150)));
  EXPECT_EQ(session->data().reportedMachineNameBytes(), "");
  EXPECT_EQ(session->data().totalMinutes, 120u);

  // The total time's last two bytes missing: the mark would make it 0x000D0078 minutes. The
  // reply is refused and sets nothing; the window gets no times and says so.
  make();
  session->start();
  sent.clear();
  session->StoreOperatingTimes(marked(operatingTimes(30, 120, "", 148)));
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(session->kind(), Kind::None);
  EXPECT_EQ(session->data().totalMinutes, 0u);
  step(1000ms);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(messages, std::vector<Msg>{Msg::NoReplyTryAgain});
}

TEST_F(HistorySessionTest, SchemaThatCannotBeWrittenIsToldAndTheGridKept) {
  // The templates come from a folder inside the temporary folder that this test never creates, so
  // no schema can be written.
  FolderReportTemplates none(folder.path() / "no-templates");
  HistorySession::Host host;
  host.send = [this](ByteView frame) { sent.emplace_back(frame.begin(), frame.end()); };
  host.startWatchdog = [](std::chrono::milliseconds) {};
  host.stopWatchdog = [] {};
  // This host answers the state wait at once with 0, and its watchdog does nothing.
  host.checkBusy = [](std::function<void(int)> done) { done(0); };
  host.message = [this](Msg message) { messages.push_back(message); };
  host.showReport = [this](Kind kind) { shown.push_back(kind); };
  HistorySession bare(std::move(host), "VXA2-1", folder.path(), none);
  bare.start();
  bare.StoreOperatingTimes(operatingTimes(1, 2, ""));
  bare.StorePowerHistory(reply('H', 230));
  // The failed schema gives one message and no report window. Output and Close still come back, so
  // the data already read stays usable.
  EXPECT_EQ(messages, std::vector<Msg>{Msg::SchemaNotWritten});
  EXPECT_TRUE(shown.empty());
  EXPECT_TRUE(bare.controls().output);
  EXPECT_TRUE(bare.controls().close);
}

TEST_F(HistorySessionTest, ASecondPressWhileTheStateWaitRunsIsIgnored) {
  open();
  session->requestHistory(Kind::Detailed);
  // While the first state wait runs, both a second history button and a delete are ignored. The
  // session keeps the Detailed kind, and answering the one wait sends only the 'U' request.
  session->requestHistory(Kind::Simple);
  session->deleteHistory();
  EXPECT_EQ(session->kind(), Kind::Detailed);
  answerBusy(0);
  EXPECT_EQ(sent, std::vector<Bytes>{historyRequest('U')});
}

}  // namespace
