// DisplayFiles: the two files that Renegade's menus show beside each bulletin's ".MSG":
// "<name>.ANS" for callers with ANSI (AnsFile.h, its Renegade form) and "<name>.ASC" for the
// others (AscFile.h), made from the same page. A file of either name that Rankora did not make
// (its SAUCE record does not name Rankora as its author) belongs to the sysop and is left alone.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "gen/Sauce.h"
#include "platform/FileSystem.h"
#include "screen/ScreenPage.h"

enum class DisplayKind { Ans, Asc };
inline constexpr std::array<DisplayKind, 2> DisplayKinds = {DisplayKind::Ans, DisplayKind::Asc};

std::string_view ExtensionOf(DisplayKind kind);

/// What becomes of a display file in a run.
enum class DisplayFileFate {
  Replace,    ///< encoded, to be replaced in the batch
  LeftAlone,  ///< an existing file Rankora did not make; message says so, naming it
  Unusable,   ///< the name cannot be used; message says why, naming it
};

/// Resolves dosName into hostPath, in the folder of the name resolved before it when it is the
/// same (folder), and unless the file is the sysop's, encodes page into bytes (its SAUCE record
/// from sauce, Rankora's mark included). The caller holds the settings lock (SettingsLock.h).
DisplayFileFate PrepareDisplayFile(FileSystem& files, ResolvedFolder& folder,
                                   const ScreenPage& page, DisplayKind kind,
                                   std::string_view dosName, const SauceInfo& sauce,
                                   std::string& hostPath, std::string& bytes, std::string& message);
