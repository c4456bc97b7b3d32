// What of a bulletin does not fit on its 80 x 25 page. Composition places every block where the
// settings say and drops the cells that fall off the page; this tells the sysop which
// sub-bulletins lost rows that way, or wrapped onto the next row past column 80.
#pragma once

#include <array>
#include <string>

#include "data/ConfigRecord.h"

struct Misfit {
  char Letter = 'A';
  std::string Reason;  ///< "runs past row 25 (to row 29) and is cut", ...
};

/// At most two per sub-bulletin: one for the columns, one for the rows.
using Misfits = std::array<Misfit, 2 * SubBulletinCount>;

/// The sub-bulletins of bulletin b (1..7) that do not wholly fit, in letter order; returns how
/// many were put into misfits. A stack (Header) runs past row 25; a block laid at its X/Y pair
/// (any other Background) runs past column 80 or past row 25. A block of no lines never misfits.
int FindMisfits(const ConfigRecord& config, int b, Misfits& misfits);
