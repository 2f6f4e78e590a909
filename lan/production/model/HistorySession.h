#pragma once
// The exchange of the production detail window of the listed machine types with its machine:
// the operating times ("RS", reply "%C"), then one of the four histories on demand (detailed
// "%D" one record per request until "END", simple "%H", thread breaks "%I", errors "%J" in three
// parts), the report files made of the history that arrived, the delete and still-time reset
// frames. The window binds its buttons, its timers and its grid to it; the session itself knows
// no window: it sends through its host, arms the host's watchdog and asks the host to wait for
// the machine's state, so that tests script the machine's replies and step the time.
//
// Every reply is checked against the bytes it reads: a frame too short for them is dropped
// (traced) and changes nothing.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "common/core/Bytes.h"
#include "lan/production/model/ProductionHistory.h"
#include "lan/production/model/ProductionReports.h"
#include "lan/production/model/ReportTemplates.h"

class HistorySession {
 public:
  // The watchdog of each exchange: it covers the whole exchange, intermediate replies do not
  // restart it.
  static constexpr std::chrono::milliseconds OperatingTimesWait{1000};
  static constexpr std::chrono::milliseconds DetailedWait{15000};
  static constexpr std::chrono::milliseconds SimpleWait{1000};
  static constexpr std::chrono::milliseconds ThreadBreaksWait{2000};
  static constexpr std::chrono::milliseconds ErrorsWait{3000};
  static std::chrono::milliseconds replyWait(ReportKind history);

  // Machine states the busy wait ends on that refuse a request.
  static constexpr int MachineBusy = 68;
  static constexpr int MachineInMenu = 4;

  // Reply offsets, from the frame's first byte ('U').
  static constexpr std::size_t StillTimeOffset = 138;
  static constexpr std::size_t TotalTimeOffset = 146;
  static constexpr std::size_t MachineNameOffset = 150;
  static constexpr std::size_t HeadCountOffset = 9;
  static constexpr std::size_t RecordOffset = 10;
  static constexpr std::size_t PowerOffset = 10;
  static constexpr std::size_t NeedleCountOffset = 10;
  static constexpr std::size_t BreakTableOffset = 11;
  static constexpr std::size_t ErrorPartOffset = 10;
  static constexpr std::size_t ErrorDataOffset = 11;

  // What the session tells the operator; the window picks the texts and boxes.
  enum class Message {
    MachineBusy,          // "Machine is busy"
    MachineInMenu,        // 'Machine is "MENU".'
    ReportTextNotWritten, // the detailed history's report text could not be written
    SchemaNotWritten,     // "It could not get data." (the grid keeps what it showed)
    NoReplyTryAgain,      // "It could not get data.Please try again." titled "ERROR"; the window closes
  };

  // Which controls of the window are enabled, and the cursor.
  struct Controls {
    bool reports = true;     // the four report buttons
    bool output = false;     // CSV, print, printer setup, delete
    bool timeReset = true;   // "EMB time Reset"
    bool errorSwitch = false;
    bool close = false;
    bool busyCursor = false;
    ReportKind pressed = ReportKind::None;  // the report button shown pressed down
  };

  struct Host {
    // Sends a frame to the window's own machine.
    std::function<void(ByteView frame)> send;
    // Arms the watchdog (replacing an armed one); the host calls watchdogFired() when it runs out.
    std::function<void(std::chrono::milliseconds interval)> startWatchdog;
    std::function<void()> stopWatchdog;
    // Waits for the machine's state (start value 68, "RJ", ends on 0, 4 or 64 or after 3 s; at
    // once while a design transfer runs) and hands the state on, later, from the event loop.
    // The host does not hand it on when the window or its machine window has gone meanwhile.
    std::function<void(std::function<void(int state)> done)> checkBusy;
    // The operating times, the controls or the data changed: show them again.
    std::function<void()> changed;
    std::function<void(Message message)> message;
    // A history has arrived and its schema is written: show the report in the grid and set the
    // caption "<host> detail".
    std::function<void(ReportKind view)> showReport;
    // Close the window.
    std::function<void()> close;
    // A dropped or ignored reply, for the trace.
    std::function<void(const std::string& line)> trace;
  };

  // hostName names the report files in `folder`; the schemas come from `templates`, which
  // must outlive the session.
  HistorySession(Host host, std::string hostName, std::filesystem::path folder,
                 const ReportTemplateSource& templates);

  // The window has opened: asks for the operating times.
  void start();

  // The replies of the window's machine: the whole frame.
  void StoreOperatingTimes(ByteView frame);      // I "%C"
  void StoreDetailedHistory(ByteView frame);     // I "%D"
  void StorePowerHistory(ByteView frame);        // I "%H"
  void StoreThreadBreakHistory(ByteView frame);  // I "%I"
  void StoreErrorHistory(ByteView frame);        // I "%J"

  // A report button: Detailed, Simple, ThreadBreaks or Errors.
  void requestHistory(ReportKind history);
  // The error view switch (an error history shown): the other view of it.
  void switchErrorView();
  // Delete of the shown history on the machine, confirmed by the operator.
  void deleteHistory();
  // "EMB time Reset", confirmed by the operator.
  void resetStillTime();
  // The watchdog has run out.
  void watchdogFired();

  const ProductionHistoryData& data() const { return data_; }
  ProductionHistoryData& data() { return data_; }
  const Controls& controls() const { return controls_; }
  ReportKind kind() const { return data_.kind; }
  bool busyWaitRunning() const { return busyWaitRunning_; }
  // A delete was sent and no history has arrived whole since.
  bool deleting() const { return deleting_; }
  // The operating times as shown: still time, running time (signed), operating rate in % with
  // two decimals.
  std::string stillTimeText() const;
  std::string runningTimeText() const;
  std::string operatingRateText() const;
  std::int32_t runningMinutes() const;

  std::filesystem::path reportTextFile() const;
  // The report text last made of a history that arrived, as written to reportTextFile() (also
  // when the file could not be written): what the grid shows.
  const ReportText& reportText() const { return reportText_; }

 private:
  // Makes the report text of the current kind's history and writes it; false when the file
  // could not be written.
  bool writeReportText();
  void completeHistory();
  void sendRequest(std::uint8_t flags);
  void drop(ByteView frame, const char* what, const char* why);
  void notify();
  void tell(Message message);
  void clearHistory(ReportKind history);
  void whenReady(std::function<void()> go, std::function<void()> refused);

  Host host_;
  std::filesystem::path folder_;
  const ReportTemplateSource& templates_;
  ProductionHistoryData data_;
  ReportText reportText_;
  Controls controls_;
  bool deleting_ = false;
  bool busyWaitRunning_ = false;
};

// The 19-byte frame of the delete of a history (letter 'D', 'H', 'I' or 'J') and of the still
// time reset (letter 'S').
Bytes historyResetFrame(std::uint8_t letter);
// The delete letter of a history; 0 for a kind that names none.
std::uint8_t historyDeleteLetter(ReportKind kind);
// The operating rate as the window shows it: R / (R + S) in single precision when R > 0, else
// 0, times 100, rounded to 4 significant digits and written with 2 decimals ("85.37").
std::string operatingRateText(std::uint32_t stillMinutes, std::int32_t runningMinutes);
