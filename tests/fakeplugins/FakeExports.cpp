// The exports of the fake plug-ins. Each fake library is this file with a choice of exports
// (FAKE_TAP, FAKE_DST, FAKE_MELCO, FAKE_EPL) and of the interface version it answers
// (FAKE_ABI; none: no zvPluginAbi at all). Every export records its arguments and answers the
// scripted byte; readers append the scripted items, writers write theirs when told to.
#include <cstring>
#include <string>

#include "plugins/include/zv_plugin.h"
#include "tests/fakeplugins/FakeRecorder.h"

namespace {

[[maybe_unused]] std::uint8_t fakeRead(const char* name, ZvStitchSink* out, const char* path) {
  try {
    recordFakeCall(std::string(name) + "\tpath=" + path);
    const FakeScript script = readFakeScript();
    if (!appendScriptedItems(script, out)) return 0;
    return script.result;
  } catch (...) {
    return 0;
  }
}

[[maybe_unused]] std::uint8_t fakeWrite(const char* name, const ZvStitchSpan* in, const char* path) {
  try {
    recordFakeCall(std::string(name) + "\tpath=" + path + "\titems=" + hexItems(in));
    const FakeScript script = readFakeScript();
    if (!createScriptedFile(script, in, path)) return 0;
    return script.result;
  } catch (...) {
    return 0;
  }
}

}  // namespace

extern "C" {

#ifdef FAKE_ABI
ZV_PLUGIN_EXPORT uint32_t zvPluginAbi(void) { return FAKE_ABI; }
#endif

#ifdef FAKE_TAP
ZV_PLUGIN_EXPORT uint8_t readZorvoTap(ZvStitchSink* out, const char* path) {
  return fakeRead("readZorvoTap", out, path);
}
ZV_PLUGIN_EXPORT uint8_t writeZorvoTap(const ZvStitchSpan* in, const char* path) {
  return fakeWrite("writeZorvoTap", in, path);
}
#endif

#ifdef FAKE_DST
ZV_PLUGIN_EXPORT uint8_t readTajimaDst(ZvStitchSink* out, const char* path) {
  return fakeRead("readTajimaDst", out, path);
}
ZV_PLUGIN_EXPORT uint8_t writeTajimaDst(const ZvStitchSpan* in, const char* path) {
  return fakeWrite("writeTajimaDst", in, path);
}
#endif

#ifdef FAKE_MELCO
ZV_PLUGIN_EXPORT uint8_t readMelcoData(ZvStitchSink* out, const char* path) {
  return fakeRead("readMelcoData", out, path);
}
#endif

#ifdef FAKE_EPL
ZV_PLUGIN_EXPORT uint8_t readZorvoEplFile(ZvStitchSink* out, int32_t info10[10], uint8_t* images,
                                          const char* path, int32_t flag) {
  try {
    recordFakeCall(std::string("readZorvoEplFile\tpath=") + path + "\tinfo=" + decimalValues(info10, 10) +
                   "\timages=" + hex32(fnv1a(images, ZV_EPL_IMAGE_BYTES)) + "\tflag=" + std::to_string(flag));
    // The whole buffer is the reader's to use: a shorter one shows up under the sanitizer.
    std::memset(images, 0xA5, ZV_EPL_IMAGE_BYTES);
    const FakeScript script = readFakeScript();
    if (script.hasInfo) std::memcpy(info10, script.info, sizeof script.info);
    if (!appendScriptedItems(script, out)) return 0;
    return script.result;
  } catch (...) {
    return 0;
  }
}

ZV_PLUGIN_EXPORT uint8_t writeZorvoEplFile(const ZvStitchSpan* in, const int32_t info10[10],
                                           const uint8_t* images, const ZvEplColorBlock* blocks,
                                           uint32_t blockCount, const char* path, int32_t flag) {
  try {
    std::string blockText;
    for (uint32_t i = 0; i < blockCount; ++i) {
      if (i > 0) blockText += ',';
      blockText += std::to_string(blocks[i].colorRef) + ':' + std::to_string(blocks[i].recordIndex) + ':' +
                   std::to_string(blocks[i].recordCount);
    }
    // The display slots (504 bytes each) holding any set pixel.
    std::string drawnText;
    constexpr std::size_t SlotBytes = 504;
    for (std::size_t slot = 0; slot * SlotBytes < ZV_EPL_IMAGE_BYTES; ++slot) {
      const std::uint8_t* first = images + slot * SlotBytes;
      bool drawn = false;
      for (std::size_t i = 0; i < SlotBytes && !drawn; ++i) drawn = first[i] != 0;
      if (!drawn) continue;
      if (!drawnText.empty()) drawnText += ',';
      drawnText += std::to_string(slot);
    }
    recordFakeCall(std::string("writeZorvoEplFile\tpath=") + path + "\titems=" + hexItems(in) +
                   "\tinfo=" + decimalValues(info10, 10) + "\timages=" + hex32(fnv1a(images, ZV_EPL_IMAGE_BYTES)) +
                   "\tdrawn=" + drawnText + "\tblocks=" + blockText + "\tflag=" + std::to_string(flag));
    const FakeScript script = readFakeScript();
    if (!createScriptedFile(script, in, path)) return 0;
    return script.result;
  } catch (...) {
    return 0;
  }
}
#endif

}  // extern "C"
