/*
 * Builds the serial program's texts for the pattern editing dialogs and wraps the shared dialogs
 * and Yes/No boxes with them. Each text comes from the shared message table by id or from
 * translatedText with an English fallback. The wrappers return true only on OK or Yes.
 */
#include "serial/patterns/PatternEditTexts.h"

#include "common/widgets/FormSupport.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"

FunctionEditTexts serialFunctionEditTexts(const QString& caption) {
  // Starts from the lan texts and overrides only the caption and the number form.
  FunctionEditTexts texts = FunctionEditTexts::lan();
  texts.caption = caption;
  texts.shortestForm = true;
  return texts;
}

QString serialChangeCaption() {
  //% "Change"
  return translatedText(QT_TRID_NOOP("PatternWindow.ChangeCaption"), "Change");
}

QString serialInsertCaption() {
  //% "Insert"
  return translatedText(QT_TRID_NOOP("PatternWindow.InsertCaption"), "Insert");
}

bool editSerialStitchRecord(QWidget* parent, const QString& caption, StitchRecord& record, int& jumpFlag) {
  return editStitchRecord(parent, caption, record, jumpFlag, serialFunctionEditTexts(caption));
}

// Only a Yes answer counts; any other result of AskYesNo gives false.
bool askDeleteStitch(QWidget* parent) {
  return AskYesNo(parent, message(MessageId::SStitchEdit), message(MessageId::SFuncDeleteOK)) == mrYes;
}

bool askInsertNullStitch(QWidget* parent) {
  return AskYesNo(parent, message(MessageId::STitleZero), message(MessageId::S0Insert)) == mrYes;
}

QString serialEditRefusalText(EditRefusal refusal) {
  switch (refusal) {
    case EditRefusal::None: return {};
    case EditRefusal::NotAllowed:
      //% "This pattern cannot be edited."
      return translatedText(QT_TRID_NOOP("PatternWindow.SEditNotAllowed"), "This pattern cannot be edited.");
    case EditRefusal::NoRecord:
      //% "There is no stitch to edit."
      return translatedText(QT_TRID_NOOP("PatternWindow.SEditNoRecord"), "There is no stitch to edit.");
    case EditRefusal::InvalidRecord: return message(MessageId::SCorrectPatternData);
    case EditRefusal::NeedleTableFull:
      //% "The needle table holds 250 color changes. No color change can be added or removed."
      return translatedText(QT_TRID_NOOP("PatternWindow.SEditNeedleTableFull"),
                            "The needle table holds 250 color changes. No color change can be added or removed.");
  }
  // Reached only for a value outside the enumerators, and gives an empty text just as None does.
  return {};
}

StitchWords serialStitchWords() {
  StitchWords words;
  // Each word is converted with toStdString before it is stored in StitchWords.
  words.jump = message(MessageId::SStichjump).toStdString();
  words.colourChange = message(MessageId::SStitchchg).toStdString();
  words.end = message(MessageId::SStichend).toStdString();
  return words;
}

QString editingFinishedText() {
  //% "Editing is finished."
  return translatedText(QT_TRID_NOOP("PatternWindow.SEditingFinished"), "Editing is finished.");
}

ClothColourTexts serialClothColourTexts() { return ClothColourTexts::lan(); }

bool changeSerialClothColour(QWidget* owner, std::uint32_t& colour) {
  // Kept because changeClothColour may change colour as clicks arrive; a false result restores it,
  // so callers see a change only after OK.
  const std::uint32_t before = colour;
  if (changeClothColour(owner, colour, serialClothColourTexts())) return true;
  colour = before;
  return false;
}
