/*
 * Runs the exchange that fetches a machine's production history and turns it into a report. start
 * asks for the operating times, and their reply is stored with the simple history requested at
 * once. After that, requestHistory asks for one history at a time: the detailed one a record per
 * request until an "END" record, and the error one in three parts. Each completed history writes
 * the report text and schema and gives the controls back, and a watchdog started with a request
 * closes the session when no reply came. Host callbacks send frames, check busy state, run the
 * watchdog and redraw, while data_ and controls_ hold the shared state.
 */
#include "lan/production/model/HistorySession.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "common/core/NumberText.h"
#include "common/protocol/MachineLog.h"
#include "common/protocol/FrameView.h"
#include "common/protocol/Frames.h"
#include "lan/production/model/ProductionReports.h"

namespace {

// Minimum frame sizes that let each Store method index the frame without reading past its end; a
// shorter frame is dropped whole.
constexpr std::size_t OperatingTimesNeeds = HistorySession::MachineNameOffset;  // through the total time
// Enough to compare the three bytes of an "END" mark; storing a real record needs RecordNeeds.
constexpr std::size_t EndMarkNeeds = HistorySession::RecordOffset + 3;
constexpr std::size_t RecordNeeds = HistorySession::RecordOffset + ProductionHistoryRecord::Size;
constexpr std::size_t PowerNeeds =
    HistorySession::PowerOffset + ProductionHistoryData::PowerEntries * PowerHistoryEntry::Size;
// Two bytes for each head and needle count.
constexpr std::size_t BreakNeeds =
    HistorySession::BreakTableOffset + ProductionHistoryData::MaxHeads * ProductionHistoryData::MaxNeedles * 2;
constexpr std::size_t ErrorPartNeeds = HistorySession::ErrorPartOffset + 1;
// Part 1 carries two bytes per error slot, and part 2 one byte per slot.
constexpr std::size_t ErrorCountNeeds = HistorySession::ErrorDataOffset + ProductionHistoryData::ErrorSlots * 2;
constexpr std::size_t ErrorCodeNeeds = HistorySession::ErrorDataOffset + ProductionHistoryData::ErrorSlots;
constexpr std::size_t ErrorTimeNeeds =
    HistorySession::ErrorDataOffset + ProductionHistoryData::ErrorLogEntries * HistoryTimestamp::Size;

// Request flags of the error history's parts 2 and 3.
constexpr std::uint8_t ErrorCodesRequest = 0x28;
constexpr std::uint8_t ErrorTimesRequest = 0x48;

}  // namespace

// historyOf strips view bits such as ErrorLogView before the choice; an unrecognised kind waits as
// long as the simple history.
std::chrono::milliseconds HistorySession::replyWait(ReportKind history) {
  switch (historyOf(history)) {
    case ReportKind::Detailed: return DetailedWait;
    case ReportKind::Simple: return SimpleWait;
    case ReportKind::ThreadBreaks: return ThreadBreaksWait;
    case ReportKind::Errors: return ErrorsWait;
    default: return SimpleWait;
  }
}

// A fixed frame in which only the byte at index 14 varies: a letter from historyDeleteLetter, or
// 'S' for the still time.
Bytes historyResetFrame(std::uint8_t letter) {
  return {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 'U', '<', 'U', 'I', 0x07, 0x00, '%', 'R', letter, 0x0F, 0xFF, 0x0D, 0x00};
}

// 0 marks a kind with no history to delete, and deleteHistory then does nothing.
std::uint8_t historyDeleteLetter(ReportKind kind) {
  switch (historyOf(kind)) {
    case ReportKind::Detailed: return 'D';
    case ReportKind::Simple: return 'H';
    case ReportKind::ThreadBreaks: return 'I';
    case ReportKind::Errors: return 'J';
    default: return 0;
  }
}

std::string operatingRateText(std::uint32_t stillMinutes, std::int32_t runningMinutes) {
  float rate = 0.0f;
  if (runningMinutes > 0) {
    // R + S can leave 32 bits: summed wide, divided in single precision.
    const auto sum = static_cast<std::int64_t>(runningMinutes) + static_cast<std::int64_t>(stillMinutes);
    // Example: 300 running and 100 still minutes give 300 / 400 = 0.75, shown as 75 after the
    // factor of 100. With no running minutes the rate stays 0.
    rate = static_cast<float>(runningMinutes) / static_cast<float>(sum);
  }
  return fixedNumberText(static_cast<double>(rate * 100.0f), 4, 2);
}

HistorySession::HistorySession(Host host, std::string hostName, std::filesystem::path folder,
                               const ReportTemplateSource& templates)
    : host_(std::move(host)), folder_(std::move(folder)), templates_(templates) {
  data_.hostName = std::move(hostName);
}

std::filesystem::path HistorySession::reportTextFile() const {
  return folder_ / machineFileName(data_.hostName, MachineFileKind::ReportText);
}

std::int32_t HistorySession::runningMinutes() const {
  // Total minus still, both as last reported in the operating-times reply.
  return static_cast<std::int32_t>(data_.totalMinutes - data_.stillMinutes);
}

std::string HistorySession::stillTimeText() const { return std::to_string(data_.stillMinutes); }
std::string HistorySession::runningTimeText() const { return std::to_string(runningMinutes()); }
std::string HistorySession::operatingRateText() const {
  return ::operatingRateText(data_.stillMinutes, runningMinutes());
}

void HistorySession::notify() {
  if (host_.changed) host_.changed();
}

void HistorySession::tell(Message message) {
  if (host_.message) host_.message(message);
}

// Only traces the drop. Nothing in the session changes and no request follows, so any watchdog
// already running keeps running.
void HistorySession::drop(ByteView frame, const char* what, const char* why) {
  if (host_.trace) {
    host_.trace(std::string(what) + " of " + std::to_string(frame.size()) + " bytes dropped: " + why);
  }
}

void HistorySession::sendRequest(std::uint8_t flags) {
  const CommandTemplateBytes request = historyRequestFor(flags);
  host_.send(ByteView(request.data(), request.size()));
}

void HistorySession::start() {
  const auto& request = CommandTemplate::ProductionSummaryRequest;
  host_.send(ByteView(request.data(), request.size()));
  // Cleared so that a watchdog firing before the reply closes the session.
  data_.replyReceived = false;
  host_.startWatchdog(OperatingTimesWait);
  notify();
}

void HistorySession::StoreOperatingTimes(ByteView received) {
  const ByteView frame = replyData(received).bytes();
  if (frame.size() < OperatingTimesNeeds) return drop(frame, "operating times", "too short for the times");
  data_.operatingHeadCount = frame[HeadCountOffset];
  data_.stillMinutes = *le::u32(frame, StillTimeOffset);
  data_.totalMinutes = *le::u32(frame, TotalTimeOffset);
  // The name as far as the frame holds it; the rest of its 16 bytes stays empty.
  const std::size_t nameBytes = std::min(frame.size() - MachineNameOffset, ProductionHistoryData::MachineNameSize);
  data_.setReportedMachineName(frame.subspan(MachineNameOffset, nameBytes));

  data_.replyReceived = true;
  host_.stopWatchdog();
  data_.kind = ReportKind::Simple;
  // The simple history's first power entry is reset here, as clearHistory does before a
  // simple-history request.
  data_.power[0] = PowerHistoryEntry{};
  sendRequest(static_cast<std::uint8_t>(ReportKind::Simple));
  controls_.busyCursor = true;
  // The first history: the flag is already set, so this watchdog only gives Close back.
  host_.startWatchdog(SimpleWait);
  notify();
}

void HistorySession::StoreDetailedHistory(ByteView received) {
  const ByteView frame = replyData(received).bytes();
  if (frame.size() < EndMarkNeeds) return drop(frame, "detailed history", "too short for a record");
  // Each stored record is answered with the next request, so the history arrives one record per
  // exchange.
  const bool end = std::memcmp(frame.data() + RecordOffset, "END", 3) == 0;
  // The table holds 4096 records: a further one ends the history as "END" would.
  const bool full = data_.recordCount() >= ProductionHistoryData::MaxRecords;
  if (!end && !full) {
    // The full record length matters only when a record is stored; an "END" frame may be shorter.
    if (frame.size() < RecordNeeds) return drop(frame, "detailed history", "too short for a record");
    data_.appendRecord(frame, RecordOffset);
    sendRequest(static_cast<std::uint8_t>(ReportKind::Detailed));
    return;
  }
  if (!end && host_.trace) host_.trace("detailed history: table full, record not stored, history ended");
  // Only this history reports a failed report-text write, and it completes either way.
  if (!writeReportText()) tell(Message::ReportTextNotWritten);
  completeHistory();
}

void HistorySession::StorePowerHistory(ByteView received) {
  const ByteView frame = replyData(received).bytes();
  if (frame.size() < PowerNeeds) return drop(frame, "simple history", "too short for its 11 entries");
  data_.storePowerHistory(frame, PowerOffset);
  writeReportText();
  completeHistory();
}

void HistorySession::StoreThreadBreakHistory(ByteView received) {
  const ByteView frame = replyData(received).bytes();
  if (frame.size() < BreakNeeds) return drop(frame, "thread-break history", "too short for the count table");
  data_.storeBreakCounts(frame, BreakTableOffset);
  // The table has room for 64 heads of 16 needles: larger counts are kept to it.
  data_.setBreakShape(frame[HeadCountOffset], frame[NeedleCountOffset]);
  writeReportText();
  completeHistory();
}

void HistorySession::StoreErrorHistory(ByteView received) {
  const ByteView frame = replyData(received).bytes();
  if (frame.size() < ErrorPartNeeds) return drop(frame, "error history", "too short for its part number");
  // The parts chain in order. Part 1 clears old errors, stores the counts and asks for part 2;
  // part 2 stores the codes and asks for part 3; part 3 stores the times and completes the
  // history.
  switch (frame[ErrorPartOffset]) {
    case 1:
      if (frame.size() < ErrorCountNeeds) return drop(frame, "error history part 1", "too short for the counts");
      data_.clearErrors();
      data_.storeErrorCounts(frame, ErrorDataOffset);
      sendRequest(ErrorCodesRequest);
      return;
    case 2:
      if (frame.size() < ErrorCodeNeeds) return drop(frame, "error history part 2", "too short for the codes");
      data_.storeErrorCodes(frame, ErrorDataOffset);
      sendRequest(ErrorTimesRequest);
      return;
    case 3:
      if (frame.size() < ErrorTimeNeeds) return drop(frame, "error history part 3", "too short for the times");
      data_.storeErrorTimes(frame, ErrorDataOffset);
      writeReportText();
      completeHistory();
      return;
    // An unknown part stores nothing and sends no request, so the exchange is left to the
    // watchdog.
    default:
      if (host_.trace) host_.trace("error history: part " + std::to_string(frame[ErrorPartOffset]) + " ignored");
      return;
  }
}

bool HistorySession::writeReportText() {
  // The text is kept in reportText_ as well as written out; the result tells only whether writing
  // succeeded.
  reportText_ = MakeReportText(data_, data_.kind);
  return static_cast<bool>(WriteReportText(reportText_, data_.hostName, folder_));
}

void HistorySession::completeHistory() {
  const ReportKind kind = data_.kind;
  controls_.output = true;
  controls_.close = true;
  controls_.reports = true;
  controls_.timeReset = true;
  // The report is shown only when its schema was written.
  if (WriteReportSchema(templates_, kind, data_.hostName, data_.needleCount(), folder_)) {
    if (host_.showReport) host_.showReport(kind);
  } else {
    tell(Message::SchemaNotWritten);
  }
  // historyOf drops view bits, so the pressed button and the error-view switch follow the history
  // itself.
  controls_.pressed = historyOf(kind);
  controls_.errorSwitch = historyOf(kind) == ReportKind::Errors;
  controls_.busyCursor = false;
  // A pending delete ends with the next history that completes.
  deleting_ = false;
  // Set here for every history, so a watchdog that fires later only gives Close back.
  data_.replyReceived = true;
  host_.stopWatchdog();
  notify();
}

void HistorySession::clearHistory(ReportKind history) {
  switch (historyOf(history)) {
    case ReportKind::Detailed: data_.clearRecords(); break;
    case ReportKind::Simple: data_.power[0] = PowerHistoryEntry{}; break;
    case ReportKind::ThreadBreaks: data_.clearBreaks(); break;
    default: break;  // errors: part 1 of the reply clears them
  }
}

// busyWaitRunning_ stays set until the host answers, and requestHistory, deleteHistory and
// resetStillTime ignore calls meanwhile. The callback captures this, so the session must outlive
// the check.
void HistorySession::whenReady(std::function<void()> go, std::function<void()> refused) {
  busyWaitRunning_ = true;
  host_.checkBusy([this, go = std::move(go), refused = std::move(refused)](int state) {
    busyWaitRunning_ = false;
    // Only these two states refuse; every other state runs go.
    if (state == MachineBusy || state == MachineInMenu) {
      tell(state == MachineBusy ? Message::MachineBusy : Message::MachineInMenu);
      if (refused) refused();
      return;
    }
    go();
  });
}

void HistorySession::requestHistory(ReportKind history) {
  history = historyOf(history);
  if (history == ReportKind::None || busyWaitRunning_) return;
  // Fresh controls, with the report buttons and time reset kept off until the history completes or
  // is refused.
  controls_ = Controls{};
  controls_.reports = false;
  controls_.timeReset = false;
  controls_.pressed = history;
  data_.replyReceived = false;
  data_.kind = history;
  // The watchdog of an earlier exchange (the first history) must not judge this one.
  host_.stopWatchdog();
  notify();
  // This history's local data is cleared only once the machine is ready, so a refusal keeps what
  // was shown.
  whenReady(
      [this, history] {
        clearHistory(history);
        sendRequest(static_cast<std::uint8_t>(history));
        controls_.busyCursor = true;
        host_.startWatchdog(replyWait(history));
        notify();
      },
      [this] {
        controls_.reports = true;
        controls_.close = true;
        controls_.pressed = ReportKind::None;
        notify();
      });
}

void HistorySession::switchErrorView() {
  // Works only after an error history has completed, since completeHistory is what sets
  // errorSwitch.
  if (historyOf(data_.kind) != ReportKind::Errors || !controls_.errorSwitch) return;
  // Toggles the ErrorLogView bit. The same error data is shown again with the other schema, and no
  // request is sent.
  data_.kind = hasBits(data_.kind, ReportKind::ErrorLogView) ? withoutBits(data_.kind, ReportKind::ErrorLogView)
                                                             : data_.kind | ReportKind::ErrorLogView;
  WriteReportSchema(templates_, data_.kind, data_.hostName, data_.needleCount(), folder_);
  if (host_.showReport) host_.showReport(data_.kind);
  notify();
}

void HistorySession::deleteHistory() {
  // Deletes the history last requested or shown, since the letter comes from data_.kind.
  const std::uint8_t letter = historyDeleteLetter(data_.kind);
  if (letter == 0 || busyWaitRunning_) return;
  whenReady(
      [this, letter] {
        controls_.output = false;
        controls_.close = false;
        controls_.timeReset = false;
        controls_.busyCursor = true;
        switch (historyOf(data_.kind)) {
          // Errors get their own clear because clearHistory leaves them to part 1 of a reply.
          case ReportKind::Errors: data_.clearErrors(); break;
          default: clearHistory(data_.kind); break;
        }
        host_.send(historyResetFrame(letter));
        // Until a history arrives whole again; no watchdog.
        deleting_ = true;
        notify();
      },
      {});
}

void HistorySession::resetStillTime() {
  if (busyWaitRunning_) return;
  // Only sends the reset: no local state changes, no reply is awaited, and a refusal adds nothing
  // beyond whenReady's message.
  whenReady([this] { host_.send(historyResetFrame('S')); }, {});
}

void HistorySession::watchdogFired() {
  // Close and the cursor always come back, but the session closes only when no reply arrived for
  // the current exchange.
  host_.stopWatchdog();
  controls_.close = true;
  controls_.busyCursor = false;
  notify();
  if (!data_.replyReceived) {
    tell(Message::NoReplyTryAgain);
    if (host_.close) host_.close();
  }
}
