// Edit actions and the undo history. The history alone is tested with actions that count their
// destruction; the actions are undone and redone on real lines, the window's way: the action is
// made and filled right before the change, pushed after it, and the window's Undo and Redo ask
// the history first and then revert or repeat the action on its list of lines. Designs are TAP
// files in a temporary folder loaded through the real zvTap.so wherever loading matters (adding,
// putting a removed object back, a file that went, the random runs); stub objects of chosen sizes
// elsewhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "lan/lettering/model/PluginBinder.h"
#include "lan/lettering/model/TBaseLine.h"
#include "lan/lettering/model/TEditActionEmb.h"
#include "lan/lettering/model/TEmbLines.h"
#include "lan/lettering/model/TUdoRdo.h"
#include "tests/lan/lettering/model/LineTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tools/samplefiles/OutlineFontBuilder.h"

namespace {

// ---- the history on its own

const LayoutLines NoLines;

// An action that notes its number when it is destroyed.
class CountedAction : public TEditActionEmb {
 public:
  // The base gets no line and the shared empty NoLines list, so this action is tied to no line.
  // The destroyed vector is held by reference and must outlive every action, which is why each
  // test declares it before the history.
  CountedAction(int number, std::vector<int>& destroyed)
      : TEditActionEmb(nullptr, NoLines), number_(number), destroyed_(destroyed) {}
  // Each destruction appends this action's number, so the vector records the order in which the
  // history let its actions go.
  ~CountedAction() override { destroyed_.push_back(number_); }
  int number() const { return number_; }

 private:
  int number_;
  std::vector<int>& destroyed_;
};

// dynamic_cast of a null pointer gives null, so an empty Undo or Redo gives -1 here instead of
// crashing. Any comparison with a real number then fails visibly.
int numberOf(const TEditActionEmb* action) {
  const auto* counted = dynamic_cast<const CountedAction*>(action);
  return counted ? counted->number() : -1;
}

// Both ends are inclusive: (1, 2) pushes two actions numbered 1 and 2, and (3, 3) pushes one.
void pushNumbered(TUdoRdo& history, int from, int to, std::vector<int>& destroyed) {
  for (int n = from; n <= to; ++n) history.Push(std::make_unique<CountedAction>(n, destroyed));
}

// Takes a copy and sorts it, so a check compares only which actions went and not the order in
// which the history freed them.
std::vector<int> sorted(std::vector<int> numbers) {
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

// With room for 20, push n drops action n - 20 once n reaches 20. After push 19 nothing has gone,
// and after push 22 the expected list is {0, 1, 2}, oldest first.
TEST(History, TwentyOfTwentyFivePushesAreKeptAndTheOldestFiveDestroyedOneByOne) {
  std::vector<int> destroyed;
  {
    // The inner scope ends the history's life before the last check, so its destructor has run
    // when all 25 are counted.
    TUdoRdo history(20);
    for (int n = 0; n < 25; ++n) {
      history.Push(std::make_unique<CountedAction>(n, destroyed));
      std::vector<int> expected;
      // For n below 20 the bound n - 20 is negative and the expected list stays empty.
      for (int gone = 0; gone <= n - 20; ++gone) expected.push_back(gone);
      EXPECT_EQ(destroyed, expected) << "after push " << n;
    }
    EXPECT_EQ(history.UndoCount(), 20);
    // Undo hands back the newest first, so the twenty kept come out as 24 down to 5.
    for (int n = 24; n >= 5; --n) EXPECT_EQ(numberOf(history.Undo()), n);
    EXPECT_EQ(history.Undo(), nullptr);
    EXPECT_EQ(history.UndoCount(), 0);
    EXPECT_EQ(history.RedoCount(), 20);
    // Undoing moves actions to the redo side and destroys none: only the five dropped by the
    // pushes are gone.
    EXPECT_EQ(destroyed.size(), 5u);
  }
  // The history destroys what it still holds, on the redo side too.
  std::vector<int> all(25);
  for (int n = 0; n < 25; ++n) all[n] = n;
  // 5 dropped by the pushes plus 20 freed from the redo side by the destructor make all 25.
  EXPECT_EQ(sorted(destroyed), all);
}

TEST(History, ACapacityBelowOneCountsAsOne) {
  // Each of 1, 0 and -7 must give a history that keeps exactly one action, so the second push
  // drops the first.
  for (const int capacity : {1, 0, -7}) {
    SCOPED_TRACE(capacity);
    std::vector<int> destroyed;
    TUdoRdo history(capacity);
    EXPECT_EQ(history.Capacity(), 1);
    // Pushing 1 then 2 into a history of one drops 1 at once, and 2 is the only action left to
    // undo.
    pushNumbered(history, 1, 2, destroyed);
    EXPECT_EQ(destroyed, std::vector<int>{1});
    EXPECT_EQ(numberOf(history.Undo()), 2);
    EXPECT_EQ(history.Undo(), nullptr);
  }
}

TEST(History, APushAfterUndoDestroysTheRedoSide) {
  std::vector<int> destroyed;
  TUdoRdo history(20);
  // Three actions numbered 0 to 2 go on the undo side, and the two newest are then moved to the
  // redo side.
  pushNumbered(history, 0, 2, destroyed);
  EXPECT_EQ(numberOf(history.Undo()), 2);
  EXPECT_EQ(numberOf(history.Undo()), 1);
  EXPECT_EQ(history.RedoCount(), 2);
  // A new push after undos empties the redo side, destroying 1 and 2, and leaves 0 under the new
  // 3.
  pushNumbered(history, 3, 3, destroyed);
  EXPECT_EQ(sorted(destroyed), (std::vector<int>{1, 2}));
  EXPECT_FALSE(history.CanRedo());
  EXPECT_EQ(history.Redo(), nullptr);
  EXPECT_EQ(history.RedoCount(), 0);
  EXPECT_EQ(numberOf(history.Undo()), 3);
  EXPECT_EQ(numberOf(history.Undo()), 0);
  EXPECT_EQ(history.Undo(), nullptr);
}

// Undo and Redo return the very pointer the history holds. Moving an action between the two sides
// neither copies nor destroys it, so the same object comes back each time.
TEST(History, UndoRedoAndUndoAgainGiveTheSameActionAndRedoGoesBackInOrder) {
  std::vector<int> destroyed;
  TUdoRdo history(20);
  pushNumbered(history, 0, 1, destroyed);
  const TEditActionEmb* first = history.Undo();
  EXPECT_EQ(numberOf(first), 1);
  EXPECT_EQ(history.Redo(), first);
  EXPECT_EQ(history.Undo(), first);
  EXPECT_EQ(numberOf(history.Undo()), 0);
  EXPECT_EQ(numberOf(history.Redo()), 0);
  // Redo replays in the order the actions were first pushed: 0 first, then 1.
  EXPECT_EQ(numberOf(history.Redo()), 1);
  EXPECT_EQ(history.Redo(), nullptr);
  EXPECT_EQ(history.UndoCount(), 2);
  // Every move between the sides has kept all actions alive.
  EXPECT_TRUE(destroyed.empty());
}

TEST(History, AskingWhetherItCanUndoOrRedoChangesNothing) {
  std::vector<int> destroyed;
  TUdoRdo history(20);
  // On an empty history the queries are false, Undo and Redo give null, and both counts stay 0.
  EXPECT_FALSE(history.CanUndo());
  EXPECT_FALSE(history.CanRedo());
  EXPECT_EQ(history.Undo(), nullptr);
  EXPECT_EQ(history.Redo(), nullptr);
  EXPECT_EQ(history.UndoCount(), 0);
  EXPECT_EQ(history.RedoCount(), 0);

  pushNumbered(history, 0, 1, destroyed);
  EXPECT_EQ(numberOf(history.Undo()), 1);
  // Asking three times in a row gives the same answer, and the counts checked next show the
  // queries moved nothing.
  for (int asked = 0; asked < 3; ++asked) {
    EXPECT_TRUE(history.CanUndo());
    EXPECT_TRUE(history.CanRedo());
  }
  EXPECT_EQ(history.UndoCount(), 1);
  EXPECT_EQ(history.RedoCount(), 1);
  EXPECT_EQ(numberOf(history.Undo()), 0);
  EXPECT_FALSE(history.CanUndo());
  EXPECT_FALSE(history.CanUndo());
  EXPECT_EQ(numberOf(history.Redo()), 0);
}

// ---- actions on real lines

// TAP designs, 3-byte records with the x digits in the low nibbles and the y digits in the high
// ones (a zero jump first, the end last).
// Right 100 (09 04 07: 1 - 9 + 27 + 81), up 60 (20 50 23: 9 - 3 - 27 + 81), left 100: 100 x 60.
const std::string WideDesign(
    "\x00\x00\x83"
    "\x09\x04\x07"
    "\x20\x50\x23"
    "\x06\x08\x0B"
    "\x00\x00\xF3",
    15);
// Right 40 (05 05 03: 1 + 9 + 3 + 27), up 20 (50 A0 03: -1 - 9 + 3 + 27): 40 x 20.
const std::string SmallDesign(
    "\x00\x00\x83"
    "\x05\x05\x03"
    "\x50\xA0\x03"
    "\x00\x00\xF3",
    12);

// An object of stub sizes (a font character unless told) that keeps the attributes it is given
// and counts the gifts.
class AttributeStub : public StubObject {
 public:
  // kind defaults to a font character, so a line treats the stub as a character unless a design
  // kind is passed. The given attributes are copied and kept.
  explicit AttributeStub(const TDrawParameter& attributes, int kind = FontCharacterKind)
      : StubObject(StubSizes{.kind = kind, .colour = 0x00112233u}), attributes_(attributes) {}
  // Replaces the kept attributes and counts each call in gifts. A test can then tell whether the
  // line handed attributes to the object at all, not only what the object ends up holding.
  bool SetDrawParameter(const TDrawParameter& attributes) override {
    attributes_ = attributes;
    ++gifts;
    return true;
  }
  // Returns the kept copy itself, so a caller can change it in place without gifts counting that.
  TDrawParameter* GetDrawParameter() override { return &attributes_; }
  const TDrawParameter& attributes() const { return attributes_; }
  int gifts = 0;

 private:
  TDrawParameter attributes_;
};

// Default attributes with only the scale set, so two such values differ exactly when their scales
// differ.
TDrawParameter attributesOfScale(double scale) {
  TDrawParameter attributes;
  attributes.scale = scale;
  return attributes;
}

// The names come in the line's own order, so comparing these lists checks both contents and
// positions.
std::vector<std::string> fileNames(const TEmbLines& line) {
  std::vector<std::string> names;
  for (const auto& object : line.Objects()) names.push_back(object->GetFileName());
  return names;
}

class Layout : public ::testing::Test {
 protected:
  // wide.tap and other.tap hold the same bytes, so only their names tell them apart in the order
  // checks. Members are destroyed in reverse order of declaration: history goes first, before the
  // lines its actions point at, and the folder goes last.
  Layout() : plugins(ZV_PLUGIN_DIR) {
    writeBytes(folder / "wide.tap", WideDesign);
    writeBytes(folder / "small.tap", SmallDesign);
    writeBytes(folder / "other.tap", WideDesign);
  }

  std::string design(const std::string& name) const { return (folder / name).string(); }

  TEmbLines& addLine(LayoutPoint centre, int direction = 0, int archStyle = 0, std::int32_t pitch = 10,
                     const TDrawParameter& attributes = TDrawParameter{}) {
    // The line lives on the heap under the list's unique_ptr, so the returned reference stays
    // valid while the vector grows. It becomes invalid only when the line is erased or the list is
    // cleared.
    lines.push_back(
        std::make_unique<TEmbLines>(plugins, direction, archStyle, centre.x, centre.y, pitch, attributes));
    return *lines.back();
  }
  // A line of designs loaded from the named files.
  TEmbLines& addDesignLine(LayoutPoint centre, const std::vector<std::string>& names, int direction = 0) {
    TEmbLines& line = addLine(centre, direction);
    for (const std::string& name : names) {
      // AddObject gives 0 on success. Each object is placed at the line's centre.
      EXPECT_EQ(line.AddObject(design(name), centre.x, centre.y, 2, 0, DesignObject, 0), 0) << name;
    }
    return line;
  }
  // A line of two stubs 100 wide, 50 above and 50 below the axis: total 210 with pitch 10.
  TEmbLines& addStubLine(LayoutPoint centre, int archStyle = 0) {
    TEmbLines& line = addLine(centre, 0, archStyle);
    // InsertLoaded takes ready-made stubs, so no file is read and the sizes are exactly the chosen
    // ones.
    line.InsertLoaded(makeStub({}));
    line.InsertLoaded(makeStub({}));
    return line;
  }

  // The window's way of recording: the action is made on the current line and filled by the
  // caller right before the change.
  std::unique_ptr<TEditActionEmb> actionOn(const TEmbLines* line) {
    // The action is given the line and the whole list, so it can note where the line stands. A
    // line not yet in a one-line list gets position 2, one past the end, counting from 1.
    return std::make_unique<TEditActionEmb>(line, lines);
  }
  // The window's Undo and Redo: the history first, then the action.
  TEmbLines* undo() {
    TEditActionEmb* action = history.Undo();
    // A null action means the history had nothing to give, which returns null just as an action
    // that leaves no line behind does, for example after removing a line or acting on base lines
    // only.
    return action ? action->Undo(plugins, lines, baseLines) : nullptr;
  }
  TEmbLines* redo() {
    TEditActionEmb* action = history.Redo();
    return action ? action->Redo(plugins, lines, baseLines) : nullptr;
  }
  // Removal the window's way: the line goes with its last object.
  void removeRecorded(TEmbLines& line) {
    auto action = actionOn(&line);
    // SetRemove must run before RemoveSelected, while the object to be removed is still in the
    // line for the action to record.
    action->SetRemove(line);
    line.RemoveSelected();
    if (line.GetObjectCount() == 0) {
      // The erase destroys the TEmbLines, so the caller's reference is dangling afterwards. The
      // tests only look at the list after such a removal.
      lines.erase(std::find_if(lines.begin(), lines.end(), [&](const auto& l) { return l.get() == &line; }));
    }
    // Pushed only after the change has been made, which is the window's order.
    history.Push(std::move(action));
  }

  TempFolder folder;
  PluginBinder plugins;
  LayoutLines lines;
  BaseLines baseLines;
  TUdoRdo history{20};
};

// What a line looks like, for the cases of the table below.
struct LineLook {
  LayoutPoint centre;
  LayoutPoint start;
  LayoutRect box;
  int direction;
  int archStyle;
  std::int32_t pitch;
  LayoutPoint archPoint;
  // The angle in radians as the line reports it, compared with a tolerance rather than exactly.
  double angle;
};

::testing::AssertionResult looksLike(const TEmbLines& line, const LineLook& expected) {
  // Every mismatch is collected rather than stopping at the first, so one failure message names
  // all that differ. The angle is allowed 1e-12, and everything else must match exactly.
  std::ostringstream wrong;
  auto point = [](LayoutPoint p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; };
  if (line.GetCentre() != expected.centre) wrong << " centre " << point(line.GetCentre());
  if (line.GetStart() != expected.start) wrong << " start " << point(line.GetStart());
  const LayoutRect& box = line.GetBox();
  if (box != expected.box) {
    wrong << " box (" << box.left << ", " << box.top << ", " << box.right << ", " << box.bottom << ")";
  }
  if (line.GetDirection() != expected.direction) wrong << " direction " << line.GetDirection();
  if (line.GetArchStyle() != expected.archStyle) wrong << " arch style " << line.GetArchStyle();
  if (line.GetPitch() != expected.pitch) wrong << " pitch " << line.GetPitch();
  if (line.GetArchPoint() != expected.archPoint) wrong << " arch point " << point(line.GetArchPoint());
  if (std::abs(line.RotationAngle() - expected.angle) > 1e-12) wrong << " angle " << line.RotationAngle();
  if (wrong.str().empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the line has" << wrong.str();
}

TEST_F(Layout, EachChangeOfALineIsRevertedAndRepeated) {
  // Two stubs 100 wide at (1000, 500), pitch 10: total 210, start 1000 - 105.
  const LineLook straight{{1000, 500}, {895, 500}, {895, 450, 1105, 550}, 0, 0, 10, {1000, 500}, 0.0};
  // Copies straight and applies the change, so each case states only what differs from it.
  auto with = [&](std::function<void(LineLook&)> change) {
    LineLook look = straight;
    change(look);
    return look;
  };
  struct Case {
    const char* name;
    int archStyle;  // of the line at the start
    // The action is filled first and the line changed second, the same order the window uses.
    std::function<void(TEmbLines&, TEditActionEmb&)> recordAndChange;
    LineLook before;
    LineLook after;
  };
  const Case cases[] = {
      {"a move of (10, -5)", 0,
       [](TEmbLines& line, TEditActionEmb& action) {
         action.SetMove(10, -5);
         // The centre, the start, the box and the arch point all shift by the same (10, -5).
         line.Move(10, -5);
       },
       straight, with([](LineLook& l) {
         l.centre = {1010, 495};
         l.start = {905, 495};
         l.box = {905, 445, 1115, 545};
         l.archPoint = {1010, 495};
       })},
      {"direction 0 to 1", 0,
       [](TEmbLines& line, TEditActionEmb& action) {
         // The direction setter is given the old direction, 0, while the line goes to 1.
         action.SetDirection(0);
         line.SetDirection(1);
       },
       straight,
       // Down: heights 100 + 10 + 100, half width 50.
       with([](LineLook& l) {
         l.direction = 1;
         // Going down, the 210 run along y: the start is 500 - 105 = 395, and the box runs from
         // 395 to 605 with half the stub width, 50, on each side.
         l.start = {1000, 395};
         l.box = {950, 395, 1050, 605};
       })},
      {"arch style recorded 1", 0,
       [](TEmbLines& line, TEditActionEmb& action) {
         // The arch style setter is given the new style, unlike the direction setter. The case
         // below, starting at 1, shows that undo still restores the style the line had.
         action.SetArchStyle(1);
         line.SetArchStyle(1);
       },
       straight, with([](LineLook& l) { l.archStyle = 1; })},
      {"arch style recorded 0", 1,
       [](TEmbLines& line, TEditActionEmb& action) {
         action.SetArchStyle(0);
         line.SetArchStyle(0);
       },
       with([](LineLook& l) { l.archStyle = 1; }), straight},
      {"pitch 10 to 25", 0,
       [](TEmbLines& line, TEditActionEmb& action) {
         // The line is passed before SetPitch changes it, while it still has pitch 10.
         action.SetPitch(line, 25);
         line.SetPitch(25);
       },
       // Total 225, half 112.
       straight, with([](LineLook& l) {
         l.pitch = 25;
         // The start is 1000 - 112 = 888 and the box ends at 1000 + 112 = 1112, so integer halving
         // makes the box 224 wide for a total of 225.
         l.start = {888, 500};
         l.box = {888, 450, 1112, 550};
       })},
      {"a bend pointed at (1030, 400)", 0,
       [](TEmbLines& line, TEditActionEmb& action) {
         // The line is passed before its arch point moves. Afterwards the arch point is (1000,
         // 400): the drag's x of 1030 is dropped and only the offset across the axis is kept.
         action.SetBend(line, {1030, 400});
         line.SetArchPoint(1030, 400, true);
       },
       straight, with([](LineLook& l) {
         l.archPoint = {1000, 400};
       })},
      {"a quarter turn dragged from (1100, 500) to (1000, 600)", 0,
       [](TEmbLines& line, TEditActionEmb& action) {
         action.SetRotate({1100, 500}, {1000, 600});
         // Both ends of the drag are recorded, as the line itself receives them.
         line.RotateByDrag({1100, 500}, {1000, 600});
       },
       // atan2(0, 100) - atan2(100, 0).
       straight, with([](LineLook& l) { l.angle = -std::numbers::pi / 2; })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts fresh, with the list cleared and a new history, so the next case's line and
    // action stand alone.
    lines.clear();
    history = TUdoRdo(20);
    TEmbLines& line = addStubLine({1000, 500}, c.archStyle);
    ASSERT_TRUE(looksLike(line, c.before));
    auto action = actionOn(&line);
    c.recordAndChange(line, *action);
    history.Push(std::move(action));
    EXPECT_TRUE(looksLike(line, c.after));
    // Undo, redo and undo again: after a redo the same action must still revert, not only the
    // first time.
    EXPECT_EQ(undo(), &line);
    EXPECT_TRUE(looksLike(line, c.before)) << "after undo";
    EXPECT_EQ(redo(), &line);
    EXPECT_TRUE(looksLike(line, c.after)) << "after redo";
    EXPECT_EQ(undo(), &line);
    EXPECT_TRUE(looksLike(line, c.before)) << "after the second undo";
  }
}

TEST_F(Layout, TheMostNegativeMoveIsUndoneWithinTheLayoutRange) {
  TEmbLines& line = addStubLine({1000, 500});
  auto action = actionOn(&line);
  // Written as -2147483647 - 1 because the literal 2147483648 does not fit an int.
  action->SetMove(-2147483647 - 1, 0);
  line.Move(-2147483647 - 1, 0);
  history.Push(std::move(action));
  // 1000 - 2^31 = -2147482648, which still fits 32 bits.
  ASSERT_EQ(line.GetCentre(), (LayoutPoint{1000 - 2147483647 - 1, 500}));
  // Its opposite does not fit 32 bits: the undo moves by 2147483647, one short.
  EXPECT_EQ(undo(), &line);
  EXPECT_EQ(line.GetCentre(), (LayoutPoint{999, 500}));
  EXPECT_EQ(redo(), &line);
  // The redo moves by the full recorded -2^31 again, so it starts from the 999 the undo left.
  EXPECT_EQ(line.GetCentre(), (LayoutPoint{999 - 2147483647 - 1, 500}));
}

TEST_F(Layout, ABendIsRepeatedOntoTheCrossAxisAndUndoneToTheOldArchPoint) {
  TEmbLines& line = addStubLine({1000, 500});
  auto action = actionOn(&line);
  action->SetBend(line, {1030, 400});
  line.SetArchPoint(1030, 400, true);
  history.Push(std::move(action));
  undo();
  // Undone, the line's arc equals a default LineArc, that of the straight line.
  EXPECT_EQ(line.GetArc(), LineArc{});
  redo();
  // Through (895, 500), (1000, 400), (1105, 500): 105^2 + (500 - cy)^2 = (cy - 400)^2, cy = 505.125.
  EXPECT_EQ(line.GetArc().bulge, 1);
  EXPECT_DOUBLE_EQ(line.GetArc().centreX, 1000.0);
  EXPECT_DOUBLE_EQ(line.GetArc().centreY, 505.125);
  // The radius is the distance from the centre at y 505.125 to the top point at y 400: 505.125 -
  // 400 = 105.125.
  EXPECT_DOUBLE_EQ(line.GetArc().radius, 105.125);
}

TEST_F(Layout, ADrawParameterUndoOnDesignsWithoutASelectionGivesNothingToAnyObject) {
  const TDrawParameter lineAttributes = attributesOfScale(0.2);
  TEmbLines& line = addLine({1000, 500}, 0, 0, 10, lineAttributes);
  const TDrawParameter own = attributesOfScale(0.3);
  // Both objects are stubs of the design kind that keep attributes of scale 0.3, apart from the
  // line's 0.2.
  auto first = std::make_unique<AttributeStub>(own, DesignKind);
  auto second = std::make_unique<AttributeStub>(own, DesignKind);
  const AttributeStub* designs[] = {first.get(), second.get()};
  line.InsertLoaded(std::move(first));
  line.InsertLoaded(std::move(second));
  // Index 0 means nothing is selected. Selected positions count from 1.
  ASSERT_EQ(line.SelectedIndex(), 0);

  FontCharacterSpec newSpec;
  newSpec.parameter = attributesOfScale(0.25);
  newSpec.parameter.widthRatio = 1.5;
  auto action = actionOn(&line);
  // Recorded with the new spec, the new arch point and the new pitch 30, before any of the three
  // changes that follow.
  action->SetDrawParameter(line, newSpec, {1000, 450}, 30);
  line.SetDrawParameter(newSpec, 1.0, 1.0);
  line.SetPitch(30);
  line.SetArchPoint(1000, 450, false);
  history.Push(std::move(action));
  // The line's own attributes took the new spec.
  ASSERT_EQ(line.LineAttributes(), newSpec.parameter);

  EXPECT_EQ(undo(), &line);
  EXPECT_EQ(line.LineAttributes(), lineAttributes);
  EXPECT_EQ(line.GetPitch(), 10);
  EXPECT_EQ(line.GetArchPoint(), (LayoutPoint{1000, 500}));
  EXPECT_EQ(line.GetStart(), (LayoutPoint{895, 500}));
  for (const AttributeStub* design : designs) {
    // The undo restored the line's attributes, pitch and arch point but handed no attributes to
    // either design, so each keeps its own 0.3.
    EXPECT_EQ(design->gifts, 0);
    EXPECT_EQ(design->attributes(), own);
  }

  EXPECT_EQ(redo(), &line);
  EXPECT_EQ(line.LineAttributes(), newSpec.parameter);
  EXPECT_EQ(line.GetPitch(), 30);
  EXPECT_EQ(line.GetArchPoint(), (LayoutPoint{1000, 450}));
  // The redo also hands nothing to the designs.
  for (const AttributeStub* design : designs) EXPECT_EQ(design->gifts, 0);
}

TEST_F(Layout, ADrawParameterUndoGivesFontCharactersTheirOwnAttributesBack) {
  const TDrawParameter lineAttributes = attributesOfScale(0.2);
  const TDrawParameter own1 = attributesOfScale(0.3);
  const TDrawParameter own3 = attributesOfScale(0.4);
  FontCharacterSpec newSpec;
  newSpec.parameter = attributesOfScale(0.5);
  struct Case {
    const char* name;
    int selected;
    // The attributes of characters 1 and 3 and of the line once the change is made.
    TDrawParameter changed1, changed3, changedLine;
  };
  const Case cases[] = {
      {"nothing selected", 0, newSpec.parameter, newSpec.parameter, newSpec.parameter},
      {"the third selected", 3, own1, newSpec.parameter, lineAttributes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lines.clear();
    history = TUdoRdo(20);
    TEmbLines& line = addLine({1000, 500}, 0, 0, 10, lineAttributes);
    auto character1 = std::make_unique<AttributeStub>(own1);
    auto character3 = std::make_unique<AttributeStub>(own3);
    AttributeStub* one = character1.get();
    AttributeStub* three = character3.get();
    // Characters stand at 1 and 3, with a plain design stub between them at 2.
    line.InsertLoaded(std::move(character1));
    line.InsertLoaded(makeStub({}));
    line.InsertLoaded(std::move(character3));
    line.SelectByIndex(c.selected);

    auto action = actionOn(&line);
    // The arch point and pitch 10 are passed as they stand, so only the attributes change.
    action->SetDrawParameter(line, newSpec, line.GetArchPoint(), 10);
    line.SetDrawParameter(newSpec, 1.0, 1.0);
    history.Push(std::move(action));
    ASSERT_EQ(one->attributes(), c.changed1);
    ASSERT_EQ(three->attributes(), c.changed3);
    ASSERT_EQ(line.LineAttributes(), c.changedLine);

    undo();
    // Each character gets its own attributes back, even character 1 in the first case where it had
    // taken the new ones.
    EXPECT_EQ(one->attributes(), own1);
    EXPECT_EQ(three->attributes(), own3);
    EXPECT_EQ(line.LineAttributes(), lineAttributes);
    redo();
    EXPECT_EQ(one->attributes(), c.changed1);
    EXPECT_EQ(three->attributes(), c.changed3);
    EXPECT_EQ(line.LineAttributes(), c.changedLine);
  }
}

TEST_F(Layout, TheOnlyObjectOfTheMiddleLineRemovedComesBackInALineMadeAgainAsTheSecond) {
  const TDrawParameter attributes = attributesOfScale(0.2);
  TEmbLines& first = addDesignLine({1000, 500}, {"wide.tap"});
  TEmbLines& middle = addLine({1000, 1000}, 1, 1, 20, attributes);
  // The middle line goes down, uses arch style 1 and pitch 20, and has attributes of its own.
  ASSERT_EQ(middle.AddObject(design("small.tap"), 1000, 1000, 2, 0, DesignObject, 0), 0);
  // Turned a quarter and bent to the right: what the line had, it has again.
  middle.RotateByDrag({1100, 1000}, {1000, 1100});
  middle.SetArchPoint(1030, 1000, false);
  TEmbLines& third = addDesignLine({1000, 1500}, {"wide.tap"});
  // The box is kept before removal, to compare with the object loaded again from its file.
  const LayoutRect objectBox = middle.Objects().front()->GetBox();

  // Its only object goes, so removeRecorded erases and destroys the middle line.
  removeRecorded(middle);
  ASSERT_EQ(lines.size(), 2u);

  // The undo loads the object again into a newly made line and puts it back at the recorded
  // position, second.
  TEmbLines* again = undo();
  ASSERT_NE(again, nullptr);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].get(), &first);
  EXPECT_EQ(lines[1].get(), again);
  EXPECT_EQ(lines[2].get(), &third);
  EXPECT_EQ(again->GetCentre(), (LayoutPoint{1000, 1000}));
  EXPECT_EQ(again->GetDirection(), 1);
  EXPECT_EQ(again->GetArchStyle(), 1);
  EXPECT_EQ(again->GetPitch(), 20);
  EXPECT_EQ(again->LineAttributes(), attributes);
  EXPECT_EQ(again->GetArchPoint(), (LayoutPoint{1030, 1000}));
  EXPECT_DOUBLE_EQ(again->RotationAngle(), -std::numbers::pi / 2);
  EXPECT_EQ(fileNames(*again), std::vector<std::string>{design("small.tap")});
  EXPECT_EQ(again->Objects().front()->GetBox(), objectBox);

  // The redo removes that line again and returns null, since no line is left for it.
  EXPECT_EQ(redo(), nullptr);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].get(), &first);
  EXPECT_EQ(lines[1].get(), &third);

  // A second undo makes yet another line, so the pointer is taken afresh.
  again = undo();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].get(), again);
  EXPECT_EQ(fileNames(*again), std::vector<std::string>{design("small.tap")});
}

TEST_F(Layout, TheFirstObjectOfANewLineAddedGoesWithItsLineAndComesBackAtTheEnd) {
  TEmbLines& first = addDesignLine({1000, 500}, {"wide.tap"});
  // Placing a design the window's way: line made, action made while the line is not yet in the
  // list, object added, line appended.
  // Down, arch style 1, pitch 25 and attributes of its own: the line made again has them all.
  const TDrawParameter attributes = attributesOfScale(0.2);
  auto made = std::make_unique<TEmbLines>(plugins, 1, 1, 2000, 800, 25, attributes);
  // The action is made on a line that is not yet in the list, so the recorded position is one past
  // the single line.
  auto action = actionOn(made.get());
  EXPECT_EQ(action->GetLinePosition(), 2);
  action->SetAdd(*made, design("wide.tap"), {2000, 800}, 2, 0, DesignObject, 0);
  ASSERT_EQ(made->AddObject(design("wide.tap"), 2000, 800, 2, 0, DesignObject, 0), 0);
  // Pushed before the line is appended, which is the order the window uses.
  history.Push(std::move(action));
  lines.push_back(std::move(made));

  // The undo takes the line's only object and with it the line, so no line is left to return.
  EXPECT_EQ(undo(), nullptr);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].get(), &first);

  // The redo makes a new line at the end of the list, not the object that was appended earlier.
  TEmbLines* again = redo();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].get(), again);
  EXPECT_EQ(lines[0].get(), &first);
  EXPECT_EQ(again->GetCentre(), (LayoutPoint{2000, 800}));
  EXPECT_EQ(again->GetDirection(), 1);
  EXPECT_EQ(again->GetArchStyle(), 1);
  EXPECT_EQ(again->GetPitch(), 25);
  EXPECT_EQ(again->LineAttributes(), attributes);
  EXPECT_EQ(fileNames(*again), std::vector<std::string>{design("wide.tap")});
  // 100 x 60 down the axis: 60 high from (2000, 770), 50 either side.
  EXPECT_EQ(again->GetBox(), (LayoutRect{1950, 770, 2050, 830}));
  EXPECT_EQ(again->Objects().front()->GetBox(), (LayoutRect{1950, 770, 2050, 830}));

  EXPECT_EQ(undo(), nullptr);
  EXPECT_EQ(lines.size(), 1u);
}

TEST_F(Layout, AddsAndRemovalsInsideALineKeepTheirPlaces) {
  struct Case {
    const char* name;
    int selected;
    bool add;  // else a removal
    std::vector<std::string> after;
  };
  // The line holds wide, small, other.
  const Case cases[] = {
      // The new object goes before the selected one.
      {"an add with the second selected", 2, true, {"wide.tap", "wide.tap", "small.tap", "other.tap"}},
      {"an add with nothing selected", 0, true, {"wide.tap", "small.tap", "other.tap", "wide.tap"}},
      {"the first removed", 1, false, {"small.tap", "other.tap"}},
      {"nothing selected: the last removed", 0, false, {"wide.tap", "small.tap"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lines.clear();
    history = TUdoRdo(20);
    // The line starts with the names wide, small, other, in that order.
    TEmbLines& line = addDesignLine({3000, 3000}, {"wide.tap", "small.tap", "other.tap"});
    const std::vector<std::string> before = fileNames(line);
    std::vector<std::string> after;
    for (const std::string& name : c.after) after.push_back(design(name));

    line.SelectByIndex(c.selected);
    if (c.add) {
      auto action = actionOn(&line);
      // The place in the line comes from the selection, as the expected lists show, while the
      // point passed is (0, 0).
      action->SetAdd(line, design("wide.tap"), {0, 0}, 2, 0, DesignObject, 0);
      ASSERT_EQ(line.AddObject(design("wide.tap"), 0, 0, 2, 0, DesignObject, 0), 0);
      history.Push(std::move(action));
    } else {
      removeRecorded(line);
    }
    ASSERT_EQ(fileNames(line), after);
    EXPECT_EQ(undo(), &line);
    EXPECT_EQ(fileNames(line), before);
    EXPECT_EQ(redo(), &line);
    EXPECT_EQ(fileNames(line), after);
    // No case removes a line's last object, so the single line stays throughout.
    EXPECT_EQ(lines.size(), 1u);
  }
}

std::vector<ColorRef> coloursOf(const TEmbLines& line) {
  std::vector<ColorRef> colours;
  for (const auto& object : line.Objects()) colours.push_back(object->GetColor());
  return colours;
}

TEST_F(Layout, AColourChangeIsRevertedAndRepeated) {
  struct Case {
    const char* name;
    int selected;
    std::vector<ColorRef> changed;
  };
  // Two characters and a design between them; a design keeps its colour.
  const Case cases[] = {
      {"nothing selected", 0, {0x00C0FFEEu, 0x80000000u, 0x00C0FFEEu}},
      {"the third selected", 3, {0x000000FFu, 0x80000000u, 0x00C0FFEEu}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lines.clear();
    history = TUdoRdo(20);
    TEmbLines& line = addLine({1000, 500});
    line.InsertLoaded(makeStub({.kind = FontCharacterKind, .colour = 0x000000FFu}));
    line.InsertLoaded(makeStub({}));
    line.InsertLoaded(makeStub({.kind = FontCharacterKind, .colour = 0x0000FF00u}));
    const std::vector<ColorRef> before = coloursOf(line);
    line.SelectByIndex(c.selected);
    auto action = actionOn(&line);
    // The line is passed before SetColor, while each object still has its old colour.
    action->SetColor(line, 0x00C0FFEEu);
    line.SetColor(0x00C0FFEEu);
    history.Push(std::move(action));
    ASSERT_EQ(coloursOf(line), c.changed);
    EXPECT_EQ(undo(), &line);
    EXPECT_EQ(coloursOf(line), before);
    // The selection moved in the meantime: the redo still colours what the change coloured.
    line.SelectByIndex(c.selected == 0 ? 1 : 0);
    EXPECT_EQ(redo(), &line);
    EXPECT_EQ(coloursOf(line), c.changed);
    EXPECT_EQ(undo(), &line);
    EXPECT_EQ(coloursOf(line), before);
  }
}

// Outline-font characters of the sample font ('A' for horizontal lines), read through the real
// emfcodec.so.
class FontLayout : public Layout {
 protected:
  FontLayout() {
    // The same font bytes are written under two names, so a font file change shows only in the
    // file names.
    const Bytes bytes = sampleFont().Full();
    for (const char* name : {"first.mnf", "second.mnf"})
      writeBytes(folder / name, std::string(bytes.begin(), bytes.end()));
  }
  static FontCharacterSpec letterA() {
    FontCharacterSpec characterSpec;
    characterSpec.code = 'A';
    return characterSpec;
  }
  // Each letter 'A' comes from first.mnf and is placed at the line's centre.
  TEmbLines& addLetterLine(int letters) {
    TEmbLines& line = addLine({1000, 500});
    for (int i = 0; i < letters; ++i) {
      EXPECT_EQ(line.AddFontCharacter(design("first.mnf"), 1000, 500, 2, letterA()), 0);
    }
    return line;
  }
};

TEST_F(FontLayout, ACharacterPutBackTakesItsColourAndNoOtherCharacterDoes) {
  const std::vector<ColorRef> colours{0x000000FFu, 0x0000FF00u, 0x00FF0000u};
  struct Case {
    const char* name;
    int selected;  // the character removed: the selected one, the last without a selection
  };
  for (const Case& c : {Case{"the last, nothing selected", 0}, Case{"the second selected", 2}}) {
    SCOPED_TRACE(c.name);
    lines.clear();
    history = TUdoRdo(20);
    TEmbLines& line = addLetterLine(3);
    // Each character is selected in turn and given its own colour from the list.
    for (int i = 0; i < 3; ++i) {
      line.SelectByIndex(i + 1);
      line.SetColor(colours[static_cast<std::size_t>(i)]);
    }
    // The selected character is the one removed. With 0, nothing is selected and the last one
    // goes.
    line.SelectByIndex(c.selected);
    removeRecorded(line);
    ASSERT_EQ(line.GetObjectCount(), 2);
    EXPECT_EQ(undo(), &line);
    // The character put back has its own colour again, and the others keep theirs, so the whole
    // list matches.
    EXPECT_EQ(coloursOf(line), colours);
    // The selection the line had before the removal is back.
    EXPECT_EQ(line.SelectedIndex(), c.selected);
    EXPECT_EQ(redo(), &line);
    EXPECT_EQ(line.GetObjectCount(), 2);
    EXPECT_EQ(undo(), &line);
    EXPECT_EQ(coloursOf(line), colours);
  }
}

TEST_F(FontLayout, ACharacterAddedWithoutASelectionComesBackLastSelectedWithItsOwnColour) {
  TEmbLines& line = addLetterLine(2);
  line.SelectByIndex(1);
  line.SetColor(0x000000FFu);
  line.SelectByIndex(2);
  line.SetColor(0x00FF0000u);
  // Nothing selected, so the new character goes at the end.
  line.SelectByIndex(0);
  auto action = actionOn(&line);
  action->SetAddFont(line, design("first.mnf"), {1000, 500}, 2, letterA());
  ASSERT_EQ(line.AddFontCharacter(design("first.mnf"), 1000, 500, 2, letterA()), 0);
  history.Push(std::move(action));
  const std::vector<ColorRef> added = coloursOf(line);
  ASSERT_EQ(added.size(), 3u);
  // The new character does not wear the colour the line answered before it came.
  ASSERT_NE(added[2], 0x00FF0000u);

  EXPECT_EQ(undo(), &line);
  // The undo takes away only the added third character.
  EXPECT_EQ(coloursOf(line), (std::vector<ColorRef>{0x000000FFu, 0x00FF0000u}));
  // Put back at the end, selected, in the colour it had.
  EXPECT_EQ(redo(), &line);
  EXPECT_EQ(coloursOf(line), added);
  EXPECT_EQ(line.SelectedIndex(), 3);
}

TEST_F(FontLayout, ALetterLineRemovedComesBackWithTheCharactersAttributes) {
  // A design line comes first, so the letter line is the second in the list.
  addDesignLine({1000, 200}, {"wide.tap"});
  TEmbLines& letters = addLine({1000, 500}, 0, 0, 10, attributesOfScale(0.2));
  FontCharacterSpec characterSpec = letterA();
  // The character's attributes, scale 0.15, differ from the line's 0.2.
  characterSpec.parameter = attributesOfScale(0.15);
  ASSERT_EQ(letters.AddFontCharacter(design("first.mnf"), 1000, 500, 2, characterSpec), 0);
  // Its only character goes, so the line is erased.
  removeRecorded(letters);
  ASSERT_EQ(lines.size(), 1u);
  TEmbLines* again = undo();
  ASSERT_NE(again, nullptr);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].get(), again);
  // A line made for a font character takes the character's attributes.
  EXPECT_EQ(again->LineAttributes(), characterSpec.parameter);
  // The line made again also keeps the character spec itself, attributes included.
  ASSERT_NE(again->GetFontCharacterSpec(), nullptr);
  EXPECT_EQ(*again->GetFontCharacterSpec(), characterSpec);
}

TEST_F(FontLayout, AFontFileChangeIsRevertedAndRepeated) {
  const std::string first = design("first.mnf");
  const std::string second = design("second.mnf");
  struct Case {
    const char* name;
    int selected;
    std::vector<std::string> changed;
  };
  const Case cases[] = {
      {"nothing selected", 0, {second, second}},
      {"the second selected", 2, {first, second}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lines.clear();
    history = TUdoRdo(20);
    TEmbLines& line = addLetterLine(2);
    line.SelectByIndex(c.selected);
    auto action = actionOn(&line);
    // Recorded while the characters are still in first.mnf. ChangeFontFile gives 0 on success.
    action->SetFontFile(line, second);
    ASSERT_EQ(line.ChangeFontFile(second), 0);
    history.Push(std::move(action));
    ASSERT_EQ(fileNames(line), c.changed);
    EXPECT_EQ(undo(), &line);
    EXPECT_EQ(fileNames(line), (std::vector<std::string>{first, first}));
    EXPECT_EQ(redo(), &line);
    EXPECT_EQ(fileNames(line), c.changed);
    EXPECT_EQ(undo(), &line);
    EXPECT_EQ(fileNames(line), (std::vector<std::string>{first, first}));
  }
}

// What the lines of a layout hold, for comparing a layout before and after.
struct ObjectShot {
  // The values an object shows: its file, its box and its angle.
  std::string file;
  LayoutRect box;
  double angle;
};
struct LineShot {
  // The values a line shows, with its objects in line order.
  LayoutPoint centre;
  LayoutPoint archPoint;
  LayoutRect box;
  std::int32_t pitch;
  int direction;
  int archStyle;
  double angle;
  TDrawParameter attributes;
  std::vector<ObjectShot> objects;
};
using LayoutShot = std::vector<LineShot>;

// Copies values out of the lines, so later edits do not change a shot already taken.
LayoutShot shotOf(const LayoutLines& lines) {
  LayoutShot shot;
  for (const auto& line : lines) {
    LineShot l{line->GetCentre(),     line->GetArchPoint(),   line->GetBox(),
               line->GetPitch(),      line->GetDirection(),   line->GetArchStyle(),
               line->RotationAngle(), line->LineAttributes(), {}};
    for (const auto& object : line->Objects()) {
      l.objects.push_back({object->GetFileName(), object->GetBox(), object->GetAngle()});
    }
    shot.push_back(std::move(l));
  }
  return shot;
}

// Angles agree to 1e-9: a turn undone adds the opposite of what it added, which need not give
// the very same double back. Everything else agrees exactly.
::testing::AssertionResult sameLayout(const LayoutShot& got, const LayoutShot& expected) {
  // Lines are compared in order, so a line put back at the wrong place fails even when every line
  // exists.
  if (got.size() != expected.size()) {
    return ::testing::AssertionFailure() << got.size() << " lines, expected " << expected.size();
  }
  for (std::size_t i = 0; i < got.size(); ++i) {
    const LineShot& g = got[i];
    const LineShot& e = expected[i];
    if (g.centre != e.centre || g.archPoint != e.archPoint || g.box != e.box || g.pitch != e.pitch ||
        g.direction != e.direction || g.archStyle != e.archStyle || std::abs(g.angle - e.angle) > 1e-9 ||
        g.attributes != e.attributes) {
      // Reports only the first difference found, numbered from 1.
      return ::testing::AssertionFailure() << "line " << i + 1 << " differs";
    }
    if (g.objects.size() != e.objects.size()) {
      return ::testing::AssertionFailure() << "line " << i + 1 << " holds " << g.objects.size()
                                           << " objects, expected " << e.objects.size();
    }
    for (std::size_t k = 0; k < g.objects.size(); ++k) {
      const ObjectShot& go = g.objects[k];
      const ObjectShot& eo = e.objects[k];
      if (go.file != eo.file || go.box != eo.box || std::abs(go.angle - eo.angle) > 1e-9) {
        return ::testing::AssertionFailure() << "object " << k + 1 << " of line " << i + 1 << " differs";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

TEST_F(Layout, AnActionWhoseLineIsGoneDoesNothing) {
  struct Case {
    const char* name;
    std::function<void(TEmbLines&, TEditActionEmb&)> record;
  };
  const Case cases[] = {
      {"move", [](TEmbLines&, TEditActionEmb& a) { a.SetMove(10, -5); }},
      {"bend",
       [](TEmbLines& l, TEditActionEmb& a) {
         a.SetBend(l, {3000, 2900});
       }},
      {"turn",
       [](TEmbLines&, TEditActionEmb& a) {
         a.SetRotate({3100, 3000}, {3000, 3100});
       }},
      {"pitch", [](TEmbLines& l, TEditActionEmb& a) { a.SetPitch(l, 40); }},
      {"direction", [](TEmbLines&, TEditActionEmb& a) { a.SetDirection(1); }},
      {"arch style", [](TEmbLines&, TEditActionEmb& a) { a.SetArchStyle(1); }},
      {"colour", [](TEmbLines& l, TEditActionEmb& a) { a.SetColor(l, 0x00FF0000u); }},
      {"removal of one of two", [](TEmbLines& l, TEditActionEmb& a) { a.SetRemove(l); }},
      {"add",
       [](TEmbLines& l, TEditActionEmb& a) {
         a.SetAdd(l, "", {0, 0}, 2, 0, DesignObject, 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lines.clear();
    // Three lines of two designs each. The last is the one the action will lose.
    addDesignLine({1000, 1000}, {"wide.tap", "small.tap"});
    addDesignLine({2000, 2000}, {"wide.tap", "small.tap"});
    TEmbLines& gone = addDesignLine({3000, 3000}, {"wide.tap", "small.tap"});
    // Made on the stack and never pushed: Undo and Redo are called on it directly.
    TEditActionEmb action(&gone, lines);
    c.record(gone, action);
    // pop_back destroys the third line after recording, so the action holds a pointer to a line no
    // longer in the list.
    lines.pop_back();
    // The shot is taken after the line has gone, so it shows only the two remaining lines.
    const LayoutShot before = shotOf(lines);
    // Undo and Redo each return null and leave the remaining lines exactly as they were.
    EXPECT_EQ(action.Undo(plugins, lines, baseLines), nullptr);
    EXPECT_TRUE(sameLayout(shotOf(lines), before));
    EXPECT_EQ(action.Redo(plugins, lines, baseLines), nullptr);
    EXPECT_TRUE(sameLayout(shotOf(lines), before));
  }
}

TEST_F(Layout, AnObjectThatNoLongerLoadsLeavesNoEmptyLine) {
  // The only object of the middle line removed, then its file deleted.
  TEmbLines& first = addDesignLine({1000, 500}, {"wide.tap"});
  // gone.tap holds the same bytes as small.tap.
  writeBytes(folder / "gone.tap", SmallDesign);
  TEmbLines& middle = addDesignLine({1000, 1000}, {"gone.tap"});
  TEmbLines& third = addDesignLine({1000, 1500}, {"wide.tap"});
  removeRecorded(middle);
  // Deleted after the removal was recorded, so the undo has to load a file that is missing.
  std::filesystem::remove(folder / "gone.tap");
  // The failed load gives null, and no empty line is put in the middle.
  EXPECT_EQ(undo(), nullptr);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].get(), &first);
  EXPECT_EQ(lines[1].get(), &third);
  // Redone, there is nothing to take.
  EXPECT_EQ(redo(), nullptr);
  EXPECT_EQ(lines.size(), 2u);

  // The first object of a new line, its add undone, its file deleted, the add redone.
  writeBytes(folder / "gone.tap", SmallDesign);
  // Made outside the list, as the window makes a new line.
  auto made = std::make_unique<TEmbLines>(plugins, 0, 0, 2000, 800, 10, TDrawParameter{});
  auto action = actionOn(made.get());
  action->SetAdd(*made, design("gone.tap"), {2000, 800}, 2, 0, DesignObject, 0);
  ASSERT_EQ(made->AddObject(design("gone.tap"), 2000, 800, 2, 0, DesignObject, 0), 0);
  history.Push(std::move(action));
  lines.push_back(std::move(made));
  // The undo removes the new line, and only then is the file deleted.
  EXPECT_EQ(undo(), nullptr);
  std::filesystem::remove(folder / "gone.tap");
  // The redo cannot load the file, so no line is appended.
  EXPECT_EQ(redo(), nullptr);
  EXPECT_EQ(lines.size(), 2u);

  // A removal from a line that stays: the line is left as it is.
  writeBytes(folder / "gone.tap", SmallDesign);
  // Two objects. The checks below show that the removal takes gone.tap, the last one.
  TEmbLines& staying = addDesignLine({3000, 3000}, {"wide.tap", "gone.tap"});
  removeRecorded(staying);
  std::filesystem::remove(folder / "gone.tap");
  // The undo returns the line even though nothing could be put back.
  EXPECT_EQ(undo(), &staying);
  EXPECT_EQ(fileNames(staying), std::vector<std::string>{design("wide.tap")});
  EXPECT_EQ(lines.size(), 3u);
  // The removal redone has nothing of its own to take: the other object stays, and so it does
  // when the put back is tried again.
  EXPECT_EQ(redo(), &staying);
  EXPECT_EQ(fileNames(staying), std::vector<std::string>{design("wide.tap")});
  EXPECT_EQ(undo(), &staying);
  EXPECT_EQ(fileNames(staying), std::vector<std::string>{design("wide.tap")});
  // Once the file is back, the object comes back where it stood and goes again with a redo.
  writeBytes(folder / "gone.tap", SmallDesign);
  // The file is back, but this redo still has nothing of its own to take.
  EXPECT_EQ(redo(), &staying);
  EXPECT_EQ(fileNames(staying), std::vector<std::string>{design("wide.tap")});
  EXPECT_EQ(undo(), &staying);
  // The undo now loads gone.tap and puts it back at the end, where it stood.
  EXPECT_EQ(fileNames(staying), (std::vector<std::string>{design("wide.tap"), design("gone.tap")}));
  EXPECT_EQ(redo(), &staying);
  EXPECT_EQ(fileNames(staying), std::vector<std::string>{design("wide.tap")});
}

TEST_F(Layout, AnAddThatNoLongerLoadsTakesNoOtherObjectWhenUndone) {
  writeBytes(folder / "gone.tap", SmallDesign);
  TEmbLines& line = addDesignLine({1000, 500}, {"wide.tap", "small.tap"});
  // One round with nothing selected and one with the first selected.
  for (const int selected : {0, 1}) {
    SCOPED_TRACE(selected);
    line.SelectByIndex(selected);
    auto action = actionOn(&line);
    action->SetAdd(line, design("gone.tap"), {1000, 500}, 2, 0, DesignObject, 0);
    ASSERT_EQ(line.AddObject(design("gone.tap"), 1000, 500, 2, 0, DesignObject, 0), 0);
    // In the second round this push drops the first round's action from the redo side, so each
    // round reaches only its own action.
    history.Push(std::move(action));
    EXPECT_EQ(undo(), &line);
    std::filesystem::remove(folder / "gone.tap");
    // Redone, the object does not load; undone again, nothing else goes in its place.
    EXPECT_EQ(redo(), &line);
    EXPECT_EQ(undo(), &line);
    EXPECT_EQ(fileNames(line), (std::vector<std::string>{design("wide.tap"), design("small.tap")}));
    // Written back so that the next round can load the file.
    writeBytes(folder / "gone.tap", SmallDesign);
  }
}

// ---- base lines

std::shared_ptr<TBaseLine> straightBaseLine(LayoutPoint from, LayoutPoint to) {
  // Shared, because the list and an attached line both hold the same base line.
  auto baseLine = std::make_shared<TBaseLine>(btLine);
  baseLine->AddPoint(from.x, from.y);
  baseLine->AddPoint(to.x, to.y);
  return baseLine;
}

TEST_F(Layout, AttachingAndDetachingABaseLineAreRevertedAndRepeated) {
  baseLines.push_back(straightBaseLine({900, 300}, {1100, 300}));
  baseLines.push_back(straightBaseLine({800, 700}, {1200, 700}));
  const std::shared_ptr<TBaseLine> second = baseLines[1];
  TEmbLines& line = addStubLine({1000, 500});

  auto attach = actionOn(&line);
  // Recorded with the list before the attach.
  attach->SetAttachBaseLine(*second, baseLines);
  line.AttachBaseLine(second);
  history.Push(std::move(attach));
  // On the base line: centred on the middle of its ends.
  ASSERT_TRUE(line.IsOnBaseLine());
  // (800 + 1200) / 2 = 1000 at y 700.
  ASSERT_EQ(line.GetCentre(), (LayoutPoint{1000, 700}));

  EXPECT_EQ(undo(), &line);
  EXPECT_FALSE(line.IsOnBaseLine());
  EXPECT_EQ(line.GetBaseLine(), nullptr);
  // The base line's own attached flag is cleared by the undo as well.
  EXPECT_FALSE(second->IsAttached());
  EXPECT_EQ(line.GetCentre(), (LayoutPoint{1000, 500}));
  EXPECT_EQ(redo(), &line);
  EXPECT_TRUE(line.IsOnBaseLine());
  EXPECT_EQ(line.GetBaseLine(), second);
  EXPECT_TRUE(second->IsAttached());
  EXPECT_EQ(line.GetCentre(), (LayoutPoint{1000, 700}));

  auto detach = actionOn(&line);
  detach->SetDetachBaseLine(*second, baseLines);
  // The undo of the detach attaches the line again and moves it back to y 700.
  line.DetachBaseLine();
  history.Push(std::move(detach));
  EXPECT_EQ(undo(), &line);
  EXPECT_EQ(line.GetBaseLine(), second);
  EXPECT_EQ(line.GetCentre(), (LayoutPoint{1000, 700}));
  EXPECT_EQ(redo(), &line);
  EXPECT_FALSE(line.IsOnBaseLine());
  EXPECT_EQ(line.GetCentre(), (LayoutPoint{1000, 500}));
}

TEST_F(Layout, ARemovedBaseLineIsPutBackAtItsPlaceAndTakenAgain) {
  auto curve = std::make_shared<TBaseLine>(btCurve);
  // Points with fractions, so a base line put back must keep them exactly, as double values.
  const std::vector<DoublePoint> points{{100.5, 200.25}, {150, 100}, {250, 100}, {300.75, 200}};
  for (const DoublePoint& p : points) curve->AddDoublePoint(p.x, p.y);
  // Set true here, so the flag put back must be true too.
  curve->SetAttached(true);
  baseLines.push_back(straightBaseLine({0, 0}, {100, 0}));
  baseLines.push_back(curve);
  baseLines.push_back(straightBaseLine({0, 50}, {100, 50}));
  const std::shared_ptr<TBaseLine> first = baseLines[0];
  const std::shared_ptr<TBaseLine> third = baseLines[2];

  // Made on no line: the action concerns only the base line list.
  auto action = actionOn(nullptr);
  action->SetRemoveBaseLine(*curve, baseLines);
  // The curve is erased from the list after recording, from its place between the two straight
  // lines.
  baseLines.erase(baseLines.begin() + 1);
  history.Push(std::move(action));

  // Two rounds, so that both undo and redo also work on a base line already put back once.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(undo(), nullptr);  // no line concerned
    ASSERT_EQ(baseLines.size(), 3u);
    EXPECT_EQ(baseLines[0], first);
    EXPECT_EQ(baseLines[2], third);
    // Checked by type, flag and points, not by pointer.
    EXPECT_EQ(baseLines[1]->GetType(), btCurve);
    EXPECT_TRUE(baseLines[1]->IsAttached());
    EXPECT_EQ(baseLines[1]->GetPoints(), points);
    EXPECT_EQ(redo(), nullptr);
    ASSERT_EQ(baseLines.size(), 2u);
    EXPECT_EQ(baseLines[0], first);
    EXPECT_EQ(baseLines[1], third);
  }
}

TEST(BaseLinePosition, CountsFromOneAndGivesTheLengthForABaseLineNotInTheList) {
  BaseLines baseLines{std::make_shared<TBaseLine>(btLine), std::make_shared<TBaseLine>(btCircle)};
  const TBaseLine outside(btLine);
  // Positions count from 1.
  EXPECT_EQ(TEditActionEmb::RecordBaseLinePosition(*baseLines[0], baseLines), 1);
  EXPECT_EQ(TEditActionEmb::RecordBaseLinePosition(*baseLines[1], baseLines), 2);
  // outside has the same type as the first and no points, as the first has, yet it is not found:
  // it gives the list length, 2. An empty list gives 0.
  EXPECT_EQ(TEditActionEmb::RecordBaseLinePosition(outside, baseLines), 2);
  EXPECT_EQ(TEditActionEmb::RecordBaseLinePosition(outside, BaseLines{}), 0);
}

// ---- long random runs

// Each seed is a run of its own from the same starting layout, so that every run stays well
// inside a test's time on a busy machine; together they make as many edits as one long run.
constexpr int RunSteps = 200;
constexpr std::uint32_t RunSeeds[] = {39, 11, 1234, 2024, 31337, 65537, 3, 101, 5150, 90210, 271828, 314159};

class RandomRun : public Layout, public ::testing::WithParamInterface<std::uint32_t> {};

TEST_P(RandomRun, ARandomRunOfEditsUndosAndRedosAlwaysGivesBackTheLayoutItWentFrom) {
  const std::vector<std::string> files{design("wide.tap"), design("small.tap"), design("other.tap")};
  // Room for every action of the run: none is dropped, so shots[n] stays the layout of n.
  TUdoRdo runHistory(RunSteps);
  std::mt19937 random(GetParam());
  // Uniform over 0 to n - 1.
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  auto around = [&](LayoutPoint p, int reach) {
    // Each coordinate moves by an offset from -reach to reach.
    return LayoutPoint{p.x + pick(2 * reach + 1) - reach, p.y + pick(2 * reach + 1) - reach};
  };

  // The starting layout, three lines built directly; all far from the origin so that every
  // coordinate stays positive.
  for (int i = 0; i < 3; ++i) {
    // Centres at x 3000, 4500 and 6000, with directions 0, 1 and 2 and scales 0.1, 0.2 and 0.3.
    TEmbLines& line = addLine({3000 + 1500 * i, 4000}, i % 3, 0, 10, attributesOfScale(0.1 + 0.1 * i));
    ASSERT_EQ(line.AddObject(files[i], 0, 0, 2, 0, DesignObject, 0), 0);
  }
  // shots[n]: the layout with n actions on the undo side (the redo side's beyond).
  std::vector<LayoutShot> shots{shotOf(lines)};
  auto pushed = [&](std::unique_ptr<TEditActionEmb> action) {
    runHistory.Push(std::move(action));
    // The push emptied the redo side, so their shots go too. With 5 undo and 3 redo, the 9 shots
    // become shots[0..5] and the new layout is appended as shots[6].
    shots.resize(static_cast<std::size_t>(runHistory.UndoCount()));
    shots.push_back(shotOf(lines));
  };
  auto undoOne = [&] {
    TEditActionEmb* action = runHistory.Undo();
    action->Undo(plugins, lines, baseLines);
    // Compared with the shot for the new count: undoing from 6 must give shots[5].
    return sameLayout(shotOf(lines), shots[static_cast<std::size_t>(runHistory.UndoCount())]);
  };
  auto redoOne = [&] {
    TEditActionEmb* action = runHistory.Redo();
    action->Redo(plugins, lines, baseLines);
    // A redo raises the count, so going from 5 back to 6 must give shots[6].
    return sameLayout(shotOf(lines), shots[static_cast<std::size_t>(runHistory.UndoCount())]);
  };

  int undos = 0, redos = 0, linesRemoved = 0;
  for (int step = 0; step < RunSteps; ++step) {
    SCOPED_TRACE(step);
    // Below 18, undo if possible. Below 45, redo if possible, so a low roll with nothing to undo
    // falls through to redo. Below 40, an add. Anything left is an edit.
    const int roll = pick(100);
    if (roll < 18 && runHistory.CanUndo()) {
      ASSERT_TRUE(undoOne());
      ++undos;
      continue;
    }
    if (roll < 45 && runHistory.CanRedo()) {
      ASSERT_TRUE(redoOne());
      ++redos;
      continue;
    }
    if (lines.empty() || roll < 40) {
      std::unique_ptr<TEmbLines> made;
      TEmbLines* line = nullptr;
      // A new line when none is left, and otherwise one time in four.
      if (lines.empty() || pick(4) == 0) {
        // Centres from 2000 to 7999, direction 0 to 2, arch style 0 or 1, pitch 0 to 29, scale
        // 0.05 to 0.25.
        made = std::make_unique<TEmbLines>(plugins, pick(3), pick(2), 2000 + pick(6000), 2000 + pick(6000),
                                           pick(30), attributesOfScale(0.05 * (1 + pick(5))));
        line = made.get();
      } else {
        line = lines[static_cast<std::size_t>(pick(static_cast<int>(lines.size())))].get();
        // From 0 to the object count, where 0 means nothing selected and the new object goes at
        // the end.
        line->SelectByIndex(pick(line->GetObjectCount() + 1));
      }
      const std::string& file = files[static_cast<std::size_t>(pick(3))];
      // Every object is added at the line's centre.
      const LayoutPoint at = line->GetCentre();
      // Made before a new line is appended, the window's way.
      auto action = std::make_unique<TEditActionEmb>(line, lines);
      action->SetAdd(*line, file, at, 2, 0, DesignObject, 0);
      ASSERT_EQ(line->AddObject(file, at.x, at.y, 2, 0, DesignObject, 0), 0);
      // A new line joins the list only after its first object is in.
      if (made) lines.push_back(std::move(made));
      pushed(std::move(action));
      continue;
    }
    TEmbLines* line = lines[static_cast<std::size_t>(pick(static_cast<int>(lines.size())))].get();
    auto action = std::make_unique<TEditActionEmb>(line, lines);
    // Seven kinds of edit, each equally likely.
    switch (pick(7)) {
      case 0: {
        line->SelectByIndex(pick(line->GetObjectCount() + 1));
        // Made again after the selection changed, so the action is made right before the removal.
        action = std::make_unique<TEditActionEmb>(line, lines);
        action->SetRemove(*line);
        line->RemoveSelected();
        // Its last object gone, the line is erased and destroyed. The pointer is not used again.
        if (line->GetObjectCount() == 0) {
          lines.erase(
              std::find_if(lines.begin(), lines.end(), [&](const auto& l) { return l.get() == line; }));
          ++linesRemoved;
        }
        break;
      }
      case 1: {
        // Up to 100 in each direction.
        const LayoutPoint d = around({0, 0}, 100);
        action->SetMove(d.x, d.y);
        line->Move(d.x, d.y);
        break;
      }
      case 2: {
        // A point within 300 of the centre on each axis.
        const LayoutPoint p = around(line->GetCentre(), 300);
        action->SetBend(*line, p);
        line->SetArchPoint(p.x, p.y, true);
        break;
      }
      case 3: {
        const LayoutPoint from = around(line->GetCentre(), 200);
        const LayoutPoint to = around(line->GetCentre(), 200);
        action->SetRotate(from, to);
        line->RotateByDrag(from, to);
        break;
      }
      case 4: {
        const int before = line->GetDirection();
        // Always differs from before: from 2 it goes to 0 or 1.
        const int after = (before + 1 + pick(2)) % 3;
        action->SetDirection(before);
        line->SetDirection(after);
        break;
      }
      case 5: {
        // Flips between 1 and 0. As in the table above, the setter is given the new style.
        const int after = line->GetArchStyle() == 1 ? 0 : 1;
        action->SetArchStyle(after);
        line->SetArchStyle(after);
        break;
      }
      default: {
        // From 0 to 40.
        const std::int32_t pitch = pick(41);
        action->SetPitch(*line, pitch);
        line->SetPitch(pitch);
        break;
      }
    }
    pushed(std::move(action));
  }
  // The run did all of it, lines going and coming back included.
  EXPECT_GT(undos, RunSteps / 20);
  EXPECT_GT(redos, RunSteps / 40);
  EXPECT_GT(linesRemoved, RunSteps / 200);
  std::printf("seed %u: %d undos, %d redos, %d lines removed, %d actions held\n", GetParam(), undos, redos,
              linesRemoved, runHistory.UndoCount());

  while (runHistory.CanUndo()) ASSERT_TRUE(undoOne()) << runHistory.UndoCount() << " left to undo";
  // All the way back, it is the starting layout.
  EXPECT_TRUE(sameLayout(shotOf(lines), shots.front()));
  while (runHistory.CanRedo()) ASSERT_TRUE(redoOne()) << runHistory.RedoCount() << " left to redo";
  EXPECT_TRUE(sameLayout(shotOf(lines), shots.back()));
}

INSTANTIATE_TEST_SUITE_P(Layout, RandomRun, ::testing::ValuesIn(RunSeeds),
                         [](const ::testing::TestParamInfo<std::uint32_t>& seed) {
                           // Each case is named after its seed, for example seed39.
                           return "seed" + std::to_string(seed.param);
                         });

}  // namespace
