/*
 * Keeps the lending agreements between countries in step with the sites on the map and with
 * political events. An agreement holds its resource points as plain counts, but its build points
 * also exist as sites in the map's resource list, so setting them adds or deletes sites there. The
 * table owns the order of agreements, finds them by lender and receiver with linear scans, and
 * applies the rules that end, shrink or redirect them when countries go to war, align or fall.
 * Table positions shift when an agreement is deleted or the table is sorted again, so an index
 * from a search has to be used before the next such change. Deleting by object first brings the
 * points to 0 and so clears the sites, while deleting by index does not touch the points.
 */
#include "countries/trade_agreement.h"

#include <algorithm>
#include <initializer_list>
#include <memory>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "tables/text_utils.h"
#include "world/game_res.h"
#include "world/map.h"
#include "world/named_places.h"

namespace veltrana {

namespace {

using enum TResourceAction;

// The country is set before sorting because the order by source depends on it. A list already in
// that order type is sorted again explicitly, since the lender may differ from the one it was last
// sorted for.
void SortBySource(TGameResList& Resources, TMinorCountry* Lender) {
  Resources.SortCountry = Lender;
  if (Resources.SortType() == TSiteSortType::ssSourceCountry) {
    Resources.Sort();
  } else {
    Resources.SetSortType(TSiteSortType::ssSourceCountry);
  }
}

// A deleted slot gives null, so callers test the result before they read the site's kind or
// countries.
TGameRes* ResourceAt(TGameResList& Resources, std::int32_t Index) {
  return Resources.GetDeleted(Index) ? nullptr : Resources.GetItem(Index)->AsResource();
}

}  // namespace

TTradeAgreement::TTradeAgreement(TMinorCountry* ACountrySource, TMajorCountry* ACountryDest,
                                 std::uint8_t AResourcePts, std::uint8_t AMinOilResources,
                                 std::uint8_t ABuildPoints, TTradeLength ATradeLength)
    : CountrySource(ACountrySource),
      CountryDest(ACountryDest),
      TradeLength(ATradeLength),
      FMinOilResources(AMinOilResources),
      FResources(AResourcePts) {
  // FBuildPoints still has its initial 0 here, so the whole amount counts as an increase: an
  // agreement made with 3 build points puts 3 sites on the map before it is in any table. The
  // countries must already be set, as the sites are built from them.
  SetTradeBuildPoints(ABuildPoints);
  const TGameControl& flags = CurrentSession().control;
  // Agreements rebuilt while a game is restored or freed do not count as made this turn, so only a
  // temporary one of them can be modified.
  MadeThisTurn = !flags.RestoringGame && !flags.FreeingGame;
}

// Matches on the current receiver, not only on the lender, so sites the lender sends to another
// country are left out of the counts and deletions made for this agreement.
bool TTradeAgreement::Carries(const TGameRes& Resource) const {
  return Resource.Source_Country == CountrySource && Resource.FCurrentCountry == CountryDest;
}

// Works on the difference from the present amount. The saved points are turned over before the
// test for an unchanged value, so calling this again with the same non-zero amount still converts
// points saved since. The amount is recorded even when there is no map to hold sites.
void TTradeAgreement::SetTradeBuildPoints(std::uint8_t Value) {
  TMap* map = CurrentSession().map.get();
  TGameResList* resources = map != nullptr ? &map->FResourceList : nullptr;
  // Build points the lender saved for the receiver now travel as trade.
  for (std::int32_t i = 0; Value > 0 && resources != nullptr && i < resources->Count(); ++i) {
    TGameRes* saved = ResourceAt(*resources, i);
    if (saved == nullptr || saved->ClassKind() != TSiteClass::BuildPointResource ||
        !Carries(*saved)) {
      continue;
    }
    saved->SetTradeCountry(CountryDest);
    saved->FCurrentCountry = CountryDest;
    saved->ReceivingTradeCountry = CountryDest;
    saved->FDefaultAction = raSave;
    saved->DefaultActive = true;
  }
  if (FBuildPoints == Value) return;
  // The subtraction is done in int, so a cut gives a negative number although both amounts are
  // unsigned bytes: going from 5 to 3 gives -2, and two sites are deleted below.
  const std::int32_t change = Value - FBuildPoints;
  FBuildPoints = Value;
  if (resources == nullptr) return;
  SortBySource(*resources, CountrySource);
  if (change < 0) {
    std::int32_t left = -change;
    // Runs from the end so that a deletion cannot move a site still to be visited. Only build
    // resources are taken; the saved build points handled above stay on the map.
    for (std::int32_t i = resources->Count() - 1; i >= 0 && left > 0; --i) {
      const TGameRes* resource = ResourceAt(*resources, i);
      if (resource == nullptr || resource->ClassKind() != TSiteClass::BuildResource ||
          !Carries(*resource)) {
        continue;
      }
      resources->Delete(i);
      --left;
    }
  } else {
    AddBuildResources(*resources, change);
  }
  // The sort by lender was only for this change; the list is left in factory source order on both
  // paths.
  resources->SetSortType(TSiteSortType::ssFactorySource);
}

// Creates the sites one by one with their default and current orders alike, saving at the delivery
// hex, then numbers all of the agreement's sites again. The caller has already sorted the list by
// this lender.
void TTradeAgreement::AddBuildResources(TGameResList& Resources, std::int32_t Amount) {
  // China's build points go to a fixed hex, not to its capital.
  constexpr TSmallPoint kChinaDelivery{130, 89};
  const bool china = CountryDest->Value == TMajorCountries::mcChina;
  const TSmallPoint delivery = china ? kChinaDelivery : CountryDest->Capital();
  const TSmallPoint capital = CountrySource->Capital();
  // A minor country lending build points has no major power to own them;
  // they are its by their source country.
  TMajorCountry* owner = CountrySource->AsMajorCountry();
  for (std::int32_t i = 1; i <= Amount; ++i) {
    // Made whole before it joins the list, which orders it by its source.
    std::unique_ptr<TSite> site = CreateSite(TSiteClass::BuildResource, capital.x, capital.y);
    TGameRes& resource = *site->AsResource();
    if (owner != nullptr) resource.SetOwner(owner);
    // Provisional, from 1 to Amount; the loop at the end replaces it. UniqID is the lasting
    // number, drawn from the list's own counter.
    resource.ResourceIndex = i;
    resource.UniqID = Resources.NextUniqID++;
    resource.Source_Country = CountrySource;
    resource.SendingTradeCountry = owner;
    resource.SetTradeCountry(CountryDest);
    resource.ReceivingTradeCountry = CountryDest;
    resource.FDefaultAction = raSave;
    resource.FDefaultDestination = delivery;
    resource.DefaultActive = true;
    resource.FCurrentCountry = CountryDest;
    resource.FAction = raSave;
    resource.FDestination = delivery;
    Resources.AddSite(site.get());
    // Let go only after AddSite has returned, so that a site is still freed if adding it throws.
    site.release();
  }
  // Numbers from 0 without gaps in list order, counting build resources and saved build points
  // together. With 3 sites already there and 2 added, the five end up as 0 to 4.
  std::int32_t number = 0;
  for (std::int32_t i = 0; i < Resources.Count(); ++i) {
    TGameRes* resource = ResourceAt(Resources, i);
    const TSiteClass kind = resource != nullptr ? resource->ClassKind() : TSiteClass::Site;
    if ((kind != TSiteClass::BuildResource && kind != TSiteClass::BuildPointResource) ||
        !Carries(*resource)) {
      continue;
    }
    resource->ResourceIndex = number++;
  }
}

// Builds the text from the parts that are not zero, so the comma appears only when both resources
// and build points are lent. The oil minimum is shown only alongside resources.
std::string TTradeAgreement::Description() const {
  std::string text;
  if (FResources > 0) {
    text = std::to_string(FResources) + (FResources == 1 ? " resource" : " resources");
    if (FMinOilResources > 0) text += " (at least " + std::to_string(FMinOilResources) + " oil)";
  }
  if (FBuildPoints > 0) {
    if (!text.empty()) text += ", ";
    text += std::to_string(FBuildPoints) + (FBuildPoints == 1 ? " build point" : " build points");
  }
  if (TradeLength == TTradeLength::tlOneTurn) text += " [1 turn]";
  const CountryState& countries = Countries();
  TMajorCountry* japan = countries.Major(TMajorCountries::mcJapan);
  TMajorCountry* america = countries.Major(TMajorCountries::mcUnitedStates);
  // The violation notes belong only to trade between Japan and the United States, in either
  // direction. The null tests that follow are needed before either power is asked whether it
  // defaults.
  const bool pacific = (CountrySource == japan && CountryDest == america) ||
                       (CountrySource == america && CountryDest == japan);
  if (pacific && japan != nullptr && america != nullptr) {
    const bool japanDefaults = japan->DefaultingOnTrade();
    const bool americaDefaults = america->DefaultingOnTrade();
    if (japanDefaults && americaDefaults) {
      text += " [Both in violation]";
    } else if (japanDefaults) {
      text += " [Japan in violation]";
    } else if (americaDefaults) {
      text += " [United States in violation]";
    }
  }
  return text;
}

TTradeAgreementTable::TTradeAgreementTable() {
  SetSorted(true);
  // Both lists only refer to sites on the map, so they must not delete them when they are emptied
  // or destroyed.
  FactorySource.SetDeleteObjects(false);
  FactoryDest.SetDeleteObjects(false);
}

namespace {

// A minor country or a null one gives -1, which puts it after any major power whose production is
// 0 or more.
std::int32_t ProductionOf(const TMinorCountry* Country) {
  const TMajorCountry* major = Country != nullptr ? Country->AsMajorCountry() : nullptr;
  return major != nullptr ? major->Production : -1;
}

int CompareNames(const TGovernedArea* A, const TGovernedArea* B) {
  return CompareLocaleText(A != nullptr ? A->Name() : std::string(),
                           B != nullptr ? B->Name() : std::string());
}

}  // namespace

// The trace order subtracts a from b so that higher production comes first: with a at 7 and b at
// 12 the result is 5, and a goes behind b. Equal production falls through to the lender's name and
// then the receiver's. Two agreements between the same pair compare as 0.
std::int32_t TTradeAgreementTable::Compare(const std::byte* Item1, const std::byte* Item2) const {
  const TTradeAgreement& a = *ObjectOf(Item1);
  const TTradeAgreement& b = *ObjectOf(Item2);
  if (FTraceSort) {
    if (const std::int32_t d = ProductionOf(b.CountrySource) - ProductionOf(a.CountrySource))
      return d;
    if (const std::int32_t d = ProductionOf(b.CountryDest) - ProductionOf(a.CountryDest)) return d;
  }
  if (const int d = CompareNames(a.CountrySource, b.CountrySource)) return d;
  return CompareNames(a.CountryDest, b.CountryDest);
}

std::int32_t TTradeAgreementTable::Add(TMinorCountry* ACountrySource, TMajorCountry* ACountryDest,
                                       std::uint8_t AResourcePts, std::uint8_t AMinOilResources,
                                       std::uint8_t ABuildPoints, TTradeLength ATradeLength) {
  auto* agreement = new TTradeAgreement(ACountrySource, ACountryDest, AResourcePts,
                                        AMinOilResources, ABuildPoints, ATradeLength);
  // Until the table has taken the agreement this method owns it, so a failed insertion frees it
  // before passing the exception on.
  try {
    return TObjectTable::Add(agreement);
  } catch (...) {
    delete agreement;
    throw;
  }
}

void TTradeAgreementTable::Delete(TTradeAgreement* ATradeAgreement) {
  // By the object itself: another agreement may sort equal to it.
  for (std::int32_t i = 0; i < Count(); ++i) {
    if (GetDeleted(i) || GetItem(i) != ATradeAgreement) continue;
    // The points go to 0 while the agreement is still in the table, because SetTradeBuildPoints
    // needs its lender and receiver to find the sites to delete.
    ATradeAgreement->ChangeResources(0, 0);
    ATradeAgreement->SetTradeBuildPoints(0);
    Delete(i);
    return;
  }
}

void TTradeAgreementTable::Delete(const TMinorCountry* ACountrySource,
                                  const TMajorCountry* ACountryDest) {
  // FindTA treats null as any country, so a null argument here widens the deletion to the first
  // agreement that fits the other one.
  const std::int32_t index = FindTA(ACountrySource, ACountryDest);
  if (index >= 0) Delete(index);
}

std::int32_t TTradeAgreementTable::FindTA(const TMinorCountry* ACountrySource,
                                          const TMajorCountry* ACountryDest) const {
  for (std::int32_t i = 0; i < Count(); ++i) {
    if (GetDeleted(i)) continue;
    const TTradeAgreement* agreement = GetItem(i);
    if ((ACountrySource == nullptr || agreement->CountrySource == ACountrySource) &&
        (ACountryDest == nullptr || agreement->CountryDest == ACountryDest)) {
      return i;
    }
  }
  return -1;
}

std::uint8_t TTradeAgreementTable::BuildPointsLent(const TMinorCountry* Source,
                                                   const TMajorCountry* Dest) const {
  // Reads the first matching agreement only; further agreements between the same pair are not
  // added in.
  const std::int32_t index = FindTA(Source, Dest);
  return index < 0 ? 0 : GetItem(index)->TradeBuildPoints();
}

std::uint8_t TTradeAgreementTable::CountResourcesLent(const TMinorCountry* Source,
                                                      const TMajorCountry* Dest) const {
  const std::int32_t index = FindTA(Source, Dest);
  return index < 0 ? 0 : GetItem(index)->TradeResources();
}

void TTradeAgreementTable::NewTurn() {
  for (std::int32_t i = 0; i < Count(); ++i) {
    // From here on CanModify holds only for temporary agreements, until new ones are made.
    if (!GetDeleted(i)) GetItem(i)->MadeThisTurn = false;
  }
}

// Sorting moves agreements, so indexes found before a change of order no longer hold. Setting the
// present value again leaves the order alone.
void TTradeAgreementTable::SetTraceSort(bool Value) {
  if (Value == FTraceSort) return;
  FTraceSort = Value;
  Sort();
}

void TTradeAgreementTable::TAFillList(std::vector<std::array<std::string, 3>>& SG) const {
  SG.clear();
  SG.push_back({"Lender", "Recipient", "Resources"});
  for (std::int32_t i = 0; i < Count(); ++i) {
    // Deleted slots get no row, so a row number matches the table index plus 1 only while no
    // deleted slot comes before it.
    if (GetDeleted(i)) continue;
    const TTradeAgreement& agreement = *GetItem(i);
    SG.push_back(
        {agreement.CountrySource->Name(), agreement.CountryDest->Name(), agreement.Description()});
  }
}

std::int32_t TTradeAgreementTable::AgreementOf(const TGovernedArea* Lender) const {
  // A lender that is null or not a minor country must end here with -1: handed on to FindTA as
  // null it would match any lender and return someone else's agreement.
  const TMinorCountry* lender = Lender != nullptr ? Lender->AsMinorCountry() : nullptr;
  return lender != nullptr ? FindTA(lender, nullptr) : -1;
}

void TTradeAgreementTable::RemoveAgreement(const TGovernedArea* Source, const TGovernedArea* Dest) {
  // Only a minor country or a major power lends, only a major power receives.
  const TMinorCountry* lender = Source != nullptr ? Source->AsMinorCountry() : nullptr;
  const TMajorCountry* receiver = Dest != nullptr ? Dest->AsMajorCountry() : nullptr;
  // Both must be real before the search, since FindTA would take a null as any country and an
  // unrelated agreement would be deleted. This also lets callers try both directions between two
  // countries without checking which of them can receive.
  if (lender == nullptr || receiver == nullptr) return;
  const std::int32_t index = FindTA(lender, receiver);
  if (index >= 0) Delete(index);
}

void TTradeAgreementTable::RemoveAllOf(const TGovernedArea* Country) {
  // Runs backwards so that deleting an entry does not cause another to be skipped.
  for (std::int32_t i = Count() - 1; i >= 0; --i) {
    if (GetDeleted(i)) continue;
    const TTradeAgreement& agreement = *GetItem(i);
    if (agreement.CountrySource == Country || agreement.CountryDest == Country) Delete(i);
  }
}

// The receiver is part of the sort key, so the table is sorted at once; indexes the caller held
// before this call are out of date.
void TTradeAgreementTable::Repoint(TTradeAgreement* Agreement, TMajorCountry* Receiver) {
  Agreement->CountryDest = Receiver;
  // The receiver's name places it.
  Sort();
}

void TTradeAgreementTable::ReduceSovietTrade(const TGovernedArea* Minor) {
  if (Minor == nullptr || AgreementReduced.test(Minor->ID)) return;
  // Marked before the agreement is looked up, so a country uses up its one reduction even if no
  // agreement exists at that moment.
  AgreementReduced.set(Minor->ID);
  const CountryState& countries = Countries();
  const std::int32_t index =
      FindTA(countries.Major(TMajorCountries::mcUSSR), countries.Major(TMajorCountries::mcGermany));
  if (index < 0) return;
  // The test for 0 below keeps the byte from wrapping round to 255. The oil minimum is held down
  // to the new total: 3 resources with at least 3 oil become 2 with at least 2. When the total
  // comes to 0 the agreement leaves the table.
  TTradeAgreement& agreement = *GetItem(index);
  // An agreement of build points only has no resource to lose.
  const std::uint8_t resources = agreement.TradeResources() > 0
                                     ? static_cast<std::uint8_t>(agreement.TradeResources() - 1)
                                     : 0;
  agreement.ChangeResources(resources, std::min(agreement.MinOilResources(), resources));
  if (resources == 0) Delete(index);
}

// The blocks run in order and are not exclusive: the supplier and Soviet rules come first, then
// one branch chosen by the kind of change, then the clearing of conquered countries and the Dutch
// rule. Each block looks up its indexes afresh, because an earlier one may have deleted or moved
// entries. Nothing happens while the game is being freed or before countries exist.
void TTradeAgreementTable::CheckToDeleteAll(TMajorCountry* Major, TGovernedArea* Minor,
                                            TTradeChange Change, std::int32_t Column,
                                            std::int32_t Row) {
  Session& session = CurrentSession();
  if (session.control.FreeingGame || !HasCountries()) return;
  using enum TTradeChange;
  using enum TNamedCountry;
  const CountryState& countries = Countries();
  const auto is = [&](std::initializer_list<TNamedCountry> names) {
    for (TNamedCountry nc : names) {
      if (countries.Is(Minor, nc)) return true;
    }
    return false;
  };
  const bool warOrAlign = Change == tcWar || Change == tcAlign;

  // Neutral suppliers stop supplying once they take a side.
  if (warOrAlign &&
      is({ncHungary, ncIraq, ncPersia, ncRumania, ncSpain, ncSweden, ncTurkey, ncVenezuela})) {
    // Only what the country lends is ended, with every receiver. The loop runs backwards because
    // it deletes as it goes.
    for (std::int32_t i = Count() - 1; i >= 0; --i) {
      if (!GetDeleted(i) && GetItem(i)->CountrySource == Minor) Delete(i);
    }
  }

  // The USSR's trade with Germany shrinks once for each minor country drawn
  // into the Axis' wars or alignments, and for each claim allowed.
  const TKROVGame* game = session.Game();
  // An allowed claim takes Finland or Rumania out of the war and alignment rule below. Without a
  // game neither claim counts as allowed.
  const bool finnishAllowed = game != nullptr && game->FinnishClaimState == 1;
  const bool bessarabiaAllowed = game != nullptr && game->BessarabiaClaimState == 1;
  // A claim reduces the trade whichever power is involved; war and alignment do so only when Major
  // is on the Axis side. ReduceSovietTrade makes sure that a country counts once, even if it is
  // first claimed and later drawn into war.
  bool reduce = Change == tcClaim;
  if (warOrAlign && Major != nullptr && Major->Side() == TSides::sdAxis) {
    reduce = reduce || is({ncBulgaria, ncEstonia, ncHungary, ncLatvia, ncLithuania, ncTurkey}) ||
             (is({ncFinland}) && !finnishAllowed) || (is({ncRumania}) && !bessarabiaAllowed);
  }
  if (reduce) ReduceSovietTrade(Minor);

  TMajorCountry* japan = countries.Major(TMajorCountries::mcJapan);
  TMajorCountry* commonwealth = countries.Major(TMajorCountries::mcCommonwealth);
  TGovernedArea* netherlands = countries.Named(ncNetherlands);
  // A missing country counts as not at war, so the tests below need no null checks of their own.
  const auto japanAtWarWith = [japan](const TGovernedArea* Country) {
    return japan != nullptr && Country != nullptr &&
           japan->GetRelations(Country->ID) == TRelations::crWar;
  };
  const bool pacificWar = japanAtWarWith(commonwealth) || japanAtWarWith(netherlands);
  const bool ofSyria = is({ncSyria}) && (Change == tcAlign || Change == tcConquer ||
                                         Change == tcLiberate || Change == tcControl);
  if (Change == tcWar) {
    // Tried in both directions, as either side may be the lender; the direction whose receiver is
    // not a major power does nothing.
    RemoveAgreement(Major, Minor);
    RemoveAgreement(Minor, Major);
    if (pacificWar) {
      RemoveAgreement(netherlands, japan);
      // Looked up after the removals above, which may have shifted the table. While the
      // Netherlands is neutral its agreement with the Commonwealth is set to 4 resources, all of
      // them oil; otherwise it is ended. The build points are not touched by the change to 4.
      const TMinorCountry* lender =
          netherlands != nullptr ? netherlands->AsMinorCountry() : nullptr;
      const std::int32_t index = lender != nullptr ? FindTA(lender, commonwealth) : -1;
      if (index >= 0 && lender->Neutral()) {
        GetItem(index)->ChangeResources(4, 4);
      } else if (index >= 0) {
        Delete(index);
      }
    }
  } else if (Change == tcVichy ||
             (Change == tcConquer && countries.Is(Minor, TMajorCountries::mcFrance)) || ofSyria) {
    // Iraq's oil goes to whoever holds Syria.
    const std::int32_t iraq = AgreementOf(countries.Named(ncIraq));
    const TGovernedArea* syria = countries.Named(ncSyria);
    const TMajorCountry* france = countries.Major(TMajorCountries::mcFrance);
    const TMajorCountry* vichy = countries.Major(TMajorCountries::mcVichyFrance);
    // Chosen in order: the conqueror of a conquered Syria; otherwise, once France is conquered or
    // Vichy France is a legal major power, whoever controls Syria; otherwise France. If the
    // controller is Vichy France itself, the power that controls Vichy receives instead. For
    // example, with France conquered and Syria under Vichy, the oil goes to VichyFranceController.
    TMajorCountry* receiver = nullptr;
    if (syria != nullptr && syria->Conquered()) {
      receiver = syria->Conqueror;
    } else if ((france != nullptr && france->Conquered()) ||
               (vichy != nullptr && vichy->LegalMajorCountry())) {
      TMajorCountry* controller = syria != nullptr ? syria->ControllingMajorPower() : nullptr;
      receiver = controller != nullptr && controller == vichy
                     ? (game != nullptr ? game->VichyFranceController : nullptr)
                     : controller;
    } else {
      receiver = const_cast<TMajorCountry*>(france);
    }
    // With nobody to receive it the agreement stays as it is.
    if (iraq >= 0 && receiver != nullptr) Repoint(GetItem(iraq), receiver);
  } else if (Change == tcHexControl) {
    // Spain trades with whichever Axis power holds Paris.
    const TMap* map = session.map.get();
    const bool paris =
        map != nullptr && map->NamedPlaces != nullptr &&
        map->NamedPlaces->Of("Paris") ==
            TSmallPoint{static_cast<std::int16_t>(Column), static_cast<std::int16_t>(Row)};
    // Stays null for a hex other than Paris, so any other change of control leaves Spain's trade
    // alone.
    TMajorCountry* power = paris ? map->GetHexControlMajorCountry(Column, Row) : nullptr;
    TMinorCountry* spain = countries.NamedMinor(ncSpain);
    if (power != nullptr && spain != nullptr && spain->Neutral()) {
      const std::int32_t agreement = AgreementOf(spain);
      // A holder outside the Axis ends Spain's agreement, an Axis holder takes over the existing
      // one, and if there is none a permanent agreement for 1 resource without an oil minimum is
      // made. A Spain that is no longer neutral is not handled here.
      if (power->Side() != TSides::sdAxis) {
        if (agreement >= 0) Delete(agreement);
      } else if (agreement >= 0) {
        Repoint(GetItem(agreement), power);
      } else {
        Add(spain, power, 1, 0, 0, TTradeLength::tlPermanent);
      }
    }
  } else if (Change == tcConquer && countries.Is(Minor, TMajorCountries::mcItaly)) {
    if (const std::int32_t turkey = AgreementOf(countries.Named(ncTurkey)); turkey >= 0) {
      Delete(turkey);
    }
  }

  // A country gone from the map neither lends nor receives.
  if (Change == tcConquer && Minor != nullptr) {
    const TMinorCountry* minor = Minor->AsMinorCountry();
    // Vichy France loses its agreements on any conquest, other countries only once completely
    // conquered.
    if (countries.Is(Minor, TMajorCountries::mcVichyFrance) ||
        (minor != nullptr && minor->CompletelyConquered)) {
      RemoveAllOf(Minor);
      const TGovernedArea* parent = Minor->Parent();
      // The parent is cleared too if it is itself a completely conquered minor country. The exact
      // class test leaves out major powers, and a country that is its own parent is not cleared
      // twice.
      if (parent != nullptr && parent != Minor && parent->IsExactly(TCountryClass::MinorCountry) &&
          parent->AsMinorCountry()->CompletelyConquered) {
        RemoveAllOf(parent);
      }
    }
  }

  // The Netherlands in the Allied camp while Japan is at peace with it and
  // the Commonwealth: the East Indies' share for Japan is fixed on its sites.
  if ((Change == tcAlign || Change == tcConquer || Change == tcControl) && is({ncNetherlands}) &&
      !pacificWar) {
    const TMinorCountry* lender = Minor->AsMinorCountry();
    const std::int32_t index = lender != nullptr && japan != nullptr ? FindTA(lender, japan) : -1;
    const TGovernedArea* indies = countries.Named(ncNetherlandsEastIndies);
    TMap* map = session.map.get();
    // One site is assigned for each resource in the agreement with Japan, the first ones in list
    // order that lie in the East Indies: with 3 resources and 5 sites there, the first three go to
    // Japan. If that agreement is missing, or was removed by the conquest rule above, the count is
    // 0 and no site changes.
    std::int32_t left = index >= 0 ? GetItem(index)->TradeResources() : 0;
    for (std::int32_t i = 0;
         map != nullptr && indies != nullptr && left > 0 && i < map->FResourceList.Count(); ++i) {
      TGameRes* resource = ResourceAt(map->FResourceList, i);
      if (resource == nullptr ||
          map->GetHexCountryID(resource->Location.x, resource->Location.y) != indies->ID) {
        continue;
      }
      resource->FCurrentCountry = japan;
      resource->ReceivingTradeCountry = japan;
      --left;
    }
    // Done after the sites are assigned; it runs even when Japan has no agreement.
    RemoveAgreement(netherlands, commonwealth);
  }
}

void TTradeAgreementTable::ClearInvalidTradeResources(const TGameResList& Resources) {
  for (TTradeResourceTable& table : FTradeResources) {
    // Runs backwards because entries are deleted on the way. An entry whose site cannot be found
    // by type, hex, owner and index is kept, as there is no action to judge it by.
    for (std::int32_t i = table.Count() - 1; i >= 0; --i) {
      const TTradeResourceData& entry = table.Items(i);
      TGameRes* site = nullptr;
      if (!Resources.Search(entry.ResDatType, entry.ResDatHex.x, entry.ResDatHex.y,
                            entry.ResDatOwner, entry.ResDatIndex, site) ||
          site == nullptr) {
        continue;
      }
      const TResourceAction action = site->Curr_Action();
      const bool plain = action == TResourceAction::raIdle ||
                         action == TResourceAction::raProduction ||
                         action == TResourceAction::raSave;
      // Both conditions are needed: a site that is saving but has a destination hex keeps its
      // entry.
      if (plain && site->FDestination == kNoHex) table.DeleteAt(i);
    }
  }
}

}  // namespace veltrana
