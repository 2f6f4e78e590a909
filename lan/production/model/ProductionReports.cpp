// The production report files: the report text and its schema, the CSV files and their names.
#include "lan/production/model/ProductionReports.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>

#include "common/core/NumberText.h"
#include "common/core/TextLines.h"
#include "common/protocol/MachineLog.h"

namespace {

using Record = ProductionHistoryRecord;

// printf's integer forms ("%d", "%03d", "%4d", ...): integers are written alike in every locale.
std::string printed(const char* format, long long value) {
  // The buffer holds 31 characters and the NUL, which is more than any long long needs in decimal
  // with the sign, so the formats used here are never cut short.
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Forwards the width and decimals to paddedFixedText, widening the float to double first.
std::string fixed(float value, int width, int decimals) {
  return paddedFixedText(static_cast<double>(value), width, decimals);
}


std::string timeText(const HistoryTimestamp& time) { return FormatTimestamp(time); }

// What the reports show of a job: minutes of the job, of its pauses and its run, the ratios and
// the productivity. `capRun` limits run and pause to 9999 minutes as the report text shows them;
// the ratio divides the run as shown by the unlimited total.
struct JobFigures {
  float total = 0;
  float run = 0;
  float pause = 0;
  float runRatio = 0;
  float pauseRatio = 0;
  float productivity = 0;  // 0 when the total is 0
};

// Total is the span from start to end, pause is the recorded pause and run is what remains. For
// example, 120 minutes with 30 paused and an output of 10 gives run 90, run ratio 75 %, pause
// ratio 25 % and productivity 10 × 60 / 120 = 5 per hour. With a total of 0 both the run ratio and
// the productivity stay 0, so the pause ratio reads 100 %.
JobFigures jobFigures(const Record& r, bool capRun) {
  JobFigures f;
  f.total = minutesFromSeconds(SecondsBetween(r.start, r.end));
  f.pause = minutesFromSeconds(r.pauseSeconds);
  f.run = f.total - f.pause;
  // The cap is applied before the ratio, so a run above the cap gives a ratio taken from the
  // capped run over the full total.
  if (capRun) {
    f.run = std::min(f.run, ReportMinutesCap);
    f.pause = std::min(f.pause, ReportMinutesCap);
  }
  if (f.total != 0) {
    f.runRatio = f.run / f.total * 100.0f;
    f.productivity = static_cast<float>(r.output * 60) / f.total;
  }
  f.pauseRatio = 100.0f - f.runRatio;
  return f;
}

// The gap between one record's end and the next record's start.
float intervalMinutes(const Record& from, const Record& to) { return minutesFromSeconds(SecondsBetween(from.end, to.start)); }

// --- report text --------------------------------------------------------------------------------

// The values of one line, column by column.
class TextLine {
 public:
  // Values are kept in column order. empty() appends blank strings, so later values still land in
  // their own columns.
  explicit TextLine(std::size_t columns) { values_.reserve(columns); }
  void value(std::string text) { values_.push_back(std::move(text)); }
  void empty(std::size_t columns = 1) { values_.resize(values_.size() + columns); }
  // Hands the values over. Each line is built once and then taken.
  std::vector<std::string> take() { return std::move(values_); }

 private:
  std::vector<std::string> values_;
};

// Each text line must supply these 22 columns in the order of the CSV heading: No. through
// Interval.
constexpr std::size_t DetailedColumns = 22;
constexpr std::array<std::size_t, DetailedColumns> DetailedWidths = {10, 10, 20, 20, 10, 10, 10, 10, 20, 20, 10,
                                                                     10, 10, 20, 20, 20, 10, 10, 10, 10, 10, 10};

// A power-off line fills No., User Name and Machine, leaves columns 4 to 12 blank, and puts the
// start under Power OFF and the end under Power ON. Its minutes go under Power OFF time, and the
// last six columns stay blank. A job line fills columns 0 to 12, leaves the three power columns
// blank and then gives the ratios, productivity, breaks, errors and interval, which also makes 22
// values.
std::vector<std::string> detailedTextLine(const Record& r, std::string_view machineName, float interval) {
  TextLine line(DetailedColumns);
  line.value(printed("%lld", r.number));
  if (r.isPowerOff()) {
    line.empty();
    line.value(r.userNameBytes());
    line.value(std::string(machineName));
    line.empty(9);
    line.value(timeText(r.start));
    line.value(timeText(r.end));
    // Power-off minutes are capped separately from job minutes. The CSV line shows them uncapped.
    const float off = std::min(minutesFromSeconds(SecondsBetween(r.start, r.end)), ReportPowerOffMinutesCap);
    line.value(fixed(off, 6, 2));
    line.empty(6);
    return line.take();
  }
  const JobFigures f = jobFigures(r, true);
  line.value(printed("%03lld", r.userId));
  line.value(r.userNameBytes());
  line.value(std::string(machineName));
  line.value(printed("%03lld", r.designId));
  line.value(r.designNameBytes());
  line.value(printed("%lld", r.stitches));
  line.value(printed("%lld", r.output));
  line.value(timeText(r.start));
  line.value(timeText(r.end));
  line.value(fixed(f.total, 10, 2));
  line.value(fixed(f.run, 6, 2));
  line.value(fixed(f.pause, 6, 2));
  line.empty(3);
  line.value(fixed(f.runRatio, 6, 2) + "%");
  line.value(fixed(f.pauseRatio, 6, 2) + "%");
  // A zero total leaves the productivity blank instead of printing 0.
  if (f.total != 0)
    line.value(fixed(f.productivity, 6, 2));
  else
    line.empty();
  line.value(printed("%lld", r.threadBreaks));
  line.value(printed("%lld", r.errors));
  line.value(fixed(interval, 7, 2));  // the column's mark, a comma, follows it
  return line.take();
}

// Each record's interval is the gap to the record after it. With three records, records 0 and 1
// get the gaps to 1 and 2, and record 2 gets 0.
void detailedText(const ProductionHistoryData& data, ReportText& text) {
  for (const std::size_t width : DetailedWidths) text.columns.push_back({width, {}});
  // Only the last column, Interval, carries a mark, so its value is followed by a comma.
  text.columns.back().mark = ",";
  const std::string machineName = data.reportedMachineNameBytes();
  const std::size_t count = data.recordCount();
  text.lines.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const Record& r = data.record(i);
    const float interval = i + 1 < count ? intervalMinutes(r, data.record(i + 1)) : 0.0f;
    text.lines.push_back(detailedTextLine(r, machineName, interval));
  }
}

// Stitches of the Total line: entry 10's own plus those of the entries 0 to 9 (`all`), or of the
// entries 0 to 9 in use.
long long powerTotalStitches(const ProductionHistoryData& data, bool all) {
  // The text report passes all = true and adds every entry's stitches. The CSV passes false and
  // adds only the entries in use.
  long long sum = data.power[ProductionHistoryData::PowerTotalEntry].stitches;
  for (std::size_t i = 0; i < ProductionHistoryData::PowerTotalEntry; ++i)
    if (all || data.power[i].inUse()) sum += data.power[i].stitches;
  return sum;
}

// Every power entry gets a line, used or not. Times that are not set leave their column blank, and
// the total entry is labelled "Total" with the summed stitches.
void powerText(const ProductionHistoryData& data, ReportText& text) {
  text.columns = {{6, {}}, {20, {}}, {20, {}}, {20, {}}};
  for (std::size_t i = 0; i < ProductionHistoryData::PowerEntries; ++i) {
    const PowerHistoryEntry& e = data.power[i];
    const bool total = i == ProductionHistoryData::PowerTotalEntry;
    TextLine line(4);
    line.value(total ? std::string("Total") : printed("%4lld", static_cast<long long>(i + 1)));
    line.value(e.powerOn.hasTime() ? timeText(e.powerOn) : std::string());
    line.value(e.powerOff.hasTime() ? timeText(e.powerOff) : std::string());
    line.value(printed("%9lld", total ? powerTotalStitches(data, true) : e.stitches));
    text.lines.push_back(line.take());
  }
}

// Each head line lists the break count of each needle and then the head's sum. The closing Total
// line holds the per-needle sums and the sum of all heads.
void threadBreakText(const ProductionHistoryData& data, ReportText& text) {
  const std::size_t heads = data.headCount();
  const std::size_t needles = data.needleCount();
  // One column for the head label, one per needle and one for the sum.
  text.columns.assign(needles + 2, ReportTextColumn{10, {}});
  std::array<long long, ProductionHistoryData::MaxNeedles> needleSums{};
  long long all = 0;
  for (std::size_t h = 0; h < heads; ++h) {
    TextLine line(needles + 2);
    line.value("Head" + printed("%2lld", static_cast<long long>(h + 1)));
    long long sum = 0;
    for (std::size_t n = 0; n < needles; ++n) {
      const long long count = data.breakCount(h, n);
      line.value(printed("%4lld", count));
      sum += count;
      needleSums[n] += count;
    }
    line.value(printed("%5lld", sum));
    all += sum;
    text.lines.push_back(line.take());
  }
  TextLine line(needles + 2);
  line.value("Total");
  for (std::size_t n = 0; n < needles; ++n) line.value(printed("%4lld", needleSums[n]));
  line.value(printed("%5lld", all));
  text.lines.push_back(line.take());
}

// Code 5 gives "E-005"; codes of four or more digits are written in full.
std::string errorCodeText(long long code) { return printed("E-%03lld", code); }

// Each line combines two things: log entry i, if that slot is part of the log, and the count of
// error code i. The number and code are shown only when the logged code is nonzero, and the time
// only when its century is nonzero.
void errorText(const ProductionHistoryData& data, ReportText& text) {
  text.columns = {{10, {}}, {10, {}}, {20, {}}, {10, {}}, {10, {}}};
  text.lines.reserve(ProductionHistoryData::ErrorSlots);
  for (std::size_t i = 0; i < ProductionHistoryData::ErrorSlots; ++i) {
    // Slots beyond ErrorLogEntries have no log entry, so the bounds test comes before the arrays
    // are read.
    const bool logged = i < ProductionHistoryData::ErrorLogEntries && data.errorCodes[i] != 0;
    const bool dated = i < ProductionHistoryData::ErrorLogEntries && data.errorTimes[i].century != 0;
    TextLine line(5);
    line.value(logged ? printed("%03lld", static_cast<long long>(i + 1)) : std::string());
    line.value(logged ? errorCodeText(data.errorCodes[i]) + " " : std::string());
    line.value(dated ? timeText(data.errorTimes[i]) : std::string());
    line.value(errorCodeText(static_cast<long long>(i)) + " ");
    line.value(printed("%5lld", data.errorCounts[i]));
    text.lines.push_back(line.take());
  }
}

// --- CSV ------------------------------------------------------------------------------------------

// A name field's text: the bytes up to the first NUL; when the field's last byte is a blank, the
// trailing blanks are dropped.
template <std::size_t N>
std::string csvName(const std::array<std::uint8_t, N>& field, std::string text) {
  // Only the field's last byte is tested. A field padded with blanks to its full length, such as
  // "ABC  ", gives "ABC", while a field ending in NUL keeps whatever blanks stand before the NUL.
  if (field[N - 1] == ' ')
    while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Every field ends with a comma, including the last one, to match the heading's trailing comma.
void field(std::string& line, std::string_view text) {
  line += text;
  line += ',';
}
// Appends `count` commas, which is `count` empty fields.
void emptyFields(std::string& line, int count) { line.append(static_cast<std::size_t>(count), ','); }

// Twenty-two names, in the same order as the fields written by detailedCsvLine.
const char DetailedCsvHeading[] =
    "No.,User ID.,User Name,Machine\x81\x40Name,Design ID.,Design Name,Stitches,Output,Start of Design,"
    "End of Design,Total time(min.),Run(min.),Pause(min.),Power OFF,Power ON,Power OFF time(min.),Run ratio,"
    "Pause ratio,Productivity/hour,Tread break,Error,Interval(min.),";

// Unlike the text line, figures are uncapped and all written 10 wide. IDs and names are wrapped in
// single quotes, and productivity is written even when the total is 0, in which case it is 0.
std::string detailedCsvLine(const Record& r, std::string_view machineName, float interval) {
  std::string line;
  line.reserve(256);
  field(line, printed("%lld", r.number));
  if (r.isPowerOff()) {
    emptyFields(line, 1);
    field(line, "'" + csvName(r.userName, r.userNameBytes()) + "'");
    field(line, machineName);
    emptyFields(line, 9);
    field(line, timeText(r.start));
    field(line, timeText(r.end));
    field(line, fixed(minutesFromSeconds(SecondsBetween(r.start, r.end)), 10, 2));
    emptyFields(line, 6);
    return line;
  }
  const JobFigures f = jobFigures(r, false);
  field(line, "'" + printed("%03lld", r.userId) + "'");
  field(line, "'" + csvName(r.userName, r.userNameBytes()) + "'");
  field(line, machineName);
  field(line, "'" + printed("%03lld", r.designId) + "'");
  field(line, "'" + csvName(r.designName, r.designNameBytes()) + "'");
  field(line, printed("%lld", r.stitches));
  field(line, printed("%lld", r.output));
  field(line, timeText(r.start));
  field(line, timeText(r.end));
  field(line, fixed(f.total, 10, 2));
  field(line, fixed(f.run, 10, 2));
  field(line, fixed(f.pause, 10, 2));
  emptyFields(line, 3);
  field(line, fixed(f.runRatio, 10, 2) + "%");
  field(line, fixed(f.pauseRatio, 10, 2) + "%");
  field(line, fixed(f.productivity, 10, 2));
  field(line, printed("%lld", r.threadBreaks));
  field(line, printed("%lld", r.errors));
  field(line, fixed(interval, 10, 2));
  return line;
}

// The sum is taken in 64 bits and held at the 32-bit maximum. For example, 4294967000 plus 1000
// gives 4294967295 instead of wrapping.
std::uint32_t saturatingSum(std::uint32_t a, std::uint64_t b) {
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(a + b, std::numeric_limits<std::uint32_t>::max()));
}

// The arranged lines: consecutive records of one job merged into one line. Table positions run
// from 0; the one after p is p + 1, and after 4096 (beyond the table) it is 1. A position outside
// the table reads as an empty record (No. 0), and the walk ends after as many steps as the table
// has records, whatever No. the machine gave its records.
void arrangedCsvLines(const ProductionHistoryData& data, std::string_view machineName, std::vector<std::string>& lines) {
  // An empty table gives no lines, only the heading that detailedCsv already added.
  const std::size_t count = data.recordCount();
  if (count == 0) return;
  constexpr long long TableEnd = static_cast<long long>(ProductionHistoryData::MaxRecords);
  static const Record emptyRecord{};
  // Positions outside 0..TableEnd-1 read as the static empty record, so at() never indexes past
  // the table.
  const auto at = [&](long long p) -> const Record& {
    return p >= 0 && p < TableEnd ? data.record(static_cast<std::size_t>(p)) : emptyRecord;
  };
  const auto after = [](long long p) { return p == TableEnd ? 1 : p + 1; };

  // The last record's No. marks where the walk ends, and a No. of 0 is taken as 1.
  long long end = data.record(count - 1).number;
  if (end == 0) end = 1;
  // When the position after the end holds a record, the table has wrapped and the walk starts
  // there. Otherwise it starts at 0 and runs toward TableEnd, stopping at the first empty record.
  long long p = after(end);
  if (at(p).isEmpty()) {
    p = 0;
    end = TableEnd;
  }
  std::size_t steps = 0;
  // `group` gathers a job's records, `previous` is the record merged last, and q runs one position
  // ahead of p.
  Record group = at(p);
  Record previous = group;
  long long q = after(p);
  while (true) {
    // `steps` counts the positions p has passed. It stops the walk after MaxRecords steps,
    // whatever numbers the records carry.
    while (steps < ProductionHistoryData::MaxRecords && !at(q).isEmpty() && IsSameJob(group, at(q))) {
      const Record& b = at(q);
      group.output = static_cast<std::int16_t>(group.output + b.output);
      group.counter += b.counter;
      group.pauseSeconds = saturatingSum(group.pauseSeconds, b.pauseSeconds);
      group.threadBreaks = static_cast<std::int16_t>(group.threadBreaks + b.threadBreaks);
      group.errors = static_cast<std::int16_t>(group.errors + b.errors);
      // The gap between two merged records is counted as pause. For example, two records with 60 s
      // of pause each and 5 minutes between them give a group pause of 60 + 60 + 300 = 420 s.
      group.pauseSeconds = saturatingSum(group.pauseSeconds, SecondsBetween(previous.end, b.start));
      group.end = b.end;
      previous = b;
      if (p != end) p = after(p), ++steps;
      if (q != end) q = after(q);
      if (q == end) break;
    }
    // p moves onto the first record that did not join the group; that record starts the next line.
    if (p != end) p = after(p), ++steps;
    const Record& b = at(p);
    // An empty position ends the walk, and the last group gets an interval of 0.
    if (b.isEmpty()) {
      lines.push_back(detailedCsvLine(group, machineName, 0.0f));
      return;
    }
    lines.push_back(detailedCsvLine(group, machineName, intervalMinutes(group, b)));
    // The walk stops when p has reached the end position or the step limit.
    if (p == end || steps >= ProductionHistoryData::MaxRecords) return;
    group = b;
    previous = group;
    q = after(p);
  }
}

// The heading comes first. The arranged form merges each job's records, and the standard form
// writes one line per record with the gap to the next record.
std::vector<std::string> detailedCsv(const ProductionHistoryData& data, bool arranged) {
  std::vector<std::string> lines;
  lines.emplace_back(DetailedCsvHeading);
  const std::string machineName = data.reportedMachineNameBytes();
  if (arranged) {
    arrangedCsvLines(data, machineName, lines);
    return lines;
  }
  const std::size_t count = data.recordCount();
  lines.reserve(count + 1);
  for (std::size_t i = 0; i < count; ++i) {
    const Record& r = data.record(i);
    const float interval = i + 1 < count ? intervalMinutes(r, data.record(i + 1)) : 0.0f;
    lines.push_back(detailedCsvLine(r, machineName, interval));
  }
  return lines;
}

// Only entries in use get a line, and the Total line adds only their stitches. Unlike the text
// report, the total entry's power-off time is not replaced here.
std::vector<std::string> powerCsv(const ProductionHistoryData& data) {
  std::vector<std::string> lines{"No,Power ON, Power OFF, Embroidery Stitches"};
  for (std::size_t i = 0; i < ProductionHistoryData::PowerTotalEntry; ++i) {
    const PowerHistoryEntry& e = data.power[i];
    if (!e.inUse()) continue;
    lines.push_back(printed("%2lld", static_cast<long long>(i + 1)) + "," + timeText(e.powerOn) + "," +
                    timeText(e.powerOff) + "," + printed("%lld", e.stitches));
  }
  const PowerHistoryEntry& total = data.power[ProductionHistoryData::PowerTotalEntry];
  lines.push_back("Total," + timeText(total.powerOn) + "," + timeText(total.powerOff) + "," +
                  printed("%lld", powerTotalStitches(data, false)));
  return lines;
}

// The heading starts with an empty cell above the head labels. Each row ends with its sum, and
// that last cell has no trailing comma.
std::vector<std::string> threadBreakCsv(const ProductionHistoryData& data) {
  const std::size_t heads = data.headCount();
  const std::size_t needles = data.needleCount();
  std::vector<std::string> lines;
  std::string heading = ",";
  for (std::size_t n = 0; n < needles; ++n) heading += printed("Needle %lld,", static_cast<long long>(n + 1));
  lines.push_back(heading + "Total");
  std::array<long long, ProductionHistoryData::MaxNeedles> needleSums{};
  long long all = 0;
  for (std::size_t h = 0; h < heads; ++h) {
    std::string line = printed("Head %lld,", static_cast<long long>(h + 1));
    long long sum = 0;
    for (std::size_t n = 0; n < needles; ++n) {
      const long long count = data.breakCount(h, n);
      field(line, printed("%lld", count));
      sum += count;
      needleSums[n] += count;
    }
    line += printed("%lld", sum);
    all += sum;
    lines.push_back(std::move(line));
  }
  std::string line = "Total,";
  for (std::size_t n = 0; n < needles; ++n) field(line, printed("%lld", needleSums[n]));
  lines.push_back(line + printed("%lld", all));
  return lines;
}

// There are two tables separated by an empty line. The first lists the logged errors whose code is
// nonzero, with their times. The second gives the count of every error code slot.
std::vector<std::string> errorCsv(const ProductionHistoryData& data) {
  std::vector<std::string> lines{"Error,Date"};
  for (std::size_t i = 0; i < ProductionHistoryData::ErrorLogEntries; ++i)
    if (data.errorCodes[i] != 0) lines.push_back(errorCodeText(data.errorCodes[i]) + "," + timeText(data.errorTimes[i]));
  lines.emplace_back();
  lines.emplace_back("Error,Count");
  for (std::size_t i = 0; i < ProductionHistoryData::ErrorSlots; ++i)
    lines.push_back(errorCodeText(static_cast<long long>(i)) + "," + printed("%5lld", data.errorCounts[i]));
  return lines;
}

WriteResult failure(std::string text) { return WriteResult{false, std::move(text)}; }

// Puts the file's name in front of the system's text, so the trace shows which file failed.
std::string writeFailureText(const std::filesystem::path& file, const WriteResult& result) {
  return file.filename().string() + ": " + result.error;
}

}  // namespace

// Only the group's record is tested for power-off, so a power-off group never takes another
// record. Otherwise all four identity fields must be equal.
bool IsSameJob(const ProductionHistoryRecord& group, const ProductionHistoryRecord& record) {
  if (group.isPowerOff()) return false;
  return group.userId == record.userId && group.designId == record.designId && group.designName == record.designName &&
         group.userName == record.userName;
}

// Each value is right-aligned in its column, with the mark counted in the width. For example,
// width 10, "12.50" and mark "," give four blanks and "12.50,". An empty value gives only blanks,
// without its mark. A value that is too long gets no padding and pushes the rest of the line to
// the right. Values beyond the last column are not written.
std::string ReportText::line(std::size_t index) const {
  const std::vector<std::string>& values = lines.at(index);
  std::string text;
  std::size_t width = 0;
  for (const ReportTextColumn& column : columns) width += column.width;
  text.reserve(width + 16);
  for (std::size_t c = 0; c < columns.size(); ++c) {
    const std::string_view value = c < values.size() ? std::string_view(values[c]) : std::string_view();
    const std::size_t size = value.empty() ? 0 : value.size() + columns[c].mark.size();
    if (size < columns[c].width) text.append(columns[c].width - size, ' ');
    if (value.empty()) continue;
    text += value;
    text += columns[c].mark;
  }
  return text;
}

std::vector<std::string> ReportText::textLines() const {
  std::vector<std::string> out;
  out.reserve(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) out.push_back(line(i));
  return out;
}

// Widths 6, 20, 20 and 20 give offsets 0, 6, 26 and 46. These hold only while no value overflows
// its column.
std::vector<std::size_t> ReportText::columnOffsets() const {
  std::vector<std::size_t> offsets;
  offsets.reserve(columns.size());
  std::size_t offset = 0;
  for (const ReportTextColumn& column : columns) {
    offsets.push_back(offset);
    offset += column.width;
  }
  return offsets;
}

// Answers columns.size() when every value, with its mark, fits its width.
std::size_t ReportText::firstOverflow(std::size_t index) const {
  const std::vector<std::string>& values = lines.at(index);
  for (std::size_t c = 0; c < columns.size() && c < values.size(); ++c)
    if (!values[c].empty() && values[c].size() + columns[c].mark.size() > columns[c].width) return c;
  return columns.size();
}

// A kind with no history gives a text with no columns and no lines.
ReportText reportTextOf(const ProductionHistoryData& data, ReportKind kind) {
  ReportText text;
  text.history = historyOf(kind);
  switch (text.history) {
    case ReportKind::Detailed: detailedText(data, text); break;
    case ReportKind::Simple: powerText(data, text); break;
    case ReportKind::ThreadBreaks: threadBreakText(data, text); break;
    case ReportKind::Errors: errorText(data, text); break;
    default: break;
  }
  return text;
}

// For the power history, entry 0's power-off time is copied into the total entry of the caller's
// data before the text is built. That is why data is not const here, while reportTextLines leaves
// it as it is.
ReportText MakeReportText(ProductionHistoryData& data, ReportKind kind) {
  if (historyOf(kind) == ReportKind::Simple)
    data.power[ProductionHistoryData::PowerTotalEntry].powerOff = data.power[0].powerOff;
  return reportTextOf(data, kind);
}

std::vector<std::string> reportTextLines(const ProductionHistoryData& data, ReportKind kind) {
  return reportTextOf(data, kind).textLines();
}

// The lines are written with CR LF endings to the host's report file in `folder`.
WriteResult WriteReportText(const ReportText& text, std::string_view host, const std::filesystem::path& folder) {
  if (text.history == ReportKind::None) return failure("no history to write");
  const std::filesystem::path file = folder / machineFileName(host, MachineFileKind::ReportText);
  WriteResult result = writeCrLfTextFile(file, text.textLines());
  if (!result) result.error = writeFailureText(file, result);
  return result;
}

// Builds the text through MakeReportText, including the power-off copy, and names the file from
// data.hostName.
WriteResult WriteReportText(ProductionHistoryData& data, ReportKind kind, const std::filesystem::path& folder) {
  if (historyOf(kind) == ReportKind::None) return failure("no history to write");
  return WriteReportText(MakeReportText(data, kind), data.hostName, folder);
}

// Answers the template file and the section line that file begins with. Error histories choose the
// first or second template by the ErrorLogView bit, and a kind with no history answers an empty
// file name.
ReportSchemaTemplate reportSchemaTemplate(ReportKind kind) {
  switch (historyOf(kind)) {
    case ReportKind::Detailed: return {"$DPI.sch", "[$DPI]"};
    case ReportKind::Simple: return {"$PRD.sch", "[$PRD]"};
    case ReportKind::ThreadBreaks: return {"$TBR.sch", "[$TBR]"};
    case ReportKind::Errors:
      return hasBits(kind, ReportKind::ErrorLogView) ? ReportSchemaTemplate{"$ELR1.sch", "[$ELR1]"}
                                                     : ReportSchemaTemplate{"$ELR2.sch", "[$ELR2]"};
    default: return {};
  }
}

// For a template, the output's own "[table]" line replaces the template's section line. Exactly as
// many bytes are dropped as that line is long: "[$PRD]" is 6 bytes, so "[$PRD]\n…" becomes
// "[table]\n…". Thread-break schemas are generated instead, one field 10 wide per column. With 2
// needles the fields are Head No at 00, Needle 1 at 10, Needle 2 at 20, and Field4 Total at 30,
// matching the text report's columns.
std::string reportSchemaText(ReportKind kind, std::string_view table, std::string_view templateBytes,
                             std::size_t needles) {
  std::string text = "[" + std::string(table) + "]";
  if (historyOf(kind) != ReportKind::ThreadBreaks) {
    const std::size_t skip = std::min(reportSchemaTemplate(kind).sectionLine.size(), templateBytes.size());
    text += templateBytes.substr(skip);
    return text;
  }
  // Never describes more needles than the break table holds.
  needles = std::min(needles, ProductionHistoryData::MaxNeedles);
  text += "\nFiletype=Fixed \nCharSet=ascii \n";
  for (std::size_t n = 0; n <= needles; ++n) {
    std::string line = n == 0 ? std::string("Field1=Head No,Char,10,00,00")
                              : "Field" + std::to_string(n + 1) + "=Needle " + std::to_string(n) + ",Float,10,00," +
                                    std::to_string(10 * n);
    // Each field line is padded to 33 characters and then followed by an empty line.
    if (line.size() < 33) line.append(33 - line.size(), ' ');
    text += line + "\n\n";
  }
  text += "Field" + std::to_string(needles + 2) + "=Total,Float,10,00," + std::to_string(10 * needles + 10) + "\n";
  return text;
}

namespace {

// The template is read by name, and failing to read it fails the write. The section is named after
// the host's base file name, and the file is written whole or not at all.
WriteResult writeSchema(const ReportTemplateSource& templates, std::string_view templateName, ReportKind kind,
                        std::string_view host, std::size_t needles, const std::filesystem::path& folder) {
  const std::optional<std::string> bytes = templates.read(templateName);
  if (!bytes) return failure("the schema template " + std::string(templateName) + " cannot be read");
  const std::string text = reportSchemaText(kind, machineFileBaseName(host), *bytes, needles);
  const std::filesystem::path file = folder / machineFileName(host, MachineFileKind::ReportSchema);
  WriteResult result =
      writeFileAtomically(file, ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  if (!result) result.error = writeFailureText(file, result);
  return result;
}

}  // namespace

WriteResult WriteReportSchema(const ReportTemplateSource& templates, ReportKind kind, std::string_view host,
                              std::size_t needles, const std::filesystem::path& folder) {
  // An empty file name means the kind has no history, so nothing is written.
  const ReportSchemaTemplate chosen = reportSchemaTemplate(kind);
  if (chosen.fileName.empty()) return failure("no history to describe");
  return writeSchema(templates, chosen.fileName, kind, host, needles, folder);
}

WriteResult WriteProductionTextSchema(const ReportTemplateSource& templates, std::string_view host,
                                      const std::filesystem::path& folder) {
  // "[$edc]" is as long as the detailed history's section line.
  return writeSchema(templates, "$edc.sch", ReportKind::Detailed, host, 0, folder);
}

// For the detailed history, the ArrangedCsv bit chooses between the merged job lines and one line
// per record.
std::vector<std::string> reportCsvLines(const ProductionHistoryData& data, ReportKind kind) {
  switch (historyOf(kind)) {
    case ReportKind::Detailed: return detailedCsv(data, hasBits(kind, ReportKind::ArrangedCsv));
    case ReportKind::Simple: return powerCsv(data);
    case ReportKind::ThreadBreaks: return threadBreakCsv(data);
    case ReportKind::Errors: return errorCsv(data);
    default: return {};
  }
}

WriteResult WriteReportCsv(const ProductionHistoryData& data, ReportKind kind, const std::filesystem::path& file) {
  if (historyOf(kind) == ReportKind::None) return failure("no history to write");
  // The operator chose the path: a link there stays a link, the file behind it is replaced.
  WriteResult result = writeCrLfTextFile(fileBehindLinks(file), reportCsvLines(data, kind));
  // The failure names the path the operator chose, not the file behind its links.
  if (!result) result.error = writeFailureText(file, result);
  return result;
}

// A kind with no history gets no prefix.
std::string proposedCsvName(ReportKind kind, std::string_view machineNameBytes, std::string_view clockText) {
  std::string_view prefix;
  switch (historyOf(kind)) {
    case ReportKind::Detailed:
      prefix = hasBits(kind, ReportKind::ArrangedCsv) ? "ProductionReport-Arranged_" : "ProductionReport-Standard_";
      break;
    case ReportKind::Simple: prefix = "StitchReport_"; break;
    case ReportKind::ThreadBreaks: prefix = "BreakReport_"; break;
    case ReportKind::Errors: prefix = "ErrorReport_"; break;
    default: break;
  }
  // Latin-1 control characters (C0, DEL and C1) become '_' before the name is decoded.
  std::string machine;
  // In the machine name, '/' is dropped and control bytes become '_', and the result is then
  // converted from Latin-1 to UTF-8.
  for (unsigned char c : machineNameBytes) {
    if (c == '/') continue;
    machine.push_back(c < 0x20 || (c >= 0x7F && c <= 0x9F) ? '_' : static_cast<char>(c));
  }
  std::string clock;
  // Only the clock text before its first blank is used, with '/' dropped, so "yyyy/mm/dd hh:nn"
  // gives "yyyymmdd". C1 bytes are kept here, because this text is not converted from Latin-1.
  for (unsigned char c : clockText.substr(0, clockText.find(' '))) {
    if (c == '/') continue;
    clock.push_back(c < 0x20 || c == 0x7F ? '_' : static_cast<char>(c));
  }
  return std::string(prefix) + latin1ToUtf8(machine) + "_" + clock;
}
