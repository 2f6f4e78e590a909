#pragma once
// "User": edits one of the five user hoops, a round hoop of diameter L or a rectangle of height
// Y and width X in millimetres. "Ok" stores the dialog's copy into the caller's buffer and
// writes all 30 bytes to "zvocustom.cus" in the data folder, creating it when it is missing; a
// write that fails is reported (the edit then lasts as long as the caller's buffer).

#include <QDialog>
#include <QString>

#include "common/formats/UserFrames.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TfrmCustom : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmCustom(QWidget* owner = nullptr);

  // The entry to edit and the caller's buffer, copied into the dialog. Before exec().
  void SetEntry(int index, UserFrames* buffer);
  // The dialog's copy into the caller's buffer.
  void StoreEntries();
  const UserFrames& Entries() const { return entries_; }

  // True when the text does not start with '-' and holds only the digits 0 to 9.
  static bool IsDigitsOnly(const QString& text);
  // A size as an unsigned 16-bit decimal number.
  static QString FormatSize(unsigned size);

  // "Type": item 0 the round row, item 1 the rectangle row (both without captions).
  QButtonGroup* rgpClassSelect = nullptr;
  QRadioButton* rbRound = nullptr;
  QRadioButton* rbRectangle = nullptr;
  QLineEdit* edL = nullptr;
  QLineEdit* edY = nullptr;
  QLineEdit* edX = nullptr;
  QLabel* imgLon = nullptr;
  QLabel* imgLoff = nullptr;
  QLabel* imgYon = nullptr;
  QLabel* imgYoff = nullptr;
  QLabel* imgXon = nullptr;
  QLabel* imgXoff = nullptr;
  QPushButton* btnEntryOk = nullptr;
  QPushButton* btnEntryCancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormShow();
  void rgpClassSelectClick(int item);
  void edLChange(const QString& text);
  void edYChange(const QString& text);
  void edXChange(const QString& text);
  void btnEntryOkClick();
  void btnEntryCancelClick();
  enum class Field { L, Y, X };
  void showRow(int item);
  void fieldChange(Field field, const QString& text);
  bool SaveCustomFrames();

  int index_ = 0;
  UserFrames* buffer_ = nullptr;
  UserFrames entries_{};
};

// Where the user hoops are kept: "zvocustom.cus" in the data folder.
QString UserFramePath();
