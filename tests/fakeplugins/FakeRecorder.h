#pragma once
// What every fake plug-in shares: its script and its record of calls, both in the folder the
// fake library was loaded from (a test copies the fake into its own temporary folder).
//
// fake-script.txt, read at every call (a missing file: result 0, nothing appended):
//   result N                 the byte every export answers (decimal)
//   items B0 B1 B0 B1 ...    what a reader appends, in hexadecimal bytes
//   info V1 ... V10          what readZorvoEplFile writes into the pattern information
//   create                   writers also write the items they were given (b0 b1 each) into
//                            the file at their path, as a writer that did its work
// fake-calls.txt gets one line per call: the export's name, then tab-separated fields
//   path=...  items=<hex bytes>  info=<10 decimal values>  images=<FNV-1a of the buffer, hex>
//   drawn=<the image slots holding a set pixel, 0..32>
//   blocks=<colorRef:recordIndex:recordCount,...>  flag=N
// The fakes read no design file and imitate no file format.

#include <cstdint>
#include <string>
#include <vector>

#include "plugins/include/zv_plugin.h"

struct FakeScript {
  std::uint8_t result = 0;
  std::vector<std::uint8_t> items;  // b0, b1 of each item
  bool hasInfo = false;
  bool createFile = false;
  std::int32_t info[10] = {};
};

FakeScript readFakeScript();
void recordFakeCall(const std::string& line);

// Reader side: append the scripted items; false when the sink refused one.
bool appendScriptedItems(const FakeScript& script, ZvStitchSink* out);

// Writer side: the given items written into `path` when the script says "create"; false when
// the file could not be written.
bool createScriptedFile(const FakeScript& script, const ZvStitchSpan* in, const char* path);

std::string hexItems(const ZvStitchSpan* in);
std::string decimalValues(const std::int32_t* values, int count);
std::uint32_t fnv1a(const std::uint8_t* bytes, std::size_t count);
std::string hex32(std::uint32_t value);
