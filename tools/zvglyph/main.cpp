// zvglyph: lays a text out in an outline font as the layout editor does, for looking at the
// stitches by hand. Each character of the text is loaded as an outline-font character (TEmbFont)
// through emfcodec.so and the layout editor's binder, converted with the window's default text
// attributes, and placed after the one before it on a horizontal line (or down a vertical one).
//
//   zvglyph [--folder DIR] FONT --text TEXT [--png OUT] [--height MM] [--vertical] [--lock]
//           [--fill] [--jump] [--jump-to-start]
//                     FONT an outline font (*.mnf full form, *.mhf compact form); each byte of
//                     TEXT is one character code. --height the character height in mm (default
//                     15); --vertical a vertical line (the font's vertical glyphs); --lock lock
//                     stitches at contour starts and ends; --fill satin stitched as fill rows;
//                     --jump satin stitched as jumps; --jump-to-start the move to each contour's
//                     start as a jump. --png draws every character's stitch lines into OUT:
//                     stitches black, jumps thin and grey, each character's box light blue.
//
// "zvplugin make-font DIR" writes fonts to try it on: "letters.mnf" and "letters.mhf" (the letters
// A to Z, each with two satin columns, a satin arc and three runs, at a real font's size) and the
// small "sample-font.mnf" and "sample-font.mhf" ('A' and the blank).
//
// Per character it prints "character C code XXXX kind XXXX", then "metrics top T bottom B width W
// advance A bearing L records N", then the stitch items one a line as zvplugin prints them:
// "colour R G B", "jump DX DY", "stitch DX DY", "end" (an item out of place as "item B0 B1").
// Without --folder the plug-in is loaded from the folder ZORVOLAN is built in.
// Exit status: 0 every character was loaded (and the picture written), 1 a character could not be
// loaded or the picture not written (the reason goes to standard error), 64 a usage error.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QString>
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/formats/StitchList.h"
#include "lan/lettering/model/PluginBinder.h"
#include "lan/lettering/model/TEmbFont.h"

namespace {

constexpr int ExitFailed = 1;
constexpr int ExitUsage = 64;

void usage(std::FILE* to) {
  std::fprintf(to,
               "usage: zvglyph [--folder DIR] FONT --text TEXT [--png OUT] [--height MM] [--vertical]\n"
               "               [--lock] [--fill] [--jump] [--jump-to-start]\n");
}

struct Options {
  std::filesystem::path folder = ZV_PLUGIN_FOLDER;
  std::filesystem::path font;
  std::string text;
  bool hasText = false;
  std::optional<std::filesystem::path> png;
  int height = 15;
  bool vertical = false;
  TDrawParameter parameter;
};

std::optional<int> heightOf(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value <= 0 || value > 1000)
    return std::nullopt;
  return value;
}

// Nothing on a usage error (already reported).
std::optional<Options> parse(const std::vector<std::string_view>& arguments) {
  Options o;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view a = arguments[i];
    const bool hasValue = i + 1 < arguments.size();
    if (a == "--folder" && hasValue && !arguments[i + 1].empty()) {
      std::error_code error;
      o.folder = std::filesystem::absolute(std::filesystem::path(arguments[++i]), error);
      if (error) return std::nullopt;
    } else if (a == "--text" && hasValue) {
      o.text = arguments[++i];
      o.hasText = true;
    } else if (a == "--png" && hasValue && !arguments[i + 1].empty()) {
      o.png = std::filesystem::path(arguments[++i]);
    } else if (a == "--height" && hasValue) {
      const std::optional<int> h = heightOf(arguments[++i]);
      if (!h) return std::nullopt;
      o.height = *h;
    } else if (a == "--vertical") {
      o.vertical = true;
    } else if (a == "--lock") {
      o.parameter.lockStitch = 1;
    } else if (a == "--fill") {
      o.parameter.fillMode = 1;
    } else if (a == "--jump") {
      o.parameter.jumpMode = 1;
    } else if (a == "--jump-to-start") {
      o.parameter.jumpToStart = 1;
    } else if (!a.empty() && a[0] != '-' && o.font.empty()) {
      o.font = std::filesystem::path(a);
    } else {
      return std::nullopt;
    }
  }
  if (o.font.empty() || !o.hasText || o.text.empty()) return std::nullopt;
  return o;
}

void printItems(const StitchList& list) {
  const std::span<const StitchRecord> items = list.Records();
  for (std::size_t i = 0; i < items.size(); ++i) {
    const StitchRecord item = items[i];
    const bool hasNext = i + 1 < items.size();
    if (item.IsEnd()) {
      std::printf("end\n");
    } else if (item.IsColourChange() && hasNext) {
      const StitchRecord rest = items[++i];  // [0x81, B] then [G, R]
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

// Why a character did not load, in words.
std::string failure(int result, const Options& o, const PluginBinder& binder, std::uint16_t code) {
  char character[32];
  if (code > 0x20 && code < 0x7F)
    std::snprintf(character, sizeof character, "'%c' (code %04x)", static_cast<char>(code), code);
  else
    std::snprintf(character, sizeof character, "code %04x", code);
  switch (result) {
    case 1: {
      if (!HasExtension(o.font.string(), "mnf") && !HasExtension(o.font.string(), "mhf"))
        return o.font.string() + " is not an outline font (*.mnf or *.mhf)";
      std::error_code ignored;
      if (!std::filesystem::is_regular_file(o.font, ignored)) return o.font.string() + ": no such font file";
      const std::optional<std::string> library = binder.LibraryPath(ZV_LIBRARY_EMFCODEC);
      if (!library || !std::filesystem::exists(*library, ignored))
        return "no outline plug-in " + library.value_or(std::string(ZV_LIBRARY_EMFCODEC)) + " in " +
               binder.Folder();
      return o.font.string() + ": the font could not be read through " + *library;
    }
    case 2:
      return o.font.string() + " has no glyph of " + character + (o.vertical ? " for vertical lines" : "");
    case 3: return o.font.string() + ": the record of " + character + " is damaged";
    default:
      return o.font.string() + ": " + character + " not loaded (result " + std::to_string(result) + ")";
  }
}

// One character's stitch lines, walked from its start point: each segment and whether it is a jump.
struct Segment {
  QPointF from;
  QPointF to;
  bool jump = false;
};

void collectSegments(const TEmbFont& f, std::vector<Segment>& out) {
  const LayoutPoint start = f.GetRotatedStart();
  double x = start.x;
  double y = start.y;
  const std::span<const StitchRecord> items = f.Stitches().Records();
  for (std::size_t i = 0; i < items.size(); ++i) {
    const StitchRecord item = items[i];
    bool jump = false;
    StitchRecord move = item;
    if (item.IsColourChange()) {
      ++i;
      continue;
    }
    if (item.IsJumpMarker()) {
      if (i + 1 >= items.size() || !items[i + 1].IsMove()) continue;
      move = items[++i];
      jump = true;
    } else if (!item.IsMove()) {
      continue;
    }
    const QPointF from(x, y);
    x += move.Dx();
    y -= move.Dy();
    out.push_back(Segment{from, QPointF(x, y), jump});
  }
}

bool drawPng(const std::filesystem::path& path, const std::vector<std::unique_ptr<TEmbFont>>& characters) {
  std::vector<Segment> segments;
  // QRectF::united passes over rectangles of no size, so the extremes are kept by hand.
  double left = 0, top = 0, right = 0, bottom = 0;
  bool any = false;
  const auto take = [&](const QPointF& p) {
    left = any ? std::min(left, p.x()) : p.x();
    right = any ? std::max(right, p.x()) : p.x();
    top = any ? std::min(top, p.y()) : p.y();
    bottom = any ? std::max(bottom, p.y()) : p.y();
    any = true;
  };
  for (const auto& c : characters) {
    collectSegments(*c, segments);
    const LayoutRect& box = c->GetBox();
    take(QPointF(box.left, box.top));
    take(QPointF(box.right, box.bottom));
  }
  for (const Segment& s : segments) {
    take(s.from);
    take(s.to);
  }
  // About 4 pixels a layout unit (0.1 mm), at most 2400 pixels across either way.
  const QRectF bounds(QPointF(left, top), QPointF(right, bottom));
  const double extent = std::max({bounds.width(), bounds.height(), 1.0});
  const double zoom = std::min(4.0, 2400.0 / extent);
  const int margin = 20;
  QImage image(static_cast<int>(bounds.width() * zoom) + 2 * margin + 1,
               static_cast<int>(bounds.height() * zoom) + 2 * margin + 1, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(margin - bounds.left() * zoom, margin - bounds.top() * zoom);
    painter.scale(zoom, zoom);
    painter.setPen(QPen(QColor(170, 200, 255), 0));
    for (const auto& c : characters) {
      const LayoutRect& box = c->GetBox();
      painter.drawRect(QRectF(box.left, box.top, box.right - box.left, box.bottom - box.top));
    }
    const QPen jumpPen(QColor(160, 160, 160), 0, Qt::DashLine);
    const QPen stitchPen(Qt::black, 1.5 / zoom);
    for (const Segment& s : segments) {
      painter.setPen(s.jump ? jumpPen : stitchPen);
      painter.drawLine(s.from, s.to);
    }
  }
  return image.save(QString::fromStdString(path.string()), "PNG");
}

int run(const Options& o) {
  const PluginBinder binder(o.folder.string());
  const int mode = o.vertical ? VerticalMode : HorizontalMode;
  FontCharacterSpec characterSpec;
  characterSpec.parameter = o.parameter;
  characterSpec.parameter.scale = o.height * 10.0 / 1400.0;
  std::vector<std::unique_ptr<TEmbFont>> characters;
  LayoutPoint pen{0, 0};
  for (const char byte : o.text) {
    characterSpec.code = static_cast<unsigned char>(byte);
    auto c = std::make_unique<TEmbFont>(o.font.string(), pen, 2, characterSpec);
    const int result = c->Load(binder, mode);
    if (result != 0) {
      std::fprintf(stderr, "zvglyph: %s\n", failure(result, o, binder, characterSpec.code).c_str());
      return ExitFailed;
    }
    pen = c->Place(pen.x, pen.y, mode);
    c->UpdateBox(mode);
    std::printf("character %c code %04x kind %04x\n", byte, characterSpec.code, c->GetFontKind());
    std::printf("metrics top %d bottom %d width %d advance %d bearing %d records %d\n", c->GetTop(),
                c->GetBottom(), c->GetWidth(), c->GetAdvance(), c->GetLeftBearing(), c->GetRecordCount());
    printItems(c->Stitches());
    characters.push_back(std::move(c));
  }
  if (o.png && !drawPng(*o.png, characters)) {
    std::fprintf(stderr, "zvglyph: %s: the picture could not be written\n", o.png->c_str());
    return ExitFailed;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  if (!arguments.empty() && (arguments[0] == "--help" || arguments[0] == "-h")) {
    usage(stdout);
    return 0;
  }
  const std::optional<Options> options = parse(arguments);
  if (!options) {
    usage(stderr);
    return ExitUsage;
  }
  return run(*options);
}
