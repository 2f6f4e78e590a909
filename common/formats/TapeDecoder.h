#pragma once
// The one decoder behind every design reader: a whole file's bytes in, stitch records out.
//
// The list gets the opening colour change of block 1 first, then for each record:
//  - a move that is not zero: the record's control record, if it has one (a colour change
//    takes its block's counter colour), then the move;
//  - a zero move with a control kind: an end appends [0x80, 0] (Brd and Zsk: in place of a
//    colour change that was the record just before), a colour change appends its block's
//    looked-up colour, a jump appends [0x82, 0] [0, 0] or nothing (TapeReadPolicy);
//  - a zero move without one: a null stitch [0, 0].
// Reading stops after the end record. A partial record at the end of the file is ignored.
//
// Brd and Zsk magnitudes are read as unsigned bytes. One over 121 on either axis splits the
// record into k = the smallest count of pieces of at most 121 (both axes cut alike, pieces
// as equal as whole numbers allow, the earlier ones the smaller): the first piece has the
// record's kind (a stitch, or a jump after the record's jump marker), the rest are jumps. For
// 122..242 that is the familiar halving: 125 gives 62 then 63.

#include "common/core/Bytes.h"
#include "common/formats/BlockColourRule.h"
#include "common/formats/StitchList.h"
#include "common/formats/TapeReadPolicy.h"

void decodeTape(ByteView file, const TapeReadPolicy& policy, BlockColourRule& colours, StitchList& list);
