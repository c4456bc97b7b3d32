// ConsoleBackend: what the console model needs of a real (or scripted) display and keyboard.
// The model (Console) owns the cells and the cursor; a back end only shows them and reads keys.
// All operating-system code lives behind this interface.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "screen/ScreenPage.h"

/// Key values returned by ReadKey: 0..255 are characters (code page 437 bytes).
inline constexpr int KeyNoCharacter = 0x100;  ///< arrows, function keys: no menu accepts it
inline constexpr int KeyEndOfInput = -1;      ///< input is closed; no key will ever come
inline constexpr int KeyTimedOut = -2;        ///< ReadKeyWithin: no key came in the time

class ConsoleBackend {
 public:
  virtual ~ConsoleBackend() = default;

  /// The attribute the display starts with (7, light grey on black, when it cannot tell).
  virtual std::uint8_t StartAttribute() = 0;
  /// Text written before any full-screen operation, and the plain account: shown at the
  /// terminal's own cursor as plain lines, nothing cleared. It is the host's own text (UTF-8,
  /// host paths as the host gives them: platform/HostText.h), not code page 437; CR, LF, BEL, BS
  /// keep their meaning.
  virtual void WritePlain(std::string_view bytes) = 0;
  /// Shows the whole model. Called before every wait for a key and when the program ends,
  /// once the console has gone full-screen. The back end keeps it, so that it can draw the
  /// screen again by itself (after a resize, say) while it waits for a key.
  virtual void Present(const ScreenPage& screen, int cursorColumn, int cursorRow) = 0;
  /// Waits for one key: a byte, KeyNoCharacter or KeyEndOfInput. Never spins.
  virtual int ReadKey() = 0;
  /// ReadKey, waiting at most milliseconds: KeyTimedOut when no key came by then.
  virtual int ReadKeyWithin(int milliseconds) = 0;
  virtual void Beep() = 0;
  /// Asks for the terminal's alternate screen (the editor); the normal one is given back at Finish.
  virtual void UseAlternateScreen() = 0;
  /// Restores the terminal as it was found (modes, colours, cursor, screen). Safe to call twice.
  virtual void Finish() = 0;
  /// False when nothing is drawn (standard output is not a terminal, or its window was too small
  /// for the screen at start and the program reads no keys): the program then writes a plain
  /// account of what it did through WritePlain instead.
  virtual bool ShowsScreen() const { return true; }
  /// The lines of the plain account that report a problem (standard error), so that they reach
  /// the sysop even when the rest of the account is thrown away.
  virtual void WritePlainError(std::string_view bytes) { WritePlain(bytes); }
  /// A line to write on standard output when Ctrl-C, read as a key, has ended the program and
  /// the terminal is given back, so the user is told what became of the work.
  virtual void SetInterruptNote(std::string_view line) { static_cast<void>(line); }
  /// False when keys come from a pipe or a file (a scheduled event), not from a terminal.
  virtual bool ReadsFromTerminal() const { return true; }
  /// False when standard output is a file or a pipe (whatever the size of a terminal's window).
  virtual bool WritesToTerminal() const { return true; }
  /// Empty while everything written to standard output has gone out; otherwise the system's
  /// reason for the first write that failed (a full disk), after which nothing more is written.
  virtual std::string OutputFailure() const { return {}; }
};
