#pragma once
// What a machine window does with the frames of its machine that concern design transfers
// and the design-list cache. Each takes the window's link; the link's transfer and the
// program's design-list cache do the rest.
//
// installDesignTransfer() plugs all of them into a machine window (TMDIChild) at once:
//   auto* window = new TMDIChild(link);
//   installDesignTransfer(*window, link);

#include <QPointer>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "common/protocol/FrameRouting.h"
#include "common/protocol/FrameView.h"
#include "common/protocol/PatternList.h"
#include "lan/link/MachineLink.h"
#include "lan/link/transfer/DesignTransfer.h"

namespace DesignTransferRoutes {

// M "PPR": the machine's answer to the last block.
void BlockAcknowledge(MachineLink* link, const FrameView& frame);
// M "DSE" while a transfer runs: the transfer ends with the error text.
void MachineError(MachineLink* link, const QString& errorText);
// M "PPE" / M "PPF": the machine stored a sent design.
void ConfirmSentDesign8(MachineLink* link, const FrameView& frame);
void ConfirmSentDesign16(MachineLink* link, const FrameView& frame);

// After M "PPN" / the last M "PPM" page. Nothing when the machine names no current design;
// else the PC file of the current design, when the cache knows it (the window shows its
// thumbnail then, and "No picture" otherwise).
std::optional<std::optional<QString>> ReconcileDesignList8(MachineLink* link, const FrameView& frame);
std::optional<std::optional<QString>> ReconcileDesignList16(MachineLink* link, int current,
                                                            const std::vector<PatternListEntry>& list);
// M "PI" naming a design: its PC file, when the cache knows it.
std::optional<QString> FindCurrentDesignFile(MachineLink* link, int number, const QString& name,
                                             std::uint32_t stitches);

}  // namespace DesignTransferRoutes

// Plugs the routes into a machine window with TMDIChild's plug-in points.
template <typename Window>
void installDesignTransfer(Window& window, MachineLink* link) {
  QPointer<MachineLink> guard(link);
  window.setFrameHandler(FrameRoute::BlockAcknowledge,
                         [guard](const FrameView& frame) { DesignTransferRoutes::BlockAcknowledge(guard, frame); });
  window.setFrameHandler(FrameRoute::ConfirmSentDesign8,
                         [guard](const FrameView& frame) { DesignTransferRoutes::ConfirmSentDesign8(guard, frame); });
  window.setFrameHandler(FrameRoute::ConfirmSentDesign16,
                         [guard](const FrameView& frame) { DesignTransferRoutes::ConfirmSentDesign16(guard, frame); });
  window.hooks().DesignTransferStopped = [guard](const QString& text) {
    DesignTransferRoutes::MachineError(guard, text);
  };
  window.hooks().FindCurrentDesignFile = [guard](int number, const QString& name, std::uint32_t stitches) {
    return DesignTransferRoutes::FindCurrentDesignFile(guard, number, name, stitches);
  };
  window.hooks().ReconcileDesignList8 = [guard](const FrameView& frame) {
    return DesignTransferRoutes::ReconcileDesignList8(guard, frame);
  };
  Window* self = &window;
  window.hooks().ReconcileDesignList16 =
      [guard, self](const FrameView& frame) -> std::optional<std::optional<QString>> {
    if (const auto current = currentPatternOfPage(frame))
      return DesignTransferRoutes::ReconcileDesignList16(guard, *current, self->PatternList());
    return std::nullopt;
  };
}
