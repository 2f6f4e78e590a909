#pragma once
// The four groups of an adjust dialog over its value model: scale in X and Y (50..200 %),
// angle (-359..359 degrees), width change (-1.0..1.0 mm, kept in tenths) and conversion (one of
// eight turned or mirrored forms of the letter P), each with its "Default" button. The design
// viewer's adjust dialog and a machine's remote adjust dialog show the same controls.

#include <QObject>

#include <array>

#include "common/formats/ParameterModels.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QWidget;
class UpDownButtons;

class AdjustControls : public QObject {
  Q_OBJECT

 public:
  static constexpr int ConversionPictureSize = 32;

  // The groups are children of `form`; the form lays them out.
  AdjustControls(QWidget* form, const AdjustValues& values);

  const AdjustValues& values() const { return values_; }
  // Takes new values and shows them.
  void setValues(const AdjustValues& values);
  // Every control shows its value, except the edit being typed into; with `keepEmptied` (while
  // the operator types or leaves an edit) an emptied edit stays empty.
  void showValues(QLineEdit* typing = nullptr, bool keepEmptied = false);
  // One of the four edits holds no value (emptied, or a lone "." or "-.").
  bool anyEditEmpty() const;
  // Leaving an edit that holds a lone "." or "-." keeps that text (the dialogs whose OK then
  // answers "No data"); otherwise it shows the value kept.
  void setKeepUnfinished(bool keep) { keepUnfinished_ = keep; }

  void btnScaleResetClick();
  void btnAngleResetClick();
  void btnWidthResetClick();
  void btnConvertResetClick();

  QGroupBox* gbScale = nullptr;
  QSlider* tbXScale = nullptr;
  QSlider* tbYScale = nullptr;
  QLineEdit* edXScale = nullptr;
  QLineEdit* edYScale = nullptr;
  UpDownButtons* UpDown1 = nullptr;
  UpDownButtons* UpDown2 = nullptr;
  QPushButton* btnScaleReset = nullptr;
  QGroupBox* gbAngle = nullptr;
  QSlider* tbAngle = nullptr;
  QLineEdit* edAngle = nullptr;
  UpDownButtons* UpDown3 = nullptr;
  QPushButton* btnAngleReset = nullptr;
  QGroupBox* gbWidth = nullptr;
  QSlider* tbWidth = nullptr;
  QLineEdit* edWidth = nullptr;
  UpDownButtons* UpDown4 = nullptr;
  QPushButton* btnWidthReset = nullptr;
  QGroupBox* gbConvert = nullptr;
  std::array<QRadioButton*, AdjustValues::Conversions> rbConv{};
  std::array<QLabel*, AdjustValues::Conversions> imgConv{};
  QPushButton* btnConvertReset = nullptr;

 private:
  void createScale();
  void createAngle();
  void createWidth();
  void createConversion();

  QWidget* form_;
  bool keepUnfinished_ = false;
  AdjustValues values_;
};
