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
//  - zero-length jumps: TAP readers keep them as [0x82, 0] [0, 0]; the DST family and the tape
//    plug-in drop them.
//  - 0xE5 in a flagged Zsk record ends a TAP Zsk design; a .dsz has no such marker.
//  - sidecar: TAP readers copy bytes 0..1523 without byte 3, DST-family readers all 3072
//    (SidecarReadExtent).
// Known differences of the readers still to come, to be added here as fields when they are built:
//  - the serial program looks for read-only media sidecars in "zvoctemp300"
//    (SidecarSearch::readOnlyMediaFolder), can switch sidecars off, and keeps its DST-family
//    magnitudes above 121 unsplit;
//  - the serial program's Zorvo reader takes 00 00 00 as a control that matches nothing;
//  - the tape plug-in has no sidecar and colours blocks from an 18-entry RGB table, written as
//    a [0x81, B] [G, R] pair; its writer starts with a zero jump 00 00 83.
// Brd and Zsk magnitudes above 121 are split into moves of at most 121 by every reader here
// (see TapeDecoder.h), so a list never holds a move that a writer cannot encode.

#include <cstddef>

#include "common/formats/DesignFileKind.h"
#include "common/formats/SidecarHeader.h"
#include "common/formats/TapeDialect.h"

struct TapeReadPolicy {
  TapeDialect form = TapeDialect::Zorvo;  // never Auto
  std::size_t headerBytes = 0;
  bool resyncFirstRecord = false;   // Zorvo form only
  bool keepZeroLengthJumps = true;
  bool zskE5EndsDesign = false;     // Zsk form only
  SidecarReadExtent sidecarExtent = SidecarReadExtent::ParametersAndEntries;

  // The LAN program's readers.
  static TapeReadPolicy Tap(TapeDialect form);
  static TapeReadPolicy Dst();
  static TapeReadPolicy Dsb();
  static TapeReadPolicy Dsz();
  // By file kind; `tapDialect` (Auto resolved by the caller) serves TAP files.
  static TapeReadPolicy ForKind(DesignFileKind kind, TapeDialect tapDialect);
};
