#pragma once
// How one reader turns a file of tape records into a stitch list. Every design reader of the
// system is the same decoder (TapeDecoder) run with one of these; the differences between
// readers are the fields below, and nothing else.
//
// Differences between the readers that share this decoder:
//  - header: .dst, .dsb and .dsz files start with 512 bytes that are skipped unread; TAP files
//    have none.
//  - first record: a .dst body is found by resynchronising on the first byte with bits 0 and 1
//    set, and that first record's move is kept even when it is zero (the tape plug-in reads its
//    TAP files the same way); TAP files start at their first byte (Brd and Zsk after the lead).
//  - zero-length jumps: TAP readers keep them as [0x82, 0] [0, 0]; the LAN program's DST family
//    and the tape plug-in drop them, the serial program's DST family keeps them
//    (DesignReadContext::dstFamilyKeepsZeroLengthJumps).
//  - 0xE5 in a flagged Zsk record ends a TAP Zsk design; a .dsz has no such marker.
//  - sidecar: TAP readers copy bytes 0..1523 without byte 3, DST-family readers all 3072
//    (SidecarReadExtent).
// Where the two programs' readers differ beyond the record rules, DesignReadContext says so
// (DesignReadContext::serialProgram): the serial program reads sidecars only while its switch
// Zv1Rd is 0, finds the sidecars of designs on read-only media in "zvoctemp300" of its data
// folder, and names a default record by its own rule (SidecarNameRule::Serial).
// Both programs share every other rule of the decoder: a Zorvo record 00 00 00 is a null
// stitch, a split record's control is entered once, blocks after 250 keep their counter
// colour, needles 16..63 give colour 0, a partial last record is ignored, and the needle
// colours are one snapshot of the settings per read (NeedleColours).
// Brd and Zsk magnitudes (in .dsb and .dsz too) are read unsigned, and one above 121 is split
// into moves of at most 121 by every reader here (see TapeDecoder.h): read as a signed byte
// or kept whole, such a move would come out as an end, colour or jump marker, or as a move
// no writer can encode.
// The tape plug-in (TapePlugin) reads Zorvo TAP files as a .dst body is read (resync, first
// move kept, zero-length jumps dropped) with no sidecar, and takes its first record from the
// three-byte window even when no byte syncs (firstRecordFromWindow). Its colours and the order
// of an end that carries a move are its own and are set after decoding (ZorvoTap.h).

#include <cstddef>

#include "common/formats/DesignFileKind.h"
#include "common/formats/SidecarHeader.h"
#include "common/formats/TapeDialect.h"

struct TapeReadPolicy {
  TapeDialect form = TapeDialect::Zorvo;  // never Auto
  std::size_t headerBytes = 0;
  bool resyncFirstRecord = false;   // Zorvo form only
  // With resyncFirstRecord: a file that ends before a byte syncs still gives a first record,
  // the last three bytes read (zeros before a shorter file; an empty file gives 00 00 00).
  bool firstRecordFromWindow = false;
  bool keepZeroLengthJumps = true;
  bool zskE5EndsDesign = false;     // Zsk form only
  SidecarReadExtent sidecarExtent = SidecarReadExtent::ParametersAndEntries;
  // A TAP file whose form is told from its first records (detectTapeDialect; Zorvo when no
  // test passes) in the same pass that reads them, so that the file is opened and read once:
  // the reader then goes by Tap(the form told).
  bool formFromFile = false;

  // The LAN program's readers.
  static TapeReadPolicy Tap(TapeDialect form);
  // A TAP file in whatever form its first records show.
  static TapeReadPolicy TapOfDetectedForm();
  static TapeReadPolicy Dst();
  static TapeReadPolicy Dsb();
  static TapeReadPolicy Dsz();
  // The tape plug-in's reader.
  static TapeReadPolicy TapePlugin();
  // By file kind; `tapDialect` serves TAP files (Auto: TapOfDetectedForm).
  static TapeReadPolicy ForKind(DesignFileKind kind, TapeDialect tapDialect);
};
