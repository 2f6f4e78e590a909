#pragma once
// The program's named texts. Every text a window or dialog shows to the operator is looked up
// by its name, so that a language module can replace it: the name is the translation id
// (Qt's id-based translation, qtTrId), the English text is the built-in text that is shown
// when no module is loaded or the module does not translate that name.
//
//   message(MessageId::SNotGetData)        the table below, by enum
//   message("SNotGetData")                 the same, by name (std::nullopt-free: an unknown
//                                          name gives the name itself, so a typo is visible)
//   translatedText(QT_TRID_NOOP("id"), "English")
//                                          any other named text (form captions, the machine
//                                          error texts "SError<code>", ...). Put the English
//                                          text also in a `//% "English"` comment on the line
//                                          before, so that lupdate writes it into the .ts file:
//
//     //% "File(&F)"
//     menu->setTitle(translatedText(QT_TRID_NOOP("TMainForm.File"), "File(&F)"));
//
// Both programs share the table. Where a program's own text for a name differs from the
// table's, the program gives it once at start (useProgramTexts); each program's translation
// source then carries its own English for the name.
//
// After adding texts run translations/update.sh (or the CMake target zorvolan_lupdate) to
// regenerate translations/zorvolan.ts, and translations/update-link.sh (zorvolink_lupdate)
// for translations/zorvolink.ts.

#include <QString>

#include <cstddef>
#include <span>
#include <string_view>

// The names, in the order of the table. Names and spelling are the program's own
// (typos included): a language module finds its texts by them.
#define ZV_MESSAGE_NAMES(X)                                                                    \
  X(S0Insert) X(SAbortedMachine) X(SAlreadyDefind) X(SAlreadyDefindIP) X(SAlreadyDefindName)  \
  X(SAtentionMove) X(SChangeIPaddress) X(SChanges) X(SCopySure) X(SCorrectPatternData)        \
  X(SDataExist) X(SDataInput) X(SDateTime) X(SDetail) X(SDeviceNotReady) X(SDriveFull)        \
  X(SFileAlreadyExists) X(SFileDelete) X(SFileSvcContents) X(SFuncDeleteOK) X(SGaramei)       \
  X(SHaba) X(SHarisuu) X(SHeight) X(SIP) X(SIPandName) X(SInputLetter) X(SIrokaesuu)          \
  X(SLogIn) X(SLogOut) X(SLogTitle) X(SMachineBusy) X(SMachineDataFalse) X(SMachineIsMenu)    \
  X(SMachineName) X(SMachineNotReady) X(SMediaNotReady) X(SMessage) X(SNoData)                \
  X(SNoEditCloseOk) X(SNoPicture) X(SNoPintureData) X(SNonConnect) X(SNotFindHosts)           \
  X(SNotGetData) X(SNotGetDataTryAgain) X(SNotOpen) X(SOverRange) X(SPatternAlreadyOpen)      \
  X(SPatternNotFound) X(SPleaseInputData) X(SPleaseSelect) X(SPleaseSelectMachine) X(SPort)   \
  X(SProgramReset) X(SReadOnlyNotFound) X(SReleaseError) X(SRevert1Click)                     \
  X(SSaveChangePattern1) X(SSaveFDFullError) X(SSavezv1ptntmp) X(SSavezv1ptntmpHead)          \
  X(SStichend) X(SStichjump) X(SStitchEdit) X(SStitchchg) X(SStitches) X(SSure)               \
  X(SSureChange) X(STakasa) X(STerminateEdit) X(STitleError) X(STitleInformation)             \
  X(STitleWarning) X(STitleZero) X(STytleHead) X(STytleOperatingRate) X(STytleProduct16hours) \
  X(STytleProduct8hours) X(STytleProducthour) X(STytleProduction) X(STytleProductionData)     \
  X(STytleRunningTime) X(STytleStillTime) X(STytleThreadbreak) X(SWidh)                       \
  /* texts of the design layout window */                                                     \
  X(SFileNoExist) X(SFilterExportFiles) X(SFilterInportFiles) X(STitleFileSaveAs)             \
  X(SWarnigFileChange) X(SWarnigFileExist) X(SFilterFontFiles) X(SFilterMonograFiles)         \
  X(SFilterOpenFiles) X(SFilterSaveFiles) X(SFileNotSaved)

enum class MessageId {
#define ZV_MESSAGE_ENUM(name) name,
  ZV_MESSAGE_NAMES(ZV_MESSAGE_ENUM)
#undef ZV_MESSAGE_ENUM
};

inline constexpr std::size_t MessageCount = 0
#define ZV_MESSAGE_COUNT(name) +1
    ZV_MESSAGE_NAMES(ZV_MESSAGE_COUNT)
#undef ZV_MESSAGE_COUNT
    ;

// The text in the language in use.
QString message(MessageId id);
QString message(std::string_view name);
// The name ("SNotGetData") and the built-in English text of an entry.
const char* messageName(MessageId id);
const char* builtInText(MessageId id);
// The entry of a name, when the table has it.
bool findMessage(std::string_view name, MessageId* id);

// A program's own built-in text for a name of the table.
struct ProgramText {
  const char* name;  // "SWidh"
  const char* english;
};
// Replaces the built-in texts of the names given, for the whole program; the span must
// outlive every lookup (a table with static storage). An empty span restores the table.
void useProgramTexts(std::span<const ProgramText> texts);

// Any named text: the loaded translation of `id`, else `builtIn`.
QString translatedText(const char* id, const char* builtIn);

// File-dialog filters are kept as "Name(*.x)|*.x|Other(*.y)|*.y"; this gives Qt's form,
// "Name(*.x) (*.x);;Other(*.y) (*.y)". A trailing odd part is kept as a name without pattern.
QString fileDialogFilter(const QString& barSeparated);
