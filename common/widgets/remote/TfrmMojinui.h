#pragma once
// The letter dialog (caption "Letter"): sends a lettering order to a machine that builds
// lettering from its own fonts: up to 15 letters, a font style, a letter size and the width
// the lettering may take, one M "LS" frame per Set. Closing it with "Close" after a Set asks
// the machine for its pattern information again (R "RI"); the close box sends nothing. The
// machine sends no reply to it. What the programs do differently is in the policy.

#include <QDialog>
#include <QPointer>

#include "common/widgets/remote/RemoteDialogPolicy.h"

class MachineSession;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class UpDownButtons;

class TfrmMojinui : public QDialog {
  Q_OBJECT
 public:
  TfrmMojinui(MachineSession* session, QWidget* owner, RemoteDialogPolicy policy = {});

  int fontStyle() const { return fontStyle_; }
  int sizeChoice() const { return sizeChoice_; }
  int areaLimit() const { return areaLimit_; }
  bool lettersSent() const { return lettersSent_; }

  // ---- controls (object names as on the form) ----
  QLabel* lblInputLetter = nullptr;  // the edit's caption, beside it
  QLineEdit* edInputLetter = nullptr;
  QGroupBox* rgFontSelect = nullptr;
  QButtonGroup* fontItems = nullptr;  // 0 "Style1" to 2 "Style3"
  QGroupBox* rgFontSize = nullptr;
  QButtonGroup* sizeItems = nullptr;  // 0 "15mm", 1 "10mm", 2 "7mm", 3 "4mm"
  QLineEdit* edLimitWidth = nullptr;
  UpDownButtons* udLimitWidth = nullptr;
  QSlider* tbLimitWidth = nullptr;
  QPushButton* btnLetterOk = nullptr;
  QPushButton* btnLetterClose = nullptr;

 private:
  void edInputLetterChange();
  void edLimitWidthChange();
  void showAreaLimit();
  void btnLetterOkClick();
  void finishSet(int state);
  void btnLetterCloseClick();
  void sendLetters();
  bool sendFrame(const Bytes& frame);
  void waitAfterClose();
  void limitEditDecimal();

  QPointer<MachineSession> session_;
  RemoteDialogPolicy policy_;
  double limitValue_ = 0;  // the last value of the decimal limit edit (the limit as it opens)
  int fontStyle_ = 0;
  int sizeChoice_ = 1;
  int areaLimit_ = 180;
  bool lettersSent_ = false;
  bool setting_ = false;
};
