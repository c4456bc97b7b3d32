// PeriodDialog: the settings of RANKORA.INI in the editor (main menu key P): for each bulletin
// the period it ranks and the label after its titles, and the names left out of every list.
// Like the other dialogs it changes only the settings in memory; Q in the main menu saves them.
#pragma once

#include "console/Console.h"
#include "data/RankoraIni.h"

/// The menu of the seven periods and the names, until Q.
void EditPeriodSettings(Console& con, IniSettings& settings);
