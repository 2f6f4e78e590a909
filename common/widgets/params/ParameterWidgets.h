#pragma once
// Small pieces the parameter dialogs share: the up-down arrow pair that steps a value, the
// edit look of a value that cannot be changed, the eight pictures of the conversion codes.

#include <QPixmap>
#include <QWidget>

#include <functional>
#include <string>

class OffsetValues;
class QLineEdit;
class QPushButton;
class QSlider;
class QToolButton;

// A pair of arrow buttons over a range: each click moves the position one step and tells it.
class UpDownButtons : public QWidget {
  Q_OBJECT

 public:
  UpDownButtons(int minimum, int maximum, QWidget* parent = nullptr);

  int Position() const { return position_; }
  // Sets the position (kept within the range) without telling it.
  void SetPosition(int position);

  QToolButton* up = nullptr;
  QToolButton* down = nullptr;

 signals:
  // After an arrow click: +1 up, -1 down, and the new position.
  void stepped(int direction, int position);

 private:
  void step(int direction);
  int minimum_;
  int maximum_;
  int position_;
};

// An edit that takes a value: enabled with a white field, or disabled with a silver one whose
// value can still be read.
void setValueEditEnabled(QLineEdit* edit, bool enabled);

// The edit holds no value OK can take: it is empty, or holds a lone "." or "-." (input not
// finished, which the edits keep without taking a value).
bool editHoldsNoValue(const QLineEdit* edit);

// A whole number typed into `edit` moved its track bar from `before` to `after`, the end of the
// bar's range: the edit shows `after` (as the bar's move shows its new position) when the typed
// number lies beyond that end, away from zero (further digits cannot bring it back), or with
// `belowToo` on either side. Otherwise the typed text stays while the operator types.
void showRangeEnd(QLineEdit* edit, int before, int after, bool belowToo = false);

// Sets an edit's text without running its change handlers.
void showEditText(QLineEdit* edit, const std::string& text);
// The same, except that with `keepEmptied` an edit the operator emptied stays empty (typing
// into another edit or leaving one does not fill it again), so OK can answer that data is
// missing instead of saving a value the operator no longer sees; with `keepUnfinished` too, an
// edit left holding a lone "." or "-." stays so (the dialogs that answer "No data" then; the LAN
// program's remote dialogs show the value they keep).
void showEditValue(QLineEdit* edit, const std::string& text, bool keepEmptied, bool keepUnfinished = false);

// The X and Y edits of an offset over `values`: typing changes the value by the millimetre rule
// (an edit beyond the range shows the limit), and leaving an edit runs `left`.
void connectOffsetEdits(QObject* context, QLineEdit* x, QLineEdit* y, OffsetValues& values, std::function<void()> left);

// The letter P as conversion code `code` (0..7) turns and mirrors it, `size` pixels square.
QPixmap conversionPicture(int code, int size);

// The dialogs' controls, named as the dialogs name them.
QSlider* makeTrackBar(QWidget* parent, const char* name, int minimum, int maximum, int pageStep);
QLineEdit* makeEdit(QWidget* parent, const char* name, int maxLength, int width);
UpDownButtons* makeArrows(QWidget* parent, const char* name, int minimum, int maximum);
// A push button that Return does not press.
QPushButton* makeButton(QWidget* parent, const char* name, const QString& text);
