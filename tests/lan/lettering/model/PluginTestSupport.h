#pragma once
// What the plug-in binding tests share: a loader that counts what the binder does, a
// temporary plug-in folder filled with fake plug-ins and their script, and the fakes' record
// of calls.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "lan/lettering/model/PluginBinder.h"
#include "tests/support/TempFolder.h"

// The system loader, counted: every load tried, every library obtained and released, every
// symbol asked for.
class CountingLoader : public PluginLoader {
 public:
  void* Load(const std::string& path) override {
    ++loadsTried;
    void* library = systemPluginLoader().Load(path);
    if (library != nullptr) {
      ++loads;
      open.insert(library);
    }
    return library;
  }
  void* Symbol(void* library, const char* name) override {
    asked.emplace_back(name);
    return systemPluginLoader().Symbol(library, name);
  }
  void Release(void* library) override {
    ++releases;
    const auto found = open.find(library);
    EXPECT_NE(found, open.end()) << "released a library that was not loaded";
    if (found != open.end()) open.erase(found);
    systemPluginLoader().Release(library);
  }

  int loadsTried = 0;
  int loads = 0;
  int releases = 0;
  std::vector<std::string> asked;
  std::multiset<void*> open;  // loaded and not yet released
};

// One recorded call: "export" is its name, the other keys its fields.
using FakeCall = std::map<std::string, std::string>;

inline std::vector<FakeCall> fakeCalls(const std::filesystem::path& folder) {
  std::vector<FakeCall> calls;
  std::istringstream lines(readBytes(folder / "fake-calls.txt"));
  std::string line;
  while (std::getline(lines, line)) {
    FakeCall call;
    std::istringstream fields(line);
    std::string field;
    std::getline(fields, field, '\t');
    call["export"] = field;
    while (std::getline(fields, field, '\t')) {
      const std::size_t equals = field.find('=');
      call[field.substr(0, equals)] = equals == std::string::npos ? "" : field.substr(equals + 1);
    }
    calls.push_back(call);
  }
  return calls;
}

// A plug-in folder of its own: fakes copied in under the names the binder looks for.
class FakePluginFolder {
 public:
  void install(const std::string& fake, const std::string& as) const {
    std::filesystem::copy_file(std::filesystem::path(ZV_FAKE_PLUGIN_DIR) / fake, folder_ / as);
  }
  void script(const std::string& text) const { writeBytes(folder_ / "fake-script.txt", text); }
  std::vector<FakeCall> calls() const { return fakeCalls(folder_.path()); }
  std::string path() const { return folder_.path().string(); }
  const std::filesystem::path& fsPath() const { return folder_.path(); }

 private:
  TempFolder folder_;
};

// Makes `folder` the current folder until the end of the scope.
class CurrentFolder {
 public:
  explicit CurrentFolder(const std::filesystem::path& folder) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~CurrentFolder() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
  }
  CurrentFolder(const CurrentFolder&) = delete;
  CurrentFolder& operator=(const CurrentFolder&) = delete;

 private:
  std::filesystem::path previous_;
};

// FNV-1a, 32 bits: the digest the fakes record of an image buffer.
inline std::string fnv1aHex(const std::vector<std::uint8_t>& bytes) {
  std::uint32_t hash = 0x811C9DC5u;
  for (std::uint8_t byte : bytes) {
    hash ^= byte;
    hash *= 0x01000193u;
  }
  char text[9];
  std::snprintf(text, sizeof text, "%08x", hash);
  return text;
}
