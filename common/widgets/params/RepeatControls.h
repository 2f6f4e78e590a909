#pragma once
// The three groups of a repeat dialog over its value model: pieces in X and Y (1..30), the
// spacing between them (-999.9..999.9 mm, kept in tenths; off and shown as it stands on an
// axis with one piece) and which axis comes first, each with its "Default" button. The design
// viewer's repeat dialog and a machine's remote repeat dialog show the same controls.

#include <QObject>

#include "common/formats/ParameterModels.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QWidget;
class UpDownButtons;

class RepeatControls : public QObject {
  Q_OBJECT

 public:
  // The groups are children of `form`; the form lays them out.
  RepeatControls(QWidget* form, const RepeatValues& values);

  const RepeatValues& values() const { return values_; }
  // Takes new values and shows them.
  void setValues(const RepeatValues& values);
  // Every control shows its value, except the edit being typed into; with `keepEmptied` (while
  // the operator types or leaves an edit) an emptied edit stays empty.
  void showValues(QLineEdit* typing = nullptr, bool keepEmptied = false);
  // One of the four edits holds no value (emptied, or a lone "." or "-.").
  bool anyEditEmpty() const;
  // Leaving an edit that holds a lone "." or "-." keeps that text (the dialogs whose OK then
  // answers "No data"); otherwise it shows the value kept.
  void setKeepUnfinished(bool keep) { keepUnfinished_ = keep; }

  void btnPieceResetClick();
  void Button3Click();  // spacing "Default"
  void Button1Click();  // priority "Default"

  QGroupBox* gbPiece = nullptr;
  QSlider* tbPieceX = nullptr;
  QSlider* tbPieceY = nullptr;
  QLineEdit* edPieceX = nullptr;
  QLineEdit* edPieceY = nullptr;
  UpDownButtons* udPieceX = nullptr;
  UpDownButtons* udPieceY = nullptr;
  QPushButton* btnPieceReset = nullptr;
  QGroupBox* gbSpace = nullptr;
  QSlider* tbSpaceX = nullptr;
  QSlider* tbSpaceY = nullptr;
  QLineEdit* edSpaceX = nullptr;
  QLineEdit* edSpaceY = nullptr;
  UpDownButtons* udSpaceX = nullptr;
  UpDownButtons* udSpaceY = nullptr;
  QPushButton* Button3 = nullptr;
  QGroupBox* gbPriority = nullptr;
  QRadioButton* rbPriorityX = nullptr;
  QRadioButton* rbPriorityY = nullptr;
  QPushButton* Button1 = nullptr;

 private:
  void createPieces();
  void createSpacing();
  void createPriority();

  QWidget* form_;
  bool keepUnfinished_ = false;
  RepeatValues values_;
};
