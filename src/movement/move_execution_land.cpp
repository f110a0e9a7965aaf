// The placement, air, land and rail steps of a move.

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "countries/country_state.h"
#include "countries/governed_area.h"
#include "countries/major_country.h"
#include "countries/unit_hex_controller.h"
#include "countries/us_entry_actions.h"
#include "game/deciders.h"
#include "game/dice.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "movement/land_move_overruns.h"
#include "movement/move_execution.h"
#include "movement/move_control.h"
#include "movement/move_execution_steps.h"
#include "units/moving_stack.h"
#include "units/unit_location_text.h"
#include "units/unit_locations.h"
#include "movement/vichy_defection.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_try_moves.h"
#include "standins/phases.h"
#include "game/setup_groups.h"
#include "game/setup_tray.h"
#include "game/message_pump.h"
#include "game/questions.h"
#include "ui/section_form.h"
#include "game/unit_dialog.h"
#include "units/air_unit.h"
#include "units/naval_unit.h"
#include "units/recording_procedures.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_filters_types.h"
#include "units/unit_game_moment.h"
#include "units/unit_stacks.h"
#include "units/unit_type.h"
#include "world/factory_list.h"
#include "world/hex_node_lists.h"
#include "world/map.h"
#include "world/rail_hex_table.h"
#include "world/sea_area.h"

namespace veltrana {

namespace {

using enum TPhase;

// The map placement as the byte the move record's fields hold. StageMapDestination and
// SetupSectionChoice write it as the place a unit goes to, and AirRebaseStep also as the place it
// comes from.
constexpr std::uint8_t kUpOnMap = static_cast<std::uint8_t>(TUnitPlacement::upOnMap);

// Saturates rather than wraps, so a large cost still reads as large in the record's byte: 300
// becomes 255, where a plain cast would give 44, and a negative cost becomes 0.
std::uint8_t CappedCost(std::int32_t Cost) {
  return static_cast<std::uint8_t>(std::clamp<std::int32_t>(Cost, 0, 255));
}

// The hexes a land move enters, from the first hex after the pick-up point
// to the destination, as the land search linked them (Last). Empty without
// a record of the destination.
std::vector<TSmallPoint> LandPathOf(const TMovingStack& S, std::int32_t Column, std::int32_t Row) {
  // The walk runs backwards, from the destination along Last, for as many steps as the
  // destination's HexCount, and is then turned round. For a move from A through B to C with
  // HexCount 2 it collects C, then B, and answers B, C. The pick-up hex stays out because the
  // count ends the walk before it. No list, or no record of the destination, gives an empty path.
  std::vector<TSmallPoint> path;
  const TLandHexRecordList* list = S.LandHexList();
  if (list == nullptr) return path;
  std::int32_t index = -1;
  TLandHexRecord rec;
  if (!list->Search(Column, Row, index, rec)) return path;
  TSmallPoint hex{static_cast<std::int16_t>(Column), static_cast<std::int16_t>(Row)};
  for (std::uint16_t k = 0; k < rec.HexCount; ++k) {
    path.push_back(hex);
    TLandHexRecord at;
    // A hex without a record ends the walk early. The hexes collected so far are still answered,
    // so the path can then be shorter than HexCount.
    if (!list->SearchHex(hex, index, at)) break;
    hex = at.Last;
  }
  std::reverse(path.begin(), path.end());
  return path;
}

// The hexside of A that borders the adjacent hex B; -1 when they are not
// adjacent.
std::int32_t HexsideBetween(TSmallPoint A, TSmallPoint B) {
  // Tries the six neighbours of A in hexside order. AdjacentHexLegal filters out the sides that
  // have no hex, so next is compared only where it names a real neighbour.
  for (THexsideRange h = 0; h < 6; ++h) {
    TSmallPoint next;
    if (TMap::AdjacentHexLegal(A.x, A.y, h, next) && next == B) return h;
  }
  return -1;
}

// Goes by the unit's own country, not by the major power that controls it. VichyDefectionAt judges
// the moving units by their controlling major power instead.
bool IsVichyLandUnit(const CountryState& cs, const TUnit& U) {
  return U.IsLandUnit() && cs.Is(U.CountryObject(), TMajorCountries::mcVichyFrance);
}

// The Vichy French land units of an overrun hex and what their defection
// hangs on.
struct TVichyDefection {
  // Borrowed pointers into the hex's stack, in stack order, which is also the order of the dice.
  // They serve only until the defection is settled, since a relocation takes the units off the
  // hex.
  std::vector<TUnit*> Units;
  // A moving unit's major power is hostile to Vichy France, or a land unit
  // of the hex is not Vichy French: the overrun stands whatever the rolls.
  bool OverrunStands = false;
};

// Gathers what RollVichyDefection needs without rolling anything. With no stack in the hex or no
// country state the answer stays empty, and an empty unit list means no dice later.
TVichyDefection VichyDefectionAt(const TMoveExecution& X) {
  TVichyDefection d;
  const Session& session = X.session;
  if (X.DestStack == nullptr || !session.countries) return d;
  const CountryState& cs = *session.countries;
  for (std::int32_t i = 0; i < X.Stack.Count(); ++i) {
    const TUnit* U = X.Stack.GetItem(i);
    if (U == nullptr) continue;
    const TMajorCountry* c = U->ControllingMajorPower();
    // One hostile mover is enough to settle this for the whole stack. Units without a controlling
    // major power do not count.
    if (c != nullptr && c->HostileToVichyFrance()) d.OverrunStands = true;
  }
  for (std::int32_t i = 0; i < X.DestStack->Count(); ++i) {
    TUnit* U = X.DestStack->GetItem(i);
    if (U == nullptr) continue;
    if (IsVichyLandUnit(cs, *U)) {
      d.Units.push_back(U);
    } else if (U->IsLandUnit()) {
      // Only land units matter here: an aircraft or ship in the hex neither defects nor makes the
      // overrun stand.
      d.OverrunStands = true;
    }
  }
  return d;
}

// The hexes whose units the move overruns.
std::vector<TSmallPoint> OverrunHexesOfMove(TMoveExecution& X, const std::vector<TSmallPoint>& Path,
                                            bool Advance) {
  const TSmallPoint to{static_cast<std::int16_t>(X.MColumn), static_cast<std::int16_t>(X.MRow)};
  return OverrunHexes(X.session, X.Stack, Path, to, Advance);
}

// Each Vichy French land unit of the overrun hex rolls whether it defects:
// on at most 4 plus the moving units of France and the United States. When
// nothing hostile to Vichy France moves and every land unit of the hex
// defects, the defectors go back to their force pool (record 483) and
// nobody is left to overrun: true then.
bool RollVichyDefection(TMoveExecution& X, const TVichyDefection& Defection) {
  // An overrun without Vichy French land units costs no dice. LandMoveStep relies on this as well:
  // it passes an empty TVichyDefection when the move overruns nothing.
  if (Defection.Units.empty()) return false;
  std::int32_t friends = 0;
  for (std::int32_t i = 0; i < X.Stack.Count(); ++i) {
    const TUnit* U = X.Stack.GetItem(i);
    const TMajorCountry* c = U != nullptr ? U->ControllingMajorPower() : nullptr;
    if (c != nullptr && (c->Value == TMajorCountries::mcFrance ||
                         c->Value == TMajorCountries::mcUnitedStates)) {
      ++friends;
    }
  }
  std::vector<TUnit*> defectors;
  for (TUnit* U : Defection.Units) {
    // With one French and two United States units moving, friends is 3 and a unit defects on 7 or
    // less. The bonus has no cap, so six such units lift the limit to 10, which no ten-sided die
    // exceeds. The dice are rolled even when OverrunStands already decides the outcome.
    if (RollD10(X.session, "Vichy France land unit defects", U->ID) <= 4 + friends) {
      defectors.push_back(U);
    }
  }
  // It is all or nothing: if one unit of the hex stays loyal, or the overrun stands anyway, the
  // defectors stay where they are and the overrun goes on against them too.
  if (!Defection.OverrunStands && defectors.size() == Defection.Units.size()) {
    // DestStack has to be read again after this, because the old pointer may name a stack that is
    // gone. LandMoveStep looks for defenders through the new value.
    RecordUnitRelocation(X.session, defectors, false);
    // The hex's stack goes with its last unit.
    X.DestStack = X.session.unitStacks->UnitStackTable->GetItem(X.MColumn, X.MRow);
    return true;
  }
  return false;
}

// The question of a Soviet move into Eastern Poland or the Baltic states
// that may cost the United States' entry a chit: false when the player
// keeps the stack in hand.
bool CheckUSEntryQuestion(TMoveExecution& X, const TUnit& U) {
  // Answers true, without a question, whenever the matter does not arise: no countries or map, a
  // unit that is neither Soviet nor Siberian, or a destination outside the areas below. The hex
  // examined is the destination of the move, not a hex on the way.
  Session& session = X.session;
  if (!session.countries || !session.map) return true;
  const CountryState& cs = *session.countries;
  if (!cs.Is(U.CountryObject(), TMajorCountries::mcUSSR) &&
      !cs.Is(U.CountryObject(), TNamedCountry::ncSiberia)) {
    return true;
  }
  const TGovernedArea* area = session.map->GetHexCountry(X.MColumn, X.MRow);
  TUSEntryAction action = TUSEntryAction::eaNone;
  if (cs.Is(area, TNamedCountry::ncEasternPoland)) {
    const TGovernedArea* poland = cs.Named(TNamedCountry::ncPoland);
    const TMajorCountry* ussr = cs.Major(TMajorCountries::mcUSSR);
    // Entering Eastern Poland raises no question once it has been taken, once Poland is conquered
    // or not in the game, or while Poland is aligned with the USSR.
    if (cs.EasternPolandTaken || poland == nullptr || poland->Conquered() ||
        (ussr != nullptr && ussr->GetRelations(poland->ID) == TRelations::crAligned)) {
      return true;
    }
    action = TUSEntryAction::eaUSSREastPoland;
  } else if ((cs.Is(area, TNamedCountry::ncEstonia) || cs.Is(area, TNamedCountry::ncLatvia) ||
              cs.Is(area, TNamedCountry::ncLithuania)) &&
             !cs.BalticStatesTaken) {
    action = TUSEntryAction::eaUSSRBalticStates;
  } else {
    return true;
  }
  // The shortage level chooses the wording: 0 asks about losing a chit, 1 says the move "may" stop
  // the declaration of war, and a higher level says it "will".
  const std::int32_t level = USEntryPoolShortage(session, action, kNoCountryID, kNoCountryID);
  if (level == 0) {
    return AskNoYes(session, "move.us_entry_chit_removed",
                    "This move may cause a US Entry chit to be removed.  Continue anyway?");
  }
  return AskNoYes(session, "move.us_entry_stops_declaration",
                  std::string("This action ") + (level == 1 ? "may" : "will") +
                      " stop the United States from being able to declare war on Germany and "
                      "Italy.  Continue anyway?");
}

// The factory question: entering Hex hands its factories to the other side.
bool FactoryChangesSides(const Session& session, const TUnit& U, TSmallPoint Hex) {
  // A partisan never triggers the question. For other units the hex must first get a new
  // controller, and then the sides are compared, not the countries: a factory passing between two
  // powers of one side asks nothing.
  if (U.UnitType() == TUnitType::utPartisan) return false;
  const TMap& map = *session.map;
  const TGovernedArea* newController = HexControllerForUnit(U, Hex);
  if (newController == nullptr || newController == map.GetHexControl(Hex.x, Hex.y)) return false;
  const TFactoryHex* factory = map.FFactoryList.Search(Hex.x, Hex.y);
  if (factory == nullptr || factory->Owner() == nullptr) return false;
  return factory->Owner()->Side() != newController->Side();
}

// Takes back the marks LandMoveStep records just before TryLandMove, for the case where the try is
// refused and the units stay in hand unmoved.
void ClearOverrunMarks(TMoveExecution& X) {
  for (std::int32_t i = 0; i < X.Stack.Count(); ++i) {
    if (const TUnit* U = X.Stack.GetItem(i)) RecordOverrun(X.session, *U, false);
  }
}

// Units of the pick-up hex that can no longer move this phase leave the
// selectable units once a rail move has used an activity.
void UnselectSpentRailUnits(TMoveExecution& X) {
  Session& session = X.session;
  const TUnitLocationFull& P = X.Stack.PickUpPoint;
  // A stack picked up somewhere other than the map, or from a hex that is now empty, leaves
  // nothing to unselect.
  if (!P.OnMap || !session.unitStacks || !session.unitStacks->UnitStackTable) return;
  TMapStack* pickUp = session.unitStacks->UnitStackTable->OwnStack(P.Column, P.Row);
  if (pickUp == nullptr) return;
  bool changed = false;
  const TAirSubPhase sub = AirSubPhaseNow(session);
  for (std::int32_t i = 0; i < pickUp->Count(); ++i) {
    TUnit* U = pickUp->GetItem(i);
    if (U != nullptr && U->Selectable() && !U->CanMoveInPhase(sub)) {
      U->SetSelectable(false);
      changed = true;
    }
  }
  if (changed) session.Views().RedrawHex(P.Column, P.Row);
}

}  // namespace

// --- 7E. Land move -------------------------------------------------------------------------

void LinkLandPath(TMoveExecution& X) {
  // The search leaves Last links that lead back to the pick-up point. This walk adds the opposite
  // Next links in the list's own records. For A, B, C with C as the destination, B gets Next = C
  // and then A gets Next = B. The destination's own Next is left as it was.
  TLandHexRecordList* list = X.Stack.LandHexList();
  if (list == nullptr) return;
  std::int32_t index = -1;
  TLandHexRecord* rec = nullptr;
  if (!list->SearchForData(X.MColumn, X.MRow, index, rec)) return;
  TSmallPoint next{static_cast<std::int16_t>(X.MColumn), static_cast<std::int16_t>(X.MRow)};
  // The step limit ends the walk even if the Last links never run out. A hex without a record ends
  // it too.
  for (int step = 0; step < kGRLMaxTryMovePath && rec != nullptr; ++step) {
    const TSmallPoint last = rec->Last;
    TLandHexRecord* before = nullptr;
    if (!list->SearchForData(last.x, last.y, index, before)) break;
    before->Next = next;
    next = last;
    rec = before;
  }
}

// Works in stages: the path is read, a Vichy French defection is rolled, the costs are summed unit
// by unit while the player's questions are asked, and then the try record is sent. True means the
// try succeeded. Each false after the pick-up check leaves the units in hand through
// KeepStackInHand.
bool LandMoveStep(TMoveExecution& X) {
  Session& session = X.session;
  TMovingStack& S = X.Stack;
  const TUnitLocationFull& P = S.PickUpPoint;
  TRL_TLM tlm = LandMoveFromPickUp(X);
  // Dropping the stack where it was picked up is no move: it ends the moving state, and no
  // question, die or try record follows.
  if (X.MColumn == P.Column && X.MRow == P.Row) {
    S.SetMoving(false);
    return false;
  }
  TLandHexRecord dest;
  std::int32_t index = -1;
  if (S.LandHexList() != nullptr && S.LandHexList()->Search(X.MColumn, X.MRow, index, dest)) {
    tlm.Overran = dest.Overran;
    tlm.MovedOffRail = dest.MovedOffRail;
  }
  // The move record carries ten path hexes: a longer path cannot be sent.
  const std::vector<TSmallPoint> path = LandPathOf(S, X.MColumn, X.MRow);
  // Checked ahead of the dice and the questions, so a path that cannot be sent costs neither. A
  // path of exactly kGRLMovePathHexes hexes still passes.
  if (path.size() > kGRLMovePathHexes) {
    session.Trace().Line("[MoveTo]: a land path of " + std::to_string(path.size()) +
                         " hexes is longer than a move record carries; the move is refused");
    KeepStackInHand(X);
    return false;
  }

  const bool advance = AdvanceSubphase(session);
  TVichyDefection defection;
  if (tlm.Overran) {
    defection = VichyDefectionAt(X);
  }
  if (RollVichyDefection(X, defection)) tlm.Overran = false;
  // Has to come after the defection roll, which may have cleared Overran and replaced DestStack.
  // Costs double only when the overrun still stands and a land combat unit is in the hex, so
  // overrunning a hex of aircraft alone costs the normal rate.
  const bool defendersInHex =
      X.DestStack != nullptr &&
      X.DestStack->HasUnit([](const TUnit& U) { return ufilter::IsLandCombatType(U); });
  const bool doubled = tlm.Overran && defendersInHex;
  const bool hqRule = OptionOn(session, TOptionalRule::HQMovement);

  tlm.UnitCount = static_cast<std::uint16_t>(S.Count());
  bool entersVichy = false;
  bool factoryAsked = false;
  const TSmallPoint pickUp{static_cast<std::int16_t>(P.Column), static_cast<std::int16_t>(P.Row)};
  // Each unit walks the whole path from the pick-up hex, because hexside and terrain costs depend
  // on the unit. The questions sit inside the same walk, so a "no" leaves before the try record is
  // made.
  for (std::int32_t i = 0; i < S.Count(); ++i) {
    const TUnit* U = S.GetItem(i);
    if (U == nullptr) continue;
    std::int32_t sum = 0;
    std::uint8_t flag = 0;
    bool offRail = U->HQMovedOffRail();
    TSmallPoint from = pickUp;
    for (std::size_t k = 0; k < path.size(); ++k) {
      const TSmallPoint hex = path[k];
      // The question concerns the destination, which is the same at each step of the path, so it
      // is put at the first hex and not repeated for the later ones.
      if (k == 0 && !CheckUSEntryQuestion(X, *U)) {
        KeepStackInHand(X);
        return false;
      }
      if (!factoryAsked && FactoryChangesSides(session, *U, hex)) {
        // Set before the answer is known, so the player is asked at most once per move, for the
        // first unit and hex that would hand over a factory, however many units follow.
        factoryAsked = true;
        const std::string where = HexLocationText(hex);
        if (!AskNoYes(session, "move.factory_changes_owner",
                      "Moving into " + where +
                          " will change ownership of a factory and disable Undoing  this and "
                          "all previous moves.  Do you want to move into " + where + "?")) {
          KeepStackInHand(X);
          return false;
        }
      }
      // A hex costs at least 1, even where hexside and terrain add up to nothing. The minimum
      // applies before doubling: hexside 1 and terrain 2 give 3, or 6 when doubled, and a free hex
      // gives 1, or 2 when doubled.
      std::int32_t cost = std::max<std::int32_t>(
          U->GetHexsideMP(from, hex) + U->GetTerrainMP(hex.x, hex.y), 1);
      if (doubled) cost *= 2;
      cost = std::min(cost, 255);
      if (advance) {
        // An advance sends a yes-or-no flag per unit instead of a cost. It is 1 when the unit's
        // Move is below the cost of the first hex, or when the second hex costs more than 1. A
        // unit with Move 3 entering a first hex of cost 4 is flagged.
        if ((k == 0 && U->Move() < cost) || (k == 1 && cost > 1)) flag = 1;
      } else {
        // Capped at each step, so the sum stays at 255 once it gets there and fits the record's
        // byte.
        sum = std::min(sum + cost, 255);
      }
      // A headquarters pays 1 extra point, once, at the first hexside it crosses without a rail
      // line. With hex costs 1, 1, 2, 1 and the rail left at the third hex, the sum runs 1, 2, 5,
      // 6. offRail starts from HQMovedOffRail, so one that left the rail earlier does not pay
      // again. An advance is exempt, and a sum already at 255 is left alone.
      if (hqRule && !advance && IsHQType(U->UnitType()) && !offRail && sum != 255) {
        const std::int32_t h = HexsideBetween(from, hex);
        if (h >= 0 &&
            !session.map->GetHexsideTerrain(from.x, from.y, static_cast<THexsideRange>(h),
                                            THexsideTerrainTypes::hsRail)) {
          sum = std::min(sum + 1, 255);
          offRail = true;
        }
      }
      TLandHexRecord entered;
      // One hex of the path whose record is marked Valid makes the whole move count as entering
      // Vichy France. The list can be used without a null check here because LandPathOf answers an
      // empty path when there is none, and then this loop has no turns.
      if (S.LandHexList()->SearchHex(hex, index, entered) && entered.Valid) entersVichy = true;
      // The path is the same for the whole stack, so it is copied into the record during the first
      // unit's walk alone.
      if (i == 0) tlm.Path.push_back(hex);
      from = hex;
    }
    tlm.Units.push_back(
        {static_cast<std::uint16_t>(U->ID), advance ? flag : CappedCost(sum), 0});
  }
  tlm.PathCount = static_cast<std::uint8_t>(tlm.Path.size());
  tlm.EntersVichy = entersVichy;
  X.Move.EntersVichy = entersVichy;
  if (entersVichy && !AskVichyConfirmation(X)) {
    KeepStackInHand(X);
    return false;
  }

  // The last question is answered: the fates of the ships the overrun meets
  // are rolled now, ahead of the move's records, so that no roll is left
  // behind by a move given up.
  if (tlm.Overran || advance) {
    RollOverrunShipFates(session, OverrunHexesOfMove(X, path, advance), OverrunnersOf(S));
  }
  session.control.UnitsDestroyed = false;
  // Outside the land movement phase and an advance the marks are recorded as false, even for a
  // move that overruns. Recording false as well as true also clears a mark left from an earlier
  // move.
  const bool markOverrun = (PhaseNow(session) == pLandMovement || advance) && tlm.Overran;
  for (std::int32_t i = 0; i < S.Count(); ++i) {
    if (const TUnit* U = S.GetItem(i)) RecordOverrun(session, *U, markOverrun);
  }
  if (!TryLandMove(X, tlm)) {
    ClearOverrunMarks(X);
    KeepStackInHand(X);
    return false;
  }
  // Set only once the try has succeeded: a refused move must not bring about the collapse.
  if (entersVichy) X.VichyCollapse = true;
  return true;
}

// --- 7G. Rail move -------------------------------------------------------------------------

bool RailMoveStep(TMoveExecution& X) {
  // Fills a try record from the rail search's node for the destination, asks about Vichy France if
  // the path is hostile, sends the record and reads the answer from TryMoveSucceeded. The record
  // names one unit, the first of the stack.
  Session& session = X.session;
  TMovingStack& S = X.Stack;
  const TMap& map = *session.map;
  TUnit* first = X.First;
  if (first == nullptr) return false;
  TRL_TRM trm;
  trm.Player = LocalPlayerNumber(session);
  trm.Side = static_cast<std::uint8_t>(S.Side());
  trm.FromColumn = S.PickUpPoint.Column;
  trm.FromRow = S.PickUpPoint.Row;
  trm.ToColumn = X.MColumn;
  trm.ToRow = X.MRow;
  trm.UNum = static_cast<std::uint16_t>(first->ID);
  const TRailHexData* node = map.GetRailHexData(X.MColumn, X.MRow);
  const bool factoryToSiberia =
      session.setup.scenario == TScenarioType::scFascistTide &&
      first->UnitType() == TUnitType::utFactory && session.countries &&
      session.countries->Is(map.GetHexHomeCountry(X.MColumn, X.MRow), TNamedCountry::ncSiberia);
  // In this one scenario a factory railed to a hex whose home country is Siberia costs a flat 3,
  // whatever the distance. Otherwise the cost comes from the number of rail hexes, taken as 0 when
  // the destination has no rail node.
  trm.RailCost = factoryToSiberia ? 3 : first->RailMoveCost(node != nullptr ? node->RHexCount : 0);
  // Back along the path: the hostile flag and each straits crossing, from
  // both of its hexes.
  for (const TRailHexData* n = node; n != nullptr; n = n->RPrevious) {
    // Looked at before the checks below skip a node, so the first node of the path, which has no
    // previous one, still counts towards the hostile flag.
    if (n->RHostile) trm.RHostile = true;
    const TRailHexData* prev = n->RPrevious;
    // A hexside of 8 or more names no side of the hex. It has to be skipped before it is used as a
    // shift on the straits bits.
    if (prev == nullptr || n->RPreviousHexside >= 8) continue;
    if ((n->RStraits >> n->RPreviousHexside) & 1u) {
      trm.Straits.push_back({n->RColumn, n->RRow, n->RPreviousHexside});
      // The same side seen from the neighbouring hex is three further round: side 1 becomes 4, and
      // side 5 becomes (5 + 3) % 6 = 2. One crossing therefore adds two entries, and Count below
      // counts entries, not crossings.
      trm.Straits.push_back(
          {prev->RColumn, prev->RRow, static_cast<std::uint8_t>((n->RPreviousHexside + 3) % 6)});
    }
  }
  trm.Count = static_cast<std::uint8_t>(trm.Straits.size());
  X.Move.EntersVichy = trm.RHostile;
  if (trm.RHostile && !AskVichyConfirmation(X)) {
    session.Views().StopSoundEffect();
    KeepStackInHand(X);
    return false;
  }
  // Cleared before the record is made, because the record's effect gives its answer here. A true
  // left over from an earlier try would otherwise pass for success.
  session.control.TryMoveSucceeded = false;
  MakeGRLRecord(session, trm, TGRLTransaction::New, false);
  if (!session.control.TryMoveSucceeded) {
    session.Views().StopSoundEffect();
    ShowInformativeMessage(session, "move.rail_move_refused",
                           "Another player has already moved units to the hex or moved across "
                           "the straits or used too many rail move activities.");
    // The try was turned down by the game state, not by the player, so the stack's values are
    // worked out again and the units remain picked up for another choice.
    S.SetStackValues(false, false);
    S.SetMoving(true);
    return false;
  }
  const TMajorCountry* major = UnitMajorCountry(*first);
  // Read after the move has been applied, so this unit's own activity is already spent. For a
  // Communist Chinese unit both limits must have something left: its major power's and Communist
  // China's own.
  bool activitiesLeft = major != nullptr && major->CurrLimits().RailMoves > 0;
  if (session.countries && session.Game() &&
      session.countries->Is(first->CountryObject(), TNamedCountry::ncCommunistChina)) {
    activitiesLeft = activitiesLeft && session.Game()->CommunistChinaCurrLimits.RailMoves > 0;
  }
  if (activitiesLeft) UnselectSpentRailUnits(X);
  if (trm.RHostile) X.VichyCollapse = true;
  return true;
}

// --- Shared by the placement and air steps ------------------------------------------

namespace {

// The section box of a sea-area destination the stack enters (Kind is the
// window's kind); none when the player cancels, which takes the stack's
// move back. The window's sentry mode and extended range are taken.
std::optional<int> ChooseSectionBox(TMoveExecution& X, std::uint8_t Kind, bool& Extended) {
  // An empty answer means the player cancelled, while 0 is a real section, so callers must test
  // for a value and not for zero. Without a known sea area the answer is 0 and no window opens.
  std::int32_t ext = 0;
  std::int32_t most = X.Stack.MaxNewSection(X.MColumn, X.MRow, X.Stack.MPUsedSoFar(), ext);
  const TSeaArea* area = X.session.seaAreas != nullptr && X.Dest.SeaAreaID < X.session.seaAreas->Count()
                             ? X.session.seaAreas->GetItem(X.Dest.SeaAreaID)
                             : nullptr;
  if (area == nullptr) return 0;
  std::int32_t section = 0;
  if (!ChooseSeaSectionBox(X.session, "move.choose_section_box", Kind, *area, X.Stack, most,
                           X.Move.SM, Extended, ext, section)) {
    return std::nullopt;
  }
  return section;
}

// The destination column and row become the box hex of the section.
void ToSectionBox(TMoveExecution& X, int Section) {
  // Call this after StageMapDestination, which writes the clicked hex into the same two fields and
  // would undo the choice. AirMoveStep keeps that order.
  if (!X.session.seaAreas) return;
  const TSmallPoint box = X.session.seaAreas->SeaAreaHex(X.Dest.SeaAreaID, Section, X.Stack.Side());
  X.Move.ToColumn = box.x;
  X.Move.ToRow = box.y;
}

// Copies the production turn along with the hex, since units need not have been picked up from the
// map. AirRebaseStep does not use this: it writes a map origin with turn 0.
void StageOrigin(TMoveExecution& X) {
  const TUnitLocationFull& P = X.Stack.PickUpPoint;
  X.Move.FromUnitPlace = static_cast<std::uint8_t>(P.UnitPlace);
  X.Move.FromColumn = P.Column;
  X.Move.FromRow = P.Row;
  X.Move.FromProdTurn = static_cast<std::uint8_t>(P.ProdTurn);
}

void StageMapDestination(TMoveExecution& X) {
  X.Move.ToUnitPlace = kUpOnMap;
  X.Move.ToColumn = X.MColumn;
  X.Move.ToRow = X.MRow;
  X.Move.ToProdTurn = 0;
}

// Fields 6, 21, 23 to 26, 37 and the path: none.
void StageNoNavalValues(TMoveExecution& X) {
  // Leaves SM, MinorPortHex and StraitsID alone. The air steps set those three themselves.
  X.Move.InterceptionPossible = false;
  X.Move.ClearAffectedUndo = false;
  X.Move.NavalMoves = 0;
  X.Move.MaxMP = 0;
  X.Move.MaxRange = 0;
  X.Move.PathCount = 0;
  X.Move.PlacingUnit = false;
  X.Move.Path = kGRLEmptyMovePath;
}

TSmallPoint PickUpHex(const TMoveExecution& X) {
  return {static_cast<std::int16_t>(X.Stack.PickUpPoint.Column),
          static_cast<std::int16_t>(X.Stack.PickUpPoint.Row)};
}

// The hex the stack was sent to. ToSectionBox changes the staged record alone, so this answer
// stays the same after a section has been chosen.
TSmallPoint DestHex(const TMoveExecution& X) {
  return {static_cast<std::int16_t>(X.MColumn), static_cast<std::int16_t>(X.MRow)};
}

std::uint16_t AirDistanceFor(const Session& session, const TUnit& U, TSmallPoint From,
                             TSmallPoint To) {
  // The distance is searched with the unit's current range as its limit. A unit that is no
  // TAirUnit gets a limit of 0.
  const TAirUnit* air = dynamic_cast<const TAirUnit*>(&U);
  const std::uint16_t limit = air != nullptr ? air->CurrRange() : 0;
  return session.map->AirDistance(From, To, limit,
                                  static_cast<std::uint8_t>(U.HomeCountryCommonwealth()));
}

std::uint8_t ByteOf(std::int32_t Value) {
  return static_cast<std::uint8_t>(std::clamp<std::int32_t>(Value, 0, 255));
}

// Builds record 340 and waits until it has been applied everywhere it must.
void BuildAndWait(TMoveExecution& X) {
  // The flag must be cleared before the move is built. The record may be applied while
  // BuildUnitMove is still running, and clearing the flag afterwards would lose that signal and
  // leave the wait without an end.
  X.session.control.MoveApplied = false;
  BuildUnitMove(X);
  WaitUntilSet(X.session.control.MoveApplied, true);
}

// The carriers of the hex the plane may land on.
std::vector<TUnit*> CarriersFor(const Session& session, const TMapStack* Hex, const TUnit& Plane) {
  // The plane itself decides, through CanLoadOnto for the present phase and air subphase, so any
  // naval unit it accepts is listed, in stack order. No stack in the hex gives an empty list.
  std::vector<TUnit*> carriers;
  if (Hex == nullptr) return carriers;
  const TPhase phase = PhaseNow(session);
  const TAirSubPhase sub = AirSubPhaseNow(session);
  for (std::int32_t i = 0; i < Hex->Count(); ++i) {
    TUnit* C = Hex->GetItem(i);
    if (C != nullptr && C->IsNavalUnit() && Plane.CanLoadOnto(phase, sub, C)) carriers.push_back(C);
  }
  return carriers;
}

// Answers an index into Carriers, not a unit. The dialog reads its units from DialogUnitStack,
// which is filled for the call and emptied again whether or not a choice is made. A cancel, or a
// selected unit that is not in the list, gives no value.
std::optional<int> ChooseCarrier(Session& session, const std::vector<TUnit*>& Carriers,
                                 const std::string& Prompt, bool CanCancel) {
  // Asked through the unit dialog, even for a single carrier.
  session.view.DialogUnitStack = Carriers;
  TUnitDialog dialog(session);
  dialog.Id = "move.choose_carrier";
  dialog.Caption = "Choose Carrier";
  dialog.Prompt = Prompt;
  dialog.NoCancel = !CanCancel;
  dialog.AutoSelect = false;
  const bool chosen = dialog.Execute();
  session.view.DialogUnitStack.clear();
  if (!chosen) return std::nullopt;
  const auto found = std::find(Carriers.begin(), Carriers.end(), dialog.Selected);
  if (found == Carriers.end()) return std::nullopt;
  return static_cast<int>(found - Carriers.begin());
}

}  // namespace

// --- 7A. Placement -------------------------------------------------------------------------

bool SetupSectionChoice(TMoveExecution& X) {
  Session& session = X.session;
  TMovingStack& S = X.Stack;
  if (!X.Dest.AtSea) {
    X.Move.SM = 0;
    // Without a port at a destination on land, MinorPortHex keeps the value it had.
    if (session.map->GetPort(X.MColumn, X.MRow) != TPortTypes::ptNone) X.Move.MinorPortHex = DestHex(X);
    return true;
  }
  // Dest is looked up again for the stack's side before the naval search, which goes by its
  // reference hex. ChooseSectionBox and ToSectionBox then work from this new Dest.
  X.Dest = MapLocationFullForSideXY(S.Side(), X.Dest.RefCol, X.Dest.RefRow);
  TNavalHexRecord naval;
  std::int32_t index = -1;
  if (S.NavalHexList() != nullptr &&
      S.NavalHexList()->Search(X.Dest.RefCol, X.Dest.RefRow, index, naval)) {
    X.Move.MinorPortHex = naval.DirectLast;
  }
  X.Move.ToUnitPlace = kUpOnMap;
  X.Move.ToProdTurn = 0;
  X.Move.SM = S.Convoy() > 0 ? 1 : 0;
  // A stack of convoys alone has no choice to make: it goes to section 0 in sentry mode, and no
  // window opens.
  if (S.IsConvoyOnly) {
    X.Move.SM = 1;
    ToSectionBox(X, 0);
    return true;
  }
  bool extended = false;
  const std::optional<int> section =
      ChooseSectionBox(X, section_kind::kFromMinorPort, extended);
  if (!section) {
    // The window took the move back: what is left stays in hand.
    X.KeepMoving = S.Count() > 0;
    return false;
  }
  ToSectionBox(X, *section);
  return true;
}

namespace {

// The off-city choice: the city next to the destination that the units
// "use", or the destination itself without one.
TSmallPoint ChooseOffCity(TMoveExecution& X) {
  Session& session = X.session;
  const TMovingStack& S = X.Stack;
  const TSmallPoint dest = DestHex(X);
  // Each early exit answers the destination itself, which OffCityReinforcementChoice then takes as
  // the city used. The choice is open to a stack with a land unit whose first unit is not a fort,
  // while the rule is in effect for the country setting up.
  if (X.First == nullptr || !S.HasLandUnit() || X.First->UnitType() == TUnitType::utFort) return dest;
  if (!session.setupGroups) return dest;
  TSetupGroups& groups = *session.setupGroups;
  const TMajorCountry* major = SetupCountryNow(session);
  if (major == nullptr) return dest;
  const std::size_t mp = static_cast<std::size_t>(major->Value);
  if (!session.setup.OffCityInEffect[mp] || !groups.OffCity[mp]) return dest;
  const std::size_t group = X.First->SetupGroupIndex();
  // Set-up groups count from 1 and the list from 0, so group 3 reads entry 2. The range has to be
  // checked first, since group 0 would make the index wrap round.
  if (group < 1 || group > groups.OffCity[mp]->size() || (*groups.OffCity[mp])[group - 1].empty()) {
    return dest;
  }
  std::vector<TSmallPoint>& used = groups.OffCityUsed[mp];
  std::vector<std::pair<std::string, TSmallPoint>> candidates;
  for (THexsideRange h = 0; h < 6; ++h) {
    TSmallPoint next;
    if (!TMap::AdjacentHexLegal(X.MColumn, X.MRow, h, next)) continue;
    // A neighbour qualifies with a city or a port, must not have been used before by this power,
    // and must be a hex where the stack itself could legally be set up.
    if (session.map->GetCity(next.x, next.y) == TCityTypes::cyNone &&
        session.map->GetPort(next.x, next.y) == TPortTypes::ptNone) {
      continue;
    }
    if (std::find(used.begin(), used.end(), next) != used.end()) continue;
    if (S.CanSetup(next.x, next.y) != TMoveResult::mvOK) continue;
    candidates.emplace_back(HexLocationText(next), next);
  }
  if (candidates.empty()) return dest;
  // Sorted by name, so the order offered does not depend on the hexside order. Entry 0 is also
  // what is taken when there is a single candidate or the list returns no usable pick.
  std::sort(candidates.begin(), candidates.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::size_t chosen = 0;
  if (candidates.size() > 1) {
    platform::Messages::ListRequest request;
    request.caption = "Choose the off-city reinforcement's city.";
    request.prompt = "Choose the city that will be 'used' for the off-city reinforcement:";
    request.canCancel = false;
    for (const auto& c : candidates) request.items.push_back(c.first);
    const std::optional<int> pick =
        session.Messages().ChooseFromList("move.off_city_reinforcement", request);
    if (pick && *pick >= 0 && static_cast<std::size_t>(*pick) < candidates.size()) {
      chosen = static_cast<std::size_t>(*pick);
    }
  }
  // Remembered per major power, so that a later off-city reinforcement is not offered the same
  // city.
  used.push_back(candidates[chosen].second);
  return candidates[chosen].second;
}

}  // namespace

void OffCityReinforcementChoice(TMoveExecution& X) {
  const TSmallPoint reference = ChooseOffCity(X);
  // A militia's city is taken: other land units no longer wait for it.
  TSetupGroups* groups = X.session.setupGroups.get();
  if (X.First != nullptr && X.First->UnitType() == TUnitType::utMilitia && groups != nullptr &&
      groups->MilitiaCityHexes) {
    std::vector<TSmallPoint>& militia = *groups->MilitiaCityHexes;
    militia.erase(std::remove(militia.begin(), militia.end(), reference), militia.end());
  }
}

namespace {

// A fort placed on the map by the local major power: its hexsides are
// chosen here, before the move, and the map's forts change through their
// own records, so every computer holds the same hexsides.
void ChooseFortHexsides(TMoveExecution& X, TUnit& Fort) {
  Session& session = X.session;
  const TKROVGame* game = session.Game();
  // Only the computer of the power that controls the fort asks. The others learn of the hexsides
  // from the records.
  if (game == nullptr || game->LocalMajorPower() != Fort.ControllingMajorPower()) return;
  if (!X.Dest.OnMap || X.Dest.AtSea) return;
  const TUnitLocationFull& P = X.Stack.PickUpPoint;
  TMap& map = *session.map;
  const bool sameHex = P.OnMap && P.Column == X.MColumn && P.Row == X.MRow;
  std::vector<THexsideRange> open;
  for (THexsideRange h = 0; h < 6; ++h) {
    // Hexsides 0, 1 and 5 are looked up as FortL, and 2, 3 and 4 as FortR. Permanent and temporary
    // forts both make a hexside taken.
    const bool west = h <= 1 || h == 5;
    const THexsideTerrainTypes fort = west ? THexsideTerrainTypes::hsFortL : THexsideTerrainTypes::hsFortR;
    const THexsideTerrainTypes temp =
        west ? THexsideTerrainTypes::hsTempFortL : THexsideTerrainTypes::hsTempFortR;
    const bool taken = map.GetHexsideTerrain(X.MColumn, X.MRow, h, fort) ||
                       map.GetHexsideTerrain(X.MColumn, X.MRow, h, temp);
    // A fort set down again in its own hex finds its own hexsides marked as taken, so those are
    // let back in. Otherwise it could not keep the side it has.
    if (!taken || (sameHex && ((Fort.FortHexsides() >> h) & 1u))) open.push_back(h);
  }
  THexsideRangeSet chosen = 0;
  if (!open.empty()) {
    platform::Messages::ListRequest request;
    request.caption = "Choose which Fort Hexsides to Construct";
    request.prompt = "Hexside";
    for (THexsideRange h : open) request.items.push_back("Hexside " + std::to_string(h));
    const std::optional<int> pick =
        session.Messages().ChooseFromList("move.fort_hexsides", request);
    if (pick && *pick >= 0 && static_cast<std::size_t>(*pick) < open.size()) {
      // The set has one bit per hexside, and one pick sets one bit: hexside 4 gives 16. Without a
      // pick the set stays 0 and no fort hexside is added.
      chosen = static_cast<THexsideRangeSet>(1u << open[static_cast<std::size_t>(*pick)]);
    }
  }
  const THexsideRangeSet old = Fort.FortHexsides();
  if (chosen == old && sameHex) return;
  // The old hexsides go before the new one is added, and in the same hex this order matters. With
  // old sides 2 and 3 and side 2 chosen, both are deleted and 2 is added again; the other way
  // round the new side would be deleted as well.
  if (P.OnMap) {
    for (THexsideRange h = 0; h < 6; ++h) {
      if ((old >> h) & 1u) map.FortDelete(P.Column, P.Row, h, false);
    }
  }
  // The fort's own hexsides follow from its hex once the move is applied
  // (the move's effect), on every computer alike.
  for (THexsideRange h = 0; h < 6; ++h) {
    if ((chosen >> h) & 1u) map.FortAdd(X.MColumn, X.MRow, h);
  }
}

}  // namespace

namespace {

// The set-up tray lets go of the units placed, and closes once no group
// holds a unit.
void DropFromSetupTray(Session& session, const std::vector<TUnit*>& Placed) {
  if (!session.view.setupFormExists) return;
  if (TSetupForm* tray = SetupFormOf(session)) tray->UnitsDropped(Placed);
}

}  // namespace

namespace {

// The carrier the set-up tray assigned the plane to: the one it is aboard.
TUnit* AssignedCarrier(const TUnit& Plane) {
  // A plane aboard something other than a carrier counts as unassigned, so SetUpPlanesOnCarriers
  // goes on to ask.
  TUnit* carrier = Plane.TransportedByWhom();
  return carrier != nullptr && IsCarrierType(carrier->UnitType()) ? carrier : nullptr;
}

// Under "Carrier planes" each carrier plane of the stack, last to first, may
// set up on a carrier: the one the tray assigned it to, else one of the
// destination's carriers the player picks. The pick is compulsory once the
// hex holds as many air units as it may (with the stacking bonus only when
// the player chose to use it). Answers the planes put on carriers, each
// recorded (record 42) before the move.
std::vector<TUnit*> SetUpPlanesOnCarriers(TMoveExecution& X) {
  Session& session = X.session;
  TMovingStack& S = X.Stack;
  std::vector<TUnit*> onCarriers;
  for (std::int32_t i = S.Count() - 1; i >= 0; --i) {
    TUnit* plane = S.GetItem(i);
    if (plane == nullptr || plane->UnitType() != TUnitType::utCarrierAir) continue;
    const TUnit* carrier = AssignedCarrier(*plane);
    if (carrier == nullptr) {
      const std::vector<TUnit*> carriers = CarriersFor(session, X.DestStack, *plane);
      // A plane that finds no carrier, or whose player declines one, is simply left out of the
      // answer. If no plane goes aboard, PlacementStep places the whole stack in the hex;
      // otherwise this plane is put back with the rest.
      if (carriers.empty()) continue;
      const bool hexFull =
          X.DestStack != nullptr && X.Dest.OnMap &&
          GroundedAirUnits(*X.DestStack) >=
              session.map->AirStackingLimits(X.MColumn, X.MRow, !X.UseAirStackingBonus);
      const std::optional<int> pick =
          ChooseCarrier(session, carriers, "Choose carrier on which to set up:", !hexFull);
      if (!pick || *pick < 0 || static_cast<std::size_t>(*pick) >= carriers.size()) continue;
      carrier = carriers[static_cast<std::size_t>(*pick)];
    }
    RecordFlyOnCarrier(session, *plane, *carrier);
    onCarriers.push_back(plane);
  }
  return onCarriers;
}

// Once planes went onto carriers, the rest of the stack is not placed: back
// to where it was picked up, out of the tray's hand (a carrier plane without
// its carrier, any other unit ready), into the list of the digression in
// progress, selectable again.
void PutBackUnitsNotOnCarriers(TMoveExecution& X, const std::vector<TUnit*>& OnCarriers) {
  Session& session = X.session;
  TMovingStack& S = X.Stack;
  const TUnitLocationFull& P = S.PickUpPoint;
  // Collected first and moved afterwards, because DeleteUnitObject shortens the stack and would
  // make a loop by index skip units.
  std::vector<TUnit*> others;
  for (std::int32_t i = 0; i < S.Count(); ++i) {
    TUnit* U = S.GetItem(i);
    if (U != nullptr && std::find(OnCarriers.begin(), OnCarriers.end(), U) == OnCarriers.end()) {
      others.push_back(U);
    }
  }
  if (others.empty()) return;
  for (TUnit* U : others) {
    U->MoveToLocation({P.UnitPlace, P.Column, P.Row, P.ProdTurn});
    S.DeleteUnitObject(U);
    U->OnTheMove = false;
    U->SetSetupStatus(U->UnitType() == TUnitType::utCarrierAir ? 2 : 4);
    if (session.Game()->DigressionInProgress) BackToDigressionList(session, *U);
    // Comes last, once the unit's place, its moving mark and its set-up status are settled.
    U->CheckSelectable();
  }
  RefreshSetupTrayTexts(session);
  session.Views().FixPreviousNext();
  if (P.OnMap) session.Views().RedrawHex(P.Column, P.Row);
}

}  // namespace

bool PlacementStep(TMoveExecution& X) {
  Session& session = X.session;
  TMovingStack& S = X.Stack;
  X.Move.PlacingUnit = false;
  const TPhase phase = PhaseNow(session);
  // Fort hexsides are settled before the units are staged, since the move's effect takes the
  // fort's own hexsides from its hex.
  if (phase == pSetup || phase == pReinforcement) {
    for (std::int32_t i = 0; i < S.Count(); ++i) {
      TUnit* U = S.GetItem(i);
      if (U != nullptr && U->UnitType() == TUnitType::utFort) ChooseFortHexsides(X, *U);
    }
  }
  std::vector<TUnit*> placed;
  if (OptionOn(session, TOptionalRule::CarrierPlanes)) placed = SetUpPlanesOnCarriers(X);
  // Either the whole stack is placed or just the planes that went aboard. With two carrier planes
  // and an infantry unit, if one plane takes a carrier the record holds that plane alone, and the
  // other two units go back to the pick-up point.
  if (placed.empty()) {
    StageAllUnits(X, 0, 0);
    // The units are copied out before the move is built, because a move carried out empties the
    // stack and the set-up tray still has to be told who was placed.
    for (std::int32_t i = 0; i < S.Count(); ++i) {
      if (TUnit* U = S.GetItem(i)) placed.push_back(U);
    }
  } else {
    X.Move.Units.clear();
    for (const TUnit* U : placed) X.Move.Units.push_back({static_cast<std::uint16_t>(U->ID), 0, 0});
    X.Move.UnitCount = static_cast<std::uint16_t>(X.Move.Units.size());
    PutBackUnitsNotOnCarriers(X, placed);
  }
  if (!X.Move.Units.empty()) BuildUnitMove(X);
  DropFromSetupTray(session, placed);
  return true;
}

// --- 7B. Air move ------------------------------------------------------------------------

bool AirMoveStep(TMoveExecution& X) {
  Session& session = X.session;
  TMovingStack& S = X.Stack;
  const TPhase phase = PhaseNow(session);
  X.Move.BecomesDisorganized = false;
  X.Move.SaveUndo = true;
  if (!ConfirmVichyEntry(X, false)) {
    KeepStackInHand(X);
    return false;
  }
  X.Move.StraitsID = -1;
  bool extended = false;
  X.Move.AirDistance = 0;
  if (X.First != nullptr && X.First->IsAirUnit()) {
    // The first unit speaks for the stack: its ForceExtended gives the starting value, which the
    // section window may change before the flags are written below.
    extended = X.First->ForceExtended();
    X.Move.AirDistance = ByteOf(AirDistanceFor(session, *X.First, PickUpHex(X), DestHex(X)));
  }
  X.Move.StartedAtSea = false;
  X.Move.LoadedInPort = S.LoadedInPort;
  X.Move.HQMovedOffRail = false;
  StageOrigin(X);
  StageMapDestination(X);
  X.Move.MinorPortHex = kNoHex;
  X.Move.SM = 0;
  const bool navalAirSupport = NavalAirSupportSubphase(session);
  // The section question belongs to naval air missions into a sea area. In other phases the
  // clicked hex stays the destination.
  if ((phase == pNavalAir || navalAirSupport) && X.Dest.AtSea) {
    const std::optional<int> section = ChooseSectionBox(X, section_kind::kNavalAir, extended);
    if (!section) {
      X.KeepMoving = S.Count() > 0;
      return false;
    }
    ToSectionBox(X, *section);
  }
  StageNoNavalValues(X);
  const bool extendedFlag = phase == pNavalAir || navalAirSupport ||
                            DigressionIs(session, TDigression::digReturnToBase);
  const bool landing = session.map->GetTerrain(X.MColumn, X.MRow) != TTerrainTypes::teSea;
  const TSmallPoint back{static_cast<std::int16_t>(S.NewLocation.Column),
                         static_cast<std::int16_t>(S.NewLocation.Row)};
  X.Move.Units.clear();
  for (std::int32_t i = 0; i < S.Count(); ++i) {
    const TUnit* U = S.GetItem(i);
    if (U == nullptr) continue;
    std::uint8_t flag = 0;
    // The byte sent with a unit is 255 for a land unit being carried, and for a unit that comes
    // down on a hex other than sea in the naval air phase. The order of the tests matters, because
    // that phase also sets extendedFlag.
    if (U->IsLandUnit() || (phase == pNavalAir && landing)) {
      flag = 255;
    } else if (extendedFlag) {
      flag = extended ? 1 : 0;
    } else if (const auto* air = dynamic_cast<const TAirUnit*>(U)) {
      // Outside those phases the flag compares the unit's current range with the distance between
      // the stack's NewLocation and the pick-up hex. A range of 8 against a distance of 10 gives
      // 1, and 8 against 8 gives 0.
      flag = air->CurrRange() < AirDistanceFor(session, *U, back, PickUpHex(X)) ? 1 : 0;
    }
    X.Move.Units.push_back({static_cast<std::uint16_t>(U->ID), flag, 0});
  }
  X.Move.UnitCount = static_cast<std::uint16_t>(X.Move.Units.size());
  BuildAndWait(X);
  const TAirSubPhase sub = AirSubPhaseNow(session);
  // Asked after BuildAndWait has returned, so the answer reflects the game with this move already
  // applied.
  if (NavalUnitsMovingPossible(session) || sub == TAirSubPhase::AspReturnA ||
      sub == TAirSubPhase::AspReturnD) {
    EnableDoneConditionally(session);
  }
  return true;
}

// --- 7C. Air activities, carriers and rebase ---------------------------------------------

bool AirActivityCheck(TMoveExecution& X) {
  Session& session = X.session;
  const TMovingStack& S = X.Stack;
  const TPhase phase = PhaseNow(session);
  // In the naval air and rebase phases each unit uses up a mission. In the others only bombers do,
  // so a stack of fighters passes without a count.
  const bool everyUnit = phase == pNavalAir || phase == pAirRebase;
  // Units are counted per controlling major power, because a stack may mix powers and each pays
  // from its own limit. powers is filled together with count, so it is set wherever the count is
  // not 0.
  std::array<std::int32_t, kMajorCountryCount> count{};
  std::array<const TMajorCountry*, kMajorCountryCount> powers{};
  for (std::int32_t i = 0; i < S.Count(); ++i) {
    const TUnit* U = S.GetItem(i);
    if (U == nullptr || !(everyUnit || U->Bomber())) continue;
    const TMajorCountry* major = U->ControllingMajorPower();
    if (major == nullptr) continue;
    const auto mp = static_cast<std::size_t>(major->Value);
    ++count[mp];
    powers[mp] = major;
  }
  const auto* air = dynamic_cast<const TAirUnit*>(X.First);
  // Decided by the first unit alone, and only when it comes back to its pick-up hex. It frees the
  // whole stack from the check.
  const bool freeRebase = air != nullptr && air->CanAirRebaseForFree() &&
                          X.MColumn == S.PickUpPoint.Column && X.MRow == S.PickUpPoint.Row;
  for (std::size_t mp = 0; mp < count.size(); ++mp) {
    if (count[mp] == 0 || freeRebase) continue;
    const std::uint8_t limit = powers[mp]->CurrLimits().AirMissions;
    // A limit of 255 means no limit. With 2 missions left, two bombers of a power pass and three
    // do not, and one power falling short cancels the move of the whole stack.
    if (limit != 255 && limit < count[mp]) {
      ShowInformativeMessage(session, "move.not_enough_air_missions",
                             "There are not enough air mission activites available for this "
                             "stack to perform this move.");
      CancelStackMove(session, false);
      return false;
    }
  }
  return true;
}

// True means the plane is aboard a carrier. False covers a first unit that is not an aircraft, no
// carrier in reach, and a cancelled dialog.
bool CarrierChoiceStep(TMoveExecution& X) {
  Session& session = X.session;
  TMovingStack& S = X.Stack;
  auto* plane = dynamic_cast<TAirUnit*>(X.First);
  if (plane == nullptr) return false;
  std::vector<TUnit*> carriers = CarriersFor(session, X.DestStack, *plane);
  // Rebasing from land into a sea area, only the carriers within the
  // plane's rebase range left.
  if (X.Dest.AtSea && !S.PickUpPoint.AtSea) {
    bool triple = false;
    std::int32_t doubleRange = 0;
    const std::int32_t left = plane->RebaseRange(triple, doubleRange) - plane->RangeUsed();
    const std::uint16_t distance = AirDistanceFor(session, *plane, PickUpHex(X), DestHex(X));
    // With a rebase range of 12 and 5 already used, 7 is left: a sea area at distance 8 offers no
    // carrier, and one at distance 7 still does.
    if (distance > left) carriers.clear();
  }
  if (carriers.empty()) return false;
  const std::optional<int> pick =
      ChooseCarrier(session, carriers, "Choose carrier on which to land:", true);
  if (!pick || *pick < 0 || static_cast<std::size_t>(*pick) >= carriers.size()) {
    // A cancel during the rebase phase leaves the stack in hand so the player can choose another
    // hex. In other phases the stack is not touched here.
    if (PhaseNow(session) == pAirRebase) KeepStackInHand(X);
    return false;
  }
  const TUnit& carrier = *carriers[static_cast<std::size_t>(*pick)];
  RecordUnitTag(session, *plane, plane->Working8Bits());
  RecordFlyOnCarrier(session, *plane, carrier);
  // Landing uses an air mission of a local major power (outside a
  // digression, and not for a rebase back to the pick-up hex).
  const TMajorCountry* major = plane->ControllingMajorPower();
  const bool back = X.MColumn == S.PickUpPoint.Column && X.MRow == S.PickUpPoint.Row;
  // A limit of 255 is no limit, so there is nothing to count down.
  if (!session.Game()->DigressionInProgress && !back && major != nullptr && major->Local() &&
      major->CurrLimits().AirMissions != 255) {
    RecordActivityLimit(session, false, major->Value, 0, 1, 0);
  }
  const TUnitLocation at = GetUnitLocation(carrier);
  // Copied first, so the loop that moves the units does not depend on the stack staying unchanged
  // meanwhile.
  std::vector<TUnit*> units;
  for (std::int32_t i = 0; i < S.Count(); ++i) {
    if (TUnit* U = S.GetItem(i)) units.push_back(U);
  }
  for (TUnit* U : units) {
    U->MoveToLocation(at);
    if (session.Game()->DigressionInProgress) BackToDigressionList(session, *U);
    U->CheckSelectable();
  }
  session.Views().FixPreviousNext();
  if (S.PickUpPoint.OnMap) session.Views().RedrawHex(S.PickUpPoint.Column, S.PickUpPoint.Row);
  // No unit move is built on this path, as the carrier record has already put the plane aboard.
  // This flag tells the two outcomes apart.
  X.LoadedOntoCarrier = true;
  return true;
}

bool AirRebaseStep(TMoveExecution& X) {
  Session& session = X.session;
  TMovingStack& S = X.Stack;
  TUnit* first = X.First;
  if (first == nullptr) return false;
  // 1. The carrier question.
  const bool carrierPlane = first->UnitType() == TUnitType::utCarrierAir;
  const bool carrierHere =
      carrierPlane && !CarriersFor(session, X.DestStack, *first).empty();
  bool fits = true;
  if (X.DestStack != nullptr) {
    // Raised just for this one check and lowered straight after it, so later stacking checks of
    // the same stack are not affected. An empty destination hex fits without a check.
    S.CheckingStackingBeforeCarrierLoad = true;
    fits = X.DestStack->CanStackUnit(*first, true);
    S.CheckingStackingBeforeCarrierLoad = false;
  }
  // Four cases meet here. If the plane fits and no carrier can take it, the rebase goes on
  // unasked. If it fits beside a carrier, a "no" lands it in the hex. If it does not fit, it must
  // go aboard, and a "no" or the lack of a carrier ends the step.
  if (!fits || carrierHere) {
    const bool load =
        carrierHere && AskNoYes(session, "move.load_onto_carrier", "Load unit onto carrier?");
    if (load) return CarrierChoiceStep(X);
    if (!fits) return false;
  }
  // 2.
  X.Move.BecomesDisorganized = false;
  X.Move.SaveUndo = true;
  if (!ConfirmVichyEntry(X, true)) return false;
  // 3. Internment.
  if (OptionOn(session, TOptionalRule::Internment) && first->IsAirUnit() &&
      !session.map->SeaHex(X.MColumn, X.MRow) && session.countries) {
    const CountryState& cs = *session.countries;
    const TGovernedArea* home = cs.AllCountries.GetItem(first->HomeCountryCommonwealth());
    const TGovernedArea* there = session.map->GetHexHomeCountry(X.MColumn, X.MRow);
    // Asked when the unit's home country and the destination's are both minor countries and the
    // destination is neutral and not conquered. A unit of a major power's home country is not
    // asked about.
    if (home != nullptr && home->AsMinorCountry() != nullptr && there != nullptr &&
        there->AsMinorCountry() != nullptr && !there->Conquered() &&
        there->AsMinorCountry()->Neutral()) {
      if (!AskNoYes(session, "move.air_unit_interned",
                    "This move will cause the air unit to be interned.  Continue anyway?")) {
        KeepStackInHand(X);
        return false;
      }
    }
  }
  // 4.
  X.Move.StraitsID = -1;
  X.Move.AirDistance = ByteOf(AirDistanceFor(session, *first, PickUpHex(X), DestHex(X)));
  X.Move.StartedAtSea = false;
  X.Move.LoadedInPort = S.LoadedInPort;
  X.Move.HQMovedOffRail = false;
  // The origin is written as a map hex without copying the pick-up point's place and production
  // turn.
  X.Move.FromUnitPlace = kUpOnMap;
  X.Move.FromColumn = S.PickUpPoint.Column;
  X.Move.FromRow = S.PickUpPoint.Row;
  X.Move.FromProdTurn = 0;
  StageMapDestination(X);
  X.Move.MinorPortHex = kNoHex;
  X.Move.SM = 0;
  StageNoNavalValues(X);
  // The value sent for each unit is 255 while a relocation digression runs, and 0 for an ordinary
  // rebase.
  StageAllUnits(X, DigressionIs(session, TDigression::digRelocate) ? 255 : 0, 0);
  // 5.
  BuildAndWait(X);
  return true;
}

}  // namespace veltrana
