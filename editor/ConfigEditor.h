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
EditorResult RunConfigEditor(Console& con, ConfigRecord& config, FileSystem& files);
/// Runs the sub-bulletin menu until Q; returns to the main menu without saving.
void RunSubBulletinMenu(Console& con, ConfigRecord& config);
/// Sets TextAttribute to attribute and writes text as a line; the attribute stays set.
void WriteMenuLine(Console& con, std::string_view text, std::uint8_t attribute);
