#pragma once
// "Input": the height of a cap hoop in millimetres, asked when the Cap family is picked. It
// edits the caller's text cell: it starts from the number there and OK writes the typed text
// back. The range of the height is the caller's (AskCapHeight).

#include <QDialog>
#include <QString>

#include <optional>

class QLineEdit;
class QPushButton;

class TdlgCapSizeInput : public QDialog {
  Q_OBJECT

 public:
  explicit TdlgCapSizeInput(QWidget* owner = nullptr);

  // Keeps the cell, takes its number (blanks ignored) as the value and shows it.
  void SetCapSize(QString* cell);
  int Value() const { return value_; }

  // True when the text does not start with '-' and holds only the digits 0 to 9.
  static bool IsDigitsOnly(const QString& text);

  QLineEdit* edSizeCap = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

 private:
  void edSizeCapChange(const QString& text);
  void OKBtnClick();

  int value_ = 0;
  QString* cell_ = nullptr;
};

// The height for a Cap item (item 0: 1..70, item 1: 1..80), starting from `height`: the dialog
// again after "Out of range!" (a plain box with `plainCaption`) until a height in range; nullopt
// when the operator cancels.
std::optional<int> AskCapHeight(QWidget* owner, int itemIndex, int height, const QString& plainCaption);
