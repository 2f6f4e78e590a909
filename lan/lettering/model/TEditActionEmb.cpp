// Edit actions of the layout: what a change needs to be undone and redone.
//
// An action finds its line again by position each time; it never keeps a pointer into the
// layout. The line of an add or removal can leave the list (its last object went): while it is
// out, `lineGone_` is set, nothing is taken from whatever line stands at the position, and
// putting the object back makes the line again there.

#include "lan/lettering/model/TEditActionEmb.h"

#include <cstddef>
#include <utility>

namespace {

// -v as a layout value (a move is undone by its opposite; -INT32_MIN does not fit).
std::int32_t opposite(std::int32_t v) { return clampToLayout(-static_cast<std::int64_t>(v)); }

}  // namespace

// The line's place is kept 1-based; a line not in the list gets size + 1, which FindLine rejects
// until MakeLineAgain appends there.
TEditActionEmb::TEditActionEmb(const TEmbLines* line, const LayoutLines& lines) {
  if (!line) return;
  linePosition_ = static_cast<int>(lines.size()) + 1;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].get() == line) {
      linePosition_ = static_cast<int>(i) + 1;
      break;
    }
  }
  // A selected index of 0 makes the colour, font file and attribute actions work on the whole line
  // rather than on one object.
  selectedIndex_ = line->SelectedIndex();
}

TEditActionEmb::~TEditActionEmb() = default;

// ---- setters

void TEditActionEmb::SetMove(std::int32_t dx, std::int32_t dy) {
  kind_ = eaMoveLine;
  // The move keeps only the offset; Undo applies its opposite, and Redo applies it again.
  firstPoint_ = {dx, dy};
}

void TEditActionEmb::SetBend(const TEmbLines& line, LayoutPoint newArchPoint) {
  kind_ = eaBendLine;
  firstPoint_ = newArchPoint;
  // The first point is the new arch point and the second is the old one; Undo restores the second
  // and Redo applies the first.
  secondPoint_ = line.GetArchPoint();
}

void TEditActionEmb::SetRotate(LayoutPoint dragStart, LayoutPoint dragEnd) {
  kind_ = eaRotateLine;
  firstPoint_ = dragStart;
  // Undo replays the drag from its end back to its start.
  secondPoint_ = dragEnd;
}

void TEditActionEmb::SetDrawParameter(const TEmbLines& line, const FontCharacterSpec& newSpec,
                                      LayoutPoint newArchPoint, std::int32_t pitch) {
  kind_ = eaChangeDrawParameter;
  newSpec_ = newSpec;
  firstPoint_ = newArchPoint;
  pitch_ = pitch;
  // With an object selected, only that object's attributes are kept, and only if the line has any;
  // otherwise oldSpec_.parameter keeps its earlier value. With nothing selected, every object's
  // attributes go into savedAttributes_.
  if (selectedIndex_ != 0) {
    // Only a font character has attributes of its own to keep.
    if (const TDrawParameter* attributes = line.GetDrawParameter()) oldSpec_.parameter = *attributes;
  } else {
    savedAttributes_.Clear();
    oldSpec_.parameter = line.SaveDrawParameters(savedAttributes_);
  }
  // The arch point and pitch are kept because Undo restores them after the attributes.
  secondPoint_ = line.GetArchPoint();
  oldPitch_ = line.GetPitch();
}

// The line's direction, arch style, pitch, attributes, arch point and angle are kept here, so
// MakeLineAgain can rebuild the line if this action removes it from the list.
void TEditActionEmb::KeepLine(const TEmbLines& line) {
  direction_ = line.GetDirection();
  archStyle_ = line.GetArchStyle();
  pitch_ = line.GetPitch();
  lineAttributes_ = line.LineAttributes();
  lineArchPoint_ = line.GetArchPoint();
  lineAngle_ = line.RotationAngle();
}

void TEditActionEmb::SetAdd(const TEmbLines& line, const std::string& fileName, LayoutPoint at,
                            SourceKind sourceKind, std::int32_t bankIndex, int objectType,
                            std::int32_t variant) {
  kind_ = eaAddObject;
  fileName_ = fileName;
  oldFileName_.clear();
  firstPoint_ = at;
  sourceKind_ = sourceKind;
  bankIndex_ = bankIndex;
  objectType_ = objectType;
  variant_ = variant;
  KeepLine(line);
  colour_ = line.GetColor();
}

void TEditActionEmb::SetAddFont(const TEmbLines& line, const std::string& fileName, LayoutPoint at,
                                SourceKind sourceKind, const FontCharacterSpec& characterSpec) {
  kind_ = eaAddObject;
  fileName_ = fileName;
  oldFileName_.clear();
  firstPoint_ = at;
  sourceKind_ = sourceKind;
  newSpec_ = characterSpec;
  objectType_ = FontCharacterObject;
  KeepLine(line);
  colour_ = line.GetColor();
  // Appended without a selection: the new character will stand last.
  if (selectedIndex_ == 0) selectedIndex_ = line.GetObjectCount() + 1;
}

// Each object kind keeps only what PutObject needs to add it again: a bank character keeps its
// index, variant and colour, a design its index, and a font character its spec and colour.
void TEditActionEmb::SetRemove(const TEmbLines& line) {
  kind_ = eaRemoveObject;
  fileName_ = line.GetObjectFileName();
  oldFileName_.clear();
  objectType_ = line.GetObjectKind();
  sourceKind_ = line.GetObjectSourceKind();
  switch (objectType_) {
    case BankCharacterObject:
      bankIndex_ = line.GetObjectBankIndex();
      variant_ = line.GetObjectVariant();
      colour_ = line.GetColor();
      break;
    case DesignObject:
      bankIndex_ = line.GetObjectBankIndex();
      break;
    case FontCharacterObject:
      if (const FontCharacterSpec* characterSpec = line.GetFontCharacterSpec()) newSpec_ = *characterSpec;
      colour_ = line.GetColor();
      break;
    default:
      break;
  }
  // The centre is kept as the point at which PutObject adds the object again.
  firstPoint_ = line.GetCentre();
  KeepLine(line);
  // The window takes a line out of its list with its last object.
  lineGone_ = line.GetObjectCount() == 1;
}

void TEditActionEmb::SetFontFile(const TEmbLines& line, const std::string& fileName) {
  kind_ = eaChangeFontFile;
  fileName_ = fileName;
  oldFileName_.clear();
  // One selected object keeps its single old name; otherwise every name of the line goes into
  // savedFileNames_.
  if (selectedIndex_ != 0) {
    oldFileName_ = line.GetObjectFileName();
  } else {
    savedFileNames_.Clear();
    line.SaveFileNames(savedFileNames_);
  }
}

void TEditActionEmb::SetColor(const TEmbLines& line, ColorRef colour) {
  kind_ = eaChangeColor;
  colour_ = colour;
  // With an object selected, one old colour is kept; otherwise every colour of the line goes into
  // savedColours_.
  if (selectedIndex_ != 0) {
    oldColour_ = line.GetColor();
  } else {
    savedColours_.Clear();
    line.SaveColors(savedColours_);
  }
}

void TEditActionEmb::SetDirection(int directionBefore) {
  kind_ = eaChangeDirection;
  // Only the direction before the change is kept; Undo reads the direction after it into
  // newDirection_, so Redo relies on an Undo having run first.
  direction_ = directionBefore;
}

void TEditActionEmb::SetArchStyle(int archStyleAfter) {
  kind_ = eaChangeArchStyle;
  // Undo sets 0 when the style after the change is 1, and 1 for any other value.
  archStyle_ = archStyleAfter;
}

void TEditActionEmb::SetPitch(const TEmbLines& line, std::int32_t newPitch) {
  kind_ = eaChangePitch;
  pitch_ = newPitch;
  oldPitch_ = line.GetPitch();
}

void TEditActionEmb::SetAttachBaseLine(const TBaseLine& baseLine, const BaseLines& baseLines) {
  kind_ = eaAttachBaseLine;
  // The base line is kept by position, so Undo and Redo find it in the list again.
  baseLinePosition_ = RecordBaseLinePosition(baseLine, baseLines);
}

void TEditActionEmb::SetDetachBaseLine(const TBaseLine& baseLine, const BaseLines& baseLines) {
  kind_ = eaDetachBaseLine;
  baseLinePosition_ = RecordBaseLinePosition(baseLine, baseLines);
}

void TEditActionEmb::SetRemoveBaseLine(const TBaseLine& baseLine, const BaseLines& baseLines) {
  kind_ = eaRemoveBaseLine;
  baseLinePosition_ = RecordBaseLinePosition(baseLine, baseLines);
  // A copy is kept because the base line itself leaves the list; RestoreBaseLine puts that copy
  // back.
  keptBaseLine_ = CopyBaseLine(baseLine);
}

// ---- undo and redo

TEmbLines* TEditActionEmb::Undo(const PluginBinder& plugins, LayoutLines& lines, BaseLines& baseLines) {
  // An add, a removal or a removed base line moves whole objects; every other kind needs the line
  // at the recorded position, and with none there nullptr is returned.
  switch (kind_) {
    case eaAddObject:
      return TakeObject(lines);
    case eaRemoveObject:
      return PutObject(plugins, lines);
    case eaRemoveBaseLine:
      RestoreBaseLine(baseLines);
      return FindLine(lines);
    default:
      break;
  }
  TEmbLines* line = FindLine(lines);
  if (!line) return nullptr;
  switch (kind_) {
    case eaMoveLine:
      // opposite clamps, so an offset of INT32_MIN is undone by INT32_MAX.
      line->Move(opposite(firstPoint_.x), opposite(firstPoint_.y));
      break;
    case eaBendLine:
      line->SetArchPoint(secondPoint_.x, secondPoint_.y, false);
      break;
    case eaRotateLine:
      line->RotateByDrag(secondPoint_, firstPoint_);
      break;
    case eaChangeDrawParameter:
      // Selecting the recorded object first makes a per-object restore land on that object.
      Select(*line);
      if (selectedIndex_ != 0) {
        line->SetDrawParameter(oldSpec_, 1.0, 1.0);
      } else {
        line->RestoreDrawParameters(savedAttributes_, oldSpec_.parameter);
      }
      // Pitch and arch point are restored after the attributes, so the values kept when the change
      // was set win over any the attribute change produced.
      line->SetPitch(oldPitch_);
      line->SetArchPoint(secondPoint_.x, secondPoint_.y, false);
      break;
    case eaChangeFontFile:
      Select(*line);
      if (selectedIndex_ != 0) {
        line->ChangeFontFile(oldFileName_);
      } else {
        line->RestoreFileNames(savedFileNames_);
      }
      break;
    case eaChangeColor:
      Select(*line);
      if (selectedIndex_ != 0) {
        line->SetColor(oldColour_);
      } else {
        line->RestoreColors(savedColours_);
      }
      break;
    case eaChangeDirection:
      // The direction as it stands now is what Redo puts back.
      newDirection_ = line->GetDirection();
      line->SetDirection(direction_);
      break;
    case eaChangeArchStyle:
      line->SetArchStyle(archStyle_ == 1 ? 0 : 1);
      break;
    case eaChangePitch:
      line->SetPitch(oldPitch_);
      break;
    case eaAttachBaseLine:
      // Attach and detach undo each other; a base line is found by its recorded position, and
      // nothing is attached if none stands there.
      line->DetachBaseLine();
      break;
    case eaDetachBaseLine:
      if (std::shared_ptr<TBaseLine> baseLine = FindBaseLine(baseLines))
        line->AttachBaseLine(std::move(baseLine));
      break;
    default:
      break;
  }
  return line;
}

TEmbLines* TEditActionEmb::Redo(const PluginBinder& plugins, LayoutLines& lines, BaseLines& baseLines) {
  // Redo mirrors Undo: an add puts the object back, a removal takes it again, and the other kinds
  // apply the new values kept by the setters.
  switch (kind_) {
    case eaAddObject:
      return PutObject(plugins, lines);
    case eaRemoveObject:
      return TakeObject(lines);
    case eaRemoveBaseLine:
      TakeBaseLine(baseLines);
      return FindLine(lines);
    default:
      break;
  }
  TEmbLines* line = FindLine(lines);
  if (!line) return nullptr;
  switch (kind_) {
    case eaMoveLine:
      line->Move(firstPoint_.x, firstPoint_.y);
      break;
    case eaBendLine:
      line->SetArchPoint(firstPoint_.x, firstPoint_.y, true);
      break;
    case eaRotateLine:
      line->RotateByDrag(firstPoint_, secondPoint_);
      break;
    case eaChangeDrawParameter:
      Select(*line);
      line->SetDrawParameter(newSpec_, 1.0, 1.0);
      line->SetPitch(pitch_);
      line->SetArchPoint(firstPoint_.x, firstPoint_.y, false);
      break;
    case eaChangeFontFile:
      Select(*line);
      line->ChangeFontFile(fileName_);
      break;
    case eaChangeColor:
      Select(*line);
      line->SetColor(colour_);
      break;
    case eaChangeDirection:
      line->SetDirection(newDirection_);
      break;
    case eaChangeArchStyle:
      line->SetArchStyle(archStyle_);
      break;
    case eaChangePitch:
      line->SetPitch(pitch_);
      break;
    case eaAttachBaseLine:
      if (std::shared_ptr<TBaseLine> baseLine = FindBaseLine(baseLines))
        line->AttachBaseLine(std::move(baseLine));
      break;
    case eaDetachBaseLine:
      line->DetachBaseLine();
      break;
    default:
      break;
  }
  return line;
}

// ---- helpers

TEmbLines* TEditActionEmb::FindLine(LayoutLines& lines) const {
  // Positions are 1-based; 0, a negative value or anything past the end gives nullptr.
  if (linePosition_ < 1 || static_cast<std::size_t>(linePosition_) > lines.size()) return nullptr;
  return lines[static_cast<std::size_t>(linePosition_) - 1].get();
}

// A base line not in the list gives the list size, which names the last entry, or 0 for an empty
// list, which FindBaseLine rejects.
int TEditActionEmb::RecordBaseLinePosition(const TBaseLine& baseLine, const BaseLines& baseLines) {
  for (std::size_t i = 0; i < baseLines.size(); ++i) {
    if (baseLines[i].get() == &baseLine) return static_cast<int>(i) + 1;
  }
  return static_cast<int>(baseLines.size());
}

std::shared_ptr<TBaseLine> TEditActionEmb::FindBaseLine(const BaseLines& baseLines) const {
  if (baseLinePosition_ < 1 || static_cast<std::size_t>(baseLinePosition_) > baseLines.size()) return nullptr;
  return baseLines[static_cast<std::size_t>(baseLinePosition_) - 1];
}

// The copy carries the type, the attached flag and the points; nothing else of the base line.
std::unique_ptr<TBaseLine> TEditActionEmb::CopyBaseLine(const TBaseLine& baseLine) {
  auto copy = std::make_unique<TBaseLine>(baseLine.GetType());
  copy->SetAttached(baseLine.IsAttached());
  for (const DoublePoint& point : baseLine.GetPoints()) copy->AddDoublePoint(point.x, point.y);
  return copy;
}

// TakeObject removes the recorded object and returns its line, or nullptr once the line has left
// the list.
TEmbLines* TEditActionEmb::TakeObject(LayoutLines& lines) {
  // While the line is out of the list, whatever stands at its position is another line.
  if (lineGone_) return nullptr;
  TEmbLines* line = FindLine(lines);
  if (!line) return nullptr;
  // The object did not come back: whatever stands at its place belongs to someone else.
  if (objectMissing_) return line;
  Select(*line);
  // The colour is read just before removal, so a later PutObject gives the object back the colour
  // it had last.
  colour_ = line->GetColor();
  line->RemoveSelected();
  // A line left with no objects leaves the list, and lineGone_ tells PutObject to build it again.
  if (line->GetObjectCount() > 0) return line;
  RemoveLine(lines, line);
  lineGone_ = true;
  return nullptr;
}

TEmbLines* TEditActionEmb::PutObject(const PluginBinder& plugins, LayoutLines& lines) {
  // When the line had left the list, it is rebuilt at its recorded position before the object is
  // added.
  const bool made = lineGone_;
  TEmbLines* line = made ? MakeLineAgain(plugins, lines) : FindLine(lines);
  if (!line) return nullptr;
  const int countBefore = line->GetObjectCount();
  Select(*line);
  // An object type matched by no case counts as a failed add.
  int result = 1;
  switch (objectType_) {
    case BankCharacterObject:
      result = line->AddObject(fileName_, firstPoint_.x, firstPoint_.y, sourceKind_, bankIndex_,
                               BankCharacterObject, variant_);
      break;
    case DesignObject:
      result =
          line->AddObject(fileName_, firstPoint_.x, firstPoint_.y, sourceKind_, bankIndex_, DesignObject, 0);
      break;
    case FontCharacterObject:
      result = line->AddFontCharacter(fileName_, firstPoint_.x, firstPoint_.y, sourceKind_, newSpec_);
      break;
    default:
      break;
  }
  if (result != 0) {
    // The object no longer loads: a line made for it goes again rather than stay empty.
    if (made) {
      RemoveLine(lines, line);
      return nullptr;
    }
    // objectMissing_ stops the next TakeObject from removing whatever object now stands at the
    // recorded place.
    objectMissing_ = true;
    return line;
  }
  objectMissing_ = false;
  if (made) lineGone_ = false;
  if (objectType_ == BankCharacterObject || objectType_ == FontCharacterObject) {
    // The colour goes to the new object alone (it stands at the recorded position, or last when
    // that held nothing; with nothing selected the line would colour every character). Then the
    // recorded position is selected again.
    const bool inserted = selectedIndex_ >= 1 && selectedIndex_ <= countBefore;
    // With 3 objects before the add, a recorded index of 2 selects 2; an index of 4, as SetAddFont
    // records for an append, is above 3, so the last object, 4, is selected.
    line->SelectByIndex(inserted ? selectedIndex_ : line->GetObjectCount());
    line->SetColor(colour_);
    Select(*line);
  }
  return line;
}

TEmbLines* TEditActionEmb::MakeLineAgain(const PluginBinder& plugins, LayoutLines& lines) {
  // A font character brings its own attributes to the new line; other objects use the attributes
  // kept from the old line.
  const TDrawParameter& attributes =
      objectType_ == FontCharacterObject ? newSpec_.parameter : lineAttributes_;
  auto line = std::make_unique<TEmbLines>(plugins, direction_, archStyle_, firstPoint_.x, firstPoint_.y,
                                          pitch_, attributes);
  line->SetArchPoint(lineArchPoint_.x, lineArchPoint_.y, false);
  line->SetRotationAngle(lineAngle_);
  TEmbLines* made = line.get();
  // A recorded position past the end appends the line; for example, position 5 with 3 lines
  // appends and records position 4, so FindLine finds the line there.
  const std::size_t at = linePosition_ >= 1 ? static_cast<std::size_t>(linePosition_) - 1 : lines.size();
  if (at < lines.size()) {
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
  } else {
    lines.push_back(std::move(line));
    linePosition_ = static_cast<int>(lines.size());
  }
  return made;
}

// The line is found by pointer; a pointer not in the list changes nothing.
void TEditActionEmb::RemoveLine(LayoutLines& lines, const TEmbLines* line) {
  for (auto it = lines.begin(); it != lines.end(); ++it) {
    if (it->get() == line) {
      lines.erase(it);
      return;
    }
  }
}

void TEditActionEmb::RestoreBaseLine(BaseLines& baseLines) {
  if (!keptBaseLine_) return;
  // Moving out of keptBaseLine_ leaves it empty, which TakeBaseLine reads as the base line being
  // back in the list.
  std::shared_ptr<TBaseLine> baseLine(std::move(keptBaseLine_));
  const std::size_t at =
      baseLinePosition_ >= 1 ? static_cast<std::size_t>(baseLinePosition_) - 1 : baseLines.size();
  if (at < baseLines.size()) {
    baseLines.insert(baseLines.begin() + static_cast<std::ptrdiff_t>(at), std::move(baseLine));
  } else {
    baseLines.push_back(std::move(baseLine));
    baseLinePosition_ = static_cast<int>(baseLines.size());
  }
}

void TEditActionEmb::TakeBaseLine(BaseLines& baseLines) {
  // A kept copy means the base line is out of the list already.
  if (keptBaseLine_) return;
  const std::shared_ptr<TBaseLine> baseLine = FindBaseLine(baseLines);
  if (!baseLine) return;
  // The copy is taken before the erase, so a later Undo can put the base line back.
  keptBaseLine_ = CopyBaseLine(*baseLine);
  baseLines.erase(baseLines.begin() + (baseLinePosition_ - 1));
}
