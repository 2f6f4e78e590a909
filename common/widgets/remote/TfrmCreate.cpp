/*
 * Builds the data-creation options dialog and keeps its controls in step with the option cells it
 * shows. The constructor makes both timers, builds every control disabled and then asks the
 * machine for its options, starting a no-reply timer. A reply is stored into the cells, shown in
 * the controls, and enables the controls that the machine's type allows. Check boxes, the four
 * numeric groups (track bar, edit, up/down and Set) and the two radio groups each call sendOption
 * for their field. The storing_ and shown_ flags mark when the controls are being set by code
 * rather than by the operator.
 */
#include "common/widgets/remote/TfrmCreate.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <map>

#include "common/services/MachineSession.h"
#include "common/widgets/FormSupport.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "common/widgets/params/ParameterWidgets.h"
#include "common/widgets/remote/RemoteDialogSupport.h"

using remote::CreateField;
using remote::CreateKind;

namespace {

// The translation ids of the option captions, by record byte; the built-in texts are the
// option table's.
const char* captionId(CreateField field) {
  // Maps each option to the translation id of its caption; CapFrame gets no id here.
  switch (field) {
    //% " 4.Tｈread break back"
    case CreateField::ThreadBreakBack: return QT_TRID_NOOP("TfrmCreate.cbThreadBreakBack");
    //% "23.All head mending"
    case CreateField::AllHeadMending: return QT_TRID_NOOP("TfrmCreate.cbAllHeadMending");
    //% "24.Slow(Mend out)"
    case CreateField::SlowMendOut: return QT_TRID_NOOP("TfrmCreate.cbSlowMendOut");
    //% " 8.Auto thread cut"
    case CreateField::AutoThreadCut: return QT_TRID_NOOP("TfrmCreate.cbAutoThreadCut");
    //% "10.Cut at null jump"
    case CreateField::CutAtNullJump: return QT_TRID_NOOP("TfrmCreate.cbCutAtNullJump");
    //% " 9.Cut at jump data"
    case CreateField::CutAtJump: return QT_TRID_NOOP("TfrmCreate.gbCutAtJumpData");
    //% "11.Change is always cut"
    case CreateField::ChangeIsAlwaysCut: return QT_TRID_NOOP("TfrmCreate.cbChangeIsAlwaysCut");
    //% "14.Full length cut"
    case CreateField::FullLengthCut: return QT_TRID_NOOP("TfrmCreate.cbFullLengthCut");
    //% "18.Lock stitch at start"
    case CreateField::LockStitchAtStart: return QT_TRID_NOOP("TfrmCreate.cbLockStitchAtStart");
    //% "15.Long lock stitch"
    case CreateField::ThreadBackLong: return QT_TRID_NOOP("TfrmCreate.cbThreadBackLong");
    //% " 7.Quick start mode"
    case CreateField::QuickStartMode: return QT_TRID_NOOP("TfrmCreate.cbQuickStartMode");
    //% " 5.Width data limit"
    case CreateField::WidthDataLimit: return QT_TRID_NOOP("TfrmCreate.gbWidthDataLimit");
    //% " 1.Keep null stitch(CHG.)"
    case CreateField::KeepNullData: return QT_TRID_NOOP("TfrmCreate.cbKeepNullData");
    //% " 2.Skip null stitch"
    case CreateField::SkipNullData: return QT_TRID_NOOP("TfrmCreate.cbSkipNullData");
    //% " 3.Combine jump"
    case CreateField::CombJumpData: return QT_TRID_NOOP("TfrmCreate.cbCombJumpData");
    //% "12. Stitch sweeper"
    case CreateField::StitchSweep: return QT_TRID_NOOP("TfrmCreate.cbStitchSweep");
    //% "13.Sweep length"
    case CreateField::SweepLength: return QT_TRID_NOOP("TfrmCreate.rgSweepLength");
    //% "16.Data Format"
    case CreateField::DataFormat: return QT_TRID_NOOP("TfrmCreate.rgDataFormat");
    //% "20.Trace"
    case CreateField::Trace: return QT_TRID_NOOP("TfrmCreate.cbTrace");
    //% "21.Make trace data"
    case CreateField::MakeTraceData: return QT_TRID_NOOP("TfrmCreate.cbMakeTraceData");
    //% "17.Trace type"
    case CreateField::TraceType: return QT_TRID_NOOP("TfrmCreate.rgTraceType");
    //% "19.Width data all"
    case CreateField::AdjustWidthAllPattern: return QT_TRID_NOOP("TfrmCreate.gbAdjustWidthAllPattern");
    //% " 6.Convert Cap"
    case CreateField::ConvertCap: return QT_TRID_NOOP("TfrmCreate.cbConvertCap");
    //% "22.Wide cap mode"
    case CreateField::WideCapMode: return QT_TRID_NOOP("TfrmCreate.cbWideCapMode");
    case CreateField::CapFrame: break;
  }
  return "";
}

// Looks the caption up by its id, with the option table's caption as the built-in text.
QString captionOf(CreateField field) {
  return translatedText(captionId(field), remote::createOptionInfo(field).caption);
}

// Runs an action on one kind of event of the watched object: a double click on a group acts
// like its Set button (the click is taken), a track bar taking the focus keeps its position.
class EventAction : public QObject {
 public:
  // takes: whether a matched event is consumed (true) or still passed on to the watched object
  // after the action runs (false).
  EventAction(QObject* parent, QEvent::Type type, bool takes, std::function<void()> act)
      : QObject(parent), type_(type), takes_(takes), act_(std::move(act)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == type_) {
      act_();
      if (takes_) return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QEvent::Type type_;
  bool takes_;
  std::function<void()> act_;
};

// The four options shown as numeric groups rather than as check boxes or radio groups.
constexpr std::array<CreateField, 4> NumericFields = {CreateField::CutAtJump, CreateField::WidthDataLimit,
                                                      CreateField::SweepLength, CreateField::AdjustWidthAllPattern};

}  // namespace

namespace {

// Fills only the type rule and the timers, and falls back to lanCreateType when no type policy is
// given.
RemoteDialogPolicy lanPolicy(remote::CreateTypePolicy types, StateWait::TimerFactory timers) {
  RemoteDialogPolicy policy;
  policy.createType = types ? types : remote::lanCreateType;
  policy.timers = std::move(timers);
  return policy;
}

}  // namespace

TfrmCreate::TfrmCreate(MachineSession* session, Panel panel, remote::CreateTypePolicy policy, QWidget* owner,
                       StateWait::TimerFactory timers)
    : TfrmCreate(session, std::move(panel), lanPolicy(policy, std::move(timers)), owner) {}

// Both timers are made before buildControls and FormCreate because FormCreate starts
// tmRemoteCreate_, and the no-reply callback reads btnCreateClose, which buildControls creates.
TfrmCreate::TfrmCreate(MachineSession* session, Panel panel, RemoteDialogPolicy policy, QWidget* owner)
    : QDialog(owner), session_(session), panel_(std::move(panel)), policy_(std::move(policy)) {
  if (!policy_.createType) policy_.createType = remote::lanCreateType;
  setObjectName(QStringLiteral("frmCreate"));
  //% "Create"
  setWindowTitle(translatedText(QT_TRID_NOOP("TfrmCreate.Caption"), "Create"));
  // A fixed-size dialog whose title bar offers only the system menu and close button, with no
  // minimise or maximise.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  tmRemoteCreate_ = policy_.makeTimer();
  tmSendWait_ = policy_.makeTimer();
  buildControls();
  centreOnMainWindow(this, owner);
  // zorvolink's panel hands the replies on itself, to the dialog it opened.
  if (session_ && policy_.dialogSendsRequest) {
    // Registered before FormCreate sends the request, so a quick reply cannot arrive before anyone
    // is listening for it.
    session_->registerReplies(this, {RemoteReply::CreateSettings},
                              [this](const FrameView& frame, const std::vector<PatternListEntry>&) {
                                ReceiveCreateSettings(frame);
                              });
  }
  FormCreate();
}

// The timers are stopped and the handler removed first, so no timer callback or reply reaches a
// dialog that is being torn down.
TfrmCreate::~TfrmCreate() {
  tmRemoteCreate_->stop();
  tmSendWait_->stop();
  if (session_) session_->unregisterReplies(this);
}

// A linear search over the four groups. Each group's field must be assigned before that group is
// built, because buildNumericGroup and its slots find the group through this lookup. A field that
// is not numeric falls back to the first group.
TfrmCreate::NumericGroup& TfrmCreate::numeric(CreateField field) {
  for (NumericGroup& group : numerics_)
    if (group.field == field) return group;
  return numerics_[0];
}

void TfrmCreate::buildControls() {
  // Widgets keyed by the number in their caption; the layout below reads this map to order the
  // columns.
  std::map<int, QWidget*> byNumber;
  for (const remote::CreateOptionInfo& info : remote::createOptionTable()) {
    // Only flag options become check boxes; the numeric and choice options are built separately
    // below.
    if (info.kind != CreateKind::Flag) continue;
    auto* box = new QCheckBox(captionOf(info.field), this);
    box->setObjectName(QString::fromLatin1(info.control));
    const CreateField field = info.field;
    // clicked fires only on the operator's action, not on setChecked, so ShowCreateOptions sends
    // nothing.
    connect(box, &QCheckBox::clicked, this, [this, field] { sendOption(field); });
    checkBoxes_[index(field)] = box;
    byNumber[info.number] = box;
  }
  numerics_[0].field = CreateField::CutAtJump;
  // maxLength is the edit's character limit and start is the bar's first position, shown until a
  // reply arrives.
  byNumber[9] = buildNumericGroup(CreateField::CutAtJump, "tbCutAtJump", "edCutAtJump", "udCutAtJump",
                                  "btnCutAtJumpDataSet", 2, 3);
  numerics_[1].field = CreateField::WidthDataLimit;
  byNumber[5] = buildNumericGroup(CreateField::WidthDataLimit, "tbWidthLimit", "edWidthLimit", "udWidthLimit",
                                  "btnWidthDataLimitSet", 3, 1);
  // The millimetre edits take "-0.5": one place more than the whole-number ones.
  numerics_[2].field = CreateField::SweepLength;
  byNumber[13] = buildNumericGroup(CreateField::SweepLength, "tbSweepLength", "edSweepLength", "udSweepLength",
                                   "btnSweepLengthSet", 4, 1);
  numerics_[3].field = CreateField::AdjustWidthAllPattern;
  QWidget* adjust = buildNumericGroup(CreateField::AdjustWidthAllPattern, "tbAdjustWidthAllPattern",
                                      "edAdjustWidthAllPattern", "udAdjustWidthAllPattern", "btnAdjustWidthAllPattern", 4, 0);
  // A double click anywhere on this group sends the option, as its Set button does, and the click
  // is consumed.
  adjust->installEventFilter(
      new EventAction(adjust, QEvent::MouseButtonDblClick, true, [this] { sendOption(CreateField::AdjustWidthAllPattern); }));
  byNumber[19] = adjust;
  //% "Auto"
  const Caption autoName{QT_TRID_NOOP("TfrmCreate.rgDataFormat.Auto"), "Auto"};
  //% "Taj / Zvo"
  const Caption tajName{QT_TRID_NOOP("TfrmCreate.rgDataFormat.Taj"), "Taj / Zvo"};
  //% "Brd"
  const Caption brdName{QT_TRID_NOOP("TfrmCreate.rgDataFormat.Brd"), "Brd"};
  //% "Zsk"
  const Caption zskName{QT_TRID_NOOP("TfrmCreate.rgDataFormat.Zsk"), "Zsk"};
  // buildChoiceGroup writes the new QButtonGroup into dataFormatItems through its reference
  // parameter; ids follow the caption order.
  rgDataFormat = buildChoiceGroup(CreateField::DataFormat, dataFormatItems, {autoName, tajName, brdName, zskName});
  byNumber[16] = rgDataFormat;
  //% "Outline"
  const Caption outlineName{QT_TRID_NOOP("TfrmCreate.rgTraceType.Outline"), "Outline"};
  //% "Square"
  const Caption squareName{QT_TRID_NOOP("TfrmCreate.rgTraceType.Square"), "Square"};
  rgTraceType = buildChoiceGroup(CreateField::TraceType, traceTypeItems, {outlineName, squareName});
  byNumber[17] = rgTraceType;

  //% " Default set"
  btnCreateDefault = makeButton(this, "btnCreateDefault", translatedText(QT_TRID_NOOP("TfrmCreate.btnCreateDefault"), " Default set"));
  //% "Close"
  btnCreateClose = makeButton(this, "btnCreateClose", translatedText(QT_TRID_NOOP("TfrmCreate.btnCreateClose"), "Close"));
  // Close rejects the dialog directly, with no confirmation step.
  connect(btnCreateDefault, &QPushButton::clicked, this, &TfrmCreate::btnCreateDefaultClick);
  connect(btnCreateClose, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });

  // Three columns by the captions' numbers: 1 to 11, 12 to 19, 20 to 24 with the buttons.
  auto* columns = new QHBoxLayout(this);
  // Captions with numbers 1 to 11 go in the first column, 12 to 19 in the second, and 20 to 24 in
  // the third.
  const std::pair<int, int> ranges[] = {{1, 11}, {12, 19}, {20, 24}};
  for (const auto& [first, last] : ranges) {
    auto* column = new QVBoxLayout;
    // operator[] inserts a null entry for any number with no widget, and that entry is skipped.
    for (int number = first; number <= last; ++number)
      if (QWidget* widget = byNumber[number]) column->addWidget(widget);
    // Only the last column gets the two buttons, set 12 pixels below the options.
    if (last == 24) {
      column->addSpacing(12);
      column->addWidget(btnCreateDefault);
      column->addWidget(btnCreateClose);
    }
    // The stretch keeps each column's widgets packed at the top.
    column->addStretch(1);
    columns->addLayout(column);
  }

  // Nothing can be used until the machine's options have come (zorvolink's form leaves
  // " 6.Convert Cap" enabled: it tells that there is no data yet).
  for (const auto& [number, widget] : byNumber)
    if (widget) widget->setEnabled(false);
  // Every widget in byNumber was just disabled, so only this policy switch re-enables the
  // ConvertCap box.
  if (policy_.createConvertCapEnabledAtStart) checkBox(CreateField::ConvertCap)->setEnabled(true);
  if (!policy_.createThreadBreakBackCaption.isEmpty())
    checkBox(CreateField::ThreadBreakBack)->setText(policy_.createThreadBreakBackCaption);
  // Close stays disabled until the no-reply timer fires or a reply arrives, and both of those
  // enable it.
  btnCreateDefault->setEnabled(false);
  btnCreateClose->setEnabled(false);
}

QWidget* TfrmCreate::buildNumericGroup(CreateField field, const char* bar, const char* edit, const char* arrows,
                                       const char* set, int maxLength, int start) {
  // The bar's range, and therefore the up/down range, comes from the option table's low and high
  // values.
  const remote::CreateOptionInfo& info = remote::createOptionInfo(field);
  NumericGroup& group = numeric(field);
  group.group = new QGroupBox(captionOf(field), this);
  group.group->setObjectName(QString::fromLatin1(info.control));
  group.bar = makeTrackBar(group.group, bar, info.low, info.high, 1);
  group.bar->setTickPosition(QSlider::TicksBelow);
  group.bar->setTickInterval(1);
  group.edit = makeEdit(group.group, edit, maxLength, 44);
  // The edit and the arrows are placed in the group box, not the dialog, so disabling the group
  // disables all of them.
  group.arrows = makeArrows(group.group, arrows, info.low, info.high);
  //% "Set"
  group.set = makeButton(group.group, set, translatedText(QT_TRID_NOOP("TfrmCreate.btnSet"), "Set"));
  auto* row = new QHBoxLayout(group.group);
  row->addWidget(group.bar, 1);
  row->addWidget(group.edit);
  row->addWidget(group.arrows);
  row->addWidget(group.set);
  // The start position is shown before any signal is connected, so the first display runs no slot.
  showNumeric(group, start);

  connect(group.bar, &QSlider::valueChanged, this, [this, field](int position) { barMoved(numeric(field), position); });
  connect(group.edit, &QLineEdit::textChanged, this, [this, field] { editChanged(numeric(field)); });
  connect(group.edit, &QLineEdit::editingFinished, this, [this, field] { editFinished(numeric(field)); });
  // Each step moves the bar by direction. The bar clamps the result to its range, and its
  // valueChanged then updates the value, the arrows and the edit.
  connect(group.arrows, &UpDownButtons::stepped, this,
          [this, field](int direction, int) { numeric(field).bar->setValue(numeric(field).bar->value() + direction); });
  connect(group.set, &QPushButton::clicked, this, [this, field] { sendOption(field); });
  // Where a failed send puts the track bar: its position when it last took the focus (the
  // cut-at-jump bar keeps only its last sent value).
  if (field != CreateField::CutAtJump) {
    // The focus event is not consumed, so the bar still takes the focus after its value is saved.
    group.bar->installEventFilter(new EventAction(group.bar, QEvent::FocusIn, false, [this, field] {
      numeric(field).restore = numeric(field).bar->value();
    }));
  }
  return group.group;
}

QGroupBox* TfrmCreate::buildChoiceGroup(CreateField field, QButtonGroup*& items, std::initializer_list<Caption> captions) {
  auto* box = new QGroupBox(captionOf(field), this);
  // The radio items are named after the group, e.g. a group named X gets items X Item0, X Item1
  // without the space.
  box->setObjectName(QString::fromLatin1(remote::createOptionInfo(field).control));
  items = new QButtonGroup(box);
  auto* column = new QVBoxLayout(box);
  int id = 0;
  for (const Caption& caption : captions) {
    auto* button = new QRadioButton(translatedText(caption.id, caption.builtIn), box);
    button->setObjectName(QStringLiteral("%1Item%2").arg(box->objectName()).arg(id));
    items->addButton(button, id++);
    column->addWidget(button);
  }
  // idClicked comes only from a click, so showChoice's setChecked sends nothing.
  connect(items, &QButtonGroup::idClicked, this, [this, field] { sendOption(field); });
  return box;
}

// A null pointer returns the dialog to its own cells.
void TfrmCreate::SetOptionCells(remote::CreateOptions* cells) { cells_ = cells ? cells : &ownCells_; }

void TfrmCreate::FormCreate() {
  shown_ = false;
  // The request goes out only when this dialog, not the panel, is the one sending requests.
  if (session_ && policy_.dialogSendsRequest) session_->send(remote::buildRequest(remote::Request::CreateSettings));
  // The no-reply timeout comes from the policy.
  tmRemoteCreate_->start(std::chrono::milliseconds(policy_.createNoReplyMilliseconds), [this] { tmRemoteCreateTimer(); });
}

void TfrmCreate::tmRemoteCreateTimer() {
  // Stopped first so the timer acts once.
  tmRemoteCreate_->stop();
  // Nothing is done if a reply has already come or Close was already enabled by an earlier run.
  if (replyReceived_ || btnCreateClose->isEnabled()) return;
  btnCreateClose->setEnabled(true);
  // Depending on the policy, either offers to close the dialog or only says that the data did not
  // come.
  if (policy_.closeWithoutReply) return closeForNoReply();
  PostInformation(this, message(MessageId::SNotGetDataTryAgain));
}

void TfrmCreate::closeForNoReply() {
  // The dialog closes only when the give-up box returns true.
  if (showGiveUpBox(*this, policy_)) done(QDialog::Rejected);
}

void TfrmCreate::ReceiveCreateSettings(const FrameView& frame) {
  // Returns no options when the frame holds less than the whole record.
  const auto options = remote::CreateOptions::ofFrame(frame.bytes().data(), frame.size());
  // A reply without the whole record sets nothing: the operator is told to ask again.
  if (!options) return postRefusedReply(*this, policy_);
  // storing_ is raised while the controls are set by code, so a send started meanwhile is refused;
  // data_ is set before it is lowered.
  storing_ = true;
  StoreCreateOptions(*options);
  ShowCreateOptions();
  data_ = true;
  storing_ = false;
  replyReceived_ = true;
  // Without a type callback the type code is 0, and the type rule is taken for that code.
  typeCode_ = panel_.GetMachineType ? panel_.GetMachineType() : 0;
  enableByType();
  btnCreateClose->setEnabled(true);
  btnCreateDefault->setEnabled(true);
}

void TfrmCreate::StoreCreateOptions(const remote::CreateOptions& options) {
  // CapFrame is taken from the reply into capFrame_. The cell keeps its earlier value because the
  // whole record is overwritten next.
  const remote::CreateOptions stored = options.stored();
  capFrame_ = stored[CreateField::CapFrame];
  const std::uint8_t keptCapFrame = (*cells_)[CreateField::CapFrame];
  *cells_ = stored;
  (*cells_)[CreateField::CapFrame] = keptCapFrame;  // the panel lends no cell for it
}

void TfrmCreate::ShowCreateOptions() {
  // shown_ is false while the controls are being set, and true once they all match the cells.
  shown_ = false;
  const remote::CreateOptions& cells = *cells_;
  for (std::size_t i = 0; i < checkBoxes_.size(); ++i)
    if (checkBoxes_[i]) checkBoxes_[i]->setChecked(cells[static_cast<CreateField>(i)] == 1);
  for (NumericGroup& group : numerics_)
    showNumeric(group, remote::createPositionOf(remote::createOptionInfo(group.field), cells[group.field]));
  // Bytes 0 to 3 select the item with the same id. Any larger byte gives -1 and leaves the group
  // as it was.
  showChoice(CreateField::DataFormat, cells[CreateField::DataFormat] <= 3 ? cells[CreateField::DataFormat] : -1);
  const std::uint8_t trace = cells[CreateField::TraceType];
  // Reversed mapping: byte 1 shows item 0 (Outline) and byte 0 shows item 1 (Square). Byte 2
  // changes nothing.
  showChoice(CreateField::TraceType, trace == 1 ? 0 : (trace == 0 ? 1 : -1));
  // Each panel indicator callback is optional and is skipped when empty.
  if (panel_.ShowConvertCapIndicator) panel_.ShowConvertCapIndicator(cells[CreateField::ConvertCap] != 0);
  if (panel_.ShowCapIndicators) panel_.ShowCapIndicators(capFrame_ != 0, cells[CreateField::WideCapMode] != 0);
  shown_ = true;
}

void TfrmCreate::enableByType() {
  // The policy turns the machine's type code into a rule, and createOptionEnabled decides from
  // that rule whether each field is enabled.
  const int rule = policy_.createType(typeCode_);
  for (std::size_t i = 0; i < checkBoxes_.size(); ++i)
    if (checkBoxes_[i]) checkBoxes_[i]->setEnabled(remote::createOptionEnabled(static_cast<CreateField>(i), rule));
  // A whole numeric group is enabled or disabled together, including its Set button.
  for (NumericGroup& group : numerics_) group.group->setEnabled(remote::createOptionEnabled(group.field, rule));
  rgDataFormat->setEnabled(remote::createOptionEnabled(CreateField::DataFormat, rule));
  rgTraceType->setEnabled(remote::createOptionEnabled(CreateField::TraceType, rule));
}

void TfrmCreate::showNumeric(NumericGroup& group, int position) {
  {
    // Signals are blocked so that barMoved does not run and overwrite group.value with a position
    // the bar may refuse.
    const QSignalBlocker quiet(group.bar);
    group.bar->setValue(position);
  }
  // The value is read back rather than taken from position, because the bar clamps it. A position
  // above the option's high value is shown as high, and the arrows and edit then agree with that.
  group.value = group.bar->value();
  group.arrows->SetPosition(group.value);
  showEditText(group.edit, remote::createEditText(remote::createOptionInfo(group.field), group.value));
}

void TfrmCreate::barMoved(NumericGroup& group, int position) {
  // Track bar moves, whether dragged, stepped or set from the edit, all pass through here.
  group.value = position;
  group.arrows->SetPosition(position);
  // While the operator types, the edit keeps what was typed.
  if (!group.typing) showEditText(group.edit, remote::createEditText(remote::createOptionInfo(group.field), position));
}

void TfrmCreate::editChanged(NumericGroup& group) {
  // The change may give a new bar position, a corrected edit text, both or neither, worked out
  // from the typed text and the current value.
  const remote::CreateEditChange change =
      remote::createEditChange(remote::createOptionInfo(group.field), group.edit->text().toStdString(), group.value);
  if (change.position) {
    // typing is raised around setValue so that barMoved leaves the operator's text as it was
    // typed.
    group.typing = true;
    group.bar->setValue(*change.position);
    group.typing = false;
  }
  // Only a corrected text is written back; otherwise the edit keeps the operator's input.
  if (change.text) showEditText(group.edit, *change.text);
}

void TfrmCreate::editFinished(NumericGroup& group) {
  // Leaving the edit shows the value it gave; an emptied edit stays empty ("No data" on Set).
  if (group.edit->text().isEmpty()) return;
  // The text is rebuilt from group.value, so a partly typed entry is shown in its full form once
  // the edit is left.
  showEditText(group.edit, remote::createEditText(remote::createOptionInfo(group.field), group.value));
}

void TfrmCreate::showChoice(CreateField field, int item) {
  // A value with no item leaves the group as it was.
  if (item < 0) return;
  // Any field other than DataFormat is treated as the trace type.
  QButtonGroup* items = field == CreateField::DataFormat ? dataFormatItems : traceTypeItems;
  if (QAbstractButton* button = items->button(item)) button->setChecked(true);
  // The shown item is recorded so that restoreChoice can return to it after a refused change.
  shownItems_[field == CreateField::DataFormat ? 0 : 1] = item;
}

void TfrmCreate::restoreChoice(CreateField field) {
  QButtonGroup* items = field == CreateField::DataFormat ? dataFormatItems : traceTypeItems;
  const int item = shownItems_[field == CreateField::DataFormat ? 0 : 1];
  // A recorded item of -1 finds no button, so the code falls through and clears the group.
  if (QAbstractButton* button = items->button(item)) {
    button->setChecked(true);
    return;
  }
  // None was shown: none is selected again.
  items->setExclusive(false);
  for (QAbstractButton* button : items->buttons()) button->setChecked(false);
  items->setExclusive(true);
}

int TfrmCreate::choiceItemOf(CreateField field) const {
  // Returns -1 when no item is checked.
  return (field == CreateField::DataFormat ? dataFormatItems : traceTypeItems)->checkedId();
}
