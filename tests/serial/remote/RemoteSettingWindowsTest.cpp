// zorvolink's remote adjust, repeat and offset dialogs, opened from the panel against the
// simulated machine on a socat pair: what the machine's record shows, the bytes Set sends, the
// waits (fired by hand), a busy machine, emptied edits and replies too short for their fields.
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "common/widgets/params/AdjustControls.h"
#include "common/widgets/params/RepeatControls.h"
#include "common/widgets/remote/TRemoteRepeatForm.h"
#include "common/widgets/remote/ToffsetForm.h"
#include "common/widgets/remote/TremoteAdjustForm.h"
#include "tests/common/protocol/remote/FrameBytes.h"
#include "tests/serial/app/SerialFrameSupport.h"
#include "tests/serial/remote/RemoteDialogLine.h"
#include "tools/simulator/MachineFrames.h"
#include "tools/simulator/SettingRecords.h"

namespace {

using namespace std::chrono_literals;
using framebytes::hex;
using remotetest::RemoteDialogLine;
using serialtest::machineFrame;
using serialtest::RecordedBox;
using serialtest::RecordingBoxes;
using Icon = MessageBoxKind::Icon;

QByteArray bytesOf(const char* text) {
  const Bytes bytes = hex(text);
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

const RecordedBox NotGetData{Icon::Information, QStringLiteral("ERROR"),
                             QStringLiteral("It could not get data.Please try again.")};
const RecordedBox NoData{Icon::Information, QStringLiteral("INFORMATION"), QStringLiteral("No data")};
const RecordedBox Busy{Icon::Information, QStringLiteral("INFORMATION"), QStringLiteral("Machine is busy")};
const RecordedBox DataMissing{Icon::Information, QStringLiteral("ERROR"), QStringLiteral("Data do not exist.")};

class SerialRemoteSettings : public RemoteDialogLine {};

}  // namespace

// The machine's adjust record shows, each value through its track bar's range (a conversion
// beyond 7 checks no button and goes back as it came); Set sends the values in M "PAA" and arms
// the 500 ms wait, whose end changes nothing; the dialog stays open for the next change.
TEST_F(SerialRemoteSettings, AdjustShowsTheRecordAndSetSendsItBack) {
  struct Case {
    const char* record;
    std::vector<const char*> edits;  // scale X, Y, angle, width
    int conversion;                  // the checked button; -1 none
    const char* sent;                // bytes 15 to 22 of the sent frame
  };
  const std::vector<Case> cases{
      {"120:80:-45:-5:6", {"120", "80", "-45", "-0.5"}, 6, "78 00 50 00 D3 FF FB 06"},
      {"300:10:400:20:9", {"200", "50", "359", "1"}, -1, "C8 00 32 00 67 01 0A 09"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    RecordingBoxes boxes;
    ASSERT_FALSE(SettingRecords::setAdjust(machine.profile(), QString::fromLatin1(c.record)));
    const int before = received("PAA");
    bool shown = false;
    runPanel([&](TfrmRemoteMain& panel) {
      whenShown<TremoteAdjustForm>(panel, [&](TremoteAdjustForm& dialog) {
        shown = true;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Remote Adjust"));
        ASSERT_TRUE(linktest::waitFor([&] { return dialog.dataReceived(); }));
        AdjustControls& a = dialog.Controls();
        const std::vector<QLineEdit*> edits{a.edXScale, a.edYScale, a.edAngle, a.edWidth};
        for (std::size_t i = 0; i < edits.size(); ++i) EXPECT_EQ(edits[i]->text(), QLatin1String(c.edits[i])) << i;
        for (int code = 0; code < 8; ++code)
          EXPECT_EQ(dialog.findChild<QRadioButton*>(QStringLiteral("rbConv%1").arg(code))->isChecked(),
                    code == c.conversion)
              << code;
        ASSERT_TRUE(dialog.btnRemoteAdjustSet->isEnabled());

        dialog.btnRemoteAdjustSet->click();
        ASSERT_TRUE(linktest::waitFor([&] { return received("PAA") == before + 1; }));
        EXPECT_EQ(lastReceived("PAA"), bytesOf("55 3C 55 4D 0D 00 50 41 41") + bytesOf(c.sent) + bytesOf("0D 00"));
        auto* wait = startedWith(500ms);
        ASSERT_NE(wait, nullptr);
        ASSERT_TRUE(wait->armed);
        wait->fire();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(dialog.btnRemoteAdjustSet->isEnabled());
      });
      ASSERT_TRUE(panel.tbRemoteAdjust->isEnabled());
      panel.tbRemoteAdjust->trigger();
    });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(boxes.boxes.empty());
    // The machine took the values it was sent.
    EXPECT_EQ(machine.profile().adjust, hex(c.sent));
  }
}

// The repeat record shows (a one-piece axis keeps its spacing, greyed); Set sends M "PKA" with
// the priority as 'x' or 'y', or the machine's other value as it came.
TEST_F(SerialRemoteSettings, RepeatShowsTheRecordAndSetSendsThePriorityLetter) {
  struct Case {
    const char* record;
    std::vector<const char*> edits;  // pieces X, Y, spaces X, Y
    std::optional<bool> priorityY;   // none: neither button
    const char* sent;                // bytes 15 to 21 of the sent frame
  };
  const std::vector<Case> cases{
      {"3:2:120:-50:1", {"3", "2", "12", "-5"}, true, "03 02 78 00 CE FF 79"},
      {"1:1:300:0:0", {"1", "1", "30", "0"}, false, "01 01 2C 01 00 00 78"},
      {"2:2:10:10:2", {"2", "2", "1", "1"}, std::nullopt, "02 02 0A 00 0A 00 02"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    RecordingBoxes boxes;
    ASSERT_FALSE(SettingRecords::setRepeat(machine.profile(), QString::fromLatin1(c.record)));
    const int before = received("PKA");
    runPanel([&](TfrmRemoteMain& panel) {
      whenShown<TRemoteRepeatForm>(panel, [&](TRemoteRepeatForm& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Remote Repeat"));
        ASSERT_TRUE(linktest::waitFor([&] { return dialog.dataReceived(); }));
        RepeatControls& r = dialog.Controls();
        const std::vector<QLineEdit*> edits{r.edPieceX, r.edPieceY, r.edSpaceX, r.edSpaceY};
        for (std::size_t i = 0; i < edits.size(); ++i) EXPECT_EQ(edits[i]->text(), QLatin1String(c.edits[i])) << i;
        EXPECT_EQ(r.edSpaceX->isEnabled(), r.edPieceX->text() != QLatin1String("1"));
        EXPECT_EQ(r.rbPriorityY->isChecked(), c.priorityY == true);
        EXPECT_EQ(r.rbPriorityX->isChecked(), c.priorityY == false);
        dialog.btnRemoteRepeatSet->click();
        ASSERT_TRUE(linktest::waitFor([&] { return received("PKA") == before + 1; }));
        const QByteArray frame = lastReceived("PKA");
        ASSERT_EQ(frame.size(), 24 - 6);
        EXPECT_EQ(frame.left(9), bytesOf("55 3C 55 4D 0C 00 50 4B 41"));
        EXPECT_EQ(frame.mid(9, 7), bytesOf(c.sent));
        EXPECT_EQ(frame.right(2), bytesOf("0D 00"));
        auto* wait = startedWith(500ms);
        ASSERT_NE(wait, nullptr);
        wait->fire();
        EXPECT_TRUE(dialog.isVisible());
      });
      panel.tbRemoteRepeat->trigger();
    });
    EXPECT_TRUE(boxes.boxes.empty());
  }
}

// The offset shows in millimetres (beyond ±999.9 at the limit); Set sends M "POF/" and starts no
// wait; Reset then Set sends zeros.
TEST_F(SerialRemoteSettings, OffsetShowsTheRecordAndSetSendsIt) {
  struct Case {
    const char* record;
    const char* x;
    const char* y;
    const char* sentX;
    const char* sentY;
  };
  const std::vector<Case> cases{
      {"-25:300", "-2.5", "30", "E7 FF", "2C 01"},
      {"12345:-12345", "999.9", "-999.9", "0F 27", "F1 D8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    RecordingBoxes boxes;
    ASSERT_FALSE(SettingRecords::setOffset(machine.profile(), QString::fromLatin1(c.record)));
    const int before = received("POF/");
    runPanel([&](TfrmRemoteMain& panel) {
      whenShown<ToffsetForm>(panel, [&](ToffsetForm& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("OFFSET"));
        ASSERT_TRUE(linktest::waitFor([&] { return dialog.dataReceived(); }));
        EXPECT_EQ(dialog.edOfsX->text(), QLatin1String(c.x));
        EXPECT_EQ(dialog.edOfsY->text(), QLatin1String(c.y));
        const std::size_t starts = timers.starts.size();
        dialog.btnOffsetOk->click();
        ASSERT_TRUE(linktest::waitFor([&] { return received("POF/") == before + 1; }));
        const QByteArray frame = lastReceived("POF/");
        EXPECT_EQ(frame, bytesOf("55 3C 55 4D 0B 00 50 4F 46 2F") + bytesOf(c.sentX) + bytesOf("2F") + bytesOf(c.sentY) +
                             bytesOf("0D 00"));
        EXPECT_EQ(timers.starts.size(), starts) << "no wait after an offset Set";
        dialog.btnOffsetResetClick();
        dialog.btnOffsetOk->click();
        ASSERT_TRUE(linktest::waitFor([&] { return received("POF/") == before + 2; }));
        EXPECT_EQ(lastReceived("POF/").mid(10, 5), bytesOf("00 00 2F 00 00"));
        EXPECT_TRUE(dialog.isVisible());
      });
      panel.tbRemoteOffset->trigger();
    });
    EXPECT_TRUE(boxes.boxes.empty());
  }
}

// Without a reply each dialog shows the defaults with Set and Close off; its 900 ms wait ends
// it with the ERROR box; a reply coming after that reaches nobody.
TEST_F(SerialRemoteSettings, NoReplyClosesTheDialogWhenItsWaitEnds) {
  machine.setSettingsAnswered(false);
  RecordingBoxes boxes;
  runPanel([&](TfrmRemoteMain& panel) {
    bool closed = false;
    whenShown<TremoteAdjustForm>(panel, [&](TremoteAdjustForm& dialog) {
      ASSERT_TRUE(linktest::waitFor([&] { return received("RAD") == 1; }));
      AdjustControls& c = dialog.Controls();
      EXPECT_EQ(c.edXScale->text(), QStringLiteral("100"));
      EXPECT_EQ(c.edYScale->text(), QStringLiteral("100"));
      EXPECT_EQ(c.edAngle->text(), QStringLiteral("0"));
      EXPECT_EQ(c.edWidth->text(), QStringLiteral("0"));
      EXPECT_FALSE(dialog.btnRemoteAdjustSet->isEnabled());
      EXPECT_FALSE(dialog.btnRemoteAdjustRet->isEnabled());
      auto* wait = startedWith(900ms);
      ASSERT_NE(wait, nullptr);
      QPointer<QDialog> open(&dialog);
      wait->fire();
      closed = !open || !open->isVisible();
    });
    panel.tbRemoteAdjust->trigger();
    EXPECT_TRUE(closed);
    // The late reply: the dialog is gone and the panel carries on.
    machine.sendFrame(machineFrame('M', "RAD", hex("78 00 50 00 D3 FF FB 06")));

    for (QAction* opener : {panel.tbRemoteRepeat, panel.tbRemoteOffset}) {
      bool ended = false;
      auto fireWait = [&](QDialog& dialog) {
        auto* wait = startedWith(900ms);
        ASSERT_NE(wait, nullptr);
        QPointer<QDialog> open(&dialog);
        wait->fire();
        ended = !open || !open->isVisible();
      };
      if (opener == panel.tbRemoteRepeat)
        whenShown<TRemoteRepeatForm>(panel, [&](TRemoteRepeatForm& d) {
          RepeatControls& r = d.Controls();
          EXPECT_EQ(r.edPieceX->text(), QStringLiteral("1"));
          EXPECT_EQ(r.edSpaceX->text(), QStringLiteral("0"));
          EXPECT_TRUE(r.rbPriorityX->isChecked());
          fireWait(d);
        });
      else
        whenShown<ToffsetForm>(panel, [&](ToffsetForm& d) {
          EXPECT_EQ(d.edOfsX->text(), QStringLiteral("0"));
          EXPECT_EQ(d.edOfsY->text(), QStringLiteral("0"));
          fireWait(d);
        });
      opener->trigger();
      EXPECT_TRUE(ended) << opener->objectName().toStdString();
    }
  });
  ASSERT_TRUE(linktest::waitFor([&] { return boxes.boxes.size() == 3; }));
  for (const RecordedBox& box : boxes.boxes) EXPECT_EQ(box, NotGetData);
}

// A reply too short for its fields sets nothing: the dialog says so in its no-data box and goes
// on waiting, and takes the whole reply that follows.
TEST_F(SerialRemoteSettings, ShortRepliesAreDropped) {
  machine.setSettingsAnswered(false);
  RecordingBoxes boxes;
  runPanel([&](TfrmRemoteMain& panel) {
    // The status frame sent after a short reply: once the probe has it, the dispatcher has
    // handled the short reply before it.
    QObject probe;
    int statusFrames = 0;
    panel.session()->registerReplies(
        &probe, {RemoteReply::Status}, [&](const FrameView&, const std::vector<PatternListEntry>&) { ++statusFrames; },
        MachineSession::Claim::First);
    struct Case {
      QAction* opener;
      Bytes shortReply;
      Bytes fullReply;
    };
    // "RAD" needs 17 bytes, "RRP" 16, "POF" 15.
    const std::vector<Case> cases{
        {panel.tbRemoteAdjust, machineFrame('M', "RAD", hex("78 00 50 00 D3 FF FB")),
         machineFrame('M', "RAD", hex("78 00 50 00 D3 FF FB 06"))},
        {panel.tbRemoteRepeat, machineFrame('M', "RRP", hex("03 02 78 00 CE FF")),
         machineFrame('M', "RRP", hex("03 02 78 00 CE FF 01"))},
        {panel.tbRemoteOffset, machineFrame('M', "POF", hex("2F E7 FF 2F 2C")),
         machineFrame('M', "POF", hex("2F E7 FF 2F 2C 01"))},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.opener->objectName().toStdString());
      ASSERT_EQ(c.shortReply.size() + 1, c.fullReply.size());
      bool takenShort = true;
      bool takenFull = false;
      auto check = [&](RemoteSettingDialog& dialog, QPushButton* set) {
        const int before = statusFrames;
        machine.sendFrame(c.shortReply);
        machine.sendFrame(MachineFrames::status(machine.profile()));
        ASSERT_TRUE(linktest::waitFor([&] { return statusFrames > before; }));
        takenShort = dialog.dataReceived() || set->isEnabled();
        machine.sendFrame(c.fullReply);
        takenFull = linktest::waitFor([&] { return dialog.dataReceived(); });
      };
      if (c.opener == panel.tbRemoteAdjust)
        whenShown<TremoteAdjustForm>(panel, [&](TremoteAdjustForm& d) { check(d, d.btnRemoteAdjustSet); });
      else if (c.opener == panel.tbRemoteRepeat)
        whenShown<TRemoteRepeatForm>(panel, [&](TRemoteRepeatForm& d) { check(d, d.btnRemoteRepeatSet); });
      else
        whenShown<ToffsetForm>(panel, [&](ToffsetForm& d) { check(d, d.btnOffsetOk); });
      c.opener->trigger();
      EXPECT_FALSE(takenShort);
      EXPECT_TRUE(takenFull);
    }
  });
  ASSERT_TRUE(linktest::waitFor([&] { return boxes.boxes.size() >= 3; }));
  EXPECT_EQ(boxes.boxes.size(), 3u) << "one for each dialog's short reply";
  for (const RecordedBox& box : boxes.boxes) EXPECT_EQ(box, NotGetData);
}

// Set with a busy machine: the refusal, the dialog closes, nothing is sent.
TEST_F(SerialRemoteSettings, BusyMachineAtSetClosesTheDialogWithoutSending) {
  RecordingBoxes boxes;
  runPanel([&](TfrmRemoteMain& panel) {
    for (QAction* opener : {panel.tbRemoteAdjust, panel.tbRemoteRepeat, panel.tbRemoteOffset}) {
      SCOPED_TRACE(opener->objectName().toStdString());
      bool closed = false;
      auto busySet = [&](RemoteSettingDialog& dialog, QPushButton* set) {
        ASSERT_TRUE(linktest::waitFor([&] { return dialog.dataReceived(); }));
        machine.setStateReply("DSM", 0);
        QPointer<QDialog> open(&dialog);
        set->click();
        closed = !open || !open->isVisible();
        machine.setStateReply("DSN", 0);
      };
      if (opener == panel.tbRemoteAdjust)
        whenShown<TremoteAdjustForm>(panel, [&](TremoteAdjustForm& d) { busySet(d, d.btnRemoteAdjustSet); });
      else if (opener == panel.tbRemoteRepeat)
        whenShown<TRemoteRepeatForm>(panel, [&](TRemoteRepeatForm& d) { busySet(d, d.btnRemoteRepeatSet); });
      else
        whenShown<ToffsetForm>(panel, [&](ToffsetForm& d) { busySet(d, d.btnOffsetOk); });
      opener->trigger();
      EXPECT_TRUE(closed);
    }
  });
  EXPECT_EQ(received("PAA") + received("PKA") + received("POF/"), 0);
  EXPECT_EQ(boxes.boxes, (std::vector<RecordedBox>{Busy, Busy, Busy}));
}

// An emptied edit at Set: adjust does nothing, repeat and offset say "No data"; neither asks the
// machine nor sends.
TEST_F(SerialRemoteSettings, EmptiedEditsStopTheSet) {
  RecordingBoxes boxes;
  int askedBefore = 0;
  runPanel([&](TfrmRemoteMain& panel) {
    askedBefore = received("RJ");
    whenShown<TremoteAdjustForm>(panel, [&](TremoteAdjustForm& d) {
      ASSERT_TRUE(linktest::waitFor([&] { return d.dataReceived(); }));
      for (QLineEdit* edit : {d.Controls().edXScale, d.Controls().edWidth}) {
        edit->clear();
        d.btnRemoteAdjustSet->click();
        EXPECT_TRUE(boxes.boxes.empty());
        edit->setText(QStringLiteral("1"));
      }
      d.Controls().edWidth->setText(QStringLiteral("."));
      d.btnRemoteAdjustSet->click();
      EXPECT_TRUE(boxes.boxes.empty());
      EXPECT_TRUE(d.isVisible());
    });
    panel.tbRemoteAdjust->trigger();
    whenShown<TRemoteRepeatForm>(panel, [&](TRemoteRepeatForm& d) {
      ASSERT_TRUE(linktest::waitFor([&] { return d.dataReceived(); }));
      d.Controls().edSpaceX->clear();
      d.btnRemoteRepeatSet->click();
      EXPECT_EQ(boxes.boxes, (std::vector<RecordedBox>{NoData}));
    });
    panel.tbRemoteRepeat->trigger();
    whenShown<ToffsetForm>(panel, [&](ToffsetForm& d) {
      ASSERT_TRUE(linktest::waitFor([&] { return d.dataReceived(); }));
      d.edOfsY->clear();
      d.btnOffsetOk->click();
      EXPECT_EQ(boxes.boxes, (std::vector<RecordedBox>{NoData, NoData}));
    });
    panel.tbRemoteOffset->trigger();
  });
  // Only the openers' ready checks asked the machine.
  EXPECT_EQ(received("RJ") - askedBefore, 3);
  EXPECT_EQ(received("PAA") + received("PKA") + received("POF/"), 0);
}

// Set before the machine's values came (the button is off then; its handler run directly):
// the ready check, then "Data do not exist."; the dialog stays and nothing is sent.
TEST_F(SerialRemoteSettings, SetWithoutTheMachineValuesSaysTheyDoNotExist) {
  machine.setSettingsAnswered(false);
  RecordingBoxes boxes;
  runPanel([&](TfrmRemoteMain& panel) {
    whenShown<TremoteAdjustForm>(panel, [&](TremoteAdjustForm& d) {
      d.btnRemoteAdjustSetClick();
      EXPECT_TRUE(d.isVisible());
    });
    panel.tbRemoteAdjust->trigger();
  });
  EXPECT_EQ(boxes.boxes, (std::vector<RecordedBox>{DataMissing}));
  EXPECT_EQ(received("PAA"), 0);
}
