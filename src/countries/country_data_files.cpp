/*
 * Turns the comma-separated rows of the country files into country objects and gathers them, with
 * the ids still to be resolved, in the caller's TCountryLoad. LoadFromCSV hands the lines one by
 * one to ReadRow, which draws the fields from a TRowReader; as the reader only moves forward, the
 * order of the reads is the column order of the file. A field that does not convert throws
 * ECountryDataError with file, line and column. The same TCountryLoad must serve the four files,
 * since duplicate ids are found through its index.
 */
#include "countries/country_data_files.h"

#include "countries/country_fields.h"
#include "game/session.h"

namespace veltrana {

namespace {

// Columns a row of each kind has.
constexpr std::array<int, 4> kColumnsOfKind{13, 36, 40, 40};

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// Reads the fields of one row in column order, converting each.
class TRowReader {
 public:
  // Keeps views of the row and the file name, so both texts must outlive the reader.
  TRowReader(std::string_view row, std::string_view fileName, int line)
      : FSplit(row), FFileName(fileName), FLine(line) {}

  [[noreturn]] void Fail(const std::string& what) const {
    throw ECountryDataError(std::string(FFileName), FLine, what);
  }

  std::string_view Text() {
    // Counted before the field is taken, so a refusal names the column just read, the first being
    // 1.
    ++FColumn;
    return FSplit.Next();
  }

  std::int64_t Integer(std::string_view field) {
    const std::string_view text = Text();
    const auto value = ParseDecimalInteger(text);
    if (!value || *value < INT32_MIN || *value > INT32_MAX) {
      Fail(ColumnName(field) + Quoted(text) + " is not an integer");
    }
    return *value;
  }

  // An empty field means 0.
  std::int64_t IntegerOrEmpty(std::string_view field) {
    const std::string_view text = Text();
    if (text.empty()) return 0;
    const auto value = ParseDecimalInteger(text);
    if (!value || *value < INT32_MIN || *value > INT32_MAX) {
      Fail(ColumnName(field) + Quoted(text) + " is not an integer");
    }
    return *value;
  }

  TCountryID Id(std::string_view field) {
    const std::string_view text = Text();
    const auto value = ParseDecimalInteger(text);
    // kNoCountryID is refused here because it marks the lack of a country; IdOrEmpty takes it, as
    // it takes an empty field, to mean none.
    if (!value || *value < 0 || *value >= kNoCountryID) {
      Fail(ColumnName(field) + Quoted(text) + " is not a country id (0 to 254)");
    }
    return static_cast<TCountryID>(*value);
  }

  TCountryID IdOrEmpty(std::string_view field) {
    const std::string_view text = Text();
    if (text.empty()) return kNoCountryID;
    const auto value = ParseDecimalInteger(text);
    if (!value || *value < 0 || *value > kNoCountryID) {
      Fail(ColumnName(field) + Quoted(text) + " is not a country id");
    }
    return static_cast<TCountryID>(*value);
  }

  bool Truth(std::string_view field) {
    const std::string_view text = Text();
    const auto value = ParseTruth(text);
    if (!value) Fail(ColumnName(field) + Quoted(text) + " is not True or False");
    return *value;
  }

  TColor Color(std::string_view field) {
    const std::string_view text = Text();
    const auto value = StringToColor(text);
    if (!value) Fail(ColumnName(field) + Quoted(text) + " is not a colour");
    return *value;
  }

  double Decimal(std::string_view field) {
    const std::string_view text = Text();
    const auto value = ParseDecimal(text);
    if (!value) Fail(ColumnName(field) + Quoted(text) + " is not a number");
    return *value;
  }

 private:
  std::string ColumnName(std::string_view field) const {
    return "column " + std::to_string(FColumn) + " (" + std::string(field) + "): ";
  }

  TFieldSplitter FSplit;
  std::string_view FFileName;
  int FLine;
  int FColumn = 0;
};

// Keeps the low eight bits without a range check: 256 becomes 0 and -1 becomes 255.
std::uint8_t LowByte(std::int64_t value) {
  return static_cast<std::uint8_t>(value & 0xFF);
}
// Folds into the signed 16-bit range: 65535 becomes -1 and 40000 becomes -25536.
std::int16_t LowWordSigned(std::int64_t value) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF));
}

// A kind outside 1 to 3 makes a major power, so the caller must have checked the kind; LoadFromCSV
// does.
std::unique_ptr<TGovernedArea> MakeCountry(int Kind, std::string Name) {
  switch (Kind) {
    case 1:
      return std::make_unique<TGovernedArea>(std::move(Name));
    case 2:
      return std::make_unique<TSubCountry>(std::move(Name));
    case 3:
      return std::make_unique<TMinorCountry>(std::move(Name));
    default:
      return std::make_unique<TMajorCountry>(std::move(Name));
  }
}

void ReadRow(int Kind, std::string_view rowText, std::string_view FileName, int line,
             TCountryLoad& Load) {
  TRowReader row(rowText, FileName, line);
  const int needed = kColumnsOfKind[static_cast<std::size_t>(Kind - 1)];
  // Checked before the first read, because the splitter would go on repeating the last field of a
  // short row. Surplus fields are ignored.
  const int fields = TFieldSplitter::FieldCount(rowText);
  if (fields < needed) {
    row.Fail("the row has " + std::to_string(fields) + (fields == 1 ? " field" : " fields") +
             " where " + std::to_string(needed) + " are needed");
  }

  const TCountryID id = row.Id("ID");
  // The index holds a position in Rows or -1, so position 0 is a real earlier row.
  if (const int earlier = Load.CountryIdIndex[id]; earlier >= 0) {
    const TCountryRow& first = Load.Rows[static_cast<std::size_t>(earlier)];
    row.Fail("the country id " + std::to_string(id) + " is already used by " +
             Quoted(first.Object->Name()) + " (" + first.FileName + ", line " +
             std::to_string(first.Line) + ")");
  }
  std::unique_ptr<TGovernedArea> area = MakeCountry(Kind, std::string(row.Text()));
  area->ID = id;

  TCountryRow loaded;
  loaded.FileName = std::string(FileName);
  loaded.Line = line;
  // Kept as plain ids, since the country meant may stand in a later row or file; PostProcess
  // resolves them.
  loaded.Parent = row.IdOrEmpty("Parent");
  loaded.ControlStart = row.IdOrEmpty("ControlStart");
  const std::int16_t column = LowWordSigned(row.Integer("CenterHex column"));
  const std::int16_t hexRow = LowWordSigned(row.Integer("CenterHex row"));
  area->SetCenterHex({column, hexRow});
  area->Europe = row.Truth("Europe");
  area->Africa = row.Truth("Africa");
  area->Asia = row.Truth("Asia");
  area->Pacific = row.Truth("Pacific");
  area->America = row.Truth("America");
  // Column 12 may be empty.
  {
    const std::string_view text = row.Text();
    std::int64_t count = 0;
    if (!text.empty()) {
      const auto value = ParseDecimalInteger(text);
      if (!value || *value < INT32_MIN || *value > INT32_MAX) {
        row.Fail("column 12 (CityPortCount): " + Quoted(text) + " is not an integer");
      }
      count = *value;
    }
    area->CityPortCount = static_cast<std::uint16_t>(count & 0xFFFF);
  }
  loaded.Conqueror = row.IdOrEmpty("Conqueror");

  if (TSubCountry* sub = area->AsSubCountry()) {
    // Columns 14 to 16, and 18 below, are taken and dropped so that the following reads stay on
    // their columns.
    row.Text();
    row.Text();
    row.Text();
    sub->Abbrev = std::string(row.Text());
    row.Text();
    loaded.ForcePoolMP = row.IdOrEmpty("ForcePoolMP");
    TUnitColors colors;
    colors.UnitColor = row.Color("UnitColor");
    colors.IconColor = row.Color("IconColor");
    colors.LandIconFColor = row.Color("LandIconFColor");
    colors.LandIconBColor = row.Color("LandIconBColor");
    colors.TextColor1 = row.Color("TextColor1");
    colors.TextColor2 = row.Color("TextColor2");
    colors.TextColor3 = row.Color("TextColor3");
    sub->SetUnitColors(colors);
    sub->OutlineElite = row.Truth("OutlineElite");
    sub->UseArmyInfantry = row.Truth("UseArmyInfantry");
    sub->UseArmyArmor = row.Truth("UseArmyArmor");
    sub->Partisans = LowByte(row.Integer("Partisans"));
    sub->PartisanChance = LowByte(row.Integer("PartisanChance"));
    sub->PartisanActive = row.Truth("PartisanActive");
    sub->ConvoyPoints = LowByte(row.Integer("ConvoyPoints"));
    sub->Contested = row.Truth("Contested");
    sub->Garrison = row.Decimal("Garrison");
    sub->PartisanCount = LowByte(row.Integer("PartisanCount"));
    sub->SetControllingPartisanCountry(nullptr);
  }

  if (TMinorCountry* minor = area->AsMinorCountry()) {
    const std::int16_t capitalColumn = LowWordSigned(row.Integer("Capital column"));
    const std::int16_t capitalRow = LowWordSigned(row.Integer("Capital row"));
    minor->SetCapital({capitalColumn, capitalRow});
    // Column 39 is not kept, but a text that is no truth value still refuses the row.
    row.Truth("reserved");
    const std::int64_t year = row.Integer("neutrality year");
    // With a start year of 1941, the year 1940 gives false, while 1941 or 0 gives true.
    minor->SetNeutralThisYear(!(year > 0 && year < Load.StartYear));
  }

  if (TMajorCountry* major = area->AsMajorCountry()) {
    // A restore sets the relations and the patrol phases from the saved game.
    if (!Load.Restoring) {
      major->SetAllRelations(TRelations::crNeutral);
      major->CAPFlyAll();
    }
    major->DefaultAction = TMPAction::aNone;
  }

  loaded.Object = area.get();
  // The one index serves both LoadCountryTable and Rows, so the two must grow together. Nothing
  // reaches Load before this point, so a refused row leaves no trace in it.
  Load.CountryIdIndex[id] = Load.RowCount;
  ++Load.RowCount;
  Load.LoadCountryTable.push_back(std::move(area));
  Load.Rows.push_back(std::move(loaded));
}

}  // namespace

// The base class reads fileName before the member initializer moves it away; bases are initialized
// first.
ECountryDataError::ECountryDataError(std::string fileName, int line, const std::string& what)
    : std::runtime_error(line > 0 ? fileName + ", line " + std::to_string(line) + ": " + what
                                  : fileName + ": " + what),
      FFileName(std::move(fileName)),
      FLine(line) {}

void LoadFromCSV(int Kind, std::istream& File, std::string_view FileName, TCountryLoad& Load) {
  std::string line;
  int lineNumber = 0;
  while (std::getline(File, line)) {
    ++lineNumber;
    // Files with CR LF line ends would otherwise keep the CR in the last field, and that field
    // would not convert.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (Kind < 1 || Kind > 4) continue;
    // A blank line is not skipped: it counts as one field and is refused for having too few.
    ReadRow(Kind, line, FileName, lineNumber, Load);
  }
  if (Kind < 1 || Kind > 4) return;
  Load.FileNames[static_cast<std::size_t>(Kind - 1)] = std::string(FileName);
  // PostProcess reports a missing major power at the line after this count.
  Load.LineCounts[static_cast<std::size_t>(Kind - 1)] = lineNumber;
}

}  // namespace veltrana
