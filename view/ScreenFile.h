// ScreenFile: the four kinds of file the viewer reads, told apart by their bytes:
//   - exactly 4000 bytes, not named .MSG, .ANS or .ASC: a ".BIN" screen image, every cell as
//     stored;
//   - starting "@7": a ".MSG" bulletin (BulletinReader.h);
//   - starting ESC "[": an ANSI file (AnsReader.h);
//   - named .ASC or starting "%PO": Renegade's colour-code text (AnsReader.h).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "screen/ScreenPage.h"

/// Longest file read; none of the three kinds needs more.
inline constexpr std::size_t MaxScreenFileBytes = 1 << 20;

/// Lays out the bytes of the file named fileName (its name decides nothing but a 4000-byte
/// ".MSG", ".ANS" or ".ASC", and a ".ASC" that does not start "%PO"). false with a one-line
/// reason, without the file name, otherwise.
bool DecodeScreenFile(std::string_view fileName, std::string_view bytes, ScreenPage& page,
                      std::string& reason);
