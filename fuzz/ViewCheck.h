// The viewer's readers and writers from arbitrary bytes. One input serves three ways:
//   - as the text of a ".MSG" bulletin after "@7", as an ANSI file after ESC "[" and as a .ASC
//     after "%PO": each is read, and a page that reads must come back unchanged from its own display files (the
//     ANSI file in Renegade's form and the .ASC, with the look-alikes of control bytes);
//   - through the page generator (MakeFuzzPage): that page, written as a ".MSG" file by the
//     program's own writer and read back, must be the page a caller sees (PageAsShown), and
//     that page and the generated one must both survive their ANSI files.
// The web page, terminal and text forms of the generated page are made too, for the sanitizers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "screen/ScreenPage.h"

/// A page from bytes: cells from row 1, column 1 on, each a character byte and an attribute
/// byte; cells the input does not reach are spaces in grey on black.
ScreenPage MakeFuzzPage(const std::uint8_t* data, std::size_t size);
/// What the viewer should read from the ".MSG" file of page: each row's cells up to its last one
/// in columns 1-79 that is not a space on black, the rest spaces in grey on black.
ScreenPage PageAsShown(const ScreenPage& page);

/// Empty when every rule above holds for this input; otherwise the first rule broken.
std::string CheckViewInput(const std::uint8_t* data, std::size_t size);
