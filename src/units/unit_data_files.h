#pragma once
// The unit data files under "\Data\Unit Data\": four comma-separated files of
// units (land, air, naval, synthetic-oil plants) and three history texts.
// The readers themselves are members of TUnitTable (unit_table.h).

#include <string>
#include <string_view>

#include "units/unit_data_row.h"

namespace veltrana {

class Session;

// The name of one unit data file: the file-name part of FileName up to its
// first ".", followed by Suffix ("LND.CSV", "AIR.CSV", "NAV.CSV", "SPC.CSV",
// "LDR.CSV"). "Standard Units .CSV" gives "Standard Units LND.CSV".
std::string UnitDataFileName(std::string_view FileName, std::string_view Suffix);

inline constexpr std::string_view kStandardUnitsFile = "Standard Units .CSV";
inline constexpr std::string_view kUnitDataFolder = "\\Data\\Unit Data\\";

// The units of a new game: a new game table in static mode filled from the
// standard unit files and histories of the program's folder. All or nothing:
// on a damaged file the player is told the file and line, the new units are
// dropped and the session keeps the table it had. The table it had (a game
// being replaced) hands its units' Data7 on and is freed on success.
bool LoadGameUnits(Session& session, std::string_view ProgramFolder);

namespace unit_data_ids {
inline constexpr std::string_view kDamaged = "units.data_damaged";
}

}  // namespace veltrana
