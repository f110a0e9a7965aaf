/*
 * Models the dialog in which the local power spends oil on its disorganised units, from gathering
 * the sources to the records sent when it goes. InitializeTables collects and sorts the sources
 * into OilLocations, then lists the units with indexes into that table, so it must not be
 * reordered while UnitsToOil stands. Draws go through TakeOil, which moves the amount between
 * source, unit and totals, after which UpdateOilTotals decides the buttons. SelectedUnitIndex
 * counts from 0, while SelectedOilIndex is a row counted from 1 among the chosen unit's own
 * sources. Oil given to a unit is recorded at once, but what the sources lost stays here until
 * FormDestroy.
 */
#include "economy/use_oil_form.h"

#include <algorithm>
#include <cstdio>

#include "countries/country_state.h"
#include "countries/governed_area.h"
#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "countries/oil_path.h"
#include "economy/resource_actions.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "game/wait_cursor.h"
#include "units/unit_location_text.h"
#include "phases/end_of_turn_phases.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_oil_ledger.h"
#include "standins/help.h"
#include "tables/number_text.h"
#include "game/main_form_services.h"
#include "game/questions.h"
#include "units/recording_procedures.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_placement_points.h"
#include "units/map_stack.h"
#include "units/unit_stack.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "units/unit_type.h"
#include "world/game_res.h"
#include "world/map.h"

namespace veltrana {

namespace {

constexpr TCurrency kOnePoint = TCurrency::FromUnits(1);
// The threshold of two rules: at the close a site with this much used is expended, and below it
// ExpendButClick asks before giving up the rest.
constexpr TCurrency kHalfPoint = TCurrency::FromRaw(TCurrency::kScale / 2);
// The tag counts twentieths of an oil point in one byte.
constexpr std::int64_t kTwentieth = TCurrency::kScale / 20;
constexpr int kTagLimit = 255;

// Raw / Divisor rounded half up, for either sign.
std::int64_t DivHalfUp(std::int64_t Raw, std::int64_t Divisor) {
  // Integer division truncates toward zero, so the negative branch rounds the magnitude up to get
  // a true floor. With Divisor 100, Raw 50 gives 200 / 200 = 1, Raw -50 gives 0 and Raw -51 gives
  // -((2 + 199) / 200) = -1.
  const std::int64_t shifted = Raw * 2 + Divisor;
  const std::int64_t twice = Divisor * 2;
  return shifted >= 0 ? shifted / twice : -((-shifted + twice - 1) / twice);
}

// The amount rounded half up to hundredths.
TCurrency Hundredths(TCurrency Amount) {
  // With ten thousand raw units to the point, 5149 becomes 5100 and 5150 becomes 5200. The result
  // can exceed the exact amount, which is why TakeOil clamps against Left and not against this.
  return TCurrency::FromRaw(DivHalfUp(Amount.Raw, 100) * 100);
}

std::string Formatted(const char* Format, const std::string& Value) {
  std::string text = Format;
  const std::size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, Value);
  return text;
}

// The rank of a source's action in the source order: idle, saved, in
// production, then the other actions by their own value; headquarters last.
int ActionRank(const TOilLocation& s) {
  if (s.OilType == TOilLocationType::orHQ || s.Site == nullptr) return 12;
  switch (s.Site->Curr_Action()) {
    case TResourceAction::raIdle: return 0;
    case TResourceAction::raSave: return 1;
    case TResourceAction::raProduction: return 2;
    default: return static_cast<int>(s.Site->Curr_Action());
  }
}

std::string HomeCountryName(Session& session, TSmallPoint Hex) {
  // Without a map or a home country the name is empty, which sorts ahead of named countries of the
  // same rank.
  const TGovernedArea* home = session.map ? session.map->GetHexHomeCountry(Hex.x, Hex.y) : nullptr;
  return home != nullptr ? std::string(home->Name()) : std::string();
}

}  // namespace

std::string OilText(TCurrency Amount) {
  return FloatToStrNoLeadingZero(static_cast<double>(Hundredths(Amount).Raw) / TCurrency::kScale);
}

std::int64_t RoundHalfUpPoints(TCurrency Amount) { return DivHalfUp(Amount.Raw, TCurrency::kScale); }

// --- The sources ---------------------------------------------------------------------

TCurrency TOilLocation::Left() const {
  return OilUsed >= kOnePoint ? TCurrency{} : kOnePoint - OilUsed;
}

std::string TOilLocation::LocationText(Session& session) const {
  std::string text = HexPlaceNameWithCoords(Location);
  // A saved source with a destination shows both hexes; a destination that is unset or is the hex
  // itself is left out.
  if (Site != nullptr && Site->Curr_Action() == TResourceAction::raSave &&
      Site->FDestination != kNoHex && !(Site->FDestination == Location)) {
    text += " => " + HexPlaceNameWithCoords(Site->FDestination);
  }
  (void)session;
  return text;
}

const TMinorCountry* TOilLocation::OilPathCountry(Session& session) const {
  if (OilType == TOilLocationType::orHQ) {
    if (HQ == nullptr || !session.countries) return nullptr;
    const TGovernedArea* home = session.countries->AllCountries.GetItem(HQ->HomeCountry());
    return home != nullptr ? home->AsMinorCountry() : nullptr;
  }
  if (Site == nullptr) return nullptr;
  // Both trade countries must be set for the sender's path to apply; with one of them missing, the
  // country controlling the hex decides.
  if (Site->ReceivingTradeCountry != nullptr && Site->SendingTradeCountry != nullptr) {
    return Site->SendingTradeCountry;
  }
  return session.map ? session.map->GetHexControlMajorCountryHex(Location) : nullptr;
}

// --- Building the tables ------------------------------------------------------------

TUseOilForm::TUseOilForm(Session& session) : session_(session) {}

// Null without a game, so callers test the result before using it.
TMajorCountry* TUseOilForm::Local() const {
  const TKROVGame* game = session_.Game();
  return game != nullptr ? game->LocalMajorPower() : nullptr;
}

// Cooperating powers count as ours only while CoopMPIncluded is set. This widens the sources but
// not the units, since InitializeTables compares a unit's controlling country with the local
// power's ID directly.
bool TUseOilForm::Ours(const TMajorCountry* Power) const {
  const TMajorCountry* local = Local();
  if (Power == nullptr || local == nullptr) return false;
  if (Power == local) return true;
  return CoopMPIncluded && Power->CooperatesWith(local->ID);
}

// Source must carry an HQ or a Site, because without an HQ the site is dereferenced. If the ledger
// has .3 of it used, it starts with OilUsed at 3000 and adds .7 to TotalOilAvailable.
void TUseOilForm::AddSource(TOilLocation Source) {
  TOilLedger* ledger = PhaseOilLedger(session_);
  const TOilLedgerEntry* entry = nullptr;
  if (ledger != nullptr) {
    entry = Source.HQ != nullptr ? ledger->FindHQ(*Source.HQ)
                                 : ledger->FindSite(session_, *Source.Site, Source.SiteIndex);
  }
  // A source the ledger does not know yet has given nothing this phase; the
  // ledger learns of it only through the records of a close.
  if (entry != nullptr) Source.OilUsed = entry->OilUsed;
  Source.LedgerUsed = Source.OilUsed;
  TotalOilAvailable = TotalOilAvailable + (kOnePoint - Source.OilUsed);
  OilLocations.push_back(Source);
}

void TUseOilForm::AddHQSource(TUnit& U) {
  if (!U.PrimarySupplySource() || !Ours(U.ControllingMajorPower())) return;
  TOilLocation s;
  s.Location = TSmallPoint{static_cast<std::int16_t>(U.Column()), static_cast<std::int16_t>(U.Row())};
  s.OilType = TOilLocationType::orHQ;
  s.HQ = &U;
  AddSource(s);
}

// Passes the site through a chain of tests, each of which can drop it: an opposing land combat
// unit in the hex, a country that is not ours, an action that rules it out, and last the rules of
// its class.
void TUseOilForm::AddSiteSource(TGameRes& Site, std::int32_t Index) {
  const TMajorCountry* local = Local();
  if (local == nullptr || !session_.unitStacks || !session_.unitStacks->UnitStackTable) return;
  const TMapStack* stack = session_.unitStacks->UnitStackTable->GetItem(Site.Location.x, Site.Location.y);
  if (stack != nullptr && stack->HasLandCombatUnitSide(OppositeSide(local->Side()))) return;
  auto sourceOurs = [this, &Site] {
    return Site.Source_Country != nullptr && Ours(Site.Source_Country->ControllingMajorPower());
  };
  // A site whose current country is not ours still passes when it has no trade country and its
  // source country is controlled by a power of ours.
  if (!Ours(Site.Curr_Country()) && (Site.TradeCountry() != nullptr || !sourceOurs())) return;
  const TResourceAction a = Site.Curr_Action();
  if (a == TResourceAction::raUsed || a == TResourceAction::raInsufficient_BPs) return;
  const TSiteClass kind = Site.ClassKind();
  if (kind == TSiteClass::OilPointResource) {
    if (!Ours(Site.Owner())) return;
  } else if (kind == TSiteClass::OilResource || kind == TSiteClass::SynthOilResource) {
    // The class test above is what makes this cast valid; oil points have their own branch and are
    // not cast.
    const auto& oil = static_cast<const TOilResource&>(Site);
    if (oil.Damaged || oil.ProductionLost) return;
    // Without an owner the source country decides. A site owned by a power that is not ours is
    // dropped even when its source country is ours.
    if (!Ours(Site.Owner()) && !(Site.Owner() == nullptr && sourceOurs())) return;
  } else {
    return;
  }
  TOilLocation s;
  s.Location = Site.Location;
  s.OilType = OilLocationTypeOf(Site);
  s.Site = &Site;
  s.SiteIndex = Index;
  AddSource(s);
}

// The order matters beyond display: UnitsToOil stores indexes into it, AddUnitsOfHex reuses
// answers between neighbours, and FormDestroy sends its records in it. Keys are built once per
// source, so the comparison itself looks nothing up.
void TUseOilForm::SortSources() {
  struct Key {
    int rank;
    std::string country;
    std::string hex;
    int type;
  };
  std::vector<std::pair<Key, TOilLocation>> keyed;
  keyed.reserve(OilLocations.size());
  for (const TOilLocation& s : OilLocations) {
    keyed.push_back({Key{ActionRank(s), HomeCountryName(session_, s.Location), HexLocationText(s.Location),
                         static_cast<int>(s.OilType)},
                     s});
  }
  // Names compare byte by byte: every computer orders alike whatever its
  // locale.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    const Key& x = a.first;
    const Key& y = b.first;
    if (x.rank != y.rank) return x.rank < y.rank;
    if (int c = x.country.compare(y.country); c != 0) return c < 0;
    if (int c = x.hex.compare(y.hex); c != 0) return c < 0;
    // Sources equal in all four keys keep the order in which they were added, since the sort is
    // stable.
    return x.type < y.type;
  });
  OilLocations.clear();
  for (auto& k : keyed) OilLocations.push_back(k.second);
}

std::string TUseOilForm::UnitNeedText(const TUnitToOil& Entry) const {
  std::string text = OilText(Entry.LocationUnit->CurrOilNeeded());
  if (!Entry.ReorganizeUnitFlag) text += " Don't reorg.";
  return text;
}

std::string TUseOilForm::SourceLeftText(const TOilLocation& Source) const {
  std::string text = OilText(kOnePoint - Source.OilUsed);
  if (!Source.UseOilFlag) text += " Don't use";
  return text;
}

// The units must stand in one hex: the path is traced from the first unit's position and the
// answer serves them all. If no source is usable, none of them is listed and their need stays out
// of TotalOilNeeded.
void TUseOilForm::AddUnitsOfHex(const std::vector<TUnit*>& Units, TOilPathVisits& visits) {
  if (Units.empty() || OilLocations.empty()) return;
  TUnit& first = *Units.front();
  TMajorCountry* local = Local();
  const TSmallPoint at{static_cast<std::int16_t>(first.Column()), static_cast<std::int16_t>(first.Row())};
  std::vector<std::uint16_t> sources;
  bool lastAnswer = false;
  const TOilLocation* last = nullptr;
  for (std::size_t i = 0; i < OilLocations.size(); ++i) {
    const TOilLocation& s = OilLocations[i];
    bool usable = false;
    // Neighbouring sources in the same hex share one search. Sources of one hex that the sort has
    // put apart, for instance by different ranks, are searched separately.
    if (last != nullptr && last->Location == s.Location) {
      usable = lastAnswer;
    } else if (first.AtSea) {
      // At sea each source counts as reachable and no path is searched.
      usable = true;
    } else {
      session_.Shell().ShowHelpText(Formatted(use_oil_form_texts::kSearching, first.ViewName()));
      ++PathSearches;
      usable = local != nullptr &&
               CanTraceOilPath(session_, *local, at, s.Location, s.OilPathCountry(session_), visits);
      session_.Shell().ShowHelpText("");
    }
    last = &s;
    lastAnswer = usable;
    // The index is kept in 16 bits, which is enough for 65536 sources.
    if (usable) sources.push_back(static_cast<std::uint16_t>(i));
  }
  if (sources.empty()) return;
  for (TUnit* u : Units) {
    TUnitToOil entry;
    entry.LocationUnit = u;
    entry.OilSources = sources;
    TotalOilNeeded = TotalOilNeeded + u->CurrOilNeeded();
    const std::string type(UnitTypeNames(u->UnitType()));
    const std::string name = u->DisplayName();
    // FUnitGrid and UnitsToOil grow together, so unit i stands in grid row i + 1. The text must be
    // made before the entry is moved away.
    FUnitGrid.push_back({name == type ? name : "\"" + name + "\" (" + type + ")", UnitNeedText(entry)});
    UnitsToOil.push_back(std::move(entry));
  }
}

// Sources come before units, because AddUnitsOfHex needs the sorted table and lists nothing while
// it is empty. Both grids begin with a row of headings, which the row arithmetic elsewhere relies
// on.
void TUseOilForm::InitializeTables() {
  FOilGrid.assign(1, {"Oil Source Location", "Action", "Oil Available"});
  FUnitGrid.assign(1, {"Unit", "Oil Needed"});
  LLocation.clear();
  PathSearches = 0;
  TWaitCursor wait(session_);
  OilLocations.clear();
  TotalOilAvailable = {};
  TUnitStackTable* grid = session_.unitStacks ? session_.unitStacks->UnitStackTable.get() : nullptr;
  if (OptionOn(session_, TOptionalRule::SupplyUnits) && grid != nullptr) {
    grid->ProcessEachUnit([this](TUnit& U) { AddHQSource(U); });
  }
  if (session_.map) {
    TGameResList& list = session_.map->FResourceList;
    for (std::int32_t i = 0; i < list.Count(); ++i) {
      // The list position goes along as SiteIndex; the ledger lookup and the record sent at the
      // close use it to name the site.
      if (TGameRes* site = LedgerSite(session_, i)) AddSiteSource(*site, i);
    }
  }
  if (!OilLocations.empty()) SortSources();
  UnitsToOil.clear();
  TotalOilNeeded = {};
  const TMajorCountry* local = Local();
  bool anyNeeding = false;
  if (grid != nullptr && local != nullptr) {
    // No unit moves while the tables are built: the searches share their
    // visits' memory and the look at the map's stacks.
    TOilPathVisits visits;
    grid->ForEachStack([this, local, &anyNeeding, &visits](TMapStack& stack) {
      std::vector<TUnit*> units;
      for (std::int32_t i = 0; i < stack.Count(); ++i) {
        TUnit* u = stack.GetItem(i);
        // OilNeeded decides whether a unit is listed, CurrOilNeeded how much it is given, so the
        // draws test the current need themselves.
        if (u == nullptr || u->ControllingOilCountry() != local->ID || !(u->OilNeeded() > TCurrency{}) ||
            !u->Disrupted()) {
          continue;
        }
        units.push_back(u);
      }
      anyNeeding = anyNeeding || !units.empty();
      AddUnitsOfHex(units, visits);
    });
  }
  // The opener tells apart a power with no unit needing oil from one whose
  // units reach no source: a unit that needs oil but reaches nothing is not
  // listed, yet it is not "no disorganized units".
  NoDisorganizedUnits = !anyNeeding;
  NoUseableOil = OilLocations.empty() || UnitsToOil.empty();
  ShowSelectedUnit();
}

// --- What the dialog shows -----------------------------------------------------------

TUnit* TUseOilForm::SelectedOilUnit() const {
  // An index outside the table, or an empty table, gives null. Other methods use this as their
  // check before they index UnitsToOil.
  if (SelectedUnitIndex < 0 || SelectedUnitIndex >= static_cast<std::int32_t>(UnitsToOil.size())) {
    return nullptr;
  }
  return UnitsToOil[static_cast<std::size_t>(SelectedUnitIndex)].LocationUnit;
}

TCurrency TUseOilForm::SelectedUnitOilNeeded() const {
  const TUnit* u = SelectedOilUnit();
  return u != nullptr ? u->CurrOilNeeded() : TCurrency{};
}

std::int32_t TUseOilForm::SourceRows() const {
  if (SelectedOilUnit() == nullptr) return 0;
  return static_cast<std::int32_t>(UnitsToOil[static_cast<std::size_t>(SelectedUnitIndex)].OilSources.size());
}

// Row r maps to OilSources[r - 1], whose value in turn indexes OilLocations: with OilSources {4,
// 7}, row 2 gives OilLocations[7]. The pointer must not be kept across InitializeTables, which
// rebuilds the table.
TOilLocation* TUseOilForm::SourceInRow(std::int32_t Row) {
  if (Row < 1 || Row > SourceRows()) return nullptr;
  const std::uint16_t index =
      UnitsToOil[static_cast<std::size_t>(SelectedUnitIndex)].OilSources[static_cast<std::size_t>(Row - 1)];
  return index < OilLocations.size() ? &OilLocations[index] : nullptr;
}

const TOilLocation* TUseOilForm::SourceInRow(std::int32_t Row) const {
  // The cast shares one lookup between both versions; the other version modifies nothing itself.
  return const_cast<TUseOilForm*>(this)->SourceInRow(Row);
}

TCurrency TUseOilForm::SelectedOilAvailable() const {
  const TOilLocation* s = OilLocations.empty() ? nullptr : SourceInRow(SelectedOilIndex);
  // Rounding can turn a small rest into nothing: with 9960 used, the 40 raw units left show as 0
  // and TakeOil treats the source as emptied. With 9950 used, the 50 left show as .01.
  if (s == nullptr || s->OilUsed < TCurrency{} || s->OilUsed >= kOnePoint) return {};
  return Hundredths(kOnePoint - s->OilUsed);
}

// Compares exact amounts, not hundredths. OilGridMouseDown uses it to hold the player to a source
// already begun, ExpendButClick to find one still open.
bool TUseOilForm::AnyPartlyUsed(const TUnitToOil& Entry) const {
  for (std::uint16_t i : Entry.OilSources) {
    const TCurrency used = OilLocations[i].OilUsed;
    if (used > TCurrency{} && used < kOnePoint) return true;
  }
  return false;
}

// To be called after the chosen unit changes. The grid is filled before the totals because it
// picks SelectedOilIndex, on which the button states depend.
void TUseOilForm::ShowSelectedUnit() {
  if (const TUnit* u = SelectedOilUnit()) {
    LLocation = UnitLocationTextWithSection(u->GetUnitLocation());
  } else {
    LLocation.clear();
  }
  LastClickedOilGrid = false;
  FillOilGrid();
  UpdateOilTotals();
}

// Picks the source by preference: one already partly used, then the first with oil left that is
// not switched off, else row 1. A begun source is thus offered before another is opened.
void TUseOilForm::FillOilGrid() {
  FOilGrid.assign(1, {"Oil Source Location", "Action", "Oil Available"});
  if (UnitsToOil.empty()) return;
  if (SelectedOilUnit() == nullptr) SelectedUnitIndex = 0;
  // Indexed by the source's type, so the names must follow the order of the enum's values; the
  // mask below keeps the index within these four.
  static constexpr const char* kAction[] = {"Resource", "Synth", "Saved", "Headquarters"};
  const TUnitToOil& entry = UnitsToOil[static_cast<std::size_t>(SelectedUnitIndex)];
  for (std::uint16_t i : entry.OilSources) {
    const TOilLocation& s = OilLocations[i];
    FOilGrid.push_back({s.LocationText(session_), kAction[static_cast<int>(s.OilType) & 3], SourceLeftText(s)});
  }
  const std::int32_t rows = SourceRows();
  SelectedOilIndex = 1;
  bool found = false;
  for (std::int32_t r = 1; r <= rows && !found; ++r) {
    const TCurrency used = SourceInRow(r)->OilUsed;
    if (used > TCurrency{} && used < kOnePoint) {
      SelectedOilIndex = r;
      found = true;
    }
  }
  for (std::int32_t r = 1; r <= rows && !found; ++r) {
    const TOilLocation& s = *SourceInRow(r);
    if (s.OilUsed < kOnePoint && s.UseOilFlag) {
      SelectedOilIndex = r;
      found = true;
    }
  }
}

// Runs at the end of each change of totals or selection; ExpendButClick reads OKEnabled right
// after a draw and relies on it being fresh.
void TUseOilForm::UpdateOilTotals() {
  auto amount = [](TCurrency c) {
    return FloatToStrNoLeadingZero(static_cast<double>(c.Raw) / TCurrency::kScale);
  };
  LOilNeeded = amount(TotalOilNeeded);
  LOilAvailable = amount(TotalOilAvailable);
  LOilExpended = amount(TotalOilExpended);
  LOilPointsExpended = std::to_string(TotalOilPointsExpended) + " of " +
                       std::to_string(RoundHalfUpPoints(TotalOilExpended));
  const TCurrency need = SelectedUnitOilNeeded();
  const TOilLocation* source = SourceInRow(SelectedOilIndex);
  const TUnitToOil* entry =
      SelectedOilUnit() != nullptr ? &UnitsToOil[static_cast<std::size_t>(SelectedUnitIndex)] : nullptr;
  // The need must be covered by the total available, not by the chosen source alone: a need of .8
  // with .5 left here and a full point elsewhere still passes.
  ReorgUnitEnabled = SelectedOilAvailable() > TCurrency{} && need > TCurrency{} && need <= TotalOilAvailable &&
                     !OilLocations.empty() && entry != nullptr && entry->ReorganizeUnitFlag &&
                     source != nullptr && source->UseOilFlag;
  // The unit can be dereferenced because ReorgUnitEnabled is false without a chosen unit.
  ReorgConvoyEnabled = ReorgUnitEnabled && SelectedOilUnit()->UnitType() == TUnitType::utConvoy;
  // The sum of all draws, rounded half up, says how many points must be emptied: 1.4 drawn asks
  // for one, 1.5 for two. Draws below .5 in total ask for none.
  OKEnabled = TotalOilPointsExpended >= RoundHalfUpPoints(TotalOilExpended);
  ExpendEnabled = source != nullptr && source->OilUsed > TCurrency{} && source->OilUsed < kOnePoint;
  ReorgAllEnabled = ReorgUnitEnabled && TotalOilNeeded <= TotalOilAvailable;
  Notify();
}

bool TUseOilForm::CenterHex(TSmallPoint& Hex) const {
  if (LastClickedOilGrid) {
    if (const TOilLocation* s = SourceInRow(std::max(SelectedOilIndex, 1))) {
      Hex = s->Location;
      return true;
    }
    return false;
  }
  const TUnit* u = SelectedOilUnit();
  if (u == nullptr) return false;
  Hex = TSmallPoint{static_cast<std::int16_t>(u->Column()), static_cast<std::int16_t>(u->Row())};
  return true;
}

// --- Drawing oil ----------------------------------------------------------------------

void TUseOilForm::TakeOil(bool Reorganize, TCurrency Amount) {
  // UpdateOilTotals notifies the view, so a handler could be entered during a draw. A nested draw
  // is refused, and Guard clears the flag however the method is left.
  if (FUsingOil) return;
  TOilLocation* source = SourceInRow(SelectedOilIndex);
  TUnit* unit = SelectedOilUnit();
  if (source == nullptr || unit == nullptr) return;
  struct Guard {
    bool& flag;
    ~Guard() { flag = false; }
  } guard{FUsingOil};
  FUsingOil = true;
  // Together with the clamp this takes the smallest of request, need and remainder. An expend
  // skips the need, as its oil goes to no unit.
  if (Reorganize) Amount = std::min(Amount, SelectedUnitOilNeeded());
  // A draw takes at most what the source still holds: a convoy's twentieth
  // from a nearly empty source must not make oil.
  Amount = std::clamp(Amount, TCurrency{}, source->Left());
  TotalOilExpended = TotalOilExpended + Amount;
  TotalOilAvailable = TotalOilAvailable - Amount;
  if (TotalOilAvailable < TCurrency{}) TotalOilAvailable = {};
  source->OilUsed = source->OilUsed + Amount;
  // This reference must not be used after ShowSelectedUnit below, which rebuilds FOilGrid.
  std::array<std::string, 3>& row = FOilGrid[static_cast<std::size_t>(SelectedOilIndex)];
  const TCurrency available = SelectedOilAvailable();
  if (available > TCurrency{}) {
    row[2] = OilText(available);
  } else {
    // A source is counted emptied once, by the draw that empties it.
    if (!source->CountedExpended) {
      source->CountedExpended = true;
      ++TotalOilPointsExpended;
    }
    row[2] = OilText(available) + " Expended";
  }
  if (Reorganize) {
    // A draw of .25 is 2500 raw units and adds 5 to the tag; .07 adds (1400 + 500) / 1000 = 1. The
    // sum is capped before it is narrowed, so the tag cannot wrap.
    const std::int64_t twentieths = DivHalfUp(Amount.Raw, kTwentieth);
    const int tag = static_cast<int>(std::min<std::int64_t>(kTagLimit, unit->Working8Bits() + twentieths));
    RecordUnitTag(session_, *unit, static_cast<std::uint16_t>(tag));
    // Built after the tag is recorded, because the text asks the unit for its need again.
    FUnitGrid[static_cast<std::size_t>(SelectedUnitIndex + 1)][1] =
        UnitNeedText(UnitsToOil[static_cast<std::size_t>(SelectedUnitIndex)]);
    TotalOilNeeded = TotalOilNeeded - Amount;
    if (TotalOilNeeded < TCurrency{}) TotalOilNeeded = {};
    // A satisfied unit gives way to the next in table order that still needs oil, wrapping round
    // the end; with none left the first unit is chosen. ShowSelectedUnit then also picks a source
    // for the new unit.
    if (SelectedUnitOilNeeded() <= TCurrency{}) {
      const std::int32_t count = static_cast<std::int32_t>(UnitsToOil.size());
      std::int32_t next = 0;
      for (std::int32_t step = 1; step < count; ++step) {
        const std::int32_t i = (SelectedUnitIndex + step) % count;
        if (UnitsToOil[static_cast<std::size_t>(i)].LocationUnit->CurrOilNeeded() > TCurrency{}) {
          next = i;
          break;
        }
      }
      if (next != SelectedUnitIndex) {
        SelectedUnitIndex = next;
        ShowSelectedUnit();
      }
    }
  }
  // Judges the selection as it now stands, which may already be another unit's. The row arithmetic
  // goes to base 0 and back: with 3 rows and row 3 chosen, step 1 gives (2 + 1) % 3 + 1 = 1. If no
  // row has oil to show, row 1 is chosen.
  if (SelectedOilAvailable() == TCurrency{}) {
    const std::int32_t rows = SourceRows();
    std::int32_t next = 1;
    for (std::int32_t step = 1; rows > 1 && step < rows; ++step) {
      const std::int32_t r = (SelectedOilIndex - 1 + step) % rows + 1;
      const TOilLocation* s = SourceInRow(r);
      if (s->OilUsed >= TCurrency{} && s->OilUsed < kOnePoint && Hundredths(kOnePoint - s->OilUsed) > TCurrency{}) {
        next = r;
        break;
      }
    }
    SelectedOilIndex = next;
  }
  UpdateOilTotals();
}

void TUseOilForm::ReorgUnitButClick() {
  if (SelectedOilUnit() == nullptr) return;
  // With a need of .8 and .5 left in the source this draws .5; TakeOil then moves to another
  // source of the unit, from which a further click can draw the rest.
  const TCurrency amount = std::min(SelectedUnitOilNeeded(), SelectedOilAvailable());
  if (amount > TCurrency{}) TakeOil(true, amount);
}

void TUseOilForm::ReorgConvoyButClick() {
  if (SelectedOilUnit() == nullptr) return;
  // One twentieth is a single step of the tag, so a convoy can be given oil bit by bit.
  TakeOil(true, TCurrency::FromRaw(kTwentieth));
}

// Makes one draw and tells whether oil moved. A chosen unit and source that are ready are kept,
// otherwise the search goes forward and wraps round, passing over unticked units and switched-off
// sources. Without a ready unit, or a ready source for it, the answer is false and
// ReorgAllButClick stops.
bool TUseOilForm::ReorganizeNext() {
  const std::int32_t units = static_cast<std::int32_t>(UnitsToOil.size());
  if (units == 0) return false;
  if (SelectedOilUnit() == nullptr) SelectedUnitIndex = 0;
  auto unitReady = [this](std::int32_t i) {
    const TUnitToOil& e = UnitsToOil[static_cast<std::size_t>(i)];
    return e.ReorganizeUnitFlag && e.LocationUnit->CurrOilNeeded() > TCurrency{};
  };
  if (!unitReady(SelectedUnitIndex)) {
    if (units < 2) return false;
    bool found = false;
    for (std::int32_t step = 1; step < units; ++step) {
      const std::int32_t i = (SelectedUnitIndex + step) % units;
      if (unitReady(i)) {
        SelectedUnitIndex = i;
        found = true;
        break;
      }
    }
    if (!found) return false;
  }
  const std::int32_t rows = SourceRows();
  if (SelectedOilIndex < 1 || SelectedOilIndex > rows) SelectedOilIndex = 1;
  // A rest that rounds to nothing is not ready: SelectedOilAvailable would offer 0 and the draw
  // would take nothing.
  auto sourceReady = [this](std::int32_t r) {
    const TOilLocation* s = SourceInRow(r);
    return s != nullptr && s->UseOilFlag && s->OilUsed >= TCurrency{} && s->OilUsed < kOnePoint &&
           Hundredths(kOnePoint - s->OilUsed) > TCurrency{};
  };
  if (!sourceReady(SelectedOilIndex)) {
    if (rows < 2) return false;
    bool found = false;
    for (std::int32_t step = 1; step < rows; ++step) {
      const std::int32_t r = (SelectedOilIndex - 1 + step) % rows + 1;
      if (sourceReady(r)) {
        SelectedOilIndex = r;
        found = true;
        break;
      }
    }
    if (!found) return false;
  }
  const TCurrency before = TotalOilExpended;
  TakeOil(true, std::min(SelectedUnitOilNeeded(), SelectedOilAvailable()));
  // A draw that took nothing would repeat for ever.
  return TotalOilExpended > before;
}

void TUseOilForm::ReorgAllButClick() {
  while (ReorganizeNext()) {
  }
  SelectedUnitIndex = 0;
  UpdateOilTotals();
}

void TUseOilForm::ExpendButClick() {
  const TOilLocation* s = SourceInRow(SelectedOilIndex);
  if (s == nullptr) return;
  // A site with half a point or more used is expended at the close anyway, so the question is put
  // only below that. A refusal leaves everything as it was.
  if (s->OilUsed < kHalfPoint &&
      !AskNoYes(session_, use_oil_form_ids::kAskExpend, use_oil_form_texts::kAskExpend)) {
    return;
  }
  // The rest of the point goes: what is left, not its shown rounding.
  TakeOil(false, s->Left());
  // TakeOil has just refreshed OKEnabled. With .6 drawn from one source and .5 from another,
  // expending the first makes 1.5 drawn, so two points are due and one is emptied; the loop then
  // goes to the first unit that reaches a source still partly used.
  if (OKEnabled) return;
  for (std::size_t i = 0; i < UnitsToOil.size(); ++i) {
    if (AnyPartlyUsed(UnitsToOil[i])) {
      SelectedUnitIndex = static_cast<std::int32_t>(i);
      ShowSelectedUnit();
      return;
    }
  }
}

// Sends nothing itself; the records wait for FormDestroy.
void TUseOilForm::OKButClick() { Close(); }

void TUseOilForm::UseOilHelpButClick() { ShowHelpMessage(session_, "DialogHelpTexts", kHelpEntry); }

void TUseOilForm::OilGridMouseDown(std::int32_t Column, std::int32_t Row) {
  // A source found here implies a valid chosen unit, which the index into UnitsToOil below relies
  // on.
  TOilLocation* s = SourceInRow(Row);
  if (s == nullptr) return;
  // In the last column an untouched source is switched on or off, and its whole point enters or
  // leaves the total without the row being chosen. Other clicks choose the row, unless the unit
  // has a source partly used.
  if (Column == 2 && s->OilUsed == TCurrency{}) {
    s->UseOilFlag = !s->UseOilFlag;
    FOilGrid[static_cast<std::size_t>(Row)][2] = SourceLeftText(*s);
    TotalOilAvailable = s->UseOilFlag ? TotalOilAvailable + s->Left() : TotalOilAvailable - s->Left();
  } else if (!AnyPartlyUsed(UnitsToOil[static_cast<std::size_t>(SelectedUnitIndex)])) {
    SelectedOilIndex = Row;
  }
  LastClickedOilGrid = true;
  UpdateOilTotals();
}

void TUseOilForm::UnitGridMouseDown(std::int32_t Column, std::int32_t Row) {
  if (Row < 1 || Row > static_cast<std::int32_t>(UnitsToOil.size())) return;
  SelectedUnitIndex = Row - 1;
  TUnitToOil& e = UnitsToOil[static_cast<std::size_t>(SelectedUnitIndex)];
  // Unticking takes the unit's remaining need out of TotalOilNeeded, so ReorgAllEnabled is judged
  // by the ticked units.
  if (Column == 1) {
    e.ReorganizeUnitFlag = !e.ReorganizeUnitFlag;
    const TCurrency need = e.LocationUnit->CurrOilNeeded();
    TotalOilNeeded = e.ReorganizeUnitFlag ? TotalOilNeeded + need : TotalOilNeeded - need;
    FUnitGrid[static_cast<std::size_t>(Row)][1] = UnitNeedText(e);
  }
  ShowSelectedUnit();
}

void TUseOilForm::CoopOilClick(bool Checked) {
  CoopOil = Checked;
  // Must be set before the rebuild, because Ours reads it while the sources are gathered.
  CoopMPIncluded = Checked;
  InitializeTables();
}

void TUseOilForm::FormShow() {
  // A showing starts without cooperating oil. Tables are rebuilt here only if the box was ticked;
  // otherwise those of the last InitializeTables are shown.
  if (CoopOil) CoopOilClick(false);
  Center = session_.view.centerLinkedMap;
  FUsingOil = false;
  SelectedUnitIndex = 0;
  EnableDone(session_, false);
  ShowSelectedUnit();
}

// --- Closing ----------------------------------------------------------------------------

void TUseOilForm::Expend(const TOilLocation& Source) {
  // A headquarters has no site to use up; its draws are kept by the ledger record alone.
  if (Source.Site == nullptr) return;
  if (Source.Site->ClassKind() == TSiteClass::OilPointResource) {
    // An oil point is found through its site's UnitID and loses one point; without such a unit
    // nothing is sent.
    TUnit* counter = session_.gameUnits ? session_.gameUnits->GetItem(Source.Site->UnitID) : nullptr;
    if (counter != nullptr) ChangeUnitPoints(session_, false, *counter, 1);
    return;
  }
  SendResourceAction(session_, *Source.Site, TResourceAction::raUsed, 0);
}

void TUseOilForm::FormDestroy() {
  if (FDestroyed) return;
  // Set before Close, so that a call coming back here during the close returns at once.
  FDestroyed = true;
  Close();
  if (session_.control.ClosingGame) return;
  // The ledger first, so that every computer offers the side's next power
  // what is left; then the points emptied, in table order.
  const TMajorCountry* local = Local();
  for (const TOilLocation& s : OilLocations) {
    if (s.OilUsed == s.LedgerUsed) continue;
    TRL_OilL record;
    record.By = local != nullptr ? static_cast<std::uint8_t>(local->Value) : 0;
    record.OilType = static_cast<std::uint8_t>(s.OilType);
    // The index is the unit's ID for a headquarters and the position in the resource list for a
    // site; OilType tells which.
    record.Index = s.HQ != nullptr ? s.HQ->ID : s.SiteIndex;
    record.Hex = s.Location;
    // The whole use is sent, not this dialog's share: a source begun at .3 and drawn on by .4
    // sends .7.
    record.OilUsed = static_cast<std::int32_t>(std::min(s.OilUsed, kOnePoint).Raw);
    MakeGRLRecord(session_, record, TGRLTransaction::New, false);
  }
  for (const TOilLocation& s : OilLocations) {
    // Earlier use from the ledger counts too: .3 already used and .2 drawn here reach the half
    // point.
    if (s.OilType != TOilLocationType::orHQ && s.OilUsed >= kHalfPoint) Expend(s);
  }
  UnitsToOil.clear();
  MajorPowerDone(session_);
}

std::shared_ptr<TUseOilForm>* UseOilFormSlot(Session& session) {
  TKROVGame* game = session.Game();
  // The cast gives null when the phase object is of another kind, and the callers then find no
  // dialog.
  auto* phase = game != nullptr ? dynamic_cast<TPhaseUseOil*>(game->PhaseObject(TPhase::pUseOil)) : nullptr;
  return phase != nullptr ? &phase->Form : nullptr;
}

std::shared_ptr<TUseOilForm> OpenUseOilForm(Session& session) {
  std::shared_ptr<TUseOilForm>* slot = UseOilFormSlot(session);
  return slot != nullptr ? *slot : nullptr;
}

void FreeUseOilForm(Session& session) {
  std::shared_ptr<TUseOilForm>* slot = UseOilFormSlot(session);
  if (slot == nullptr) return;
  // Moved out first, so the slot is already empty while FormDestroy runs, and this local pointer
  // keeps the dialog alive until it has finished.
  std::shared_ptr<TUseOilForm> form = std::move(*slot);
  if (form != nullptr) form->FormDestroy();
}

}  // namespace veltrana
