/*
 * Edits one user hoop entry in the dialog's own copy of the caller's frame buffer. SetEntry
 * chooses the index and takes the copy. Showing the dialog loads the stored entry into the round
 * or the rectangle row. Each digit typed into L, Y or X rewrites that entry in the copy at once.
 * Ok checks the fields, copies the entries back into the caller's buffer and writes them to the
 * user frame file; Cancel leaves the caller's buffer as it was.
 */
#include "serial/hoop/TfrmCustom.h"

#include <QButtonGroup>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <filesystem>

#include "common/services/DataFolder.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "serial/hoop/HoopTexts.h"
#include "serial/hoop/TdlgCapSizeInput.h"

namespace {

// Three characters at most, so a typed size stays within 0..999 and never reaches the 16-bit wrap
// in fieldChange.
constexpr int SizeDigits = 3;
// Ids of the two radio buttons in rgpClassSelect; showRow and rgpClassSelectClick receive these
// same values.
constexpr int RoundItem = 0;
constexpr int RectangleItem = 1;

// The marks beside the fields: filled while the field takes input, hollow while it does not.
QPixmap fieldMark(bool active) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setPen(active ? Qt::darkBlue : Qt::gray);
  painter.setBrush(active ? QBrush(Qt::darkBlue) : QBrush(Qt::NoBrush));
  painter.drawRect(2, 2, 11, 11);
  return pixmap;
}

QLabel* markLabel(QWidget* parent, const char* name, bool active) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setPixmap(fieldMark(active));
  return label;
}

QLineEdit* sizeField(QWidget* parent, const char* name) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(QString::fromLatin1(name));
  field->setMaxLength(SizeDigits);
  field->setAttribute(Qt::WA_InputMethodEnabled, false);
  return field;
}

QLabel* fieldLabel(QWidget* parent, const char* text, QLineEdit* field) {
  auto* label = new QLabel(QString::fromLatin1(text), parent);
  label->setBuddy(field);
  field->setAccessibleName(label->text());
  return label;
}

}  // namespace

QString UserFramePath() { return DataFolder::filePath(QString::fromLatin1(UserFrameFileName)); }

TfrmCustom::TfrmCustom(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("frmCustom"));
  setWindowTitle(hoopText("TfrmCustom.Caption"));
  setFixedSize(377, 196);

  auto* group = new QGroupBox(hoopText("TfrmCustom.rgpClassSelect"), this);
  group->setObjectName(QStringLiteral("rgpClassSelect"));
  rgpClassSelect = new QButtonGroup(this);
  rbRound = new QRadioButton(group);
  rbRectangle = new QRadioButton(group);
  rgpClassSelect->addButton(rbRound, RoundItem);
  rgpClassSelect->addButton(rbRectangle, RectangleItem);
  rbRound->setChecked(true);

  edL = sizeField(group, "edL");
  edY = sizeField(group, "edY");
  edX = sizeField(group, "edX");
  imgLon = markLabel(group, "imgLon", true);
  imgLoff = markLabel(group, "imgLoff", false);
  imgYon = markLabel(group, "imgYon", true);
  imgYoff = markLabel(group, "imgYoff", false);
  imgXon = markLabel(group, "imgXon", true);
  imgXoff = markLabel(group, "imgXoff", false);
  rbRound->setAccessibleName(QStringLiteral("L"));
  rbRectangle->setAccessibleName(QStringLiteral("Y X"));

  auto* rows = new QGridLayout(group);
  rows->addWidget(rbRound, 0, 0);
  // Each field's filled and hollow marks share one grid cell; showRow makes one of the pair
  // visible, so the cell shows a single mark.
  rows->addWidget(imgLon, 0, 1);
  rows->addWidget(imgLoff, 0, 1);
  rows->addWidget(fieldLabel(group, "L", edL), 0, 2);
  rows->addWidget(edL, 0, 3);
  rows->addWidget(rbRectangle, 1, 0);
  rows->addWidget(imgYon, 1, 1);
  rows->addWidget(imgYoff, 1, 1);
  rows->addWidget(fieldLabel(group, "Y", edY), 1, 2);
  rows->addWidget(edY, 1, 3);
  rows->addWidget(imgXon, 1, 4);
  rows->addWidget(imgXoff, 1, 4);
  rows->addWidget(fieldLabel(group, "X", edX), 1, 5);
  rows->addWidget(edX, 1, 6);

  btnEntryOk = new QPushButton(hoopText("TfrmCustom.btnEntryOk"), this);
  btnEntryOk->setObjectName(QStringLiteral("btnEntryOk"));
  btnEntryCancel = new QPushButton(hoopText("TfrmCustom.btnEntryCancel"), this);
  btnEntryCancel->setObjectName(QStringLiteral("btnEntryCancel"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnEntryOk);
  buttons->addWidget(btnEntryCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addLayout(buttons);

  showRow(RoundItem);
  connect(rgpClassSelect, &QButtonGroup::idClicked, this, &TfrmCustom::rgpClassSelectClick);
  connect(edL, &QLineEdit::textChanged, this, &TfrmCustom::edLChange);
  connect(edY, &QLineEdit::textChanged, this, &TfrmCustom::edYChange);
  connect(edX, &QLineEdit::textChanged, this, &TfrmCustom::edXChange);
  connect(btnEntryOk, &QPushButton::clicked, this, &TfrmCustom::btnEntryOkClick);
  connect(btnEntryCancel, &QPushButton::clicked, this, &TfrmCustom::btnEntryCancelClick);
}

void TfrmCustom::SetEntry(int index, UserFrames* buffer) {
  // An index outside 0..UserFrameCount-1 falls back to entry 0, so later UserFrameAt and
  // SetUserFrame calls stay inside the buffer.
  index_ = index >= 0 && index < UserFrameCount ? index : 0;
  buffer_ = buffer;
  // Without a caller buffer the edits live only in entries_; StoreEntries then stores nothing, and
  // the save writes entries_.
  entries_ = buffer ? *buffer : UserFrames{};
}

void TfrmCustom::StoreEntries() {
  if (buffer_) *buffer_ = entries_;
}

bool TfrmCustom::IsDigitsOnly(const QString& text) { return TdlgCapSizeInput::IsDigitsOnly(text); }

// The cast keeps the low 16 bits, so 70000 would show as 4464.
QString TfrmCustom::FormatSize(unsigned size) { return QString::number(static_cast<std::uint16_t>(size)); }

void TfrmCustom::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TfrmCustom::FormShow() {
  // Reads the caller's buffer, not entries_. An entry that is neither round nor rectangle leaves
  // the row and fields as they were, which is the round row set up by the constructor.
  const UserFrameEntry entry = buffer_ ? UserFrameAt(*buffer_, index_) : UserFrameEntry{};
  if (entry.type == UserFrameEntry::Round) {
    rbRound->setChecked(true);
    showRow(RoundItem);
    edL->setText(FormatSize(entry.size1));
  } else if (entry.type == UserFrameEntry::Rectangle) {
    rbRectangle->setChecked(true);
    showRow(RectangleItem);
    edY->setText(FormatSize(entry.size1));
    edX->setText(FormatSize(entry.size2));
  }
}

void TfrmCustom::rgpClassSelectClick(int item) { showRow(item); }

void TfrmCustom::showRow(int item) {
  const bool round = item == RoundItem;
  imgLon->setVisible(round);
  imgLoff->setVisible(!round);
  imgYon->setVisible(!round);
  imgYoff->setVisible(round);
  imgXon->setVisible(!round);
  imgXoff->setVisible(round);
  edL->setEnabled(round);
  edY->setEnabled(!round);
  edX->setEnabled(!round);
  (round ? edL : edY)->setFocus();
}

void TfrmCustom::edLChange(const QString& text) { fieldChange(Field::L, text); }
void TfrmCustom::edYChange(const QString& text) { fieldChange(Field::Y, text); }
void TfrmCustom::edXChange(const QString& text) { fieldChange(Field::X, text); }

void TfrmCustom::fieldChange(Field field, const QString& text) {
  // An emptied field changes nothing, and no "0" is written back into it, so the operator can
  // clear a field and type anew.
  if (text.isEmpty()) return;
  UserFrameEntry entry = UserFrameAt(entries_, index_);
  if (IsDigitsOnly(text)) {
    // At most three digits, so the value is 0..999; "007" gives 7.
    const auto size = static_cast<std::uint16_t>(text.toUInt());
    entry.number = static_cast<std::uint8_t>(index_);
    switch (field) {
      case Field::L:
        entry.type = UserFrameEntry::Round;
        entry.size1 = size;
        // Picking the round form clears the second size; a Y or X edit keeps the other dimension
        // of the rectangle.
        entry.size2 = 0;
        break;
      case Field::Y:
        entry.type = UserFrameEntry::Rectangle;
        entry.size1 = size;
        break;
      case Field::X:
        entry.type = UserFrameEntry::Rectangle;
        entry.size2 = size;
        break;
    }
    SetUserFrame(entries_, index_, entry);
  }
  // What is kept is shown: a character that is not a digit is taken back and leading zeros go.
  QLineEdit* edit = field == Field::L ? edL : field == Field::Y ? edY : edX;
  // The field is set back to the size the entry holds. For example, "12a" is refused, the entry
  // still holds 12, and the field returns to "12". The setText call runs this method again with
  // the same text, which then matches and stops.
  const QString shown = FormatSize(field == Field::X ? entry.size2 : entry.size1);
  if (shown != text) edit->setText(shown);
}

void TfrmCustom::btnEntryOkClick() {
  const auto refuse = [this](QLineEdit* focus) {
    ShowInformation(this, message(MessageId::SDataInput));
    if (focus) focus->setFocus();
  };
  // Both rectangle fields must be filled. When both are empty, the focus ends on Y because it is
  // set last.
  if (rbRectangle->isChecked()) {
    const bool noX = edX->text().isEmpty();
    const bool noY = edY->text().isEmpty();
    if (noX || noY) {
      ShowInformation(this, message(MessageId::SDataInput));
      if (noX) edX->setFocus();
      if (noY) edY->setFocus();
      return;
    }
    const bool zeroX = edX->text() == QLatin1String("0");
    const bool zeroY = edY->text() == QLatin1String("0");
    // Exactly one zero side is refused; "0" by "0" and two non-zero sides both pass.
    if (zeroX != zeroY) return refuse(zeroX ? edX : edY);
  } else if (edL->text().isEmpty()) {
    return refuse(edL);
  }
  // The copy reaches the caller's buffer before the write, so the edit survives a failed write for
  // as long as that buffer lasts. The dialog closes as accepted either way.
  StoreEntries();
  if (!SaveCustomFrames()) ShowError(this, message(MessageId::SReadOnlyNotFound));
  accept();
}

void TfrmCustom::btnEntryCancelClick() { reject(); }

bool TfrmCustom::SaveCustomFrames() {
  // encodeName converts the path to the local file-system encoding before it becomes a
  // std::filesystem path.
  const std::filesystem::path path(QFile::encodeName(UserFramePath()).toStdString());
  return static_cast<bool>(WriteUserFrames(path, buffer_ ? *buffer_ : entries_));
}
