#include <cstdlib>

#include "testing/Environment.h"

void SetEnvironment(const char* name, const std::optional<std::string>& value) {
  // An empty value removes the variable.
  _putenv_s(name, value ? value->c_str() : "");
}
