// zvplugin: loads a codec plug-in from a folder through the layout editor's binder, calls one
// export and prints what it gives, for checking plug-ins by hand; and writes sample files to
// try them on.
//
//   zvplugin [--folder DIR] tap FILE                         readZorvoTap of zvTap.so on FILE
//   zvplugin [--folder DIR] bank FILE pattern N              readPattern of ptncodec.so
//   zvplugin [--folder DIR] bank FILE char FONT CHAR VARIANT readCharacter of ptncodec.so
//   zvplugin [--folder DIR] font FILE CODE KIND [compact]
//                     readZorvoEmfFont of emfcodec.so: the glyph of CODE and KIND (numbers, 0x for
//                     hexadecimal; KIND 0 any kind) of the outline font FILE, full form unless "compact"
//   zvplugin make-bank DIR      writes "sample-patterns.bin" and "sample-characters.bin" in DIR
//   zvplugin make-font DIR      writes sample outline fonts in both forms into DIR: "sample-font.mnf"
//                               and "sample-font.mhf" ('A' and the blank, for each kind),
//                               "letters.mnf" and "letters.mhf" (the letters A to Z, each with two
//                               satin columns, a satin arc and three runs, at a real font's size)
//
// tap and bank print "result N" (the export's byte), then for a bank read that succeeded the
// values it filled ("info records R colour-changes C width W height H max-x X max-y Y min-x X
// min-y Y", or "metrics spacing S top T bottom B width W variant V"), then the items it appended,
// one a line: "colour R G B", "jump DX DY", "stitch DX DY", "end"; an item out of place as
// "item B0 B1" in hexadecimal. font prints "result N", then (unless the file was not read)
// "header value N", and for a glyph read or the last header of a glyph not found "header kind K
// code C third T elements N box L B R T origin X Y", then "no element list" or one line per
// element: its name (or "code XXXX"), "second N" and its points as "(x, y)". make-bank and
// make-font print the path of each file they wrote.
// Exit status: 0 the export answered success (non-zero for the tape reader, 0 for the bank and
// font readers) or the samples were written, 1 it answered failure or a sample could not be
// written, 2 it was not called (the reason goes to standard error), 64 a usage error.
#include <dlfcn.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/core/AtomicFile.h"
#include "common/formats/OutlineFile.h"
#include "common/formats/PatternBank.h"
#include "common/formats/PatternInfo.h"
#include "common/formats/StitchList.h"
#include "lan/lettering/model/OutlineGlyph.h"
#include "lan/lettering/model/PluginBinder.h"
#include "lan/lettering/model/PluginCalls.h"
#include "tools/samplefiles/BankFileBuilder.h"
#include "tools/samplefiles/OutlineFontBuilder.h"

namespace {

constexpr int ExitUsage = 64;
constexpr int ExitNotCalled = 2;

void usage(std::FILE* to) {
  std::fprintf(to,
               "usage: zvplugin [--folder DIR] tap FILE\n"
               "       zvplugin [--folder DIR] bank FILE pattern N\n"
               "       zvplugin [--folder DIR] bank FILE char FONT CHAR VARIANT\n"
               "       zvplugin [--folder DIR] font FILE CODE KIND [compact]\n"
               "       zvplugin make-bank DIR\n"
               "       zvplugin make-font DIR\n");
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

// "0x41", "65": a 16-bit number, or nothing.
std::optional<std::uint16_t> number16(std::string_view text) {
  const std::string digits(text);
  if (digits.empty() || digits[0] == '-' || digits[0] == '+') return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const unsigned long value = std::strtoul(digits.c_str(), &end, 0);
  if (errno != 0 || end != digits.c_str() + digits.size() || value > 0xFFFF) return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

const char* elementName(std::uint16_t code) {
  switch (code) {
    case OutlineStart: return "start";
    case OutlineEnd: return "end";
    case OutlineLine: return "line";
    case OutlineRun: return "run";
    case OutlineSatinColumn: return "satin-column";
    case OutlineSatinArc: return "satin-arc";
    default: return nullptr;
  }
}

void printGlyph(const OutlineGlyph& glyph) {
  const OutlineRecordHeader& h = glyph.header;
  std::printf("header kind %04x code %04x third %d elements %u box %g %g %g %g origin %g %g\n", h.kind, h.code, h.third,
              h.elementCount, h.left, h.bottom, h.right, h.top, h.originX, h.originY);
  if (!glyph.elements) {
    std::printf("no element list\n");
    return;
  }
  for (const OutlineElement& e : *glyph.elements) {
    if (const char* name = elementName(e.code)) std::printf("%s", name);
    else std::printf("code %04x", e.code);
    std::printf(" second %u", e.second);
    for (std::size_t i = 0; i + 1 < e.xy.size(); i += 2) std::printf(" (%g, %g)", e.xy[i], e.xy[i + 1]);
    std::printf("\n");
  }
}

// True when the export was called; otherwise says why not on standard error.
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

int runTap(const std::filesystem::path& folder, const std::filesystem::path& file) {
  ExplainingLoader loader;
  const PluginBinder binder(folder.string(), &loader);
  StitchList list;
  const std::uint8_t result = PluginCalls::ReadZorvoTap(binder, list, file);
  if (!called(binder, loader, ZV_LIBRARY_ZVTAP, "readZorvoTap")) return ExitNotCalled;
  std::printf("result %u\n", result);
  printItems(list);
  return result != 0 ? 0 : 1;
}

int runFont(const std::filesystem::path& folder, const std::filesystem::path& file, std::uint16_t code,
            std::uint16_t kind, bool compact) {
  ExplainingLoader loader;
  const PluginBinder binder(folder.string(), &loader);
  OutlineGlyph glyph;
  std::int16_t slant = 0;
  const std::uint8_t result = PluginCalls::ReadZorvoEmfFont(binder, glyph, file, code, kind, slant, compact);
  if (!called(binder, loader, ZV_LIBRARY_EMFCODEC, "readZorvoEmfFont")) return ExitNotCalled;
  std::printf("result %u\n", result);
  if (result != static_cast<std::uint8_t>(FontGlyphResult::NotOpened)) std::printf("header value %d\n", slant);
  if (result == static_cast<std::uint8_t>(FontGlyphResult::Read) ||
      result == static_cast<std::uint8_t>(FontGlyphResult::NotFound))
    printGlyph(glyph);
  return result == 0 ? 0 : 1;
}

int runMakeFont(const std::filesystem::path& folder) {
  const OutlineFontBuilder font = sampleFont();
  const OutlineFontBuilder letters = benchGlyphFont(26);
  const std::pair<const char*, Bytes> files[] = {{"sample-font.mnf", font.Full()},
                                                 {"sample-font.mhf", font.Compact()},
                                                 {"letters.mnf", letters.Full()},
                                                 {"letters.mhf", letters.Compact()}};
  for (const auto& [name, bytes] : files) {
    const std::filesystem::path path = folder / name;
    const WriteResult written = writeFileAtomically(path, bytes);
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
  const std::size_t left = arguments.size() - next;
  const std::string_view command = left > 0 ? arguments[next] : std::string_view{};
  if (command == "tap" && left == 2) return runTap(folder, std::filesystem::path(arguments[next + 1]));
  if (command == "font" && (left == 4 || (left == 5 && arguments[next + 4] == "compact"))) {
    const std::optional<std::uint16_t> code = number16(arguments[next + 2]);
    const std::optional<std::uint16_t> kind = number16(arguments[next + 3]);
    if (code && kind)
      return runFont(folder, std::filesystem::path(arguments[next + 1]), *code, *kind, left == 5);
  }
  if (command == "make-font" && left == 2 && !arguments[next + 1].empty())
    return runMakeFont(std::filesystem::path(arguments[next + 1]));
  if (command == "make-bank" && left == 2 && !arguments[next + 1].empty())
    return makeBanks(std::filesystem::path(arguments[next + 1]));

  const std::vector<std::string_view> words(arguments.begin() + static_cast<std::ptrdiff_t>(next), arguments.end());

  ExplainingLoader loader;
  const PluginBinder binder(folder.string(), &loader);
  StitchList list;

  if (words.size() == 4 && words[0] == "bank" && words[2] == "pattern") {
    const std::optional<std::int32_t> index = number(words[3]);
    if (!index) {
      usage(stderr);
      return ExitUsage;
    }
    PatternInfo info;
    const std::uint8_t result = PluginCalls::ReadPattern(binder, list, std::filesystem::path(words[1]), *index, info);
    if (!called(binder, loader, ZV_LIBRARY_PTNCODEC, "readPattern")) return ExitNotCalled;
    std::printf("result %u\n", result);
    if (result == 0)
      std::printf("info records %d colour-changes %d width %d height %d max-x %d max-y %d min-x %d min-y %d\n",
                  info.stitches, info.colorChanges, info.width, info.height, info.maxX, info.maxY, info.minX,
                  info.minY);
    printItems(list);
    return result == 0 ? 0 : 1;
  }

  if (words.size() == 6 && words[0] == "bank" && words[2] == "char") {
    const std::optional<std::int32_t> font = number(words[3]);
    const std::optional<std::int32_t> character = number(words[4]);
    const std::optional<std::int32_t> variant = number(words[5]);
    if (!font || !character || !variant) {
      usage(stderr);
      return ExitUsage;
    }
    CharacterMetrics metrics;
    metrics.variant = *variant;
    const std::uint8_t result =
        PluginCalls::ReadCharacter(binder, list, std::filesystem::path(words[1]), *character, metrics, *font);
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
