/*
 * Keeps track of the map's resources: who receives each one, what is done with it and where it
 * goes. AddResource creates a resource and gives it an owner and a starting action;
 * RecordProdDest, RecordSaveDest and RecordIdleTrade later settle its action and destination, the
 * first two also noting the choice in the views that FindAction and FindDestinationHex read.
 * Lookups by hex or identity use indexes that RefreshIndexes rebuilds on demand, while counts by
 * destination or receiver walk the whole list. During a restore, SetOwner and SetCurr_Action hold
 * back most of their derived changes so that loaded values stand.
 */
#include "world/game_res.h"

#include <string>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/trade_agreement.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "platform/messages.h"
#include "platform/trace.h"
#include "world/map.h"

namespace veltrana {

using enum TResourceAction;

// A code without a case of its own becomes GameRes, and SiteResClass turns GameRes back into
// rcNonOilRes. A new kind needs a case in both functions, or it is taken for a plain resource.
TSiteClass ResClassSite(TResClass Code) {
  switch (Code) {
    case TResClass::rcOilRes:
      return TSiteClass::OilResource;
    case TResClass::rcSynthOilRes:
      return TSiteClass::SynthOilResource;
    case TResClass::rcBuildRes:
      return TSiteClass::BuildResource;
    case TResClass::rcBuildPtRes:
      return TSiteClass::BuildPointResource;
    case TResClass::rcOilPtRes:
      return TSiteClass::OilPointResource;
    default:
      return TSiteClass::GameRes;
  }
}

TResClass SiteResClass(TSiteClass Kind) {
  switch (Kind) {
    case TSiteClass::OilResource:
      return TResClass::rcOilRes;
    case TSiteClass::SynthOilResource:
      return TResClass::rcSynthOilRes;
    case TSiteClass::BuildResource:
      return TResClass::rcBuildRes;
    case TSiteClass::BuildPointResource:
      return TResClass::rcBuildPtRes;
    case TSiteClass::OilPointResource:
      return TResClass::rcOilPtRes;
    default:
      return TResClass::rcNonOilRes;
  }
}

// The range test depends on the order of the enumerators: a loss action added outside raLost_EZOC
// to raLost_NoPath must be named here, as the last two are. SetOwner relies on this to keep a lost
// resource lost.
bool IsLossAction(TResourceAction A) {
  return (A >= raLost_EZOC && A <= raLost_NoPath) || A == raLost_Excess_BP || A == raLost_Seized;
}

namespace {

bool IsOilKind(TSiteClass K) {
  return K == TSiteClass::OilResource || K == TSiteClass::SynthOilResource;
}
bool IsBuildKind(TSiteClass K) {
  return K == TSiteClass::BuildResource || K == TSiteClass::BuildPointResource;
}

// Without a current session the answer is false, so resources built outside a game get the full
// derived changes.
bool RestoringNow() {
  return HasCurrentSession() && CurrentSession().control.RestoringGame;
}

const TMap* MapNow() {
  return HasCurrentSession() ? CurrentSession().map.get() : nullptr;
}

}  // namespace

TGameRes::TGameRes(std::int32_t InitColumn, std::int32_t InitRow) : TSite(InitColumn, InitRow) {}

// Action and destination are set directly, so a saved oil point rests in its own hex from the
// start, before it has an owner or a receiver.
TOilPointResource::TOilPointResource(std::int32_t InitColumn, std::int32_t InitRow)
    : TGameRes(InitColumn, InitRow) {
  FAction = raSave;
  FDestination = Location;
}

TBuildPointResource::TBuildPointResource(std::int32_t InitColumn, std::int32_t InitRow)
    : TBuildResource(InitColumn, InitRow) {
  FAction = raProduction;
  FDestination = Location;
}

// The refusal for kinds that do not override it. The player is told why, so call it for an attempt
// to save and not as a silent test.
bool TGameRes::TryToSave(Session& session) const {
  session.Messages().Show(platform::MessageKind::Information, "economy.non_oil_never_saved",
                          "Non-oil resources can never be saved.");
  return false;
}

namespace {
// Shared by the oil kinds. It shows the message itself when the option is off, so callers need
// only pass the result on.
bool SavingRule(Session& session) {
  if (OptionOn(session, TOptionalRule::SavingResources)) return true;
  session.Messages().Show(
      platform::MessageKind::Information, "economy.saving_rule_off",
      "Neither oil nor build points can be saved since the optional rule to do so is OFF.");
  return false;
}
}  // namespace

bool TOilResource::TryToSave(Session& session) const {
  return SavingRule(session);
}
bool TOilPointResource::TryToSave(Session& session) const {
  return SavingRule(session);
}

void TGameRes::SetOwner(TMajorCountry* Value) {
  TSite::SetOwner(Value);
  const TMap* map = MapNow();
  const TGovernedArea* home =
      map != nullptr ? map->GetHexHomeCountry(Location.x, Location.y) : nullptr;
  // Worked out even during a restore, since it follows from the hex alone. It stays null without a
  // map or where the hex has no home country.
  Source_Country = home != nullptr ? home->Parent() : nullptr;
  if (RestoringNow()) return;
  // The receiver before the first change of owner is remembered, and later changes do not
  // overwrite it until RestoreDestination clears it. This must come before FCurrentCountry is
  // replaced.
  if (OldDestinationCountry == nullptr) OldDestinationCountry = Curr_Country();
  FCurrentCountry = Value;
  const TSiteClass kind = ClassKind();
  // Points and build resources keep their trade, action and destination when the owner changes;
  // the resets below are for the other kinds.
  if (kind == TSiteClass::OilPointResource || IsBuildKind(kind)) return;
  DefaultActive = false;
  SetTradeCountry(nullptr);
  if (!IsLossAction(FAction)) SetCurr_Action(raIdle);
  DefaultFactory = nullptr;
  // Needs to come after SetCurr_Action, which may have sent an idle oil resource to its own hex. A
  // newly owned resource starts with no destination.
  FDestination = kNoHex;
}

// Only raUsed and raIdle touch the destination. After any other action the old destination stands
// until the caller sets a new one, as RecordProdDest and RecordSaveDest do.
void TGameRes::SetCurr_Action(TResourceAction Value) {
  FAction = Value;
  if (Value == raUsed) {
    FDestination = kNoHex;
    return;
  }
  // A restored resource keeps the destination it was loaded with, instead of one derived from the
  // present control of the hex.
  if (RestoringNow() || Value != raIdle) return;
  const TSiteClass kind = ClassKind();
  const bool canStay = IsOilKind(kind) || kind == TSiteClass::OilPointResource ||
                       kind == TSiteClass::BuildPointResource;
  // An idle oil resource, oil point or build point stays where it is if it can be saved there; any
  // other idle resource has no destination.
  FDestination = canStay && CanSaveInHex() ? Location : kNoHex;
}

void TGameRes::SetTradeCountry(TMajorCountry* Value) {
  if (FTradeCountry == Value) return;
  TMajorCountry* old = FTradeCountry != nullptr ? FTradeCountry->AsMajorCountry() : nullptr;
  // The old partner's list of traded resources must lose its entry while FTradeCountry still names
  // that partner. Afterwards there would be nothing left to find it by.
  if (old != nullptr && old->LegalMajorCountry()) {
    if (HasCurrentSession() && CurrentSession().tradeAgreements) {
      CurrentSession()
          .tradeAgreements->TradeResources(old->Value)
          .Delete(ClassKind(), Location, static_cast<std::uint8_t>(ResourceIndex), old);
    }
  }
  FTradeCountry = Value;
  // A new trade partner switches on a default, to save, only when no default is active. A default
  // already chosen is left alone, also when the trade ends.
  if (!DefaultActive) {
    DefaultActive = Value != nullptr;
    if (DefaultActive) FDefaultAction = raSave;
  }
}

// Returns the action of the view whether or not that view is active. FindDestinationHex does test
// the active flag and answers kNoHex for an inactive view.
TResourceAction TGameRes::FindAction(TValuesShown V) const {
  switch (V) {
    case TValuesShown::vstDefault:
      return FDefaultAction;
    case TValuesShown::vstOverride:
      return OverrideAction;
    case TValuesShown::vstMostRecent:
      return MostRecentAction;
    case TValuesShown::vstLastTurn:
      return LastAction;
    default:
      return FAction;
  }
}

TSmallPoint TGameRes::FindDestinationHex(TValuesShown V) const {
  bool active = true;
  TResourceAction action = FAction;
  const TFactoryHex* factory = FCurrentFactory;
  TSmallPoint dest = FDestination;
  switch (V) {
    case TValuesShown::vstDefault:
      active = DefaultActive, action = FDefaultAction, factory = DefaultFactory;
      dest = FDefaultDestination;
      break;
    case TValuesShown::vstOverride:
      active = OverrideActive, action = OverrideAction, factory = OverrideFactory;
      dest = OverrideDestination;
      break;
    case TValuesShown::vstMostRecent:
      active = MostRecentActive, action = MostRecentAction, factory = MostRecentFactory;
      dest = MostRecentDestination;
      break;
    case TValuesShown::vstLastTurn:
      active = LastTurnActive, action = LastAction, factory = LastFactory;
      dest = LastDestination;
      break;
    default:
      break;
  }
  if (!active) return kNoHex;
  // For production the factory's hex wins over the stored hex. Build kinds always use the stored
  // one, and so does production with no factory set.
  if (action == raProduction && factory != nullptr && !IsBuildKind(ClassKind())) {
    return factory->Location;
  }
  return dest;
}

void TGameRes::WriteRoute(TValuesShown V, const TRouteHexList& Given) {
  // A route that is too long is ignored, and the view keeps the route it had.
  if (Given.Count() > kMaxCopiedRouteSteps) return;
  Given.CopyTo(RoutePtrOf(V));
}

void TGameRes::RecordView(TResourceAction A, TFactoryHex* Fact, const TSmallPoint* Dest,
                          TResourceSearch RS, bool Trade, TTradeSearch TS) {
  if (Trade) FSpecial = TGameResSpecial::resTrade;
  // The trade search or the resource search picks the view to fill, by its numeric value: 0 is the
  // override, 1 the default. With 0, override and most recent are written; with 2, only most
  // recent. Renumbering either enum changes which view is written.
  const std::uint8_t selector =
      Trade ? static_cast<std::uint8_t>(TS) : static_cast<std::uint8_t>(RS);
  const auto fill = [&](bool& active, TResourceAction& action, TFactoryHex*& factory,
                        TSmallPoint& dest, TValuesShown view) {
    active = true;
    action = A;
    // A given hex means saving, otherwise the factory is noted. The one not given keeps its
    // earlier value; for a save that does no harm, as FindDestinationHex reads the factory only
    // for raProduction.
    if (Dest != nullptr) {
      dest = *Dest;
    } else {
      factory = Fact;
    }
    // The view takes a copy of what Route() holds now, so the route must be in place before a
    // destination is recorded.
    RoutePtrOf(view).Clear();
    Route().CopyTo(RoutePtrOf(view));
  };
  if (selector == 0) {
    fill(OverrideActive, OverrideAction, OverrideFactory, OverrideDestination,
         TValuesShown::vstOverride);
  } else if (selector == 1) {
    fill(DefaultActive, FDefaultAction, DefaultFactory, FDefaultDestination,
         TValuesShown::vstDefault);
  }
  fill(MostRecentActive, MostRecentAction, MostRecentFactory, MostRecentDestination,
       TValuesShown::vstMostRecent);
}

void TGameRes::RecordProdDest(TFactoryHex* Fact, TResourceSearch RS, bool Trade, TTradeSearch TS) {
  SetCurr_Action(raProduction);
  FCurrentFactory = Fact;
  FDestination = Fact != nullptr ? Fact->Location : kNoHex;
  DecidedDest = true;
  RecordView(raProduction, Fact, nullptr, RS, Trade, TS);
  // The resource takes up one usable factory of the hex: a count of 2 becomes 1, and a count of 0
  // stays 0. Build kinds take up none. Recording the same destination twice would use two.
  if (!IsBuildKind(ClassKind()) && Fact != nullptr && Fact->UsableCount > 0) --Fact->UsableCount;
}

void TGameRes::RecordSaveDest(TSmallPoint Dest, TResourceSearch RS, bool Trade, TTradeSearch TS) {
  // SetCurr_Action leaves the destination alone for raSave, so the hex comes from Dest. Passing
  // its address is what tells RecordView to note a hex and not a factory.
  SetCurr_Action(raSave);
  FCurrentFactory = nullptr;
  FDestination = Dest;
  DecidedDest = true;
  RecordView(raSave, nullptr, &Dest, RS, Trade, TS);
}

// Marks a traded resource as decided but going nowhere. No view is written, so earlier choices of
// the player remain.
void TGameRes::RecordIdleTrade() {
  SetCurr_Action(raIdle);
  FCurrentFactory = nullptr;
  // Needed after SetCurr_Action, which may have given an idle resource its own hex.
  FDestination = kNoHex;
  DecidedDest = true;
  FSpecial = TGameResSpecial::resTrade;
}

// Clears the receiver, the current choice, all the stored views and the routes. Owner,
// Source_Country, DecidedDest and FSpecial are left as they are. FTradeCountry is cleared
// directly, without SetTradeCountry, so no entry of a trade agreement is deleted here.
void TGameRes::ResetDefaultsEtAl() {
  FCurrentCountry = nullptr;
  FAction = raIdle;
  FCurrentFactory = nullptr;
  FDestination = kNoHex;
  OverrideActive = false, OverrideAction = raProduction, OverrideFactory = nullptr;
  OverrideDestination = kNoHex;
  DefaultActive = false, FTradeCountry = nullptr, FDefaultAction = raProduction;
  DefaultFactory = nullptr, FDefaultDestination = kNoHex;
  MostRecentActive = false, MostRecentAction = raProduction, MostRecentFactory = nullptr;
  MostRecentDestination = kNoHex;
  LastTurnActive = false, LastCountry = nullptr, LastAction = raIdle, LastFactory = nullptr;
  LastDestination = kNoHex;
  for (TRouteHexList& route : FRoutes) route.Clear();
}

std::int32_t TGameRes::CountConvoys(const TRouteHexList* GivenRoute,
                                    const TMajorCountry* MP) const {
  // A resource that stays in its own hex needs no convoys, even if an old route is still stored.
  if (GivenRoute == nullptr || GivenRoute->Count() == 0 || FDestination == Location) return 0;
  const auto japanOrUS = [](const TMajorCountry* C) {
    return C != nullptr &&
           (C->Value == TMajorCountries::mcJapan || C->Value == TMajorCountries::mcUnitedStates);
  };
  if (japanOrUS(SendingTradeCountry) && japanOrUS(ReceivingTradeCountry)) {
    // Trade with Japan and the United States at both ends has a fixed cost whatever the route: 1
    // for Japan, 4 for any other MP, null included.
    return MP != nullptr && MP->Value == TMajorCountries::mcJapan ? 1 : 4;
  }
  const TMap* map = MapNow();
  std::int32_t convoys = 0;
  for (std::int32_t i = 0; i < GivenRoute->Count(); ++i) {
    const TRouteHex step = GivenRoute->GetItem(i);
    // One convoy for each sea step: a route of five steps with three at sea needs 3. Without a map
    // none are counted.
    if (map != nullptr && map->GetTerrain(step.Column, step.Row) == TTerrainTypes::teSea) ++convoys;
  }
  return convoys;
}

bool TGameRes::CanSaveInHex() const {
  if (!CanBeSaved()) return false;
  const TMap* map = MapNow();
  const TMajorCountry* receiver = Curr_Country();
  // Control is tested against the receiving country, not the owner, so oil traded away cannot rest
  // in a hex the receiver does not control.
  return map != nullptr && receiver != nullptr &&
         map->GetHexControl(Location.x, Location.y) == receiver;
}

bool TGameRes::CanUseForSupplyUnit() const {
  const TSiteClass kind = ClassKind();
  if (!IsOilKind(kind) && kind != TSiteClass::OilPointResource) return false;
  // Only oil already sent to production qualifies, and below only for the major power playing on
  // this machine.
  if (FAction != raProduction || !HasCurrentSession()) return false;
  const TKROVGame* game = CurrentSession().Game();
  return game != nullptr && Curr_Country() != nullptr && game->LocalMajorPower() == Curr_Country();
}

// The power at the receiving end; SourceProductionCountry gives the one at the end where the
// resource lies. Either is null when its country is not set.
TMajorCountry* TGameRes::DestinationProductionCountry() const {
  const TMajorCountry* receiver = Curr_Country();
  return receiver != nullptr ? receiver->ControllingMajorPower() : nullptr;
}

TMajorCountry* TGameRes::SourceProductionCountry() const {
  return Source_Country != nullptr ? Source_Country->ControllingMajorPower() : nullptr;
}

// --- The resource list

std::int32_t TGameResList::AddResource(TSiteClass RType, std::int32_t InitColumn,
                                       std::int32_t InitRow, TMajorCountry* InitOwner,
                                       std::int32_t InitIndex, bool IsUSSR, std::uint16_t UnitID) {
  std::unique_ptr<TSite> site = CreateSite(RType, InitColumn, InitRow);
  TGameRes* resource = site->AsResource();
  resource->UniqID = NextUniqID++;
  // Comes before the starting actions below, because SetOwner makes a synthetic oil resource idle
  // and clears its destination.
  if (InitOwner != nullptr) resource->SetOwner(InitOwner);
  if (InitIndex != -1) resource->ResourceIndex = InitIndex;
  const bool restoring = RestoringNow();
  if (RType == TSiteClass::OilPointResource && InitOwner != nullptr) {
    // Counted during a restore too. An oil point without an owner belongs to no total.
    ++TotalSavedOil[static_cast<std::size_t>(InitOwner->Value)];
  }
  resource->UnitID = UnitID;
  if ((RType == TSiteClass::OilPointResource || RType == TSiteClass::BuildPointResource) &&
      !restoring) {
    resource->SetCurr_Action(RType == TSiteClass::OilPointResource ? raSave : raProduction);
    resource->FDestination = resource->Location;
  }
  if (RType == TSiteClass::SynthOilResource && !restoring) resource->SetCurr_Action(raProduction);
  if (IsUSSR) resource->FSpecial = TGameResSpecial::resUSSR;
  const std::int32_t at = AddSite(site.get());
  // Given up only once AddSite has returned; until then an exception would still free the
  // resource.
  site.release();
  return at;
}

void TGameResList::RefreshIndexes() const {
  // The indexes hold positions in the list, so any change that moves, adds or deletes entries must
  // set the table's changed flag or alter Count(). Otherwise lookups would return the wrong
  // resource.
  if (!TableChanged() && FIndexedCount == Count()) return;
  FByUniqID.clear();
  FByHex.clear();
  for (std::int32_t i = 0; i < Count(); ++i) {
    if (GetDeleted(i)) continue;
    const TGameRes* r = GetItem(i)->AsResource();
    if (r == nullptr) continue;
    FByUniqID.emplace(r->UniqID, i);
    FByHex.emplace(r->Location.Packed(), i);
  }
  FIndexedCount = Count();
  // The lookups are const but have to lower the flag, or each of them would rebuild both indexes.
  const_cast<TGameResList*>(this)->SetTableChanged(false);
}

std::vector<TGameRes*> TGameResList::ResourcesIn(TSmallPoint Hex) const {
  RefreshIndexes();
  std::vector<TGameRes*> found;
  const auto [from, to] = FByHex.equal_range(Hex.Packed());
  for (auto it = from; it != to; ++it) {
    TGameRes* r = const_cast<TSite*>(GetItem(it->second))->AsResource();
    // Drops a resource whose Location no longer matches the hex it was indexed under.
    if (r != nullptr && r->Location == Hex) found.push_back(r);
  }
  return found;
}

void TGameResList::LoseProduction(std::int32_t RColumn, std::int32_t RRow, std::uint8_t Amt) {
  std::uint8_t hit = 0;
  const TSmallPoint hex{static_cast<std::int16_t>(RColumn), static_cast<std::int16_t>(RRow)};
  for (TGameRes* resource : ResourcesIn(hex)) {
    if (hit >= Amt) return;
    if (resource->ClassKind() != TSiteClass::OilResource) continue;
    auto* oil = static_cast<TOilResource*>(resource);
    // Wells already out of production do not use up the amount. With Amt 2 and three wells, the
    // first already lost, the second and third are hit. Synthetic oil is never hit here.
    if (oil->ProductionLost || oil->Curr_Action() == TResourceAction::raLost_Seized) continue;
    oil->ProductionLost = true;
    oil->SetCurr_Action(TResourceAction::raLost_Strat);
    ++hit;
  }
}

// Res is null whenever the result is false. A ResIndex of -1 accepts any index, and the first
// match is taken.
bool TGameResList::Search(TSiteClass RType, std::int32_t FindCol, std::int32_t FindRow,
                          const TMajorCountry* ROwner, std::int32_t ResIndex,
                          TGameRes*& Res) const {
  // Of that owner exactly, none included.
  Res = nullptr;
  for (TGameRes* resource : ResourcesIn(
           TSmallPoint{static_cast<std::int16_t>(FindCol), static_cast<std::int16_t>(FindRow)})) {
    if (resource->ClassKind() != RType || resource->Owner() != ROwner) continue;
    if (ResIndex == -1 || resource->ResourceIndex == ResIndex) {
      Res = resource;
      return true;
    }
  }
  return false;
}

namespace {
// The rank a resource of the kind holds among those of its hex in location
// order; a build resource ranks by the power receiving it.
std::int32_t KindRankOf(TSiteClass Kind, const TMajorCountry* Receiver) {
  if (Kind == TSiteClass::BuildPointResource) return 0;
  if (Kind == TSiteClass::GameRes) return 1;
  if (IsOilKind(Kind)) return 2;
  if (Kind == TSiteClass::OilPointResource) return 3;
  // With a receiver of value 2 a build resource ranks 6; with none it ranks 13.
  return Receiver == nullptr ? 13 : 4 + static_cast<std::int32_t>(Receiver->Value);
}
}  // namespace

TGameRes* TGameResList::SearchGeneral(bool AnyType, TSiteClass RType, std::int32_t RColumn,
                                      std::int32_t RRow, TResourceAction RAction,
                                      const TMajorCountry* ROwner, TSmallPoint RDestin,
                                      std::int32_t& Index, std::int32_t ResIndex) const {
  // The probe has no receiver. A search for a BuildResource by index therefore has rank 13 and
  // passes over one whose receiver gives it, say, rank 6.
  const std::int32_t probeRank = KindRankOf(RType, nullptr);
  return FirstIn(
      TSmallPoint{static_cast<std::int16_t>(RColumn), static_cast<std::int16_t>(RRow)},
      [&](const TGameRes& r) {
        // With an index asked, only the resources that sort equal to the probe.
        if (ResIndex != -1 &&
            (r.ResourceIndex != ResIndex ||
             (!AnyType && KindRankOf(r.ClassKind(), r.FCurrentCountry) != probeRank))) {
          return false;
        }
        // raIdle, a null owner and kNoHex each mean that no condition is set, so idle resources
        // cannot be asked for by action.
        return (AnyType || r.ClassKind() == RType) && (RAction == raIdle || r.FAction == RAction) &&
               (ROwner == nullptr || r.Owner() == ROwner) &&
               (RDestin == kNoHex || r.FDestination == RDestin);
      },
      Index);
}

TGameRes* TGameResList::SearchUniqID(std::int32_t UniqueID) const {
  RefreshIndexes();
  const auto it = FByUniqID.find(UniqueID);
  if (it != FByUniqID.end()) return const_cast<TSite*>(GetItem(it->second))->AsResource();
  if (HasCurrentSession()) {
    CurrentSession().Trace().Line("[TGameResList.Search]: no resource has the identity " +
                                  std::to_string(UniqueID));
  }
  return nullptr;
}

// Unlike Search, a null ROwner here accepts any owner.
TGameRes* TGameResList::SearchTCRR(bool AnyType, TSiteClass RType, std::int32_t FindCol,
                                   std::int32_t FindRow, const TMajorCountry* ROwner,
                                   std::int32_t ResIndex) const {
  std::int32_t index = -1;
  return FirstIn(
      TSmallPoint{static_cast<std::int16_t>(FindCol), static_cast<std::int16_t>(FindRow)},
      [&](const TGameRes& r) {
        return (AnyType || r.ClassKind() == RType) && (ROwner == nullptr || r.Owner() == ROwner) &&
               (ResIndex == -1 || r.ResourceIndex == ResIndex);
      },
      index);
}

TGameRes* TGameResList::SearchTCRR(std::uint8_t Code, std::int32_t FindCol, std::int32_t FindRow,
                                   const TMajorCountry* ROwner, std::int32_t ResIndex) const {
  // Tested before the cast, so a code above the last class finds nothing instead of being treated
  // as GameRes.
  if (Code > static_cast<std::uint8_t>(TResClass::rcOilPtRes)) return nullptr;
  const auto code = static_cast<TResClass>(Code);
  // The owner counts only for oil points. For the other classes it is ignored, and hex, kind and
  // index decide.
  return SearchTCRR(false, ResClassSite(code), FindCol, FindRow,
                    code == TResClass::rcOilPtRes ? ROwner : nullptr, ResIndex);
}

namespace {

std::uint8_t CountLost(const TGameResList& List, std::int32_t Column, std::int32_t Row,
                       bool SynthOnly) {
  std::uint8_t count = 0;
  for (const TGameRes* r : List.ResourcesIn(
           TSmallPoint{static_cast<std::int16_t>(Column), static_cast<std::int16_t>(Row)})) {
    const TSiteClass kind = r->ClassKind();
    // Also keeps the cast below valid, since only the two oil kinds get past it. With SynthOnly,
    // ordinary oil is skipped as well.
    if (kind != TSiteClass::SynthOilResource && (SynthOnly || kind != TSiteClass::OilResource))
      continue;
    if (static_cast<const TOilResource*>(r)->ProductionLost) ++count;
  }
  return count;
}

}  // namespace

std::uint8_t TGameResList::OilResourcesLost(std::int32_t RColumn, std::int32_t RRow) const {
  return CountLost(*this, RColumn, RRow, false);
}

std::uint8_t TGameResList::OilResourcesSynthLost(std::int32_t RColumn, std::int32_t RRow) const {
  return CountLost(*this, RColumn, RRow, true);
}

std::uint8_t TGameResList::CountResourcesDamaged(TSiteClass RType, std::int32_t RColumn,
                                                 std::int32_t RRow,
                                                 const TMajorCountry* ROwner) const {
  // Besides answering for kinds that have no Damaged flag, this keeps the cast in the loop valid.
  // The owner must match exactly, so null counts only unowned resources.
  if (!IsOilKind(RType)) return 0;
  std::uint8_t count = 0;
  for (const TGameRes* r : ResourcesIn(
           TSmallPoint{static_cast<std::int16_t>(RColumn), static_cast<std::int16_t>(RRow)})) {
    if (r->ClassKind() == RType && r->Owner() == ROwner &&
        static_cast<const TOilResource*>(r)->Damaged) {
      ++count;
    }
  }
  return count;
}

namespace {
// The live resources of the whole list that Match accepts.
template <class Match>
std::int32_t CountWhere(const TGameResList& List, Match&& match) {
  std::int32_t count = 0;
  for (std::int32_t i = 0; i < List.Count(); ++i) {
    if (!List.GetDeleted(i) && match(*List.GetItem(i)->AsResource())) ++count;
  }
  return count;
}
}  // namespace

// Counts by destination and not by location, so oil sent here from another hex is included. The
// hex index knows only locations, hence the walk through the whole list.
std::uint8_t TGameResList::OilSavedInHex(TSmallPoint Hex) const {
  return static_cast<std::uint8_t>(CountWhere(*this, [Hex](const TGameRes& r) {
    const TSiteClass kind = r.ClassKind();
    return (IsOilKind(kind) || kind == TSiteClass::OilPointResource) && r.FAction == raSave &&
           r.FDestination == Hex;
  }));
}

std::uint8_t TGameResList::BPsSentToHex(TSmallPoint Hex) const {
  return static_cast<std::uint8_t>(CountWhere(*this, [Hex](const TGameRes& r) {
    // The action is not looked at, and build points are left out by their kind.
    return r.ClassKind() == TSiteClass::BuildResource && r.FDestination == Hex;
  }));
}

std::uint16_t TGameResList::CurrentSavedOilPoints(const TMajorCountry* OCountry) const {
  return static_cast<std::uint16_t>(CountWhere(*this, [OCountry](const TGameRes& r) {
    // Counted by receiver, whereas TotalSavedOil is kept by owner, so the two can differ for
    // traded oil.
    return r.ClassKind() != TSiteClass::BuildPointResource && r.Curr_Country() == OCountry &&
           r.FAction == raSave;
  }));
}

void TGameResList::RedetermineTotalSavedOil() {
  // Built up again from zero, so it can be called at any time. Deleted, unowned and off-map oil
  // points are left out.
  TotalSavedOil.fill(0);
  for (std::int32_t i = 0; i < Count(); ++i) {
    if (GetDeleted(i)) continue;
    const TGameRes* r = GetItem(i)->AsResource();
    if (r->ClassKind() != TSiteClass::OilPointResource || r->Owner() == nullptr) continue;
    if (!TMap::LegalHex(r->Location.x, r->Location.y)) continue;
    ++TotalSavedOil[static_cast<std::size_t>(r->Owner()->Value)];
  }
}

void TGameResList::RestoreDestination(std::int32_t RColumn, std::int32_t RRow, bool Undoing) {
  for (TGameRes* r : ResourcesIn(
           TSmallPoint{static_cast<std::int16_t>(RColumn), static_cast<std::int16_t>(RRow)})) {
    if (Undoing) {
      // Undoing puts back the receiver that SetOwner remembered. Otherwise the memory is cleared,
      // so that the next change of owner records a fresh one.
      r->FCurrentCountry = r->OldDestinationCountry;
    } else {
      r->OldDestinationCountry = nullptr;
    }
  }
}

// --- Permanent resources

TGameRes* TPermResourceList::Find(std::int32_t Column, std::int32_t Row) const {
  TSite key(Column, Row);
  std::int32_t index;
  if (SortType() == TSiteSortType::ssLocation) {
    // The key carries only a column and a row, so the table's own search serves only while the
    // list is sorted by location. Any other order goes through the search by hex.
    if (!TObjectTable::Search(&key, index)) return nullptr;
    return GetItem(index)->AsResource();
  }
  TSite* site = TSiteList::Search(Column, Row);
  return site == nullptr ? nullptr : site->AsResource();
}

std::uint8_t TPermResourceList::GetOilWells(std::int32_t Column, std::int32_t Row) const {
  const TGameRes* site = Find(Column, Row);
  return site == nullptr ? 0 : site->OilWells;
}

std::uint8_t TPermResourceList::GetMines(std::int32_t Column, std::int32_t Row) const {
  const TGameRes* site = Find(Column, Row);
  return site == nullptr ? 0 : site->Mines;
}

void TPermResourceList::SetOilWells(std::int32_t Column, std::int32_t Row, std::uint8_t Value) {
  // A hex without an entry is left without one: the value is dropped and GetOilWells goes on
  // answering 0. SetMines works the same way.
  if (TGameRes* site = Find(Column, Row)) site->OilWells = Value;
}

void TPermResourceList::SetMines(std::int32_t Column, std::int32_t Row, std::uint8_t Value) {
  if (TGameRes* site = Find(Column, Row)) site->Mines = Value;
}

}  // namespace veltrana
