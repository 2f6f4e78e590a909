/*
 * Builds and runs the stitch record editor. SetStitchRecord keeps pointers to the caller's record
 * and jump flag and checks the radio item that matches the record. ShowFunctionFields then fills
 * the X and Y fields from xValue_ and yValue_ and stores those values in keptX_ and keptY_, which
 * are what a bad entry falls back to. Each edit passes through edDataChange, which trims and
 * checks the text and updates the value. OK reads both fields again, builds the new record and
 * writes it and the flag through the stored pointers.
 */
#include "common/widgets/TdlgFunctionEdit2.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cstdlib>
#include <string>

#include "common/core/Tenths.h"
#include "common/formats/StitchCursorText.h"
#include "common/widgets/FormSupport.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "common/widgets/MillimetresText.h"

namespace {

// Five characters hold the longest accepted value, such as "-12.1".
constexpr int FieldMaxLength = 5;

// The field's text for the parser: ASCII only, anything else makes it invalid.
TenthsResult readField(const QString& text) {
  std::string ascii;
  ascii.reserve(static_cast<std::size_t>(text.size()));
  for (const QChar c : text) {
    // Any character above 0x7F, such as a full-width digit, makes the whole field invalid before
    // the parser sees it.
    if (c.unicode() > 0x7F) return {TenthsStatus::Invalid, 0};
    ascii.push_back(static_cast<char>(c.unicode()));
  }
  return parseTenths(ascii);
}

}  // namespace

FunctionEditTexts FunctionEditTexts::lan() {
  FunctionEditTexts t;
  //% "Edit"
  t.caption = translatedText(QT_TRID_NOOP("TdlgFunctionEdit2.Caption"), "Edit");
  //% "Function"
  t.function = translatedText(QT_TRID_NOOP("TdlgFunctionEdit2.rgpFunction"), "Function");
  //% "Select function"
  t.functionHint = translatedText(QT_TRID_NOOP("TdlgFunctionEdit2.rgpFunction.Hint"), "Select function");
  //% "Color Change"
  t.colourChange = translatedText(QT_TRID_NOOP("TdlgFunctionEdit2.ColorChange"), "Color Change");
  //% "Jump"
  t.jump = translatedText(QT_TRID_NOOP("TdlgFunctionEdit2.Jump"), "Jump");
  //% "End"
  t.end = translatedText(QT_TRID_NOOP("TdlgFunctionEdit2.End"), "End");
  //% "Stitch"
  t.stitch = translatedText(QT_TRID_NOOP("TdlgFunctionEdit2.Stitch"), "Stitch");
  //% "Stitch data"
  t.stitchData = translatedText(QT_TRID_NOOP("TdlgFunctionEdit2.StitchData"), "Stitch data");
  //% "Input stitch data"
  t.stitchDataHint = translatedText(QT_TRID_NOOP("TdlgFunctionEdit2.StitchData.Hint"), "Input stitch data");
  //% "X"
  t.x = translatedText(QT_TRID_NOOP("TdlgFunctionEdit2.X"), "X");
  //% "Y"
  t.y = translatedText(QT_TRID_NOOP("TdlgFunctionEdit2.Y"), "Y");
  //% "OK"
  t.ok = translatedText(QT_TRID_NOOP("TdlgFunctionEdit2.btnFuncEditOk"), "OK");
  //% "Cancel"
  t.cancel = translatedText(QT_TRID_NOOP("TdlgFunctionEdit2.btnFuncEditCancel"), "Cancel");
  t.rangeMessage = message(MessageId::SCorrectPatternData);
  return t;
}

QString fixedTenthsText(int tenths) {
  // The sign is written separately because integer division drops it for small values: -5 / 10 is
  // 0, so -5 becomes "-", "0", "." and "5", giving "-0.5". As another example, -35 gives "-3.5".
  const int magnitude = std::abs(tenths);
  return QStringLiteral("%1%2.%3")
      .arg(tenths < 0 ? QStringLiteral("-") : QString())
      .arg(magnitude / 10)
      .arg(magnitude % 10);
}

TdlgFunctionEdit2::TdlgFunctionEdit2(QWidget* owner, FunctionEditTexts texts)
    : QDialog(owner), texts_(std::move(texts)) {
  setObjectName(QStringLiteral("dlgFunctionEdit2"));
  setWindowTitle(texts_.caption);
  // The whole dialog, fields included, uses 13-pixel Arial.
  QFont arial(QStringLiteral("Arial"));
  arial.setPixelSize(13);
  setFont(arial);

  rgpFunction = new QGroupBox(texts_.function, this);
  rgpFunction->setObjectName(QStringLiteral("rgpFunction"));
  rgpFunction->setToolTip(texts_.functionHint);
  rgpFunctionItems = new QButtonGroup(this);
  auto* items = new QVBoxLayout(rgpFunction);
  const QString itemTexts[] = {texts_.colourChange, texts_.jump, texts_.end, texts_.stitch};
  // Each radio button's id is its Function value and also its index into itemTexts, so the array
  // order must follow the enum.
  for (int id = ColourChange; id <= Stitch; ++id) {
    auto* item = new QRadioButton(itemTexts[id], rgpFunction);
    rgpFunctionItems->addButton(item, id);
    items->addWidget(item);
  }
  // Checking an item up front means checkedId is never -1, which is the state ChosenFunction's
  // cast relies on.
  rgpFunctionItems->button(ColourChange)->setChecked(true);
  // idClicked fires only on clicks, not on setChecked, which is why Choose calls
  // ShowFunctionFields itself.
  connect(rgpFunctionItems, &QButtonGroup::idClicked, this, [this] { rgpFunctionClick(); });

  gbStitchData = new QGroupBox(texts_.stitchData, this);
  gbStitchData->setObjectName(QStringLiteral("gbStitchData"));
  gbStitchData->setToolTip(texts_.stitchDataHint);
  auto* fields = new QGridLayout(gbStitchData);
  edXData = new QLineEdit(gbStitchData);
  edXData->setObjectName(QStringLiteral("edXData"));
  edYData = new QLineEdit(gbStitchData);
  edYData->setObjectName(QStringLiteral("edYData"));
  for (QLineEdit* field : {edXData, edYData}) {
    field->setMaxLength(FieldMaxLength);
    // The fields stay disabled until ShowFunctionFields sees Jump or Stitch.
    field->setEnabled(false);
  }
  auto* xLabel = new QLabel(texts_.x, gbStitchData);
  xLabel->setBuddy(edXData);
  auto* yLabel = new QLabel(texts_.y, gbStitchData);
  yLabel->setBuddy(edYData);
  fields->addWidget(xLabel, 0, 0);
  fields->addWidget(edXData, 1, 0);
  fields->addWidget(yLabel, 0, 1);
  fields->addWidget(edYData, 1, 1);
  // Only what the operator types is filtered; the dialog's own texts are not.
  connect(edXData, &QLineEdit::textEdited, this, [this] { edDataChange(edXData, xValue_, keptX_); });
  // The lambda reads keptY_ at the moment of the edit, so the value it falls back to is the one
  // stored by the last ShowFunctionFields.
  connect(edYData, &QLineEdit::textEdited, this, [this] { edDataChange(edYData, yValue_, keptY_); });

  btnFuncEditOk = new QPushButton(texts_.ok, this);
  btnFuncEditOk->setObjectName(QStringLiteral("btnFuncEditOk"));
  btnFuncEditCancel = new QPushButton(texts_.cancel, this);
  btnFuncEditCancel->setObjectName(QStringLiteral("btnFuncEditCancel"));
  connect(btnFuncEditOk, &QPushButton::clicked, this, &TdlgFunctionEdit2::btnFuncEditOkClick);
  connect(btnFuncEditCancel, &QPushButton::clicked, this, &TdlgFunctionEdit2::btnFuncEditCancelClick);

  auto* top = new QHBoxLayout;
  top->addWidget(rgpFunction);
  top->addWidget(gbStitchData);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnFuncEditOk);
  buttons->addWidget(btnFuncEditCancel);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  keptX_ = xValue_;
  keptY_ = yValue_;
}

void TdlgFunctionEdit2::SetStitchRecord(StitchRecord& record, int& jumpFlag) {
  record_ = &record;
  jumpFlag_ = &jumpFlag;
  Function function = Stitch;
  // Resetting the values means that a colour change, an end or a jump marker shows 0, and a move
  // from an earlier record never carries over.
  xValue_ = 0;
  yValue_ = 0;
  if (record.IsColourChange()) {
    function = ColourChange;
  } else if (record.IsEnd()) {
    function = End;
  } else if (record.IsJumpMarker()) {
    // A jump marker handed over itself is a jump, never an end: OK would otherwise turn it
    // into the design's end.
    function = Jump;
  } else {
    // Only a plain move record uses the flag: 1 makes it a jump, any other value makes it a
    // stitch. Dx and Dy are taken as signed bytes.
    function = jumpFlag == 1 ? Jump : Stitch;
    xValue_ = static_cast<std::int8_t>(record.Dx());
    yValue_ = static_cast<std::int8_t>(record.Dy());
  }
  Choose(function);
}

TdlgFunctionEdit2::Function TdlgFunctionEdit2::ChosenFunction() const {
  return static_cast<Function>(rgpFunctionItems->checkedId());
}

void TdlgFunctionEdit2::Choose(Function function) {
  rgpFunctionItems->button(function)->setChecked(true);
  ShowFunctionFields();
}

void TdlgFunctionEdit2::rgpFunctionClick() { ShowFunctionFields(); }

QString TdlgFunctionEdit2::shownText(int tenths) const {
  return texts_.shortestForm ? QString::fromStdString(SerialTenthsText(tenths)) : fixedTenthsText(tenths);
}

QString TdlgFunctionEdit2::restoredText(int tenths) const {
  // In fixed mode a value that is put back is written by millimetresText, not by fixedTenthsText
  // as in shownText.
  return texts_.shortestForm ? QString::fromStdString(SerialTenthsText(tenths)) : millimetresText(tenths);
}

void TdlgFunctionEdit2::ShowFunctionFields() {
  const Function function = ChosenFunction();
  // xValue_ and yValue_ are left as they are here, so switching from Color Change back to Jump
  // shows the earlier move again.
  if (function == ColourChange || function == End) {
    for (QLineEdit* field : {edXData, edYData}) {
      field->setText(shownText(0));
      field->setEnabled(false);
    }
    return;
  }
  edXData->setText(shownText(xValue_));
  edYData->setText(shownText(yValue_));
  edXData->setEnabled(true);
  edYData->setEnabled(true);
  // These become the fallback values for the field checks until another function is chosen.
  keptX_ = xValue_;
  keptY_ = yValue_;
}

void TdlgFunctionEdit2::edDataChange(QLineEdit* field, std::int8_t& value, std::int8_t kept) {
  const Function function = ChosenFunction();
  // The fields are disabled for the other functions, so this only guards against edits arriving
  // anyway.
  if (function != Jump && function != Stitch) return;
  const QString text = field->text();
  const TenthsResult read = readField(text);
  // Still being typed ("", "-", ".", "-."): the last accepted value stays.
  if (read.status == TenthsStatus::Incomplete) return;
  if (read.status == TenthsStatus::Invalid) {
    value = kept;
    field->setText(restoredText(kept));
    return;
  }
  QString shown = text;
  const qsizetype point = shown.indexOf(QLatin1Char('.'));
  // For example, "1.25" has its point at index 1 and a length of 4, which is greater than 3, so it
  // is cut to "1.2". "0.5" is left alone by the next check because its second character is the
  // point.
  if (point >= 0 && shown.size() > point + 2) shown.truncate(point + 2);  // one decimal at most
  if (shown.size() > 1 && shown.front() == QLatin1Char('0') && shown.at(1) != QLatin1Char('.'))
    shown = millimetresText(read.value);  // "007" is 7
  // MaxTenths is 121, so "12.2" reads as 122 and is rejected, putting back the kept value before
  // the message is shown.
  if (read.value < -MaxTenths || read.value > MaxTenths) {
    value = kept;
    field->setText(restoredText(kept));
    ShowInformation(this, texts_.rangeMessage);
    return;
  }
  value = static_cast<std::int8_t>(read.value);
  // The field is rewritten only when the cut or normalised form differs, so a text that needs no
  // change is not reset.
  if (shown != text) field->setText(shown);
}

void TdlgFunctionEdit2::btnFuncEditOkClick() {
  // What the fields show is what is saved, however the text got there (typed, pasted, or set
  // through the accessibility interface, which the typing filter never sees), so it is read
  // again here under the typing rule. A field that shows no number yet ("", "-", ".", "-.")
  // or a number out of range would return a value it does not show: it is refused.
  const TenthsResult x = readField(edXData->text());
  const TenthsResult y = readField(edYData->text());
  const auto usable = [](const TenthsResult& read) {
    return read.status == TenthsStatus::Ok && read.value >= -MaxTenths && read.value <= MaxTenths;
  };
  const bool xComplete = usable(x);
  const bool yComplete = usable(y);
  if (!xComplete || !yComplete) {
    ShowInformation(this, texts_.rangeMessage);
    // When both fields fail, Y is focused last and so keeps the focus.
    if (!xComplete) edXData->setFocus();
    if (!yComplete) edYData->setFocus();
    return;
  }
  const Function function = ChosenFunction();
  StitchRecord result;
  switch (function) {
    case ColourChange:
      // Color Change and End carry no move, so the stored values are zeroed along with the record.
      xValue_ = yValue_ = 0;
      result = StitchRecord::ColourChange(0);
      break;
    case End:
      xValue_ = yValue_ = 0;
      result = StitchRecord::End();
      break;
    case Jump:
    case Stitch:
      // The range check above limits the values to -121 through 121, which fits a signed byte
      // (-128 to 127), so the casts keep the value.
      xValue_ = static_cast<std::int8_t>(x.value);
      yValue_ = static_cast<std::int8_t>(y.value);
      result = StitchRecord::Move(xValue_, yValue_);
      break;
  }
  // The record and flag are written only when SetStitchRecord supplied them; Cancel never reaches
  // this point.
  if (record_) *record_ = result;
  // The flag is 1 only for Jump, and 0 for Color Change, End and Stitch.
  if (jumpFlag_) *jumpFlag_ = function == Jump ? 1 : 0;
  done(mrOk);
}

void TdlgFunctionEdit2::btnFuncEditCancelClick() { done(mrCancel); }

bool editStitchRecord(QWidget* parent, const QString& caption, StitchRecord& record, int& jumpFlag) {
  return editStitchRecord(parent, caption, record, jumpFlag, FunctionEditTexts::lan());
}

bool editStitchRecord(QWidget* parent, const QString& caption, StitchRecord& record, int& jumpFlag,
                      const FunctionEditTexts& texts) {
  TdlgFunctionEdit2 dialog(parent, texts);
  dialog.SetStitchRecord(record, jumpFlag);
  // The caption passed in replaces the texts' caption that the constructor set.
  dialog.setWindowTitle(caption);
  // Sizing comes before centring so that centreOnMainWindow works with the dialog's final size.
  dialog.adjustSize();
  centreOnMainWindow(&dialog, parent);
  return dialog.exec() == mrOk;
}
