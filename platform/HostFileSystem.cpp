/*
 * Replaces one file by way of a temporary one, with each step a call on FileOps. The target is
 * touched only by the rename, and a failure once the temporary file exists removes it again.
 */
#include "platform/HostFileSystem.h"

bool ReplaceThroughTemporary(FileOps& ops, const std::string& target, const KeptFromOld& kept,
                             const std::string& folder, std::span<const std::uint8_t> bytes,
                             std::string& reason) {
  FileOps::Handle handle = -1;
  std::string tempPath;
  std::string why;
  if (!ops.CreateTemp(target, kept.Mode, handle, tempPath, why)) {
    reason = "no temporary file could be made in " + folder + " (" + why + ")";
    return false;
  }
  // The BBS may run as another user than the run: the new file keeps the old one's owner.
  if (kept.Owner >= 0) ops.KeepOwner(handle, kept.Owner, kept.Group);
  // A failed write skips the flush, but the close below runs either way, so that the handle is not
  // left open.
  bool written = ops.Write(handle, bytes, why) && ops.Sync(handle, why);
  std::string closeReason;
  const bool closed = ops.Close(handle, closeReason);
  // A failed close counts as a failed write; after an earlier failure, why keeps that first
  // reason.
  if (written && !closed) {
    written = false;
    why = closeReason;
  }
  if (!written) {
    ops.Remove(tempPath);
    reason = "the write failed (" + why + "); the old file is unchanged";
    return false;
  }
  if (!ops.Rename(tempPath, target, why)) {
    ops.Remove(tempPath);
    reason = "the rename failed (" + why + "); the old file is unchanged";
    return false;
  }
  return true;
}
