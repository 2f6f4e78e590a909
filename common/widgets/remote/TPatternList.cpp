/*
 * Shows the machine's patterns in a list, with the current pattern in large type above it, and
 * runs Select, Delete and Rename on the chosen row. Rows come from names frames and list frames,
 * passed in through ReceivePatternNames and ReceivePatternList. fill rebuilds patterns_ and the
 * tree together, so a tree row index is also an index into patterns_. One timer serves both the
 * wait for the first list and the wait after Select. Every command first passes the policy's ready
 * check or the session's busy check, during which a new list can refill the rows, so the row is
 * read again after the check.
 */
#include "common/widgets/remote/TPatternList.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "common/protocol/MachineStates.h"
#include "common/protocol/remote/RemoteFrames.h"
#include "common/services/MachineSession.h"
#include "common/widgets/FormSupport.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "common/widgets/remote/RemoteDialogSupport.h"
#include "common/widgets/remote/RemoteReadyCheck.h"
#include "common/widgets/remote/TfrmRenameInput.h"

namespace {

QPushButton* commandButton(QWidget* parent, const char* name, const QString& text, const QString& hint = {}) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QString::fromLatin1(name));
  if (!hint.isEmpty()) button->setToolTip(hint);
  // Every button made here, Close included, starts disabled; fill and the timer give them back.
  button->setEnabled(false);
  return button;
}

void setTextColour(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Text, colour);
  widget->setPalette(palette);
}

}  // namespace

TPatternList::TPatternList(MachineSession* session, QWidget* owner, RemoteDialogPolicy policy,
                           std::unique_ptr<WaitTimer> closeTimer)
    : QDialog(owner), session_(session), policy_(std::move(policy)),
      tmPatternList_(closeTimer ? std::move(closeTimer) : policy_.makeTimer()) {
  setObjectName(QStringLiteral("PatternList"));
  //% "Pattern"
  setWindowTitle(translatedText(QT_TRID_NOOP("TPatternList.Caption"), "Pattern"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  lvPatternList = new QTreeWidget(this);
  lvPatternList->setObjectName(QStringLiteral("lvPatternList"));
  lvPatternList->setRootIsDecorated(false);
  lvPatternList->setUniformRowHeights(true);
  lvPatternList->setSelectionMode(QAbstractItemView::SingleSelection);
  lvPatternList->setSelectionBehavior(QAbstractItemView::SelectRows);
  lvPatternList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lvPatternList->setAllColumnsShowFocus(true);
  //% "Patterns in the machine"
  lvPatternList->setAccessibleName(translatedText(QT_TRID_NOOP("TPatternList.lvPatternList"), "Patterns in the machine"));

  lbSelPattern = new QListWidget(this);
  lbSelPattern->setObjectName(QStringLiteral("lbSelPattern"));
  QFont large = lbSelPattern->font();
  large.setBold(true);
  large.setPointSizeF(large.pointSizeF() * 1.5);
  lbSelPattern->setFont(large);
  // The height fits one line of the enlarged bold font plus 10 pixels, enough for the single
  // current-pattern line.
  lbSelPattern->setFixedHeight(QFontMetrics(large).height() + 10);
  lbSelPattern->setSelectionMode(QAbstractItemView::NoSelection);
  //% "Current pattern"
  lbSelPattern->setAccessibleName(translatedText(QT_TRID_NOOP("TPatternList.lbSelPattern"), "Current pattern"));

  //% "Select"
  bbtnPatternSelect = commandButton(this, "bbtnPatternSelect", translatedText(QT_TRID_NOOP("TPatternList.bbtnPatternSelect"), "Select"));
  //% "Delete"
  bbtnPatternDelete = commandButton(this, "bbtnPatternDelete", translatedText(QT_TRID_NOOP("TPatternList.bbtnPatternDelete"), "Delete"),
                                    //% "Pattern delete"
                                    translatedText(QT_TRID_NOOP("TPatternList.bbtnPatternDelete.Hint"), "Pattern delete"));
  //% "Rename"
  bbtnPatternRename = commandButton(this, "bbtnPatternRename", translatedText(QT_TRID_NOOP("TPatternList.bbtnPatternRename"), "Rename"),
                                    //% "Pattern rename"
                                    translatedText(QT_TRID_NOOP("TPatternList.bbtnPatternRename.Hint"), "Pattern rename"));
  //% "Close"
  btnPatternListClose = commandButton(this, "btnPatternListClose", translatedText(QT_TRID_NOOP("TPatternList.btnPatternListClose"), "Close"));
  connect(bbtnPatternSelect, &QPushButton::clicked, this, &TPatternList::bbtnPatternSelectClick);
  connect(bbtnPatternDelete, &QPushButton::clicked, this, &TPatternList::bbtnPatternDeleteClick);
  connect(bbtnPatternRename, &QPushButton::clicked, this, &TPatternList::bbtnPatternRenameClick);
  connect(btnPatternListClose, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });

  auto* buttons = new QVBoxLayout;
  for (QPushButton* button : {bbtnPatternSelect, bbtnPatternDelete, bbtnPatternRename}) buttons->addWidget(button);
  buttons->addStretch(1);
  buttons->addWidget(btnPatternListClose);
  auto* listAndButtons = new QHBoxLayout;
  listAndButtons->addWidget(lvPatternList, 1);
  listAndButtons->addLayout(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lbSelPattern);
  layout->addLayout(listAndButtons);
  setFixedSize(468, 433);
  // Called last, once every control exists, because it writes the tree's headers and arms the
  // timer.
  FormCreate();
}

TPatternList::~TPatternList() { tmPatternList_->stop(); }

void TPatternList::FormCreate() {
  //% "ID"
  const QString id = translatedText(QT_TRID_NOOP("TPatternList.lvPatternList.ID"), "ID");
  //% "Name"
  const QString name = translatedText(QT_TRID_NOOP("TPatternList.lvPatternList.Name"), "Name");
  //% "Stitches"
  const QString stitches = translatedText(QT_TRID_NOOP("TPatternList.lvPatternList.Stitches"), "Stitches");
  lvPatternList->setHeaderLabels({id, name, stitches});
  // Column widths 46, 126 and 96 pixels, 268 in all, inside the dialog's fixed width of 468.
  lvPatternList->header()->resizeSection(0, 46);
  lvPatternList->header()->resizeSection(1, 126);
  lvPatternList->header()->resizeSection(2, 96);
  // The wait for the first list; tmPatternListTimer decides what its end means.
  startTimer(policy_.patternListNoReplyMilliseconds);
}

void TPatternList::startTimer(int milliseconds) {
  tmPatternList_->start(std::chrono::milliseconds(milliseconds), [this] { tmPatternListTimer(); });
}

void TPatternList::tmPatternListTimer() {
  tmPatternList_->stop();
  // Without closeWithoutReply, the end of either wait only makes Close usable again, and the
  // dialog stays.
  if (!policy_.closeWithoutReply) {
    btnPatternListClose->setEnabled(true);
    return;
  }
  // The wait after a Select ended without a new list: Close comes back and the dialog stays;
  // clearing the flag lets a later end of wait be handled normally.
  if (selectPending_) {
    btnPatternListClose->setEnabled(true);
    selectPending_ = false;
    return;
  }
  // A list already shown, or Close made usable earlier, means there is nothing to give up on.
  if (received_ || btnPatternListClose->isEnabled()) return;
  btnPatternListClose->setEnabled(true);
  // The receive poll is switched back on before the dialog closes.
  if (policy_.resumeReceivePoll) policy_.resumeReceivePoll();
  giveUpWithPostedBox(*this, policy_);
}

void TPatternList::setPanelLine(const QString& text, bool red) {
  if (policy_.patternPanelLine) policy_.patternPanelLine(text, red);
}

void TPatternList::ReceivePatternNames(const FrameView& frame) {
  const auto rows = remote::patternRowsFromNames(frame.bytes().data(), frame.size(), policy_.patternNamesBound);
  // Unlike a list frame, a names frame leaves the timer running and selectPending_ as it was.
  if (!rows) return;  // too short for the current number
  fill(*rows);
}

void TPatternList::ReceivePatternList(const FrameView& frame, const std::vector<PatternListEntry>& list) {
  const auto rows = remote::patternRowsFromList(frame.bytes().data(), frame.size(), list);
  if (!rows) return;
  // A full list ends whichever wait is running, including the wait after Select.
  tmPatternList_->stop();
  selectPending_ = false;
  fill(*rows);
  lvPatternList->viewport()->update();
}

void TPatternList::fill(const remote::MachinePatternRows& rows) {
  const remote::PatternTextStyle style = policy_.patternTextStyle;
  // Cleared first, so the panel never keeps the previous pattern's line; it stays empty when the
  // new rows have no current row.
  setPanelLine(QString(), false);
  current_ = rows.current;
  if (current_ == 0) {
    // The machine has no current pattern: the list stays.
    if (policy_.patternNotFoundInDialog) {
      lbSelPattern->clear();
      setTextColour(lbSelPattern, Qt::red);
      lbSelPattern->addItem(message(MessageId::SPatternNotFound));
      lbSelPattern->item(0)->setForeground(Qt::red);
      setPanelLine(message(MessageId::SPatternNotFound), true);
    }
    // Close is given back although no rows changed; patterns_ and received_ keep their earlier
    // state.
    btnPatternListClose->setEnabled(true);
    return;
  }
  // patterns_ and the tree are refilled together, which keeps a tree row index valid as an index
  // into patterns_.
  patterns_ = rows.entries;
  lvPatternList->clear();
  lbSelPattern->clear();
  setTextColour(lbSelPattern, Qt::black);

  QList<QTreeWidgetItem*> items;
  items.reserve(static_cast<qsizetype>(patterns_.size()));
  for (const PatternListEntry& entry : patterns_) {
    items.append(new QTreeWidgetItem(QStringList{QString::fromStdString(remote::patternIdText(entry.number, style)),
                                                 QString::fromStdString(entry.name),
                                                 QString::number(entry.stitches)}));
  }
  lvPatternList->addTopLevelItems(items);
  // Without a current row the large line stays empty, and row 0 is selected below.
  if (rows.currentRow) {
    const QString line = QString::fromStdString(remote::patternSelectionLine(patterns_[*rows.currentRow], style));
    lbSelPattern->addItem(line);
    setPanelLine(line, false);
  }
  // An empty list leaves the commands disabled and received_ as it was, so nothing can be sent
  // unless an earlier list came.
  if (!patterns_.empty()) {
    setCommandsEnabled(true);
    received_ = true;
    // The row chosen here is the row that backToCurrentRow and a Busy answer return to; for
    // example, with the current pattern at row 3, row 3 is selected, and with no current row, row
    // 0.
    selectedAfterReply_ = rows.currentRow ? static_cast<int>(*rows.currentRow) : 0;
    selectRow(selectedAfterReply_);
  }
  btnPatternListClose->setEnabled(true);
}

void TPatternList::setCommandsEnabled(bool enabled) {
  for (QPushButton* button : {bbtnPatternSelect, bbtnPatternDelete, bbtnPatternRename}) button->setEnabled(enabled);
}

void TPatternList::selectRow(int row) {
  QTreeWidgetItem* item = lvPatternList->topLevelItem(row);
  if (!item) return;
  lvPatternList->setCurrentItem(item);
  // selectedRow reads the selection rather than the current item, so the item is selected
  // explicitly.
  item->setSelected(true);
  lvPatternList->setFocus();
  lvPatternList->scrollToItem(item);
}

int TPatternList::selectedRow() const {
  const QList<QTreeWidgetItem*> selected = lvPatternList->selectedItems();
  if (selected.isEmpty()) return -1;
  const int row = lvPatternList->indexOfTopLevelItem(selected.front());
  // Also -1 when the tree has more rows than patterns_, so any non-negative result is a valid
  // index into patterns_.
  return row >= 0 && static_cast<std::size_t>(row) < patterns_.size() ? row : -1;
}

// Empties only the widgets; patterns_ keeps its rows until the next fill.
void TPatternList::clearList() {
  lbSelPattern->clear();
  lvPatternList->clear();
}

bool TPatternList::send(ByteView frame) {
  // False when the frame did not go out, which includes the case where neither the policy's send
  // nor a session is there.
  if (policy_.send) return policy_.send(frame);
  return session_ && session_->send(frame);
}

void TPatternList::sendOperation(int operation, const PatternListEntry& entry, const std::string& name) {
  // Nothing goes out before a list has been received, since the entry numbers come from that list.
  if (!received_) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The operation codes used below are 1 for Select, 2 for Delete and 3 for Rename; the wait
  // cursor covers only the send.
  send(remote::buildPatternOperation(static_cast<remote::PatternOperation>(operation), entry.number, name));
  QApplication::restoreOverrideCursor();
}

// commandRunning_ stays set while the check runs, so a second click during the check is ignored.
bool TPatternList::readyOrClose() { return ReadyForCommand(*this, policy_, commandRunning_); }

void TPatternList::backToCurrentRow() {
  // Goes back to the row fill chose, not to the row the operator clicked.
  selectRow(selectedAfterReply_);
  setCommandsEnabled(true);
}

void TPatternList::bbtnPatternSelectClick() {
  // Nothing is selected: nothing to act on (never the last pattern of the list).
  if (selectedRow() < 0 || commandRunning_) return;
  // The policy's check runs the event loop before it returns; on a refusal ReadyForCommand has
  // already closed the dialog.
  if (policy_.checkReady) {
    setCommandsEnabled(false);
    if (!readyOrClose()) return;
    // Read again, because a list that arrived during the check may have replaced the rows.
    const int row = selectedRow();
    if (row < 0) return setCommandsEnabled(true);
    selectPending_ = true;
    // selectPending_ together with a disabled Close makes the end of the select wait give Close
    // back instead of giving up.
    btnPatternListClose->setEnabled(false);
    return selectRowNow(row);
  }
  if (!session_) return;
  commandRunning_ = true;
  setCommandsEnabled(false);
  // Here the answer comes later, and the commands stay disabled until it arrives.
  session_->checkBusy(this, [this](int state) {
    commandRunning_ = false;
    // Close stays disabled through the Select and is given back on each early exit; otherwise the
    // end of the select wait gives it back.
    btnPatternListClose->setEnabled(false);
    if (state == MachineState::Busy) {
      ShowInformation(this, message(MessageId::SMachineBusy));
      btnPatternListClose->setEnabled(true);
      selectRow(selectedAfterReply_);
      return;
    }
    const int row = selectedRow();
    if (row < 0 || !session_) {
      // A list reply during the wait left no row selected.
      btnPatternListClose->setEnabled(true);
      setCommandsEnabled(!patterns_.empty());
      return;
    }
    // The link's machine state is set to busy before the select frame goes out.
    if (session_->link()) session_->link()->setMachineState(MachineState::Busy);
    selectRowNow(row);
  });
}

void TPatternList::selectRowNow(int row) {
  const PatternListEntry entry = patterns_[static_cast<std::size_t>(row)];
  // Takes the chosen number at once; the next list's fill replaces it with the machine's own
  // current pattern.
  current_ = entry.number;
  clearList();
  // The wait starts before the send; when it ends, Close comes back whichever policy applies.
  startTimer(policy_.patternSelectWaitMilliseconds);
  // Without a received list the widgets are still cleared and the wait still runs, but no frame
  // goes out.
  if (!received_) return;
  sendOperation(1, entry, remote::patternNameBytes(entry));
  if (policy_.patternSelectSent) policy_.patternSelectSent();
}

void TPatternList::runOnSelectedWhenFree(const std::function<void(int row)>& command) {
  if (selectedRow() < 0 || commandRunning_) return;
  if (policy_.checkReady) {
    setCommandsEnabled(false);
    if (!readyOrClose()) return;
    const int row = selectedRow();
    if (row < 0) return setCommandsEnabled(!patterns_.empty());
    return command(row);
  }
  if (!session_) return;
  commandRunning_ = true;
  setCommandsEnabled(false);
  session_->checkBusy(this, [this, command](int state) {
    commandRunning_ = false;
    // Both Menu and Busy refuse the command; only Menu also sets the link's state to busy.
    if (state == MachineState::Menu || state == MachineState::Busy) {
      if (state == MachineState::Menu && session_ && session_->link()) session_->link()->setMachineState(MachineState::Busy);
      ShowInformation(this, message(state == MachineState::Menu ? MessageId::SMachineIsMenu : MessageId::SMachineBusy));
      setCommandsEnabled(true);
      return;
    }
    const int row = selectedRow();
    // The row is read again after the answer, for the same reason as in Select.
    if (row < 0 || !session_) return setCommandsEnabled(!patterns_.empty());
    if (session_->link()) session_->link()->setMachineState(MachineState::Busy);
    command(row);
  });
}

void TPatternList::bbtnPatternDeleteClick() {
  runOnSelectedWhenFree([this](int row) { deleteRowNow(row); });
}

void TPatternList::deleteRowNow(int row) {
  const PatternListEntry entry = patterns_[static_cast<std::size_t>(row)];
  QPointer<TPatternList> self(this);
  // Refused before the question, so the operator is not asked about a pattern that cannot be
  // deleted.
  if (policy_.refuseDeleteOfCurrentPattern && entry.number == current_) {
    //% "Can not delete to Select Pattern."
    ShowInformation(this, translatedText(QT_TRID_NOOP("TPatternList.SSelectDelete"), "Can not delete to Select Pattern."));
    if (self) setCommandsEnabled(true);
    return;
  }
  const int answer = AskYesNo(this, message(MessageId::STitleInformation), message(MessageId::SSure));
  // The question runs a modal loop in which the dialog may be deleted.
  if (!self) return;
  if (answer == mrYes) {
    if (policy_.refuseDeleteOfCurrentPattern) {
      // The entry goes at once; the machine's next list shows what it really holds. A list
      // that came while the question showed has its own rows: the chosen pattern goes by number.
      const auto at = std::find_if(patterns_.begin(), patterns_.end(),
                                   [&entry](const PatternListEntry& p) { return p.number == entry.number; });
      if (at != patterns_.end()) patterns_.erase(at);
      setCommandsEnabled(true);
    }
    // The widgets stay empty until the machine's next list refills them.
    clearList();
    sendOperation(2, entry, remote::patternNameBytes(entry));
    return;
  }
  // On No, the row fill chose is selected again and the commands become usable.
  backToCurrentRow();
}

void TPatternList::bbtnPatternRenameClick() {
  runOnSelectedWhenFree([this](int row) { renameRowNow(row); });
}

void TPatternList::renameRowNow(int row) {
  QPointer<TPatternList> self(this);
  // The pattern is noted before the input shows: a list the machine sends while the operator
  // types refills the rows, and the new name still goes to the pattern that was chosen.
  const PatternListEntry chosen = patterns_[static_cast<std::size_t>(row)];
  // Made as a child of the dialog but deleted right after exec, so each Rename leaves no input
  // behind.
  auto* input = new TfrmRenameInput(this);
  QPointer<TfrmRenameInput> inputGuard(input);
  input->edRename->setText(QString::fromStdString(chosen.name));
  const int result = input->exec();
  // If the input was destroyed during exec, the name is empty and the rename counts as cancelled.
  const QString name = inputGuard ? inputGuard->edRename->text() : QString();
  delete inputGuard.data();
  if (!self) return;
  if (result == mrOk && !name.isEmpty()) {
    // Letters and digits only (the input allows nothing else), blank-padded to 8.
    std::string newName = name.toLatin1().toStdString();
    // resize both pads and cuts: with a length of 8, "KNIT" becomes "KNIT" plus four blanks, and a
    // ten-letter name loses its last two letters.
    newName.resize(remote::PatternNameLength, ' ');
    const auto at = static_cast<std::size_t>(row);
    // The local row is renamed only if it still holds the chosen pattern; a list refilled
    // meanwhile keeps its own names.
    if (at < patterns_.size() && patterns_[at].number == chosen.number) patterns_[at].name = newName;
    // The frame carries the chosen entry's number, so the rename reaches that pattern even when
    // the rows have moved.
    sendOperation(3, chosen, newName);
    // Under this policy the commands come back at once; otherwise they stay disabled until the
    // next list's fill.
    if (policy_.refuseDeleteOfCurrentPattern) setCommandsEnabled(true);
    return;
  }
  backToCurrentRow();
}
