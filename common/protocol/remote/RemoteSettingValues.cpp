/*
 * Carries offset, adjust and repeat settings between machine frames and the dialog value models.
 * The reply-side functions hand the parsed fields to a model, which applies its own ranges. The
 * build-side functions read the model back, narrow each value to its wire width and pass it to the
 * frame builders.
 */
#include "common/protocol/remote/RemoteSettingValues.h"

namespace remote {

OffsetValues offsetValuesOf(const OffsetData& reply) {
  OffsetValues values;
  values.SetOffset(Axis::X, reply.x);
  values.SetOffset(Axis::Y, reply.y);
  return values;
}

Bytes buildOffsetSet(const OffsetValues& values) {
  // Each axis value is narrowed to 16 bits before building.
  return buildOffsetSet(static_cast<std::int16_t>(values.Offset(Axis::X)),
                        static_cast<std::int16_t>(values.Offset(Axis::Y)));
}

AdjustValues adjustValuesOf(const AdjustData& reply) {
  AdjustValues values;
  values.TakeMachineValues(reply.xScale, reply.yScale, reply.angle, reply.width, reply.conversion);
  return values;
}

Bytes buildAdjustSet(const AdjustValues& values) {
  AdjustData data;
  data.xScale = static_cast<std::int16_t>(values.Scale(Axis::X));
  data.yScale = static_cast<std::int16_t>(values.Scale(Axis::Y));
  data.angle = static_cast<std::int16_t>(values.Angle());
  data.width = static_cast<std::int8_t>(values.Width());
  // Only the low byte of the conversion code is sent.
  data.conversion = static_cast<std::uint8_t>(values.Conversion() & 0xFF);
  return buildAdjustSet(data);
}

RepeatValues repeatValuesOf(const RepeatData& reply) {
  RepeatValues values;
  values.TakeMachineValues(reply.piecesX, reply.piecesY, reply.spaceX, reply.spaceY, reply.priority);
  return values;
}

Bytes buildRepeatSet(const RepeatValues& values) {
  RepeatData data;
  data.piecesX = static_cast<std::uint8_t>(values.Pieces(Axis::X));
  data.piecesY = static_cast<std::uint8_t>(values.Pieces(Axis::Y));
  data.spaceX = static_cast<std::int16_t>(values.Space(Axis::X));
  data.spaceY = static_cast<std::int16_t>(values.Space(Axis::Y));
  // The model holds the reply's number, so 0 and 1 become 'x' and 'y' here, and other values pass
  // through.
  data.priority = repeatPriorityLetter(static_cast<std::uint8_t>(values.Priority() & 0xFF));
  return buildRepeatSet(data);
}

}  // namespace remote
