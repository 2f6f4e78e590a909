#pragma once
// TdlgFunctionEdit2, the stitch record editor: one record of a stitch list as "Color Change",
// "Jump", "End" or "Stitch", with the move of a jump or stitch in millimetres (one decimal,
// -12.1 to 12.1). The caller hands it a record and a jump flag (1 when the record is the move
// of a jump); OK writes both, Cancel writes nothing.
//
// Typed values go through the shared tenths parser: "." is the only separator, a second
// decimal is cut off, leading zeros are dropped, and a value outside the range or a text that
// is no number puts back the value shown when the function was chosen. A field left empty or
// showing only "-", "." or "-." is refused at OK with the range message.
//
// The texts are parameters, so that each program shows its own; the LAN program's are the
// default.

#include <QDialog>
#include <QString>

#include <cstdint>

#include "common/formats/StitchRecord.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

struct FunctionEditTexts {
  QString caption;
  QString function;      // "Function"
  QString functionHint;  // "Select function"
  QString colourChange;  // "Color Change"
  QString jump;
  QString end;
  QString stitch;
  QString stitchData;      // "Stitch data"
  QString stitchDataHint;  // "Input stitch data"
  QString x;
  QString y;
  QString ok;
  QString cancel;
  QString rangeMessage;  // "Data are to input from -12.1 to 12.1.", shown in an "INFORMATION" box
  // How the fields show a move: one fixed decimal ("1.0", the LAN program's), or the shortest
  // form ("1", "1.2") with "0.0" for 0 (the serial program's).
  bool shortestForm = false;

  // The LAN program's texts, through its translation.
  static FunctionEditTexts lan();
};

class TdlgFunctionEdit2 : public QDialog {
  Q_OBJECT

 public:
  // The items of the function group, by id.
  enum Function { ColourChange = 0, Jump = 1, End = 2, Stitch = 3 };
  static constexpr int MaxTenths = 121;

  explicit TdlgFunctionEdit2(QWidget* owner = nullptr, FunctionEditTexts texts = FunctionEditTexts::lan());

  // Keeps both cells (they must outlive the dialog's run) and preselects from the record.
  void SetStitchRecord(StitchRecord& record, int& jumpFlag);

  Function ChosenFunction() const;
  std::int8_t XValue() const { return xValue_; }
  std::int8_t YValue() const { return yValue_; }

  QGroupBox* rgpFunction = nullptr;
  QButtonGroup* rgpFunctionItems = nullptr;  // ids are Function
  QGroupBox* gbStitchData = nullptr;
  QLineEdit* edXData = nullptr;
  QLineEdit* edYData = nullptr;
  QPushButton* btnFuncEditOk = nullptr;
  QPushButton* btnFuncEditCancel = nullptr;

  void btnFuncEditOkClick();
  void btnFuncEditCancelClick();

 private:
  void rgpFunctionClick();
  void ShowFunctionFields();
  void edDataChange(QLineEdit* field, std::int8_t& value, std::int8_t kept);
  void Choose(Function function);
  QString shownText(int tenths) const;
  QString restoredText(int tenths) const;

  FunctionEditTexts texts_;
  StitchRecord* record_ = nullptr;
  int* jumpFlag_ = nullptr;
  std::int8_t xValue_ = 0;
  std::int8_t yValue_ = 0;
  std::int8_t keptX_ = 0;
  std::int8_t keptY_ = 0;
};

// Edits `record` and `jumpFlag` in the record editor with the LAN program's texts, shown
// modally over `parent` with `caption` ("Change", "Insert"). True on OK, with both written;
// false on Cancel, with neither touched.
bool editStitchRecord(QWidget* parent, const QString& caption, StitchRecord& record, int& jumpFlag);
// The same with a program's own texts.
bool editStitchRecord(QWidget* parent, const QString& caption, StitchRecord& record, int& jumpFlag,
                      const FunctionEditTexts& texts);

// The text a field shows for a move of `tenths`: one decimal, "." whatever the locale
// ("12.1", "-3.5", "0.0").
QString fixedTenthsText(int tenths);
