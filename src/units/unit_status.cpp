// What a unit is doing, box by box, as the status circles of its counter and
// the unit panels show it. Within a box the first matching row wins.

#include <string>

#include "game/land_combat.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "units/moving_stack.h"
#include "game/supply_tables.h"
#include "game/naval_combat_hex.h"
#include "units/air_unit.h"
#include "units/land_unit.h"
#include "units/map_stack.h"
#include "units/naval_unit.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_game_moment.h"
#include "units/unit_stacks.h"

namespace veltrana {

namespace {

using enum TPhase;
using enum TUnitType;

// In these values the lowest byte is red and the third is blue: kAmber, 0x009FE6, is red E6, green
// 9F, blue 00.
constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kTeal = 0x739E00;
constexpr TColor kViolet = 0xA779CC;
constexpr TColor kLightBlue = 0xE98256;
constexpr TColor kGreen = 0x00FF00;
constexpr TColor kDarkGreen = 0x008000;
constexpr TColor kGrey = 0x808080;
constexpr TColor kPurple = 0x800080;
constexpr TColor kSilver = 0xC0C0C0;
constexpr TColor kAmber = 0x009FE6;
constexpr TColor kBrown = 0x005ED5;
constexpr TColor kYellow = 0x42E4F0;
constexpr TColor kBlue = 0xB27200;
constexpr TColor kBlack = 0x000000;

// One row's answer: the value, the colours and the text.
struct TStatus {
  // A default TStatus is the empty box: 0, white circle, black text, no caption. Value alone does
  // not tell it apart, since Supply also answers 0 for a connected unit, with a teal circle and a
  // caption.
  int Value = 0;
  TColor Circle = kWhite;
  TColor Text = kBlack;
  std::string Caption;
};

TStatus Both(int Value, TColor Colour, std::string Caption) {
  return {Value, Colour, Colour, std::move(Caption)};
}

bool StatusNavalCombatPhase(TPhase p) {
  return p == pNavalCombatA || p == pNavalCombatD;
}

std::string BomberOrFighter(const TUnit& U) {
  return U.Bomber() ? "Bombing" : "Fighter";
}

std::string TransportingOrFighter(const TUnit& U) {
  return U.Bomber() ? "Transporting" : "Fighter";
}

// Rows run from 7 down to 1: active, sentry, staying at sea, selectable, then what the movement
// points and the undo say. An active unit at sea passes over the first block and is judged by the
// later rows.
TStatus Activity(const TUnit& U, TPhase phase) {
  const bool land = U.IsLandUnit();
  if (U.ActiveUnit() && !U.AtSea) {
    std::string text;
    switch (phase) {
      case pPortAttack:
      case pStrategicBombardment:
      case pCarpetBombing:
        text = BomberOrFighter(U);
        break;
      case pGroundStrike:
        text = land ? "Bombarding" : BomberOrFighter(U);
        break;
      case pAirTransport:
        text = land ? "Transported" : TransportingOrFighter(U);
        break;
      case pInvasion:
        text = "Invading";
        break;
      case pParadrop:
        text = land ? "Paradropping" : TransportingOrFighter(U);
        break;
      case pLandCombatDeclaration:
      case pLandCombatResolution:
        text = U.Invading() ? "Invading" : U.Paradropping() ? "Paradropping" : "Attacking";
        break;
      case pGroundSupport:
        if (!land) {
          text = BomberOrFighter(U);
        } else if (U.Invading()) {
          text = "Invading";
        } else if (U.Paradropping()) {
          text = "Paradropping";
        } else if (U.Bombarding()) {
          text = "Bombarding";
        } else {
          // Returns the empty status at once, so an active land unit with no part in the ground
          // support is not shown as on sentry or available by the rows below.
          return {};
        }
        break;
      case pAirReorganization:
        text = U.Bomber() ? "Reorganizing" : "Fighter";
        break;
      default:
        text = "Moving";
        break;
    }
    return Both(7, kTeal, text);
  }
  const bool stayAtSea = phase == pStayAtSeaA || phase == pStayAtSeaD;
  if (U.Sentry()) return Both(6, kViolet, stayAtSea ? "Sentry-Staying at Sea" : "Sentry");
  if (U.StayingAtSea()) return Both(5, kLightBlue, "Staying at Sea");
  if (U.Selectable()) {
    return {4, kGreen, kDarkGreen, stayAtSea ? "Returning to Base" : "Available this phase"};
  }
  // A unit that cannot undo and has used no points matches none of the three rows and leaves the
  // box empty. With undo possible, 3 points left give row 2 and 0 left give row 1.
  const bool canUndo = U.CanUndo(false);
  if (!canUndo && U.MPUsed() != 0) return {3, kGrey, kBlack, "Done moving."};
  if (canUndo && U.CurrMove() > 0) return {2, kWhite, kPurple, "Movement points remain"};
  if (canUndo && U.CurrMove() == 0) return {1, kSilver, kGrey, "Moved (can be undone)"};
  return {};
}

// The path the unit traces its supply along; null when it has none.
const TSupplyPath* PathOf(const TUnit& U, const Session& session) {
  if (!session.supplyTables || U.SupplyPathIndex < 0) return nullptr;
  const TSupplyPathTable& paths = session.supplyTables->Paths;
  if (U.SupplyPathIndex >= paths.Count()) return nullptr;
  return paths.GetItem(U.SupplyPathIndex);
}

// These types are not called out of supply for lacking a path. A reported ussOutOfSupply still
// counts for them, as it is tested earlier.
bool SuppliesItself(TUnitType t) {
  return t == utPartisanHQ || t == utPartisan || t == utSupply || t == utSynthOil ||
         t == utFactory || t == utOilPoints || t == utBuildPoints;
}

TStatus Supply(const TUnit& U, const Session& session) {
  if (U.PrimarySupplySource()) return Both(5, kGreen, "Prim Sup Source");
  if (U.EmergencySupply()) return Both(4, kViolet, "Emer Sup");
  if (U.SupplyStatus() == TSupplyStatus::ussIsolated) return Both(3, kBrown, "Isolated");
  const TStatus outOfSupply{2, kYellow, kAmber, "Out Of Supply"};
  if (U.SupplyStatus() == TSupplyStatus::ussOutOfSupply) return outOfSupply;
  const TSupplyPath* path = PathOf(U, session);
  const bool connected = path && path->Defined && path->Connection != -1;
  if (U.OnLand() && !U.Flying() && !SuppliesItself(U.UnitType()) && !connected) {
    return outOfSupply;
  }
  // Comes before the source name, so a connected HQ shows its own caption.
  if (IsHQType(U.UnitType())) return Both(1, kTeal, "HQ Supply Link");
  if (connected) {
    std::string source;
    // supplyTables is set here: connected needs a path, and PathOf gives none without the tables.
    // If the connection or its source is not found, the caption is "[]".
    const TSupplyTables& tables = *session.supplyTables;
    if (const TSupplyConnection* c = tables.Connections.GetItem(path->Connection)) {
      if (const TSupply_Source* s = tables.Sources.GetItem(c->EndSupplySource)) source = s->FName;
    }
    return Both(0, kTeal, "[" + source + "]");
  }
  return {};
}

// The parameter lets the caller hold the kamikaze word back: with false such a bomber reads
// "Flying as bomber", and at night "Flying as bomber Night".
std::string RoleText(const TUnit& U, bool Kamikaze) {
  std::string text;
  switch (U.Role()) {
    case TAirRole::rFighter:
      text = "Flying as fighter";
      break;
    case TAirRole::rBomber:
      text = Kamikaze && U.Kamikaze() ? "Kamikaze" : "Flying as bomber";
      break;
    default:
      text = "Flying";
      break;
  }
  if (U.NightMission()) text += " Night";
  return text;
}

// The offensive, engineer and abort rows are tried for units of all kinds. After them an aircraft
// gets its answer within its own branch, and the land and naval combat parts below are reached by
// other units alone.
TStatus Special(const TUnit& U, Session& session, TPhase phase) {
  const bool hq = IsHQType(U.UnitType());
  if (U.OffensiveHQActive() || (U.Doubled() && U.InLandOffensiveHQRangeHex(U.Hex()))) {
    return Both(7, kTeal,
                U.CombatEngineer() ? "Off HQ Eng"
                : hq               ? "O-Chit HQ"
                                   : "O-Chit Doubled");
  }
  if (U.CombatEngineer()) return Both(6, kViolet, "Eng");
  if (U.Aborting()) return {5, kYellow, kAmber, "Aborted"};
  if (const auto* air = dynamic_cast<const TAirUnit*>(&U)) {
    if (!U.Flying()) return U.NightMission() ? Both(3, kBlack, "Night") : TStatus{};
    // While an air combat is active in the view, a bomber that its list accepts is green even on a
    // night mission; other flying aircraft get their role without the kamikaze word.
    if (session.view.airCombatActive && session.view.airCombatListsUnit) {
      if (air->FlyingAsBomber() && session.view.airCombatListsUnit(U) && !U.Destroyed()) {
        return Both(2, kGreen, "Cleared through to target");
      }
      return U.NightMission() ? Both(3, kBlack, RoleText(U, false))
                              : Both(1, kBrown, RoleText(U, false));
    }
    const std::string text = RoleText(U, true);
    if (U.NightMission()) return Both(3, kBlack, text);
    if (!U.AtSea) return Both(1, kBrown, text);
    const TNavalCombatHex* combat = CurrNavalCombat(session);
    // Blue is the usual answer at sea by day. Brown is left for naval combat phases with a current
    // combat that does not include this aircraft.
    if (!StatusNavalCombatPhase(phase) || combat == nullptr ||
        combat->UnitIncluded(session, U.Side(), U, true, true)) {
      return Both(4, kBlue, text);
    }
    return Both(1, kBrown, text);
  }
  // Rests on the order of TPhase: the phases from pInvasion to pLandCombatResolution must stay
  // together.
  if (phase >= pInvasion && phase <= pLandCombatResolution) {
    const TLandCombatHexList* combats = session.landCombats.get();
    const TUnitStackTable* grid =
        session.unitStacks ? session.unitStacks->UnitStackTable.get() : nullptr;
    for (std::int32_t i = 0; combats && i < combats->Count(); ++i) {
      const TLandCombatHex* combat = combats->GetItem(i);
      const TMapStack* stack = grid ? grid->GetItem(combat->Hex.x, combat->Hex.y) : nullptr;
      // Two ways to belong: listed in the combat's own units, or standing in the stack of the hex
      // fought over. Without a grid the first alone counts. The first combat that matches decides.
      if (!combat->CombatHexUnits.UnitInStack(&U) && !(stack && stack->UnitInStack(&U))) continue;
      if (hq && (combat->HQA == &U || combat->HQD == &U)) return Both(7, kTeal, "HQ Sup");
      const auto* land = dynamic_cast<const TLandUnit*>(&U);
      const TKROVGame* game = session.Game();
      // ASnowUnits goes with the phasing side and DSnowUnits with the other, so a snow unit is
      // shown as Winter when the flag of its own side is set.
      if (land && land->SnowUnit() && game &&
          ((combat->ASnowUnits && U.Side() == game->FPhasingSide) ||
           (combat->DSnowUnits && U.Side() == game->FNonPhasingSide))) {
        return Both(6, kViolet, "Winter");
      }
      return Both(1, kBrown, "Committed to combat");
    }
    if (U.SeaInvading() || U.Invading() || U.Bombarding()) {
      return Both(1, kBrown, "Committed to combat");
    }
    return {};
  }
  if (const TNavalCombatHex* combat = CurrNavalCombat(session);
      StatusNavalCombatPhase(phase) && combat != nullptr &&
      combat->UnitIncluded(session, U.Side(), U, true, true)) {
    return Both(1, kBrown, "Committed to combat");
  }
  return {};
}

// Interception is asked twice: in a naval combat phase it reads as starting the combat, in other
// phases as intercepting. The last row is for units in the stack now moving.
TStatus NavalCombat(const TUnit& U, const Session& session, TPhase phase) {
  if (U.ForcedAbort()) return {4, kYellow, kAmber, "Aborting"};
  if (U.Interception() && StatusNavalCombatPhase(phase)) return Both(3, kBlue, "Initiating combat");
  if (U.Interception()) return Both(2, kLightBlue, "Intercepting");
  if (NavalInterceptionDigression(session) && session.unitStacks) {
    const TMovingStack* moving = session.unitStacks->CurrentMovingStack();
    if (moving && moving->UnitInStack(&U)) return Both(1, kBrown, "Fighting thru sea area");
  }
  return {};
}

std::string Replace(std::string Format, const std::string& Name) {
  // The format must hold "%s": without it find gives npos and replace throws std::out_of_range.
  // The four calls here all have it, and just the first one is replaced.
  const auto at = Format.find("%s");
  return Format.replace(at, 2, Name);
}

TStatus Transport(const TUnit& U) {
  const TUnit* linked = U.GetTransLink(1);
  std::string name;
  if (linked) name = linked->GetName();
  // An unnamed unit is shown by its number, so a load that is unit 412 reads "Loaded with 412".
  if (name.empty()) name = std::to_string(U.GetTransLinkID(1));
  const bool carrying = U.TransportingTotal() > 0;
  if (U.FullyLoaded() && carrying && (U.IsAirUnit() || U.IsNavalUnit())) {
    return Both(3, kTeal, Replace("Loaded with %s", name));
  }
  // Carrying is tested before being aboard, so a unit that does both shows its load.
  if (carrying) return Both(4, kDarkGreen, Replace("\u00BD Loaded with %s", name));
  if (U.AboardTransport() && U.HalfTransported()) {
    return Both(2, kGrey, Replace("\u00BD Loaded on %s", name));
  }
  if (U.AboardTransport()) return Both(1, kBlack, Replace("Loaded on %s", name));
  return {};
}

TStatus NavalState(const TUnit& U) {
  const auto* ship = dynamic_cast<const TNavalUnit*>(&U);
  if (!ship) return {};
  if (ship->Damaged()) return Both(3, kBrown, "Damaged");
  if (U.UnitType() == utSubmarine && ship->SubmarineType() == TSubType::subtSupply) {
    return Both(2, kGreen, "At-sea-base");
  }
  if (ship->NavalSupply() > 0 && ship->SupplyActive()) return Both(1, kTeal, "Upgraded minor port");
  return {};
}

}  // namespace

// Writes the three outputs on every call: a box with nothing to show, or a number outside 1 to 8,
// gives 0, white, black and an empty text. The phase is read once and handed to the helpers, so
// the rows of a box agree on it.
int TUnit::GetStatus(int Box, TColor& CircleColor, TColor& TextColor, std::string& Text) const {
  Session& session = GameSession();
  const TPhase phase = PhaseNow(session);
  TStatus status;
  switch (Box) {
    case 1:
      status = Activity(*this, phase);
      break;
    case 2:
      if (Disrupted()) status = Both(1, kAmber, "Disorganized");
      break;
    case 3:
      status = Supply(*this, session);
      break;
    case 4:
      status = Special(*this, session, phase);
      break;
    case 5:
      if (FlyingExtended()) status = Both(1, kAmber, "Extended Range");
      break;
    case 6:
      status = NavalCombat(*this, session, phase);
      break;
    case 7:
      status = Transport(*this);
      break;
    case 8:
      status = NavalState(*this);
      break;
    default:
      break;
  }
  CircleColor = status.Circle;
  TextColor = status.Text;
  Text = std::move(status.Caption);
  return status.Value;
}

}  // namespace veltrana
