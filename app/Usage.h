// The two answers a Linux user expects of any program: "rankora --version" and "rankora --help".
// Both are plain text, written and done before RANKORA.CFG is looked at, so neither touches a
// file in the current folder.
#pragma once

#include <string_view>

inline constexpr std::string_view VersionOption = "--version";
inline constexpr std::string_view HelpOption = "--help";
inline constexpr std::string_view CheckOption = "--check";

/// "rankora <version>", the version being the project's.
inline constexpr std::string_view VersionText = "rankora " RANKORA_VERSION;

/// The short usage: the modes, the option letters, where the settings live, the exit codes and
/// where to read more. Lines are separated by '\n' and fit in 80 columns.
extern const std::string_view UsageText;
