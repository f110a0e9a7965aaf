/*
 * Runs a label-correcting search over ports and sea areas for one moving stack and leaves the
 * result in the stack's naval hex list. SetNavalMoveValues sets the limits, empties the list and
 * starts TNavalSearch, whose Run seeds the list with the starting place. For each record taken up,
 * BuildPossibles queues the neighbours and NewDest tests the step, then adds a record or improves
 * the one already there. Each record carries two labels, Direct and Avoid, and an improvement to
 * either puts it back in line for expansion. Answers about sea areas and ports are remembered for
 * the length of one search. At the end the start may be dropped, and stacks that have to reach a
 * port lose the records not marked with PortFound.
 */
#include "movement/naval_move_values.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "countries/country_state.h"
#include "countries/governed_area.h"
#include "countries/major_country.h"
#include "countries/trace_passages.h"
#include "countries/us_entry_options.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "movement/land_move_values.h"
#include "movement/move_search_scratch.h"
#include "units/moving_stack.h"
#include "units/unit_location_text.h"
#include "units/naval_unit.h"
#include "units/unit.h"
#include "units/unit_stack.h"
#include "units/unit_stacks.h"
#include "world/hex_grid.h"
#include "world/map.h"
#include "world/named_places.h"
#include "world/sea_area.h"

namespace veltrana {

namespace {

using enum TUnitType;

// Row by row index of a hex: with y = 2 and x = 5 it is 2 * kMapColumns + 5. It needs a hex on the
// map, since a negative coordinate would turn into a huge unsigned index into Stamp and Facts.
std::size_t HexCell(TSmallPoint Hex) {
  return static_cast<std::size_t>(Hex.y) * kMapColumns + static_cast<std::size_t>(Hex.x);
}

// What the search finds out about a sea area once (whatever the path).
enum : std::uint8_t {
  // Keeps "looked at, nothing found" apart from the zero that Prepare fills in, so a quiet sea
  // area is not examined again.
  kSeaKnown = 1 << 0,
  kSeaIntercept = 1 << 1,  // the enemy can intercept the stack there
  kSeaExtraPoint = 1 << 2,  // "In the presence of the enemy" costs a point to enter
};

// What it finds out about a port once (TMoveSearchScratch::Facts).
enum : std::uint8_t {
  kPortKnown = 1 << 0,
  kPortOpen = 1 << 1,  // the port's own tests pass (all but the passage from the sea area)
};

// A combat unit for "In the presence of the enemy".
bool PresenceCombatUnit(const TUnit& U, bool AirGrounded) {
  switch (U.UnitType()) {
    case utCarrier:
    case utLightCarrier:
    case utASWCarrier:
      // A carrier counts by what it transports; with nothing aboard it is no combat unit here.
      return U.TransportingTotal() > 0;
    case utBattleship:
    case utCruiser:
    case utLightCruiser:
    case utAuxiliaryCruiser:
    case utASWEscort:
      return true;
    default:
      // Planes count on their own only while they can fly and are not aboard a transport.
      return !AirGrounded && U.IsAirUnit() && !U.AboardTransport();
  }
}

// A US warship: a naval unit other than the transport kinds.
bool Warship(const TUnit& U) {
  // Listing the transport kinds makes a naval type that is not named here a warship by default.
  switch (U.UnitType()) {
    case utNavalTransport:
    case utNavalSupply:
    case utLiner:
    case utConvoy:
      return false;
    default:
      return U.IsNavalUnit();
  }
}

// The part of a record that the expansion of its neighbours reads.
struct TFrom {
  TSmallPoint Hex;
  bool AtSea = false;
  std::uint8_t SeaArea = 0;
  std::int32_t DirectMP = 0;
  std::int32_t DirectRange = 0;
  std::int32_t AvoidMP = 0;
  std::int32_t AvoidRange = 0;
  // In_Enemy_ZOC of the record: the place itself is a sea area where the stack can be intercepted.
  bool Intercept = false;
  // ValidMove of the record: a path that avoids interception has reached it, so AvoidMP and
  // AvoidRange have meaning.
  bool Avoids = false;
};

// A place waiting to be looked at from the current record.
struct TDest {
  TSmallPoint Hex;
  // Ports are queued with 0 here, which is not a sea area id for them.
  std::uint8_t SeaArea = 0;  // of a sea-area box
};

// One search for one stack. It writes straight into the stack's own list, so the stack must have
// one, and the object serves a single Run.
class TNavalSearch {
 public:
  TNavalSearch(Session& InSession, TMovingStack& InStack)
      : session(InSession),
        game(*InSession.Game()),
        map(*InSession.map),
        countries(*InSession.countries),
        seaAreas(*InSession.seaAreas),
        stacks(*InSession.unitStacks->UnitStackTable),
        stack(InStack),
        list(*InStack.NavalHexList()),
        work(MoveSearchScratch(InSession)),
        scan(InStack) {}

  void Run();

 private:
  void Prepare();
  TSeaArea* SeaAreaOf(std::uint8_t ID) const;
  void BuildPossibles(const TUnitLocationFull& L);
  void AddSA(std::uint8_t ID);
  void NewDest(const TFrom& C, const TDest& D, bool Port);
  bool StepAllowed(const TFrom& C, const TDest& D, bool Port, bool& MustStop);
  std::uint8_t SeaFacts(std::uint8_t ID);
  bool EnemyPresence(const TSeaArea& Area) const;
  bool PortOpen(TSmallPoint Hex);
  bool PortOwnTests(TSmallPoint Hex);
  bool PreEntryBarred(const TUnit& U, TSmallPoint Hex, const TGovernedArea* Country) const;
  void MarkPathToPort(std::int32_t Index);
  // Pulls the cursor back to an improved record that it has already passed. With the cursor at 7,
  // an improvement to record 3 makes 3 the next one looked at, while one to record 9 changes
  // nothing.
  void Flag(std::int32_t Index) {
    if (Index < nextExpansion) nextExpansion = Index;
  }
  static TFrom FromOf(const TNavalHexRecord& R);

  Session& session;
  const TKROVGame& game;
  TMap& map;
  const CountryState& countries;
  const TSeaAreaTable& seaAreas;
  const TUnitStackTable& stacks;
  TMovingStack& stack;
  TNavalHexRecordList& list;
  TMoveSearchScratch& work;
  // Built once from the moving stack and used for the stacking test of each port examined.
  TStackingScan scan;

  TSides side = TSides::sdNone;
  std::int32_t maxMove = 0;
  std::int32_t maxRange = 0;
  std::vector<TMajorCountry*> powers;
  bool subGroup = false;
  bool mustReachPort = false;
  bool nearestPortOnly = false;
  // Lowest DirectMP of a port marked so far, used with nearestPortOnly. The initial 1000 lies
  // above the 255 that a stored DirectMP can hold, so the first port found always replaces it.
  std::int32_t best = 1000;
  bool overrun = false;
  bool presenceRule = false;
  bool guadalcanal = false;
  TUnitLocationFull start;
  TSeaPassagePlaces places;
  TSmallPoint honolulu = kNoHex;
  TSmallPoint pagoPago = kNoHex;
  TSmallPoint guam = kNoHex;
  std::array<std::uint8_t, 256> seaFacts{};
  std::vector<TDest> seaWork;
  std::vector<TDest> portWork;
  // No record before this index waits for expansion.
  std::int32_t nextExpansion = 0;
  // Records visited by the current walk in MarkPathToPort, kept as a member so its storage is
  // reused.
  std::vector<std::int32_t> walked;
};

// Copies the values out, so the expansion of a place goes on reading what the record held when it
// was taken up, even while NewDest adds to the list or changes it.
TFrom TNavalSearch::FromOf(const TNavalHexRecord& R) {
  TFrom f;
  f.Hex = {static_cast<std::int16_t>(R.X), static_cast<std::int16_t>(R.Y)};
  f.AtSea = R.HexFull.AtSea;
  f.SeaArea = R.HexFull.SeaAreaID;
  f.DirectMP = R.DirectMP;
  f.DirectRange = R.DirectRange;
  f.AvoidMP = R.AvoidMP;
  f.AvoidRange = R.AvoidRange;
  f.Intercept = R.In_Enemy_ZOC;
  f.Avoids = R.ValidMove;
  return f;
}

TSeaArea* TNavalSearch::SeaAreaOf(std::uint8_t ID) const {
  return ID < seaAreas.Count() ? seaAreas.GetItem(ID) : nullptr;
}

// Reads the stack and the game state once, before any step is tested. MaxNavalMovement and
// MaxNavalRange must already be set on the stack, because the limits are taken from there.
void TNavalSearch::Prepare() {
  side = stack.Side();
  maxMove = stack.MaxNavalMovement;
  maxRange = stack.MaxNavalRange;
  MajorPowersOfStack(countries, stack, powers);
  subGroup = stack.SubGroup();
  const bool digression = game.DigressionInProgress;
  const auto kind = static_cast<TDigression>(game.CurrentDigression);
  const bool interception = digression && kind == TDigression::digNavalInterception;
  overrun = digression && kind == TDigression::digOverrun;
  const bool frogmen = stack.HasUnit([](const TUnit& u) { return u.UnitType() == utFrogmen; });
  if (overrun || (digression && kind == TDigression::digNavalCombatAbort)) {
    mustReachPort = true;
  } else {
    // Frogmen need a port in any case. Another stack needs one here only during an interception,
    // if it started at sea and NavalStackMovingPossible says no.
    mustReachPort = frogmen || (stack.StartedAtSea && !NavalStackMovingPossible(session) &&
                                (interception || frogmen));
  }
  nearestPortOnly = game.Phase() == TPhase::pVichy &&
                    game.VichySubPhase == TVichySubPhase::vspMoveNonFrenchNaval;
  best = 1000;
  // An interception is worked out from where the stack has got to, other moves from where it was
  // picked up.
  start = interception ? stack.NewLocation : stack.PickUpPoint;
  // The extra point concerns stacks that set out from port in the naval movement phase, and not a
  // sub group.
  presenceRule = OptionOn(session, TOptionalRule::InThePresenceOfTheEnemy) &&
                 game.Phase() == TPhase::pNavalMovement && !stack.StartedAtSea && !subGroup;
  guadalcanal = session.setup.scenario == TScenarioType::scGuadalcanal;
  places = SeaPassagePlaces(session);
  if (const TNamedPlaces* named = map.NamedPlaces.get()) {
    honolulu = named->Of("Honolulu");
    pagoPago = named->Of("Pago Pago");
    guam = named->Of("Guam");
  }
  seaFacts.fill(0);
  // One cell for each hex of the map, the layout that HexCell indexes.
  work.Begin(static_cast<std::size_t>(kMapColumns) * kMapRows);
  seaWork.clear();
  portWork.clear();
  nextExpansion = 0;
}

// Queues a sea area under the box zero of the stack's side, which is also its key in the list. An
// area already queued is skipped, as is one that is not a legal sea area, except in the
// Guadalcanal scenario.
void TNavalSearch::AddSA(std::uint8_t ID) {
  const TSeaArea* area = SeaAreaOf(ID);
  if (area == nullptr || !(guadalcanal || area->LegalSeaArea)) return;
  const TSmallPoint box = area->BoxZero(side);
  for (const TDest& d : seaWork) {
    if (d.Hex == box) return;
  }
  seaWork.push_back({box, ID});
}

// Fills seaWork and portWork with the neighbours of a place; whether the step is allowed is left
// to NewDest. From a port only sea areas are queued, so going from port to port takes at least two
// steps.
void TNavalSearch::BuildPossibles(const TUnitLocationFull& L) {
  if (L.AtSea) {
    TSeaArea* area = SeaAreaOf(L.SeaAreaID);
    if (area == nullptr) return;
    const TAdjacentSeaAreaTable& adjacent = area->AdjacentSeaAreas();
    for (std::int32_t i = 0; i < adjacent.Count(); ++i) AddSA(adjacent.GetItem(i));
    TAdjacentPortTable& ports = area->AdjacentPorts();
    for (std::int32_t i = 0; i < ports.Count(); ++i) {
      const TSmallPoint port = ports.GetItem(i);
      // A port that is iced in is not offered as a destination.
      if (!map.GetWeatherIcedIn(port.x, port.y)) portWork.push_back({port, 0});
    }
    return;
  }
  // The sea areas beside a hex, by id.
  const TSeaAreaSet beside = map.GetAdjacentSeaAreas(L.Column, L.Row);
  for (std::size_t id = 0; id < beside.size(); ++id) {
    if (beside.test(id)) AddSA(static_cast<std::uint8_t>(id));
  }
}

// Works in two passes: first it looks for an enemy combat unit that was not surprised, then for a
// friendly one that cancels its effect. An area without units costs nothing extra.
bool TNavalSearch::EnemyPresence(const TSeaArea& Area) const {
  const TUnitStack* here = Area.SeaStack();
  if (here == nullptr || here->Count() == 0) return false;
  const TWeatherTypes weather = Area.SeaAreaWeather();
  // In a storm or blizzard planes do not count for either side.
  const bool grounded = weather == TWeatherTypes::wStorm || weather == TWeatherTypes::wBlizzard;
  bool enemy = false;
  for (std::int32_t i = 0; i < stack.Count() && !enemy; ++i) {
    const TUnit* u = stack.GetItem(i);
    if (u == nullptr || u->AboardTransport()) continue;
    for (std::int32_t j = 0; j < here->Count() && !enemy; ++j) {
      const TUnit* e = here->GetItem(j);
      enemy = e != nullptr && u->EnemyNavalCombatUnit(*e) && PresenceCombatUnit(*e, grounded) &&
              !e->Surprised_By(*u);
    }
  }
  if (!enemy) return false;
  for (std::int32_t i = 0; i < stack.Count(); ++i) {
    const TUnit* u = stack.GetItem(i);
    if (u == nullptr) continue;
    for (std::int32_t j = 0; j < here->Count(); ++j) {
      const TUnit* f = here->GetItem(j);
      // A friendly unit that has already moved this impulse does not cancel the enemy's presence.
      if (f != nullptr && u->FriendlyUnit(*f) && PresenceCombatUnit(*f, grounded) &&
          !f->MovedThisImpulse()) {
        return false;
      }
    }
  }
  return true;
}

// Answers from seaFacts after the first question. An area that is both open to interception and
// held by the enemy gives all three bits; one with neither gives kSeaKnown alone. The index is a
// byte, so it always fits the 256 entries.
std::uint8_t TNavalSearch::SeaFacts(std::uint8_t ID) {
  std::uint8_t& facts = seaFacts[ID];
  if (facts & kSeaKnown) return facts;
  facts = kSeaKnown;
  if (stack.EnemyCanInterceptInSeaArea(ID)) facts |= kSeaIntercept;
  const TSeaArea* area = SeaAreaOf(ID);
  if (presenceRule && area != nullptr && EnemyPresence(*area)) facts |= kSeaExtraPoint;
  return facts;
}

// Tells whether entry options not yet taken keep one unit out of a port. The tests go from single
// places to whole countries, and the first that applies decides.
bool TNavalSearch::PreEntryBarred(const TUnit& U, TSmallPoint Hex,
                                  const TGovernedArea* Country) const {
  const auto placeIs = [Hex](TSmallPoint Place) { return Place != kNoHex && Place == Hex; };
  TUSEntryOptions& options = USEntryOptions(session);
  if ((placeIs(honolulu) || placeIs(pagoPago)) && Warship(U) &&
      countries.Is(U.ControllingMajorPower(), TMajorCountries::mcUnitedStates) &&
      !options.OptionChosen(TUSEntryOption::useRelocate)) {
    return true;
  }
  // The limits that follow bind Allied units alone.
  if (U.Side() != TSides::sdAllied) return false;
  if (!U.IsLandUnit()) {
    const TUnit* carrier = U.AboardTransport() ? U.TransportedByWhom() : nullptr;
    // Of these, land units and planes are held back. Ships pass, and so do planes aboard a carrier
    // type, which come in with their ship.
    if (!U.IsAirUnit() || (carrier != nullptr && IsCarrierType(carrier->UnitType()))) return false;
  }
  if (Country == nullptr) return false;
  // The country's own units may enter without the option.
  if (countries.Is(Country, TNamedCountry::ncNetherlandsEastIndies) &&
      !countries.Is(U.CountryObject(), TNamedCountry::ncNetherlandsEastIndies) &&
      !options.OptionTaken(TUSEntryOption::useReinforceNEI)) {
    return true;
  }
  const bool commonwealthPacific =
      Country->IsTerritory() && Country->Pacific &&
      countries.Is(Country->ControllingMajorPower(), TMajorCountries::mcCommonwealth);
  if ((countries.Is(Country, TNamedCountry::ncHongKong) || commonwealthPacific) &&
      !options.OptionTaken(TUSEntryOption::useReinforcePacific)) {
    return true;
  }
  if (placeIs(guam) && !options.OptionTaken(TUSEntryOption::useReinforceGuam)) return true;
  if (countries.Is(Country, TNamedCountry::ncPhilippines) &&
      !options.OptionTaken(TUSEntryOption::useReinforcePhilippines)) {
    // Units picked up from a land hex in the Philippines may land there again without the option.
    const bool pickedUpThere =
        stack.PickUpPoint.OnMap && !stack.PickUpPoint.AtSea &&
        countries.Is(map.GetHexCountry(stack.PickUpPoint.Column, stack.PickUpPoint.Row),
                     TNamedCountry::ncPhilippines);
    return !pickedUpThere;
  }
  return false;
}

// The tests of a port that do not depend on the sea area it is entered
// from, in the order the step asks them.
bool TNavalSearch::PortOwnTests(TSmallPoint Hex) {
  // An overrun stack has to leave, so its starting port is no destination.
  if (overrun && Hex.x == start.Column && Hex.y == start.Row) return false;
  const std::uint8_t countryID = map.GetHexCountryID(Hex.x, Hex.y);
  if (countryID >= session.setup.legalCountries.size() ||
      !session.setup.legalCountries.test(countryID)) {
    return false;
  }
  if (stack.HasUnit([Hex](const TUnit& u) { return u.NeutralProhibitedHex(Hex.x, Hex.y); }))
    return false;
  if (!stack.CanMoveToCountry(map.GetHexFTCCountry(Hex.x, Hex.y))) return false;
  const TGovernedArea* country = map.GetHexCountry(Hex.x, Hex.y);
  // In the naval movement phase this second country test applies only if the stack was loaded in
  // port; in other phases it always applies.
  if (country != nullptr && country->ControllingMajorPower() != nullptr &&
      (game.Phase() != TPhase::pNavalMovement || stack.LoadedInPort) &&
      !stack.CanMoveToCountry(country->FTCCountry())) {
    return false;
  }
  for (std::int32_t i = 0; i < stack.Count(); ++i) {
    const TUnit* u = stack.GetItem(i);
    if (u != nullptr && PreEntryBarred(*u, Hex, country)) return false;
  }
  const TMajorCountry* holder = map.GetHexControlMajorCountry(Hex.x, Hex.y);
  // A port that no major power controls is closed, like one held by another side.
  if (holder == nullptr || holder->Side() != side) return false;
  const TMapStack& target = *stacks.GetItem(Hex.x, Hex.y);
  if (stack.EnemyStack(target)) return false;
  // Only mvStackingNoCoop closes the port. Other results of CanStack leave it open at this point.
  if (scan.CanStack(target, false, nullptr, false, false, TSides::sdNone) ==
      TMoveResult::mvStackingNoCoop) {
    return false;
  }
  const TNeutralityPactPairs& pacts = GameNeutralityPacts(session);
  for (const TMajorCountry* p : powers) {
    if (HexViolatesPact(session, *p, Hex, pacts)) return false;
  }
  if (!powers.empty() &&
      (map.GetHexControl(Hex.x, Hex.y) == nullptr || stack.Stack_Neutral_Hex(Hex))) {
    return false;
  }
  return true;
}

// The stamp tells whether the cell was filled by this search. A cell with another number is stale
// and is worked out anew, so the scratch need not be cleared between searches.
bool TNavalSearch::PortOpen(TSmallPoint Hex) {
  const std::size_t cell = HexCell(Hex);
  if (work.Stamp[cell] != work.Search) {
    work.Stamp[cell] = work.Search;
    work.Facts[cell] = static_cast<std::uint8_t>(kPortKnown | (PortOwnTests(Hex) ? kPortOpen : 0));
  }
  return (work.Facts[cell] & kPortOpen) != 0;
}

// Chooses the passage test by the kind of step: port to sea, sea to sea, or sea to port. Each
// major power in the stack must be let through, so one refusal bars the whole stack.
bool TNavalSearch::StepAllowed(const TFrom& C, const TDest& D, bool Port, bool& MustStop) {
  MustStop = false;
  if (!C.AtSea) {
    for (const TMajorCountry* p : powers) {
      if (!CanMoveBetweenPortSeaArea(session, places, *p, C.Hex, D.SeaArea)) return false;
    }
    return true;
  }
  if (!Port) {
    for (const TMajorCountry* p : powers) {
      if (!CanMoveBetweenSeaAreas(session, places, *p, C.SeaArea, D.SeaArea, subGroup))
        return false;
    }
    return true;
  }
  // The remembered port tests come first, so the passage is not worked out for a closed port.
  if (!PortOpen(D.Hex)) return false;
  for (const TMajorCountry* p : powers) {
    bool stop = false;
    if (!CanMoveTwixtSeaAndPort(session, places, *p, C.SeaArea, D.Hex, subGroup, stop))
      return false;
    // One power that has to stop makes the whole stack stop.
    MustStop = MustStop || stop;
  }
  return true;
}

// Walks the DirectLast links from a port back to the start and sets PortFound on the way, so Run
// keeps the sea areas that lead to the port. NewDest calls it again when a port improves, since
// the path may then be another one.
void TNavalSearch::MarkPathToPort(std::int32_t Index) {
  const TNavalHexRecord& port = list.GetItemData(Index);
  if (nearestPortOnly) {
    // Ports equal to the best are marked too: with best at 3, a port at 3 is walked and one at 4
    // is left.
    if (port.DirectMP > best) return;
    best = port.DirectMP;
  }
  walked.clear();
  std::int32_t at = Index;
  // Ends the walk at a record already visited or at a link that the list does not hold, so it
  // cannot go round forever.
  while (at >= 0 && std::find(walked.begin(), walked.end(), at) == walked.end()) {
    walked.push_back(at);
    TNavalHexRecord& r = list.GetItemData(at);
    r.PortFound = true;
    if (r.DirectLast == kNoHex) break;
    at = -1;
    TNavalHexRecord* last = nullptr;
    list.SearchForData(r.DirectLast.x, r.DirectLast.y, at, last);
  }
}

// Tests one step and enters it in the list. The two labels are judged separately, so a step can
// improve the path that avoids interception while the direct one stays, or the other way round.
void TNavalSearch::NewDest(const TFrom& C, const TDest& D, bool Port) {
  const std::int32_t newMP = C.DirectMP + 1;
  const std::int32_t newRange = C.DirectRange + 1;
  if (newMP > maxMove || newRange > maxRange || (nearestPortOnly && newRange > best)) return;
  bool mustStop = false;
  if (!StepAllowed(C, D, Port, mustStop)) return;
  bool intercept = false;
  std::int32_t extra = 0;
  if (!Port) {
    const std::uint8_t facts = SeaFacts(D.SeaArea);
    intercept = (facts & kSeaIntercept) != 0;
    extra = (facts & kSeaExtraPoint) ? 1 : 0;
  }
  const std::int32_t stepMP = newMP + extra;
  // An area open to interception can end an avoiding path but not carry it on: its own record may
  // have ValidMove, yet nothing reached from it inherits that.
  const bool fromAvoids = !C.Intercept && C.Avoids;
  const std::int32_t avoidMP = C.AvoidMP + extra + 1;
  const std::int32_t avoidRange = C.AvoidRange + 1;
  // Caps values at what the fields hold. A plain cast would wrap, turning 300 into 44 and making a
  // long path look cheap.
  const auto byte = [](std::int32_t v) { return static_cast<std::uint8_t>(std::min(v, 255)); };
  const auto word = [](std::int32_t v) { return static_cast<std::uint16_t>(std::min(v, 65535)); };

  std::int32_t index = -1;
  TNavalHexRecord* r = nullptr;
  if (list.SearchForData(D.Hex.x, D.Hex.y, index, r)) {
    if (stepMP < r->DirectMP) {
      r->DirectMP = byte(stepMP);
      r->DirectRange = word(newRange);
      r->DirectLast = C.Hex;
      r->NeedsExpansion = true;
      Flag(index);
      if (mustReachPort && Port) MarkPathToPort(index);
    }
    r = &list.GetItemData(index);
    bool avoid = false;
    if (!r->ValidMove) {
      // The same limits as for a new record, written before the step is added: with AvoidMP 3,
      // extra 1 and maxMove 5, 4 < 5 holds and the stored cost is 5.
      avoid = fromAvoids && C.AvoidMP + extra < maxMove && C.AvoidRange < maxRange;
    } else {
      // A replacement must cost fewer points and no more range. Against 4 points and range 4, a
      // path of 3 and 4 wins, while 3 and 5 or 4 and 3 do not.
      avoid = fromAvoids && avoidMP < r->AvoidMP && r->AvoidRange >= avoidRange;
    }
    if (avoid) {
      r->ValidMove = true;
      r->AvoidMP = byte(avoidMP);
      r->AvoidRange = word(avoidRange);
      r->AvoidLast = C.Hex;
      r->NeedsExpansion = true;
      Flag(index);
      if (mustReachPort && Port) MarkPathToPort(index);
    }
    return;
  }
  TNavalHexRecord n;
  n.X = static_cast<std::uint16_t>(D.Hex.x);
  n.Y = static_cast<std::uint16_t>(D.Hex.y);
  n.HexFull = Port ? MapLocationFull(D.Hex) : seaAreas.SeaAreaLocation(D.SeaArea, 0, side);
  n.DirectMP = byte(stepMP);
  n.DirectRange = word(newRange);
  n.DirectLast = C.Hex;
  n.In_Enemy_ZOC = intercept;
  n.PortFound = Port;
  n.MustStopHere = mustStop;
  // A port where the stack must stop stays in the list as a destination, but no path goes on from
  // it.
  n.NeedsExpansion = !mustStop;
  if (fromAvoids && avoidMP <= maxMove && avoidRange <= maxRange) {
    n.ValidMove = true;
    n.AvoidMP = byte(avoidMP);
    n.AvoidRange = word(avoidRange);
    n.AvoidLast = C.Hex;
  } else {
    n.ValidMove = false;
    n.AvoidLast = kNoHex;
  }
  const std::int32_t at = list.Add(n);
  if (mustReachPort && Port) MarkPathToPort(at);
}

// Expands the start first, then whatever record the cursor finds, and afterwards removes places
// the stack may not end in.
void TNavalSearch::Run() {
  Prepare();
  TNavalHexRecord first;
  const TSmallPoint key = start.AtSea ? TSmallPoint{static_cast<std::int16_t>(start.RefCol),
                                                    static_cast<std::int16_t>(start.RefRow)}
                                      : TSmallPoint{static_cast<std::int16_t>(start.Column),
                                                    static_cast<std::int16_t>(start.Row)};
  first.X = static_cast<std::uint16_t>(key.x);
  first.Y = static_cast<std::uint16_t>(key.y);
  first.HexFull = start;
  // A stack already at sea starts with its section as points spent: from section 2 with a movement
  // of 5, three ordinary steps remain.
  first.DirectMP = stack.StartedAtSea ? start.Section : 0;
  first.AvoidMP = first.DirectMP;
  first.DirectLast = kNoHex;
  first.AvoidLast = kNoHex;
  // The start counts as avoiding interception; without this no avoiding path could begin.
  first.ValidMove = true;
  list.Add(first);

  TFrom current = FromOf(first);
  TUnitLocationFull from = start;
  while (true) {
    BuildPossibles(from);
    for (const TDest& d : seaWork) NewDest(current, d, false);
    seaWork.clear();
    for (const TDest& d : portWork) NewDest(current, d, true);
    portWork.clear();
    // The first record, in list order, that waits for expansion.
    const std::int32_t count = list.Count();
    while (nextExpansion < count) {
      const TNavalHexRecord& r = list.GetItemData(nextExpansion);
      if (r.NeedsExpansion && !r.MustStopHere) break;
      ++nextExpansion;
    }
    if (nextExpansion >= count) break;
    TNavalHexRecord& next = list.GetItemData(nextExpansion);
    // Cleared before the expansion, so that a later improvement can set it again.
    next.NeedsExpansion = false;
    current = FromOf(next);
    from = next.HexFull;
    ++nextExpansion;
  }

  if (list.Empty()) return;
  bool disrupt = false;
  // The list is unsorted and grows at its end, so index 0 is still the start. It goes if the stack
  // was at sea in section 0 or may not stay there.
  if ((stack.StartedAtSea && start.Section == 0) ||
      stack.CanMoveTo(start, disrupt, false, TMoveKeys{}) != TMoveResult::mvOK) {
    list.Delete(0);
  }
  if (mustReachPort) {
    // Runs backwards because a deletion shifts the records after it.
    for (std::int32_t i = list.Count() - 1; i >= 0; --i) {
      if (!list.GetItemData(i).PortFound) list.Delete(i);
    }
  }
}

}  // namespace

// The two limits are set even for a stack without a list, as callers may read them alone. An empty
// stack is left with an empty list.
void SetNavalMoveValues(TMovingStack& Stack) {
  TNavalHexRecordList* list = Stack.NavalHexList();
  Stack.MaxNavalMovement = Stack.NavalSeaAreaMovement();
  Stack.MaxNavalRange = Stack.NavalSeaAreaRange();
  if (list == nullptr) return;
  list->Clear();
  // Indices must stay put during the search: the cursor, Flag and the removal of the start all
  // rely on the order of adding.
  list->SetSorted(false);
  if (Stack.HasSurfaceAndSubs() || Stack.Count() == 0) return;
  TNavalSearch search(CurrentSession(), Stack);
  search.Run();
}

}  // namespace veltrana
