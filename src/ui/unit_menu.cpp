/*
 * Builds the popup menu for a unit, or for a hex without one, and runs the row the player picks.
 * UnitMenuPopup has BuildUnitMenu work out the rows from the game state, shows them through the
 * shell, and hands the chosen name to RunUnitMenuCommand. That builds the menu again before
 * acting, so a command is checked against the state at that moment and not against what was
 * displayed. The helpers share one TFacts snapshot holding the unit, the hex's stack and the
 * phase. Changes to units are made through Record... calls or through the Execute functions of
 * other modules, while sorting changes only the display order.
 */
#include "ui/unit_menu.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "game/land_combat.h"
#include "combat/land_combat_odds.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "economy/break_down_form.h"
#include "game/lend_lease_air_form.h"
#include "economy/reform_form.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "mapview/map_mouse.h"
#include "mapview/map_windows.h"
#include "units/unit_locations.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_dice_resources.h"
#include "game/emergency_hq_supply.h"
#include "units/moving_stack.h"
#include "game/setup_groups.h"
#include "game/setup_tray.h"
#include "standins/help.h"
#include "standins/ui.h"
#include "ui/attack_all.h"
#include "panels/cvp_classes_form.h"
#include "ui/end_phase.h"
#include "panels/game_stack_viewer.h"
#include "ui/hq_supply_commands.h"
#include "ui/load_commands.h"
#include "ui/note_dialog.h"
#include "ui/organisation_commands.h"
#include "ui/main_form.h"
#include "game/questions.h"
#include "ui/string_dialog.h"
#include "ui/undo_commands.h"
#include "panels/units_in_hex.h"
#include "units/air_unit.h"
#include "units/land_unit.h"
#include "units/map_stack.h"
#include "units/naval_unit.h"
#include "units/recording_procedures.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_filter_inputs.h"
#include "units/unit_filters_types.h"
#include "units/unit_filters_relations.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/hex_grid.h"
#include "world/map.h"

namespace veltrana {

namespace unit_menu_impl {

using enum TPhase;
using MC = TMajorCountries;

// The hexside of From whose neighbour is To; -1 when they are no neighbours.
std::int32_t FacingHexside(TSmallPoint From, TSmallPoint To) {
  // The adjacency test comes first, so ConnectingHexsideRange is asked only about true neighbours.
  // Callers must test for -1 before casting the result to THexsideRange.
  if (!AdjacentHexes(From.x, From.y, To.x, To.y)) return -1;
  return ConnectingHexsideRange(From, To);
}

// Axis and Allied swap; a side that is neither gives sdNone, so a neutral unit has no opponent
// here.
TSides OpposingSide(TSides Side) {
  if (Side == TSides::sdAxis) return TSides::sdAllied;
  if (Side == TSides::sdAllied) return TSides::sdAxis;
  return TSides::sdNone;
}

// Both ends are included. The test relies on the declaration order of TPhase, so moving or
// inserting a phase changes what the ranges in BuildUnitMenu cover.
bool PhaseBetween(TPhase p, TPhase low, TPhase high) {
  return static_cast<int>(p) >= static_cast<int>(low) && static_cast<int>(p) <= static_cast<int>(high);
}

// Returns null before the stack table exists and for a negative coordinate, such as a neighbour
// beyond the map's edge at column 0. Callers treat null as a hex with no stack.
TMapStack* StackAt(Session& session, TSmallPoint Hex) {
  if (!session.unitStacks || !session.unitStacks->UnitStackTable) return nullptr;
  if (Hex.x < 0 || Hex.y < 0) return nullptr;
  return session.unitStacks->UnitStackTable->GetItem(Hex.x, Hex.y);
}

// What every row reads of the unit, its stack and the phase.
struct TFacts {
  // BuildUnitMenu fills this once per menu. U is null when the menu was opened without a unit, and
  // Stack is null when the hex has none, so each must be tested on its own.
  Session& session;
  const TKROVGame& game;
  const TUnit* U;
  TMapStack* Stack;
  TPhase Phase;
  TAirSubPhase AirSub;
  // These three stay false unless there is a unit. Movable also needs Own and an active moving
  // major power, which is why a test of Movable is enough before U is dereferenced.
  bool Own = false;
  bool Movable = false;
  bool OnMap = false;
};

// A unit is the local player's when its major power is the local one, or when it is Vichy French
// and the local power controls Vichy France. With either power missing the answer is no, so two
// nulls never count as a match.
bool OwnUnit(const TKROVGame& game, const TUnit& U) {
  const TMajorCountry* major = UnitMajorCountry(U);
  const TMajorCountry* local = game.LocalMajorPower();
  if (major == nullptr || local == nullptr) return false;
  if (major == local) return true;
  return major->Value == MC::mcVichyFrance && game.VichyFranceController == local;
}

// Tells whether a unit may be put on sentry in this phase. The refusals come first: another
// player's unit, an active unit on land, a special type, and the whole of both return to base
// phases.
bool SentryAble(const TFacts& f, const TUnit& U) {
  if (!OwnUnit(f.game, U)) return false;
  if (U.ActiveUnit() && U.OnLand()) return false;
  if (IsSpecialType(U.UnitType())) return false;
  if (f.Phase == pReturnToBaseA || f.Phase == pReturnToBaseD) return false;
  // In the stay at sea phases a unit already staying at sea qualifies only as an escort, an ASW
  // carrier, a convoy or a milchow submarine. Any other unit staying at sea is refused, while one
  // that is not staying falls through to the general yes.
  if ((f.Phase == pStayAtSeaA || f.Phase == pStayAtSeaD) && U.StayingAtSea()) {
    const TUnitType t = U.UnitType();
    if (t == TUnitType::utASWEscort || t == TUnitType::utASWCarrier || t == TUnitType::utConvoy) {
      return true;
    }
    const auto* ship = dynamic_cast<const TNavalUnit*>(&U);
    return t == TUnitType::utSubmarine && ship != nullptr &&
           ship->SubmarineType() == TSubType::subtMilchow;
  }
  return true;
}

// The stack's units that pass SentryAble, in stack order. The result is empty without a stack, and
// BuildUnitMenu needs more than one entry before it shows the stack row.
std::vector<const TUnit*> SentryAbleUnits(const TFacts& f) {
  std::vector<const TUnit*> units;
  if (f.Stack == nullptr) return units;
  for (std::int32_t i = 0; i < f.Stack->Count(); ++i) {
    const TUnit* u = f.Stack->GetItem(i);
    if (u != nullptr && SentryAble(f, *u)) units.push_back(u);
  }
  return units;
}

// Compares sides and not powers, so every major power on the phasing side passes, not just one of
// them.
bool LocalOnPhasingSide(const TKROVGame& game) {
  const TMajorCountry* local = game.LocalMajorPower();
  return local != nullptr && local->Side() == game.FPhasingSide;
}

// This is a range test over unit types, so it holds only while the engineer types stand together
// in TUnitType from utEngineer to utMarineEngineer.
bool IsEngineer(const TUnit& U) {
  return InRange(U.UnitType(), TUnitType::utEngineer, TUnitType::utMarineEngineer);
}

// The assaulting unit's attack lets it use engineers: across a river or
// lake side not surprised, across a fortified side, a city with the 2D10
// table for an engineer, or at least two printed factories for an engineer.
bool EngineerAttackQualifies(const TFacts& f, const TUnit& U) {
  // The caller must have made sure that f.Stack is not null, because the count at the end reads it
  // untested. A unit without a declared combat fails here, since there is no target hex to judge.
  const TLandCombatHexList* combats = f.session.landCombats.get();
  if (combats == nullptr || !f.session.map) return false;
  TLandCombatHex* combat = nullptr;
  if (!combats->UnitSearch(&U, combat) || combat == nullptr) return false;
  const TMap& map = *f.session.map;
  const TSmallPoint target = combat->Hex;
  const TSmallPoint from = U.Hex();
  bool qualifies = false;
  // The hexside is counted from the attacker's hex. An attacker that is not next to the target,
  // giving -1, skips the river, lake and fort tests but can still qualify as an engineer by the
  // city or the factories.
  const std::int32_t hexside = FacingHexside(from, target);
  if (hexside >= 0) {
    const auto h = static_cast<THexsideRange>(hexside);
    const bool water = map.GetHexsideTerrain(from.x, from.y, h, THexsideTerrainTypes::hsRiver) ||
                       map.GetHexsideTerrain(from.x, from.y, h, THexsideTerrainTypes::hsLake);
    if (water) {
      const TMapStack* defenders = StackAt(f.session, target);
      // A hex without defenders has nobody to be surprised, so crossing water into it qualifies.
      // With defenders, the crossing counts only when their stack is not surprised with regard to
      // the side opposing the attacker.
      qualifies = defenders == nullptr ||
                  !combat->CombatHexUnits.SurprisedStack(*defenders, OpposingSide(U.Side()), nullptr,
                                                         nullptr);
    }
    if (map.GetFortHexside(from, target)) qualifies = true;
  }
  if (IsEngineer(U)) {
    if (OptionOn(f.session, TOptionalRule::TwoD10LandCRT) &&
        map.GetCity(target.x, target.y) != TCityTypes::cyNone) {
      qualifies = true;
    }
    if (map.FFactoryList.GetPrintedFactory(target.x, target.y) >= 2) qualifies = true;
  }
  if (!qualifies) return false;
  // An engineer needs nothing beyond a qualifying attack. Any other unit must also find an
  // engineer in its stack that is not yet used.
  if (IsEngineer(U)) return true;
  std::int32_t engineersUsed = 0;
  for (std::int32_t i = 0; i < f.Stack->Count(); ++i) {
    if (f.Stack->GetItem(i)->CombatEngineer()) ++engineersUsed;
  }
  // Each marked unit uses up one of the stack's engineers. With a total of 2 and one unit marked,
  // 2 > 1 lets another unit be marked; with two marked, 2 > 2 fails.
  return f.Stack->CombatEngineerTotal() > engineersUsed;
}

// Looks in the popup stack for a supply unit that is not disrupted and that cooperates with the
// HQ. The cooperation filter takes its reference unit from the session's shared filter inputs and
// not as an argument, so the HQ has to be set there first.
bool ExpendableSupplyUnitHere(Session& session, const TFacts& f, const TUnit& HQ) {
  if (f.Stack == nullptr) return false;
  TUnitFilterInputs& in = UnitFilterInputs(session);
  const TUnit* saved = in.FilterUnit;
  in.FilterUnit = &HQ;
  bool any = false;
  for (std::int32_t i = 0; i < f.Stack->Count() && !any; ++i) {
    const TUnit* u = f.Stack->GetItem(i);
    any = u != nullptr && u->UnitType() == TUnitType::utSupply && !u->Disrupted() &&
          ufilter::CooperatesWithRefOrMarker(*u);
  }
  // The earlier reference unit must go back on every path, or later users of the shared inputs
  // would compare against this HQ. The loop therefore ends through its condition and not by an
  // early return.
  in.FilterUnit = saved;
  return any;
}

// No setup groups, no setup form and a form without groups all count as empty. BuildUnitMenu
// offers Load only when this is true.
bool SetupTrayEmptyOrAbsent(Session& session) {
  const TSetupGroups* groups = session.setupGroups.get();
  if (groups == nullptr || groups->SetupForm == nullptr) return true;
  return groups->SetupForm->Groups.empty();
}

// Null when the unit panels or the form itself have not been created, so the lock rows test it
// before they read Visible or Locked.
TUnitsInHexForm* UnitsInHexForm(Session& session) {
  TUnitPanels* panels = FindUnitPanels(session);
  return panels != nullptr ? panels->UnitsInHexForm.get() : nullptr;
}

// Sets only the name, the caption and the visibility. Whatever else a row needs, such as
// Checkable, Checked or Enabled, must be set before the row is copied into the list.
TUnitMenuItem Row(const char* Name, const char* Caption, bool Visible) {
  TUnitMenuItem item;
  item.Name = Name;
  item.Caption = Caption;
  item.Visible = Visible;
  return item;
}

// A name within an item's caption: a single "&" marks the item's key
// letter, so the name's own "&" is doubled to show as itself.
std::string AmpersandsShown(const std::string& Name) {
  // A name such as "A & B" becomes "A && B", which the menu shows with one ampersand and without
  // taking the blank as a key letter.
  std::string text;
  for (const char c : Name) {
    if (c == '&') text += '&';
    text += c;
  }
  return text;
}

TUnitMenuItem Separator() {
  TUnitMenuItem item;
  item.Separator = true;
  return item;
}

// Visible and Enabled are left alone here, because SettleSubmenu derives them once all the rows
// are known.
TUnitMenuItem Submenu(const char* Name, const char* Caption, std::vector<TUnitMenuItem> Items) {
  TUnitMenuItem item;
  item.Name = Name;
  item.Caption = Caption;
  item.Items = std::move(Items);
  return item;
}

// A submenu shows when any of its rows shows, and is enabled when any is.
void SettleSubmenu(TUnitMenuItem& Sub) {
  Sub.Visible = std::any_of(Sub.Items.begin(), Sub.Items.end(),
                            [](const TUnitMenuItem& i) { return i.Visible; });
  Sub.Enabled = std::any_of(Sub.Items.begin(), Sub.Items.end(),
                            [](const TUnitMenuItem& i) { return i.Enabled; });
}

// A separator hides when the last visible row before it was a separator.
void TidySeparators(std::vector<TUnitMenuItem>& Items) {
  // The flag starts false, so a separator at the very top would show. With a separator, three
  // hidden rows and another separator, the hidden rows do not reset the flag and the second
  // separator hides. Run this only after every row's visibility is final.
  bool lastWasSeparator = false;
  for (TUnitMenuItem& i : Items) {
    if (i.Separator) {
      i.Visible = !lastWasSeparator;
      if (i.Visible) lastWasSeparator = true;
    } else if (i.Visible) {
      lastWasSeparator = false;
    }
  }
}

// The pattern must take exactly one int. snprintf cuts the text at 127 characters and does not
// overrun the buffer.
std::string Format(const char* Pattern, int A) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, Pattern, A);
  return buffer;
}

}  // namespace unit_menu_impl
using namespace unit_menu_impl;

const TUnitMenuItem* TUnitMenuModel::Find(std::string_view Name) const {
  // The lambda receives itself as an argument because a lambda cannot call itself by name. It goes
  // through the items depth first and skips separators, so the first match in menu order wins. The
  // pointer leads into the model's Items and is good only while the model lives and the lists stay
  // unchanged.
  const auto search = [Name](const auto& self,
                             const std::vector<TUnitMenuItem>& items) -> const TUnitMenuItem* {
    for (const TUnitMenuItem& i : items) {
      if (!i.Separator && i.Name == Name) return &i;
      if (const TUnitMenuItem* found = self(self, i.Items)) return found;
    }
    return nullptr;
  };
  return search(search, Items);
}

// A row inside a submenu shows only when its submenu does too, so a visible row under a hidden
// submenu gives false. An unknown name gives false as well. Only two levels are searched, which is
// as deep as BuildUnitMenu nests.
bool TUnitMenuModel::Shown(std::string_view Name) const {
  for (const TUnitMenuItem& i : Items) {
    if (!i.Separator && i.Name == Name) return i.Visible;
    for (const TUnitMenuItem& sub : i.Items) {
      if (sub.Name == Name) return i.Visible && sub.Visible;
    }
  }
  return false;
}

// Chooses the mode number passed to SelectUnitToTransport, and the order of the tests decides it.
// Setup gives 0 whatever the unit does, and the air transport and paradrop tests come before those
// on movement. In another phase, a unit on land gives 3 with no movement points used and 4 once it
// has used some. The session must have a game, as it is dereferenced untested.
std::uint8_t LoadModeFor(const Session& session, const TUnit& U) {
  const TKROVGame& game = *session.Game();
  const TPhase p = game.FPhase;
  const auto sp = static_cast<TAirSubPhase>(game.FAirSubPhase);
  if (p == pSetup) return 0;
  if ((p == pAirTransport || p == pParadrop) && sp == TAirSubPhase::AspFlyA) return 1;
  if (p == pAirTransport) return 2;
  if (U.OnLand() && U.MPUsed() == 0) return 3;
  const TMovingStack* moving = session.unitStacks ? session.unitStacks->MovingStack.get() : nullptr;
  // A transporter that has left land still counts as under way while it is on the move and the
  // moving stack is moving. Otherwise it falls to 5.
  if (U.OnLand() || (U.OnTheMove && moving != nullptr && moving->Moving())) return 4;
  return 5;
}

TUnitMenuModel BuildUnitMenu(Session& session, const TUnitMenuContext& Context) {
  TUnitMenuModel model;
  const TKROVGame* gameP = session.Game();
  TUnit* PopupUnit = Context.PopupUnit;
  // Without a game the model stays empty, and RunUnitMenuCommand then finds no row to run.
  if (gameP == nullptr) return model;
  const TKROVGame& game = *gameP;
  // The stack comes from the popup hex and not from the unit, so the factory, attack and sorting
  // rows can be worked out when no unit was given.
  TFacts f{session, game, PopupUnit, StackAt(session, Context.PopupHex), game.FPhase,
           static_cast<TAirSubPhase>(game.FAirSubPhase)};
  const bool current = PopupUnit != nullptr;
  if (current) {
    const TUnit& U = *PopupUnit;
    f.Own = OwnUnit(game, U);
    // The moving major power is asked for only when the unit is the local player's. That keeps
    // Movable false for everybody else's units, whatever the phase.
    const TMajorCountry* moving = f.Own ? U.MovingMajorPower() : nullptr;
    f.Movable = moving != nullptr && moving->Active();
    f.OnMap = U.OnMap;
  }
  const TPhase p = f.Phase;
  const bool movable = f.Movable;
  const bool still = MovingStackEmpty(session);
  const TMajorCountry* local = game.LocalMajorPower();
  const bool popupOnMap = f.Stack != nullptr;
  const bool popupAtSea = popupOnMap && f.Stack->AtSea();
  TUnitsInHexForm* uih = UnitsInHexForm(session);

  std::vector<TUnitMenuItem>& items = model.Items;

  // --- The unit itself -------------------------------------------------------------------
  items.push_back(Row("ANextUnit", "Next Unit", current && Context.Opener == TUnitMenuOpener::Map));
  TUnitMenuItem rename = Row("ARename", "", current);
  if (current) {
    rename.Caption = "Rename '" + AmpersandsShown(PopupUnit->DisplayName()) + "'...";
    rename.Enabled = f.Own && PopupUnit->CanRename();
  }
  items.push_back(rename);

  TUnitMenuItem sentry = Row("ASentry", "Sentry", current && f.OnMap && SentryAble(f, *PopupUnit));
  sentry.Checkable = true;
  sentry.Checked = current && PopupUnit->Sentry();
  items.push_back(sentry);
  const std::vector<const TUnit*> sentryable = current ? SentryAbleUnits(f) : std::vector<const TUnit*>{};
  TUnitMenuItem stackSentry =
      Row("ASentryStack", "Stack Sentry", current && f.Own && f.OnMap && sentryable.size() > 1);
  stackSentry.Checkable = true;
  // all_of is true for an empty list, so without the first test a stack that has no unit able to
  // stand sentry would show a check mark.
  stackSentry.Checked = !sentryable.empty() &&
                        std::all_of(sentryable.begin(), sentryable.end(),
                                    [](const TUnit* u) { return u->Sentry(); });
  items.push_back(stackSentry);

  TUnitMenuItem controlling = Row("AControlloingMajorPower", "", current);
  if (current) {
    const TMajorCountry* major = UnitMajorCountry(*PopupUnit);
    controlling.Caption = major != nullptr ? "Controlling Major Power: " + major->Name() + "."
                                           : "No controlling major power.";
  }
  items.push_back(controlling);
  items.push_back(Row("ANote", "Note", current));
  items.push_back(Row("ADescription", "Historical Description", current));
  items.push_back(Separator());

  // --- Loading, undo, supply -------------------------------------------------------------
  bool canLoad = false;
  // The transporter must be able to load, and at least one other unit of its stack must be able to
  // board it in this phase. The loop stops at the first one found. Load is kept away while the
  // setup tray still holds groups.
  if (movable && PopupUnit->CanLoad() && f.Stack != nullptr && SetupTrayEmptyOrAbsent(session)) {
    for (std::int32_t i = 0; i < f.Stack->Count() && !canLoad; ++i) {
      const TUnit* other = f.Stack->GetItem(i);
      // A unit of the stack that may board the transporter.
      canLoad = other != nullptr && other != PopupUnit && other->CanLoadOnto(p, f.AirSub, PopupUnit);
    }
  }
  items.push_back(Row("ALoad", "Load ...", canLoad));
  items.push_back(Row("AUnload", "Unload ...", movable && PopupUnit->CanUnload(p)));
  TUnitMenuItem undo =
      Row("AUndo", "Undo", movable && p != pSetup && p != pHQReorganization && PopupUnit->UndoData);
  if (undo.Visible) {
    const TUnit* transport = PopupUnit->AboardTransport() ? PopupUnit->TransportedByWhom() : nullptr;
    // The row shows whenever the unit has undo data but can be picked only while the moving stack
    // is empty. A unit aboard a transport may also be undone through the transport's own undo data
    // when it cannot be undone by itself.
    undo.Enabled = still && (PopupUnit->CanUndo(false) ||
                             (transport != nullptr && transport->UndoData != nullptr));
  }
  items.push_back(undo);
  items.push_back(Row("ASupply2", "Supply Sources and Paths", true));
  items.push_back(Separator());

  // --- Sorting -----------------------------------------------------------------------------
  items.push_back(Submenu("MSortBy", "Sort By",
                          {Row("ASortUnitType", "&Unit Type", true),
                           Row("ASortSeaAreaSection", "Sea &Area Section", current && popupAtSea),
                           Row("ASortSelectable", "&Selectable", true)}));
  items.back().Visible = popupOnMap && f.Stack->Count() > 1;
  items.push_back(Submenu("MSortAllBy", "Sort All By",
                          {Row("ASortAllUnitType", "&Unit Type", true),
                           Row("ASortAllSeaAreaSection", "Sea &Area Section", true),
                           Row("ASortAllSelectable", "&Selectable", true)}));
  items.back().Visible = popupOnMap;
  TUnitMenuItem lock = Row("ALockStack", "Lock Stack",
                           f.Stack != nullptr && f.Stack->Count() > 0 && uih != nullptr &&
                               uih->Visible && !uih->Locked());
  // Both lock rows are shown to reflect the form's state but are disabled, and RunUnitMenuCommand
  // refuses a disabled row.
  lock.Enabled = false;
  items.push_back(lock);
  TUnitMenuItem unlock =
      Row("AUnlockStack", "Unlock Stack", uih != nullptr && uih->Visible && uih->Locked());
  unlock.Enabled = false;
  items.push_back(unlock);
  items.push_back(Separator());

  // --- Land units ------------------------------------------------------------------------------
  const auto* land = dynamic_cast<const TLandUnit*>(PopupUnit);
  bool doubleShown = false;
  std::string doubleCaption = "&Double In Offensive (0 left)";
  if (movable && land != nullptr && !PopupUnit->Disrupted()) {
    const TMajorCountry* controller = PopupUnit->ControllingMajorPower();
    // The points shown belong to the controlling power's offensive HQ. Without a controller or
    // such an HQ the caption says 0 left.
    const TLandUnit* offensive = controller != nullptr ? controller->OffensiveHQ() : nullptr;
    const int left = offensive != nullptr ? offensive->OffensivePts() : 0;
    doubleCaption = Format("&Double In Offensive (%d left)", left);
    const bool phaseFits =
        p == pLandMovement || p == pParadrop || p == pLandCombatDeclaration ||
        (p == pLandCombatResolution && LandCombatOddsStateNow(session).AdvanceSubphase) ||
        ((p == pGroundStrike || p == pGroundSupport) && f.AirSub == TAirSubPhase::AspFlyA);
    // The unit must stand in range of the offensive HQ. A unit already doubled keeps the row at 0
    // points left, so that it can be un-doubled; one not yet doubled needs at least 1 point.
    doubleShown = phaseFits && PopupUnit->InLandOffensiveHQRangeHex(PopupUnit->Hex()) &&
                  (PopupUnit->Doubled() || left > 0);
  }
  TUnitMenuItem doubled = Row("ADouble", "", doubleShown);
  doubled.Caption = doubleCaption;
  doubled.Checkable = true;
  doubled.Checked = current && PopupUnit->Doubled();

  // Only an HQ that is not itself a primary supply source gets this row, and never in setup.
  // ExpendableSupplyUnitHere comes last, as it walks the stack.
  const bool expendShown = movable && f.Stack != nullptr && p != pSetup &&
                           !PopupUnit->PrimarySupplySource() && IsHQType(PopupUnit->UnitType()) &&
                           ExpendableSupplyUnitHere(session, f, *PopupUnit);
  bool emergencyShown = false;
  if (movable && OptionOn(session, TOptionalRule::EmergencyHQSupply) &&
      (PhaseBetween(p, pReinforcement, pGroundSupport) ||
       PhaseBetween(p, pAirRebase, pTRSSupply)) &&
      IsHQType(PopupUnit->UnitType()) && !PopupUnit->Disrupted() &&
      !PopupUnit->EmergencySupplyHQ()) {
    const TGovernedArea* home =
        session.countries ? session.countries->AllCountries.GetItem(PopupUnit->HomeCountry()) : nullptr;
    // The cast succeeds only for a minor home country, so an HQ from a major power is never held
    // back by surprise here. Any entry at all in SurprisedBy hides the row.
    const auto* homeMinor = dynamic_cast<const TMinorCountry*>(home);
    const bool surprised = homeMinor != nullptr && homeMinor->SurprisedBy.any();
    // The supply trace is the last test, so it is skipped when the home country was surprised.
    emergencyShown = !surprised && SomeUnitTracesSupplyTo(session, *PopupUnit);
  }
  const bool inSetup = p == pSetup;
  const bool breakDownShown = movable && inSetup && PopupUnit->SetupGroupIndex() != 0 &&
                              PopupUnit->CanBreakDown() && f.Stack != nullptr &&
                              f.Stack->CheckBreakDownStacking(*PopupUnit);
  TUnitMenuItem siberians =
      Row("ASwapSiberians", "&Swap Siberians...",
          movable && OptionOn(session, TOptionalRule::Siberians) && inSetup &&
              PopupUnit->CanSwapSiberians());
  items.push_back(Submenu("MLandUnits", "Land Units",
                          {doubled, Row("AExpendSupplyUnit", "E&xpend Supply Unit...", expendShown),
                           Row("AEmergencyHQSupply", "Emergency &HQ Supply...", emergencyShown),
                           Row("ABreakDown", "&Break Down...", breakDownShown),
                           Row("AReform", "&Reform...", movable && inSetup && PopupUnit->CanReform()),
                           siberians}));
  // The hidden rows are disabled as well, because SettleSubmenu enables the submenu when any row
  // is enabled, whether that row shows or not.
  for (TUnitMenuItem& i : items.back().Items) {
    if (!i.Visible) i.Enabled = false;
  }

  // --- Land combat -----------------------------------------------------------------------------
  const bool declaring = p == pLandCombatDeclaration;
  const bool phasing = LocalOnPhasingSide(game);
  bool attackShown = false;
  bool attackHQShown = false;
  if (phasing && declaring && popupOnMap && !popupAtSea) {
    // The popup hex is the target here, so the attackers are looked for in its six neighbours. One
    // unit able to attack shows the first row, and an HQ among those able to attack also shows the
    // row that leaves HQs out.
    for (int side = 0; side < 6; ++side) {
      const TSmallPoint next = TMap::AdjacentHex(Context.PopupHex.x, Context.PopupHex.y, side);
      const TMapStack* near = StackAt(session, next);
      if (near == nullptr) continue;
      for (std::int32_t i = 0; i < near->Count(); ++i) {
        const TUnit* u = near->GetItem(i);
        if (u == nullptr || !u->CanLandAttackHex(Context.PopupHex)) continue;
        attackShown = true;
        if (IsHQType(u->UnitType())) attackHQShown = true;
      }
    }
  }
  const TLandCombatHexList* combats = session.landCombats.get();
  // A cancel is offered for the player's own assaulting unit, unless it is invading, and also for
  // a target hex that already has a combat. The second case needs no unit at all.
  const bool cancelShown =
      phasing && declaring &&
      ((current && f.Own && !PopupUnit->Invading() && PopupUnit->Assaulting()) ||
       (combats != nullptr && combats->FindCombat(Context.PopupHex) != nullptr));
  bool engineersShown = false;
  if (declaring && movable && OptionOn(session, TOptionalRule::CombatEngineers) && f.Stack != nullptr) {
    // A unit already marked keeps the row even when its attack would no longer qualify, so that
    // the mark can be taken off.
    engineersShown = PopupUnit->CombatEngineer() ||
                     (PopupUnit->Assaulting() && PopupUnit->OnLand() &&
                      EngineerAttackQualifies(f, *PopupUnit));
  }
  TUnitMenuItem engineers = Row("AUseEngineersInCombat", "Use &Engineers In Combat", engineersShown);
  engineers.Checkable = true;
  engineers.Checked = current && PopupUnit->CombatEngineer();
  items.push_back(Submenu(
      "MLandCombat", "Land Combat",
      {Row("AAttackAll", "&Attack Hex With All Uncommitted Units", attackShown),
       Row("AAttackAllNoHQ", "Attack Hex With All Uncommitted Units Except &HQ's", attackHQShown),
       Row("ACancelAttack", "&Cancel Attack", cancelShown), engineers}));

  // --- Air units -------------------------------------------------------------------------------
  const auto* air = dynamic_cast<const TAirUnit*>(PopupUnit);
  // Three situations count as returning: the two return to base phases, the return subphases of an
  // air mission phase, and a digression for return to base or for a naval combat abort.
  const bool returnPhase =
      p == pReturnToBaseA || p == pReturnToBaseD ||
      (IsAirMissionPhase(p) &&
       (f.AirSub == TAirSubPhase::AspReturnA || f.AirSub == TAirSubPhase::AspReturnD)) ||
      (game.DigressionInProgress &&
       (game.CurrentDigression == static_cast<std::uint8_t>(TDigression::digReturnToBase) ||
        game.CurrentDigression == static_cast<std::uint8_t>(TDigression::digNavalCombatAbort)));
  TUnitMenuItem fromWhence = Row("AReturnFromWhence", "", movable && PopupUnit->Selectable() &&
                                                              PopupUnit->CanReturnFromWhence() &&
                                                              returnPhase);
  if (current) {
    fromWhence.Caption = "Return from whence: (" + std::to_string(PopupUnit->FromRow()) + ", " +
                         std::to_string(PopupUnit->FromColumn()) + ")";
  }
  // Shared by the bomber and extended range rows: a movable unit on the map that is neither at sea
  // nor flying. The night row has its own test, as it also admits carrier aircraft and ships.
  const bool airOnMapStill = movable && f.OnMap && !PopupUnit->AtSea && !PopupUnit->Flying();
  TUnitMenuItem bomber =
      Row("AFlyAsBomber", "Fly As &Bomber", airOnMapStill && PopupUnit->CanFlyAsBomber());
  bomber.Checkable = true;
  bomber.Checked = air != nullptr && PopupUnit->Role() == TAirRole::rBomber;
  bool nightShown = false;
  if (movable && f.OnMap && OptionOn(session, TOptionalRule::NightMissions) &&
      PopupUnit->CanFlyAtNight() &&
      (p == pStrategicBombardment || p == pCarpetBombing || p == pGroundStrike ||
       p == pAirTransport || p == pParadrop || p == pGroundSupport || p == pAirReorganization)) {
    if (air != nullptr) {
      // Being at sea normally rules an air unit out, but one on a carrier is at sea and may still
      // start from there.
      nightShown = !PopupUnit->Flying() && (!PopupUnit->AtSea || air->OnCarrier());
    } else {
      // A unit that is not an air unit gets the row only as a naval unit able to bomb in this
      // phase.
      nightShown = PopupUnit->IsNavalUnit() && PopupUnit->CanBombInPhase(p);
    }
  }
  TUnitMenuItem night = Row("AFlyAtNight", "Fly At &Night", nightShown);
  night.Checkable = true;
  night.Checked = current && PopupUnit->NightMission();
  // Naval combat is tested apart from the air mission phases: only its two air support subphases
  // let the extended range row show.
  const bool navalAirSupport =
      p == pNavalCombatA || p == pNavalCombatD
          ? (game.FNCSubPhase == static_cast<std::uint8_t>(TNavalCombatSubPhase::NCspNavalAirSupportA) ||
             game.FNCSubPhase == static_cast<std::uint8_t>(TNavalCombatSubPhase::NCspNavalAirSupportD))
          : false;
  TUnitMenuItem extended =
      Row("AForceExtended", "&Force Extended Range",
          air != nullptr && airOnMapStill && (IsAirMissionPhase(p) || navalAirSupport) &&
              air->Extended());
  extended.Checkable = true;
  extended.Checked = current && PopupUnit->ForceExtended();
  // This is a line of information. The caption is fetched only when the unit has a lend lease
  // group, so LendLeaseLine is not asked about other units.
  TUnitMenuItem lendLease = Row("ALendLease", "", air != nullptr && air->FLendLeaseGroup != 0);
  lendLease.Name = "MLendLease";
  if (lendLease.Visible) lendLease.Caption = "LendLease Status: " + LendLeaseLine(session, *PopupUnit);
  TUnitMenuItem reservePool =
      Row("ASwapReservePool", "&Swap With Reserve Pool",
          movable && OptionOn(session, TOptionalRule::Pilots) && inSetup &&
              PopupUnit->CanSwapReservePool());
  items.push_back(Submenu("MAirUnits", "Air Units",
                          {fromWhence, bomber, night, extended,
                           Row("ACVPClasses", "&Carrier Air Unit Classes",
                               current && PopupUnit->UnitType() == TUnitType::utCarrierAir),
                           reservePool, lendLease}));
  // The index follows the order of the list just above, where the reserve pool row is the sixth.
  // Adding or moving a row before it means changing this number.
  items.back().Items[5].Enabled = reservePool.Visible;

  // --- Naval units -----------------------------------------------------------------------------
  const TMovingStack* movingStack = session.unitStacks ? session.unitStacks->MovingStack.get() : nullptr;
  const bool noMovingStack = movingStack == nullptr || movingStack->Count() == 0;
  const bool reorganising = p == pAirReorganization || p == pHQReorganization ||
                            p == pTRSSupply || p == pUseOil;
  TUnitMenuItem liner = Row("ASwapLiner", "&Swap Liner...",
                            movable && OptionOn(session, TOptionalRule::Queens) && inSetup &&
                                PopupUnit->CanSwapLiner());
  liner.Enabled = liner.Visible;
  items.push_back(Submenu(
      "MNavalUnits", "Naval Units",
      {Row("ASplit", "S&plit...", movable && PopupUnit->CanSplit() && !reorganising && noMovingStack),
       Row("AMerge", "&Merge...",
           movable && PopupUnit->CanMerge() && !reorganising && p != pProduction),
       liner}));
  items.push_back(Separator());

  // --- The factory ---------------------------------------------------------------------------
  // On a hex with factories, in rail movement, one may go by train.
  const TSmallPoint hex = Context.PopupHex;
  // LegalHex must come before the factory count, because a menu can be opened with a popup hex
  // that is not on the map.
  const bool factoryHex = session.map && TMap::LegalHex(hex.x, hex.y) &&
                          session.map->FFactoryList.GetFactoryCount(hex.x, hex.y) > 0;
  items.push_back(Row("ARailMoveFactory", "Rail Move Factory",
                      p == pRailMovement && factoryHex && local != nullptr &&
                          local->CanRailMoveFactory(hex.x, hex.y)));
  TUnitMenuItem unselectable = Row("AStackUnselectable", "Make Stack Unselectable", false);
  TUnitMenuItem selectable = Row("AStackSelectable", "Make Stack Selectable", false);
  items.push_back(unselectable);
  items.push_back(selectable);

  // This overwrites Visible for every submenu, the Sort ones included. As their "Unit Type" row is
  // always visible, they would then show even for a hex without a stack, so their own rules are
  // applied again in the next loop.
  for (TUnitMenuItem& i : items) {
    if (!i.Items.empty()) SettleSubmenu(i);
  }
  // The Sort submenus keep their own rules.
  for (TUnitMenuItem& i : items) {
    if (i.Name == "MSortBy") i.Visible = popupOnMap && f.Stack->Count() > 1;
    if (i.Name == "MSortAllBy") i.Visible = popupOnMap;
  }
  (void)local;
  // This has to come last, since it reads the final visibility of the rows and submenus between
  // the separators.
  TidySeparators(items);
  return model;
}

// --- The commands ------------------------------------------------------------------------------

namespace unit_menu_impl {

// Null when the map windows have no host, so callers need another way to give their message.
TMainForm* MainFormOf(Session& session) {
  TMapWindows& windows = MapWindowsOf(session);
  return windows.Host != nullptr ? windows.Host->MainForm() : nullptr;
}

// The key letter marks are taken out for the message, so "&Break Down..." reads "Break Down...".
// Without a main form the command is reported through PassByRuleNotBuilt instead.
void NotBuilt(Session& session, std::string_view Caption) {
  std::string plain;
  for (char c : Caption) {
    if (c != '&') plain += c;
  }
  if (TMainForm* form = MainFormOf(session)) {
    CommandNotBuilt(session, *form, plain);
  } else {
    PassByRuleNotBuilt(session, "CommandNotBuilt", {plain});
  }
}

// Double In Offensive: the controlling power's offensive HQ gives a point up
// (or gets it back when the unit is un-doubled) by record, then the unit's
// 586. An engineer un-doubled may leave its stack more combat engineers than
// it allows: every other unit's mark is cleared, each by its own 585.
void DoubleInOffensive(Session& session, TUnit& U) {
  // Read once before any record is made, because the records change the mark while the later steps
  // still depend on its old value.
  const bool undoubling = U.Doubled();
  if (const TMajorCountry* controller = U.ControllingMajorPower()) {
    if (const TLandUnit* hq = controller->OffensiveHQ()) {
      // With 3 points left, doubling records 2 and un-doubling records 4. A result of -1 is not
      // recorded, as the cast to an unsigned byte would turn it into 255.
      const int points = hq->OffensivePts() + (undoubling ? 1 : -1);
      if (points >= 0) RecordOffensivePoints(session, *hq, static_cast<std::uint8_t>(points));
    }
  }
  RecordDoubleAttackFactors(session, U, !undoubling);
  // Only taking the double off an engineer can upset the stack's engineer marks, so every other
  // case ends here without a redraw.
  if (!undoubling || !ufilter::IsEngineerType(U)) return;
  const TMapStack* stack = StackAt(session, U.Hex());
  if (stack == nullptr) return;
  // The marked units are gathered before any record is made, so the loop that clears marks does
  // not walk a stack the records may be changing.
  std::vector<TUnit*> marked;
  for (std::int32_t i = 0; i < stack->Count(); ++i) {
    if (TUnit* u = stack->GetItem(i); u != nullptr && u->CombatEngineer()) marked.push_back(u);
  }
  if (marked.size() < stack->CombatEngineerTotal()) return;
  for (TUnit* u : marked) {
    if (u != &U) RecordCombatEngineer(session, *u, false);
  }
  session.Views().RedrawHex(U.Column(), U.Row());
}

void Rename(Session& session, TUnit& U) {
  TStringDialog dialog;
  dialog.Caption = "Rename Unit";
  dialog.Prompt = "New name for unit:";
  dialog.UseDefault = true;
  dialog.Text = U.Name();
  // A cancelled dialog ends the command before anything is recorded.
  if (!dialog.Execute(session, "unit_menu.rename")) return;
  const std::vector<std::string> reserved = MakeReservedNames();
  if (std::find(reserved.begin(), reserved.end(), dialog.Text) != reserved.end()) {
    ShowSimpleMessage(session, unit_menu_ids::kReservedName,
                      "The name \"" + dialog.Text + "\" is reserved.");
    return;
  }
  // The partner ship is found by the old name, before the unit loses it.
  const TUnit* other = U.ReplacementUnit();
  if (other == nullptr) other = U.ReplacedUnit();
  RecordUnitRename(session, U, dialog.Text);
  if (other != nullptr) RecordUnitRename(session, *other, dialog.Text);
}

void SentryStack(Session& session, const TUnitMenuContext& Context, bool Checked) {
  TMapStack* stack = StackAt(session, Context.PopupHex);
  const TKROVGame* game = session.Game();
  if (stack == nullptr || game == nullptr) return;
  // The records change the stack: the units are gathered first.
  std::vector<const TUnit*> units;
  for (std::int32_t i = 0; i < stack->Count(); ++i) {
    const TUnit* u = stack->GetItem(i);
    if (u != nullptr && UnitMajorCountry(*u) == game->LocalMajorPower()) units.push_back(u);
  }
  // Checked is the row's state before the click, and every gathered unit gets the opposite. If two
  // of three units stand sentry, the row is unchecked and all three are set; if all do, the row is
  // checked and all three are cleared.
  for (const TUnit* u : units) RecordSentry(session, *u, !Checked);
}

// This computer's display order of the stack, sorted once by the key.
void SortStack(Session& session, const TMapStack& Stack, std::string_view Key) {
  std::vector<TUnit*> units = DisplayOrderOf(session, Stack);
  // The lower rank comes first: the unit type's ordinal, or 0 for a selectable unit and 1 for one
  // that is not. Any other key sorts by sea section, with units that are not at sea given 0.
  const auto rank = [Key](const TUnit* u) -> int {
    if (Key == "UnitType") return static_cast<int>(u->UnitType());
    if (Key == "Selectable") return u->Selectable() ? 0 : 1;
    return u->AtSea ? static_cast<int>(u->Section()) : 0;
  };
  // The sort must be stable so that units of equal rank keep the order they had. Sorting by unit
  // type and then by selectable leaves each of the two groups ordered by type.
  std::stable_sort(units.begin(), units.end(),
                   [&rank](const TUnit* a, const TUnit* b) { return rank(a) < rank(b); });
  SetDisplayOrder(session, Stack, units);
}

// Stacks of a single unit are passed over, as they have no order to change. Nothing happens before
// the stack table exists.
void SortAll(Session& session, std::string_view Key) {
  if (!session.unitStacks || !session.unitStacks->UnitStackTable) return;
  const TUnitStackTable& grid = *session.unitStacks->UnitStackTable;
  grid.ForEachStack([&](const TMapStack& stack) {
    if (stack.Count() > 1) SortStack(session, stack, Key);
  });
}

}  // namespace unit_menu_impl
using namespace unit_menu_impl;

// The order of the tests matters: cancelling an attack goes ahead of the busy test, the factory
// move ahead of the unit test, and everything after that may rely on a unit.
void RunUnitMenuCommand(Session& session, const TUnitMenuContext& Context, std::string_view Name) {
  TUnit* U = Context.PopupUnit;
  const bool busy = GameBusy(session);
  if (Name == "ACancelAttack") {
    // Without the busy test, but only where the menu offers it.
    if (BuildUnitMenu(session, Context).Shown(Name)) {
      CancelExistingAttack(session, Context.PopupHex, U, false);
    }
    return;
  }
  if (busy) return;
  const TUnitMenuModel model = BuildUnitMenu(session, Context);
  // Only a row the menu offers runs.
  const TUnitMenuItem* row = model.Find(Name);
  if (row == nullptr || !model.Shown(Name) || !row->Enabled) return;
  // A rail move works on the hex alone, so it runs before a missing unit ends the function.
  if (Name == "ARailMoveFactory") {
    ARailMoveFactoryExecute(session, Context.PopupHex);
    return;
  }
  if (U == nullptr) return;
  if (Name == "ANextUnit") {
    MapNextUnitInHex(session, Context.PopupHex);
  } else if (Name == "ARename") {
    Rename(session, *U);
  } else if (Name == "ASentry") {
    RecordSentry(session, *U, !U->Sentry());
  } else if (Name == "ASentryStack") {
    SentryStack(session, Context, row->Checked);
  } else if (Name == "ADouble") {
    DoubleInOffensive(session, *U);
  } else if (Name == "AUseEngineersInCombat") {
    RecordCombatEngineer(session, *U, !U->CombatEngineer());
  } else if (Name == "AFlyAsBomber") {
    // Passes 1 to make the unit a bomber and 0 to turn one back. The change of role is recorded
    // first, so that CheckSelectable judges the unit in its new role.
    RecordFighterOrBomber(session, *U, U->Role() != TAirRole::rBomber ? 1 : 0);
    U->CheckSelectable();
    U->UndoClear_Unit();
  } else if (Name == "AFlyAtNight") {
    RecordNightMission(session, *U, !U->NightMission());
    U->UndoClear_Unit();
  } else if (Name == "AForceExtended") {
    RecordForcedExtendedRange(session, *U, !U->ForceExtended());
    U->UndoClear_Unit();
  } else if (Name == "ADescription") {
    ShowHelpText(session, U->History, true);
  } else if (Name == "ACVPClasses") {
    ShowCVPClasses(session, *U);
  } else if (Name == "AExpendSupplyUnit") {
    AExpendSupplyUnitExecute(session, *U);
  } else if (Name == "AEmergencyHQSupply") {
    AEmergencyHQSupplyExecute(session, *U);
  } else if (Name == "ANote") {
    AUnitNoteExecute(session, *U);
  } else if (Name == "ALoad") {
    SelectUnitToTransport(session, *U, LoadModeFor(session, *U));
  } else if (Name == "AUnload") {
    AUnloadExecute(session, *U);
  } else if (Name == "AReturnFromWhence") {
    AReturnFromWhenceExecute(session, *U);
  } else if (Name == "ASplit") {
    ASplitExecute(session, *U);
  } else if (Name == "AMerge") {
    AMergeExecute(session, *U);
  } else if (Name == "ABreakDown") {
    ABreakDownExecute(session, *U);
  } else if (Name == "AReform") {
    AReformExecute(session, *U);
  } else if (Name == "ASwapSiberians") {
    ASwapSiberiansExecute(session, *U);
  } else if (Name == "ASwapLiner") {
    ASwapLinerExecute(session, *U);
  } else if (Name == "ASwapReservePool") {
    ASwapReservePoolExecute(session, *U);
  } else if (Name == "AUndo") {
    AUndoExecute(session, *U);
  } else if (Name == "AAttackAll" || Name == "AAttackAllNoHQ") {
    AttackAll(session, Context.PopupHex, Name == "AAttackAllNoHQ");
  } else if (Name == "ASortUnitType" || Name == "ASortSeaAreaSection" || Name == "ASortSelectable") {
    if (const TMapStack* stack = StackAt(session, Context.PopupHex)) {
      // Dropping the five letters of "ASort" leaves the key, so "ASortSelectable" gives
      // "Selectable". SortStack compares the key as text, so a renamed row must still end in a key
      // it knows.
      SortStack(session, *stack, Name.substr(5));
    }
  } else if (Name == "ASortAllUnitType" || Name == "ASortAllSeaAreaSection" ||
             Name == "ASortAllSelectable") {
    // Here the prefix is "ASortAll", eight letters long, and leaves the same keys as the single
    // stack rows.
    SortAll(session, Name.substr(8));
  } else {
    NotBuilt(session, row->Caption);
  }
}

// For a caller that has a unit at hand: the popup hex is taken from the unit, so the rows about
// the stack and the hex speak of the place where it stands.
void UnitMenuPopup(Session& session, TUnit& U, int ScreenX, int ScreenY, TUnitMenuOpener Opener) {
  TUnitMenuContext context;
  context.PopupUnit = &U;
  context.PopupHex = U.Hex();
  context.Opener = Opener;
  UnitMenuPopup(session, context, ScreenX, ScreenY);
}

void UnitMenuPopup(Session& session, const TUnitMenuContext& context, int ScreenX, int ScreenY) {
  const TUnitMenuModel model = BuildUnitMenu(session, context);
  const std::string chosen = session.Shell().ShowPopupMenu(model.Items, ScreenX, ScreenY);
  // An empty name means that nothing was chosen. The command gets the same context but not the
  // model, so it decides anew whether the row is still offered.
  if (!chosen.empty()) RunUnitMenuCommand(session, context, chosen);
}

}  // namespace veltrana
