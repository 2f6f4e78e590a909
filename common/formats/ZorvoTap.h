#pragma once
// The tape plug-in's reading and writing of Zorvo TAP files in the layout's list form, on the
// one tape codec (decodeTape, encodeTape). The layout form differs from the design readers' in
// its colour changes: each is an RgbColorChange pair [0x81, B] [G, R], the blocks taking the
// colours of TapColorTable in turn. No sidecar is read or written.
//
// Reading (TapeReadPolicy::TapePlugin): the list opens with the colour of block 0; the first
// record is found by resync on the first byte with bits 0 and 1 set (or is the last three bytes
// read when none syncs: an empty file gives [0, 0]) and its move is kept even when zero;
// zero-length jumps are dropped; reading ends after the end record; a last record of one or two
// bytes is dropped (never filled up with the bytes of the record before). A fault mended here:
// a record with a colour change or jump and a move gives the colour pair or jump marker and
// then the move as its own item, and an end with a move gives the move and then the end
// (appended as control then move, the move would be read as the colour's G and R, or be left
// behind the end).
//
// Writing: a zero jump 00 00 83 first; the list's first two items (the opening colour change)
// are left out; an item starting 0x7F is passed over and the item after it taken in its place;
// a colour pair is written 00 00 C3 without its colour; [0x82, 0] and the move after it are one
// jump record; [0x80, 0] is 00 00 F3, and the items after it are written too; [0x83, ...] writes
// nothing. A jump marker or a passed-over item with nothing after it ends the writing; a colour
// change's first half at the very end is still written 00 00 C3. Faults mended here: the
// caller's list is never changed (the colour's [G, R] half is not rewritten as [0x81, 0]); a
// stitch or jump move outside -121..121 on either axis makes the whole write fail with nothing
// written (the layout splits long moves before it writes; such a move has no record); the file
// is written whole through a temporary file or not at all, and a failure is reported.

#include <filesystem>
#include <optional>
#include <span>

#include "common/core/Bytes.h"
#include "common/formats/StitchList.h"

// The layout list of a TAP file's bytes.
StitchList decodeZorvoTap(ByteView file);

// The tape list that encodeTape(…, TapeDialect::Zorvo) writes as the plug-in's file, or nothing
// when a move is out of range.
std::optional<StitchList> zorvoTapTapeList(std::span<const StitchRecord> layout);
// The file's bytes, or nothing when a move is out of range.
std::optional<Bytes> encodeZorvoTap(std::span<const StitchRecord> layout);

// The layout list of a TAP file on disk (a regular file of at most DesignFileSizeCap bytes), or
// nothing when it cannot be read.
std::optional<StitchList> readZorvoTapFile(const std::filesystem::path& path);
// Writes the file whole or not at all: false (and the old file as it was) when a move is out of
// range or the file cannot be written.
bool writeZorvoTapFile(std::span<const StitchRecord> layout, const std::filesystem::path& path);
