#pragma once
// Stitch list to tape records. The list's first record, when it is the opening colour change a
// reader makes, is left out; a jump marker and the move after it become one jump record; colour
// changes are written without their colour (colours live in the sidecar).
//
// Lists that break the usual shape still give a readable file: a jump marker with no move
// after it (at the end, or before a colour change or end) is written as a zero jump and the
// record after it is written as usual; a move over 121 on either axis is cut the way the
// readers cut long records (first piece of the record's kind, the rest jumps).
// Leads: Brd files start E1 00 00, Zsk files 00 00 00 00 81; Zorvo files have none.

#include <filesystem>

#include "common/core/AtomicFile.h"
#include "common/core/Bytes.h"
#include "common/formats/StitchList.h"
#include "common/formats/TapeDialect.h"

// Auto writes Zorvo.
Bytes encodeTape(const StitchList& list, TapeDialect form);
// Writes the file whole through a temporary file: a failed write leaves the old file as it was
// and comes back as a failure.
WriteResult writeTapeFile(const StitchList& list, TapeDialect form, const std::filesystem::path& path);
