// The machine error texts as a language module finds them: each text under its name
// "SError<code>", "SErrorOther" for every code without a text of its own. The built-in English
// texts are those of MachineErrorCodeText(); a test keeps the two tables equal. The comment
// above each row carries the English text into the translation source.
#include "common/widgets/MachineErrorTexts.h"

#include <QCoreApplication>

#include "common/widgets/Messages.h"

namespace {

struct ErrorTextEntry {
  unsigned code;
  const char* id;
  const char* english;
};

const ErrorTextEntry kErrorTexts[] = {
    //% "Default error"
    {0, QT_TRID_NOOP("SError0"), "Default error"},
    //% "Circuit board"
    {1, QT_TRID_NOOP("SError1"), "Circuit board"},
    //% "Power source"
    {2, QT_TRID_NOOP("SError2"), "Power source"},
    //% "System memory"
    {4, QT_TRID_NOOP("SError4"), "System memory"},
    //% "Inverter trip"
    {15, QT_TRID_NOOP("SError15"), "Inverter trip"},
    //% "Alarm X unit"
    {16, QT_TRID_NOOP("SError16"), "Alarm X unit"},
    //% "Alarm Y unit"
    {17, QT_TRID_NOOP("SError17"), "Alarm Y unit"},
    //% "Main shaft"
    {18, QT_TRID_NOOP("SError18"), "Main shaft"},
    //% "Needle detect"
    {20, QT_TRID_NOOP("SError20"), "Needle detect"},
    //% "Needle move"
    {21, QT_TRID_NOOP("SError21"), "Needle move"},
    //% "Needle move"
    {22, QT_TRID_NOOP("SError22"), "Needle move"},
    //% "Needle center"
    {24, QT_TRID_NOOP("SError24"), "Needle center"},
    //% "Needle over"
    {25, QT_TRID_NOOP("SError25"), "Needle over"},
    //% "Needle differ"
    {26, QT_TRID_NOOP("SError26"), "Needle differ"},
    //% "Slow mismatch"
    {30, QT_TRID_NOOP("SError30"), "Slow mismatch"},
    //% "C point"
    {50, QT_TRID_NOOP("SError50"), "C point"},
    //% "L sensor"
    {51, QT_TRID_NOOP("SError51"), "L sensor"},
    //% "C sensor"
    {52, QT_TRID_NOOP("SError52"), "C sensor"},
    //% "Take-up cover"
    {55, QT_TRID_NOOP("SError55"), "Take-up cover"},
    //% "X limit"
    {60, QT_TRID_NOOP("SError60"), "X limit"},
    //% "Y limit"
    {61, QT_TRID_NOOP("SError61"), "Y limit"},
    //% "X Center sens"
    {64, QT_TRID_NOOP("SError64"), "X Center sens"},
    //% "Y Center sens."
    {65, QT_TRID_NOOP("SError65"), "Y Center sens."},
    //% "Frame drive"
    {66, QT_TRID_NOOP("SError66"), "Frame drive"},
    //% "Safety sensor"
    {70, QT_TRID_NOOP("SError70"), "Safety sensor"},
    //% "Miss reception"
    {90, QT_TRID_NOOP("SError90"), "Miss reception"},
    //% "No send"
    {91, QT_TRID_NOOP("SError91"), "No send"},
    //% "Tape set"
    {102, QT_TRID_NOOP("SError102"), "Tape set"},
    //% "Data format"
    {103, QT_TRID_NOOP("SError103"), "Data format"},
    //% "Miss function"
    {104, QT_TRID_NOOP("SError104"), "Miss function"},
    //% "Dual function"
    {105, QT_TRID_NOOP("SError105"), "Dual function"},
    //% "No function"
    {106, QT_TRID_NOOP("SError106"), "No function"},
    //% "Improper read"
    {108, QT_TRID_NOOP("SError108"), "Improper read"},
    //% "Memory full"
    {110, QT_TRID_NOOP("SError110"), "Memory full"},
    //% "Change over"
    {111, QT_TRID_NOOP("SError111"), "Change over"},
    //% "Data error"
    {112, QT_TRID_NOOP("SError112"), "Data error"},
    //% "Id over"
    {114, QT_TRID_NOOP("SError114"), "Id over"},
    //% "Not found Id"
    {116, QT_TRID_NOOP("SError116"), "Not found Id"},
    //% "Trace data over"
    {118, QT_TRID_NOOP("SError118"), "Trace data over"},
    //% "Memory error"
    {120, QT_TRID_NOOP("SError120"), "Memory error"},
    //% "Reader device error"
    {130, QT_TRID_NOOP("SError130"), "Reader device error"},
    //% "Reader device not ready"
    {131, QT_TRID_NOOP("SError131"), "Reader device not ready"},
    //% "Write protect"
    {132, QT_TRID_NOOP("SError132"), "Write protect"},
    //% "Bad device"
    {133, QT_TRID_NOOP("SError133"), "Bad device"},
    //% "Reader unit"
    {134, QT_TRID_NOOP("SError134"), "Reader unit"},
    //% "Entry over"
    {140, QT_TRID_NOOP("SError140"), "Entry over"},
    //% "Not found name"
    {141, QT_TRID_NOOP("SError141"), "Not found name"},
    //% "Device is full"
    {142, QT_TRID_NOOP("SError142"), "Device is full"},
    //% "Multi name"
    {143, QT_TRID_NOOP("SError143"), "Multi name"},
    //% "Cut blade"
    {190, QT_TRID_NOOP("SError190"), "Cut blade"},
    //% "Catcher"
    {193, QT_TRID_NOOP("SError193"), "Catcher"},
    //% "Font data"
    {200, QT_TRID_NOOP("SError200"), "Font data"},
    //% "Transmit font"
    {201, QT_TRID_NOOP("SError201"), "Transmit font"},
    //% "Install font"
    {202, QT_TRID_NOOP("SError202"), "Install font"},
    //% "Install data"
    {203, QT_TRID_NOOP("SError203"), "Install data"},
    //% "Servo serial"
    {210, QT_TRID_NOOP("SError210"), "Servo serial"},
    //% "Abs.data error"
    {211, QT_TRID_NOOP("SError211"), "Abs.data error"},
    //% "Servo battery"
    {212, QT_TRID_NOOP("SError212"), "Servo battery"},
    //% "Servo encoder"
    {213, QT_TRID_NOOP("SError213"), "Servo encoder"},
    //% "Machine origin"
    {214, QT_TRID_NOOP("SError214"), "Machine origin"},
    //% "Frame drive error"
    {215, QT_TRID_NOOP("SError215"), "Frame drive error"},
    //% "Calender Stop"
    {220, QT_TRID_NOOP("SError220"), "Calender Stop"},
    //% "Battery Low"
    {221, QT_TRID_NOOP("SError221"), "Battery Low"},
    //% "Calender Data"
    {222, QT_TRID_NOOP("SError222"), "Calender Data"},
};

}  // namespace

QString machineErrorText(unsigned code, UnknownErrorCode unknown) {
  for (const ErrorTextEntry& entry : kErrorTexts)
    if (entry.code == code) return translatedText(entry.id, entry.english);
  if (unknown == UnknownErrorCode::NoText) return {};
  //% "undefinition"
  return translatedText(QT_TRID_NOOP("SErrorOther"), "undefinition");
}

std::vector<std::pair<unsigned, QString>> builtInMachineErrorTexts() {
  std::vector<std::pair<unsigned, QString>> texts;
  for (const ErrorTextEntry& entry : kErrorTexts) texts.emplace_back(entry.code, QString::fromLatin1(entry.english));
  return texts;
}
