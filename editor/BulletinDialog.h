// BulletinDialog: the setup of one bulletin, opened from the main menu with its digit. It asks
// one question after another on a cleared screen and writes the answers straight into the
// in-memory record: active or not, its sub-bulletins, Header or BinFile background, the X/Y pair
// of each chosen sub-bulletin over a BinFile, the BinFile name and the bulletin's file name.
// It has no cancel; nothing reaches the disk here.
#pragma once

#include "console/Console.h"
#include "data/ConfigRecord.h"

/// Runs the dialog for bulletin b (1..7). Throws InputEnded when the keyboard input ends.
void EditBulletin(Console& con, ConfigRecord& config, int b);
