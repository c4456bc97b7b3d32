/*
 * Builds one line of text without its newline, which LogLine adds.
 */
#include "app/AccountHeader.h"

std::string PlainAccountHeader(std::time_t now, const std::string& settingsFolder) {
  char when[32] = "";
  std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
  // RANKORA_VERSION must be a string literal to join its neighbours.
  return "Rankora v" RANKORA_VERSION ", " + std::string(when) + ", settings in " + settingsFolder;
}
