// WindowsNames: the names that Windows will not take as a file name. A DOS name the board
// stores is used on Windows as it stands, so one that Windows would read as a device ("CON",
// "NUL.MSG", "COM1") or that holds a character it forbids must be refused before anything is
// opened: writing a bulletin to "NUL.MSG" would silently go nowhere, and "AUX" could hang.
// Pure rules, no file system; the Windows HostFileSystem applies them to every name.
#pragma once

#include <string>
#include <string_view>

/// Empty when Windows takes dosName as a file name; otherwise why not, naming the component.
/// Checked: a NUL or control byte, one of < > : " | ? * anywhere but the colon of a drive
/// ("C:"), and a component that is a reserved device name (CON, PRN, AUX, NUL, COM1-COM9,
/// LPT1-LPT9, in any case, with or without an extension, trailing blanks and dots ignored).
std::string WhyWindowsRefusesName(std::string_view dosName);
