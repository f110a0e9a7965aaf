// Reading and writing the unit data files.

#include "units/unit_data_files.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "countries/country_fields.h"
#include "countries/country_state.h"
#include "countries/governed_area.h"
#include "game/session.h"
#include "platform/files.h"
#include "tables/file_names.h"
#include "tables/text_utils.h"
#include "game/file_name_checks.h"
#include "units/air_unit.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/special_unit.h"
#include "units/unit_map.h"
#include "units/unit_table.h"
#include "world/map.h"

namespace veltrana {

// Reads the game's units from four CSV files and their histories from three text files, and writes
// the unit table back as CSV. LoadGameUnits drives a new game: it sets the old table aside,
// installs an empty one, reads the rows and then the histories, which find their units by the ids
// the rows recorded. A damaged file raises EUnitDataError with its name and line, and
// LoadGameUnits then restores the old table and shows the message. Writing goes through temporary
// files that replace their targets only at the end.
std::string UnitDataFileName(std::string_view FileName, std::string_view Suffix) {
  const std::string_view name = ExtractFileName(FileName);
  // The folder part keeps its trailing separator, since only the bare name is cut off.
  const std::string_view folder = FileName.substr(0, FileName.size() - name.size());
  // The name is cut at its first dot, so "data/units.csv" with "LND.CSV" gives
  // "data/unitsLND.CSV", and "a.b.csv" would keep only "a". A name without a dot is kept whole.
  return std::string(folder) + std::string(name.substr(0, name.find('.'))) + std::string(Suffix);
}

namespace {

// A whole file in memory, walked line by line.
class TUnitDataFile {
 public:
  explicit TUnitDataFile(std::string FileName) : FFileName(std::move(FileName)) {
    // Binary mode keeps the byte count from tellg equal to what read delivers; newline translation
    // could make the read come up short.
    std::ifstream in(platform::NativePath(FFileName), std::ios::binary);
    if (!in) throw EUnitDataError(FFileName, 0, "the file cannot be opened");
    // Read at once: a character at a time costs much in a checked build.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    // An empty file skips the read and leaves the contents empty, without an error.
    FContents.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
    if (size > 0 && !in.read(FContents.data(), size)) {
      throw EUnitDataError(FFileName, 0, "the file cannot be read");
    }
  }

  bool NextLine(std::string_view& Text) {
    if (!NextTextLine(FContents, FPos, Text)) return false;
    ++FLine;
    return true;
  }
  TUnitDataRow Row(std::string_view Text) const { return {Text, FFileName, FLine}; }
  int Line() const { return FLine; }
  const std::string& FileName() const { return FFileName; }
  [[noreturn]] void Fail(const std::string& What) const {
    throw EUnitDataError(FFileName, FLine, What);
  }

 private:
  std::string FFileName;
  std::string FContents;
  std::size_t FPos = 0;
  int FLine = 0;
};

// Columns 1 to 6 of every row.
struct TCommonColumns {
  int ID = 0;
  TUnitType Type = TUnitType::utNone;
  TCountryID Country = kNoCountryID;
  std::string Name;
  std::string Abbreviation;
  std::uint16_t Year = 0;
};

// Kind: the types the file may hold; a row of another kind would make a unit
// of the wrong class.
TCommonColumns ReadCommon(TUnitDataRow& S, const TUnitTable& Table, bool (*Kind)(TUnitType)) {
  TCommonColumns c;
  // Ids start at 1, and the upper limit is the largest id the table can look up.
  c.ID = S.Integer("unit id", 1, TUnitTable::kMaxUnitIDRead);
  const int type = S.Integer("unit type", 0, kUnitTypeCount - 1);
  c.Type = static_cast<TUnitType>(type);
  // A null Kind accepts any unit type, which the special file relies on.
  if (Kind != nullptr && !Kind(c.Type)) {
    S.Fail("column 2 (unit type): " + std::to_string(type) + " is not a unit type of this file");
  }
  c.Country = static_cast<TCountryID>(S.Integer("country", 0, 255));
  c.Name = std::string(S.Field());
  c.Abbreviation = std::string(S.Field());
  c.Year = static_cast<std::uint16_t>(S.Integer("year", 0, 9999));
  // A second row of an id would leave the first unit without its id (and
  // its history).
  if (Table.UnitIDPosition(c.ID) != 0) {
    S.Fail("unit id " + std::to_string(c.ID) + " is given twice");
  }
  return c;
}

// The identity of a new unit that every kind records.
void Identify(TUnitTable& Table, TUnit& U, const TCommonColumns& C) {
  // Positions count from 1, with 0 meaning no unit: the first unit gets position 1 and is found
  // again as GetItem(0). This holds only while the new unit is the last in the table, so Identify
  // must run directly after the constructor, before another unit is created.
  Table.SetUnitIDPosition(C.ID, static_cast<std::uint16_t>(Table.Count()));
  U.SetUnitIDRead(static_cast<std::uint16_t>(C.ID));
  U.AbbreviatedName = C.Abbreviation;
  U.SetBitmapLoaded(U.GameSession().control.UnitBitmapsLoaded);
}

// Carries data item 7 over from the unit with the same id in the previous table. Without a
// previous table, or when it lacks that id, the new unit keeps what it has. Air and naval rows use
// this; land and special rows do not.
void TakeData7(TUnit& U, int ID, const TUnitTable* Previous) {
  if (Previous == nullptr) return;
  const std::uint16_t position = Previous->UnitIDPosition(ID);
  if (const TUnit* old = position == 0 ? nullptr : Previous->GetItem(position - 1)) {
    U.SetData(7, old->GetData(7));
  }
}

// Hands each line to parse as a row. An exception from parse stops the file there, and units made
// from earlier rows stay in the table until the caller discards it.
template <class Parse>
void ReadRows(const std::string& FileName, Parse parse) {
  TUnitDataFile file(FileName);
  std::string_view line;
  while (file.NextLine(line)) {
    TUnitDataRow row = file.Row(line);
    parse(row);
  }
}

// A militia stands for the city of its name in its home country: one
// without such a city is named with its file and line, once, as the data
// load, instead of by the rules that look for the city during play.
// The cities by name are indexed at the first militia, for all of the file's.
void ReportMilitiaWithoutCity(Session& session, const TLandUnit& U, const TUnitDataRow& Row,
                              std::optional<TMap::TCityNameIndex>& Cities) {
  if (U.StoredUnitType() != TUnitType::utMilitia || !session.map || !session.countries) return;
  const TCountryID home = U.HomeCountry();
  if (home == kNoCountryID) return;
  const TMap& map = *session.map;
  // The index belongs to the caller and is built once, so later militia rows reuse it and a file
  // without militia never pays for it.
  if (!Cities) Cities = map.CityNameIndex();
  if (!map.CityMatches(*Cities, U.Name(), home).empty()) return;
  const TGovernedArea* area = session.countries->AllCountries.GetItem(home);
  session.Trace().Line("[Unit data]: " + std::string(ExtractFileName(Row.FileName())) + ", line " +
                       std::to_string(Row.Line()) + ": the militia unit " + U.Name() +
                       " has no city of that name in " + (area ? area->Name() : std::string()) +
                       ".");
}

// Puts ReadingUnitData back on every way out.
class ReadingScope {
 public:
  explicit ReadingScope(TGameControl& flags) : flags_(flags) { flags_.ReadingUnitData = true; }
  // Sets the flag to false rather than to its earlier value, so one scope must not be opened
  // inside another.
  ~ReadingScope() { flags_.ReadingUnitData = false; }
  ReadingScope(const ReadingScope&) = delete;
  ReadingScope& operator=(const ReadingScope&) = delete;

 private:
  TGameControl& flags_;
};

}  // namespace

// Returns false when one of the four names cannot be opened, before any row is read; a bad row
// throws instead. A caller must therefore handle both, and after an exception the table may be
// partly filled.
bool TUnitTable::ReadUnitCSV(const std::string& FileName, const TUnitTable* Previous) {
  if (!IsGameUnits()) throw std::logic_error("The unit data files are read into the game's table");
  const std::string land = UnitDataFileName(FileName, "LND.CSV");
  const std::string air = UnitDataFileName(FileName, "AIR.CSV");
  const std::string naval = UnitDataFileName(FileName, "NAV.CSV");
  const std::string special = UnitDataFileName(FileName, "SPC.CSV");
  for (const std::string& name : {land, air, naval, special}) {
    if (!ValidFileNameToOpen(name)) return false;
  }
  Session& session = CurrentSession();
  ReadingScope reading(session.control);
  FSortType = TUnitSortTypes::usNone;

  ReadRows(air, [&](TUnitDataRow& S) {
    const TCommonColumns c = ReadCommon(S, *this, IsAirType);
    auto* unit = new TAirUnit(c.Name, c.Year, c.Type, c.Country);
    Identify(*this, *unit, c);
    unit->ReadAUnit(S);
    TakeData7(*unit, c.ID, Previous);
  });
  // Runs after the air rows and before the land rows, so it sees this read's aircraft but none of
  // its land, naval or special units.
  BuildLendLeaseGroups();

  session.LoadStatus().SetLoadStatusLabel("Loading Land Unit Data", 65, 30);
  std::optional<TMap::TCityNameIndex> cities;
  ReadRows(land, [&](TUnitDataRow& S) {
    const TCommonColumns c = ReadCommon(S, *this, IsLandType);
    // Column 7 is read here because the constructor needs it; ReadLUnit then continues with column
    // 8.
    const bool small = S.Boolean("small");
    auto* unit = new TLandUnit(c.Name, small, c.Country, c.Type, c.Year);
    Identify(*this, *unit, c);
    unit->ReadLUnit(S);
    ReportMilitiaWithoutCity(session, *unit, S, cities);
  });

  session.LoadStatus().SetLoadStatusLabel("Loading Naval Unit Data", 65, 60);
  ReadRows(naval, [&](TUnitDataRow& S) {
    const TCommonColumns c = ReadCommon(S, *this, IsNavalType);
    auto* unit = new TNavalUnit(c.Name, c.Country, c.Type, c.Year);
    Identify(*this, *unit, c);
    unit->ReadNUnit(S);
    TakeData7(*unit, c.ID, Previous);
  });

  session.LoadStatus().SetLoadStatusLabel("Loading Special Unit Data", 65, 90);
  ReadRows(special, [&](TUnitDataRow& S) {
    // Every row is a synthetic-oil plant, whatever its type column says.
    const TCommonColumns c = ReadCommon(S, *this, nullptr);
    const auto cost = static_cast<std::uint8_t>(S.Integer("build cost", 0, 255));
    // The bounds allow columns 0 to 359 and rows 0 to 194, so both fit an int16; either field may
    // be empty.
    const auto column = static_cast<std::int16_t>(S.IntegerOrEmpty("column", 0, 359));
    const auto row = static_cast<std::int16_t>(S.IntegerOrEmpty("row", 0, 194));
    // The constructor takes row before column, the reverse of the file's order. Both are int16, so
    // swapping them would compile without a word.
    auto* unit = new TSyntheticOilUnit(c.Country, row, column, c.Year);
    Identify(*this, *unit, c);
    // The constructor takes no name, so the one from the row is set afterwards.
    unit->SetName(c.Name);
    unit->BuildCost = cost;
  });
  return true;
}

// --- Histories ------------------------------------------------------------------

namespace {

enum class THistoryKind { Land, Air, Naval };

// A header line: the unit's id and the text that begins its history. The id
// is null when the header names none.
struct THeader {
  // Kept as 64 bits so that an oversized id can be range-checked before it is narrowed to int.
  std::optional<std::int64_t> ID;
  std::string_view Text;
};

// Gives the text behind the character at Pos, and an empty view when the search for it failed, so
// a missing bracket yields an empty text instead of an exception.
std::string_view After(std::string_view Text, std::size_t Pos) {
  return Pos == std::string_view::npos ? std::string_view{} : Text.substr(Pos + 1);
}

// Each kind has its own header shape. Naval "[12 X] Text", land "[12] X] Text" and air "[12] 5 [X]
// Text" all give id 12 and the text " Text", with its leading blank kept. The caller passes only
// lines that contain a "[".
THeader ReadHeader(std::string_view Line, THistoryKind Kind) {
  const std::string_view rest = Line.substr(Line.find('[') + 1);
  THeader header;
  if (Kind == THistoryKind::Naval) {
    // "[" id, a blank, anything up to "]".
    const std::size_t blank = rest.find_first_of(" ]");
    // Stopping at either character also reads a header with nothing after the id, such as "[12]".
    header.ID = ParseDecimalInteger(rest.substr(0, blank));
    header.Text = After(rest, rest.find(']'));
    return header;
  }
  const std::size_t close = rest.find(']');
  header.ID = ParseDecimalInteger(rest.substr(0, close));
  std::string_view tail = After(rest, close);
  if (Kind == THistoryKind::Land) {
    // Anything up to the next "]" is dropped.
    header.Text = After(tail, tail.find(']'));
  } else {
    // The unit's name in brackets is dropped.
    const std::size_t open = tail.find('[');
    tail = open == std::string_view::npos ? std::string_view{} : tail.substr(open);
    header.Text = After(tail, tail.find(']'));
  }
  return header;
}

bool Blank(std::string_view Text) {
  return Text.find_first_not_of(" \t") == std::string_view::npos;
}

}  // namespace

bool TUnitTable::ReadUnitHistory(const std::string& DirName) {
  Session& session = CurrentSession();
  // Histories already read are kept, except when a new game is being created, whose fresh units
  // need them again.
  if (session.control.UnitHistoriesRead && !session.control.CreatingNewGame) return true;
  static constexpr std::pair<const char*, THistoryKind> kFiles[] = {
      {"KROV Land.txt", THistoryKind::Land},
      {"KROV Air.txt", THistoryKind::Air},
      {"KROV Naval.txt", THistoryKind::Naval},
  };
  for (const auto& [name, kind] : kFiles) {
    const std::string fileName = DirName + name;
    if (!ValidFileNameToOpen(fileName)) return false;
    TUnitDataFile file(fileName);
    // Starts at null for each file, so text at the top of one file cannot reach the last unit of
    // the file before.
    TUnit* current = nullptr;
    std::string text;
    const auto store = [&] {
      // An empty text is not stored, so a header with nothing after it leaves the unit's History
      // as it was.
      if (current != nullptr && !text.empty()) current->History = text;
    };
    std::string_view line;
    while (file.NextLine(line)) {
      // A "[" anywhere in the line makes it a header, so a history's continuation lines must not
      // contain one. Other lines are joined with one blank: "A" followed by "B" becomes "A B".
      if (line.find('[') == std::string_view::npos) {
        text += " ";
        text += line;
        continue;
      }
      // Text before the first header would become some other unit's history.
      if (current == nullptr && !Blank(text)) file.Fail("text stands before the first unit");
      // The finished history must be stored before current moves to the next unit, or it would go
      // to the wrong one.
      store();
      const THeader header = ReadHeader(line, kind);
      if (!header.ID) file.Fail("the header names no unit id");
      // The range is checked on the 64-bit value first; an id outside it gets position 0 and fails
      // below like an unknown one.
      const std::uint16_t position = *header.ID >= 1 && *header.ID <= kMaxUnitIDRead
                                         ? UnitIDPosition(static_cast<int>(*header.ID))
                                         : 0;
      current = position == 0 ? nullptr : GetItem(position - 1);
      if (current == nullptr) file.Fail("no unit has the id " + std::to_string(*header.ID));
      text = std::string(header.Text);
    }
    // Catches a file that has text but no header at all, which the check inside the loop never
    // reaches.
    if (current == nullptr && !Blank(text)) file.Fail("text stands before the first unit");
    store();
  }
  // Set only after all three files have been read, so a failed read does not count as done.
  session.control.UnitHistoriesRead = true;
  return true;
}

// --- Writing --------------------------------------------------------------------------

namespace {

// Written to a temporary file beside the target and renamed over it, so a
// failed write leaves the old file whole.
class TAtomicFile {
 public:
  // The temporary file lies in the target's own folder, so the rename does not have to cross file
  // systems.
  explicit TAtomicFile(const std::string& FileName)
      : target_(platform::NativePath(FileName)), temp_(target_.string() + ".tmp") {
    out_.open(temp_, std::ios::binary | std::ios::trunc);
  }
  ~TAtomicFile() {
    if (!committed_) {
      // The file is closed before removal because Windows normally refuses to delete an open one.
      // The error_code overload keeps a failed removal from throwing out of the destructor.
      out_.close();
      std::error_code ignored;
      std::filesystem::remove(temp_, ignored);
    }
  }
  TAtomicFile(const TAtomicFile&) = delete;
  TAtomicFile& operator=(const TAtomicFile&) = delete;

  bool Good() const { return static_cast<bool>(out_); }
  // The stream is binary, so the line ending is written exactly as given; in text mode Windows
  // would add a second carriage return.
  void Line(const std::string& Text) { out_ << Text << "\r\n"; }
  bool Commit() {
    // Flushing first brings a failed write, such as on a full disk, to light before the old file
    // is replaced.
    out_.flush();
    if (!out_) return false;
    out_.close();
    std::error_code error;
    std::filesystem::rename(temp_, target_, error);
    // After a failed rename this stays false, and the destructor removes the temporary file.
    committed_ = !error;
    return committed_;
  }

 private:
  std::filesystem::path target_;
  std::filesystem::path temp_;
  std::ofstream out_;
  bool committed_ = false;
};

}  // namespace

// Checks all five names, then opens all five temporary files, and only then writes rows. An early
// return destroys the files opened so far, which deletes them and leaves the targets untouched.
bool TUnitTable::WriteUnitCSV(const std::string& FileName) const {
  static constexpr const char* kSuffixes[] = {"LND.CSV", "LDR.CSV", "AIR.CSV", "NAV.CSV",
                                              "SPC.CSV"};
  std::string names[5];
  for (int i = 0; i < 5; ++i) {
    names[i] = UnitDataFileName(FileName, kSuffixes[i]);
    if (!ValidFileNameToCreate(names[i])) return false;
  }
  std::unique_ptr<TAtomicFile> files[5];
  for (int i = 0; i < 5; ++i) {
    files[i] = std::make_unique<TAtomicFile>(names[i]);
    if (!files[i]->Good()) return false;
  }
  TAtomicFile& land = *files[0];
  TAtomicFile& leaders = *files[1];
  TAtomicFile& air = *files[2];
  TAtomicFile& naval = *files[3];
  TAtomicFile& special = *files[4];
  for (std::int32_t i = 0; i < Count(); ++i) {
    const TUnit* u = GetItem(i);
    if (u == nullptr) continue;
    const TUnitType type = u->StoredUnitType();
    const std::string common = std::to_string(i) + "," + std::to_string(Ord(type)) + "," +
                               std::to_string(u->Country()) + "," + u->Name() + "," +
                               std::to_string(u->Year()) + ",";
    // The first matching branch takes the unit. Where a dynamic_cast follows, it guards against a
    // type that does not fit the object's class; in the land, naval and air branches such a unit
    // gets no row.
    if (InRange(type, TUnitType::utInfantry, TUnitType::utSupply)) {
      if (const auto* l = dynamic_cast<const TLandUnit*>(u)) land.Line(common + l->WriteLUnit());
    } else if (IsNavalType(type)) {
      if (const auto* n = dynamic_cast<const TNavalUnit*>(u)) naval.Line(common + n->WriteNUnit());
    } else if (IsAirType(type)) {
      if (const auto* a = dynamic_cast<const TAirUnit*>(u)) air.Line(common + a->WriteAUnit());
    } else if (type == TUnitType::utLeader) {
      leaders.Line(common);
    } else if (IsSpecialType(type)) {
      std::string line = common;
      if (const auto* plant = dynamic_cast<const TSyntheticOilUnit*>(u)) {
        line += "," + std::to_string(plant->BuildCost) + "," +
                std::to_string(plant->NewLocationHex.x) + "," +
                std::to_string(plant->NewLocationHex.y);
      }
      special.Line(line);
    }
  }
  bool written = true;
  // Commit stands on the left so that it runs for every file; with written first, one failure
  // would skip the rest. Each file is replaced on its own, so after a false result some targets
  // may already be new.
  for (auto& file : files) written = file->Commit() && written;
  return written;
}

// --- The units of a new game --------------------------------------------------------

bool LoadGameUnits(Session& session, std::string_view ProgramFolder) {
  const std::string folder = RemoveTrailingBackslash(ProgramFolder) + std::string(kUnitDataFolder);
  std::unique_ptr<TUnitTable> previous = std::move(session.gameUnits);
  // The new table must be in the session before reading starts, as ReadUnitCSV refuses a table
  // that is not the game's. The old one lives on in previous, both to supply data item 7 and to be
  // restored.
  session.gameUnits = std::make_unique<TUnitTable>();
  session.gameUnits->SetStatic(true);
  // The new table goes, and the old one comes back, on every way out but
  // success.
  const auto putBack = [&] {
    // Resetting first destroys the new table while session.gameUnits is null, not while it already
    // points at the old one.
    session.gameUnits.reset();
    session.gameUnits = std::move(previous);
  };
  try {
    // The rows must come first, since the histories look their units up by id; if the rows fail,
    // the histories are not tried.
    if (!session.gameUnits->ReadUnitCSV(folder + std::string(kStandardUnitsFile), previous.get()) ||
        !session.gameUnits->ReadUnitHistory(folder)) {
      putBack();
      return false;
    }
  } catch (const EUnitDataError& error) {
    // The old table is back before the message appears, so whatever runs while it is shown finds
    // the previous units.
    putBack();
    session.Messages().Show(platform::MessageKind::Error, unit_data_ids::kDamaged, error.what());
    return false;
  } catch (...) {
    putBack();
    throw;
  }
  previous.reset();
  return true;
}

}  // namespace veltrana
