// The fake plug-ins' script and call record (see FakeRecorder.h).
#include "tests/fakeplugins/FakeRecorder.h"

#include <dlfcn.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// The folder holding the library this code was loaded from.
std::string ownFolder() {
  Dl_info info{};
  if (::dladdr(reinterpret_cast<void*>(&ownFolder), &info) == 0 || info.dli_fname == nullptr) return {};
  const std::string file = info.dli_fname;
  const std::size_t slash = file.rfind('/');
  return slash == std::string::npos ? std::string(".") : file.substr(0, slash);
}

}  // namespace

FakeScript readFakeScript() {
  FakeScript script;
  std::ifstream in(ownFolder() + "/fake-script.txt");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string key;
    words >> key;
    if (key == "result") {
      unsigned value = 0;
      words >> value;
      script.result = static_cast<std::uint8_t>(value);
    } else if (key == "items") {
      unsigned value = 0;
      while (words >> std::hex >> value) script.items.push_back(static_cast<std::uint8_t>(value));
    } else if (key == "create") {
      script.createFile = true;
    } else if (key == "info") {
      script.hasInfo = true;
      for (std::int32_t& value : script.info) words >> value;
    }
  }
  return script;
}

void recordFakeCall(const std::string& line) {
  std::ofstream out(ownFolder() + "/fake-calls.txt", std::ios::app);
  out << line << '\n';
}

bool appendScriptedItems(const FakeScript& script, ZvStitchSink* out) {
  for (std::size_t i = 0; i + 1 < script.items.size(); i += 2)
    if (out->append(out->ctx, script.items[i], script.items[i + 1]) == 0) return false;
  return true;
}

bool createScriptedFile(const FakeScript& script, const ZvStitchSpan* in, const char* path) {
  if (!script.createFile) return true;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(in->bytes), static_cast<std::streamsize>(2 * in->count));
  return static_cast<bool>(out);
}

std::string hexItems(const ZvStitchSpan* in) {
  std::string text;
  char byte[4];
  for (std::size_t i = 0; i < 2 * in->count; ++i) {
    std::snprintf(byte, sizeof byte, "%02x", in->bytes[i]);
    if (!text.empty()) text += ' ';
    text += byte;
  }
  return text;
}

std::string decimalValues(const std::int32_t* values, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += ' ';
    text += std::to_string(values[i]);
  }
  return text;
}

std::uint32_t fnv1a(const std::uint8_t* bytes, std::size_t count) {
  std::uint32_t hash = 2166136261u;
  for (std::size_t i = 0; i < count; ++i) {
    hash ^= bytes[i];
    hash *= 16777619u;
  }
  return hash;
}

std::string hex32(std::uint32_t value) {
  char text[9];
  std::snprintf(text, sizeof text, "%08x", value);
  return text;
}
