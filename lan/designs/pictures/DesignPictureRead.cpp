/*
 * Chooses the reader and the sidecar placement for a design's picture from the picture rule and
 * the file's kind, then reads the design into the caller's list and header.
 */
#include "lan/designs/pictures/DesignPictureRead.h"

#include "common/formats/DesignFileKind.h"

DesignPictureRead readDesignPicture(const std::filesystem::path& path, PictureReadRule rule, TapeDialect tapDialect,
                                    const DesignReadContext& context, StitchList& list, SidecarHeader& header) {
  DesignPictureRead read;
  // Set before any check, so a path that is never read still leaves a default header for its name.
  header = SidecarHeader::Default(path.filename().string());
  const DesignFileKind kind = designFileKindOf(path);
  // Outside the file information dialog, a file of no design kind is not tried, and the result
  // stays empty.
  if (kind == DesignFileKind::None && rule != PictureReadRule::FileInformation) return read;

  // BesideDesign, used only for the machine window, selects the Plain readers below; ByDriveKind
  // selects the File readers.
  const SidecarPlacement placement =
      rule == PictureReadRule::MachineDesign ? SidecarPlacement::BesideDesign : SidecarPlacement::ByDriveKind;
  // Only the file information dialog lets the operator choose the TAP form.
  const TapeDialect form = rule == PictureReadRule::FileInformation ? tapDialect : TapeDialect::Auto;
  switch (kind) {
    case DesignFileKind::Dst: {
      TTajimaDST reader(list, context);
      read.result = placement == SidecarPlacement::BesideDesign ? reader.ReadDstPlain(path, header)
                                                                : reader.ReadDstFile(path, header);
      break;
    }
    case DesignFileKind::Dsb: {
      TTajimaDST reader(list, context);
      read.result = placement == SidecarPlacement::BesideDesign ? reader.ReadDsbPlain(path, header)
                                                                : reader.ReadDsbFile(path, header);
      break;
    }
    case DesignFileKind::Dsz: {
      TTajimaDST reader(list, context);
      read.result = placement == SidecarPlacement::BesideDesign ? reader.ReadDszPlain(path, header)
                                                                : reader.ReadDszFile(path, header);
      break;
    }
    case DesignFileKind::Tap:
    // A file of no design kind reaches this case only under the file information rule, and it is
    // then read as TAP.
    case DesignFileKind::None: {
      TNewZorvoTape reader(list, context);
      read.result = reader.Read(path, header, form, placement);
      break;
    }
  }
  return read;
}
