// Whether the moving stack may make a move (or placement, attack, mission,
// retreat or advance) to one destination, and if not which rule forbids it.
// The checks run in a fixed order and the first that fails decides. The
// check is a query: it runs on every mouse move and inside the try-record
// effects on every computer, so it reads the game and its arguments only and
// changes nothing but ErrorCountry.

#include "game/land_combat_phase.h"
#include "movement/move_legality.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "countries/trace_passages.h"
#include "countries/us_entry_options.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "movement/air_mission_legality.h"
#include "units/moving_stack.h"
#include "movement/setup_zones.h"
#include "units/unit_location_text.h"
#include "movement/relocation_hexes.h"
#include "game/setup_groups.h"
#include "combat/naval_combat_step.h"
#include "standins/phases.h"
#include "setup/partisan_setup.h"
#include "tables/text_utils.h"
#include "game/questions.h"
#include "units/air_unit.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/unit.h"
#include "units/unit_filters_types.h"
#include "units/unit_game_moment.h"
#include "units/unit_stacks.h"
#include "world/map.h"
#include "world/named_places.h"
#include "world/rail_hex_table.h"
#include "world/sea_area.h"

namespace veltrana {

bool TMoveKeys::CtrlHeld() const {
  // Without CheckShift the keys are ignored and the answer is false. With MoveCtrlKey on, a left
  // click reverses the key's meaning: held gives false, not held gives true. Without a left button
  // the key counts as it is.
  if (!CheckShift) return false;
  const bool ctrl = (ShiftState & kCtrl) != 0;
  const bool left = (ShiftState & kLeftButton) != 0;
  // With "Move Ctrl Key" a Ctrl+left click is a plain one and a plain left
  // click is a Ctrl+left one.
  return MoveCtrlKey && left ? !ctrl : ctrl;
}

namespace {

using R = TMoveResult;
using P = TPhase;

// The partisan set-up subphase of the set-up phase.
constexpr std::uint8_t kSetupPartisansSubPhase = 2;

bool VichySub(const TKROVGame& G, std::initializer_list<TVichySubPhase> Set) {
  // The subphase value is only looked at during the Vichy phase, so a value that remains from an
  // earlier collapse has no effect in other phases.
  if (G.Phase() != P::pVichy) return false;
  for (TVichySubPhase sp : Set) {
    if (G.VichySubPhase == sp) return true;
  }
  return false;
}

// In these three subphases the list of relocation hexes decides where a ship may go, in place of
// the hex records and air ranges used elsewhere.
bool FrenchNavalRelocation(const TKROVGame& G) {
  return VichySub(G, {TVichySubPhase::vspMoveFrenchAtSea, TVichySubPhase::vspMoveFrenchNavalAxis,
                      TVichySubPhase::vspMoveFrenchNavalAllied});
}

// Used for the question whether a stack may stay where it is. The choice of the air checks
// themselves goes through AirMissionLegalityPhase in ByPhase.
bool AirMissionPhase(P Phase) {
  switch (Phase) {
    case P::pPortAttack:
    case P::pStrategicBombardment:
    case P::pCarpetBombing:
    case P::pGroundStrike:
    case P::pAirTransport:
    case P::pParadrop:
    case P::pGroundSupport:
    case P::pAirReorganization:
      return true;
    default:
      return false;
  }
}

// The step of the land combat resolution, its retreat hexes and its
// result belong to the land combat resolution phase.
enum class TResolutionStep : std::uint8_t { Other, Retreat, Advance };
// Reduces the land combat subphases to the two in which a stack moves. In all others ByPhase
// raises no objection during land combat resolution.
TResolutionStep ResolutionStep(const Session& session) {
  switch (LandCombatSubPhaseNow(session)) {
    case TLandCombatResSubPhase::LCRspRetreats:
      return TResolutionStep::Retreat;
    case TLandCombatResSubPhase::LCRspAdvanceAfterCombat:
      return TResolutionStep::Advance;
    default:
      return TResolutionStep::Other;
  }
}
bool InRetreatHexes(const Session& session, TSmallPoint Hex) {
  if (!session.unitStacks) return false;
  const std::vector<TSmallPoint>& hexes = session.unitStacks->RetreatHexes;
  return std::find(hexes.begin(), hexes.end(), Hex) != hexes.end();
}
bool BreakthroughResult(const Session& session) {
  const TKROVGame* game = session.Game();
  return game != nullptr && game->CombatResult.LRetreat == TLandCombatRetreat::lcrBreakthrough;
}

// Looks the area up by its ID and not by its position in the list. An unknown ID, or a session
// without sea areas, counts as illegal.
bool SeaAreaLegal(const Session& session, std::uint8_t ID) {
  if (!session.seaAreas) return false;
  for (std::int32_t i = 0; i < session.seaAreas->Count(); ++i) {
    const TSeaArea* area = session.seaAreas->GetItem(i);
    if (area != nullptr && area->ID == ID) return area->LegalSeaArea;
  }
  return false;
}

bool Contains(const std::vector<TSmallPoint>& List, TSmallPoint Hex) {
  for (TSmallPoint h : List) {
    if (h == Hex) return true;
  }
  return false;
}

// One run of the check: what the prologue notes, and the sub-checks.
class TLegality {
  friend class TSharedSubChecks;

 public:
  // Keeps references to the stack and the destination, so the object must not outlive the call
  // that makes it. A game, a map and the countries must exist, as they are dereferenced here. The
  // key state is worked out once for the whole run.
  TLegality(const TMovingStack& Stack, const TUnitLocationFull& Dest, bool CheckIfValid,
            const TMoveKeys& Keys)
      : S(Stack),
        D(Dest),
        CheckIfValid(CheckIfValid),
        Ctrl(Keys.CtrlHeld()),
        session(CurrentSession()),
        G(*session.Game()),
        map(*session.map),
        cs(*session.countries) {}

  R Run(bool& Disrupt);

 private:
  const TMovingStack& S;
  const TUnitLocationFull& D;
  const bool CheckIfValid;
  const bool Ctrl;
  Session& session;
  const TKROVGame& G;
  const TMap& map;
  const CountryState& cs;

  // The members from here on are filled by Prologue and mean nothing before it. When it decides
  // early they may still be null, which is why no other check may run after such a decision.
  TSmallPoint Hex;
  bool AtSea = false;
  const TUnit* U = nullptr;
  const TMapStack* Target = nullptr;
  TGovernedArea* Country = nullptr;
  TMajorCountry* HexControlMP = nullptr;

  bool Digressing() const { return G.DigressionInProgress; }
  bool Dig(TDigression X) const { return DigressionIs(session, X); }
  TPhase Phase() const { return G.Phase(); }
  // The sea test comes first because the enemy question is put only for land hexes. Target must
  // have been set.
  bool LandEnemy() const { return !AtSea && S.EnemyStackOrHex(*Target); }

  R Prologue(bool& Decided);
  bool StaysInPlace() const;
  R DuringDigression();
  R ByPhase(bool& Disrupt);

  // Sub-checks: mvOK when they pass.
  R FriendlyCountryEntry() const;
  R PartisanCheck() const;
  R WarlordCheck() const;
  R VichyRetreatCheck() const;
  R PreEntryRestrictions() const;
  R NavalStackCheck() const;
  R NavalDestinationCheck() const;
  R LandTransit() const;
  R MinorCheck() const;
  R SetupCheck() const;
  R Stacking(TSides Side) const { return S.CanStack(*Target, false, nullptr, false, false, Side); }
  R LandPhase(bool& Disrupt, bool Advance);
  R RetreatStep() const;
  R NavalMoveLimits() const;
  R RailPhase() const;
  R NavalOrRTBDigression(bool Overrun);
  R CommonSubChecks() const;
  // A sea destination for the units' kinds; a land one of the own side
  // without enemies (mvEnemyUnit apart for an enemy stack in an own hex).
  R SeaOrLandDestination(bool EnemyUnitApart) const;
  bool CarrierTakesPlane(const TUnit& Plane) const;
  bool OwnSideHex() const;
  bool AirAndNavalTogether() const;
  // The hex breaks a neutrality pact of the unit's controlling major power.
  bool UnitViolatesPact() const;
  bool NavalRecord(TNavalHexRecord& Record) const;
};

// The sub-checks that the air-mission phases share.
class TSharedSubChecks final : public TMoveSubChecks {
 public:
  // Opens five-line access to the private sub-checks for the air phases. It only refers to the
  // running check, so it may live no longer than the call it is passed to.
  explicit TSharedSubChecks(const TLegality& L) : L(L) {}
  R FriendlyCountryEntry() const override { return L.FriendlyCountryEntry(); }
  R PreEntryRestrictions() const override { return L.PreEntryRestrictions(); }
  R LandTransit() const override { return L.LandTransit(); }
  R MinorCheck() const override { return L.MinorCheck(); }

 private:
  const TLegality& L;
};

bool TLegality::UnitViolatesPact() const {
  // Speaks for the leading unit alone, whereas Run asks the whole stack. A unit without a
  // controlling major power breaks no pact.
  const TMajorCountry* power = U->ControllingMajorPower();
  return power != nullptr && HexViolatesPact(session, *power, Hex, GameNeutralityPacts(session));
}

bool TLegality::NavalRecord(TNavalHexRecord& Record) const {
  // Answers whether the naval search of the stack reached the destination. The key is the
  // reference hex, as in the execution of the move; a stack without a list has reached nothing.
  const TNavalHexRecordList* list = S.NavalHexList();
  std::int32_t index = -1;
  return list != nullptr && list->Search(D.RefCol, D.RefRow, index, Record);
}

R TLegality::Run(bool& Disrupt) {
  bool decided = false;
  // Three stages: the prologue may settle the matter, a digression has its own rules, and
  // otherwise the phase decides. Only the last stage is followed by the pact test.
  R res = Prologue(decided);
  if (decided) return res;
  if (Digressing()) return DuringDigression();
  res = ByPhase(Disrupt);
  // Applied only to an otherwise legal result, so a more specific refusal from the phase is the
  // one reported.
  if (MoveResultLegal(res) && S.HexViolatesPact(Hex)) return R::mvPact;
  return res;
}

R TLegality::Prologue(bool& Decided) {
  // Starts as decided, so that each return on the way is final. Only the fall through to the end
  // clears it and lets the later stages run; a new rule added in between needs no extra step.
  Decided = true;
  Hex = {static_cast<std::int16_t>(D.Column), static_cast<std::int16_t>(D.Row)};
  AtSea = D.AtSea;
  // 1. Nothing goes into the Qattara Depression, not even back.
  if (TMap::LegalHex(D.Column, D.Row) &&
      map.GetTerrain(D.Column, D.Row) == TTerrainTypes::teQattaraDepression) {
    return R::mvQattara;
  }
  // 3. The hex's stack and the unit that stands for the moving stack.
  Target = UnitStacks(session).UnitStackTable->GetItem(D.Column, D.Row);
  U = S.FirstMovingUnit();
  // An empty stack ends here, which is what allows the later checks to use the leading unit
  // without testing it.
  if (U == nullptr) return R::mvMP;
  // 4. Staying where the stack was picked up.
  if (D.UnitPlace == S.PickUpPoint.UnitPlace && D.Column == S.PickUpPoint.Column &&
      D.Row == S.PickUpPoint.Row && StaysInPlace()) {
    // The stacking is tried in two ways that differ in one argument, and passing either is enough.
    // If both fail the answer is the air stacking result, whatever limit was hit.
    if (S.CanStack(*Target, false, nullptr, false, false, TSides::sdNone) != R::mvOK &&
        S.CanStack(*Target, false, nullptr, true, false, TSides::sdNone) != R::mvOK) {
      return R::mvStackingAir;
    }
    return R::mvOK;
  }
  // 5. The hex's country must be in the game.
  Country = map.GetHexCountry(D.Column, D.Row);
  HexControlMP = map.GetHexControlMajorCountry(D.Column, D.Row);
  if (Country != nullptr && !session.setup.legalCountries.test(Country->ID)) {
    return R::mvIllegalCountry;
  }
  // Set-up places units by its own rules, so the two neutrality checks that follow are waived for
  // it.
  const bool settingUp = InSettingUpPhaseNow(session);
  // 6. A neutral's units may not go where neutrality bars them.
  if (!settingUp) {
    for (std::int32_t i = 0; i < S.Count(); ++i) {
      // One barred unit is enough to refuse the whole stack.
      if (const TUnit* unit = S.GetItem(i); unit && unit->NeutralProhibitedHex(D.Column, D.Row)) {
        return R::mvNeutralMove;
      }
    }
  }
  // 7. A neutral hex not controlled by the stack's major power.
  if (!settingUp && !AtSea && S.Stack_Neutral_Hex(Hex)) {
    const TCountryID controller =
        S.StackControllingMP(false, false, false, TSides::sdNone, false, false, 0);
    // A neutral hex is open if the stack's own major power controls it. Otherwise one of the
    // exceptions below has to apply.
    if (HexControlMP == nullptr || HexControlMP->ID != controller) {
      const TMajorCountry* mover = U->ControllingMajorPower();
      const bool soviet = cs.Is(mover, TMajorCountries::mcUSSR) ||
                          cs.Is(U->CountryObject(), TNamedCountry::ncSiberia);
      bool exception = false;
      // Soviet units may enter Eastern Poland while it has not been taken and Poland is
      // unconquered or not in the game. Once either changes, this exception no longer opens the
      // hex.
      if (soviet && cs.Is(Country, TNamedCountry::ncEasternPoland) && !cs.EasternPolandTaken) {
        const TGovernedArea* poland = cs.Named(TNamedCountry::ncPoland);
        exception = poland == nullptr || !poland->Conquered();
      }
      // The Baltic states open only in sequence: Eastern Poland must have been taken already and
      // the Baltic states not yet.
      if (soviet &&
          (cs.Is(Country, TNamedCountry::ncEstonia) || cs.Is(Country, TNamedCountry::ncLatvia) ||
           cs.Is(Country, TNamedCountry::ncLithuania)) &&
          cs.EasternPolandTaken && !cs.BalticStatesTaken) {
        exception = true;
      }
      if (InternmentLanding(session, *U, Country)) exception = true;
      // During these French moves after the collapse, neutrality does not stand in the way;
      // ByPhase or the digression applies the limits that belong to them.
      if (VichySub(G, {TVichySubPhase::vspMoveFrenchAtSea, TVichySubPhase::vspMoveFrenchLandAirAxis,
                       TVichySubPhase::vspMoveFrenchNavalAxis,
                       TVichySubPhase::vspMoveFrenchLandAirAllied,
                       TVichySubPhase::vspMoveFrenchNavalAllied})) {
        exception = true;
      }
      if (!exception) return R::mvNeutral;
    }
  }
  // 8. Vichy units stay out of the hexes of powers not at war with Vichy.
  if (!AtSea && cs.Is(U->ControllingMajorPower(), TMajorCountries::mcVichyFrance) &&
      HexControlMP != nullptr && !cs.Is(HexControlMP, TMajorCountries::mcVichyFrance) &&
      HexControlMP->GetRelations(U->ControllingMajorPower()->ID) != TRelations::crWar) {
    return R::mvVichyOutsideVichy;
  }
  Decided = false;
  return R::mvOK;
}

bool TLegality::StaysInPlace() const {
  // A false answer does not forbid the hex. It only removes the shortcut in the prologue, so the
  // pick-up hex is examined like any other destination.
  const P phase = Phase();
  // A unit that has to relocate or abort can't meet the duty by staying put, so its own hex gets
  // no shortcut. The same goes for a retreat just below.
  if (Dig(TDigression::digRelocate) || Dig(TDigression::digNavalCombatAbort)) return false;
  if (phase == P::pLandCombatResolution && ResolutionStep(session) == TResolutionStep::Retreat) {
    return false;
  }
  const TAirSubPhase sp = AirSubPhaseNow(session);
  // While the attacker's planes fly, intercept, face anti-aircraft fire or return, the hex they
  // are over is no place to stay without a check.
  if ((phase == P::pPortAttack || phase == P::pStrategicBombardment || phase == P::pCarpetBombing ||
       phase == P::pGroundStrike || phase == P::pParadrop) &&
      (sp == TAirSubPhase::AspFlyA || sp == TAirSubPhase::AspInterceptA ||
       sp == TAirSubPhase::AspAntiAirA || sp == TAirSubPhase::AspReturnA)) {
    return false;
  }
  if (AirMissionPhase(phase) && AtSea) return false;
  const bool returning = (AirMissionPhase(phase) &&
                          (sp == TAirSubPhase::AspReturnA || sp == TAirSubPhase::AspReturnD)) ||
                         Dig(TDigression::digReturnToBase);
  // A returning unit may stay only in a hex friendly to it. Elsewhere it must pass the rules for
  // its return.
  if (returning && !U->FriendlyHex(D.Column, D.Row)) return false;
  return true;
}

// --- Sub-checks -----------------------------------------------------------------------

R TLegality::FriendlyCountryEntry() const {
  // Without a controlling power or a country there is no one whose consent could be missing, so
  // the check passes.
  if (HexControlMP == nullptr || Country == nullptr) return R::mvOK;
  const TSides side = U->Side();
  const TMajorCountry* owner = Country->ControllingMajorPower();
  const bool chinese = cs.Is(Country, TMajorCountries::mcChina) ||
                       cs.Is(Country, TNamedCountry::ncNationalistChina) ||
                       cs.Is(Country, TNamedCountry::ncCommunistChina);
  const bool soviet = cs.Is(U->ControllingMajorPower(), TMajorCountries::mcUSSR) ||
                      cs.Is(U->CountryObject(), TNamedCountry::ncSiberia) ||
                      cs.Is(U->CountryObject(), TNamedCountry::ncMongolia);
  // The limit on foreign troops concerns hexes where both the controller and the country's own
  // power are on the unit's side. Soviet, Siberian and Mongolian units in China are included
  // whatever the sides are.
  const bool applies =
      (HexControlMP->Side() == side && owner != nullptr && owner->Side() == side) ||
      (chinese && soviet);
  if (!applies) return R::mvOK;
  // With Ctrl a naval stack may cross a country's hex it could not end in, provided something is
  // left to go on with. The comparison is strict: at a maximum of 5, a cost of 4 passes and a cost
  // of 5 does not. Stacks loaded in port get no such leave.
  if (Phase() == P::pNavalMovement && !Digressing() && Ctrl && !S.LoadedInPort) {
    TNavalHexRecord record;
    if (NavalRecord(record) && record.AvoidMP < S.MaxNavalMovement &&
        record.AvoidRange < S.MaxNavalRange) {
      return R::mvOK;  // passing through
    }
  }
  if (!S.CanMoveToCountry(map.GetHexFTCCountry(D.Column, D.Row))) return R::mvForeignCommitment;
  return R::mvOK;
}

R TLegality::PartisanCheck() const {
  for (std::int32_t i = 0; i < S.Count(); ++i) {
    const TUnit* unit = S.GetItem(i);
    // Other units are ignored here, but a single partisan outside its home country refuses the
    // whole stack. The sea counts as outside, and so does a hex whose country has no home country.
    if (unit == nullptr || unit->UnitType() != TUnitType::utPartisan) continue;
    if (AtSea || Country == nullptr || Country->HomeCountry() == nullptr ||
        Country->HomeCountry()->ID != unit->HomeCountry()) {
      return R::mvPartisan;
    }
  }
  return R::mvOK;
}

R TLegality::WarlordCheck() const {
  for (std::int32_t i = 0; i < S.Count(); ++i) {
    const TUnit* unit = S.GetItem(i);
    if (unit == nullptr || unit->UnitType() != TUnitType::utWarlord) continue;
    const auto* land = static_cast<const TLandUnit*>(unit);
    const TSmallPoint city{static_cast<std::int16_t>(land->CityColumn()),
                           static_cast<std::int16_t>(land->CityRow())};
    // The distance is measured from the warlord's own city, not from where it was picked up. Six
    // hexes away is still allowed, seven is not, and the sea never is.
    if (AtSea || map.HexDistance(city, Hex) > 6) return R::mvWarlordRange;
  }
  return R::mvOK;
}

R TLegality::VichyRetreatCheck() const {
  const TMajorCountry* vichy = cs.Major(TMajorCountries::mcVichyFrance);
  // Only Axis units that are not Vichy French themselves are held back, and only in Vichy
  // territory after Vichy France has been created. Everyone else passes here.
  if (!G.VichyCreated || vichy == nullptr || !cs.Is(Country, TMajorCountries::mcVichyFrance) ||
      U->Side() != TSides::sdAxis ||
      cs.Is(U->ControllingMajorPower(), TMajorCountries::mcVichyFrance)) {
    return R::mvOK;
  }
  // All of these are needed: Vichy France no longer neutral, the unit belonging to the power that
  // controls it, and either a hostile Vichy or room for the stack under the foreign troop rules.
  const bool allowed = !vichy->Neutral() && U->ControllingMajorPower() == G.VichyFranceController &&
                       (G.VichyHostile() || S.CanMoveToCountry(Country));
  return allowed ? R::mvOK : R::mvEnterVichy;
}

R TLegality::PreEntryRestrictions() const {
  // These scenarios do without the entry restrictions altogether, and a hex without a country has
  // none.
  const TScenarioType sc = session.setup.scenario;
  if (sc == TScenarioType::scGuadalcanal || sc == TScenarioType::scWakingGiant ||
      sc == TScenarioType::scBruteForce || sc == TScenarioType::scDarkness || Country == nullptr) {
    return R::mvOK;
  }
  // A stack made up of partisans alone is exempt. One other unit brings the rules into force for
  // the stack, and the loop below then looks at each unit.
  bool partisansOnly = true;
  for (std::int32_t i = 0; i < S.Count(); ++i) {
    const TUnit* unit = S.GetItem(i);
    if (unit && unit->UnitType() != TUnitType::utPartisan) partisansOnly = false;
  }
  if (partisansOnly) return R::mvOK;
  const TUSEntryOptions& options = USEntryOptions(session);
  const TNamedPlaces* places = map.NamedPlaces.get();
  // Without a table of named places every such question is answered no, so the rules tied to
  // single cities simply do not apply.
  const auto placeIs = [&](const char* Name) {
    return places != nullptr && places->Of(Name) == Hex;
  };
  // In the set-up phase a unit whose set-up group is located at the named
  // city is set up there by its list, so the city's restriction does not
  // hold it (else the list's units for Honolulu or Manila could never be
  // placed and the set-up could not end).
  const auto setUpThereByItsList = [&](const TUnit& Unit, const char* Name) {
    if (Phase() != TPhase::pSetup || !placeIs(Name)) return false;
    const TSetupGroups* groups = session.setupGroups.get();
    // Set-up groups are numbered from 1, and 0 is not a valid entry. Group 1 is therefore found at
    // index 0, and the range is tested before the table is read. City names are compared without
    // regard to case.
    const std::uint16_t group = Unit.SetupGroupIndex();
    return groups != nullptr && group >= 1 && group <= groups->SetupLocationTable.size() &&
           UpperCase(groups->SetupLocationTable[group - 1u].CityName) == UpperCase(Name);
  };
  // Likewise a unit whose set-up group names the hex's country among its
  // countries is set up there by its list: the Commonwealth's groups in the
  // Netherlands East Indies or Papua are not held back by the restrictions
  // that bar reinforcing them before the United States lifts them.
  const auto setUpInItsListsCountry = [&](const TUnit& Unit) {
    if (Phase() != TPhase::pSetup || Country == nullptr) return false;
    const TSetupGroups* groups = session.setupGroups.get();
    const std::uint16_t group = Unit.SetupGroupIndex();
    if (groups == nullptr || group < 1 || group > groups->SetupLocationTable.size()) return false;
    const TSetupLocation& loc = groups->SetupLocationTable[group - 1u];
    if (loc.LType != TSetupLocationType::lCountryCity) return false;
    // Two bounds are needed: the count says how many entries are filled, and the array size keeps
    // a larger count from reading past the end.
    for (std::size_t i = 0; i < loc.CountryCount && i < loc.CountryInfo.size(); ++i) {
      if (loc.CountryInfo[i].Allowed && loc.CountryInfo[i].Country == Country->ID) return true;
    }
    return false;
  };
  // Only a stack picked up on the map has a country of origin. One that comes from off the map
  // can't use the exception for units already in the Philippines.
  const TGovernedArea* pickUpCountry =
      S.PickUpPoint.OnMap ? map.GetHexCountry(S.PickUpPoint.Column, S.PickUpPoint.Row) : nullptr;
  for (std::int32_t i = 0; i < S.Count(); ++i) {
    const TUnit* unit = S.GetItem(i);
    if (unit == nullptr) continue;
    const bool us = cs.Is(unit->ControllingMajorPower(), TMajorCountries::mcUnitedStates);
    // Holds back United States warships only. Naval transports, supply ships, liners and convoys
    // may go, as may a unit whose set-up list names either place, and taking the relocation option
    // lifts the rule for all.
    if ((placeIs("Honolulu") || placeIs("Pago Pago")) && us && unit->IsNavalUnit() &&
        !setUpThereByItsList(*unit, "Honolulu") && !setUpThereByItsList(*unit, "Pago Pago") &&
        unit->UnitType() != TUnitType::utNavalTransport &&
        unit->UnitType() != TUnitType::utNavalSupply && unit->UnitType() != TUnitType::utLiner &&
        unit->UnitType() != TUnitType::utConvoy &&
        !options.OptionTaken(TUSEntryOption::useRelocate)) {
      return R::mvUSPearlHarbor;
    }
    // Limits the remaining rules to Allied land units and to planes that are not aboard a carrier.
    // A plane on a carrier enters with its ship and is not counted as reinforcing the place.
    const bool alliedLandAir =
        unit->Side() == TSides::sdAllied &&
        (unit->IsLandUnit() ||
         (unit->IsAirUnit() && !(unit->AboardTransport() && unit->TransportedByWhom() &&
                                 IsCarrierType(unit->TransportedByWhom()->UnitType()))));
    if (!alliedLandAir) continue;
    // Units of the Netherlands East Indies themselves are free to move there; others wait for the
    // option or need a set-up list that names the country.
    if (cs.Is(Country, TNamedCountry::ncNetherlandsEastIndies) &&
        !cs.Is(unit->CountryObject(), TNamedCountry::ncNetherlandsEastIndies) &&
        !options.OptionTaken(TUSEntryOption::useReinforceNEI) && !setUpInItsListsCountry(*unit)) {
      return R::mvCWNEI;
    }
    // Hong Kong is named separately below, because it is barred whether or not it meets this
    // definition of a Commonwealth territory in the Pacific.
    const bool commonwealthPacific =
        Country->IsTerritory() && Country->Pacific &&
        cs.Is(Country->ControllingMajorPower(), TMajorCountries::mcCommonwealth);
    if ((cs.Is(Country, TNamedCountry::ncHongKong) || commonwealthPacific) &&
        !options.OptionTaken(TUSEntryOption::useReinforcePacific) && !setUpInItsListsCountry(*unit)) {
      return R::mvCWPacific;
    }
    if (placeIs("Guam") && !options.OptionTaken(TUSEntryOption::useReinforceGuam)) {
      return R::mvUSGuam;
    }
    // Three kinds of unit pass without the option: those of the Philippines, those picked up in
    // the Philippines, and those whose set-up list places them in Manila.
    if (cs.Is(Country, TNamedCountry::ncPhilippines) &&
        !cs.Is(unit->CountryObject(), TNamedCountry::ncPhilippines) &&
        !options.OptionTaken(TUSEntryOption::useReinforcePhilippines) &&
        !cs.Is(pickUpCountry, TNamedCountry::ncPhilippines) && !setUpThereByItsList(*unit, "Manila")) {
      return R::mvUSPhilippines;
    }
  }
  return R::mvOK;
}

R TLegality::NavalStackCheck() const {
  bool surface = false;
  bool subs = false;
  for (std::int32_t i = 0; i < S.Count(); ++i) {
    const TUnit* unit = S.GetItem(i);
    // Ships that are carried do not count as sailing with the stack, so a submarine aboard a
    // transport does not clash with surface ships.
    if (unit == nullptr || !unit->IsNavalUnit() || unit->AboardTransport()) continue;
    (ufilter::IsSubmarine(*unit) ? subs : surface) = true;
  }
  if (surface && subs) return R::mvSurfaceSubs;
  if (!S.AllSameSection()) return R::mvNotAllSameSection;
  return R::mvOK;
}

R TLegality::NavalDestinationCheck() const {
  // Stacking is looked at before range, so a full hex is reported as such even when it could not
  // be reached.
  const R stacking = Stacking(TSides::sdNone);
  if (stacking != R::mvOK) {
    const bool port = !AtSea && map.GetPort(D.Column, D.Row) != TPortTypes::ptNone;
    if (!AtSea && !port) return R::mvNoPort;
    const bool portLimit = stacking == R::mvStackingLand || stacking == R::mvStackingAir ||
                           stacking == R::mvStackingFlyingBoat || stacking == R::mvStackingNaval;
    // The four limits of a port do not refuse the move. NavalMoveStep asks the player about them
    // when the move is made, so a refusal here would make that question unreachable.
    if (!(port && portLimit)) return stacking;
  }
  // Here the list of relocation hexes has the last word, and neither the sea search nor the
  // starting area is consulted.
  if (FrenchNavalRelocation(G)) {
    const std::vector<TSmallPoint>& hexes = RelocationHexes(session);
    if (hexes.empty()) return R::mvNoAbortPort;
    return Contains(hexes, Hex) ? R::mvOK : R::mvNotClosest;
  }
  TNavalHexRecord record;
  if (NavalRecord(record)) {
    // Without Ctrl the stack means to end its move in this sea area. With Ctrl it is only passing
    // through, and these two refusals do not apply.
    if (AtSea && !Ctrl) {
      if (Digressing() && !S.EnemyCanInterceptInSeaArea(D.SeaAreaID)) return R::mvPassThruSeaArea;
      // A stack that began at sea may stop in its own area only if it has spent no movement.
      // Another area, or any points used, allows passing through only.
      if (S.StartedAtSea && (D.SeaAreaID != S.PickUpPoint.SeaAreaID || S.MPUsedSoFar() > 0)) {
        return R::mvPassThruSeaArea;
      }
    }
  } else {
    // From here on the search did not reach the hex, so the answer is a refusal in every case. The
    // order of the tests picks the most telling reason, from an illegal sea area down to missing
    // movement points.
    if (AtSea && session.setup.scenario != TScenarioType::scGuadalcanal &&
        !SeaAreaLegal(session, D.SeaAreaID)) {
      return R::mvIllegalSeaArea;
    }
    if (AtSea && S.StartedAtSea && D.SeaAreaID != S.PickUpPoint.SeaAreaID) return R::mvNoSeaArea;
    if (Dig(TDigression::digOverrun)) return R::mvMoveToPortWithinRange;
    if (Phase() == P::pNavalMovement) return R::mvMP;
    // Outside the naval movement phase an empty list means that no port can be reached at all,
    // while a filled one means the player picked the wrong hex.
    const TNavalHexRecordList* list = S.NavalHexList();
    return list == nullptr || list->Empty() ? R::mvNoAbortPort : R::mvMoveToPort;
  }
  // A reachable hex may still be marked as not valid to end in. Callers that pass CheckIfValid as
  // false accept it regardless.
  if (CheckIfValid && !record.ValidMove) return R::mvMoveThroughEnemySeaArea;
  return R::mvOK;
}

R TLegality::LandTransit() const {
  // All four checks are evaluated when the list is built; the loop then returns the first refusal.
  // Their order therefore settles which reason the player sees, not how much work is done.
  for (R res : {FriendlyCountryEntry(), PartisanCheck(), WarlordCheck(), PreEntryRestrictions()}) {
    if (res != R::mvOK) return res;
  }
  return R::mvOK;
}

R TLegality::MinorCheck() const {
  bool cantLeave = false;
  // A failed minor country check has two reasons, told apart by the flag the call sets: the units
  // can't leave, or their presence abroad is not allowed.
  if (S.CanMoveMinor(D.Column, D.Row, false, cantLeave)) return R::mvOK;
  return cantLeave ? R::mvMinorLimit : R::mvForeignCommitment;
}

R TLegality::SetupCheck() const {
  R res = S.CanSetup(D.Column, D.Row);
  if (res != R::mvOK) return res;
  res = Stacking(TSides::sdNone);
  // A lone carrier plane over the air limit may still land on a carrier.
  if (res == R::mvStackingAir && !AtSea && S.CarrierAirUnits() == 1) {
    for (std::int32_t i = 0; i < S.Count(); ++i) {
      const TUnit* plane = S.GetItem(i);
      if (plane && plane->IsCarrierPlane() && CarrierTakesPlane(*plane)) return R::mvOK;
    }
  }
  return res;
}

// --- During a digression -------------------------------------------------------------

bool TLegality::CarrierTakesPlane(const TUnit& Plane) const {
  // Looks through the units already in the destination hex, not through the moving stack. Whether
  // a carrier has room is judged for the present phase and air subphase.
  for (std::int32_t i = 0; i < Target->Count(); ++i) {
    const TUnit* carrier = Target->GetItem(i);
    if (carrier && Plane.CanLoadOnto(Phase(), AirSubPhaseNow(session), carrier)) return true;
  }
  return false;
}

bool TLegality::OwnSideHex() const {
  const TMajorCountry* mover = U->ControllingMajorPower();
  // A hex without a controlling major power, or a unit without one, counts as not being the own
  // side's.
  return HexControlMP != nullptr && mover != nullptr && HexControlMP->Side() == mover->Side();
}

R TLegality::SeaOrLandDestination(bool EnemyUnitApart) const {
  if (AtSea) {
    TNavalHexRecord record;
    // At sea each kind of unit needs its own ground: land-based planes are refused outright, ships
    // need a record from the naval search, and carrier planes need a carrier that takes them.
    if (U->IsAirUnit() && !U->IsCarrierPlane()) return R::mvLandAirInSeaArea;
    if (U->IsNavalUnit() && !NavalRecord(record)) return R::mvLandAirInSeaArea;
    if (U->IsCarrierPlane() && !CarrierTakesPlane(*U)) return R::mvNoCarrier;
    return R::mvOK;
  }
  const bool enemyStack = S.EnemyStack(*Target);
  // With EnemyUnitApart an enemy stack in a hex of the own side gets its own message. Without it,
  // the same hex is reported as lacking control.
  if (EnemyUnitApart && enemyStack && OwnSideHex()) return R::mvEnemyUnit;
  if (enemyStack || S.EnemyStackOrHex(*Target) || !OwnSideHex()) return R::mvHexControl;
  return R::mvOK;
}

R TLegality::CommonSubChecks() const {
  if (R res = FriendlyCountryEntry(); res != R::mvOK) return res;
  if (R res = PreEntryRestrictions(); res != R::mvOK) return res;
  // The naval part depends on the leading unit alone. The stack check comes first, so a badly
  // mixed stack is reported before its destination is judged.
  if (U->IsNavalUnit()) {
    if (R res = NavalStackCheck(); res != R::mvOK) return res;
    if (R res = NavalDestinationCheck(); res != R::mvOK) return res;
  }
  return R::mvOK;
}

R TLegality::NavalOrRTBDigression(bool Overrun) {
  const bool frenchNaval = FrenchNavalRelocation(G);
  // 1. and 2.
  if (R res = CommonSubChecks(); res != R::mvOK) return res;
  if (R res = MinorCheck(); res != R::mvOK) return res;
  // 3.
  if (!frenchNaval) {
    if (R res = AirDestinationCheck(S, D, Overrun); res != R::mvOK) return res;
  }
  // 4. and 5.
  if (frenchNaval && !AtSea) {
    const std::vector<TSmallPoint>& hexes = RelocationHexes(session);
    if (hexes.empty()) {
      return VichySub(G, {TVichySubPhase::vspMoveFrenchAtSea}) ? R::mvNoRelocateHex
                                                               : R::mvNoAbortPort;
    }
    // Reached only for French ships on land. All other cases, French ships at sea included, take
    // the branch below.
    if (!Contains(hexes, Hex)) return R::mvOutOfRange;
  } else if (R res = SeaOrLandDestination(false); res != R::mvOK) {
    return res;
  }
  // 6.
  if (frenchNaval) return R::mvOK;
  // For a ship, or any unit in an overrun, reaching the hex by its own search is enough. A plane
  // is accepted here only if its air list holds the hex; otherwise it goes on to the range test.
  if (Overrun || U->IsNavalUnit()) {
    TNavalHexRecord record;
    if (U->IsNavalUnit() && !NavalRecord(record)) return R::mvOutOfRange;
    const TAirHexRecordList* air = S.AirHexList();
    if (!U->IsAirUnit() || (air != nullptr && air->Contains(D.Column, D.Row))) return R::mvOK;
  }
  // 7. The air range from where the stack was picked up.
  if (S.PickUpPoint.OnMap && !S.PickUpPoint.AtSea) {
    std::int32_t range = S.AirRangeOfStack();
    // A plane fleeing an overrun, or rebasing, is measured by its rebase range in place of the
    // stack's air range.
    if (U->IsAirUnit() && (Overrun || Phase() == P::pAirRebase)) {
      bool triple = false;
      std::int32_t doubleRange = 0;
      range = static_cast<const TAirUnit*>(U)->RebaseRange(triple, doubleRange);
    }
    if (range < S.AirDistanceFromTo(S.PickUpPoint, Hex, range)) return R::mvOutOfRange;
  }
  if (S.FriendlyHex(D)) {
    // In a friendly hex an enemy stack is named first and the stacking limit after it. A hex that
    // is not friendly has passed the control checks above and is accepted.
    if (S.EnemyStack(*Target)) return R::mvEnemyUnit;
    return S.CanStack(*Target, false, nullptr, false, true, TSides::sdNone);
  }
  return R::mvOK;
}

R TLegality::DuringDigression() {
  // The digressions are tried in turn, and each one that matches returns. The phase rules and the
  // final pact test are not reached from here.
  if (Dig(TDigression::digOverrun)) return NavalOrRTBDigression(true);
  if (Dig(TDigression::digReturnToBase)) return NavalOrRTBDigression(false);
  if (Dig(TDigression::digNavalInterception)) {
    // While no naval combat is chosen, the interception accepts the destination. Once there is
    // one, only air support may move, and only into the sea area of that combat.
    if (G.CurrNavalCombatID == -1) return R::mvOK;
    if (!NavalAirSupportSubphase(session)) return R::mvMP;
    if (!AtSea || D.SeaAreaID != CurrNavalCombatSeaArea(session)) return R::mvCombatSeaArea;
    return AirDestinationCheck(S, D, false);
  }
  if (Dig(TDigression::digNavalCombatAbort)) {
    // Planes and ships have to abort separately, since the checks that follow follow the leading
    // unit and would not fit both.
    if (AirAndNavalTogether()) return R::mvAbortAirNaval;
    if (LandEnemy()) return R::mvHexControl;
    if (R res = CommonSubChecks(); res != R::mvOK) return res;
    if (R res = AirDestinationCheck(S, D, true); res != R::mvOK) return res;
    return SeaOrLandDestination(true);
  }
  if (Dig(TDigression::digRelocate)) {
    // The list of relocation hexes rules first. An empty list means there is nowhere to go; a hex
    // outside a filled list means a nearer one must be chosen.
    const std::vector<TSmallPoint>& hexes = RelocationHexes(session);
    if (hexes.empty()) return R::mvNoRelocateHex;
    if (!Contains(hexes, Hex)) return R::mvNotClosest;
    // For these French land and air moves the list alone is enough. Other relocating units must
    // also be allowed into the country and find no enemy there.
    if (VichySub(G, {TVichySubPhase::vspMoveFrenchLandAirAxis,
                     TVichySubPhase::vspMoveFrenchLandAirAllied})) {
      return R::mvOK;
    }
    if (R res = FriendlyCountryEntry(); res != R::mvOK) return res;
    if (R res = PreEntryRestrictions(); res != R::mvOK) return res;
    if (LandEnemy()) return R::mvHexControl;
    return R::mvOK;
  }
  // Fixing overstacking and the collapse of Vichy France.
  return R::mvOK;
}

bool TLegality::AirAndNavalTogether() const {
  bool air = false;
  bool naval = false;
  for (std::int32_t i = 0; i < S.Count(); ++i) {
    const TUnit* unit = S.GetItem(i);
    // Units that are carried do not count, so planes aboard a carrier do not make a mixed stack.
    if (unit == nullptr || unit->AboardTransport()) continue;
    if (unit->IsAirUnit()) air = true;
    if (unit->IsNavalUnit()) naval = true;
  }
  return air && naval;
}

// --- By phase -----------------------------------------------------------------------

R TLegality::NavalMoveLimits() const {
  // A stack that ends where it was picked up uses no naval move and is not measured against the
  // limit.
  if (D.UnitPlace == S.PickUpPoint.UnitPlace && D.Column == S.PickUpPoint.Column &&
      D.Row == S.PickUpPoint.Row) {
    return R::mvOK;
  }
  if (NavalInterceptionDigression(session)) return R::mvOK;
  for (std::int32_t m = 0; m < kMajorCountryCount; ++m) {
    const auto mc = static_cast<TMajorCountries>(m);
    const TMajorCountry* major = cs.Major(mc);
    // Only powers moving their navy as neutrals are limited ship by ship here. Ships of other
    // powers in the stack are passed over.
    if (major == nullptr || !major->NeutralNavalMoves()) continue;
    // Vichy French ships are charged to the power that controls Vichy France, so that power's
    // remaining moves are the ones compared.
    const TMajorCountry* controller =
        mc == TMajorCountries::mcVichyFrance ? G.VichyFranceController : major;
    if (controller == nullptr) continue;
    std::int32_t units = 0;
    std::int32_t convoyPoints = 0;
    for (std::int32_t i = 0; i < S.Count(); ++i) {
      const TUnit* unit = S.GetItem(i);
      if (unit == nullptr || !unit->IsNavalUnit() || unit->ControllingMajorPower() != major)
        continue;
      if (unit->UnitType() == TUnitType::utConvoy) {
        convoyPoints += static_cast<const TNavalUnit*>(unit)->Convoy();
      } else if (!unit->AboardTransport()) {
        ++units;
      }
    }
    // Convoy points are halved and rounded up. Two ships with 3 convoy points need 2 + 2 = 4
    // moves, so with 3 left the stack is refused. NavalMoveStep records the same count.
    units += (convoyPoints + 1) / 2;
    // The test for more than zero keeps a power with no ships in this stack from blocking it.
    if (units > 0 && units > controller->CurrLimits().NavalMoves) return R::mvNavalMoves;
  }
  return R::mvOK;
}

R TLegality::RailPhase() const {
  if (R res = LandTransit(); res != R::mvOK) return res;
  if (R res = MinorCheck(); res != R::mvOK) return res;
  if (LandEnemy()) return R::mvHexControl;
  const TRailHexData* rail = map.GetRailHexData(D.Column, D.Row);
  // The destination must have rail data and be included in it. That data also gives the hex count
  // from which the cost is worked out below.
  if (rail == nullptr || !rail->RInclude) return R::mvNoRailMove;
  bool factory = false;
  bool needsStation = false;
  for (std::int32_t i = 0; i < S.Count(); ++i) {
    const TUnit* unit = S.GetItem(i);
    if (unit == nullptr) continue;
    if (unit->UnitType() == TUnitType::utFactory) factory = true;
    // HQs and railway guns can get off anywhere on the line. One unit of another kind is enough to
    // make the whole stack need a station.
    if (!IsHQType(unit->UnitType()) && unit->UnitType() != TUnitType::utRailwayGun) {
      needsStation = true;
    }
  }
  // A factory may only go to a city in its owner's home country, with room for another factory.
  // Honolulu is ruled out by name.
  if (factory) {
    const TMajorCountry* owner = U->ControllingMajorPower();
    const TGovernedArea* home = Country != nullptr ? Country->HomeCountryCommonwealth() : nullptr;
    const TNamedPlaces* places = map.NamedPlaces.get();
    const bool honolulu = places != nullptr && places->Of("Honolulu") == Hex;
    if (map.GetCity(D.Column, D.Row) == TCityTypes::cyNone || honolulu || home == nullptr ||
        owner == nullptr || home != static_cast<const TGovernedArea*>(owner)) {
      return R::mvNoHomeCity;
    }
    if (map.NoRoomForFactory(D.Column, D.Row)) return R::mvCityCapacityFactory;
  }
  if (needsStation && !map.IsStationHex(D.Column, D.Row)) return R::mvNoStation;
  std::int32_t cost = U->RailMoveCost(rail->RHexCount);
  // In this scenario a factory sent to Siberia costs a flat 3 rail moves, whatever the distance.
  if (factory && session.setup.scenario == TScenarioType::scFascistTide &&
      cs.Is(Country, TNamedCountry::ncSiberia)) {
    cost = 3;
  }
  const bool communist = cs.Is(U->CountryObject(), TNamedCountry::ncCommunistChina);
  // Chinese Communist units draw on a separate allowance; all others use that of the leading
  // unit's major power.
  const std::int32_t left = communist ? G.CommunistChinaCurrLimits.RailMoves
                                      : U->ControllingMajorPower()->CurrLimits().RailMoves;
  // Using up the last rail moves is allowed: a cost of 3 with 3 left passes, with 2 left it is
  // refused.
  if (cost > left) return R::mvRailMoves;
  return Stacking(TSides::sdNone);
}

R TLegality::LandPhase(bool& Disrupt, bool Advance) {
  if (AtSea) return R::mvNoLandMove;
  if (R res = LandTransit(); res != R::mvOK) return res;
  if (R res = MinorCheck(); res != R::mvOK) return res;
  const TLandHexRecordList* list = S.LandHexList();
  TLandHexRecord record;
  std::int32_t index = -1;
  R res = R::mvOK;
  // A record means the land search reached the hex, and only then can the answer be legal. Without
  // one, the other branch merely finds the best reason for refusing.
  if (list != nullptr && list->Search(D.Column, D.Row, index, record)) {
    Disrupt = record.Disrupted;
    // An advance after combat does not use up the land moves of the impulse, so the limits are
    // skipped.
    if (!Advance) {
      for (std::int32_t m = 0; m < kMajorCountryCount; ++m) {
        const TMajorCountry* major = cs.Major(static_cast<TMajorCountries>(m));
        if (major == nullptr) continue;
        std::int32_t land = 0;
        for (std::int32_t i = 0; i < S.Count(); ++i) {
          const TUnit* unit = S.GetItem(i);
          if (unit && unit->IsLandUnit() && unit->ControllingMajorPower() == major) ++land;
        }
        // Each major power's land units are held against its own allowance. Three units with two
        // moves left are refused, but only while UnitsNotMoved is set.
        if (land > 0 && S.UnitsNotMoved && major->CurrLimits().LandMoves < land) {
          return R::mvLandMoves;
        }
      }
      // A total of zero means there is no separate allowance for the Chinese Communists, and then
      // nothing is compared.
      if (G.CommunistChinaTotalLimits.LandMoves != 0) {
        std::int32_t communists = 0;
        for (std::int32_t i = 0; i < S.Count(); ++i) {
          const TUnit* unit = S.GetItem(i);
          if (unit && cs.Is(unit->CountryObject(), TNamedCountry::ncCommunistChina)) ++communists;
        }
        if (communists > G.CommunistChinaCurrLimits.LandMoves) return R::mvLandMoves;
      }
    }
  } else {
    const bool otherSideUnit =
        Target->HasUnit([this](const TUnit& V) { return V.Side() != G.FPhasingSide; });
    // An enemy is either an enemy stack as such, or a hostile hex that also holds a unit of the
    // side not phasing. Mere enemy control of an empty hex is not enough.
    const bool enemy = S.EnemyStack(*Target) || (S.EnemyStackOrHex(*Target) && otherSideUnit);
    const TSmallPoint from{static_cast<std::int16_t>(S.PickUpPoint.Column),
                           static_cast<std::int16_t>(S.PickUpPoint.Row)};
    const std::int32_t distance = map.HexDistance(from, Hex);
    if (Advance) {
      // Without a breakthrough an advance goes one hex only, so any greater distance is refused
      // before the enemy is considered.
      if (distance > 1 && !BreakthroughResult(session)) return R::mvNoBreakthrough;
      if (enemy) return R::mvNoOverrun;
      if (!S.EnemyStackOrHex(*Target) && otherSideUnit) return R::mvNeutralNotAtWar;
    } else {
      if (enemy) {
        // A hexside cost of 255 marks one that can't be crossed. An enemy next door across a
        // passable hexside is reported as impossible to overrun; otherwise the player is told that
        // overruns need an adjacent hex.
        const bool crossable = distance <= 1 && U->GetHexsideMP(from, Hex) != 255;
        return crossable ? R::mvNoOverrun : R::mvOverrunAdjacent;
      }
      // On its first move a stack may leave a zone of control, so the zone is given as the reason
      // only after that.
      if (S.InEnemyZOC() && !S.FirstMove()) return R::mvEnemyZOC;
      if (!S.EnemyStackOrHex(*Target) && otherSideUnit) return R::mvNeutralNotAtWar;
      if (UnitViolatesPact()) return R::mvPact;
    }
    res = Stacking(TSides::sdNone);
    // The hex was not reached, so even good stacking ends in a refusal for lack of movement.
    return res == R::mvOK ? R::mvMP : res;
  }
  // The reached hex is judged for the stack's own side, unlike the unreached one above, where no
  // side is given.
  res = Stacking(S.Side());
  if (res != R::mvOK) return res;
  // Disruption is reported as a result of its own as well as through the flag, so the caller can
  // warn the player.
  return Disrupt ? R::mvDisruptedExt : R::mvOK;
}

R TLegality::RetreatStep() const {
  // As in LandTransit, all checks run before the loop and their order picks the reason. The Vichy
  // check appears only here.
  for (R res : {FriendlyCountryEntry(), VichyRetreatCheck(), PartisanCheck(), WarlordCheck(),
                PreEntryRestrictions(), MinorCheck()}) {
    if (res != R::mvOK) return res;
  }
  // The retreat hexes are worked out beforehand and kept with the unit stacks. A hex may pass
  // every rule above and still not be one of them.
  if (!InRetreatHexes(session, Hex)) return R::mvNoRetreat;
  return Stacking(TSides::sdNone);
}

R TLegality::ByPhase(bool& Disrupt) {
  const P phase = Phase();
  // Air missions are handed over before the switch, with this object's sub-checks lent to them, so
  // those phases do not appear among the cases.
  if (AirMissionLegalityPhase(phase)) return AirPhaseCheck(S, D, TSharedSubChecks(*this), Disrupt);
  switch (phase) {
    case P::pSetup:
    case P::pDeclareWar:
    case P::pPartisan:
      if (phase == P::pSetup) {
        if (R res = PreEntryRestrictions(); res != R::mvOK) return res;
        // No unit is set up in an enemy hex, except in the partisan subphase, where the set-up
        // rules decide alone.
        if (LandEnemy() && G.FSetupSubPhase != kSetupPartisansSubPhase) return R::mvHexControl;
      }
      return SetupCheck();
    case P::pReinforcement:
      // Only while the local deciding major power places its units; an
      // enemy's hex is judged by the set-up zones alone.
      if (ReinforceSubPhaseNow(session) != TReinforceSubPhase::RspPlaceUnits) return R::mvOK;
      if (!LandEnemy()) {
        if (R res = PreEntryRestrictions(); res != R::mvOK) return res;
      }
      return SetupCheck();
    case P::pNavalMovement: {
      // The first refusal is what the player sees. The limit on naval moves comes last, after the
      // hex itself has been found acceptable.
      if (R res = FriendlyCountryEntry(); res != R::mvOK) return res;
      if (R res = NavalStackCheck(); res != R::mvOK) return res;
      if (R res = PreEntryRestrictions(); res != R::mvOK) return res;
      if (R res = NavalDestinationCheck(); res != R::mvOK) return res;
      if (LandEnemy()) return R::mvHexControl;
      return NavalMoveLimits();
    }
    case P::pNavalCombatA:
    case P::pNavalCombatD:
      // Ships do not move during naval combat here. Only planes in the air support subphase are
      // checked, and they must go to the sea area of the combat.
      if (NavalAirSupportSubphase(session)) {
        if (!AtSea || D.SeaAreaID != CurrNavalCombatSeaArea(session)) return R::mvCombatSeaArea;
        return AirDestinationCheck(S, D, false);
      }
      return R::mvOK;
    case P::pRailMovement:
      return RailPhase();
    case P::pLandMovement:
      return LandPhase(Disrupt, false);
    case P::pLandCombatResolution:
      switch (ResolutionStep(session)) {
        case TResolutionStep::Retreat:
          return RetreatStep();
        case TResolutionStep::Advance:
          return LandPhase(Disrupt, true);
        default:
          return R::mvOK;
      }
    case P::pReturnToBaseA:
    case P::pReturnToBaseD: {
      // This check comes first because the naval rules that follow are applied according to the
      // leading unit and would skip ships led by a plane.
      if (AirAndNavalTogether()) return R::mvAbortAirNaval;
      if (S.EnemyStack(*Target) || S.EnemyStackOrHex(*Target)) return R::mvHexControl;
      if (R res = FriendlyCountryEntry(); res != R::mvOK) return res;
      if (U->IsNavalUnit()) {
        if (R res = NavalStackCheck(); res != R::mvOK) return res;
        if (R res = NavalDestinationCheck(); res != R::mvOK) return res;
      }
      if (R res = PreEntryRestrictions(); res != R::mvOK) return res;
      return AirDestinationCheck(S, D, false);
    }
    case P::pVichy: {
      const TVichySubPhase sp = G.VichySubPhase;
      // True only on land controlled by France or Vichy France. A sea hex or one without a
      // controller gives false.
      const bool franceHeld = !AtSea && HexControlMP != nullptr &&
                              (cs.Is(HexControlMP, TMajorCountries::mcFrance) ||
                               cs.Is(HexControlMP, TMajorCountries::mcVichyFrance));
      switch (sp) {
        case TVichySubPhase::vspMoveNonFrenchLandAir:
        case TVichySubPhase::vspMoveNonFrenchNaval:
          if (LandEnemy()) return R::mvHexControl;
          return PreEntryRestrictions();
        case TVichySubPhase::vspMoveFrenchAtSea: {
          // Units coming in from the sea must reach land held by France, so a sea destination is
          // refused here as well.
          if (!franceHeld) return R::mvFranceOnly;
          const std::vector<TSmallPoint>& hexes = RelocationHexes(session);
          if (hexes.empty()) return R::mvNoRelocateHex;
          return Contains(hexes, Hex) ? R::mvOK : R::mvOutOfRange;
        }
        case TVichySubPhase::vspMoveFrenchLandAirAllied:
        case TVichySubPhase::vspMoveFrenchNavalAllied:
          // The Allied subphases have the entry restrictions on top and then fall through to the
          // rule shared with the Axis ones.
          if (R res = PreEntryRestrictions(); res != R::mvOK) return res;
          [[fallthrough]];
        case TVichySubPhase::vspMoveFrenchLandAirAxis:
        case TVichySubPhase::vspMoveFrenchNavalAxis:
          // In these subphases the sea is allowed; on land the hex has to be in French or Vichy
          // French hands.
          if (!AtSea && !franceHeld) return R::mvFranceOnly;
          return R::mvOK;
        case TVichySubPhase::vspSetup:
          return SetupCheck();
        default:
          return R::mvOK;
      }
    }
    default:
      return R::mvOK;
  }
}

}  // namespace

TMoveResult TMovingStack::CanMoveTo(const TUnitLocationFull& MULF, bool& Disrupt, bool CheckIfValid,
                                    const TMoveKeys& Keys) {
  // Both outputs are cleared before the check, so a refusal or a country left by the previous
  // query can't be taken for this one's. The query runs on every mouse move, so this matters on
  // each call.
  Disrupt = false;
  ErrorCountry = nullptr;
  TLegality check(*this, MULF, CheckIfValid, Keys);
  return check.Run(Disrupt);
}

}  // namespace veltrana

namespace veltrana {

bool FactoryHasSetupPlace(const TMovingStack& Stack) {
  const TUnitStackTable& stacks = *UnitStacks(CurrentSession()).UnitStackTable;
  // Tries every hex of the table and stops at the first that allows both the set-up and the
  // stacking. The cheaper way out is therefore a stack that has a place; one without is tested
  // against the whole map.
  for (std::int32_t column = 0; column < TUnitStackTable::kColumns; ++column) {
    for (std::int32_t row = 0; row < TUnitStackTable::kRows; ++row) {
      if (Stack.CanSetup(column, row) != TMoveResult::mvOK) continue;
      if (Stack.CanStack(*stacks.GetItem(column, row), false, nullptr, false, false,
                         TSides::sdNone) == TMoveResult::mvOK) {
        return true;
      }
    }
  }
  return false;
}

bool CheckFactorySetupPlaces(Session& session, TMovingStack& Stack) {
  TUnit* factory = nullptr;
  // Only the first factory in the stack is looked at. The answer is true only when it was lost,
  // which tells the caller that the stack has changed.
  for (std::int32_t i = 0; i < Stack.Count() && factory == nullptr; ++i) {
    TUnit* unit = Stack.GetItem(i);
    if (unit != nullptr && unit->UnitType() == TUnitType::utFactory) factory = unit;
  }
  if (factory == nullptr || FactoryHasSetupPlace(Stack)) return false;
  LoseUnplaceableFactory(session, Stack, *factory);
  return true;
}

void LoseUnplaceableFactory(Session& session, TMovingStack& Stack, TUnit& Factory) {
  // Once: the factory leaves the stack as it is lost.
  if (!Stack.UnitInStack(&Factory)) return;
  ShowInformativeMessage(
      session, "FactoryNoSetupPlace",
      "There is no place available for the factory to be set up.  It has been destroyed.");
  // Taken out of the stack before it is destroyed, so the stack holds no destroyed unit and a
  // second call for the same factory stops at the test above.
  Stack.DeleteUnitObject(&Factory);
  Factory.MoveToDestroyStack("  No city available.", true, true);
}

}  // namespace veltrana

namespace veltrana {

namespace {

// Searches by ID and gives an empty name for an area that is not found, so callers need no test of
// their own.
std::string SeaAreaName(const Session& session, std::int32_t ID) {
  if (!session.seaAreas) return {};
  for (std::int32_t i = 0; i < session.seaAreas->Count(); ++i) {
    const TSeaArea* area = session.seaAreas->GetItem(i);
    if (area != nullptr && area->ID == ID) return area->Name();
  }
  return {};
}

}  // namespace

TMoveMessageFacts MoveMessageFactsFor(const Session& session, const TMovingStack& Stack,
                                      const TUnitLocationFull& Dest, TMoveResult Res) {
  // Collects what the wording of a refusal may need, so the text can be made without going back to
  // the game. Facts that can't be had, for want of a game, a map or a unit, keep their defaults.
  TMoveMessageFacts f;
  const TKROVGame* game = session.Game();
  if (game != nullptr) {
    f.Phase = game->Phase();
    f.VichySubPhase = game->VichySubPhase;
    const TMajorCountry* local = game->LocalMajorPower();
    f.LocalMajorPowerUSSR =
        session.countries != nullptr && session.countries->Is(local, TMajorCountries::mcUSSR);
  }
  f.AirSubPhase = AirSubPhaseNow(session);
  f.Scenario = session.setup.scenario;
  f.ScenarioName = std::string(session.setup.currentScenario.Name);
  f.NavalUnitsMovingPossible = NavalUnitsMovingPossible(session);
  f.CarrierPlanesRule = OptionOn(session, TOptionalRule::CarrierPlanes);
  // Sea is judged by the terrain of the hex, not by the destination's AtSea flag, and a place off
  // the map counts as not at sea.
  f.DestinationAtSea = session.map != nullptr && TMap::LegalHex(Dest.Column, Dest.Row) &&
                       session.map->GetTerrain(Dest.Column, Dest.Row) == TTerrainTypes::teSea;
  f.SeaAreaName = SeaAreaName(session, Dest.SeaAreaID);
  f.PickUpAtSea = Stack.PickUpPoint.AtSea;
  f.PickUpSeaAreaName = SeaAreaName(session, Stack.PickUpPoint.SeaAreaID);
  f.PickUpHex = {static_cast<std::int16_t>(Stack.PickUpPoint.Column),
                 static_cast<std::int16_t>(Stack.PickUpPoint.Row)};
  if (Res == TMoveResult::mvCombatSeaArea) {
    f.CombatSeaAreaName =
        SeaAreaName(session, CurrNavalCombatSeaArea(session));
  }
  // Set only if the last check noted a country, since CanMoveTo clears it at the start. This has
  // to be read before another query is made on the stack.
  if (Stack.ErrorCountry != nullptr) f.ErrorCountryName = Stack.ErrorCountry->Name();
  f.StackHasAirUnit = Stack.HasAirUnit();
  const TUnit* first = Stack.FirstMovingUnit();
  if (first != nullptr) {
    if (const TGovernedArea* country = first->CountryObject()) f.UnitCountryName = country->Name();
    const std::uint16_t group = first->SetupGroupIndex();
    // Group numbers start at 1, so the caption of group 1 is at index 0. A unit without a group,
    // or with one beyond the captions, leaves the name empty.
    if (session.setupGroups != nullptr && group >= 1 &&
        group <= session.setupGroups->SetupGroupCaptions.size()) {
      f.SetupGroupName = session.setupGroups->SetupGroupCaptions[group - 1u];
    }
  }
  // These lists and examples take a search to produce, so each is gathered only for the result
  // whose message uses it.
  switch (Res) {
    case TMoveResult::mvNotClosest:
      f.ClosestLegalHexes = RelocationHexes(session);
      break;
    case TMoveResult::mvSetupPartisan:
      if (f.Phase != TPhase::pReinforcement && first != nullptr) {
        f.PartisanSetupHexes =
            PartisanSetupRoom(const_cast<Session&>(session), 2, first->Country(), first->Move())
                .Hexes;
      }
      break;
    case TMoveResult::mvReinforcementOffCity:
      // A search that finds no hex answers with the no-hex value, and the text then stays empty.
      if (const TSmallPoint hex = OffCityExampleHex(session, Stack); !(hex == kNoHex)) {
        f.OffCityExampleHexText = HexLocationText(hex);
      }
      break;
    default:
      break;
  }
  return f;
}

}  // namespace veltrana
