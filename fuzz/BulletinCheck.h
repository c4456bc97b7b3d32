// The oracle for a ".MSG" file: walks the file alongside the page it was written from and says
// where the two part. Holding the page makes the check exact even when the page itself holds
// "|", digits, CR or LF, which the file carries as they are (a "|" before a digit with a code
// between them).
#pragma once

#include <string>
#include <string_view>

#include "screen/ScreenPage.h"

/// Empty when file is exactly page in the bulletin format: "@7", then for each row up to the
/// last one with a non-blank cell in columns 1-79, that row's cells up to its last non-blank
/// one, each preceded by "|" and three digits when its attribute differs from the last code
/// written or it is a digit after a "|", then CR LF. So the file also has at most 25 lines of
/// at most 79 cells each, and every colour code is 000-255. Otherwise a line saying what is wrong and at which byte.
std::string CheckBulletinBytes(std::string_view file, const ScreenPage& page);
