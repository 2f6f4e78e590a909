#include "common/formats/EditSession.h"

#include <algorithm>

#include "common/formats/DesignOpen.h"

namespace {

bool moveWithinRange(StitchRecord r) {
  return r.Dx() >= -StitchRecord::MaxMove && r.Dx() <= StitchRecord::MaxMove && r.Dy() >= -StitchRecord::MaxMove &&
         r.Dy() <= StitchRecord::MaxMove;
}

// A jump code with its move after it.
bool jumpCodeAt(std::span<const StitchRecord> records, std::size_t i) {
  return i < records.size() && records[i].IsJumpMarker() && i + 1 < records.size() && records[i + 1].IsMove();
}

// The move of a jump: a move whose record before is a jump code.
bool jumpMoveAt(std::span<const StitchRecord> records, std::size_t i) {
  return i > 0 && i < records.size() && records[i].IsMove() && records[i - 1].IsJumpMarker();
}

}  // namespace

int SearchMethod::StepOf(std::uint8_t method) {
  switch (method) {
    case Step1: return 1;
    case Step10: return 10;
    case Step100: return 100;
    case Step1000: return 1000;
    default: return 0;
  }
}

EditPolicy EditPolicy::Serial() {
  EditPolicy serial;
  serial.numberAfterRevert = 1;
  serial.firstNumber = 1;
  serial.restOnJumpMove = true;
  serial.skipLeadingColourChange = true;
  serial.keepColourOfChangedChange = true;
  serial.insertOffersCopy = true;
  serial.refuseRemovalPastTable = true;
  serial.keepTableAfterLastChange = true;
  serial.refuseEditsOnBareList = true;
  serial.recount = SerialRecountPolicy();
  return serial;
}

EditSession::EditSession(StitchList& list, SidecarHeader& header, PatternInfo& info, std::vector<ColorBlock>& blocks)
    : list_(list), header_(header), info_(info), blocks_(blocks) {}

void EditSession::SetPolicy(const EditPolicy& policy) {
  policy_ = policy;
  policy_.needleTableSize = std::clamp(policy_.needleTableSize, 0, static_cast<int>(SidecarOffset::EntryCount));
}

void EditSession::Start() {
  TakeRevertCopy();
  ResetCursor();
}

void EditSession::TakeRevertCopy() {
  copy_ = list_;
  for (std::size_t k = 0; k < tableCopy_.size(); ++k) tableCopy_[k] = header_.Entry(static_cast<int>(k + 1));
  hasCopy_ = true;
}

bool EditSession::Revert() { return RevertWith(policy_.recount); }

bool EditSession::RevertWith(const AnalysePolicy& policy) {
  if (!hasCopy_) return false;
  list_ = copy_;
  for (std::size_t k = 0; k < tableCopy_.size(); ++k) header_.SetEntry(static_cast<int>(k + 1), tableCopy_[k]);
  RecountWith(policy);
  ResetCursor();
  number_ = policy_.numberAfterRevert;
  return true;
}

void EditSession::ResetCursor() {
  list_.Rewind();
  number_ = policy_.firstNumber;
  block_ = 0;
}

bool EditSession::SettleCursor() {
  if (!policy_.skipLeadingColourChange) return false;
  const StitchRecord* r = list_.Current();
  if (!r || !r->IsColourChange() || list_.CursorIndex() != 0 || list_.Count() < 2) return false;
  list_.SetCursorIndex(1);
  number_ = policy_.firstNumber + 1;
  return true;
}

std::optional<std::size_t> EditSession::BlockIndex() const {
  if (blocks_.empty()) return std::nullopt;
  return std::min(block_, blocks_.size() - 1);
}

std::optional<EachBlock> EditSession::CurrentEachBlock() const {
  const std::optional<std::size_t> index = BlockIndex();
  if (!index) return std::nullopt;
  const ColorBlock& b = blocks_[*index];
  return EachBlock{static_cast<std::uint32_t>(std::max(b.firstStitch, 0)), static_cast<std::uint8_t>(b.color)};
}

CursorRecordView EditSession::CurrentView() const {
  CursorRecordView view;
  const StitchRecord* r = list_.Current();
  if (!r) return view;
  view.number = number_;
  const auto records = list_.Records();
  const std::size_t i = list_.CursorIndex();
  if (r->IsJumpMarker()) {
    view.kind = CursorRecordKind::Jump;
    if (jumpCodeAt(records, i)) {
      view.x = records[i + 1].Dx();
      view.y = records[i + 1].Dy();
    }
  } else if (r->IsColourChange()) {
    view.kind = CursorRecordKind::ColourChange;
  } else if (r->IsEnd()) {
    view.kind = CursorRecordKind::End;
  } else if (moveWithinRange(*r)) {
    view.kind = CursorRecordKind::Stitch;
    view.x = r->Dx();
    view.y = r->Dy();
  } else {
    view.kind = CursorRecordKind::Other;
    view.x = r->Dx();
    view.y = r->Dy();
  }
  return view;
}

bool EditSession::SearchNext(std::uint8_t method) {
  if (!list_.Current()) return false;
  const auto records = list_.Records();
  const std::size_t count = records.size();
  const std::size_t start = list_.CursorIndex();
  const std::int32_t before = number_;
  std::size_t i = start;
  if (jumpCodeAt(records, i)) ++i;  // from a jump code onto its move first
  const int step = SearchMethod::StepOf(method);
  if (step == 0) {
    while (i + 1 < count) {
      ++i;
      ++number_;
      const StitchRecord r = records[i];
      if (jumpCodeAt(records, i)) {
        if (method == SearchMethod::Jump && !policy_.restOnJumpMove) break;  // stops on the code
        ++i;                                                                 // the move counts with its code
        if (method == SearchMethod::Jump) break;
        continue;
      }
      if (r.IsEnd()) break;
      if (r.b0 == method) break;
    }
  } else {
    for (int s = 0; s < step && i + 1 < count; ++s) {
      ++i;
      ++number_;
      if (jumpCodeAt(records, i)) {
        if (s + 1 < step || policy_.restOnJumpMove) ++i;  // the last step stays on the code
        continue;
      }
      if (records[i].IsEnd()) break;
    }
  }
  if (number_ == before) {
    list_.SetCursorIndex(start);
    return false;
  }
  list_.SetCursorIndex(i);
  blockForward();
  return true;
}

bool EditSession::SearchBack(std::uint8_t method) {
  if (!list_.Current()) return false;
  const auto records = list_.Records();
  const std::int32_t before = number_;
  std::size_t i = list_.CursorIndex();
  // From a jump's move onto its code first: the jump counts once.
  if (jumpMoveAt(records, i)) --i;
  const int step = SearchMethod::StepOf(method);
  if (step == 0) {
    while (i > 0) {
      --i;
      --number_;
      const StitchRecord r = records[i];
      if (jumpMoveAt(records, i)) {
        --i;  // onto the jump's code, no extra count
        if (method == SearchMethod::Jump) break;
        continue;
      }
      if (!r.IsMove() && r.b0 == method) break;
    }
  } else {
    for (int s = 0; s < step && i > 0; ++s) {
      --i;
      --number_;
      if (jumpMoveAt(records, i) && (!policy_.restOnJumpMove || s + 1 < step)) --i;
    }
  }
  list_.SetCursorIndex(i);
  SettleCursor();
  if (number_ == before) return false;
  blockBack();
  return true;
}

std::size_t EditSession::lastBlockNotAfter(std::int64_t stitch) const {
  const auto after = std::upper_bound(blocks_.begin(), blocks_.end(), stitch,
                                      [](std::int64_t s, const ColorBlock& b) { return s < b.firstStitch; });
  return after == blocks_.begin() ? 0 : static_cast<std::size_t>(after - blocks_.begin()) - 1;
}

void EditSession::blockForward() {
  if (blocks_.empty()) return;
  block_ = std::max(std::min(block_, blocks_.size() - 1), lastBlockNotAfter(number_));
}

void EditSession::blockBack() {
  if (blocks_.empty()) return;
  block_ = std::min(std::min(block_, blocks_.size() - 1), lastBlockNotAfter(std::int64_t{number_} - 1));
}

int EditSession::ColourChangeCount() const {
  const auto records = list_.Records();
  return static_cast<int>(std::count_if(records.begin(), records.end(), [](StitchRecord r) { return r.IsColourChange(); }));
}

int EditSession::colourChangesBefore(std::size_t index) const {
  const auto records = list_.Records();
  index = std::min(index, records.size());
  return static_cast<int>(
      std::count_if(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(index),
                    [](StitchRecord r) { return r.IsColourChange(); }));
}

EditResult EditSession::checkValue(StitchRecord value) const {
  if (!policy_.editsAllowed) return {EditRefusal::NotAllowed};
  // What an edit writes is a colour change, an end record or a move; a jump is a move with
  // the jump flag.
  if (value.IsJumpMarker() || (value.IsMove() && !moveWithinRange(value))) return {EditRefusal::InvalidRecord};
  return {};
}

bool EditSession::bareList() const {
  const auto records = list_.Records();
  return records.empty() || (records.size() == 1 && records[0].IsColourChange());
}

std::optional<EditTarget> EditSession::ChangeTarget() const {
  const StitchRecord* r = list_.Current();
  if (!r) return std::nullopt;
  if (policy_.refuseEditsOnBareList && bareList()) return std::nullopt;
  const auto records = list_.Records();
  const std::size_t i = list_.CursorIndex();
  if (jumpCodeAt(records, i)) return EditTarget{records[i + 1], true};
  if (jumpMoveAt(records, i)) return EditTarget{*r, true};
  return EditTarget{*r, false};
}

std::optional<EditTarget> EditSession::InsertOffer() const {
  if (policy_.insertOffersCopy) return ChangeTarget();
  if (policy_.refuseEditsOnBareList && bareList()) return std::nullopt;
  return EditTarget{StitchRecord::Move(0, 0), false};
}

// Where a new record goes: before the cursor record, or before the code of the jump whose move
// the cursor is on.
std::size_t EditSession::insertionPoint() const {
  if (!list_.Current()) return 0;
  const std::size_t at = list_.CursorIndex();
  return jumpMoveAt(list_.Records(), at) ? at - 1 : at;
}

// A new colour change is the block `entry` of `count` + 1: the needles of that block and the
// ones after it move one entry on, and the new block has none yet. The caller has made sure
// the table has room for count + 1 entries.
bool EditSession::openNeedleEntry(int entry, int count) {
  if (count >= policy_.needleTableSize) return false;
  for (int k = count; k >= entry; --k) {
    ColorChangeEntry next = header_.Entry(k + 1);
    next.b0 = header_.Entry(k).b0;
    header_.SetEntry(k + 1, next);
  }
  ColorChangeEntry opened = header_.Entry(entry);
  opened.b0 = 0;
  header_.SetEntry(entry, opened);
  return true;
}

// Colour change `entry` of `count` is gone: the needles after it move one entry back and the
// last one is cleared. Entries past the table hold nothing, so what moves stays inside it.
void EditSession::closeNeedleEntry(int entry, int count) {
  const int last = std::min(count, policy_.needleTableSize);
  if (entry < 1 || entry > last) return;
  for (int k = entry; k < last; ++k) {
    ColorChangeEntry here = header_.Entry(k);
    here.b0 = header_.Entry(k + 1).b0;
    header_.SetEntry(k, here);
  }
  ColorChangeEntry cleared = header_.Entry(last);
  cleared.b0 = 0;
  header_.SetEntry(last, cleared);
}

EditResult EditSession::Change(StitchRecord value, bool jump) {
  if (const EditResult checked = checkValue(value); !checked) return checked;
  if (!list_.Current()) return {EditRefusal::NoRecord};
  if (policy_.refuseEditsOnBareList && bareList()) return {EditRefusal::NoRecord};
  jump = jump && value.IsMove();
  const auto records = list_.Records();
  const std::size_t at = list_.CursorIndex();
  // The record edited: the cursor record, or the move of the jump the cursor is on.
  const bool onJumpCode = jumpCodeAt(records, at);
  const bool onJumpMove = jumpMoveAt(records, at);
  const std::size_t target = onJumpCode ? at + 1 : at;
  const std::size_t code = onJumpCode ? at : at - 1;  // the jump's code, when on a jump
  const StitchRecord old = records[target];
  const bool wasChange = old.IsColourChange();
  const bool becomesChange = value.IsColourChange();
  if (wasChange && becomesChange && policy_.keepColourOfChangedChange) value = old;
  const int entry = colourChangesBefore(target) + 1;
  const int count = ColourChangeCount();
  if (!wasChange && becomesChange && count >= policy_.needleTableSize) return {EditRefusal::NeedleTableFull};
  if (wasChange && !becomesChange && policy_.refuseRemovalPastTable && count > policy_.needleTableSize)
    return {EditRefusal::NeedleTableFull};

  if (onJumpCode || onJumpMove) {
    if (jump) {
      list_.SetCursorIndex(target);
      list_.ReplaceCurrent(value);
      list_.SetCursorIndex(code);  // the cursor is on the jump's code
    } else {
      list_.SetCursorIndex(code);
      list_.RemoveCurrent();  // no jump any more: the move at the cursor takes the value
      list_.ReplaceCurrent(value);
    }
  } else {
    list_.ReplaceCurrent(value);
    if (jump) list_.InsertBeforeCurrent(StitchRecord::JumpMarker());
  }
  if (!wasChange && becomesChange) openNeedleEntry(entry, count);
  if (wasChange && !becomesChange) closeNeedleEntry(entry, count);
  afterEdit();
  return {};
}

EditResult EditSession::Insert(StitchRecord value, bool jump) {
  if (const EditResult checked = checkValue(value); !checked) return checked;
  if (policy_.refuseEditsOnBareList && bareList()) return {EditRefusal::NoRecord};
  jump = jump && value.IsMove();
  const std::size_t at = insertionPoint();
  const int entry = colourChangesBefore(at) + 1;
  const int count = ColourChangeCount();
  if (value.IsColourChange() && count >= policy_.needleTableSize) return {EditRefusal::NeedleTableFull};
  if (list_.Current()) list_.SetCursorIndex(at);
  else list_.Rewind();
  list_.InsertBeforeCurrent(value);
  if (jump) list_.InsertBeforeCurrent(StitchRecord::JumpMarker());
  if (value.IsColourChange()) openNeedleEntry(entry, count);
  afterEdit();
  return {};
}

EditResult EditSession::InsertNull() { return Insert(StitchRecord::Move(0, 0), false); }

EditResult EditSession::Delete() {
  if (!policy_.editsAllowed) return {EditRefusal::NotAllowed};
  if (!list_.Current()) return {EditRefusal::NoRecord};
  if (policy_.refuseEditsOnBareList && bareList()) return {EditRefusal::NoRecord};
  std::size_t at = list_.CursorIndex();
  // A jump goes as a whole, from its code or from its move.
  if (jumpMoveAt(list_.Records(), at)) --at;
  list_.SetCursorIndex(at);
  const bool wasChange = list_.Current()->IsColourChange();
  const int entry = colourChangesBefore(at) + 1;
  const int count = ColourChangeCount();
  if (wasChange && policy_.refuseRemovalPastTable && count > policy_.needleTableSize)
    return {EditRefusal::NeedleTableFull};
  if (jumpCodeAt(list_.Records(), at)) list_.RemoveCurrent();  // the jump's move goes with it
  list_.RemoveCurrent();
  if (wasChange && !(policy_.keepTableAfterLastChange && entry >= count)) closeNeedleEntry(entry, count);
  if (list_.IsEmpty()) {
    number_ = policy_.firstNumber;
  } else if (list_.CursorIndex() < at) {
    // The last record went: the cursor is on the one before it, and its number is one less.
    --number_;
    if (!policy_.restOnJumpMove && jumpMoveAt(list_.Records(), list_.CursorIndex()))
      list_.SetCursorIndex(list_.CursorIndex() - 1);
  }
  afterEdit();
  return {};
}

void EditSession::RecountPattern() { RecountWith(policy_.recount); }

void EditSession::RecountWith(const AnalysePolicy& policy) {
  // Blocks get no needle here: the needle table is what the edits keep.
  static const BlockNeedles noNeedles{};
  AnalyseDesign(list_.Records(), noNeedles, info_, blocks_, policy);
}

void EditSession::afterEdit() {
  RecountPattern();
  block_ = lastBlockNotAfter(std::int64_t{number_} - 1);
}
