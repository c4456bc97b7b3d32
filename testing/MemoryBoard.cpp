/*
 * Sets up a test board; the path in the returned settings must match the file added.
 */
#include "testing/MemoryBoard.h"

ConfigRecord AddMemoryBoard(MemoryFileSystem& files, const BoardFormat& format) {
  files.AddFile("RENEGADE.DAT", RenegadeDatBytes(format, "DATA\\", "MISC\\"));
  files.AddFolder("MISC");
  ConfigRecord config = DefaultConfig();
  config.RenegadePath.Assign("RENEGADE.DAT");
  return config;
}
