#include "tools/simulator/MachineFrames.h"

#include <QStringList>

#include "common/protocol/Frames.h"

namespace MachineFrames {

namespace {

constexpr std::size_t StatusFrameSize = 48;

Bytes fromHex(const QString& text, bool& ok) {
  QString digits = text;
  digits.remove(' ');
  ok = digits.size() % 2 == 0;
  for (QChar c : digits)
    if (!c.isDigit() && !QStringLiteral("abcdefABCDEF").contains(c)) ok = false;
  if (!ok) return {};
  const QByteArray bytes = QByteArray::fromHex(digits.toLatin1());
  return Bytes(bytes.begin(), bytes.end());
}

}  // namespace

Bytes status(const MachineProfile& profile) {
  Bytes values(StatusFrameSize - frames::ValuesOffset, 0);
  auto at = [&values](std::size_t frameOffset) { return frameOffset - frames::ValuesOffset; };
  values[at(9)] = profile.hasDesign ? 1 : 0;
  le::put16(values, at(10), profile.designNumber);
  for (int i = 0; i < 8 && i < profile.designName.size(); ++i)
    values[at(12) + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(profile.designName[i]);
  le::put32(values, at(22), profile.stitches);
  values[at(27)] = profile.designTop ? 'Y' : 'N';
  values[at(32)] = profile.typeCode;
  if (profile.repeatCount > 0) {
    values[at(35)] = 'R';
    le::put16(values, at(36), profile.repeatCount);
    le::put16(values, at(38), profile.currentRepeat);
  }
  le::put32(values, at(41), profile.progress);
  return buildMachineFrame('M', "PI", values);
}

Bytes state(const QByteArray& letters, std::optional<std::uint16_t> errorCode) {
  Bytes values;
  if (errorCode) {
    values.resize(2);
    le::put16(values, 0, *errorCode);
  }
  return buildMachineFrame('M', std::string_view(letters.constData(), static_cast<std::size_t>(letters.size())), values);
}

std::optional<StateReply> parseStateReply(const QString& text) {
  const QStringList parts = text.split(':');
  if (parts.size() > 2 || parts[0].size() != 3) return std::nullopt;
  StateReply reply{parts[0].toLatin1(), std::nullopt};
  if (parts.size() == 2) {
    bool ok = false;
    const uint code = parts[1].toUInt(&ok);
    if (!ok || code > 0xFFFF) return std::nullopt;
    reply.errorCode = static_cast<std::uint16_t>(code);
  }
  return reply;
}

Bytes acknowledgement(char answer) {
  // Bytes 9 to 12 are not read by the PC; the answer stands at byte 13.
  return buildMachineFrame('M', "PPR", Bytes{0, 0, 0, 0, static_cast<std::uint8_t>(answer)});
}

Bytes progress(std::uint32_t value, std::uint16_t repeats, std::uint16_t currentRepeat) {
  // A spare byte, n and c of the repeat counter, a spare byte, then the progress value.
  Bytes values(10, 0);
  le::put16(values, 1, repeats);
  le::put16(values, 3, currentRepeat);
  le::put32(values, 6, value);
  Bytes frame = buildMachineFrame('I', "%G", values);
  le::put16(frame, 4, static_cast<std::uint16_t>(frame.size()));
  return frame;
}

std::optional<Bytes> named(const QString& kind, const MachineProfile& profile) {
  const QString name = kind.section(':', 0, 0).toLower();
  const QString argument = kind.section(':', 1);
  if (name == "status") return status(profile);
  if (name == "state") {
    if (const auto reply = parseStateReply(argument)) return state(reply->letters, reply->errorCode);
  }
  if (name == "ack" && argument.size() == 1) return acknowledgement(argument.at(0).toLatin1());
  if (name == "progress") {
    const QStringList parts = argument.split(':');
    bool ok = parts.size() == 1 || parts.size() == 3;
    std::uint32_t numbers[3] = {0, 0, 0};
    for (qsizetype i = 0; ok && i < parts.size(); ++i) {
      const uint number = parts[i].toUInt(&ok);
      ok = ok && (i == 0 || number <= 0xFFFF);
      numbers[i] = number;
    }
    if (ok)
      return progress(numbers[0], static_cast<std::uint16_t>(numbers[1]), static_cast<std::uint16_t>(numbers[2]));
  }
  if (name == "frame") {
    const QStringList parts = argument.split(':');
    if (parts.size() >= 2 && parts[0].size() == 1 && parts[1].size() <= 3) {
      bool ok = true;
      const Bytes values = parts.size() > 2 ? fromHex(parts[2], ok) : Bytes{};
      const QByteArray letters = parts[1].toLatin1();
      if (ok)
        return buildMachineFrame(parts[0].at(0).toLatin1(),
                                 std::string_view(letters.constData(), static_cast<std::size_t>(letters.size())), values);
    }
  }
  if (name == "hex") {
    bool ok = false;
    Bytes bytes = fromHex(argument, ok);
    if (ok && !bytes.empty()) return bytes;
  }
  return std::nullopt;
}

}  // namespace MachineFrames
