// SetupDialogs: the sub-bulletin setup (list length and title of one letter, from the
// sub-bulletin menu) and the global setup (RENEGADE.DAT path, header style picked from the
// stored picture of all ten, and the four colours of a ranked line, from the main menu).
// Both write straight into the in-memory record. Numbers are asked within their ranges (a page
// holds at most 21 ranked lines, there are ten header styles), and an empty path keeps the
// stored one.
#pragma once

#include "console/Console.h"
#include "data/ConfigRecord.h"

/// Asks the number of users and the title of sub-bulletin s (1..7, 1 = 'A').
void EditSubBulletin(Console& con, ConfigRecord& config, int s);
/// Asks the RENEGADE.DAT path, the header number and the four ranked-line colours.
void EditGlobalSettings(Console& con, ConfigRecord& config);
