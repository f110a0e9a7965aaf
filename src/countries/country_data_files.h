#pragma once
// The four country data files and the load that builds a game's countries
// from them. A load either yields every country, tied together, or fails with
// the file and line at fault and leaves nothing behind.

#include <array>
#include <filesystem>
#include <functional>
#include <istream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "countries/country_state.h"

namespace veltrana {

class Session;

// A country file that cannot be used. Line is 1-based; 0 when the fault is
// not on one line (a missing id or country).
class ECountryDataError : public std::runtime_error {
 public:
  ECountryDataError(std::string fileName, int line, const std::string& what);
  const std::string& FileName() const { return FFileName; }
  int Line() const { return FLine; }

 private:
  std::string FFileName;
  int FLine;
};

// One row as read: the object and the ids that post-processing turns into
// references.
struct TCountryRow {
  TGovernedArea* Object = nullptr;  // owned by the load table
  TCountryID Parent = kNoCountryID;
  TCountryID ControlStart = kNoCountryID;
  TCountryID Conqueror = kNoCountryID;
  TCountryID ForcePoolMP = kNoCountryID;
  std::string FileName;
  int Line = 0;
};

// What the load gathers before the countries are ordered by id.
struct TCountryLoad {
  std::vector<std::unique_ptr<TGovernedArea>> LoadCountryTable;  // file order
  std::vector<TCountryRow> Rows;                                 // file order
  std::array<int, 256> CountryIdIndex;                           // id -> row, -1 none
  int RowCount = 0;
  int StartYear = 0;  // of the scenario, for the neutrality year
  bool Restoring = false;
  // Each kind's file as opened and its number of lines, for the refusals
  // that concern a file as a whole.
  std::array<std::string, 4> FileNames;
  std::array<int, 4> LineCounts{};

  TCountryLoad() { CountryIdIndex.fill(-1); }
};

// Row kinds: 1 territories, 2 sub-countries, 3 minor countries, 4 major powers.
inline constexpr std::array<std::string_view, 4> kCountryFileNames{"CGA.CSV", "CSu.CSV", "CMi.CSV",
                                                                   "CMa.CSV"};
inline constexpr std::array<std::string_view, 4> kCountryFileCaptions{
    "Loading Territory Data", "Loading Sub-Country Data", "Loading Minor Country Data",
    "Loading Major Powers Data"};

// Reads every row of one open file; any other kind reads the lines and builds
// nothing.
void LoadFromCSV(int Kind, std::istream& File, std::string_view FileName, TCountryLoad& Load);

// Orders the loaded rows by id into a new country state and ties them
// together: references, major powers, named countries and the fixed sets.
std::unique_ptr<CountryState> PostProcess(TCountryLoad& Load);

// Shows a status caption while the load runs.
using TStatusCaption = std::function<void(std::string_view)>;

// The whole load from the map data folder: the four files, post-processing,
// the unit counts and the country tables. Throws ECountryDataError.
std::unique_ptr<CountryState> LoadCountryData(const std::filesystem::path& MapDataFolder,
                                              int StartYear, bool Restoring,
                                              const TStatusCaption& Status = {});

// The same from the four files named (territories, sub-countries, minor
// countries, major powers), as the rules write them.
std::unique_ptr<CountryState> LoadCountryFiles(const std::array<std::string, 4>& Files,
                                               int StartYear, bool Restoring,
                                               const TStatusCaption& Status = {});

// Loads for the session's scenario and, only when every file was good, gives
// the countries to the session.
void LoadSessionCountries(Session& session, const std::filesystem::path& MapDataFolder,
                          const TStatusCaption& Status = {});

}  // namespace veltrana
