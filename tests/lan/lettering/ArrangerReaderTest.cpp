// A design that exists and is not placed because its reader cannot be called: the layout window
// working from a program folder of its own (the real plug-ins the program ships, one of them
// left out or replaced by a fake that the binder refuses), a good design of each kind placed as
// the file list places it, and the box that tells why. A file that the reader refused is told
// apart from a reader that is not there. A real window, offscreen; the boxes recorded.
#include <gtest/gtest.h>

#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lan/lettering/TfrmArranger.h"
#include "tests/lan/lettering/ArrangerProbe.h"
#include "tests/lan/lettering/model/PluginTestSupport.h"
#include "tests/support/RecordingBoxes.h"
#include "tests/support/TempFolder.h"

namespace {

using P = ArrangerProbe;
namespace fs = std::filesystem;

// A program folder as the program ships it (the three plug-ins built with it beside each
// other), less the libraries a case takes out, plus the fakes it puts in.
class ProgramFolder : public FakePluginFolder {
 public:
  ProgramFolder() {
    for (const char* shipped : {"zvTap.so", "ptncodec.so", "emfcodec.so"})
      fs::copy_file(fs::path(ZV_PLUGIN_DIR) / shipped, fsPath() / shipped);
  }
  void remove(const char* library) const { fs::remove(fsPath() / library); }
  void replace(const char* library, const char* fake) const {
    remove(library);
    install(fake, library);
  }
};

// A TAP of the Zorvo form: a zero jump, a stitch of +10 in x (x+9 x+1: 05 00 03), the end.
const std::string GoodTap("\x00\x00\x83\x05\x00\x03\x00\x00\xF3", 9);

std::string sampleDst() { return readBytes(fs::path(ZV_TEST_SOURCE_DIR) / "tests/fixtures/formats/sample.dst"); }

QString missingReader(const char* kind, const char* library) {
  return QString::fromLatin1(kind) + QStringLiteral(" files cannot be read: their reader ") +
         QString::fromLatin1(library) + QStringLiteral(" is not installed.");
}

const QString ReadFailed = QStringLiteral("This file could not be read as a design.");

class ArrangerReader : public ::testing::Test {
 protected:
  // Places `file` from a window using `program` as its program folder; the one box it showed.
  std::vector<formtest::RecordedBox> place(const ProgramFolder& program, const fs::path& file) {
    TfrmArranger window;
    P::plugins_(window) = PluginBinder(program.path());
    window.show();
    boxes.boxes.clear();
    window.PlaceDesignFile(file.string());
    placedLines = P::lineList(window) ? P::lineList(window)->size() : 0;
    P::modified(window) = false;
    return boxes.boxes;
  }

  formtest::RecordedBox warning(const fs::path& file, const QString& why) const {
    return {MessageBoxKind::Icon::Warning, QStringLiteral("Warning"),
            QString::fromStdString(file.string()) + QLatin1Char('\n') + why};
  }

  TempFolder designs;
  formtest::RecordingBoxes boxes;
  std::size_t placedLines = 0;
};

TEST_F(ArrangerReader, AGoodDesignWhoseReaderCannotBeCalledNamesItsKindAndTheMissingReader) {
  writeBytes(designs / "logo.tap", GoodTap);
  writeBytes(designs / "logo.dst", sampleDst());
  writeBytes(designs / "logo.exp", std::string("\x0A\x00\x80\x01\x00\x00", 6));
  writeBytes(designs / "logo.epl", std::string(64, '\0'));
  const QString tapeMissing = missingReader("Zorvo Embroidery (.tap)", "zvTap.so");
  struct Case {
    const char* name;
    std::function<void(const ProgramFolder&)> prepare;
    const char* file;
    QString why;
  };
  const Case cases[] = {
      // No DST, EXP or EPL reader ships with the program.
      {"a DST, as shipped", [](const ProgramFolder&) {}, "logo.dst",
       missingReader("Tajima DST (.dst)", "tajimaDst.so")},
      {"an EXP, as shipped", [](const ProgramFolder&) {}, "logo.exp", missingReader("DOS Expanded (.exp)", "melco.so")},
      {"an EPL, as shipped", [](const ProgramFolder&) {}, "logo.epl",
       missingReader("Zorvo Home (.epl)", "zorvoEmb.so")},
      {"a TAP with its library gone", [](const ProgramFolder& f) { f.remove("zvTap.so"); }, "logo.tap", tapeMissing},
      {"a TAP with a library that does not load",
       [](const ProgramFolder& f) {
         f.remove("zvTap.so");
         writeBytes(f.fsPath() / "zvTap.so", "not a library");
       },
       "logo.tap", tapeMissing},
      {"a TAP with a library without the reader", [](const ProgramFolder& f) { f.replace("zvTap.so", "abionly.so"); },
       "logo.tap", tapeMissing},
      {"a TAP with a library of another interface version",
       [](const ProgramFolder& f) { f.replace("zvTap.so", "otherabi.so"); }, "logo.tap", tapeMissing},
      {"a TAP with a library that does not say its interface version",
       [](const ProgramFolder& f) { f.replace("zvTap.so", "noexports.so"); }, "logo.tap", tapeMissing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramFolder program;
    c.prepare(program);
    EXPECT_EQ(place(program, designs / c.file), (std::vector<formtest::RecordedBox>{warning(designs / c.file, c.why)}));
    EXPECT_EQ(placedLines, 0u);
  }
  // The same TAP is placed once its reader is there.
  ProgramFolder shipped;
  EXPECT_TRUE(place(shipped, designs / "logo.tap").empty());
  EXPECT_EQ(placedLines, 1u);
}

// "Could not be read" is kept for a file that its reader, there and callable, refused.
TEST_F(ArrangerReader, AFileItsReaderRefusedCouldNotBeRead) {
  // Over the 64 MiB every design file is held to; sparse, so it costs no disk.
  const fs::path tooLarge = designs / "huge.tap";
  writeBytes(tooLarge, GoodTap);
  fs::resize_file(tooLarge, 64 * 1024 * 1024 + 1);
  ProgramFolder shipped;
  EXPECT_EQ(place(shipped, tooLarge), (std::vector<formtest::RecordedBox>{warning(tooLarge, ReadFailed)}));

  // A DST reader that answers "not read".
  writeBytes(designs / "logo.dst", sampleDst());
  ProgramFolder withDst;
  withDst.install("tajimaDst.so", "tajimaDst.so");
  withDst.script("result 0\n");
  EXPECT_EQ(place(withDst, designs / "logo.dst"),
            (std::vector<formtest::RecordedBox>{warning(designs / "logo.dst", ReadFailed)}));
  EXPECT_EQ(placedLines, 0u);
}

}  // namespace
