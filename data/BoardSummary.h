// BoardSummary: the one line of a run's plain account that says which generation of the board
// files was read, and how the user file fits that generation's records, e.g.
//   Board: Renegade 1.20 or later (RENEGADE.DAT 11473 bytes, version 1.40/Win32; USERS.DAT
//   562-byte records, 1204 users)
// all on one line. A user file that is not a whole number of records ends in ", N bytes left
// over": the sign of a user file of another generation than RENEGADE.DAT.
#pragma once

#include <cstdint>
#include <string>

#include "data/RenegadeDat.h"

/// The users counted are the records from record 2 on, the ones the scan reads (deleted users
/// included); a user file whose size cannot be told before reading (userFileSize -1, a pipe)
/// gets ", size unknown" instead. Control characters of the stored version text show as '?', so
/// the line stays one line.
std::string BoardSummary(const RenegadeDatRecord& bbs, std::int64_t userFileSize);
