/*
 * A small dialog asks for a cap height of at most two digits. SetCapSize ties it to a text cell
 * and shows that cell's number. Each edit is set back to the last digits-only number, and OK
 * writes the edit's text into the cell. AskCapHeight runs a new dialog over one cell in a loop, so
 * a refused value starts the next round, until CapHeightInRange accepts it or the user cancels.
 */
#include "serial/hoop/TdlgCapSizeInput.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/formats/HoopOutlines.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "serial/hoop/HoopTexts.h"

namespace {

// Two digits limit the field to 0 through 99.
constexpr int HeightDigits = 2;

// The number in a text, blanks ignored; 0 when there is none.
int numberOf(const QString& text) {
  QString digits = text;
  digits.remove(QLatin1Char(' '));
  bool ok = false;
  const int value = digits.toInt(&ok);
  return ok ? value : 0;
}

}  // namespace

TdlgCapSizeInput::TdlgCapSizeInput(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("dlgCapSizeInput"));
  setWindowTitle(hoopText("TdlgCapSizeInput.Caption"));
  setFixedSize(265, 112);

  auto* bevel = new QFrame(this);
  bevel->setFrameShape(QFrame::Box);
  bevel->setFrameShadow(QFrame::Sunken);
  auto* label = new QLabel(hoopText("TdlgCapSizeInput.Label1"), bevel);
  edSizeCap = new QLineEdit(QStringLiteral("0"), bevel);
  edSizeCap->setObjectName(QStringLiteral("edSizeCap"));
  edSizeCap->setMaxLength(HeightDigits);
  // With input methods off, the field gets only plain key input.
  edSizeCap->setAttribute(Qt::WA_InputMethodEnabled, false);
  label->setBuddy(edSizeCap);
  edSizeCap->setAccessibleName(label->text());
  auto* unit = new QLabel(hoopText("TdlgCapSizeInput.Label2"), bevel);
  auto* fields = new QHBoxLayout(bevel);
  fields->addWidget(label);
  fields->addWidget(edSizeCap);
  fields->addWidget(unit);

  OKBtn = new QPushButton(hoopText("TdlgCapSizeInput.OKBtn"), this);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  // OK is the default button, so Enter accepts the dialog. Cancel rejects it and leaves the cell
  // as it was.
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(hoopText("TdlgCapSizeInput.CancelBtn"), this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(bevel);
  layout->addLayout(buttons);

  connect(edSizeCap, &QLineEdit::textChanged, this, &TdlgCapSizeInput::edSizeCapChange);
  connect(OKBtn, &QPushButton::clicked, this, &TdlgCapSizeInput::OKBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// With a null cell the field shows 0, and OK writes nowhere.
void TdlgCapSizeInput::SetCapSize(QString* cell) {
  cell_ = cell;
  value_ = cell ? numberOf(*cell) : 0;
  edSizeCap->setText(QString::number(value_));
}

bool TdlgCapSizeInput::IsDigitsOnly(const QString& text) {
  if (text.startsWith(QLatin1Char('-'))) return false;
  for (const QChar c : text)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

// Empty text is left alone so the user can clear the field and type again. Text that is not all
// digits falls back to value_. Example: value_ 12, text "1x": "12" is set, and that call comes
// back here once with "12", which matches. "05" becomes "5" the same way.
void TdlgCapSizeInput::edSizeCapChange(const QString& text) {
  if (text.isEmpty()) return;
  if (IsDigitsOnly(text)) value_ = text.toInt();
  const QString shown = QString::number(value_);
  // Setting the same text again would change nothing; a different one comes back here once.
  if (shown != text) edSizeCap->setText(shown);
}

void TdlgCapSizeInput::OKBtnClick() {
  // The dialog stays open, and the focus goes back to the empty field.
  if (edSizeCap->text().isEmpty()) {
    ShowInformation(this, message(MessageId::SDataInput));
    edSizeCap->setFocus();
    return;
  }
  if (cell_) *cell_ = edSizeCap->text();
  accept();
}

// Each round shows the previous entry, so an out-of-range value reappears for correction. Example:
// height 30, the user enters 99; if 99 is out of range, the message shows and the next dialog
// opens with 99. A cancel in any round gives nullopt.
std::optional<int> AskCapHeight(QWidget* owner, int itemIndex, int height, const QString& plainCaption) {
  QString cell = QString::number(height);
  for (;;) {
    TdlgCapSizeInput dialog(owner);
    dialog.SetCapSize(&cell);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const int entered = numberOf(cell);
    if (CapHeightInRange(itemIndex, entered)) return entered;
    ShowMessage(owner, plainCaption, hoopText("TFrameCheck.SOutOfRange"));
  }
}
