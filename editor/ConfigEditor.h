// ConfigEditor: the full-screen configuration editor: the main menu of the seven bulletins and
// the sub-bulletin menu, which open the setup dialogs. The dialogs change only the record in
// memory; Q in the main menu is the one moment the record is saved. Each menu is drawn anew from
// the record every time it is shown.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/Console.h"
#include "data/ConfigRecord.h"
#include "data/RankoraIni.h"
#include "platform/FileSystem.h"

/// Said on standard output when Ctrl-C ends the editor.
inline constexpr std::string_view NothingSavedNote = "Nothing was saved.";

struct EditorResult {
  int ExitCode = 0;     ///< 0 after a save, 1 when the save failed
  std::string Message;  ///< one line naming the file when the save failed, for the caller to
                        ///< print once the terminal is given back
};

/// Takes the alternate screen, runs the main menu until Q, saves with SaveConfig and clears the
/// screen. InputEnded (end of keyboard input) passes through, and then nothing is saved.
/// With ini (RANKORA.INI as read), key P edits its settings, and Q saves it too when they
/// changed.
EditorResult RunConfigEditor(Console& con, ConfigRecord& config, FileSystem& files,
                             RankoraIni* ini = nullptr);
/// Runs the sub-bulletin menu until Q; returns to the main menu without saving.
void RunSubBulletinMenu(Console& con, ConfigRecord& config);
/// The three rows of a menu's title (bars above and below it) and an empty row.
void WriteTitleBlock(Console& con, std::string_view title);
/// Asks at column 1 of promptRow until a key of acceptedKeys (upper-cased) is typed, echoes it
/// and returns it.
char ReadChoice(Console& con, int promptRow, std::string_view acceptedKeys);
/// Sets TextAttribute to attribute and writes text as a line; the attribute stays set.
void WriteMenuLine(Console& con, std::string_view text, std::uint8_t attribute);
