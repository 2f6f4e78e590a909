#include "common/widgets/Messages.h"

#include <QCoreApplication>
#include <QStringList>

#include <array>
#include <cstring>

namespace {

struct MessageEntry {
  const char* name;
  const char* english;
};

// One row per name; the comment line above each row carries the English text into the
// translation source (lupdate reads it), the row itself is the built-in text.
const MessageEntry kEntries[] = {
    //% "Are you sure insert null stitch ?"
    {QT_TRID_NOOP("S0Insert"), "Are you sure insert null stitch ?"},
    //% "aborted by EMB.machine"
    {QT_TRID_NOOP("SAbortedMachine"), "aborted by EMB.machine"},
    //% "This combination has already been defind."
    {QT_TRID_NOOP("SAlreadyDefind"), "This combination has already been defind."},
    //% "IP Address has already been defind."
    {QT_TRID_NOOP("SAlreadyDefindIP"), "IP Address has already been defind."},
    //% "Name has already been defind."
    {QT_TRID_NOOP("SAlreadyDefindName"), "Name has already been defind."},
    //% "Attention! Frame will move."
    {QT_TRID_NOOP("SAtentionMove"), "Attention! Frame will move."},
    //% "Please change IP address of the PC."
    {QT_TRID_NOOP("SChangeIPaddress"), "Please change IP address of the PC."},
    //% "Changes"
    {QT_TRID_NOOP("SChanges"), "Changes"},
    //% "Copy. Sure?"
    {QT_TRID_NOOP("SCopySure"), "Copy. Sure?"},
    //% "Data are to input from -12.1 to 12.1."
    {QT_TRID_NOOP("SCorrectPatternData"), "Data are to input from -12.1 to 12.1."},
    //% "Data do not exist."
    {QT_TRID_NOOP("SDataExist"), "Data do not exist."},
    //% "Please input size of frame."
    {QT_TRID_NOOP("SDataInput"), "Please input size of frame."},
    //% "Date Time"
    {QT_TRID_NOOP("SDateTime"), "Date Time"},
    //% "detail"
    {QT_TRID_NOOP("SDetail"), "detail"},
    //% "The device is not ready."
    {QT_TRID_NOOP("SDeviceNotReady"), "The device is not ready."},
    //% "distination drive is full."
    {QT_TRID_NOOP("SDriveFull"), "distination drive is full."},
    //% "Pattern Name already exists."
    {QT_TRID_NOOP("SFileAlreadyExists"), "Pattern Name already exists."},
    //% "Sure? Delete"
    {QT_TRID_NOOP("SFileDelete"), "Sure? Delete"},
    //% "Head,Production,Thread-break,Production per hr,Production per 8hrs,Production per 16hrs"
    {QT_TRID_NOOP("SFileSvcContents"), "Head,Production,Thread-break,Production per hr,Production per 8hrs,Production per 16hrs"},
    //% "Are you sure delete stitch ?"
    {QT_TRID_NOOP("SFuncDeleteOK"), "Are you sure delete stitch ?"},
    //% "Pattern name :"
    {QT_TRID_NOOP("SGaramei"), "Pattern name :"},
    //% "     Width    :"
    {QT_TRID_NOOP("SHaba"), "     Width    :"},
    //% "     Stitches :"
    {QT_TRID_NOOP("SHarisuu"), "     Stitches :"},
    //% "Height"
    {QT_TRID_NOOP("SHeight"), "Height"},
    //% "IP address"
    {QT_TRID_NOOP("SIP"), "IP address"},
    //% "IP address & Machine name"
    {QT_TRID_NOOP("SIPandName"), "IP address & Machine name"},
    //% "Please input letter."
    {QT_TRID_NOOP("SInputLetter"), "Please input letter."},
    //% "     Color    :"
    {QT_TRID_NOOP("SIrokaesuu"), "     Color    :"},
    //% "Log-in"
    {QT_TRID_NOOP("SLogIn"), "Log-in"},
    //% "Log-out"
    {QT_TRID_NOOP("SLogOut"), "Log-out"},
    //% "Log message"
    {QT_TRID_NOOP("SLogTitle"), "Log message"},
    //% "Machine is busy"
    {QT_TRID_NOOP("SMachineBusy"), "Machine is busy"},
    //% "No receiving data."
    {QT_TRID_NOOP("SMachineDataFalse"), "No receiving data."},
    //% "Machine is \"MENU\"."
    {QT_TRID_NOOP("SMachineIsMenu"), "Machine is \"MENU\"."},
    //% "Machine name"
    {QT_TRID_NOOP("SMachineName"), "Machine name"},
    //% "Machine is not ready!"
    {QT_TRID_NOOP("SMachineNotReady"), "Machine is not ready!"},
    //% "Cancel write protection, and try again."
    {QT_TRID_NOOP("SMediaNotReady"), "Cancel write protection, and try again."},
    //% "Message"
    {QT_TRID_NOOP("SMessage"), "Message"},
    //% "No data"
    {QT_TRID_NOOP("SNoData"), "No data"},
    //% "This pattern is edited. Do you overwrite this pattern?"
    {QT_TRID_NOOP("SNoEditCloseOk"), "This pattern is edited. Do you overwrite this pattern?"},
    //% "No picture"
    {QT_TRID_NOOP("SNoPicture"), "No picture"},
    //% "No picture data"
    {QT_TRID_NOOP("SNoPintureData"), "No picture data"},
    //% "No connection!"
    {QT_TRID_NOOP("SNonConnect"), "No connection!"},
    //% "HOSTS File is not found."
    {QT_TRID_NOOP("SNotFindHosts"), "HOSTS File is not found."},
    //% "It could not get data."
    {QT_TRID_NOOP("SNotGetData"), "It could not get data."},
    //% "It could not get data.Please try again."
    {QT_TRID_NOOP("SNotGetDataTryAgain"), "It could not get data.Please try again."},
    //% "Pattern is not open!"
    {QT_TRID_NOOP("SNotOpen"), "Pattern is not open!"},
    //% " over range!"
    {QT_TRID_NOOP("SOverRange"), " over range!"},
    //% "Pattern has already been opened."
    {QT_TRID_NOOP("SPatternAlreadyOpen"), "Pattern has already been opened."},
    //% "Pattern is not found."
    {QT_TRID_NOOP("SPatternNotFound"), "Pattern is not found."},
    //% "Please input data."
    {QT_TRID_NOOP("SPleaseInputData"), "Please input data."},
    //% "Please select file."
    {QT_TRID_NOOP("SPleaseSelect"), "Please select file."},
    //% "Please select Machine."
    {QT_TRID_NOOP("SPleaseSelectMachine"), "Please select Machine."},
    //% "Port"
    {QT_TRID_NOOP("SPort"), "Port"},
    //% "Please restart this program."
    {QT_TRID_NOOP("SProgramReset"), "Please restart this program."},
    //% "Read only or Cannot create file"
    {QT_TRID_NOOP("SReadOnlyNotFound"), "Read only or Cannot create file"},
    //% "Release. Error message"
    {QT_TRID_NOOP("SReleaseError"), "Release. Error message"},
    //% "Lose all changes since your save ?"
    {QT_TRID_NOOP("SRevert1Click"), "Lose all changes since your save ?"},
    //% "Do you save "
    {QT_TRID_NOOP("SSaveChangePattern1"), "Do you save "},
    //% "The disk in the destination drive is full !"
    {QT_TRID_NOOP("SSaveFDFullError"), "The disk in the destination drive is full !"},
    //% "You save information file?"
    {QT_TRID_NOOP("SSavezv1ptntmp"), "You save information file?"},
    //% "Save information file"
    {QT_TRID_NOOP("SSavezv1ptntmpHead"), "Save information file"},
    //% "end"
    {QT_TRID_NOOP("SStichend"), "end"},
    //% "jump"
    {QT_TRID_NOOP("SStichjump"), "jump"},
    //% "Stitch delete"
    {QT_TRID_NOOP("SStitchEdit"), "Stitch delete"},
    //% "chg"
    {QT_TRID_NOOP("SStitchchg"), "chg"},
    //% "Stitches"
    {QT_TRID_NOOP("SStitches"), "Stitches"},
    //% "Sure?"
    {QT_TRID_NOOP("SSure"), "Sure?"},
    //% "Sure? Data Change"
    {QT_TRID_NOOP("SSureChange"), "Sure? Data Change"},
    //% "     Height   :"
    {QT_TRID_NOOP("STakasa"), "     Height   :"},
    //% "Editing is finished."
    {QT_TRID_NOOP("STerminateEdit"), "Editing is finished."},
    //% "ERROR"
    {QT_TRID_NOOP("STitleError"), "ERROR"},
    //% "INFORMATION"
    {QT_TRID_NOOP("STitleInformation"), "INFORMATION"},
    //% "Warning"
    {QT_TRID_NOOP("STitleWarning"), "Warning"},
    //% "Insert null stitch"
    {QT_TRID_NOOP("STitleZero"), "Insert null stitch"},
    //% "Head"
    {QT_TRID_NOOP("STytleHead"), "Head"},
    //% "Operating rate"
    {QT_TRID_NOOP("STytleOperatingRate"), "Operating rate"},
    //% "Product/16hrs"
    {QT_TRID_NOOP("STytleProduct16hours"), "Product/16hrs"},
    //% "Product./8hrs"
    {QT_TRID_NOOP("STytleProduct8hours"), "Product./8hrs"},
    //% "Product./hr"
    {QT_TRID_NOOP("STytleProducthour"), "Product./hr"},
    //% "Production"
    {QT_TRID_NOOP("STytleProduction"), "Production"},
    //% "Production Data"
    {QT_TRID_NOOP("STytleProductionData"), "Production Data"},
    //% "Running time"
    {QT_TRID_NOOP("STytleRunningTime"), "Running time"},
    //% "Still-time"
    {QT_TRID_NOOP("STytleStillTime"), "Still-time"},
    //% "Thread-break"
    {QT_TRID_NOOP("STytleThreadbreak"), "Thread-break"},
    //% "Widh"
    {QT_TRID_NOOP("SWidh"), "Widh"},
    // Texts of the design layout window.
    //% "This file no exists."
    {QT_TRID_NOOP("SFileNoExist"), "This file no exists."},
    //% "Zorvo Embroidery(*.tap)|*.tap|Tajima DST Files(*.dst)|*.dst"
    {QT_TRID_NOOP("SFilterExportFiles"), "Zorvo Embroidery(*.tap)|*.tap|Tajima DST Files(*.dst)|*.dst"},
    //% "Zorvo Embroidery(*.tap)|*.tap|Tajima DST Files(*.dst)|*.dst|DOS Expanded Files(*.exp)|*.exp|Zorvo Home(*.epl)|*.epl"
    {QT_TRID_NOOP("SFilterInportFiles"), "Zorvo Embroidery(*.tap)|*.tap|Tajima DST Files(*.dst)|*.dst|DOS Expanded Files(*.exp)|*.exp|Zorvo Home(*.epl)|*.epl"},
    //% "File Save As"
    {QT_TRID_NOOP("STitleFileSaveAs"), "File Save As"},
    //% "This file changed. Do you want to save this file?"
    {QT_TRID_NOOP("SWarnigFileChange"), "This file changed. Do you want to save this file?"},
    //% "This file already exist. Do you replace it in this file?"
    {QT_TRID_NOOP("SWarnigFileExist"), "This file already exist. Do you replace it in this file?"},
    //% "Zorvo Monogram Font(*.mnf)|*.mnf"
    {QT_TRID_NOOP("SFilterFontFiles"), "Zorvo Monogram Font(*.mnf)|*.mnf"},
    //% "Zorvo Monogram File(*.mnm)|*.mnm"
    {QT_TRID_NOOP("SFilterMonograFiles"), "Zorvo Monogram File(*.mnm)|*.mnm"},
    //% "Arrange Files(*.ear)|*.ear"
    {QT_TRID_NOOP("SFilterOpenFiles"), "Arrange Files(*.ear)|*.ear"},
    //% "Arrange Files(*.ear)|*.ear"
    {QT_TRID_NOOP("SFilterSaveFiles"), "Arrange Files(*.ear)|*.ear"},
    //% "This file could not be saved."
    {QT_TRID_NOOP("SFileNotSaved"), "This file could not be saved."},
};

static_assert(std::size(kEntries) == MessageCount, "one text for every message name");

constexpr std::array<const char*, MessageCount> kNames{
#define ZV_MESSAGE_STRING(name) #name,
    ZV_MESSAGE_NAMES(ZV_MESSAGE_STRING)
#undef ZV_MESSAGE_STRING
};

// The table and the enum are written apart; the entry of an id is found by name once.
const std::array<const MessageEntry*, MessageCount>& entriesById() {
  static const std::array<const MessageEntry*, MessageCount> byId = [] {
    std::array<const MessageEntry*, MessageCount> result{};
    for (std::size_t i = 0; i < MessageCount; ++i) {
      for (const MessageEntry& entry : kEntries) {
        if (std::strcmp(entry.name, kNames[i]) == 0) {
          result[i] = &entry;
          break;
        }
      }
    }
    return result;
  }();
  return byId;
}

const MessageEntry* entryOf(MessageId id) {
  const auto index = static_cast<std::size_t>(id);
  return index < MessageCount ? entriesById()[index] : nullptr;
}

std::span<const ProgramText>& programTexts() {
  static std::span<const ProgramText> texts;
  return texts;
}

}  // namespace

void useProgramTexts(std::span<const ProgramText> texts) { programTexts() = texts; }

const char* messageName(MessageId id) {
  const auto index = static_cast<std::size_t>(id);
  return index < MessageCount ? kNames[index] : "";
}

const char* builtInText(MessageId id) {
  for (const ProgramText& own : programTexts())
    if (std::strcmp(own.name, messageName(id)) == 0) return own.english;
  const MessageEntry* entry = entryOf(id);
  return entry ? entry->english : "";
}

bool findMessage(std::string_view name, MessageId* id) {
  for (std::size_t i = 0; i < MessageCount; ++i) {
    if (name == kNames[i]) {
      if (id) *id = static_cast<MessageId>(i);
      return true;
    }
  }
  return false;
}

QString translatedText(const char* id, const char* builtIn) {
  // Without a translation for the id, qtTrId gives the id back.
  const QString translated = qtTrId(id);
  if (translated.isEmpty() || translated == QLatin1String(id)) return QString::fromUtf8(builtIn);
  return translated;
}

QString message(MessageId id) {
  const MessageEntry* entry = entryOf(id);
  if (!entry) return QString();
  return translatedText(entry->name, builtInText(id));
}

QString message(std::string_view name) {
  MessageId id;
  if (findMessage(name, &id)) return message(id);
  return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

QString fileDialogFilter(const QString& barSeparated) {
  const QStringList parts = barSeparated.split(u'|');
  QStringList filters;
  for (qsizetype i = 0; i < parts.size(); i += 2) {
    const QString& name = parts.at(i);
    if (i + 1 >= parts.size()) {
      filters << name;
      break;
    }
    const QString& patterns = parts.at(i + 1);
    // Qt reads the patterns from the last parenthesised group of a filter.
    if (name.endsWith(u'(' + patterns + u')'))
      filters << name;
    else
      filters << name + QStringLiteral(" (") + QString(patterns).replace(u';', u' ') + u')';
  }
  return filters.join(u";;");
}
