/*
 * Applies data-creation settings and lettering orders sent by the PC to a simulated machine's
 * MachineProfile. applyCreateOptions writes one option byte (M "FC") or all 25 (M "RCR") into
 * createOptions, then sets convertCap and wideCap again from bytes 23 and 24, so those flags
 * follow every accepted change. letterOrder only reads an M "LS" frame into a LetterOrder and
 * changes no profile.
 */
#include "tools/simulator/RemoteSettings.h"

#include "common/protocol/FrameView.h"

namespace RemoteSettings {

namespace {

// The letter of each option byte in an M "FC" frame; byte 10 (the cap frame) has none, and the
// wide cap mode's (byte 24) is the machine's own.
constexpr char OptionLetters[] = "ABCDEFGHIJ-LMNOPQRSTUVWXK";
// One entry per letter of OptionLetters; the string's terminating zero is not counted.
constexpr int OptionCount = 25;

FrameView viewOf(const QByteArray& frame) {
  return FrameView(reinterpret_cast<const std::uint8_t*>(frame.constData()), static_cast<std::size_t>(frame.size()));
}

// Needs createOptions to hold at least 25 bytes; applyCreateOptions resizes it before calling.
void followOptions(MachineProfile& profile) {
  profile.convertCap = profile.createOptions[23] != 0;
  profile.wideCap = profile.createOptions[24] != 0;
}

}  // namespace

bool applyCreateOptions(const QByteArray& frame, MachineProfile& profile, char wideCapLetter) {
  const FrameView view = viewOf(frame);
  if (view.isFromMachine() || view.type() != 'M') return false;
  // A short option vector is padded with zeros and a longer one is cut to 25, so every index up to
  // 24 below is valid.
  profile.createOptions.resize(OptionCount, 0);
  if (view.hasLetters("FC\xFF")) {
    const auto slash = view.u8(9);
    const auto letter = view.u8(10);
    const auto value = view.u8(11);
    // '-' marks byte 10 in OptionLetters, so refusing it keeps an "FC" frame from ever setting the
    // cap frame byte.
    if (!slash || *slash != '/' || !letter || !value || *letter == '-') return false;
    for (int i = 0; i < OptionCount; ++i) {
      // The last slot uses the caller's letter in place of the 'K' in OptionLetters. With
      // wideCapLetter 'Y', "/Y1" sets byte 24 to 1 and a 'K' matches nothing. The first match
      // wins.
      const char own = i == OptionCount - 1 ? wideCapLetter : OptionLetters[i];
      if (static_cast<std::uint8_t>(own) != *letter) continue;
      profile.createOptions[static_cast<std::size_t>(i)] = *value;
      followOptions(profile);
      return true;
    }
    return false;
  }
  if (view.hasLetters("RCR")) {
    // The record is the 25 bytes from byte 9. A frame that ends sooner is refused and leaves the
    // options untouched, even though the resize above has already run.
    const auto record = view.slice(9, OptionCount);
    if (!record) return false;
    // The cap frame is fitted or not: the record cannot change it.
    const std::uint8_t capFrame = profile.createOptions[10];
    for (int i = 0; i < OptionCount; ++i) profile.createOptions[static_cast<std::size_t>(i)] = (*record)[static_cast<std::size_t>(i)];
    profile.createOptions[10] = capFrame;
    followOptions(profile);
    return true;
  }
  return false;
}

std::optional<LetterOrder> letterOrder(const QByteArray& frame) {
  const FrameView view = viewOf(frame);
  if (view.isFromMachine() || !view.is('M', "LS\xFF")) return std::nullopt;
  const auto style = view.u8(11);
  const auto size = view.u8(12);
  const auto count = view.u8(13);
  const auto area = view.u16(14);
  if (!style || !size || !count || !area) return std::nullopt;
  // The letters start at byte 20 and their count comes from byte 13. For example, a count of 3
  // needs the frame to reach byte 22.
  const auto letters = view.slice(20, *count);
  if (!letters) return std::nullopt;
  LetterOrder order;
  order.letters = QByteArray(reinterpret_cast<const char*>(letters->data()), static_cast<qsizetype>(letters->size()));
  order.style = *style;
  order.size = *size;
  order.area = *area;
  return order;
}

}  // namespace RemoteSettings
