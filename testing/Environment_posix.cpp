/*
 * Changes the calling process's environment through POSIX calls.
 */
#include <cstdlib>

#include "testing/Environment.h"

void SetEnvironment(const char* name, const std::optional<std::string>& value) {
  // An empty string still sets the variable.
  if (value) {
    ::setenv(name, value->c_str(), 1);
  } else {
    ::unsetenv(name);
  }
}
