/*
 * Turns a power's set-up into lines of comma-separated fields, and such lines back into values.
 * SetupFileText walks the session's units and hands each one to FormatSetupLine as one alternative
 * of TSetupLine; SaveSetup stores the resulting text. In the other direction SetupFileLines cuts a
 * text into lines for ParseSetupHeader and ParseSetupLine, which need no session. Both directions
 * rest on the same field order for each kind of line, so a change to one must be made in the
 * other. The rest picks file names and copies a ready-made set-up into the folder where the file
 * dialog opens.
 */
#include "savegame/saved_setup_file.h"

#include <charconv>
#include <cstddef>
#include <type_traits>

#include "countries/major_country.h"
#include "countries/major_power_names.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "game/wait_cursor.h"
#include "units/unit_locations.h"
#include "game/setup_groups.h"
#include "game/file_name_checks.h"
#include "game/questions.h"
#include "setup/setup_phase.h"
#include "units/naval_unit.h"
#include "units/unit.h"
#include "units/unit_table.h"

namespace veltrana {

// In the order of the header's flags, which CurrentSetupRules fills by position; moving a name
// means moving its flag, and that changes how existing files read.
const std::array<const char*, kSetupFileRuleCount> kSetupFileRuleNames{
    "Warlords", "Additional Chinese Cities", "Fortifications", "Saving Oil", "Keelrun", "Seawrack"};

namespace {

// The result holds at least one field, even for an empty line, so callers may read the first
// unchecked. "5,,7" gives three fields, the middle one empty. The views point into the text behind
// Line and last no longer than it does.
std::vector<std::string_view> Fields(std::string_view Line) {
  std::vector<std::string_view> fields;
  std::size_t at = 0;
  while (true) {
    const std::size_t comma = Line.find(',', at);
    if (comma == std::string_view::npos) {
      fields.push_back(Line.substr(at));
      return fields;
    }
    fields.push_back(Line.substr(at, comma - at));
    at = comma + 1;
  }
}

// The whole field must be one decimal number that fits an int. from_chars skips no blanks and
// takes no plus sign, so " 5", "+5" and "5x" all give nullopt.
std::optional<int> Number(std::string_view Field) {
  int value = 0;
  const char* end = Field.data() + Field.size();
  const auto [ptr, ec] = std::from_chars(Field.data(), end, value);
  if (Field.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// The comma goes in only when something is already there, so a line must start from an empty
// string.
void Append(std::string& out, int value) {
  if (!out.empty()) out += ',';
  out += std::to_string(value);
}

}  // namespace

// ParseSetupLine holds these types to exactly four fields; with another count the line is refused,
// not kept as a TSetupOtherLine.
bool IsSetupNamedType(int Type) {
  return Type == 11 || Type == 12 || Type == 16 || (Type >= 39 && Type <= 44);
}

std::string FormatSetupHeader(const TSetupFileHeader& Header) {
  std::string line = Header.Abbrev;
  for (const bool on : Header.Rules) line += on ? ",T" : ",F";
  return line;
}

std::string FormatSetupLine(const TSetupLine& Line) {
  std::string out;
  std::visit(
      [&](const auto& l) {
        using T = std::decay_t<decltype(l)>;
        if constexpr (std::is_same_v<T, TSetupNamedLine>) {
          for (const int v : {l.Type, l.Id, l.Column, l.Row}) Append(out, v);
        } else if constexpr (std::is_same_v<T, TSetupSiteLine>) {
          for (const int v : {l.Type, l.Group, l.Place, l.Column, l.Row}) Append(out, v);
          // The list of hexsides varies in length, so -1 closes it. Sides 0 and 3 end the line
          // with "0,3,-1"; a fort with none still gets the -1, which the parser requires as its
          // sixth field.
          if (l.Type == kSetupFortType) {
            for (const int side : l.FortHexsides) Append(out, side);
            Append(out, -1);
          }
        } else if constexpr (std::is_same_v<T, TSetupConvoyLine>) {
          // The points stand before the place here, so this line is not a site line with one more
          // field.
          for (const int v : {kSetupConvoyType, l.Group, l.Points, l.Place, l.Column, l.Row}) {
            Append(out, v);
          }
        } else {
          // Only the type was kept when such a line was parsed, so writing it back does not
          // restore its other fields.
          Append(out, l.Type);
        }
      },
      Line);
  return out;
}

// Refuses nothing: a flag that is missing or is anything but exactly "T" counts as off, and fields
// past the last flag are ignored.
TSetupFileHeader ParseSetupHeader(std::string_view Line) {
  const std::vector<std::string_view> fields = Fields(Line);
  TSetupFileHeader header;
  header.Abbrev = std::string(fields[0]);
  for (std::size_t i = 0; i < header.Rules.size(); ++i) {
    header.Rules[i] = i + 1 < fields.size() && fields[i + 1] == "T";
  }
  return header;
}

// Every field must be a number before the type is looked at, so one bad field refuses a line of
// any type, and an empty line is refused too.
std::optional<TSetupLine> ParseSetupLine(std::string_view Line) {
  const std::vector<std::string_view> fields = Fields(Line);
  std::vector<int> values;
  values.reserve(fields.size());
  for (const std::string_view field : fields) {
    const std::optional<int> value = Number(field);
    if (!value) return std::nullopt;
    values.push_back(*value);
  }
  // A first value of 267 is read as type 11. A negative one keeps its sign under %, and
  // nonNegative tests the value as read, not the reduced type.
  const int type = values[0] % 256;
  const auto nonNegative = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
      if (values[i] < 0) return false;
    }
    return true;
  };
  // A unit of any other kind on four fields is placed by its id like a
  // named unit (files of this program keep every unit placed).
  if (IsSetupNamedType(type) || (values.size() == 4 && type != kSetupConvoyType &&
                                 type != kSetupFactoryType && type != kSetupFortType &&
                                 type != kSetupOilPointsType)) {
    if (values.size() != 4 || !nonNegative(0, 4)) return std::nullopt;
    return TSetupNamedLine{type, values[1], values[2], values[3]};
  }
  if (type == kSetupConvoyType) {
    if (values.size() != 6 || !nonNegative(0, 6)) return std::nullopt;
    return TSetupConvoyLine{values[1], values[2], values[3], values[4], values[5]};
  }
  if (type == kSetupFactoryType || type == kSetupOilPointsType) {
    if (values.size() != 5 || !nonNegative(0, 5)) return std::nullopt;
    return TSetupSiteLine{type, values[1], values[2], values[3], values[4], {}};
  }
  if (type == kSetupFortType) {
    // Five fixed fields and the closing -1 make the least count. The sign check stops before the
    // last field, since that one has to be negative.
    if (values.size() < 6 || values.back() != -1 || !nonNegative(0, values.size() - 1)) {
      return std::nullopt;
    }
    TSetupSiteLine fort{type, values[1], values[2], values[3], values[4], {}};
    // What lies between the fifth field and the closing -1: "0,3,-1" gives sides 0 and 3.
    fort.FortHexsides.assign(values.begin() + 5, values.end() - 1);
    return fort;
  }
  // A result, not a refusal: the caller can tell a line of numbers of some other kind from one
  // that could not be read.
  return TSetupOtherLine{type};
}

// Takes LF or CR LF. A line break at the very end adds no empty line, but blank lines in between
// are kept: "a\r\n\r\nb\r\n" gives "a", "" and "b".
std::vector<std::string> SetupFileLines(std::string_view Text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < Text.size()) {
    std::size_t end = Text.find('\n', at);
    if (end == std::string_view::npos) end = Text.size();
    std::string_view line = Text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    at = end + 1;
  }
  return lines;
}

namespace {

// The order is that of kSetupFileRuleNames. The fourth flag needs two options on together.
TSetupFileRules CurrentSetupRules(const Session& session) {
  return {OptionOn(session, TOptionalRule::ChineseWarlords),
          OptionOn(session, TOptionalRule::AddChineseCities),
          OptionOn(session, TOptionalRule::Fortifications),
          OptionOn(session, TOptionalRule::SavingResources) &&
              OptionOn(session, TOptionalRule::OilRules),
          OptionOn(session, TOptionalRule::Keelrun),
          OptionOn(session, TOptionalRule::Seawrack)};
}

// Powers are compared by Value, not by address; a unit without a major country belongs to none.
bool OwnedBy(const TUnit& U, const TMajorCountry& Power) {
  const TMajorCountry* owner = UnitMajorCountry(U);
  return owner != nullptr && owner->Value == Power.Value;
}

}  // namespace

// The header comes first, then the starting units on the map, then factories, forts and oil
// points, and the convoys last.
std::string SetupFileText(Session& session) {
  const TKROVGame* game = session.Game();
  const TMajorCountry* local = game != nullptr ? game->FLocalMajorPower : nullptr;
  std::string text =
      FormatSetupHeader({local != nullptr ? local->Abbrev : std::string(), CurrentSetupRules(session)});
  text += "\r\n";
  const auto line = [&text](const TSetupLine& l) {
    text += FormatSetupLine(l);
    text += "\r\n";
  };
  for (const auto& stack : SetupGroups(session).StartingUnitsStacks) {
    for (std::int32_t i = 0; i < stack->Count(); ++i) {
      const TUnit* U = stack->GetItem(i);
      const int type = static_cast<int>(U->UnitType());
      // These four types are left to the passes below, whose lines also carry group and place;
      // written here as well, they would appear twice.
      if (!U->OnMap || type == kSetupConvoyType || type == kSetupFactoryType ||
          type == kSetupFortType || type == kSetupOilPointsType) {
        continue;
      }
      line(TSetupNamedLine{type, U->UnitIDRead(), U->Column(), U->Row()});
    }
  }
  const TUnitTable* units = session.gameUnits.get();
  // Without a unit table or a local power the text ends after the starting units.
  if (units == nullptr || local == nullptr) return text;
  // Unlike the stacks above, this also takes units still in the setup tray, which is why the lines
  // written from it record the unit's place.
  const auto each = [&](auto&& write) {
    for (std::int32_t i = 0; i < units->Count(); ++i) {
      const TUnit* U = units->GetItem(i);
      if (U == nullptr || !(U->OnMap || U->InSetupTray) || !OwnedBy(*U, *local)) continue;
      write(*U, static_cast<int>(U->UnitType()));
    }
  };
  each([&](const TUnit& U, int type) {
    if (type != kSetupFactoryType && type != kSetupFortType && type != kSetupOilPointsType) return;
    TSetupSiteLine site{type, U.SetupGroupIndex(), static_cast<int>(U.UnitPlace()), U.Column(), U.Row(), {}};
    if (type == kSetupFortType) {
      for (int side = 0; side < 6; ++side) {
        // Bit n stands for side n: a value of 9 (bits 0 and 3) gives sides 0 and 3, in ascending
        // order.
        if ((U.FortHexsides() >> side) & 1u) site.FortHexsides.push_back(side);
      }
    }
    line(site);
  });
  each([&](const TUnit& U, int type) {
    if (type != kSetupConvoyType) return;
    const auto* convoy = dynamic_cast<const TNavalUnit*>(&U);
    // A unit of this type that is no TNavalUnit is written with 0 points, so the line keeps its
    // six fields.
    line(TSetupConvoyLine{U.SetupGroupIndex(), convoy != nullptr ? convoy->Convoy() : 0,
                          static_cast<int>(U.UnitPlace()), U.Column(), U.Row()});
  });
  return text;
}

// A refused name ends the call before anything is written; a failed write is reported to the
// player with the reason the file store gave.
void SaveSetup(Session& session, const std::string& FileName) {
  if (!ValidFileNameToCreate(FileName)) return;
  const TWaitCursor wait(session);
  std::string error;
  if (session.Files().Replace(FileName, SetupFileText(session), error)) return;
  ShowErrorMessage(session, "setup_file.write_failed",
                   "The setup could not be saved to \"" + FileName + "\" (" + error + ").");
}

std::string SetupFilesFolder(Session& session) {
  return session.Program().UserFolder() + "/Scenarios/" +
         std::string(session.setup.currentScenario.Name);
}

std::string ReadyMadeSetupFileName(const TMajorCountry& Power) {
  return "Ready-made " + std::string(StandardMajorPowerName(Power.Value)) + ".SET";
}

// Does nothing without a local power, or while Communist China or partisans are being set up.
void OfferReadyMadeSetups(Session& session) {
  const TKROVGame* game = session.Game();
  if (game == nullptr || game->FLocalMajorPower == nullptr ||
      session.setup.SettingUpCommunistChina || IsSetupPartisansSubPhase(session)) {
    return;
  }
  const std::string name = ReadyMadeSetupFileName(*game->FLocalMajorPower);
  const std::string shipped = session.Program().ProgramFolder() + "/Scenarios/" +
                              std::string(session.setup.currentScenario.Name) + "/" + name;
  const std::string folder = SetupFilesFolder(session);
  const std::string offered = folder + "/" + name;
  platform::FileStore& files = session.Files();
  // A file already there under this name is left alone, so a player's own changes to it survive
  // later calls.
  if (files.Exists(offered)) return;
  const std::optional<std::string> text = files.Read(shipped);
  // Not finding a shipped set-up for this power and scenario is no error.
  if (!text) return;
  std::string error;
  // The folder must exist before the file goes in. Failure is only traced, since play can go on
  // without the offer.
  if (!files.CreateFolders(folder) || !files.Replace(offered, *text, error)) {
    session.Trace().Line("The ready-made set-up " + name + " could not be offered in " + folder +
                          " (" + error + ").");
  }
}

// A dialog closed without a choice and an empty name both come back as nullopt, so callers need a
// single test.
std::optional<std::string> SetupFileRequest(Session& session, const std::string& Title,
                                            const std::string& ShownFileName, bool Save) {
  platform::Shell::FileDialogRequest request;
  request.title = Title;
  request.folder = SetupFilesFolder(session);
  request.fileName = ShownFileName;
  request.defaultExtension = "SET";
  request.filter = "Saved Setup Files|*.SET|Any file|*.*";
  request.save = Save;
  std::optional<std::string> chosen = session.Shell().ChooseFile(request);
  if (chosen && chosen->empty()) chosen.reset();
  return chosen;
}

void ChooseAndSaveSetup(Session& session, const std::string& ShownFileName) {
  const std::optional<std::string> chosen =
      SetupFileRequest(session, "Save Setup", ShownFileName, true);
  if (chosen) SaveSetup(session, *chosen);
}

}  // namespace veltrana
