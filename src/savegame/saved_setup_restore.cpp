// Restoring a saved set-up into the set-up tray of the power setting up.
//
// Everything the restore changes goes through a record (the placement of
// named units and of new counters 340, the tray and the removals 38, the new
// convoys, factories, forts and oil points 25, the map's fort hexsides 45 and
// 46, the points a counter leaves on its hex 86), made on the computer of the
// power setting up, so the other computers apply the same changes. Only the
// tray's own bookkeeping (its groups and lists, the units' group numbers and
// tray statuses) stays on this computer, as for every placement by hand.

#include <algorithm>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include "countries/major_country.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "game/wait_cursor.h"
#include "units/unit_locations.h"
#include "platform/files.h"
#include "savegame/saved_setup_file.h"
#include "game/setup_groups.h"
#include "game/setup_tray.h"
#include "game/file_name_checks.h"
#include "game/questions.h"
#include "movement/move_control.h"
#include "movement/move_execution.h"
#include "units/move_results.h"
#include "units/map_stack.h"
#include "units/naval_unit.h"
#include "units/recording_procedures.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/map.h"
#include "world/sea_area.h"

namespace veltrana {

TSmallPoint ShiftedSeaBoxHex(std::uint8_t SeaAreaID, TSmallPoint Hex) {
  struct Shift {
    int Row;
    int Column;
  };
  const auto shift = [](std::uint8_t id) -> Shift {
    switch (id) {
      case 0: case 14: case 17: case 21: case 39: case 44: case 47: case 51: case 52: case 54:
      case 55: case 61: case 62: case 65: case 66: case 67: case 72: case 76: case 77:
        return {-1, 1};
      case 8: case 13: case 16: case 35: case 40: case 41: case 45: case 63: case 69: case 78:
      case 80:
        return {1, 0};
      case 11: case 23: case 27: case 32: case 34: case 56: case 57: case 79:
        return {-1, 0};
      case 22: case 50:
        return {1, -1};
      case 64:
        return {1, 1};
      case 74:
        return {5, -1};
      case 75:
        return {-11, 3};
      default:
        return {0, 0};
    }
  };
  const Shift s = shift(SeaAreaID);
  return {static_cast<std::int16_t>(Hex.x + s.Column), static_cast<std::int16_t>(Hex.y + s.Row)};
}

bool WrittenBeforeSeaBoxChange(const platform::LocalDateTime& Written) {
  const auto key = [](int y, int mo, int d, int h, int mi) {
    return ((((static_cast<long long>(y) * 13 + mo) * 32 + d) * 24 + h) * 60) + mi;
  };
  return key(Written.Year, Written.Month, Written.Day, Written.Hour, Written.Minute) <
         key(2009, 6, 30, 10, 0);
}

namespace {

bool OwnedByPower(const TUnit& U, const TMajorCountry& Power) {
  const TMajorCountry* owner = UnitMajorCountry(U);
  return owner != nullptr && owner->Value == Power.Value;
}

TSetupFileRules CurrentRules(const Session& session) {
  return {OptionOn(session, TOptionalRule::ChineseWarlords),
          OptionOn(session, TOptionalRule::AddChineseCities),
          OptionOn(session, TOptionalRule::Fortifications),
          OptionOn(session, TOptionalRule::SavingResources) &&
              OptionOn(session, TOptionalRule::OilRules),
          OptionOn(session, TOptionalRule::Keelrun),
          OptionOn(session, TOptionalRule::Seawrack)};
}

const char* Flag(bool on) { return on ? "T" : "F"; }

// One restore: the file's lines applied to the tray of the power setting up.
class TSetupRestore {
 public:
  TSetupRestore(Session& S, const TMajorCountry& Power, bool OldSeaBoxes)
      : session(S), power(Power), oldSeaBoxes(OldSeaBoxes), groups(SetupGroups(S)),
        tray(SetupFormOf(S)) {}

  void Run(const TSetupFileHeader& Header, const std::vector<std::string>& Lines) {
    header = Header;
    CollectAndRemove();
    ReopenGroups();
    for (std::size_t i = 1; i < Lines.size(); ++i) {
      lineNumber = static_cast<int>(i) + 1;
      const std::optional<TSetupLine> line = ParseSetupLine(Lines[i]);
      if (!line || !GroupKnown(*line)) {
        Invalid();
        continue;
      }
      std::visit([this](const auto& l) { Apply(l); }, *line);
    }
    ReportMissing();
    TidyTray();
    PlaceTheRestByHand();
  }

 private:
  Session& session;
  const TMajorCountry& power;
  bool oldSeaBoxes;
  TSetupGroups& groups;
  TSetupForm* tray;
  TSetupFileHeader header;
  int lineNumber = 0;
  int presentConvoyPoints = 0, presentFactories = 0, presentForts = 0, presentOil = 0;
  int readConvoyPoints = 0, readFactories = 0, readForts = 0, readOil = 0;

  TSetupStack* TrayStack(std::uint16_t GroupID) const {
    for (const auto& stack : groups.SetupStackTable) {
      if (stack->GroupID == GroupID) return stack.get();
    }
    return nullptr;
  }

  // A line whose group no tray stack has (all of them are open again by
  // now) names no group of this set-up.
  bool GroupKnown(const TSetupLine& Line) const {
    int group = -1;
    if (const auto* site = std::get_if<TSetupSiteLine>(&Line)) group = site->Group;
    if (const auto* convoy = std::get_if<TSetupConvoyLine>(&Line)) group = convoy->Group;
    if (group < 0) return true;
    return group <= 0xFFFF && TrayStack(static_cast<std::uint16_t>(group)) != nullptr;
  }

  void Invalid() {
    ShowErrorMessage(session, "restore_setup.invalid_line",
                     "Line " + std::to_string(lineNumber) + " of the saved setup is invalid.");
  }

  void RemoveFromSetupTray(TUnit& U) {
    if (TSetupStack* stack = TrayStack(U.SetupGroupIndex())) stack->DeleteUnit(&U);
    if (tray == nullptr) return;
    TTrayList& list = tray->LandNavalViewer;
    const std::int32_t line = list.LineOf(&U);
    if (line < 0) return;
    list.DeleteUnit(&U);
    (U.IsNavalUnit() ? tray->NavalStack : tray->LandStack).DeleteUnit(&U);
    tray->UpdateLandNavalStrings();
  }

  void PutIntoSetupTray(TUnit& U) {
    PlaceUnitInSetup(session, U);
    if (TSetupStack* stack = TrayStack(U.SetupGroupIndex())) {
      if (!stack->UnitInStack(&U)) stack->TUnitStack::Add(&U);
    }
  }

  TMapStack* HexStack(std::int32_t Column, std::int32_t Row) const {
    const TUnitStacks* stacks = session.unitStacks.get();
    if (stacks == nullptr || !stacks->UnitStackTable || !TMap::LegalHex(Column, Row)) return nullptr;
    return stacks->UnitStackTable->GetItem(Column, Row);
  }

  bool SeaHex(std::int32_t Column, std::int32_t Row) const {
    return TMap::LegalHex(Column, Row) &&
           session.map->GetTerrain(Column, Row) == TTerrainTypes::teSea;
  }

  const TSeaArea* SeaAreaOf(std::int32_t Column, std::int32_t Row) const {
    const TSeaAreaTable* seas = session.map->SeaAreas();
    if (seas == nullptr) return nullptr;
    const std::uint8_t id = session.map->GetHexSeaArea(Column, Row);
    return id < seas->Count() ? seas->GetItem(id) : nullptr;
  }

  // A unit bound for a sea hex is tested against its side's box zero of
  // that sea area; a file written before the sea boxes moved names the old
  // box hex, which is moved first.
  TMapStack* TargetStack(const TUnit& U, std::int32_t& Column, std::int32_t& Row) {
    if (!SeaHex(Column, Row)) return HexStack(Column, Row);
    const TSeaArea* sea = SeaAreaOf(Column, Row);
    if (sea == nullptr) return nullptr;
    if (oldSeaBoxes) {
      const TSmallPoint moved = ShiftedSeaBoxHex(session.map->GetHexSeaArea(Column, Row),
                                                 {static_cast<std::int16_t>(Column),
                                                  static_cast<std::int16_t>(Row)});
      Column = moved.x;
      Row = moved.y;
    }
    const TSmallPoint zero = U.Side() == TSides::sdAxis ? sea->AxisBoxZero() : sea->AlliedBoxZero();
    return HexStack(zero.x, zero.y);
  }

  // The stacking test alone: a unit that may not stack there stays where it
  // is, without a message.
  void PlaceSetupUnit(TUnit& U, std::int32_t Column, std::int32_t Row) {
    TMapStack* there = HexStack(Column, Row);
    if (there == nullptr || !there->CanStackUnit(U, false)) return;
    if (U.InSetupTray || U.UnitPlace() == TUnitPlacement::upSetup) RemoveFromSetupTray(U);
    const TUnitLocationFull to = MapLocationFullForSideXY(U.Side(), Column, Row);
    U.MoveAUnitTo(to);
    if (IsCarrierType(U.UnitType()) && (U.TransType() == TTransType::trtyIng1 ||
                                        U.TransType() == TTransType::trtyIng2)) {
      if (U.TransType() == TTransType::trtyIng2) {
        if (TUnit* second = U.GetTransLink(2)) second->MoveAUnitTo(to);
      }
      if (TUnit* first = U.GetTransLink(1)) first->MoveAUnitTo(to);
    }
  }

  void CollectAndRemove() {
    const TUnitTable* units = session.gameUnits.get();
    if (units == nullptr) return;
    const bool forts = header.Rules[2];
    const bool oil = header.Rules[3];
    std::vector<TUnit*> present;
    for (std::int32_t i = 0; i < units->Count(); ++i) {
      TUnit* U = units->GetItem(i);
      if (U == nullptr || !(U->OnMap || U->InSetupTray) || !OwnedByPower(*U, power)) continue;
      const TUnitType type = U->UnitType();
      if (type == TUnitType::utConvoy) {
        if (const auto* convoy = dynamic_cast<const TNavalUnit*>(U)) {
          presentConvoyPoints += convoy->Convoy();
        }
      } else if (type == TUnitType::utFactory) {
        ++presentFactories;
      } else if (!(type == TUnitType::utFort && forts) &&
                 !(type == TUnitType::utOilPoints && oil)) {
        continue;
      }
      present.push_back(U);
    }
    for (TUnit* U : present) {
      if (U->UnitPlace() == TUnitPlacement::upSetup) RemoveFromSetupTray(*U);
      if (U->UnitType() == TUnitType::utOilPoints) presentOil += U->Points();
      if (U->UnitType() == TUnitType::utFort) {
        if (!U->OnMap) {
          ++presentForts;
        } else {
          for (THexsideRange side = 0; side < 6; ++side) {
            if (((U->FortHexsides() >> side) & 1u) == 0) continue;
            ++presentForts;
            session.map->FortDelete(U->Column(), U->Row(), side, false);
          }
        }
      }
      // Leaving the map takes an oil counter's points off its hex (86).
      PlaceUnitRemoved(session, *U);
    }
  }

  void ReopenGroups() {
    for (const auto& full : groups.StartingUnitsStacks) {
      if (TrayStack(full->GroupID) != nullptr) continue;
      groups.SetupStackTable.push_back(std::make_unique<TSetupStack>(full->Loc, full->GroupID));
      if (tray == nullptr) continue;
      const std::size_t caption = static_cast<std::size_t>(full->GroupID) - 1;
      tray->Groups.push_back(caption < groups.SetupGroupCaptions.size()
                                 ? groups.SetupGroupCaptions[caption]
                                 : std::string());
    }
  }

  void Apply(const TSetupNamedLine& L) {
    const TUnitTable* units = session.gameUnits.get();
    if (units == nullptr || L.Id <= 0 || L.Id > TUnitTable::kMaxUnitIDRead) return;
    TUnit* U = units->GetItem(static_cast<std::int32_t>(units->UnitIDPosition(L.Id)) - 1);
    if (!IsSetupNamedType(L.Type) && tray != nullptr) {
      // Any other unit goes through the tray as a player's click and drop
      // would take it, once the named units and the counters stand: the
      // file's own unit when the tray holds it, else (a tray drawn from the
      // force pool differs from game to game) a unit of the same kind the
      // tray holds that the hex takes.
      const bool own = U != nullptr && U->InSetupTray && static_cast<int>(U->UnitType()) == L.Type;
      if (own) exact.insert(U);
      byHand.push_back({own ? U : nullptr, L});
      return;
    }
    if (U == nullptr || !(U->OnMap || U->InSetupTray)) return;
    const TUnitType type = U->UnitType();
    if ((type == TUnitType::utWarlord && !OptionOn(session, TOptionalRule::ChineseWarlords)) ||
        (type == TUnitType::utLightCruiser && !OptionOn(session, TOptionalRule::Keelrun)) ||
        (type == TUnitType::utAuxiliaryCruiser && !OptionOn(session, TOptionalRule::Seawrack))) {
      return;
    }
    std::int32_t column = L.Column;
    std::int32_t row = L.Row;
    TMapStack* target = TargetStack(*U, column, row);
    if (target != nullptr && target->CanSetupUnit(*U)) {
      PlaceSetupUnit(*U, column, row);
      if (U->OnMap) return;
    }
    // Refused here (a ship in a section box of its sea area past the first,
    // or a hex whose stacking waits for others of the file): the tray's own
    // drop tries it once the rest stands.
    if (tray != nullptr && U->InSetupTray) {
      exact.insert(U);
      byHand.push_back({U, L});
      return;
    }
    Illegal(*U, L);
  }

  void Illegal(const TUnit& U, const TSetupNamedLine& L) {
    ShowErrorMessage(session, "restore_setup.illegal_unit",
                     "Illegal setup: unit " + U.DisplayName() + " (#" + std::to_string(L.Id) +
                         "), may not be set up in (Column = " + std::to_string(L.Column) +
                         ", Row = " + std::to_string(L.Row) + ")");
  }

  // The units of the file that are not named units: each taken into hand
  // from its group of the tray and dropped on its hex, so the tray keeps
  // its own count of air slots, statuses and groups (the file chose the
  // air units: a last slot is taken without asking). A unit whose hex
  // refuses it is tried again once the others stand (a plane whose
  // carrier comes later in the file); what still cannot stand is told.
  struct TByHand {
    TUnit* Unit;
    TSetupNamedLine Line;
  };
  // The tray's units the file names itself, tried last for other lines.
  std::set<const TUnit*> exact;

  // The units that may stand on the line's hex: its own unit first, then
  // (the tray's draw differs from game to game, and with it which unit
  // bears an id) the tray's other units of its kind, the unnamed first.
  std::vector<TUnit*> Candidates(const TByHand& One) const {
    std::vector<TUnit*> units;
    if (One.Unit != nullptr) units.push_back(One.Unit);
    std::vector<TUnit*> named;
    for (const auto& stack : groups.SetupStackTable) {
      for (std::int32_t i = 0; i < stack->Count(); ++i) {
        TUnit* u = stack->GetItem(i);
        if (u == nullptr || u == One.Unit || !u->InSetupTray ||
            static_cast<int>(u->UnitType()) != One.Line.Type || !OwnedByPower(*u, power)) {
          continue;
        }
        (exact.contains(u) ? named : units).push_back(u);
      }
    }
    units.insert(units.end(), named.begin(), named.end());
    return units;
  }

  std::vector<TByHand> byHand;

  std::int32_t SectionOfBoxHex(const TUnit& U, std::int32_t Column, std::int32_t Row) const {
    if (!SeaHex(Column, Row) || !session.seaAreas) return 0;
    const std::uint8_t area = session.map->GetHexSeaArea(Column, Row);
    for (std::int32_t section = 0; section < 8; ++section) {
      const TSmallPoint box = session.seaAreas->SeaAreaHex(area, section, U.Side());
      if (box.x == Column && box.y == Row) return section;
    }
    return 0;
  }

  bool DropByHand(TUnit& U, std::int32_t Column, std::int32_t Row) {
    TSetupForm* form = SetupFormOf(session);
    if (form == nullptr || !U.InSetupTray) return false;
    const auto& stacks = groups.SetupStackTable;
    std::int32_t line = -1;
    for (std::size_t i = 0; i < stacks.size() && line < 0; ++i) {
      if (stacks[i]->UnitInStack(&U)) line = static_cast<std::int32_t>(i);
    }
    if (line < 0) return false;
    form->GroupsClick(line);
    TTrayList& list = U.IsAirUnit() ? form->AirViewer : form->LandNavalViewer;
    if (!U.IsAirUnit() && list.LineOf(&U) < 0) form->ButLandNavalClick();
    for (int click = 0; click < 3 && !U.OnTheMove; ++click) {
      const std::int32_t at = list.LineOf(&U);
      if (at < 0) break;
      if (U.IsAirUnit()) {
        form->AirViewerClick(at, false);
      } else {
        form->LandNavalViewerClick(at, false);
      }
    }
    if (!U.OnTheMove) return false;
    TMoveKeys keys;
    keys.ShiftState = TMoveKeys::kLeftButton;
    // A unit at sea stood in a section box of its sea area: the box hex
    // names the section, which the drop takes without asking.
    session.view.presetSectionBox = SectionOfBoxHex(U, Column, Row);
    if (TMap::LegalHex(Column, Row)) PressMoveTo(session, Column, Row, keys);
    session.view.presetSectionBox.reset();
    if (U.OnMap && !U.OnTheMove) return true;
    CancelStackMove(session);
    return false;
  }

  void PlaceTheRestByHand() {
    TSetupForm* form = SetupFormOf(session);
    if (byHand.empty() || form == nullptr) return;
    form->Restoring = true;
    for (int round = 0; round < 2 && !byHand.empty(); ++round) {
      std::vector<TByHand> refused;
      for (const TByHand& one : byHand) {
        bool placed = false;
        for (TUnit* unit : Candidates(one)) {
          if (unit->InSetupTray && DropByHand(*unit, one.Line.Column, one.Line.Row)) {
            placed = true;
            break;
          }
        }
        if (!placed) refused.push_back(one);
      }
      byHand = std::move(refused);
    }
    if (TSetupForm* still = SetupFormOf(session)) still->Restoring = false;
    const TUnitTable* units = session.gameUnits.get();
    for (const TByHand& one : byHand) {
      const TUnit* named =
          one.Unit != nullptr ? one.Unit
                              : units->GetItem(static_cast<std::int32_t>(units->UnitIDPosition(one.Line.Id)) - 1);
      if (named != nullptr) {
        Illegal(*named, one.Line);
      } else {
        Invalid();
      }
    }
    session.Views().InvalidateMaps();
  }

  // A new counter of the file: its group, then on the map or into the tray.
  void Settle(TUnit& U, int Group, int Place, std::int32_t Column, std::int32_t Row) {
    U.SetSetupGroupIndex(static_cast<std::uint16_t>(Group));
    U.SetSelectable(true);
    if (Place == 0) {
      U.SetSetupStatus(7);
      PlaceSetupUnit(U, Column, Row);
    } else {
      U.SetSetupStatus(1);
      PutIntoSetupTray(U);
    }
  }

  void Apply(const TSetupConvoyLine& L) {
    if (readConvoyPoints + L.Points > presentConvoyPoints) {
      ShowErrorMessage(session, "restore_setup.more_convoys",
                       "The number of convoys in the saved setup (" +
                           std::to_string(readConvoyPoints + L.Points) +
                           ") is more than the number in the original setup (" +
                           std::to_string(presentConvoyPoints) + ").");
      return;
    }
    readConvoyPoints += L.Points;
    TUnit* convoy = CreateConvoyUnit(session, power.ID, power.ID,
                                     static_cast<std::uint8_t>(std::min(L.Points, 255)), false);
    if (convoy == nullptr) return;
    convoy->SetSetupGroupIndex(static_cast<std::uint16_t>(L.Group));
    convoy->SetSelectable(true);
    if (L.Place != 0) {
      convoy->SetSetupStatus(1);
      PutIntoSetupTray(*convoy);
      return;
    }
    if (!SeaHex(L.Column, L.Row)) {
      convoy->SetSetupStatus(7);
      PlaceSetupUnit(*convoy, L.Column, L.Row);
      return;
    }
    RecordSentry(session, *convoy, true);
    std::int32_t column = L.Column;
    std::int32_t row = L.Row;
    TMapStack* target = TargetStack(*convoy, column, row);
    if (target != nullptr && target->CanSetupUnit(*convoy)) {
      convoy->SetSetupStatus(7);
      PlaceSetupUnit(*convoy, column, row);
      return;
    }
    const TSeaArea* sea = SeaAreaOf(L.Column, L.Row);
    ShowErrorMessage(session, "restore_setup.illegal_convoy",
                     "Illegal setup: unit " + convoy->DisplayName() + ", may not be set up in " +
                         (sea != nullptr ? sea->GetName() : std::string()) + ")");
    convoy->SetSetupStatus(1);
    PutIntoSetupTray(*convoy);
  }

  void TooMany(const char* What, int Read, int Present) {
    ShowErrorMessage(session, std::string("restore_setup.more_") + What,
                     std::string("The number of ") + What + " in the saved setup (" +
                         std::to_string(Read) + ") is more than the number in the original setup (" +
                         std::to_string(Present) + ").");
  }

  void Apply(const TSetupSiteLine& L) {
    TUnit* made = nullptr;
    if (L.Type == kSetupFactoryType) {
      if (readFactories == presentFactories) {
        TooMany("factories", readFactories + 1, presentFactories);
        return;
      }
      ++readFactories;
      made = CreateUnitOfType(session, power.ID, TUnitType::utFactory);
    } else if (L.Type == kSetupFortType) {
      if (!OptionOn(session, TOptionalRule::Fortifications)) return;
      if (readForts == presentForts) {
        TooMany("forts", readForts + 1, presentForts);
        return;
      }
      made = CreateFortUnit(session, power.ID);
      if (made == nullptr) return;
      THexsideRangeSet sides = 0;
      for (const int side : L.FortHexsides) {
        if (side >= 0 && side <= 7) sides = static_cast<THexsideRangeSet>(sides | (1u << side));
      }
      made->SetFortHexsides(sides);
      for (THexsideRange side = 0; side < 6; ++side) {
        if (((sides >> side) & 1u) == 0) continue;
        ++readForts;
        // A fort going to the tray stands on no hex: its hexsides wait for
        // its placement.
        if (L.Place == 0) session.map->FortAdd(L.Column, L.Row, side);
      }
    } else {
      if (!(OptionOn(session, TOptionalRule::SavingResources) &&
            OptionOn(session, TOptionalRule::OilRules))) {
        return;
      }
      if (readOil == presentOil) {
        TooMany("oil points", readOil + 1, presentOil);
        return;
      }
      ++readOil;
      made = CreateOilPointsUnit(session, power.ID, 1);
    }
    if (made != nullptr) Settle(*made, L.Group, L.Place, L.Column, L.Row);
  }

  void Apply(const TSetupOtherLine&) {}

  void ReportMissing() {
    const auto fewer = [this](const char* What, int Read, int Present) {
      if (Read >= Present) return;
      ShowErrorMessage(session, std::string("restore_setup.fewer_") + What,
                       std::string("The number of ") + What + " in the saved setup (" +
                           std::to_string(Read) +
                           ") is less than the number in the original setup (" +
                           std::to_string(Present) + ").");
    };
    fewer("convoys", readConvoyPoints, presentConvoyPoints);
    fewer("factories", readFactories, presentFactories);
    fewer("forts", readForts, presentForts);
    fewer("oil points", readOil, presentOil);
  }

  void TidyTray() {
    std::vector<std::unique_ptr<TSetupStack>>& stacks = groups.SetupStackTable;
    for (std::size_t i = stacks.size(); i-- > 0;) {
      if (stacks[i]->Count() > 0) continue;
      stacks.erase(stacks.begin() + static_cast<std::ptrdiff_t>(i));
      if (tray == nullptr) continue;
      if (i < tray->Groups.size()) tray->Groups.erase(tray->Groups.begin() + static_cast<std::ptrdiff_t>(i));
      if (tray->Groups.empty()) {
        if (session.unitStacks && session.unitStacks->UnitStackTable) {
          session.unitStacks->UnitStackTable->ComputeSelectable(false, false, TSides::sdNone);
        }
        const TKROVGame* game = session.Game();
        EnableDone(session, game != nullptr && game->LocalDeciding);
        tray->FormClose();
        tray = nullptr;
        break;
      }
    }
    if (tray != nullptr && !groups.SetupStackTable.empty()) {
      if (tray->GroupsItemIndex >= static_cast<std::int32_t>(tray->Groups.size())) {
        tray->GroupsItemIndex = static_cast<std::int32_t>(tray->Groups.size()) - 1;
      }
      tray->SelectLocationGroup();
    }
    session.Views().InvalidateMaps();
  }
};

}  // namespace

void RestoreSetup(Session& session, const std::string& FileName) {
  const TWaitCursor wait(session);
  if (!ValidFileNameToOpen(FileName)) return;
  std::ifstream in(platform::NativePath(FileName), std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  const std::vector<std::string> lines = SetupFileLines(text.str());
  const TSetupFileHeader header = ParseSetupHeader(lines.empty() ? std::string() : lines[0]);
  const TKROVGame* game = session.Game();
  const TMajorCountry* power = game != nullptr ? game->FLocalMajorPower : nullptr;
  if (power == nullptr || header.Abbrev != power->Abbrev) {
    ShowErrorMessage(session, "restore_setup.wrong_power",
                     "Wrong major power.  Saved setup is for " + header.Abbrev + ".");
    return;
  }
  const TSetupFileRules current = CurrentRules(session);
  if (header.Rules != current) {
    std::string message =
        "This saved setup may generate warnings because the optional rule settings do not "
        "match.    ";
    for (std::size_t i = 0; i < current.size(); ++i) {
      if (header.Rules[i] == current[i]) continue;
      message += std::string("Option ") + kSetupFileRuleNames[i] + ": Saved = " +
                 Flag(header.Rules[i]) + ", Current = " + Flag(current[i]) + ".    ";
    }
    ShowInformativeMessage(session, "restore_setup.rules_differ", message);
  }
  const std::optional<platform::LocalDateTime> written = session.Files().ModifiedAt(FileName);
  TSetupRestore(session, *power, written.has_value() && WrittenBeforeSeaBoxChange(*written))
      .Run(header, lines);
}

void ChooseAndRestoreSetup(Session& session) {
  OfferReadyMadeSetups(session);
  const std::optional<std::string> chosen =
      SetupFileRequest(session, "Restore a saved setup from disk.", "*.SET", false);
  if (chosen) RestoreSetup(session, *chosen);
}

}  // namespace veltrana
