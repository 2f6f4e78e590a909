/*
 * Builds default sidecar records and writes sidecar files through writeRecord, which every writer
 * here uses. WriteDefaultSidecar names the record after the pattern and writes it beside it.
 * CreateMissingSidecar first checks the volume kind and looks for an existing sidecar, and only
 * then calls WriteDefaultSidecar without replacing. EstimateSavedSize counts records to find the
 * room a save needs.
 */
#include "common/formats/DefaultSidecar.h"

#include <system_error>

#include "common/formats/DesignFile.h"
#include "common/formats/SidecarPath.h"

SidecarHeader FillDefaultSidecarHeader(std::string_view patternFileName) {
  return SidecarHeader::Default(patternFileName, SidecarNameRule::Serial);
}

std::string defaultSidecarFileName(const std::filesystem::path& patternPath) {
  const std::string fileName = patternPath.filename().string();
  // A name without a '.' is kept whole; "a.b.tap" gives "a".
  return fileName.substr(0, fileName.find('.'));
}

namespace {
WriteResult writeRecord(const std::filesystem::path& sidecarPath, const SidecarHeader& header, bool replaceExisting,
                        const std::filesystem::path& carryFrom = {}) {
  // When replacing, the write goes to the file the links lead to, so a link still leads there
  // afterwards.
  const std::filesystem::path target = replaceExisting ? fileBehindLinks(sidecarPath) : sidecarPath;
  AtomicFileWriter writer(target);
  if (!writer.Open()) return {false, writer.Error()};
  // Read once the temporary file is there: the bytes after the entries are taken as late as
  // they can be.
  Bytes onDisk;
  if (replaceExisting) {
    // carryFrom is tried first, and the target when carryFrom cannot be read. If both fail, onDisk
    // stays empty and sidecarImageKeeping gets no kept bytes; a new file carries nothing.
    DesignFileBytes read = readDesignPrefix(carryFrom.empty() ? target : carryFrom, SidecarOffset::Size);
    if (!read && !carryFrom.empty()) read = readDesignPrefix(target, SidecarOffset::Size);
    if (read) onDisk = std::move(read.bytes);
  }
  const SidecarHeader::Image image = sidecarImageKeeping(header, onDisk);
  // Commit is told whether an existing file may be replaced.
  if (writer.Write(image.data(), image.size()) && writer.Commit(replaceExisting)) return {true, {}};
  return {false, writer.Error()};
}
}  // namespace

WriteResult WriteSidecarHeader(const std::filesystem::path& sidecarPath, const SidecarHeader& header,
                               const std::filesystem::path& carryFrom) {
  return writeRecord(sidecarPath, header, true, carryFrom);
}

WriteResult WriteDefaultSidecar(const std::filesystem::path& patternPath, SidecarHeader* windowHeader,
                                bool replaceExisting) {
  SidecarHeader record = SidecarHeader::Default("", SidecarNameRule::Serial);
  record.SetName(defaultSidecarFileName(patternPath));
  // The window gets the record before the write, so it holds it even when the write fails.
  if (windowHeader) *windowHeader = record;
  return writeRecord(sidecarPathFor(patternPath), record, replaceExisting);
}

MissingSidecarResult CreateMissingSidecar(const std::filesystem::path& patternPath, const VolumeInfo& volumes,
                                          SidecarHeader* windowHeader) {
  MissingSidecarResult result;
  // Only the four listed volume kinds go on to the lookup.
  switch (volumes.DriveKindOf(patternPath)) {
    case DriveKind::Fixed:
    case DriveKind::Remote:
    case DriveKind::RamDisk:
    case DriveKind::Removable: break;
    case DriveKind::CdRom:
    case DriveKind::Unknown:
    case DriveKind::NoRootDirectory:
      result.outcome = MissingSidecarOutcome::NotWritable;
      return result;
  }
  const SidecarLookup lookup = findSidecar(patternPath);
  if (lookup.found) {
    result.outcome = MissingSidecarOutcome::Exists;
    result.sidecar = *lookup.found;
    return result;
  }
  result.sidecar = sidecarPathFor(patternPath);
  // outcome stays Failed, and sidecar names the path that was not written.
  if (lookup.error != 0) {
    // The folder cannot be looked into: nothing is written over what may be there.
    result.error = "cannot look for the sidecar: " + std::generic_category().message(lookup.error);
    return result;
  }
  const WriteResult written = WriteDefaultSidecar(patternPath, windowHeader, false);
  result.outcome = written ? MissingSidecarOutcome::Written : MissingSidecarOutcome::Failed;
  result.error = written.error;
  return result;
}

std::int64_t EstimateSavedSize(const StitchList& list) {
  std::int64_t counted = 0;
  const auto records = list.Records();
  // Starts at the second record; records of kind 0x81, 0x82 and 0x83 are not counted.
  for (std::size_t i = 1; i < records.size(); ++i) {
    const std::uint8_t kind = records[i].b0;
    if (kind != 0x81 && kind != 0x82 && kind != 0x83) ++counted;
  }
  const std::int64_t size = 3 * counted;
  // Example: 300 counted records give 900 bytes, under 1024, so 4096; 500 give 1500 + 3072 = 4572.
  return size < 1024 ? 4096 : size + 3072;
}
