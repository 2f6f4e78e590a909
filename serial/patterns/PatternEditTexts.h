#pragma once
// The serial program's texts for the pattern window's record editor, edit panel, close query
// and cloth colour dialog, each by its name in the program's translation.

#include <QString>
#include <QWidget>

#include <cstdint>

#include "common/formats/EditSession.h"
#include "common/formats/StitchCursorText.h"
#include "common/formats/StitchRecord.h"
#include "common/widgets/TdlgChangeBackColor.h"
#include "common/widgets/TdlgFunctionEdit2.h"

// The record editor with the serial captions ("Change", "Insert") and its shortest number form.
FunctionEditTexts serialFunctionEditTexts(const QString& caption);
QString serialChangeCaption();  // "Change"
QString serialInsertCaption();  // "Insert"

// Edits `record` and `jumpFlag` (1: the record is the move of a jump, preselected as "Jump")
// in the record editor with the serial texts, modally over `parent`. True on OK.
bool editSerialStitchRecord(QWidget* parent, const QString& caption, StitchRecord& record, int& jumpFlag);

// "Are you sure delete stitch ?" titled "Stitch delete", Yes and No. True on Yes.
bool askDeleteStitch(QWidget* parent);
// "Are you sure insert null stitch ?" titled "Insert null stitch", Yes and No. True on Yes.
bool askInsertNullStitch(QWidget* parent);

// Why an edit was refused, for an INFORMATION box; empty for a done edit.
QString serialEditRefusalText(EditRefusal refusal);

// The kind words of the edit panel ("jump", "chg", "end").
StitchWords serialStitchWords();

// "Editing is finished." and the save question's text for a window caption.
QString editingFinishedText();

// The cloth colour dialog's texts ("ChangeClothColor", "Before", "After").
ClothColourTexts serialClothColourTexts();
// Picks the cloth colour into `colour` with the serial texts, modally and centred over `owner`.
// Each click changes `colour` at once (a caller that repaints from it shows the choice); OK
// keeps the last colour clicked and returns true, Cancel puts the old colour back.
bool changeSerialClothColour(QWidget* owner, std::uint32_t& colour);
