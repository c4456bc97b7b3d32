// The ".MSG" bulletin file: "@7", then each row up to its last non-blank cell of columns 1-79,
// each ending CR LF, no rows after the last non-blank one; "|" and three digits set the colour,
// written only when it changes. A blank cell is a space whose background bits are 0.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "screen/ScreenPage.h"
#include "platform/FileSystem.h"

/// Longest possible file: "@7" + 25 rows of 79 cells each with a colour code + CR LF.
inline constexpr std::size_t MaxBulletinBytes = 2 + 25 * (79 * 5 + 2);

/// The DOS name of a bulletin: folder, name and ".MSG" joined with nothing between them, as the
/// board stores them ("C:\\BBS\\MISC\\" and "TOPUL" give "C:\\BBS\\MISC\\TOPUL.MSG").
std::string BulletinDosName(std::string_view bulletinDir, std::string_view name);
/// The bytes of the file for page; writes into out (MaxBulletinBytes) and returns the length.
std::size_t EncodeBulletin(const ScreenPage& page, char* out);
/// The bytes of one bulletin's file.
struct BulletinText {
  std::array<char, MaxBulletinBytes> Bytes;
  std::size_t Length = 0;
};

/// Everything of WriteBulletinFile but the removal of leftovers and the replace, for a bulletin
/// written in a batch with others (FileSystem::RemoveLeftoverTemps, then ReplaceFiles):
/// resolves dosName into hostPath, in the folder of the bulletin before it when it is the same
/// (folder), and encodes page into text. false, with a message naming the file, when the name
/// cannot be used.
bool PrepareBulletinFile(FileSystem& files, ResolvedFolder& folder, const ScreenPage& page,
                         std::string_view dosName, std::string& hostPath, BulletinText& text,
                         std::string& message);
/// Replaces the file named by dosName (BulletinDosName) atomically. hostPath receives the host
/// file written. false, with a message naming the file, on any failure. The temporary files of
/// this bulletin that a killed run left behind are removed first: the caller holds the settings
/// lock (SettingsLock.h), so no other run is writing it.
bool WriteBulletinFile(FileSystem& files, const ScreenPage& page, std::string_view dosName,
                       std::string& hostPath, std::string& message);
