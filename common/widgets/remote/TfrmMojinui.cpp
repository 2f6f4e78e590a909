/*
 * Builds and sends a lettering order: the operator types letters, picks a font style and a letter
 * size, and sets an area limit on a track bar, arrows and an edit that are kept in step.
 * `areaLimit_` holds the limit; `limitValue_` holds the decimal edit's last value. Set runs either
 * the policy's ready check (`sendLetters`) or the session's asynchronous busy check, and both end
 * in `finishSet`, which builds one frame and sends it. `setting_` stops a second Set while a check
 * is pending. `lettersSent_` makes Close send a close request first and, when the policy can read
 * the machine state, wait a while for the machine before closing.
 */
#include "common/widgets/remote/TfrmMojinui.h"

#include <QButtonGroup>
#include <QEventLoop>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include "common/protocol/MachineStates.h"
#include "common/protocol/remote/LetterOrder.h"
#include "common/protocol/remote/RemoteFrames.h"
#include "common/services/MachineSession.h"
#include "common/widgets/FormSupport.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "common/widgets/params/ParameterWidgets.h"

namespace {

// The state a check leaves when the machine did not answer.
constexpr int NoAnswerState = 255;

// Each radio button's id is its index in `texts`, so `idClicked` gives that index directly. The
// button group is a child of the box, so it goes with the box.
QGroupBox* choiceGroup(QWidget* parent, const char* name, const QString& caption, QButtonGroup*& items,
                       const QStringList& texts) {
  auto* box = new QGroupBox(caption, parent);
  box->setObjectName(QString::fromLatin1(name));
  items = new QButtonGroup(box);
  auto* column = new QVBoxLayout(box);
  for (int i = 0; i < texts.size(); ++i) {
    auto* button = new QRadioButton(texts[i], box);
    button->setObjectName(QStringLiteral("%1Item%2").arg(box->objectName()).arg(i));
    items->addButton(button, i);
    column->addWidget(button);
  }
  return box;
}

}  // namespace

TfrmMojinui::TfrmMojinui(MachineSession* session, QWidget* owner, RemoteDialogPolicy policy)
    : QDialog(owner), session_(session), policy_(std::move(policy)) {
  setObjectName(QStringLiteral("frmMojinui"));
  //% "Letter"
  setWindowTitle(translatedText(QT_TRID_NOOP("TfrmMojinui.Caption"), "Letter"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

  edInputLetter = new QLineEdit(this);
  edInputLetter->setObjectName(QStringLiteral("edInputLetter"));
  edInputLetter->setMaxLength(static_cast<int>(remote::MaximumLetters));
  QFont letters(QStringLiteral("Arial"));
  letters.setPixelSize(24);
  letters.setStyleHint(QFont::Monospace);
  letters.setFixedPitch(true);
  edInputLetter->setFont(letters);
  // With input methods off, only direct key text reaches the edit and the filter in
  // `edInputLetterChange`.
  edInputLetter->setAttribute(Qt::WA_InputMethodEnabled, false);
  // The form gives the edit no caption: one beside it says what goes in, and a screen reader
  // reads it as the edit's name when the edit takes the focus.
  //% "Letters"
  lblInputLetter = new QLabel(translatedText(QT_TRID_NOOP("TfrmMojinui.edInputLetter"), "Letters"), this);
  lblInputLetter->setObjectName(QStringLiteral("lblInputLetter"));
  lblInputLetter->setBuddy(edInputLetter);
  // The accessible name is the label's translated text, taken once here.
  edInputLetter->setAccessibleName(lblInputLetter->text());
  connect(edInputLetter, &QLineEdit::textChanged, this, &TfrmMojinui::edInputLetterChange);

  //% "Font"
  const QString fontCaption = translatedText(QT_TRID_NOOP("TfrmMojinui.rgFontSelect"), "Font");
  //% "Style1"
  const QString style1 = translatedText(QT_TRID_NOOP("TfrmMojinui.rgFontSelect.Style1"), "Style1");
  //% "Style2"
  const QString style2 = translatedText(QT_TRID_NOOP("TfrmMojinui.rgFontSelect.Style2"), "Style2");
  //% "Style3"
  const QString style3 = translatedText(QT_TRID_NOOP("TfrmMojinui.rgFontSelect.Style3"), "Style3");
  rgFontSelect = choiceGroup(this, "rgFontSelect", fontCaption, fontItems, {style1, style2, style3});
  //% "Font size"
  const QString sizeCaption = translatedText(QT_TRID_NOOP("TfrmMojinui.rgFontSize"), "Font size");
  QStringList sizes;
  for (const char* name : remote::LetterSizeNames) sizes << QString::fromLatin1(name);
  // An item's id is its index in `LetterSizeNames`; `finishSet` turns it into the frame's size
  // code through `letterSizeCode`.
  rgFontSize = choiceGroup(this, "rgFontSize", sizeCaption, sizeItems, sizes);
  // These follow only the operator's clicks, not `setChecked`. The defaults in the header (style
  // 0, size 1) must therefore match the buttons checked at the end of the constructor.
  connect(fontItems, &QButtonGroup::idClicked, this, [this](int id) { fontStyle_ = id; });
  connect(sizeItems, &QButtonGroup::idClicked, this, [this](int id) { sizeChoice_ = id; });

  //% "Limit of area"
  auto* gbLimitWidth = new QGroupBox(translatedText(QT_TRID_NOOP("TfrmMojinui.gbLimitWidth"), "Limit of area"), this);
  gbLimitWidth->setObjectName(QStringLiteral("gbLimitWidth"));
  edLimitWidth = makeEdit(gbLimitWidth, "edLimitWidth", 3, 48);
  edLimitWidth->setAttribute(Qt::WA_InputMethodEnabled, false);
  // The arrows and the track bar share the range 0 to `AreaLimitMaximum`, so a position taken from
  // either fits the other.
  udLimitWidth = makeArrows(gbLimitWidth, "udLimitWidth", 0, remote::AreaLimitMaximum);
  tbLimitWidth = makeTrackBar(gbLimitWidth, "tbLimitWidth", 0, remote::AreaLimitMaximum, 10);
  tbLimitWidth->setTickPosition(QSlider::TicksBelow);
  tbLimitWidth->setTickInterval(50);
  // This is set before the `valueChanged` connection below, so no handler runs yet; the
  // constructor reads the value back at its end.
  tbLimitWidth->setValue(remote::AreaLimitStart);
  //% "mm"
  auto* mm = new QLabel(translatedText(QT_TRID_NOOP("TfrmMojinui.mm"), "mm"), gbLimitWidth);
  auto* limitRow = new QGridLayout(gbLimitWidth);
  limitRow->addWidget(edLimitWidth, 0, 0);
  limitRow->addWidget(udLimitWidth, 0, 1);
  limitRow->addWidget(mm, 0, 2);
  limitRow->addWidget(tbLimitWidth, 1, 0, 1, 4);
  limitRow->setColumnStretch(3, 1);
  connect(tbLimitWidth, &QSlider::valueChanged, this, [this](int position) {
    areaLimit_ = position;
    showAreaLimit();
  });
  connect(udLimitWidth, &UpDownButtons::stepped, this, [this](int, int position) {
    areaLimit_ = position;
    showAreaLimit();
  });
  // The policy chooses how typed text becomes a limit: as a decimal value through
  // `limitEditDecimal`, or as a whole number through `edLimitWidthChange`.
  connect(edLimitWidth, &QLineEdit::textChanged, this, [this] {
    if (policy_.letterDecimalLimit)
      limitEditDecimal();
    else
      edLimitWidthChange();
  });

  //% "Set"
  btnLetterOk = makeButton(this, "btnLetterOk", translatedText(QT_TRID_NOOP("TfrmMojinui.btnLetterOk"), "Set"));
  //% "Close"
  btnLetterClose = makeButton(this, "btnLetterClose", translatedText(QT_TRID_NOOP("TfrmMojinui.btnLetterClose"), "Close"));
  connect(btnLetterOk, &QPushButton::clicked, this, &TfrmMojinui::btnLetterOkClick);
  connect(btnLetterClose, &QPushButton::clicked, this, &TfrmMojinui::btnLetterCloseClick);

  auto* choices = new QHBoxLayout;
  choices->addWidget(rgFontSelect);
  choices->addWidget(rgFontSize);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnLetterOk);
  buttons->addWidget(btnLetterClose);
  auto* letterRow = new QHBoxLayout;
  letterRow->addWidget(lblInputLetter);
  letterRow->addWidget(edInputLetter, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(letterRow);
  layout->addLayout(choices);
  layout->addWidget(gbLimitWidth);
  layout->addStretch(1);
  layout->addLayout(buttons);
  setFixedSize(408, 376);
  centreOnMainWindow(this, owner);

  // Opening: "Style1", "10mm", the track bar's limit.
  fontItems->button(0)->setChecked(true);
  sizeItems->button(1)->setChecked(true);
  // The opening limit is the track bar's start position, replacing the header's initial value.
  areaLimit_ = tbLimitWidth->value();
  showAreaLimit();
}

// Text that already passes `isLetterText` stays as typed. Otherwise the edit is replaced by its
// filtered text, and the cursor goes to the end.
void TfrmMojinui::edInputLetterChange() {
  const std::string text = edInputLetter->text().toStdString();
  if (remote::isLetterText(text)) return;
  // Blocking signals keeps the `setText` below from calling this method again.
  const QSignalBlocker quiet(edInputLetter);
  edInputLetter->setText(QString::fromStdString(remote::filteredLetters(text)));
  edInputLetter->setCursorPosition(static_cast<int>(edInputLetter->text().size()));
}

// `areaEditChange` gives an optional new limit and an optional corrected text. Only when either is
// present are the track bar and arrows moved to `areaLimit_`.
void TfrmMojinui::edLimitWidthChange() {
  const remote::AreaEditChange change = remote::areaEditChange(edLimitWidth->text().toStdString(), areaLimit_);
  if (change.limit) areaLimit_ = *change.limit;
  if (change.text) showEditText(edLimitWidth, *change.text);
  if (change.limit || change.text) {
    // With the track bar's signals blocked, its handler cannot run `showAreaLimit` and rewrite the
    // edit while the operator is typing in it.
    const QSignalBlocker quiet(tbLimitWidth);
    tbLimitWidth->setValue(areaLimit_);
    udLimitWidth->SetPosition(areaLimit_);
  }
}

// Writes `areaLimit_` into the track bar, the arrows and the edit.
void TfrmMojinui::showAreaLimit() {
  // The track bar and the arrows give the decimal edit its last value too.
  limitValue_ = areaLimit_;
  {
    const QSignalBlocker quiet(tbLimitWidth);
    tbLimitWidth->setValue(areaLimit_);
  }
  udLimitWidth->SetPosition(areaLimit_);
  showEditText(edLimitWidth, std::to_string(areaLimit_));
}

// Empty text changes no value, but the arrows and track bar are still set to `limitValue_`.
void TfrmMojinui::limitEditDecimal() {
  const std::string text = edLimitWidth->text().toStdString();
  if (!text.empty()) {
    const remote::DecimalAreaChange change = remote::decimalAreaEditChange(text, limitValue_);
    const bool refused = change.value == limitValue_ && change.text.has_value();
    // A new value changes the limit. So does a refusal, which keeps the old value but gives a
    // replacement text; in both cases the limit comes from `change.limit()`.
    if (refused || change.value != limitValue_) areaLimit_ = change.limit();
    limitValue_ = change.value;
    if (change.text) showEditText(edLimitWidth, *change.text);
  }
  // The track bar follows (its change writes the edit as a whole number when it moved).
  const int position = static_cast<int>(limitValue_);
  udLimitWidth->SetPosition(position);
  if (tbLimitWidth->value() != position) tbLimitWidth->setValue(position);
}

// `setting_` ignores a click while an earlier check is still pending. With no session, `finishSet`
// receives the Busy state, which posts the busy message.
void TfrmMojinui::btnLetterOkClick() {
  if (setting_) return;
  if (policy_.checkReady) return sendLetters();
  setting_ = true;
  setEnabled(false);
  QPointer<TfrmMojinui> self(this);
  if (!session_) return finishSet(MachineState::Busy);
  session_->checkBusy(this, [self](int state) {
    if (self) self->finishSet(state);
  });
}

// `setting_` stays set during `checkReady`, so a click made while the check runs is ignored.
void TfrmMojinui::sendLetters() {
  // The link first: a cut link leaves the dialog open.
  if (policy_.linkUp && !policy_.linkUp()) {
    ShowInformation(this, policy_.linkCutOffText);
    return;
  }
  setting_ = true;
  const QPointer<TfrmMojinui> self(this);
  const bool ready = policy_.checkReady();
  // The check may have destroyed the dialog; in that case no member is touched.
  if (!self) return;
  setting_ = false;
  // The check's refusal has shown its box: the dialog closes.
  if (!ready) return done(QDialog::Rejected);
  // A passed check goes straight to building the frame, as if the machine had answered Ready.
  finishSet(MachineState::Ready);
}

// A send given by the policy replaces the session's send.
bool TfrmMojinui::sendFrame(const Bytes& frame) {
  if (policy_.send) return policy_.send(frame);
  return session_ && session_->send(frame);
}

// The flags are cleared first, so every early return below leaves the dialog usable again.
void TfrmMojinui::finishSet(int state) {
  setting_ = false;
  setEnabled(true);
  if (state == MachineState::Busy) return PostInformation(this, message(MessageId::SMachineBusy));
  // What the edit holds has passed its filter: ASCII only.
  const QByteArray letters = edInputLetter->text().toLatin1();
  if (letters.isEmpty()) return PostInformation(this, message(MessageId::SInputLetter));
  // The frame carries the letters, the style id as a byte, the size code, the area limit as 16
  // bits and the policy's frame size.
  const Bytes frame = remote::buildLetters(std::string_view(letters.constData(), static_cast<std::size_t>(letters.size())),
                                           static_cast<std::uint8_t>(fontStyle_), remote::letterSizeCode(sizeChoice_),
                                           static_cast<std::uint16_t>(areaLimit_), policy_.letterFrameSize);
  // An empty frame sends nothing and leaves `lettersSent_` as it was.
  if (frame.empty()) return;
  // This is set before the send, so Close sends its request even when this send failed.
  lettersSent_ = true;
  // What the send gave is not looked at: the operator may send again.
  sendFrame(frame);
}

// Only after a Set does Close send the close request. A refused send goes to the policy's
// callback; a successful one waits for the machine only if the policy can report its state.
void TfrmMojinui::btnLetterCloseClick() {
  if (lettersSent_) {
    const QPointer<TfrmMojinui> self(this);
    if (!sendFrame(remote::buildRequest(remote::Request::LetterClose))) {
      if (policy_.sendRefused) policy_.sendRefused(this);
    } else if (policy_.machineState) {
      waitAfterClose();
    }
    // The refusal callback or the wait may have destroyed the dialog.
    if (!self) return;
  }
  done(QDialog::Rejected);
}

// A local event loop runs for `letterCloseWaitMilliseconds`, until the timer quits it. The machine
// state is then read, and Busy or no answer (255) shows the busy message before the caller closes
// the dialog.
void TfrmMojinui::waitAfterClose() {
  // The machine's answer comes meanwhile: the event loop runs.
  const QPointer<TfrmMojinui> self(this);
  QEventLoop loop;
  std::unique_ptr<WaitTimer> pause = policy_.makeTimer();
  // The timer's callback captures the loop by reference, so the timer is stopped before the loop
  // goes out of scope.
  pause->start(std::chrono::milliseconds(policy_.letterCloseWaitMilliseconds), [&loop] { loop.quit(); });
  loop.exec();
  pause->stop();
  if (!self) return;
  const int state = policy_.machineState();
  if (state == MachineState::Busy || state == NoAnswerState) ShowInformation(this, message(MessageId::SMachineBusy));
}
