/*
 * Builds the small widgets and helpers the parameter dialogs share: an arrow pair that keeps a
 * clamped position and signals each step, edit helpers that write text without firing change
 * handlers, grey out a value that cannot be changed or put the range end in place of a typed
 * number, a painted "P" for each conversion code, and factories for named controls. The edit
 * helpers layer on one another: showEditValue and showRangeEnd both end in showEditText, whose
 * signal block keeps a value written back from re-entering the textChanged handler that produced
 * it.
 */
#include "common/widgets/params/ParameterWidgets.h"

#include <QFont>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "common/formats/ParameterModels.h"
#include "common/widgets/Messages.h"

UpDownButtons::UpDownButtons(int minimum, int maximum, QWidget* parent)
    : QWidget(parent), minimum_(minimum), maximum_(maximum), position_(minimum) {
  up = new QToolButton(this);
  up->setArrowType(Qt::UpArrow);
  // Holding an arrow down repeats its click, so each repeat is one more step.
  up->setAutoRepeat(true);
  down = new QToolButton(this);
  down->setArrowType(Qt::DownArrow);
  down->setAutoRepeat(true);
  for (QToolButton* button : {up, down}) button->setFixedSize(18, 12);
  // Drawn as arrows only: a screen reader hears which way each steps.
  //% "Up"
  up->setAccessibleName(translatedText(QT_TRID_NOOP("UpDownButtons.up"), "Up"));
  //% "Down"
  down->setAccessibleName(translatedText(QT_TRID_NOOP("UpDownButtons.down"), "Down"));
  connect(up, &QToolButton::clicked, this, [this] { step(1); });
  connect(down, &QToolButton::clicked, this, [this] { step(-1); });
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(up);
  layout->addWidget(down);
}

// Example over 1..30: SetPosition(31) keeps 30 and SetPosition(0) keeps 1; std::clamp needs
// minimum not above maximum.
void UpDownButtons::SetPosition(int position) { position_ = std::clamp(position, minimum_, maximum_); }

void UpDownButtons::step(int direction) {
  // The step is clamped before it is told, so at the top of 1..30 an up click still emits
  // stepped(1, 30) with the position unchanged.
  SetPosition(position_ + direction);
  emit stepped(direction, position_);
}

void setValueEditEnabled(QLineEdit* edit, bool enabled) {
  edit->setEnabled(enabled);
  QPalette palette = edit->palette();
  // The same colour goes into all three colour groups, so the field does not change shade when the
  // window gains or loses focus.
  const QColor field = enabled ? QColor(Qt::white) : QColor(0xC0, 0xC0, 0xC0);
  palette.setColor(QPalette::Active, QPalette::Base, field);
  palette.setColor(QPalette::Inactive, QPalette::Base, field);
  palette.setColor(QPalette::Disabled, QPalette::Base, field);
  // The value of a disabled edit stays readable on silver (the style's disabled text is a
  // light grey that all but vanishes on it).
  palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x50, 0x50, 0x50));
  edit->setPalette(palette);
}

bool editHoldsNoValue(const QLineEdit* edit) {
  const QString text = edit->text();
  return text.isEmpty() || text == QLatin1String(".") || text == QLatin1String("-.");
}

void showRangeEnd(QLineEdit* edit, int before, int after, bool belowToo) {
  // An unchanged kept value means the typed number was taken as it stands.
  if (after == before) return;
  bool number = false;
  const long long typed = edit->text().toLongLong(&number);
  // Text that is no whole number (empty, "-", "1.5") or already equals the end is left alone.
  if (!number || typed == after) return;
  // Example: top end 30, typed 45 gives 45 > 30 with 30 >= 0, so beyond; bottom end 1, typed 0 is
  // not beyond (1 is not <= 0) and is replaced only with belowToo.
  const bool beyond = typed > after ? after >= 0 : after <= 0;
  if (beyond || belowToo) showEditText(edit, std::to_string(after));
}

void showEditText(QLineEdit* edit, const std::string& text) {
  const QString shown = QString::fromStdString(text);
  // An equal text is not written again, so the cursor and selection stay where the operator left
  // them.
  if (edit->text() == shown) return;
  const QSignalBlocker quiet(edit);
  edit->setText(shown);
}

void showEditValue(QLineEdit* edit, const std::string& text, bool keepEmptied, bool keepUnfinished) {
  if (keepEmptied && (keepUnfinished ? editHoldsNoValue(edit) : edit->text().isEmpty())) return;
  showEditText(edit, text);
}

void connectOffsetEdits(QObject* context, QLineEdit* x, QLineEdit* y, OffsetValues& values, std::function<void()> left) {
  for (const Axis axis : {Axis::X, Axis::Y}) {
    QLineEdit* edit = axis == Axis::X ? x : y;
    // `values` is captured by reference and must outlive `context`, whose destruction ends these
    // connections.
    QObject::connect(edit, &QLineEdit::textChanged, context, [&values, axis, edit](const QString& text) {
      const EditTextChange change = values.EditOffset(axis, text.toStdString());
      if (change.text) showEditText(edit, *change.text);
    });
    // editingFinished comes on Return or when focus leaves the edit.
    QObject::connect(edit, &QLineEdit::editingFinished, context, left);
  }
}

QPixmap conversionPicture(int code, int size) {
  QPixmap picture(size, size);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  QFont font(QStringLiteral("Arial"));
  // The letter fills three quarters of the square.
  font.setPixelSize(size * 3 / 4);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(Qt::black);
  // About the centre: the quarter turns clockwise (y grows downwards), after the mirror.
  painter.translate(size / 2.0, size / 2.0);
  painter.rotate(90.0 * (code % 4));
  // QPainter applies the last transform to the glyph first, so codes 4..7 are the mirrored P
  // turned like codes 0..3; code 6 is the mirrored letter turned 180 degrees.
  if (code >= 4) painter.scale(-1.0, 1.0);
  // The box is centred on the origin, which now sits at the picture's centre, so the letter turns
  // about its own middle.
  const QRectF box(-size / 2.0, -size / 2.0, size, size);
  painter.drawText(box, Qt::AlignCenter, QStringLiteral("P"));
  return picture;
}

QSlider* makeTrackBar(QWidget* parent, const char* name, int minimum, int maximum, int pageStep) {
  auto* bar = new QSlider(Qt::Horizontal, parent);
  // The object name is how the dialogs and their style rules find the control.
  bar->setObjectName(QString::fromLatin1(name));
  bar->setRange(minimum, maximum);
  bar->setPageStep(pageStep);
  return bar;
}

QLineEdit* makeEdit(QWidget* parent, const char* name, int maxLength, int width) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setMaxLength(maxLength);
  edit->setFixedWidth(width);
  return edit;
}

UpDownButtons* makeArrows(QWidget* parent, const char* name, int minimum, int maximum) {
  auto* arrows = new UpDownButtons(minimum, maximum, parent);
  arrows->setObjectName(QString::fromLatin1(name));
  return arrows;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& text) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setAutoDefault(false);
  return button;
}
