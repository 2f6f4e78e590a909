// zvplugin: loads a codec plug-in from a folder through the layout editor's binder, calls one
// export and prints what it gives, for checking plug-ins by hand.
//
//   zvplugin [--folder DIR] tap FILE    readZorvoTap of zvTap.so on FILE
//
// Prints "result N" (the export's byte) and then the items it appended, one a line:
// "colour R G B", "jump DX DY", "stitch DX DY", "end"; an item out of place as "item B0 B1" in
// hexadecimal. Exit status: 0 the export answered non-zero, 1 it answered 0, 2 it was not
// called (the reason goes to standard error), 64 a usage error.
#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/formats/StitchList.h"
#include "lan/lettering/model/PluginBinder.h"
#include "lan/lettering/model/PluginCalls.h"

namespace {

constexpr int ExitUsage = 64;
constexpr int ExitNotCalled = 2;

void usage(std::FILE* to) { std::fprintf(to, "usage: zvplugin [--folder DIR] tap FILE\n"); }

// The system loader, noting what happened so that a call that was not made can be explained.
class ExplainingLoader : public PluginLoader {
 public:
  void* Load(const std::string& path) override {
    loadTried = true;
    void* library = systemPluginLoader().Load(path);
    if (library == nullptr) {
      const char* error = ::dlerror();
      loadError = error ? error : "";
    }
    loaded = library != nullptr;
    return library;
  }
  void* Symbol(void* library, const char* name) override {
    void* symbol = systemPluginLoader().Symbol(library, name);
    found[name] = symbol != nullptr;
    return symbol;
  }
  void Release(void* library) override { systemPluginLoader().Release(library); }

  bool loadTried = false;
  bool loaded = false;
  std::string loadError;
  std::map<std::string, bool> found;
};

std::string whyNotCalled(const PluginBinder& binder, const ExplainingLoader& loader, const char* library,
                         const char* exportName) {
  const std::optional<std::string> path = binder.LibraryPath(library);
  if (!path) return "the path of " + std::string(library) + " in " + binder.Folder() + " is too long";
  if (!loader.loaded) {
    std::error_code ignored;
    if (!std::filesystem::exists(*path, ignored)) return "no library " + *path;
    return "cannot load " + *path + ": " + loader.loadError;
  }
  const auto abi = loader.found.find("zvPluginAbi");
  if (abi == loader.found.end() || !abi->second) return *path + " has no zvPluginAbi export";
  const auto wanted = loader.found.find(exportName);
  if (wanted == loader.found.end())
    return *path + " is of another interface version than " + std::to_string(ZV_PLUGIN_ABI);
  return *path + " has no " + exportName + " export";
}

void printItems(const StitchList& list) {
  const std::span<const StitchRecord> items = list.Records();
  for (std::size_t i = 0; i < items.size(); ++i) {
    const StitchRecord item = items[i];
    const bool hasNext = i + 1 < items.size();
    if (item.IsEnd()) {
      std::printf("end\n");
    } else if (item.IsColourChange() && hasNext) {
      // [0x81, B] then [G, R].
      const StitchRecord rest = items[++i];
      std::printf("colour %u %u %u\n", rest.b1, rest.b0, item.b1);
    } else if (item.IsJumpMarker() && hasNext && items[i + 1].IsMove()) {
      const StitchRecord move = items[++i];
      std::printf("jump %d %d\n", move.Dx(), move.Dy());
    } else if (item.IsMove()) {
      std::printf("stitch %d %d\n", item.Dx(), item.Dy());
    } else {
      std::printf("item %02x %02x\n", item.b0, item.b1);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> arguments(argv + 1, argv + argc);
  std::filesystem::path folder = ZV_PLUGIN_FOLDER;
  std::size_t next = 0;
  if (next < arguments.size() && (arguments[next] == "--help" || arguments[next] == "-h")) {
    usage(stdout);
    return 0;
  }
  if (next < arguments.size() && arguments[next] == "--folder") {
    if (next + 1 >= arguments.size() || arguments[next + 1].empty()) {
      usage(stderr);
      return ExitUsage;
    }
    // The folder named here is the user's own choice; the binder takes absolute folders only.
    std::error_code error;
    folder = std::filesystem::absolute(std::filesystem::path(arguments[next + 1]), error);
    if (error) {
      std::fprintf(stderr, "zvplugin: %s: %s\n", std::string(arguments[next + 1]).c_str(), error.message().c_str());
      return ExitUsage;
    }
    next += 2;
  }
  if (arguments.size() != next + 2 || arguments[next] != "tap") {
    usage(stderr);
    return ExitUsage;
  }
  const std::filesystem::path file(arguments[next + 1]);

  ExplainingLoader loader;
  const PluginBinder binder(folder.string(), &loader);
  StitchList list;
  const std::uint8_t result = PluginCalls::ReadZorvoTap(binder, list, file);
  const auto called = loader.found.find("readZorvoTap");
  if (called == loader.found.end() || !called->second) {
    std::fprintf(stderr, "zvplugin: readZorvoTap not called: %s\n",
                 whyNotCalled(binder, loader, ZV_LIBRARY_ZVTAP, "readZorvoTap").c_str());
    return ExitNotCalled;
  }
  std::printf("result %u\n", result);
  printItems(list);
  return result != 0 ? 0 : 1;
}
