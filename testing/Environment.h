// Environment: setting and clearing an environment variable in a test, on either host (setenv is
// POSIX only; Windows has _putenv_s). A time-zone change needs tzset() afterwards.
#pragma once

#include <optional>
#include <string>

/// The variable's value, or nothing when it is not set.
std::optional<std::string> EnvironmentValue(const char* name);
/// Sets it (value given) or removes it (nothing given).
void SetEnvironment(const char* name, const std::optional<std::string>& value);
