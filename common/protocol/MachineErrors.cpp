/*
 * Maps machine error codes to texts through a constant table sorted by code and searched by
 * halving, and builds the error lines and dated lines of the machine log. The static_assert checks
 * the order the search relies on at compile time, so a row added out of order stops the build
 * instead of making lookups miss.
 */
#include "common/protocol/MachineErrors.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

// One code and its text; strictlyIncreasing guarantees no code has two rows.
struct ErrorRow {
  unsigned code;
  std::string_view text;
};

// Sorted by code.
constexpr std::array<ErrorRow, 64> ErrorRows{{
    {0, "Default error"},     {1, "Circuit board"},
    {2, "Power source"},      {4, "System memory"},
    {15, "Inverter trip"},    {16, "Alarm X unit"},
    {17, "Alarm Y unit"},     {18, "Main shaft"},
    {20, "Needle detect"},    {21, "Needle move"},
    {22, "Needle move"},      {24, "Needle center"},
    {25, "Needle over"},      {26, "Needle differ"},
    {30, "Slow mismatch"},    {50, "C point"},
    {51, "L sensor"},         {52, "C sensor"},
    {55, "Take-up cover"},    {60, "X limit"},
    {61, "Y limit"},          {64, "X Center sens"},
    {65, "Y Center sens."},   {66, "Frame drive"},
    {70, "Safety sensor"},    {90, "Miss reception"},
    {91, "No send"},          {102, "Tape set"},
    {103, "Data format"},     {104, "Miss function"},
    {105, "Dual function"},   {106, "No function"},
    {108, "Improper read"},   {110, "Memory full"},
    {111, "Change over"},     {112, "Data error"},
    {114, "Id over"},         {116, "Not found Id"},
    {118, "Trace data over"}, {120, "Memory error"},
    {130, "Reader device error"}, {131, "Reader device not ready"},
    {132, "Write protect"},   {133, "Bad device"},
    {134, "Reader unit"},     {140, "Entry over"},
    {141, "Not found name"},  {142, "Device is full"},
    {143, "Multi name"},      {190, "Cut blade"},
    {193, "Catcher"},         {200, "Font data"},
    {201, "Transmit font"},   {202, "Install font"},
    {203, "Install data"},    {210, "Servo serial"},
    {211, "Abs.data error"},  {212, "Servo battery"},
    {213, "Servo encoder"},   {214, "Machine origin"},
    {215, "Frame drive error"}, {220, "Calender Stop"},
    {221, "Battery Low"},     {222, "Calender Data"},
}};

// Equal neighbours fail too, so lower_bound always lands on the only row of a code.
constexpr bool strictlyIncreasing() {
  for (std::size_t i = 1; i < ErrorRows.size(); ++i)
    if (ErrorRows[i - 1].code >= ErrorRows[i].code) return false;
  return true;
}
static_assert(strictlyIncreasing(), "the error table is searched by halving");

const ErrorRow* rowFor(unsigned code) {
  // lower_bound gives the first row whose code is not less than the asked one; asking for 3 lands
  // on row 4.
  const auto it = std::lower_bound(ErrorRows.begin(), ErrorRows.end(), code,
                                   [](const ErrorRow& row, unsigned value) { return row.code < value; });
  // Codes above 222 reach end() and codes in the gaps land on another code; both give nullptr.
  return it != ErrorRows.end() && it->code == code ? &*it : nullptr;
}

std::string twoDigits(int value) {
  char text[16];
  // %02d pads 0..9 to two digits and leaves wider values whole: 7 gives "07", 123 gives "123", -5
  // gives "-5". Sixteen bytes hold any int.
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

}  // namespace

std::string_view MachineErrorCodeText(unsigned code) {
  const ErrorRow* row = rowFor(code);
  // A code without a row gets OtherErrorText, so callers always get some text; hasMachineErrorText
  // tells the two cases apart.
  return row ? row->text : OtherErrorText;
}

bool hasMachineErrorText(unsigned code) { return rowFor(code) != nullptr; }

std::string machineErrorLine(unsigned shownNumber, std::string_view text) {
  std::string line = "E-";
  line += shownNumber == 0 ? std::string("???") : std::to_string(shownNumber);
  line += ' ';
  line += text;
  return line;
}

std::string logDateStamp(int month, int day, int hour, int minute) {
  // Month 3, day 9, 14:05 gives "03/09/14:05".
  return twoDigits(month) + "/" + twoDigits(day) + "/" + twoDigits(hour) + ":" + twoDigits(minute);
}

std::string datedLogLine(std::string_view stamp, std::string_view text) {
  std::string line(stamp);
  line += '\t';
  line += text;
  return line;
}
