// BulletinFile: the ".MSG" file of a page (its format: BulletinFormat.h), and what a run needs
// to write it in a batch with the other bulletins.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "gen/BulletinFormat.h"
#include "platform/FileSystem.h"
#include "screen/ScreenPage.h"

/// The DOS name of a bulletin's file: folder, name and extension joined with nothing between
/// them, as the board stores them ("C:\\BBS\\MISC\\" and "TOPUL" give "C:\\BBS\\MISC\\TOPUL.MSG").
std::string BulletinDosName(std::string_view bulletinDir, std::string_view name,
                            std::string_view extension = ".MSG");
/// The bytes of the file for page; writes into out (MaxBulletinBytes) and returns the length.
std::size_t EncodeBulletin(const ScreenPage& page, char* out);
/// The bytes of one bulletin's file.
struct BulletinText {
  std::array<char, MaxBulletinBytes> Bytes;
  std::size_t Length = 0;
};

/// A bulletin before its replace, which goes in a batch with the others
/// (FileSystem::RemoveLeftoverTemps, then ReplaceFiles): resolves dosName (BulletinDosName) into
/// hostPath, in the folder of the bulletin before it when it is the same (folder), and encodes
/// page into text. false, with a message naming the file, when the name cannot be used.
bool PrepareBulletinFile(FileSystem& files, ResolvedFolder& folder, const ScreenPage& page,
                         std::string_view dosName, std::string& hostPath, BulletinText& text,
                         std::string& message);
