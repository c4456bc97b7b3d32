// UpperCase: the editor's one case rule. Only 'a'..'z' become 'A'..'Z'; every other byte,
// code page 437 letters above 127 included, stays as it is, so names and paths keep their length.
#pragma once

#include <string>
#include <string_view>

/// text with 'a'..'z' turned into 'A'..'Z'.
std::string UpperCase(std::string_view text);
/// A key as Console::ReadKey returns it, upper-cased by the same rule; values outside 'a'..'z'
/// (KeyNoCharacter included) come back unchanged.
int UpperCaseKey(int key);
