/*
 * Maps the remote panel's control names to English captions and hints and passes them through the
 * translation layer. Each table entry pairs a translation id, marked with QT_TRID_NOOP so it is
 * collected with the //% source text above it, with the English text given to translatedText as
 * the fallback. Both lookups build the id from the "TfrmRemoteMain." prefix and the control name,
 * then search the table linearly. They differ only on an unknown name: the caption falls back to
 * the name itself and the hint to an empty string.
 */
#include "serial/remote/RemotePanelTexts.h"

#include <QByteArray>

#include <cstring>

#include "common/widgets/Messages.h"

namespace {

// One translatable string: its id and the English text used when no translation replaces it.
struct Text {
  // The full id, including the form prefix and, for hints, the ".Hint" suffix; lookups compare its
  // contents, not its pointer.
  const char* id;
  // Matches the //% source text written above its entry.
  const char* english;
};

// The first matching id wins, so each id must appear only once. The same English text may repeat
// under different ids ("Speed", "Stitches", "Letter"). Trailing and inner spaces, as in " ID    "
// and "Button lock ", are part of the text. Ids ending in ".Name" are reached by passing a name
// with that suffix to remotePanelText.
const Text kTexts[] = {
    //% "Remote main"
    {QT_TRID_NOOP("TfrmRemoteMain.Caption"), "Remote main"},
    //% "MoveMode"
    {QT_TRID_NOOP("TfrmRemoteMain.tbFrmMove"), "MoveMode"},
    //% "Frame operate mode"
    {QT_TRID_NOOP("TfrmRemoteMain.tbFrmMove.Hint"), "Frame operate mode"},
    //% "OperateMode"
    {QT_TRID_NOOP("TfrmRemoteMain.tbOperate"), "OperateMode"},
    //% "Setting mode"
    {QT_TRID_NOOP("TfrmRemoteMain.tbOperate.Hint"), "Setting mode"},
    //% "SpeedMode"
    {QT_TRID_NOOP("TfrmRemoteMain.tbGetSpeed"), "SpeedMode"},
    //% "Speed or Stitches display mode"
    {QT_TRID_NOOP("TfrmRemoteMain.tbGetSpeed.Hint"), "Speed or Stitches display mode"},
    //% "PatternList"
    {QT_TRID_NOOP("TfrmRemoteMain.tbPatternList"), "PatternList"},
    //% "Pattern select"
    {QT_TRID_NOOP("TfrmRemoteMain.tbPatternList.Hint"), "Pattern select"},
    //% "Needle"
    {QT_TRID_NOOP("TfrmRemoteMain.tbRemoteNeedle"), "Needle"},
    //% "Needle select"
    {QT_TRID_NOOP("TfrmRemoteMain.tbRemoteNeedle.Hint"), "Needle select"},
    //% "Adjust"
    {QT_TRID_NOOP("TfrmRemoteMain.tbRemoteAdjust"), "Adjust"},
    //% "Adjustment"
    {QT_TRID_NOOP("TfrmRemoteMain.tbRemoteAdjust.Hint"), "Adjustment"},
    //% "Repeat"
    {QT_TRID_NOOP("TfrmRemoteMain.tbRemoteRepeat"), "Repeat"},
    //% "Repeat setting"
    {QT_TRID_NOOP("TfrmRemoteMain.tbRemoteRepeat.Hint"), "Repeat setting"},
    //% "Offset"
    {QT_TRID_NOOP("TfrmRemoteMain.tbRemoteOffset"), "Offset"},
    //% "Offset"
    {QT_TRID_NOOP("TfrmRemoteMain.tbRemoteOffset.Hint"), "Offset"},
    //% "Frameout"
    {QT_TRID_NOOP("TfrmRemoteMain.tbRemoteFrameout"), "Frameout"},
    //% "Frame out"
    {QT_TRID_NOOP("TfrmRemoteMain.tbRemoteFrameout.Hint"), "Frame out"},
    //% "OriginSet"
    {QT_TRID_NOOP("TfrmRemoteMain.tbRemoteOriginSet"), "OriginSet"},
    //% "Auto Origin setting"
    {QT_TRID_NOOP("TfrmRemoteMain.tbRemoteOriginSet.Hint"), "Auto Origin setting"},
    //% "Local"
    {QT_TRID_NOOP("TfrmRemoteMain.tbRemoteLocal"), "Local"},
    //% "Position setting"
    {QT_TRID_NOOP("TfrmRemoteMain.tbRemoteLocal.Hint"), "Position setting"},
    //% "Direct"
    {QT_TRID_NOOP("TfrmRemoteMain.tbRemoteDirect"), "Direct"},
    //% "Direct frame move"
    {QT_TRID_NOOP("TfrmRemoteMain.tbRemoteDirect.Hint"), "Direct frame move"},
    //% "Create"
    {QT_TRID_NOOP("TfrmRemoteMain.tbRemoteCreate"), "Create"},
    //% "Embroidery setting"
    {QT_TRID_NOOP("TfrmRemoteMain.tbRemoteCreate.Hint"), "Embroidery setting"},
    //% "SpeedShow"
    {QT_TRID_NOOP("TfrmRemoteMain.tbSpeedDisp"), "SpeedShow"},
    //% "Speed"
    {QT_TRID_NOOP("TfrmRemoteMain.tbSpeedDisp.Hint"), "Speed"},
    //% "StitchesShow"
    {QT_TRID_NOOP("TfrmRemoteMain.tbStitchesDisp"), "StitchesShow"},
    //% "Stitches"
    {QT_TRID_NOOP("TfrmRemoteMain.tbStitchesDisp.Hint"), "Stitches"},
    //% "Letter"
    {QT_TRID_NOOP("TfrmRemoteMain.tbLetterEmb"), "Letter"},
    //% "Letter"
    {QT_TRID_NOOP("TfrmRemoteMain.tbLetterEmb.Hint"), "Letter"},
    //% "&Prog"
    {QT_TRID_NOOP("TfrmRemoteMain.Prog1"), "&Prog"},
    //% "&Pattern"
    {QT_TRID_NOOP("TfrmRemoteMain.Pattern1"), "&Pattern"},
    //% "&Needle"
    {QT_TRID_NOOP("TfrmRemoteMain.Needle1"), "&Needle"},
    //% "&Adjust"
    {QT_TRID_NOOP("TfrmRemoteMain.Adjust1"), "&Adjust"},
    //% "&Repeat"
    {QT_TRID_NOOP("TfrmRemoteMain.Repeat1"), "&Repeat"},
    //% "&Offset"
    {QT_TRID_NOOP("TfrmRemoteMain.Offset1"), "&Offset"},
    //% "&Frame out"
    {QT_TRID_NOOP("TfrmRemoteMain.Frameout1"), "&Frame out"},
    //% "&Func"
    {QT_TRID_NOOP("TfrmRemoteMain.Func1"), "&Func"},
    //% "&Locate"
    {QT_TRID_NOOP("TfrmRemoteMain.Locate1"), "&Locate"},
    //% "&Direct"
    {QT_TRID_NOOP("TfrmRemoteMain.Direct1"), "&Direct"},
    //% "&Create"
    {QT_TRID_NOOP("TfrmRemoteMain.Create1"), "&Create"},
    //% "&Origin"
    {QT_TRID_NOOP("TfrmRemoteMain.Origin1"), "&Origin"},
    //% "View"
    {QT_TRID_NOOP("TfrmRemoteMain.View1"), "View"},
    //% "Speed"
    {QT_TRID_NOOP("TfrmRemoteMain.Speed1"), "Speed"},
    //% "Stitches"
    {QT_TRID_NOOP("TfrmRemoteMain.Stitches1"), "Stitches"},
    //% "Pro&duction"
    {QT_TRID_NOOP("TfrmRemoteMain.Production1"), "Pro&duction"},
    //% "&Letter"
    {QT_TRID_NOOP("TfrmRemoteMain.Letter1"), "&Letter"},
    //% "Needle move left"
    {QT_TRID_NOOP("TfrmRemoteMain.spdNeedleLeft.Hint"), "Needle move left"},
    //% "Needle move right"
    {QT_TRID_NOOP("TfrmRemoteMain.spdNeedleRight.Hint"), "Needle move right"},
    //% "Needle number"
    {QT_TRID_NOOP("TfrmRemoteMain.redNeedle.Hint"), "Needle number"},
    //% "Frame back"
    {QT_TRID_NOOP("TfrmRemoteMain.spdBack01.Hint"), "Frame back"},
    //% "Frame back"
    {QT_TRID_NOOP("TfrmRemoteMain.spdBack10.Hint"), "Frame back"},
    //% "Frame back 1 step"
    {QT_TRID_NOOP("TfrmRemoteMain.spdBack01.Name"), "Frame back 1 step"},
    //% "Frame back 10 steps"
    {QT_TRID_NOOP("TfrmRemoteMain.spdBack10.Name"), "Frame back 10 steps"},
    //% "Frame forward 10 steps"
    {QT_TRID_NOOP("TfrmRemoteMain.spdForward10.Name"), "Frame forward 10 steps"},
    //% "Frame forward 1 step"
    {QT_TRID_NOOP("TfrmRemoteMain.spdForward01.Name"), "Frame forward 1 step"},
    //% "Forward  stop"
    {QT_TRID_NOOP("TfrmRemoteMain.spdForwardStop.Hint"), "Forward  stop"},
    //% "Frame forward"
    {QT_TRID_NOOP("TfrmRemoteMain.spdForward10.Hint"), "Frame forward"},
    //% "Frame forward"
    {QT_TRID_NOOP("TfrmRemoteMain.spdForward01.Hint"), "Frame forward"},
    //% "Position return"
    {QT_TRID_NOOP("TfrmRemoteMain.spdPosition.Hint"), "Position return"},
    //% "Return frame to origin"
    {QT_TRID_NOOP("TfrmRemoteMain.spdOrigin.Hint"), "Return frame to origin"},
    //% "Design top"
    {QT_TRID_NOOP("TfrmRemoteMain.spdTop.Hint"), "Design top"},
    //% "Close"
    {QT_TRID_NOOP("TfrmRemoteMain.spdRemoteClose"), "Close"},
    //% "Finish remote mode"
    {QT_TRID_NOOP("TfrmRemoteMain.spdRemoteClose.Hint"), "Finish remote mode"},
    //% "Pattern name"
    {QT_TRID_NOOP("TfrmRemoteMain.edPatternName.Hint"), "Pattern name"},
    //% " ID    "
    {QT_TRID_NOOP("TfrmRemoteMain.lblId"), " ID    "},
    //% "Name"
    {QT_TRID_NOOP("TfrmRemoteMain.lblName"), "Name"},
    //% "Stitches"
    {QT_TRID_NOOP("TfrmRemoteMain.lblStitches"), "Stitches"},
    //% "TOP"
    {QT_TRID_NOOP("TfrmRemoteMain.pnlTopIndi"), "TOP"},
    //% "FRAME OUT"
    {QT_TRID_NOOP("TfrmRemoteMain.pnlFrmoutIndi"), "FRAME OUT"},
    //% "WIDE CAP"
    {QT_TRID_NOOP("TfrmRemoteMain.pnlWideCapModeIndi"), "WIDE CAP"},
    //% "CAP"
    {QT_TRID_NOOP("TfrmRemoteMain.pnlNormalCapModeIndi"), "CAP"},
    //% "CONVERT CAP"
    {QT_TRID_NOOP("TfrmRemoteMain.pnlConvertCapIndi"), "CONVERT CAP"},
    //% "Speed"
    {QT_TRID_NOOP("TfrmRemoteMain.edSpeed.Hint"), "Speed"},
    //% "Stitches"
    {QT_TRID_NOOP("TfrmRemoteMain.edStitches.Hint"), "Stitches"},
    //% "Speed r.p.m."
    {QT_TRID_NOOP("TfrmRemoteMain.redSpeed.Hint"), "Speed r.p.m."},
    //% "New stitches"
    {QT_TRID_NOOP("TfrmRemoteMain.redStitches.Hint"), "New stitches"},
    //% "Button lock"
    {QT_TRID_NOOP("TfrmRemoteMain.spdLock.Hint"), "Button lock"},
    //% "Button lock "
    {QT_TRID_NOOP("TfrmRemoteMain.spdLockOff.Hint"), "Button lock "},
};

// Returns the English text of the first entry whose id has the same contents as id, or null when
// no entry matches.
const char* englishOf(const QByteArray& id) {
  for (const Text& text : kTexts)
    if (id == text.id) return text.english;
  return nullptr;
}

}  // namespace

// For example, "tbRemoteNeedle" builds "TfrmRemoteMain.tbRemoteNeedle", finds "Needle" and returns
// its translation. An unknown name such as "Foo" comes back unchanged, read as Latin-1.
QString remotePanelText(const char* name) {
  const QByteArray id = QByteArrayLiteral("TfrmRemoteMain.") + name;
  const char* english = englishOf(id);
  // translatedText receives the id's bytes, which stay valid because id lives until this function
  // returns.
  return english ? translatedText(id.constData(), english) : QString::fromLatin1(name);
}

// Appends ".Hint", so "tbRemoteNeedle" looks up "TfrmRemoteMain.tbRemoteNeedle.Hint" and yields
// "Needle select". "Prog1" has no hint entry and yields an empty string.
QString remotePanelHint(const char* name) {
  const QByteArray id = QByteArrayLiteral("TfrmRemoteMain.") + name + ".Hint";
  const char* english = englishOf(id);
  return english ? translatedText(id.constData(), english) : QString();
}
