/*
 * Builds the user records of a sample board, either by copying a fixed table or by drawing random
 * ones. RandomUsers keeps a single 64-bit state that NextBits advances; Below and Spread shape its
 * output into bounded and long-tailed numbers, and Next makes a whole user of them. Adding,
 * removing or reordering a draw therefore changes what follows for a given seed. AddDaysOfActivity
 * stays outside that sequence: it seeds a fresh generator for each day and adds to the counters a
 * record already has. Both random paths store counters through the clamp helpers, so large values
 * stop at the maximum instead of wrapping.
 */
#include "tools/SampleUsers.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

// Bit 1 of the flag word. The table writes the same bit as 0x0002, while its 0x0201 sets bits 0
// and 9 and leaves this one clear, so the bit has to be masked out, not compared with the whole
// word.
constexpr std::uint16_t ExcludedFlag = 0x0002;  // flag 1

// Rows are filled by position, so moving a field here means changing every row with it. The
// kilobyte fields need 32 bits because 1048576 would not fit the 16 bits of the other counters.
struct CastMember {
  std::string_view Name;
  std::uint16_t Flags;
  std::int32_t UploadKb;
  std::int32_t DownloadKb;
  std::uint16_t UploadFiles;
  std::uint16_t DownloadFiles;
  std::uint16_t Calls;
  std::uint16_t Posts;
};

// The sample board's users in file order. The bulletins of the sample configuration show the
// top 10 of kilobytes and posts, the top 5 of files and the top 8 of calls and posts per call;
// the rows marked below land inside those places.
constexpr std::array<CastMember, 60> Cast = {{
    // name                                  flags   up K     down K  upF   dnF  calls posts
    {"Night Owl",                            0x0000,  18230,   96410,   61,  402, 1337,  312},
    {"Line Noise",                           0x0002, 999999,  999999, 9999, 9999, 9999, 9999},  // excluded: tops nothing
    {"Warez Wizard",                         0x0000, 734512,    2048, 1520,   12,  610,   35},  // six-digit K
    {"Baud Bandit",                          0x0000,   4096,   40960,   22,  170,  540,  120},
    {"Modem Mage",                           0x0000,  31744,   55296,   97,  214,  812,  265},
    {"Floppy Fred",                          0x0000,  20480,   12288,   64,   51,  377,   48},  // ties Disk Jockey in A
    {"Zmodem Zealot",                        0x0000,  65535,   65536,  210,  233,  955,   77},
    {"Ghost Writer",                         0x0000,      0,       0,    0,    0,    0,   42},  // posts without calls
    {"Phosphor Phantom",                     0x0000,   2300,   18700,    9,   88,  260,  144},
    {"Disk Jockey",                          0x0000,  20480,   30720,   64,  130,  480,   60},  // ties Floppy Fred in A, C
    {"Leech Lenny",                          0x0000,      0, 1048576,    0, 4096,  702,    3},  // seven-digit K
    {"Echo Mail",                            0x0000,   1200,    9800,    5,   40,   40,  250},  // 6.25 posts per call
    {"Silicon Shadow",                       0x0000,  12000,   48000,   40,  190,  615,  188},
    {"Sysop's Pal",                          0x0201,  15360,   20480,   55,   75,  820,  410},  // flags 0 and 9: ranked
    {"Carrier Lost",                         0x0000,    512,    3072,    2,   14,   88,    9},
    {"Netmail Ned",                          0x0000,    800,    6400,    3,   25,  125,  250},  // ties Echo Mail in E
    {"Crimson Cursor",                       0x0000,   9216,   27648,   31,  109,  433,  201},
    {"Byte Bard",                            0x0000,    128,    1024,    1,    4,    8,    9},  // 1.125 shows 1.13
    {"Pixel Pirate",                         0x0000,  27000,   81000,   90,  300, 1102,   96},
    {"Dial Tone",                            0x0000,      0,     256,    0,    1,    3,    0},
    {"Turbo Tina",                           0x0000,   6144,   24576,   20,   98,  390,  175},
    {"Captain Carrier",                      0x0000,  40960,   71680,  133,  260, 1210,  322},
    {"The Amazing Technicolour Dream Modem", 0x0000,   3500,   14000,   12,   60,  900,  140},  // 36 characters
    {"Ring Detect",                          0x0000,    300,    2400,    1,    9,   51,   12},
    {"Flame Thrower",                        0x0000,    100,    5000,    1,   20,   80,  500},  // 6.25, after Echo Mail
    {"Sector Seven",                         0x0000,  11264,   33792,   38,  125,  505,   84},
    {"Hard Drive Harry",                     0x0000,  52224,  104448,  170,  410, 1337,  199},  // ties Night Owl in F
    {"Data Dragon",                          0x0000,  22528,   45056,   70,  160,  660,  230},
    {"Bit Bucket",                           0x0000,      0,       0,    0,    0,    1,    0},
    {"Parity Error",                         0x0000,   1536,    7168,    6,   30,  144,   19},
    {"Stop Bit",                             0x0000,    640,    5120,    2,   21,   97,   33},
    {"Kermit Kid",                           0x0000,   8192,   16384,   27,   64,  301,   55},
    {"Door Game Dan",                        0x0000,    200,   12000,    1,   45, 1450,   18},
    {"Red Dragon Rider",                     0x0000,   4500,   22500,   15,   80, 1011,   61},
    {"Fidonet Fiona",                        0x0000,   2600,   10400,    9,   40,  380,  377},
    {"Upload Ursula",                        0x0000,  48128,    9216,  160,   30,  410,   70},
    {"Ratio Rick",                           0x0000,  10240,   10240,   34,   34,  222,   22},
    {"Midnight Caller",                      0x0000,  13312,   39936,   44,  150, 1290,  240},
    {"Cyber Cat",                            0x0000,   7168,   21504,   24,   86,  350,  111},
    {"Neon Knight",                          0x0000,  17408,   52224,   58,  200,  720,  160},
    {"Vector Vixen",                         0x0000,   5632,   16896,   19,   66,  288,  131},
    {"Pascal Pete",                          0x0000,   3072,    9216,   10,   36,  175,   47},
    {"Assembly Ace",                         0x0000,  36864,   18432,  120,   70,  560,   88},
    {"Batch File Bob",                       0x0000,    900,    4500,    3,   18,   77,   15},
    {"Config Carl",                          0x0000,      0,       0,    0,    0,    0,    0},
    {"Autoexec Amy",                         0x0000,   2048,   14336,    7,   55,  240,   99},
    {"Interrupt Ida",                        0x0000,   6656,   19968,   22,   77,  330,  121},
    {"IRQ Seven",                            0x0000,  14336,   43008,   47,  166,  690,  101},
    {"Terminal Terry",                       0x0000,   1024,    8192,    4,   31,  155,   28},
    {"Screen Saver Sue",                     0x0000,   4608,   13824,   16,   54,  260,   83},
    {"Offline Olga",                         0x0000,    256,    2048,    1,    8,   45,  180},
    {"Packet Pilot",                         0x0000,  25600,   76800,   85,  290, 1005,  205},
    {"Lord Lag",                             0x0000,   3584,   10752,   12,   42,  199,   39},
    {"Hayes Hopper",                         0x0000,  19456,   58368,   64,  220,  845,  150},  // third 64 in C
    {"Sparky",                               0x0000,    768,    3840,    3,   15,   66,    8},
    {"Quiet Quasar",                         0x0000,     64,     640,    1,    3,   12,    1},
    {"Blue Box Betty",                       0x0000,   9728,   29184,   32,  114,  470,  140},
    {"Jolly Roger",                          0x0000,  16384,   49152,   54,  190,  700,  166},
    {"Static Steve",                         0x0000,   2816,    8448,    9,   33,  160,   52},
    {"New Caller",                           0x0000,      0,       0,    0,    0,    1,    1},
}};

// Handles for random users: an adjective and a noun, with a number once the pairs run out.
constexpr std::array<std::string_view, 32> Adjectives = {
    "Acid",   "Amber",  "Binary", "Blue",   "Chrome", "Cosmic", "Crimson", "Dark",
    "Digital", "Electric", "Frozen", "Golden", "Hidden", "Iron",  "Laser",  "Lunar",
    "Mad",    "Midnight", "Neon",  "Night",  "Phantom", "Quantum", "Rogue", "Shadow",
    "Silent", "Silver", "Sonic",  "Static", "Turbo",  "Velvet", "Wild",   "Zero",
};
// 32 adjectives, 32 nouns and 1000 numbers give 1,024,000 handles, drawn independently, so two
// users can share one. Words are picked by index: reordering or resizing either list renames the
// users of every seed.
constexpr std::array<std::string_view, 32> Nouns = {
    "Baron",  "Bishop", "Byte",   "Caller", "Cobra",  "Coder",  "Cowboy", "Dragon",
    "Falcon", "Fox",    "Ghost",  "Hacker", "Hawk",   "Jester", "Knight", "Lynx",
    "Mage",   "Modem",  "Ninja",  "Nomad",  "Panther", "Phreak", "Pilot", "Pirate",
    "Raven",  "Rider",  "Sage",   "Scout",  "Spectre", "Viper", "Wizard", "Wolf",
};

// Saturates instead of truncating: 70000 becomes 65535, where a bare cast would give 4464.
std::uint16_t Clamp16(std::uint64_t value) {
  return static_cast<std::uint16_t>(std::min<std::uint64_t>(value, 65535));
}
// The limit is the largest signed 32-bit value; 3000000000 would otherwise turn into a negative
// count.
std::int32_t ClampKb(std::uint64_t value) {
  return static_cast<std::int32_t>(std::min<std::uint64_t>(value, 2147483647));
}

}  // namespace

// Any number but 1 gives a default-constructed record. The counters of record 1 sit at or near the
// top of their ranges, so ranking it by mistake shows at once.
UserRecord PlaceholderUser(int record) {
  UserRecord user;
  if (record == 1) {
    user.Name.Assign("The Sysop");
    user.UploadKb = user.DownloadKb = 2000000000;
    user.UploadFiles = user.DownloadFiles = user.Calls = user.Posts = 65535;
  }
  return user;
}

// Element i of the result is row i of the table, which makes it record i + 2 on the board. Fields
// that the table does not have keep their defaults. Each call builds a new vector, so a caller may
// change its copy freely.
std::vector<UserRecord> SampleUsers() {
  std::vector<UserRecord> users;
  users.reserve(Cast.size());
  for (const CastMember& member : Cast) {
    UserRecord user;
    user.Name.Assign(member.Name);
    user.UserFlags = member.Flags;
    user.UploadKb = member.UploadKb;
    user.DownloadKb = member.DownloadKb;
    user.UploadFiles = member.UploadFiles;
    user.DownloadFiles = member.DownloadFiles;
    user.Calls = member.Calls;
    user.Posts = member.Posts;
    users.push_back(user);
  }
  return users;
}

// splitmix64: tiny and fast; with integer arithmetic only, the same on every platform.
std::uint64_t RandomUsers::NextBits() {
  // The state moves before it is mixed, so a seed of 0 works like any other. The increment is odd,
  // so the state passes through all 2^64 values before it repeats; unsigned overflow is intended
  // here.
  std::uint64_t z = (State_ += 0x9E3779B97F4A7C15ull);
  // Each shift-and-xor and each multiplication by an odd constant can be inverted, so different
  // states never give the same output.
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// The bound must not be 0, since that would divide by zero. One call always uses up exactly one
// draw, even for a bound of 1.
std::uint64_t RandomUsers::Below(std::uint64_t bound) { return NextBits() % bound; }

// Picks a power of two first and then a value within its stretch. With magnitude 3, low is 8 and
// the result lies in 7 to 14; magnitude 2 covers 3 to 6, so the stretches meet without gaps, and
// magnitude 0 gives just 0. The argument must be 1 to 64 to keep the shift valid.
std::uint64_t RandomUsers::Spread(int magnitudes) {
  const int magnitude = static_cast<int>(Below(static_cast<std::uint64_t>(magnitudes)));
  const std::uint64_t low = std::uint64_t{1} << magnitude;
  return low - 1 + Below(low);
}

// Overwrites the name, flags and six counters and leaves other fields alone. A user takes 13
// draws, or 14 if it uploads, so there is no fixed distance to the n-th user: the ones before it
// have to be generated first.
void RandomUsers::Next(UserRecord& user) {
  const std::string_view adjective = Adjectives[Below(Adjectives.size())];
  const std::string_view noun = Nouns[Below(Nouns.size())];
  char name[48];
  // The precision arguments pass the lengths, as a string_view need not end in a null. The longest
  // result, such as "Electric Panther 999", has 20 characters and fits the buffer easily.
  const int length = std::snprintf(name, sizeof name, "%.*s %.*s %u",
                                   static_cast<int>(adjective.size()), adjective.data(),
                                   static_cast<int>(noun.size()), noun.data(),
                                   static_cast<unsigned>(Below(1000)));
  // A negative length, which snprintf returns on failure, becomes an empty name instead of a huge
  // size.
  user.Name.Assign(std::string_view(name, static_cast<std::size_t>(std::max(length, 0))));
  user.UserFlags = Below(100) == 0 ? ExcludedFlag : 0;

  // Calls spread over four orders of magnitude, as many users in each; the other counters
  // follow the calls with a wide spread of their own, so the leaders differ from list to list.
  const std::uint64_t calls = Spread(15);
  // Multiplying before dividing keeps small factors alive: 1000 calls and a spread of 100 give
  // 100000 / 256 = 390 files, while 100 / 256 alone would be 0. A user without calls gets no
  // transfers or posts either.
  const std::uint64_t downloads = calls * Spread(11) / 256;
  // About three users in ten upload, and then less than half of the unclamped downloads: 390 with
  // a draw of 64 gives 97. The second draw happens only for them.
  const std::uint64_t uploads = Below(10) < 3 ? downloads * Below(128) / 256 : 0;
  // One average file size, 20 to 4114 K, serves both directions.
  const std::uint64_t kbPerFile = 20 + Spread(12);
  user.Calls = Clamp16(calls);
  // The factor is at most 2046 / 512, which keeps posts below four per call.
  user.Posts = Clamp16(calls * Spread(11) / 512);
  user.DownloadFiles = Clamp16(downloads);
  user.UploadFiles = Clamp16(uploads);
  // Uses the stored, already clamped file count, so kilobytes and files still agree for a user who
  // reached 65535 files.
  user.DownloadKb = ClampKb(user.DownloadFiles * kbPerFile);
  user.UploadKb = ClampKb(user.UploadFiles * kbPerFile);
}

// The result for D days is the result for D - 1 days plus day D, because a day's draws depend on
// seed, number and day and not on the counters. It must start from the user's undated counters;
// applying it twice counts the days twice. Zero or negative days change nothing.
void AddDaysOfActivity(UserRecord& user, std::uint64_t seed, std::uint64_t number, int days) {
  for (int day = 1; day <= days; ++day) {
    RandomUsers dice(seed ^ (number * 0x100000001B3ull) ^ (static_cast<std::uint64_t>(day) << 40));
    if (dice.NextBits() % 5 != 0) continue;
    // All amounts of an active day are cut from this one draw at different shifts, so changing a
    // shift changes existing boards.
    const std::uint64_t bits = dice.NextBits();
    const int files = static_cast<int>(bits % 4);
    // An active day has 1 to 3 calls. Widening before the addition lets the clamp see 65535 + 3 as
    // 65538 and hold it at 65535.
    user.Calls = Clamp16(static_cast<std::uint64_t>(user.Calls) + 1 + (bits >> 8) % 3);
    user.Posts = Clamp16(static_cast<std::uint64_t>(user.Posts) + (bits >> 16) % 4);
    user.DownloadFiles = Clamp16(static_cast<std::uint64_t>(user.DownloadFiles) + static_cast<std::uint64_t>(files));
    // Each file weighs 20 to 919 K, the same for all files of the day, so no files means no
    // kilobytes.
    user.DownloadKb = ClampKb(static_cast<std::uint64_t>(user.DownloadKb) + static_cast<std::uint64_t>(files) * ((bits >> 24) % 900 + 20));
    // One active day in four, or about one day in twenty, brings a single upload of 10 to 2009 K.
    if ((bits >> 40) % 4 == 0) {
      user.UploadFiles = Clamp16(static_cast<std::uint64_t>(user.UploadFiles) + 1);
      user.UploadKb = ClampKb(static_cast<std::uint64_t>(user.UploadKb) + (bits >> 44) % 2000 + 10);
    }
  }
}
