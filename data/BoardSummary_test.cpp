/*
 * Compares whole summary lines for made-up board records and user file sizes, so a change of a
 * single word or comma in the line shows up here.
 */
#include "data/BoardSummary.h"

#include <gtest/gtest.h>

namespace {

// Sets the three fields the summary reads; the folders keep their defaults.
RenegadeDatRecord Board(BoardGeneration generation, std::uint64_t size, std::string_view version) {
  RenegadeDatRecord bbs;
  bbs.Generation = generation;
  bbs.FileSize = size;
  bbs.Version.Assign(version);
  return bbs;
}

TEST(BoardSummaryTest, NamesTheGenerationTheSizesAndWhatIsLeftOver) {
  struct Case {
    RenegadeDatRecord Bbs;
    std::int64_t UserFileSize;
    const char* Line;
  };
  // 1206 records leave 1204 users, as records 0 and 1 are not counted. 3 * 512 + 1 bytes give one
  // user and one byte over, both in the singular; 1567 + 100 bytes hold a single record, so no
  // users. In the version text with control characters the CR, LF, ESC and DEL each become '?',
  // while "[2J" stays.
  const Case cases[] = {
      {Board(BoardGeneration::Release120, 11473, "1.40/Win32"), 1206 * 562,
       "Board: Renegade 1.20 or later (RENEGADE.DAT 11473 bytes, version 1.40/Win32; USERS.DAT "
       "562-byte records, 1204 users)"},
      {Board(BoardGeneration::Classic, 7031, ""), 62 * 1567,
       "Board: Renegade classic (1997) (RENEGADE.DAT 7031 bytes; USERS.DAT 1567-byte records, "
       "60 users)"},
      {Board(BoardGeneration::Y2K, 9473, ""), 3 * 512 + 1,
       "Board: Renegade Y2K (2000) (RENEGADE.DAT 9473 bytes; USERS.DAT 512-byte records, 1 user, "
       "1 byte left over)"},
      // A classic user file read as 1.20+: 97154 bytes are 172 records and 490 bytes.
      {Board(BoardGeneration::Release120, 11392, "1.25/DOS"), 62 * 1567,
       "Board: Renegade 1.20 or later (RENEGADE.DAT 11392 bytes, version 1.25/DOS; USERS.DAT "
       "562-byte records, 170 users, 490 bytes left over)"},
      {Board(BoardGeneration::Classic, 82, ""), 1567 + 100,
       "Board: Renegade classic (1997) (RENEGADE.DAT 82 bytes; USERS.DAT 1567-byte records, "
       "0 users, 100 bytes left over)"},
      {Board(BoardGeneration::Release120, 11473, "1.\r\n\x1B[2J\x7F"), 0,
       "Board: Renegade 1.20 or later (RENEGADE.DAT 11473 bytes, version 1.???[2J?; USERS.DAT "
       "562-byte records, 0 users)"},
      {Board(BoardGeneration::Y2K, 9473, ""), -1,
       "Board: Renegade Y2K (2000) (RENEGADE.DAT 9473 bytes; USERS.DAT 512-byte records, size "
       "unknown)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BoardSummary(c.Bbs, c.UserFileSize), c.Line);
  }
}

}  // namespace
