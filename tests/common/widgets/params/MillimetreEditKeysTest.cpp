// The millimetre edits of both programs typed into key by key: a value clamped at its limit
// stays there, whatever the next keys are.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "common/formats/ParameterModels.h"
#include "common/widgets/FrameOutDistances.h"
#include "common/widgets/params/ParameterWidgets.h"
#include "common/widgets/params/RepeatControls.h"

namespace {

struct Typing {
  const char* keys;
  std::vector<const char*> shown;  // the edit's text after each key
  std::int32_t tenths;              // the value the dialog holds at the end
};

// From the rule of the edits: a number is taken truncated to tenths; beyond +-999.9 it is
// clamped and shown as the limit; a key that makes a clamped edit's text no number is refused.
const std::vector<Typing> Typings{
    {"1234.5", {"1", "12", "123", "999.9", "999.9", "999.95"}, 9999},
    {"-99999", {"-", "-9", "-99", "-999", "-999.9", "-999.99"}, -9999},
    {"12.34", {"1", "12", "12.", "12.3", "12.34"}, 123},
    {"999.95", {"9", "99", "999", "999.", "999.9", "999.95"}, 9999},
    {"1234x5", {"1", "12", "123", "999.9", "999.9", "999.95"}, 9999},
    {"-1000-7", {"-", "-1", "-10", "-100", "-999.9", "-999.9", "-999.97"}, -9999},
};

// One edit of a dialog, with the value the dialog keeps behind it.
struct EditUnderTest {
  const char* name;
  QLineEdit* edit;
  std::function<std::int32_t()> value;
};

void typeEach(const EditUnderTest& under) {
  for (const Typing& typing : Typings) {
    SCOPED_TRACE(std::string(under.name) + " typing " + typing.keys);
    under.edit->clear();
    under.edit->setFocus();
    const std::string keys = typing.keys;
    std::string before;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      QTest::keyClick(under.edit, keys[i]);
      // An edit that holds fewer characters than the text would have keeps its text.
      std::string expected = typing.shown[i];
      if (expected.size() > static_cast<std::size_t>(under.edit->maxLength())) expected = before;
      EXPECT_EQ(under.edit->text().toStdString(), expected) << "after key " << i + 1;
      before = expected;
    }
    EXPECT_EQ(under.value(), typing.tenths);
  }
}

}  // namespace

TEST(MillimetreEditKeys, OffsetEditsOfBothProgramsKeepAClampedValue) {
  QWidget form;
  OffsetValues values;
  auto* x = new QLineEdit(&form);
  auto* y = new QLineEdit(&form);
  connectOffsetEdits(&form, x, y, values, [] {});
  form.show();
  typeEach({"offset X", x, [&values] { return values.Offset(Axis::X); }});
  typeEach({"offset Y", y, [&values] { return values.Offset(Axis::Y); }});
}

TEST(MillimetreEditKeys, RepeatSpacingEditsKeepAClampedValue) {
  QWidget form;
  RepeatValues start;
  start.SetPieces(Axis::X, 2);
  start.SetPieces(Axis::Y, 2);
  RepeatControls controls(&form, start);
  form.show();
  typeEach({"space X", controls.edSpaceX, [&controls] { return controls.values().Space(Axis::X); }});
  typeEach({"space Y", controls.edSpaceY, [&controls] { return controls.values().Space(Axis::Y); }});
}

TEST(MillimetreEditKeys, FrameOutDistancesKeepAClampedValue) {
  FrameOutDistances distances;
  distances.show();
  typeEach({"frame out X", distances.edFrmoutX, [&distances] { return distances.X(); }});
  typeEach({"frame out Y", distances.edFrmoutY, [&distances] { return distances.Y(); }});
}
