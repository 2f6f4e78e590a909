#pragma once
// Editing a design record by record, as the design windows' simple editors do it: an edit
// cursor over the stitch list with its number, searches forward and back by record kind or by a
// number of records, changes, insertions and deletions of single records that keep the needle
// table of the sidecar record in step with the colour changes of the list, a revert copy, and
// the recount of the pattern information after each edit. No widgets: a window binds its
// buttons to these calls and shows the results.
//
// The cursor number counts records from the policy's first number (0 in the LAN viewer, 1 in
// the serial pattern window) at the first record; a jump code and the move after it count as
// one. A jump's code or its move may be the cursor record; either stands for the whole jump. The needle table entry k (from 1) belongs to the k-th colour change record
// of the list; only its needle byte moves with the edits.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/formats/DesignDrawing.h"
#include "common/formats/DesignOpen.h"
#include "common/formats/PatternInfo.h"
#include "common/formats/SidecarHeader.h"
#include "common/formats/StitchList.h"
#include "common/formats/StitchRecord.h"

// What a window allows its editor, and where the two programs' editors part. The needle table
// never has more entries than the sidecar record holds; a window may allow fewer. The defaults
// are the LAN viewer's; Serial() gives the serial program's pattern window.
struct EditPolicy {
  int needleTableSize = static_cast<int>(SidecarOffset::EntryCount);
  bool editsAllowed = true;  // false: the design can be stepped through, not edited
  std::int32_t numberAfterRevert = 1;
  // The number of the first record (the serial window counts from 1 and shows number - 2).
  std::int32_t firstNumber = 0;
  // Searches and deletions leave the cursor on the move of a jump, not on its code.
  bool restOnJumpMove = false;
  // The leading colour change is never the cursor record: the cursor moves on to the record
  // after it (number firstNumber + 1) when shown and after a search back.
  bool skipLeadingColourChange = false;
  // A colour change changed into a colour change keeps its colour (the editor writes colour 0).
  bool keepColourOfChangedChange = false;
  // Insert offers a copy of the record a change would edit (else an empty stitch).
  bool insertOffersCopy = false;
  // Removing a colour change from a list with more colour changes than the table has entries
  // is refused too (it would have to read entries past the table).
  bool refuseRemovalPastTable = false;
  // Deleting the last colour change leaves the table as it is (else its entry is cleared).
  bool keepTableAfterLastChange = false;
  // Edits on an empty list, or one that holds only its leading colour change, are refused.
  bool refuseEditsOnBareList = false;
  // The recount after every edit and revert.
  AnalysePolicy recount{.maxColorChanges = 0, .countChangeBeforeEnd = true, .blockWithoutColourChange = false};

  static EditPolicy Serial();
};

// The search methods: a record kind, or a step of 1, 10, 100 or 1000 records.
namespace SearchMethod {
inline constexpr std::uint8_t ColourChange = StitchRecord::ColourChangeByte;  // 0x81
inline constexpr std::uint8_t Jump = StitchRecord::JumpMarkerByte;            // 0x82
inline constexpr std::uint8_t StartEnd = StitchRecord::EndByte;               // 0x80
inline constexpr std::uint8_t Step1 = 0;
inline constexpr std::uint8_t Step10 = 1;
inline constexpr std::uint8_t Step100 = 2;
inline constexpr std::uint8_t Step1000 = 3;
// The number of records a step method moves; 0 for a record kind.
int StepOf(std::uint8_t method);
}  // namespace SearchMethod

enum class EditRefusal {
  None,
  NotAllowed,       // the window's policy allows no edits (a design of the DST family)
  NoRecord,         // nothing at the cursor (an empty list)
  InvalidRecord,    // a move outside -121..121
  NeedleTableFull,  // a colour change added (or, by policy, removed) would need an entry past the table
};

struct EditResult {
  EditRefusal refusal = EditRefusal::None;
  bool Done() const { return refusal == EditRefusal::None; }
  explicit operator bool() const { return Done(); }
};

// The record a change edits: the cursor record, or the move after a jump code with the jump
// flag set.
struct EditTarget {
  StitchRecord record;
  bool jump = false;
};

// What the cursor record is, for the window's labels.
enum class CursorRecordKind { None, Stitch, Jump, ColourChange, End, Other };
struct CursorRecordView {
  CursorRecordKind kind = CursorRecordKind::None;
  std::int32_t number = 0;
  int x = 0;  // tenths of a millimetre (an unknown code: its two bytes, signed)
  int y = 0;
};

class EditSession {
 public:
  EditSession(StitchList& list, SidecarHeader& header, PatternInfo& info, std::vector<ColorBlock>& blocks);

  const EditPolicy& Policy() const { return policy_; }
  void SetPolicy(const EditPolicy& policy);

  // Starts editing: takes the revert copy (list and needle table) and resets the cursor.
  void Start();
  // The revert copy becomes what is there now (after a save).
  void TakeRevertCopy();
  bool HasRevertCopy() const { return hasCopy_; }
  // Back to the revert copy: list and needle table, recount, cursor on the first record with
  // the policy's number. False (nothing changed) without a copy.
  bool Revert();

  // The cursor on the first record, the policy's first number, first block.
  void ResetCursor();
  // With skipLeadingColourChange: off the leading colour change onto the record after it, when
  // there is one. True when the cursor moved.
  bool SettleCursor();
  std::size_t CursorIndex() const { return list_.CursorIndex(); }
  std::int32_t Number() const { return number_; }
  void SetNumber(std::int32_t number) { number_ = number; }
  // The colour block of the cursor (index into the block list); nullopt without blocks.
  std::optional<std::size_t> BlockIndex() const;
  // The block Each mode draws; nullopt draws the whole design.
  std::optional<EachBlock> CurrentEachBlock() const;
  CursorRecordView CurrentView() const;

  // The searches; true when the number changed. The block follows the number.
  bool SearchNext(std::uint8_t method);
  bool SearchBack(std::uint8_t method);

  bool CanEdit() const { return policy_.editsAllowed; }
  // The record a change edits; nullopt without a cursor record (or, by policy, on a bare
  // list). On a jump (its code or its move) the move, with the jump flag.
  std::optional<EditTarget> ChangeTarget() const;
  // What Insert offers the editor: an empty stitch, or by policy a copy of ChangeTarget().
  std::optional<EditTarget> InsertOffer() const;
  // The edits. `jump`: the new record is the move of a jump (a jump code goes before it). Each
  // done edit recounts the pattern and puts the block at the cursor number.
  EditResult Change(StitchRecord value, bool jump);
  EditResult Insert(StitchRecord value, bool jump);
  EditResult Delete();
  EditResult InsertNull();

  // The pattern information and colour blocks from the list; the cursor stays. The policy's
  // recount, or the one given (the serial window's recount after an undo).
  void RecountPattern();
  void RecountWith(const AnalysePolicy& policy);
  // Revert() recounted with `policy` (the serial window's undo).
  bool RevertWith(const AnalysePolicy& policy);
  // Colour change records of the list.
  int ColourChangeCount() const;

 private:
  int colourChangesBefore(std::size_t index) const;
  bool bareList() const;
  std::size_t insertionPoint() const;
  EditResult checkValue(StitchRecord value) const;
  bool openNeedleEntry(int entry, int count);
  void closeNeedleEntry(int entry, int count);
  void afterEdit();
  void blockForward();
  void blockBack();
  std::size_t lastBlockNotAfter(std::int64_t stitch) const;

  StitchList& list_;
  SidecarHeader& header_;
  PatternInfo& info_;
  std::vector<ColorBlock>& blocks_;
  EditPolicy policy_;
  std::int32_t number_ = 0;
  std::size_t block_ = 0;
  StitchList copy_;
  std::array<ColorChangeEntry, SidecarOffset::EntryCount> tableCopy_{};
  bool hasCopy_ = false;
};
