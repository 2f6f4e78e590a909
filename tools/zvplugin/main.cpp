// zvplugin: loads a codec plug-in from a folder through the layout editor's binder, calls one
// export and prints what it gives, for checking plug-ins by hand; and writes sample files to
// try them on.
//
//   zvplugin [--folder DIR] tap FILE                         readZorvoTap of zvTap.so on FILE
//   zvplugin [--folder DIR] bank FILE pattern N              readPattern of ptncodec.so
//   zvplugin [--folder DIR] bank FILE char FONT CHAR VARIANT readCharacter of ptncodec.so
//   zvplugin make-bank DIR      writes "sample-patterns.bin" and "sample-characters.bin" in DIR
//
// Prints "result N" (the export's byte), then for a bank read that succeeded the values it
// filled ("info records R colour-changes C width W height H max-x X max-y Y min-x X min-y Y",
// or "metrics spacing S top T bottom B width W variant V"), then the items it appended, one a
// line: "colour R G B", "jump DX DY", "stitch DX DY", "end"; an item out of place as
// "item B0 B1" in hexadecimal. make-bank prints the path of each file it wrote.
// Exit status: 0 the export answered success (non-zero for the tape reader, 0 for the bank
// readers) or the samples were written, 1 it answered failure or a sample could not be
// written, 2 it was not called (the reason goes to standard error), 64 a usage error.
#include <dlfcn.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/core/AtomicFile.h"
#include "common/formats/PatternBank.h"
#include "common/formats/PatternInfo.h"
#include "common/formats/StitchList.h"
#include "lan/lettering/model/PluginBinder.h"
#include "lan/lettering/model/PluginCalls.h"
#include "tools/samplefiles/BankFileBuilder.h"

namespace {

constexpr int ExitUsage = 64;
constexpr int ExitNotCalled = 2;

void usage(std::FILE* to) {
  std::fprintf(to,
               "usage: zvplugin [--folder DIR] tap FILE\n"
               "       zvplugin [--folder DIR] bank FILE pattern N\n"
               "       zvplugin [--folder DIR] bank FILE char FONT CHAR VARIANT\n"
               "       zvplugin make-bank DIR\n");
}

std::optional<std::int32_t> number(std::string_view text) {
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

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

// Whether the export was called; when not, says why on standard error.
bool called(const PluginBinder& binder, const ExplainingLoader& loader, const char* library, const char* exportName) {
  const auto found = loader.found.find(exportName);
  if (found != loader.found.end() && found->second) return true;
  std::fprintf(stderr, "zvplugin: %s not called: %s\n", exportName,
               whyNotCalled(binder, loader, library, exportName).c_str());
  return false;
}

int makeBanks(const std::filesystem::path& folder) {
  const struct {
    const char* name;
    Bytes bytes;
  } samples[] = {
      {"sample-patterns.bin", BankFileBuilder::samplePatternBank()},
      {"sample-characters.bin", BankFileBuilder::sampleCharacterBank()},
  };
  for (const auto& sample : samples) {
    const std::filesystem::path path = folder / sample.name;
    const WriteResult written = writeFileAtomically(path, sample.bytes);
    if (!written) {
      std::fprintf(stderr, "zvplugin: %s: %s\n", path.c_str(), written.error.c_str());
      return 1;
    }
    std::printf("%s\n", path.c_str());
  }
  return 0;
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
  const std::vector<std::string_view> command(arguments.begin() + static_cast<std::ptrdiff_t>(next), arguments.end());
  if (command.size() == 2 && command[0] == "make-bank") return makeBanks(std::filesystem::path(command[1]));

  ExplainingLoader loader;
  const PluginBinder binder(folder.string(), &loader);
  StitchList list;
  if (command.size() == 2 && command[0] == "tap") {
    const std::uint8_t result = PluginCalls::ReadZorvoTap(binder, list, std::filesystem::path(command[1]));
    if (!called(binder, loader, ZV_LIBRARY_ZVTAP, "readZorvoTap")) return ExitNotCalled;
    std::printf("result %u\n", result);
    printItems(list);
    return result != 0 ? 0 : 1;
  }

  if (command.size() == 4 && command[0] == "bank" && command[2] == "pattern") {
    const std::optional<std::int32_t> index = number(command[3]);
    if (!index) {
      usage(stderr);
      return ExitUsage;
    }
    PatternInfo info;
    const std::uint8_t result = PluginCalls::ReadPattern(binder, list, std::filesystem::path(command[1]), *index, info);
    if (!called(binder, loader, ZV_LIBRARY_PTNCODEC, "readPattern")) return ExitNotCalled;
    std::printf("result %u\n", result);
    if (result == 0)
      std::printf("info records %d colour-changes %d width %d height %d max-x %d max-y %d min-x %d min-y %d\n",
                  info.stitches, info.colorChanges, info.width, info.height, info.maxX, info.maxY, info.minX,
                  info.minY);
    printItems(list);
    return result == 0 ? 0 : 1;
  }

  if (command.size() == 6 && command[0] == "bank" && command[2] == "char") {
    const std::optional<std::int32_t> font = number(command[3]);
    const std::optional<std::int32_t> character = number(command[4]);
    const std::optional<std::int32_t> variant = number(command[5]);
    if (!font || !character || !variant) {
      usage(stderr);
      return ExitUsage;
    }
    CharacterMetrics metrics;
    metrics.variant = *variant;
    const std::uint8_t result =
        PluginCalls::ReadCharacter(binder, list, std::filesystem::path(command[1]), *character, metrics, *font);
    if (!called(binder, loader, ZV_LIBRARY_PTNCODEC, "readCharacter")) return ExitNotCalled;
    std::printf("result %u\n", result);
    if (result == 0)
      std::printf("metrics spacing %d top %d bottom %d width %d variant %d\n", metrics.spacing, metrics.top,
                  metrics.bottom, metrics.width, metrics.variant);
    printItems(list);
    return result == 0 ? 0 : 1;
  }

  usage(stderr);
  return ExitUsage;
}
