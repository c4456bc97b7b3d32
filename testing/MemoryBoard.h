// A board in the in-memory file system, as most run tests start from one: RENEGADE.DAT in the
// settings folder, its users in DATA\ and its bulletins in MISC\ (a folder that exists), and the
// default settings pointed at it. The tests add USERS.DAT and RANKORA.CFG themselves.
#pragma once

#include "data/ConfigRecord.h"
#include "testing/BoardBytes.h"
#include "testing/MemoryFileSystem.h"

/// Adds RENEGADE.DAT of format and the folder MISC to files; the default settings with
/// RenegadePath "RENEGADE.DAT".
ConfigRecord AddMemoryBoard(MemoryFileSystem& files, const BoardFormat& format);
