#pragma once
// A machine's log: its lines newest first, the rules that bound it, the message records that
// carry the machine's own messages, and the text file that keeps the log across runs.

#include <cstddef>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/core/AtomicFile.h"
#include "common/core/Bytes.h"
#include "common/protocol/FrameView.h"

class MachineLog {
 public:
  static constexpr std::size_t MaxLines = 200;
  // What the log line shows at most, line ends (CR LF) counted.
  static constexpr std::size_t MaxCharacters = 10000;
  // A log file is read up to this size; the newest lines come first, so nothing of use is lost.
  static constexpr std::size_t MaxFileBytes = 1 << 20;

  const std::deque<std::string>& lines() const { return lines_; }
  bool empty() const { return lines_.empty(); }

  // Adds a line at the top. The new line is always kept (cut only when it alone exceeds the
  // character bound); older lines give way when the bound would be passed.
  void insertFirst(std::string_view line);
  // Keeps the newest MaxLines lines.
  void trim();
  void clear() { lines_.clear(); }
  void setLines(std::vector<std::string> lines);

  // One line per text line, each ended by CR LF, newest first.
  std::string fileText() const;
  static std::vector<std::string> linesFromFileText(std::string_view text);

  // Replaces the lines by the file's (or by what the program's writer has not written to it
  // yet); false (lines unchanged) when there is no such file.
  bool load(const std::filesystem::path& file);
  // Through the program's writer while it runs (failures are told by the writer), else at once.
  WriteResult save(const std::filesystem::path& file) const;

 private:
  void keepCharacterBound();

  std::deque<std::string> lines_;
};

// The files the LAN program keeps for a machine in its data folder, named after the machine.
enum class MachineFileKind {
  Log,           // ".lgh", the machine's message log
  LogBackup,     // ".BAK", the log as it was before the last clearing
  ReportText,    // ".zvo", the report text of the production history shown last
  ReportSchema,  // ".sch", the schema that reads that text as a table
  BatchSize,     // ".prd", the batch size
};

// A machine's file name: its name made safe as a plain file name, then the kind's extension.
// Letters, digits, '.', '_' and '-' stay; any other byte becomes '%' and two hex digits (a name
// of dots only is escaped whole). Distinct names give distinct files; a name that needs no
// change keeps it. It never names a folder or leaves the folder it is joined to.
std::string machineFileName(std::string_view machineName, MachineFileKind kind);
// The same name without its extension (the table name of the report schema).
std::string machineFileBaseName(std::string_view machineName);
// machineFileName(machineName, MachineFileKind::Log).
std::string machineLogFileName(std::string_view machineName);

// MachineMessageRecord, the message frame I "G" 0xFF 0xFF (the window builds the same record for
// its own events).
struct MachineMessage {
  std::string stamp;  // "mm/dd/hh:mm" from the record's date bytes
  std::string text;   // at most 20 characters
};
std::optional<MachineMessage> decodeMachineMessage(const FrameView& frame);

inline constexpr std::size_t MessageRecordSize = 49;
inline constexpr std::size_t MessageTextShown = 20;
inline constexpr std::size_t OwnMessageTextMax = 25;

// A record for the window's own events: Latin-1 text (at most 25 bytes are kept) and the
// local date.
Bytes buildMessageRecord(std::string_view latin1Text, int day, int month, int hour, int minute);

// Code of a machine error frame E (byte 10).
std::optional<std::uint8_t> machineErrorCodeOf(const FrameView& frame);
