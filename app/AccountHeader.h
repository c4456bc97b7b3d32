// The first line of the plain account: what a log of appended runs is told apart by, for a run
// that does its work and for one that is refused alike.
#pragma once

#include <ctime>
#include <string>

/// The version, the local date and time of now, and the settings folder.
std::string PlainAccountHeader(std::time_t now, const std::string& settingsFolder);
