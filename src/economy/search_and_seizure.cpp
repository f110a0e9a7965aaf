/*
 * Collects the traded cargo that a power may stop at sea and shows it as a grid.
 * BuildSearchAndSeizureList walks the resources, the powers and the hexes of each route, and
 * merges what it finds into a TSASRecordList by sea area, owner and recipient. That list hangs on
 * the search-and-seizure phase object, so EnsureSearchAndSeizureList must have made it before the
 * form has records to show. TSearchAndSeizureForm asks for the list again on showing and on a
 * click, and relies on its order to match grid rows with records.
 */
#include "economy/search_and_seizure.h"

#include <algorithm>
#include <array>
#include <tuple>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/questions.h"
#include "game/session.h"
#include "phases/end_of_turn_phases.h"
#include "standins/help.h"
#include "units/unit.h"
#include "units/unit_filters_types.h"
#include "units/unit_stack.h"
#include "units/unit_stacks.h"
#include "world/game_res.h"
#include "world/map.h"
#include "world/map_sea_locator.h"
#include "world/sea_area.h"

namespace veltrana {

namespace {

using MC = TMajorCountries;

// Both the sort order in Add and the lookup in Search use this key, so two records are alike
// exactly when all three parts agree.
auto SasKey(const TSearchAndSeizureRec& r) { return std::tuple(r.SAID, r.ConvoyOwner, r.Recipient); }

enum class TSasCargo : std::uint8_t { NonOil, Oil, BuildPts };

// A class not named here falls to NonOil, so a new resource class is counted there unless it gets
// a case of its own.
TSasCargo SasCargoOf(const TGameRes& r) {
  switch (r.ClassKind()) {
    case TSiteClass::OilResource:
    case TSiteClass::SynthOilResource:
    case TSiteClass::OilPointResource:
      return TSasCargo::Oil;
    case TSiteClass::BuildResource:
    case TSiteClass::BuildPointResource:
      return TSasCargo::BuildPts;
    default:
      return TSasCargo::NonOil;
  }
}

// The count stops at 255, since one more would wrap the byte to 0 and CargoText would then leave
// the cargo out.
void SasCount(TSearchAndSeizureRec& rec, TSasCargo kind) {
  std::uint8_t& n = kind == TSasCargo::Oil ? rec.Oil : kind == TSasCargo::BuildPts ? rec.BuildPts : rec.NonOil;
  if (n < 255) ++n;
}

// A null stack gives false, so callers need no test of their own; the walk stops at the first unit
// that passes.
bool SasAnyUnit(const TUnitStack* stack, auto pass) {
  for (std::int32_t i = 0; stack != nullptr && i < stack->Count(); ++i) {
    const TUnit* U = stack->GetItem(i);
    if (U != nullptr && pass(*U)) return true;
  }
  return false;
}

// The dynamic_cast gives null both for an absent phase object and for one of another type; the
// list functions below pass that null on or do nothing.
TPhaseSearchAndSeizure* SasPhase(Session& session) {
  TKROVGame* game = session.Game();
  return game != nullptr ? dynamic_cast<TPhaseSearchAndSeizure*>(game->PhaseObject(TPhase::pSearchAndSeizure))
                         : nullptr;
}

// Shared by the searching and the escort test, so a ship that cannot search cannot escort either.
bool SasWarshipAtSea(const TUnit& U) {
  return U.OnMap && ufilter::IsWarshipType(U) && !U.AboardTransport() && !U.ReturningToBase();
}

}  // namespace

// upper_bound puts the new record behind one with an equal key and does not merge them, so a
// caller that wants one record per key calls Search first. The insertion may move other records,
// so pointers that Search gave earlier must not be used afterwards.
void TSASRecordList::Add(std::uint8_t SA_ID, std::uint8_t ConvoyOwner, std::uint8_t Receiver,
                         std::int32_t Resource, std::uint8_t NonOilIn, std::uint8_t OilIn,
                         std::uint8_t BuildPtsIn, TMajorCountrySet InterceptorsIn) {
  TSearchAndSeizureRec rec;
  rec.SAID = SA_ID;
  rec.ConvoyOwner = ConvoyOwner;
  rec.Recipient = Receiver;
  // A negative index leaves ResList empty while the counts are still taken as given.
  if (Resource >= 0) rec.ResList.push_back(Resource);
  rec.NonOil = NonOilIn;
  rec.Oil = OilIn;
  rec.BuildPts = BuildPtsIn;
  rec.Interceptors = InterceptorsIn;
  const auto at = std::upper_bound(records_.begin(), records_.end(), rec,
                                   [](const TSearchAndSeizureRec& a, const TSearchAndSeizureRec& b) {
                                     return SasKey(a) < SasKey(b);
                                   });
  records_.insert(at, std::move(rec));
}

// Gives a pointer into the vector itself, to be used before the next Add or Clear.
TSearchAndSeizureRec* TSASRecordList::Search(std::uint8_t SA_ID, std::uint8_t ConvoyOwner,
                                             std::uint8_t Receiver, std::int32_t& Index) {
  for (std::size_t i = 0; i < records_.size(); ++i) {
    if (SasKey(records_[i]) == std::tuple(SA_ID, ConvoyOwner, Receiver)) {
      Index = static_cast<std::int32_t>(i);
      return &records_[i];
    }
  }
  Index = -1;
  return nullptr;
}

// The unit is judged by its controlling major power; without one it matches no searcher.
bool IsSearchingWarshipOf(const TUnit& U, TMajorCountries Searcher) {
  const TMajorCountry* power = U.ControllingMajorPower();
  return SasWarshipAtSea(U) && power != nullptr && power->Value == Searcher;
}

bool IsSearchEscortAgainst(const TUnit& U, TMajorCountries Owner) {
  const TMajorCountry* power = U.ControllingMajorPower();
  return SasWarshipAtSea(U) && power != nullptr && power->Value == Owner;
}

// Without a map, countries or unit stacks the list stays empty and the result is 0. The same cargo
// can meet the same sea area several times, by several hexes or several powers, and the lookup in
// the innermost loop folds these into one record.
TMajorCountrySet BuildSearchAndSeizureList(Session& session, TSASRecordList& List) {
  List.Clear();
  TMajorCountrySet searching = 0;
  if (!session.map || !session.countries || !session.unitStacks) return 0;
  const TMapSeaLocator seas(*session.map);
  TGameResList& resources = session.map->FResourceList;
  for (std::int32_t i = 0; i < resources.Count(); ++i) {
    if (resources.GetDeleted(i)) continue;
    const TGameRes* r = resources.GetItem(i)->AsResource();
    // Owner and receiver are dereferenced below, so a site lacking either must be passed over
    // here.
    if (r == nullptr || r->Curr_Action() == TResourceAction::raUsed || r->Owner() == nullptr ||
        r->FSpecial != TGameResSpecial::resTrade || r->ReceivingTradeCountry == nullptr) {
      continue;
    }
    const TRouteHexList& route = r->Route();
    if (route.Empty() || !route.OverseasRoute(seas)) continue;
    const TMajorCountry* owner = r->Owner();
    const TMajorCountry* receiver = r->ReceivingTradeCountry;
    const std::int32_t from = route.DeparturePort(seas);
    std::int32_t to = route.ArrivalPort(seas);
    // Without an arrival port the walk runs to the end of the route. Otherwise it tests the hexes
    // strictly between the ports: ports at 2 and 6 give hexes 3, 4 and 5.
    if (to < 0) to = route.Count();
    const TSasCargo kind = SasCargoOf(*r);
    TMajorCountrySet resourceSearchers = 0;
    for (int mc = 0; mc < kMajorCountryCount; ++mc) {
      const TMajorCountry* M = session.countries->Major(static_cast<MC>(mc));
      if (M == nullptr || M->GetRelations(owner->ID) != TRelations::crNeutral ||
          M->GetRelations(receiver->ID) != TRelations::crWar) {
        continue;
      }
      for (std::int32_t h = from + 1; h < to; ++h) {
        const TRouteHex hex = route.GetItem(h);
        std::uint8_t sa = 0;
        // AtSea also fills sa, so the area number has a meaning only past this line.
        if (!seas.AtSea(hex.Column, hex.Row, sa)) continue;
        const TUnitStack* stack = session.unitStacks->SeaAreaStack(sa);
        // One escort of the owner keeps the searcher out of the area, however many warships the
        // searcher has there.
        if (!SasAnyUnit(stack, [&](const TUnit& U) { return IsSearchingWarshipOf(U, M->Value); }) ||
            SasAnyUnit(stack, [&](const TUnit& U) { return IsSearchEscortAgainst(U, owner->Value); })) {
          continue;
        }
        resourceSearchers |= MajorSetOf(M->Value);
        searching |= MajorSetOf(M->Value);
        std::int32_t index = -1;
        if (TSearchAndSeizureRec* rec = List.Search(sa, static_cast<std::uint8_t>(owner->Value),
                                                    static_cast<std::uint8_t>(receiver->Value), index)) {
          // A route with three hexes in one sea area meets the same record three times. The test
          // on the index counts its cargo once, while the power is still added below.
          if (std::find(rec->ResList.begin(), rec->ResList.end(), i) == rec->ResList.end()) {
            rec->ResList.push_back(i);
            SasCount(*rec, kind);
          }
          rec->Interceptors |= MajorSetOf(M->Value);
        } else {
          List.Add(sa, static_cast<std::uint8_t>(owner->Value), static_cast<std::uint8_t>(receiver->Value), i,
                   kind == TSasCargo::NonOil ? 1 : 0, kind == TSasCargo::Oil ? 1 : 0, kind == TSasCargo::BuildPts ? 1 : 0,
                   resourceSearchers);
        }
      }
    }
  }
  return searching;
}

TSASRecordList* SearchAndSeizureList(Session& session) {
  TPhaseSearchAndSeizure* phase = SasPhase(session);
  return phase != nullptr ? phase->SASRecords.get() : nullptr;
}

// A second call keeps the records already there, since a new list is made only in place of a null
// one.
TSASRecordList* EnsureSearchAndSeizureList(Session& session) {
  TPhaseSearchAndSeizure* phase = SasPhase(session);
  if (phase == nullptr) return nullptr;
  if (!phase->SASRecords) phase->SASRecords = std::make_unique<TSASRecordList>();
  return phase->SASRecords.get();
}

// Pointers got earlier from SearchAndSeizureList dangle after this.
void FreeSearchAndSeizureList(Session& session) {
  if (TPhaseSearchAndSeizure* phase = SasPhase(session)) phase->SASRecords.reset();
}

// --- The form --------------------------------------------------------------------------

TSearchAndSeizureForm::TSearchAndSeizureForm(Session& session) : session_(session) {}

// A kind with a count of 0 is left out together with its comma: 0 non-oil, 2 oil and 1 build point
// give "2 Oil, 1 BPs", and a record without cargo gives an empty text.
std::string TSearchAndSeizureForm::CargoText(const TSearchAndSeizureRec& Rec) {
  std::string text;
  const auto part = [&text](std::uint8_t n, const char* what) {
    if (n == 0) return;
    if (!text.empty()) text += ", ";
    text += std::to_string(n) + what;
  };
  part(Rec.NonOil, " Non-Oil");
  part(Rec.Oil, " Oil");
  part(Rec.BuildPts, " BPs");
  return text;
}

std::string TSearchAndSeizureForm::DecidersText(TMajorCountrySet Interceptors) {
  // Indexed by the numeric value of TMajorCountries, so the names must stay in the order of that
  // enumeration.
  static constexpr std::array<const char*, kMajorCountryCount> kShort{"Ge", "It", "Ja", "VF", "Ch",
                                                                    "CW", "Fr", "USA", "USSR"};
  std::string text;
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    if (InMajorSet(Interceptors, static_cast<MC>(mc))) {
      text += kShort[static_cast<std::size_t>(mc)];
      text += ' ';
    }
  }
  return text;
}

// Rows is rebuilt from nothing, so showing the form again does not pile rows up. The header takes
// row 0 and record i stands in row i + 1, which GridClick undoes.
void TSearchAndSeizureForm::FormShow() {
  namespace t = search_and_seizure_texts;
  Rows.clear();
  Rows.emplace_back(std::begin(t::kHeaders), std::end(t::kHeaders));
  const auto powerName = [this](std::uint8_t mc) -> std::string {
    const TMajorCountry* power =
        session_.countries && mc < kMajorCountryCount ? session_.countries->Major(static_cast<MC>(mc)) : nullptr;
    return power != nullptr ? power->Name() : std::string();
  };
  if (const TSASRecordList* list = SearchAndSeizureList(session_)) {
    for (const TSearchAndSeizureRec& rec : list->Records()) {
      const TSeaArea* area = session_.seaAreas ? session_.seaAreas->GetItem(rec.SAID) : nullptr;
      Rows.push_back({area != nullptr ? area->ShortName : std::string(), powerName(rec.ConvoyOwner),
                      CargoText(rec), powerName(rec.Recipient), DecidersText(rec.Interceptors)});
    }
  }
  const TKROVGame* game = session_.Game();
  ExecuteVisible = game != nullptr && game->LocalDeciding;
  const TMajorCountry* local = game != nullptr ? game->LocalMajorPower() : nullptr;
  // The powers still to decide, less the local one: if powers 5 and 7 must decide and 5 is local,
  // 7 remains and the button shows. With no local power the whole set counts.
  const TMajorCountrySet others = game == nullptr ? 0
                                  : local == nullptr
                                      ? game->NeedToDecideMajorPowers
                                      : static_cast<TMajorCountrySet>(game->NeedToDecideMajorPowers &
                                                                      ~MajorSetOf(local->Value));
  NextMPVisible = others != 0;
  SelectedSeaAreaIndex = 0;
  Notify();
}

void TSearchAndSeizureForm::GridClick(int Row) {
  const TSASRecordList* list = SearchAndSeizureList(session_);
  // Row 0 is the header: with three records rows 1 to 3 pass, and row 3 selects index 2.
  if (list == nullptr || Row < 1 || Row > list->Count()) return;
  SelectedSeaAreaIndex = Row - 1;
  const TSearchAndSeizureRec& rec = list->GetItem(SelectedSeaAreaIndex);
  const TSeaArea* area = session_.seaAreas ? session_.seaAreas->GetItem(rec.SAID) : nullptr;
  const TMajorCountry* recipient =
      session_.countries && rec.Recipient < kMajorCountryCount
          ? session_.countries->Major(static_cast<MC>(rec.Recipient))
          : nullptr;
  if (area != nullptr) {
    // A recipient that cannot be found is treated like one that is not Allied; without a sea area
    // the former centre stays.
    CenterHex = recipient != nullptr && recipient->Side() == TSides::sdAllied ? area->AlliedBoxZero()
                                                                             : area->AxisBoxZero();
  }
  Notify();
}

void TSearchAndSeizureForm::ExecuteSSButClick() {
  ShowInformativeMessage(session_, kIncompleteId, search_and_seizure_texts::kIncomplete);
  Close();
}

void TSearchAndSeizureForm::HelpButClick() {
  ShowHelpMessage(session_, "DialogHelpTexts", 130);
}

}  // namespace veltrana
