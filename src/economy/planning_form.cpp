/*
 * Drives the production planning dialog: it lists a major power's resources and factories, shows
 * what is planned for them, and turns the player's choices into records. The figures come from a
 * computation on a copy of the game, are kept in Computed and are read through the Shown
 * functions. A radio button choice is first staged, then carried out by the timer step, which
 * marks the plan for recomputing. FValuesShown selects computed, default or override values.
 * Closing computes again if needed, checks the room for saved oil and reports the power done.
 */
#include "economy/planning_form.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string_view>
#include <utility>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "economy/production_compute.h"
#include "economy/resource_actions.h"
#include "economy/save_build_form.h"
#include "economy/save_oil_form.h"
#include "countries/trade_agreement.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/player.h"
#include "game/session.h"
#include "units/unit_location_text.h"
#include "units/unit_locations.h"
#include "platform/messages.h"
#include "platform/trace.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_resource_plan.h"
#include "recordlog/records_setup.h"
#include "savegame/game_restore.h"
#include "game/scenario_data.h"
#include "tables/number_text.h"
#include "tables/numbers.h"
#include "game/dialog_manager.h"
#include "units/naval_unit.h"
#include "units/unit_table.h"
#include "world/factory_list.h"
#include "world/map.h"
#include "world/resource_plan.h"
#include "world/route_hex_list.h"
#include "world/sea_area.h"

namespace veltrana {

namespace {

using enum TResourceAction;
using MC = TMajorCountries;
using platform::MessageKind;

// Indexed by the ordinal of TResourceAction, so the order must follow that enum. An action added
// in its middle would shift the names after it.
constexpr const char* kPlanActionNames[] = {"Idle",      "Production", "Save",          "Used - Reorg",
                                        "EZOC loss", "Partisan",   "Damaged",       " Strat Bomb",
                                        "No Path",   "Not Produced", "Not Useable", "Seized"};
// Indexed by the value of TMajorCountries without a range check, so a new power needs its entry
// here at the matching place.
constexpr const char* kPlanAbbreviations[] = {"Ge", "It", "Ja", "VF", "Ch", "CW", "Fr", "US", "Ru"};

// An action beyond the table gives an empty text instead of a read past the end.
const char* PlanActionName(TResourceAction A) {
  const auto i = static_cast<std::size_t>(A);
  return i < std::size(kPlanActionNames) ? kPlanActionNames[i] : "";
}

bool PlanIsOil(const TGameRes& R) {
  const TSiteClass k = R.ClassKind();
  return k == TSiteClass::OilResource || k == TSiteClass::SynthOilResource;
}
bool PlanIsBuild(const TGameRes& R) {
  const TSiteClass k = R.ClassKind();
  return k == TSiteClass::BuildResource || k == TSiteClass::BuildPointResource;
}
// An oil resource whose well is damaged or whose production is lost.
bool PlanLostOil(const TGameRes& R) {
  if (!PlanIsOil(R)) return false;
  // The cast is valid only because the oil test above has already turned away other resource
  // classes; the two must stay in this order.
  const auto& oil = static_cast<const TOilResource&>(R);
  return oil.Damaged || oil.ProductionLost;
}
bool PlanTraded(const TGameRes& R) { return R.FSpecial == TGameResSpecial::resTrade; }

// The actions after which a resource cannot produce.
bool PlanUsedOrLost(TResourceAction A) {
  // raLost_NoPath and raInsufficient_BPs fall to the default, so a resource that merely found no
  // path can still be ordered to produce.
  switch (A) {
    case raUsed:
    case raLost_EZOC:
    case raLost_Part:
    case raLost_Dam:
    case raLost_Strat:
    case raLost_Excess_BP:
    case raLost_Seized:
      return true;
    default:
      return false;
  }
}

// Column "C" stays empty for these actions.
bool PlanNoConvoyColumn(TResourceAction A) {
  // The middle test is a range over the enum's order, from raUsed to raLost_NoPath, so reordering
  // TResourceAction changes which rows show a convoy figure.
  return A == raIdle || (A >= raUsed && A <= raLost_NoPath) || A == raLost_Excess_BP ||
         A == raLost_Seized;
}

std::string PlanFormatted(const char* Format, const std::string& A, int B) {
  // Format has to take a string first and may take an integer second; a format without the integer
  // simply ignores it. Text beyond 511 characters is cut off.
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, Format, A.c_str(), B);
  return buffer;
}

}  // namespace

// A skipped power still counts as pending, because skipping only postpones its decision. The power
// must belong to the same player as the local major power, but need not be the one deciding now.
bool PendingForLocalPlayer(const Session& session, const TMajorCountry& MP) {
  const TKROVGame* game = session.Game();
  if (game == nullptr) return false;
  if (!InMajorSet(game->NeedToDecideMajorPowers | game->SkippedMajorPowers, MP.Value)) return false;
  const TMajorCountry* local = game->LocalMajorPower();
  return local != nullptr && local->Player != nullptr && MP.Player == local->Player;
}

std::vector<std::pair<TSmallPoint, std::int32_t>> SavedOilByHex(const Session& session,
                                                                const TMajorCountry& Power) {
  std::vector<std::pair<TSmallPoint, std::int32_t>> counts;
  if (!session.map) return counts;
  // The list model of the dialog serves as a filter here: sites are offered to it under rfOilSaved
  // for this power, and those it accepts are the ones counted.
  TResourceListModel saved(session);
  saved.FilterIndex = TResFilter::rfOilSaved;
  const TGameResList& resources = session.map->FResourceList;
  for (std::int32_t i = 0; i < resources.Count(); ++i) {
    // Only oil with a save action and a real destination is offered to the model, so kNoHex cannot
    // turn up as a hex in the counts.
    const TGameRes* r = resources.GetItem(i)->AsResource();
    if (r == nullptr || !(PlanIsOil(*r) || r->ClassKind() == TSiteClass::OilPointResource) ||
        r->Curr_Action() != raSave || r->FDestination == kNoHex) {
      continue;
    }
    saved.ListResource(*r, &Power);
  }
  for (const TSite* site : saved.CurrentResources) {
    const TSmallPoint hex = site->AsResource()->FDestination;
    // Counts are gathered per destination, not per place of origin: two wells saving into one hex
    // give a single pair with 2. Hexes stay in the order in which they were first met.
    auto found = std::find_if(counts.begin(), counts.end(), [hex](const auto& c) { return c.first == hex; });
    if (found == counts.end()) {
      counts.emplace_back(hex, 1);
    } else {
      ++found->second;
    }
  }
  return counts;
}

// Points on land count both as on the map and as unused, and the power's ConvoyCapacity in the sea
// areas is added to the unused. With 3 points on land, 5 at sea and a capacity of 2 in one area,
// OnMap is 8 and Unused is 5.
TConvoyCounts CountPowerConvoys(const Session& session, const TMajorCountry& Power) {
  TConvoyCounts counts;
  if (session.gameUnits) {
    const TUnitTable& units = *session.gameUnits;
    for (std::int32_t i = 0; i < units.Count(); ++i) {
      const TUnit* u = units.GetItem(i);
      if (u == nullptr || !u->OnMap || u->UnitType() != TUnitType::utConvoy || UnitMajorCountry(*u) != &Power) {
        continue;
      }
      const std::int32_t points = static_cast<const TNavalUnit*>(u)->Convoy();
      counts.OnMap += points;
      if (u->OnLand()) counts.Unused += points;
    }
  }
  if (session.seaAreas) {
    const TSeaAreaTable& seas = *session.seaAreas;
    for (std::int32_t a = 0; a < seas.Count(); ++a) {
      if (const TSeaArea* area = seas.GetItem(a)) {
        counts.Unused += area->ConvoyCapacity[static_cast<std::size_t>(Power.Value)];
      }
    }
  }
  return counts;
}

// Settles what depends on the phase alone and lays out the summary rows; the computation and the
// choice of the viewed power wait for FormShow. Without a game the phase is taken as pSetup, which
// makes this a plain viewing dialog.
TProductionPlanningForm::TProductionPlanningForm(Session& session)
    : List(session), session_(session) {
  const TKROVGame* game = session_.Game();
  const TPhase phase = game != nullptr ? game->Phase() : TPhase::pSetup;
  const bool planning = phase == TPhase::pProdPlanningPrelim || phase == TPhase::pProdPlanningFinal;
  if (phase == TPhase::pProdPlanningFinal) CloseCaption = "Finalize Production";
  SkipVisible = planning;
  if (planning && session_.countries) {
    int pending = 0;
    for (int mc = 0; mc < kMajorCountryCount; ++mc) {
      const TMajorCountry* power = session_.countries->Major(static_cast<MC>(mc));
      if (power != nullptr && PendingForLocalPlayer(session_, *power)) ++pending;
    }
    // Skipping needs another power of this player to go to, so a single pending power leaves the
    // button disabled.
    SkipEnabled = pending > 1;
  }
  if (OptionOn(session_, TOptionalRule::OilRules) && session_.countries) {
    for (int mc = 0; mc < kMajorCountryCount; ++mc) {
      if (const TMajorCountry* power = session_.countries->Major(static_cast<MC>(mc))) {
        // The two calls give the lower and upper figure, which FillSummary joins with a slash.
        // They are read once here and are not refreshed by a recomputation.
        OilNeededDataMin[static_cast<std::size_t>(mc)] = power->OilNeeded(false);
        OilNeededDataMax[static_cast<std::size_t>(mc)] = power->OilNeeded(true);
      }
    }
  }
  // In these four phases the dialog opens on the figures already in the game, unless FormShow
  // finds that a computation is needed. They are also the phases in which CanChangeResource
  // refuses changes.
  DoComputeProduction = phase != TPhase::pSearchAndSeizure && phase != TPhase::pScrapDestroyed &&
                        phase != TPhase::pNavalRepair && phase != TPhase::pProduction;
  // The value labels with their captions, in the order FillSummary fills them.
  static constexpr std::pair<const char*, const char*> kLabels[] = {
      {"FactoriesControlledVal", "Controlled:"},
      {"FactoriesUnusedVal", "Idle:"},
      {"FactoriesDamagedVal", "Damaged:"},
      {"FactoriesProducingVal", "Producing:"},
      {"OilResourcesControlledVal", "Controlled:"},
      {"OilResourcesReceivedVal", "Trade Rcvd:"},
      {"OilResourcesSentVal", "Trade Sent:"},
      {"OilResourcesShippedVal", "Convoyed:"},
      {"OilResourcesNoPathVal", "No Path:"},
      {"OilResourcesNotUsedVal", "Idle:"},
      {"OilResourcesLostSBVal", "Lost to SB:"},
      {"OilResourcesDamagedVal", "Damaged:"},
      {"OilResourcesUsedVal", "Production:"},
      {"OilNeededVal", "To Reorg. Units:"},
      {"OtherResourcesControlledVal", "Controlled:"},
      {"OtherResourcesReceivedVal", "Trade Rcvd:"},
      {"OtherResourcesSentVal", "Trade Sent:"},
      {"OtherResourcesShippedVal", "Convoyed:"},
      {"OtherResourcesNoPathVal", "No Path:"},
      {"OtherResourcesNotUsedVal", "Idle:"},
      {"OtherResourceLostVal", "Lost to EZOC:"},
      {"OtherResourcesUsedVal", "Production:"},
      {"TotalResourcesAvailVal", "Producing:"},
      {"ProductionBeforeSBVal", "Before Strat. Bomb.:"},
      {"ProductionLostSBVal", "Lost To Strat. Bomb.:"},
      {"NetProductionPointsVal", "Net Production Points:"},
      {"ProductionMultipleVal", "Production Multiple:"},
      {"MealtideVal", "Mealtide"},
      {"BuildPointsProducedVal", "Produced:"},
      {"BuildPointsReceivedVal", "Trade Rcvd:"},
      {"BuildPointsSentVal", "Trade Sent:"},
      {"BuildPointsNoPathVal", "No Path (Lost):"},
      {"BuildPointsAvailVal", "Available:"},
      {"SavedBuildPointsControlledLVal", "Saved at Start:"},
      {"OilResourcesSavedVal", "Saved at Start:"},
      {"SavedOilResourcesControlledVal", "Controlled:"},
      {"SavedOilResourcesSpentVal", "Production:"},
      {"TotalConvoysVal", "Total on Map:"},
      {"TotalUnusedConvoysVal", "Total Unused:"},
  };
  // The placeholder text stays until FillSummary runs for a viewed power. Texts are later assigned
  // by position, so rows must not be reordered here alone.
  for (const auto& [name, caption] : kLabels) Summary.push_back({name, "##", TCellColour::Black, caption});
}

const char* TProductionPlanningForm::ValuesShownCaption() const {
  switch (FValuesShown) {
    case TValuesShown::vstDefault: return "DEFAULTS";
    case TValuesShown::vstOverride: return "OVERRIDE";
    default: return "COMPUTED";
  }
}

const char* TProductionPlanningForm::ClearButtonCaption() const {
  switch (FValuesShown) {
    case TValuesShown::vstDefault: return "Clear Defaults";
    case TValuesShown::vstOverride: return "Clear Override";
    default: return "";
  }
}

// Rows tied to optional rules are hidden by name; a name not tested here is visible. The names
// must match those in the constructor's table exactly.
bool TProductionPlanningForm::SummaryValueVisible(std::string_view Name) const {
  if (Name == "OilResourcesSavedVal" || Name == "SavedOilResourcesControlledVal" ||
      Name == "SavedOilResourcesSpentVal" || Name == "SavedBuildPointsControlledLVal") {
    return SavedPointsVisible;
  }
  if (Name == "OilResourcesDamagedVal") return OilDamagedVisible;
  if (Name == "FactoriesDamagedVal") return FactoriesDamagedVisible;
  if (Name == "MealtideVal") return MealtideVisible;
  if (Name == "OilNeededVal") return OilNeededVisible;
  return true;
}

bool TProductionPlanningForm::TradeGridVisible() const {
  return FValuesShown == TValuesShown::vstDefault || FValuesShown == TValuesShown::vstOverride;
}

void TProductionPlanningForm::FormShow() {
  // The set-up runs once. A repeated show event must not compute again or throw away the player's
  // selection and view.
  if (Created) return;
  TKROVGame* game = session_.Game();
  if (NeedsProductionCompute(session_)) DoComputeProduction = true;
  // The computation comes before Change_MPower, because filling the summary reads the computed
  // figures. If it fails, the Shown functions fall back on the game's own data.
  if (DoComputeProduction) ComputeProduction();
  const TMajorCountry* local = game != nullptr ? game->LocalMajorPower() : nullptr;
  CurrentMPIndex = local == nullptr ? kUncontrolled : static_cast<int>(game->LocalDeciderMP());
  const bool saving = OptionOn(session_, TOptionalRule::SavingResources);
  const bool building = OptionOn(session_, TOptionalRule::FactoryConstruction) ||
                        OptionOn(session_, TOptionalRule::ConstructionEngineers);
  SavedPointsVisible = saving;
  FactoriesDamagedVisible = building;
  OilDamagedVisible = building && OptionOn(session_, TOptionalRule::SyntheticOilPlants);
  const bool fascistTide = session_.setup.scenario == TScenarioType::scFascistTide;
  MealtideVisible = OptionOn(session_, TOptionalRule::Mealtide) || fascistTide;
  MealtideCaption = fascistTide ? "Asia & Pacific" : "Mealtide";
  for (TSummaryValue& v : Summary) {
    if (std::string_view(v.Name) == "MealtideVal") v.Caption = fascistTide ? "Asia & Pacific" : "Mealtide";
  }
  FormLayout = TFormLayout::flSummary;
  FValuesShown = TValuesShown::vstCurrent;
  Change_MPower();
  // Change_MPower has just selected the first row. Going back to 0 means no site is selected, so
  // the map centres on the viewed power's capital.
  SelectedSiteIndex = 0;
  ChangeSelectedSite();
  Created = true;
  Notify();
}

// Rebuilds what depends on the viewed power: the panels, the summary, the site list and the
// selection. An index outside the major powers, or one without a country, becomes kUncontrolled,
// and ResProdMajorPower is then null, which the other methods test for.
void TProductionPlanningForm::Change_MPower() {
  ResProdMajorPower = CurrentMPIndex >= 0 && CurrentMPIndex < kUncontrolled && session_.countries
                          ? session_.countries->Major(static_cast<MC>(CurrentMPIndex))
                          : nullptr;
  if (ResProdMajorPower == nullptr) CurrentMPIndex = kUncontrolled;
  const TKROVGame* game = session_.Game();
  const bool guadalcanal = session_.setup.scenario == TScenarioType::scGuadalcanal;
  OilNeededVisible = OptionOn(session_, TOptionalRule::OilRules) && ResProdMajorPower != nullptr &&
                     game != nullptr && game->Phase() < TPhase::pUseOil;
  PanelVisible = ResProdMajorPower != nullptr && !guadalcanal;
  CoastalHexesEnabled = PanelVisible;
  // Without a viewed power the earlier figures stay in Summary, while PanelVisible is false.
  if (ResProdMajorPower != nullptr) FillSummary();
  // The resources in list order, then, with a power viewed, its factories.
  List.CurrentResources.clear();
  if (session_.map) {
    const TGameResList& resources = session_.map->FResourceList;
    for (std::int32_t i = 0; i < resources.Count(); ++i) {
      // Deleted or other sites that are no resource give null and are passed over. The list model
      // applies the current filter, so a change of filter also has to go through this rebuild.
      if (const TGameRes* r = resources.GetItem(i)->AsResource()) List.ListResource(*r, ResProdMajorPower);
    }
    if (ResProdMajorPower != nullptr && !guadalcanal) {
      const TFactoryList& factories = session_.map->FFactoryList;
      for (std::int32_t i = 0; i < factories.Count(); ++i) {
        const TSite* f = factories.GetItem(i);
        if (SiteInScenario(session_, f)) List.ListFactory(*f, ResProdMajorPower);
      }
    }
  }
  // Rows count from 1 because row 0 is the heading; 0 as a selection means none. An empty list
  // therefore leaves nothing selected.
  SelectedSiteIndex = RowCount() > 0 ? 1 : 0;
  ChangeSelectedSite();
  Notify();
}

void TProductionPlanningForm::FlagClick(std::int32_t Index) {
  if (session_.setup.scenario == TScenarioType::scDayOfInfamy && session_.countries) {
    // A refusal leaves CurrentMPIndex untouched, so the power viewed before stays on show.
    if (Index == static_cast<int>(MC::mcFrance)) {
      InfoMessage("planning.france_no_units", "France does not produce units in this scenario.");
      Notify();
      return;
    }
    const TMajorCountry* ussr = session_.countries->Major(MC::mcUSSR);
    const TMajorCountry* japan = session_.countries->Major(MC::mcJapan);
    // A missing country counts as not at war, so the USSR can be viewed in this scenario only when
    // both countries exist and are at war.
    if (Index == static_cast<int>(MC::mcUSSR) &&
        (ussr == nullptr || japan == nullptr || ussr->GetRelations(japan->ID) != TRelations::crWar)) {
      InfoMessage("planning.ussr_no_units",
                  "USSR does not produce units in this scenario until it is at war with Japan.");
      Notify();
      return;
    }
  }
  CurrentMPIndex = Index;
  Change_MPower();
}

TSite* TProductionPlanningForm::CurrSite() const {
  // Row 1 is element 0 of the list. Row 0 and rows past the end give null, so callers can use this
  // without checking the selection first.
  if (SelectedSiteIndex < 1 || SelectedSiteIndex > RowCount()) return nullptr;
  return const_cast<TSite*>(List.CurrentResources[static_cast<std::size_t>(SelectedSiteIndex - 1)]);
}

TGameRes* TProductionPlanningForm::CurrResource() const {
  TSite* site = CurrSite();
  // Null also for a factory row, which keeps the resource commands away from factories.
  return site != nullptr ? site->AsResource() : nullptr;
}

// Selects the row, then acts on the column: 0 offers another source for a build point, 3 centres
// the map on the destination, and 4 switches to the route layout when there is a convoy route.
// Other columns only select.
void TProductionPlanningForm::ChangeSelectedRow(std::int32_t Row, std::int32_t Column) {
  if (Row < 1 || Row > RowCount()) return;
  SelectedSiteIndex = Row;
  ChangeSelectedSite();
  TGameRes* r = CurrResource();
  if (Column == 0 && r != nullptr && PlanIsBuild(*r)) {
    // CanChangeResource comes first because it tells the player why a change is refused; the
    // question is then not asked in vain.
    if (CanChangeResource() &&
        session_.Messages().AskYesNo("planning.build_point_source",
                                     "Do you want to change the source location for the build point?")) {
      ChooseBuildPointSource(*r);
      EnableRecompute();
    }
  } else if (Column == 3 && ResProdMajorPower != nullptr && r != nullptr) {
    const TSmallPoint dest = r->FindDestinationHex(TValuesShown::vstCurrent);
    if (dest != kNoHex) CurrCenterHex = dest;
  } else if (Column == 4 && ResProdMajorPower != nullptr && r != nullptr) {
    if (FormLayout != TFormLayout::flRoute && r->Route().Count() > 0 &&
        r->FindDestinationHex(FValuesShown) != kNoHex &&
        r->CountConvoys(&r->Route(), ResProdMajorPower) > 0) {
      FormLayout = TFormLayout::flRoute;
    }
  }
  Notify();
}

void TProductionPlanningForm::ChangeSelectedSite() {
  // The flag is down while the radio values are being set, so an event caused by setting them is
  // not taken for a click; InSituChoicesClick and RailShipChoicesClick both test it.
  RadioButtonClickOK = false;
  InSituValue = TInSituStatus::issNone;
  RailShipValue = TRailShipStatus::rssNone;
  const TGameRes* r = CurrResource();
  if (r != nullptr && ResProdMajorPower != nullptr) ShowCurrentDecision(*r);
  if (const TSite* site = CurrSite(); site != nullptr && (SelectedSiteIndex > 0 || ResProdMajorPower == nullptr)) {
    CurrCenterHex = site->Location;
  } else if (SelectedSiteIndex == 0 && ResProdMajorPower != nullptr) {
    CurrCenterHex = ResProdMajorPower->Capital();
  }
  RadioButtonClickOK = true;
}

// Translates the resource's plan into the two radio groups. ChangeSelectedSite has set both to
// none beforehand, so a case that sets neither leaves them blank. InSitu covers use in the
// resource's own hex, RailShip use elsewhere or in trade.
void TProductionPlanningForm::ShowCurrentDecision(const TGameRes& R) {
  const TMajorCountry* mp = ResProdMajorPower;
  if (PlanTraded(R)) {
    bool shownAsTrade = R.Owner() == mp;
    if (!shownAsTrade && R.Owner() == nullptr && R.Curr_Country() == mp) {
      const TTradeAgreementTable* table = session_.tradeAgreements.get();
      // A traded resource without an owner, in the viewed power's hands, counts as given in trade
      // unless that power's trade table lists it. A listed one goes on to the code below and is
      // shown by its use.
      shownAsTrade = table == nullptr ||
                     table->TradeResources(mp->Value).Search(R.ClassKind(), R.Location,
                                                            static_cast<std::uint8_t>(R.ResourceIndex),
                                                            nullptr) == nullptr;
    }
    if (shownAsTrade) {
      RailShipValue = TRailShipStatus::rssTrade;
      // An empty route marks the traded resource as lost as well, so both groups show a value at
      // the same time.
      if (R.Route().Count() == 0) InSituValue = TInSituStatus::issLost;
      return;
    }
  }
  TValuesShown v = TValuesShown::vstCurrent;
  if (FValuesShown == TValuesShown::vstDefault && R.DefaultActive) v = TValuesShown::vstDefault;
  if (FValuesShown == TValuesShown::vstOverride) {
    // The override view falls back step by step: to the default where no override is active, and
    // to the computed values where there is no default either. The player thus sees the decision
    // in force, not an empty one.
    v = R.OverrideActive  ? TValuesShown::vstOverride
        : R.DefaultActive ? TValuesShown::vstDefault
                          : TValuesShown::vstCurrent;
  }
  const TResourceAction a = R.FindAction(v);
  const TSmallPoint d = R.FindDestinationHex(v);
  if (d == kNoHex) {
    InSituValue = PlanLostOil(R) ? TInSituStatus::issLost : TInSituStatus::issIdle;
  } else if (d == R.Location) {
    // In its own hex the action decides what is shown. Lost oil comes before the action, since a
    // plan to produce means nothing for a well that yields nothing.
    if (PlanLostOil(R)) {
      InSituValue = TInSituStatus::issLost;
    } else {
      switch (a) {
        case raIdle: InSituValue = TInSituStatus::issIdle; break;
        case raProduction: InSituValue = TInSituStatus::issProduce; break;
        case raSave: InSituValue = TInSituStatus::issSave; break;
        case raInsufficient_BPs: break;
        default: InSituValue = TInSituStatus::issLost; break;
      }
    }
  } else if (a == raProduction) {
    RailShipValue = TRailShipStatus::rssProduce;
  } else if (a == raSave) {
    RailShipValue = TRailShipStatus::rssSave;
  }
}

void TProductionPlanningForm::SetValuesShown(TValuesShown V) {
  FValuesShown = V;
  ChangeSelectedSite();
  Notify();
}

void TProductionPlanningForm::ValuesShownLabMouseDown(bool PlainLeft) {
  const int v = static_cast<int>(FValuesShown);
  // Steps through the three views in a ring: forwards 2 wraps to 0, and adding 2 modulo 3 is a
  // step back, so 0 goes to 2. It depends on the views having the ordinals 0 to 2.
  SetValuesShown(static_cast<TValuesShown>(PlainLeft ? (v + 1) % 3 : (v + 2) % 3));
}

void TProductionPlanningForm::LayoutChoiceClick(TFormLayout Layout) {
  if (Layout == FormLayout) return;
  FormLayout = Layout;
  if (Layout == TFormLayout::flRoute && ResProdMajorPower != nullptr && SelectedSiteIndex == 0 &&
      RowCount() > 0) {
    // The route layout needs a site, so the first row is taken. Column 100 matches none of the
    // column actions and thus only selects.
    ChangeSelectedRow(1, 100);
  }
  Notify();
}

void TProductionPlanningForm::FilterChoicesClick(std::int32_t Item) {
  List.FilterChoicesClick(Item, ResProdMajorPower);
  Change_MPower();
}

bool TProductionPlanningForm::ConvoyFilterClick(std::uint8_t SeaArea) {
  TResFilter filter = TResFilter::rfConvoyMine;
  switch (GlobalMapChoice) {
    case 0: filter = TResFilter::rfConvoyMine; break;
    case 1: filter = TResFilter::rfConvoyAxis; break;
    case 2: filter = TResFilter::rfConvoyAllied; break;
    default: return false;
  }
  List.TraversedSeaArea = SeaArea;
  // The filter is set directly and not through the list of choices, so no choice is marked. It has
  // to be in place before Change_MPower rebuilds the list with it.
  List.FilterChoice = -1;
  List.FilterIndex = filter;
  Change_MPower();
  return true;
}

std::int32_t TProductionPlanningForm::GlobeConvoyCountry() const {
  switch (GlobalMapChoice) {
    case 0: return CurrentMPIndex < kUncontrolled ? CurrentMPIndex : -1;
    // Choices 1 and 2 are those that ConvoyFilterClick turns into the Axis and the Allied filter;
    // -1 means no country to show.
    case 1: return 9;
    case 2: return 10;
    default: return -1;
  }
}

// --- Who may change a resource ------------------------------------------------------------

void TProductionPlanningForm::InfoMessage(const char* Id, const std::string& Text) {
  session_.Messages().Show(MessageKind::Information, Id, Text);
}

// Asks for the whole set of powers the local player holds, not just the one deciding, so a player
// with several powers may change the resources of each of them.
bool TProductionPlanningForm::LocalPlays(const TMajorCountry* Power) const {
  const TKROVGame* game = session_.Game();
  const TMajorCountry* local = game != nullptr ? game->LocalMajorPower() : nullptr;
  if (Power == nullptr || local == nullptr || local->Player == nullptr) return false;
  return InMajorSet(local->Player->CountrySet(), Power->Value);
}

bool TProductionPlanningForm::LocalPlaysViewed() const { return LocalPlays(ResProdMajorPower); }

// Tells whether the local player has a say in the selected resource: as holder of the source
// country, or as sender or receiver in a trade. The viewed power itself is not what counts, except
// while the default trade country is being set.
bool TProductionPlanningForm::LocalPlayerControls() const {
  const TGameRes* r = CurrResource();
  if (session_.setup.scenario == TScenarioType::scGuadalcanal || r == nullptr ||
      ResProdMajorPower == nullptr) {
    return false;
  }
  // TradeGridMouseDown raises this flag just for its own check, where the question is whether the
  // player plays the viewed power.
  if (SetDefCountry) return LocalPlaysViewed();
  const TMajorCountry* source =
      r->Source_Country != nullptr ? r->Source_Country->ControllingMajorPower() : nullptr;
  return LocalPlays(source) || LocalPlays(r->SendingTradeCountry) ||
         LocalPlays(r->ReceivingTradeCountry);
}

// Gives the verdict and also tells the player the reason for a refusal, so callers need no message
// of their own and should call it only when a change is really being tried.
bool TProductionPlanningForm::CanChangeResource() {
  const TKROVGame* game = session_.Game();
  const TPhase phase = game != nullptr ? game->Phase() : TPhase::pSetup;
  if (phase == TPhase::pSearchAndSeizure || phase == TPhase::pScrapDestroyed ||
      phase == TPhase::pNavalRepair || phase == TPhase::pProduction) {
    InfoMessage("planning.phase", "Making changes during this phase is not permitted.");
    return false;
  }
  const TGameRes* r = CurrResource();
  // In the final planning phase a resource with both a sender and a receiver is fixed: the
  // partner's plan already rests on it.
  if (r != nullptr && PlanTraded(*r) && r->SendingTradeCountry != nullptr &&
      r->ReceivingTradeCountry != nullptr && phase == TPhase::pProdPlanningFinal) {
    InfoMessage("planning.trade_final",
                "Which resources are used to fulfill trade agreements may not be changed once the "
                "Final Production Planning phase begins.");
    return false;
  }
  if (r != nullptr && r->Curr_Action() == raUsed) {
    InfoMessage("planning.used", "This resource has been used to reorganize units.");
    return false;
  }
  if (ResProdMajorPower != nullptr && LocalPlayerControls()) return true;
  InfoMessage("planning.not_controlled",
              "You do not control this resource (only the player controlling the resource can make "
              "changes).");
  return false;
}

// --- The radio groups -----------------------------------------------------------------------

void TProductionPlanningForm::ResetChoice() {
  // Drops a staged choice: the radio values are read again from the resource, and clearing the
  // timer flag lets the next click through.
  ChangeSelectedSite();
  ProcessingRadioTimer = false;
  Notify();
}

void TProductionPlanningForm::EnableRecompute() { RecomputeEnabled = true; }

// Stages a choice without sending anything. The choice goes into InSituSelected and
// RadioButtonChanged for ChangeActionDestTimerTimer. Further clicks are ignored until that step
// has cleared ProcessingRadioTimer.
void TProductionPlanningForm::InSituChoicesClick(std::int32_t Item) {
  if (ProcessingRadioTimer || !RadioButtonClickOK || ResProdMajorPower == nullptr ||
      CurrResource() == nullptr || !LocalPlaysViewed()) {
    return;
  }
  // The radio items count from 0 while the enum has its none value at 0, so item 0 becomes the
  // value 1.
  InSituValue = static_cast<TInSituStatus>(Item + 1);
  if (InSituValue == TInSituStatus::issSave &&
      !(OptionOn(session_, TOptionalRule::OilRules) &&
        OptionOn(session_, TOptionalRule::SavingResources))) {
    InfoMessage("planning.saving_oil",
                "Saving oil is only possible if both the Oil Rules and Saving Resources optional "
                "rules are in effect.");
    InSituValue = TInSituStatus::issIdle;
    RailShipValue = TRailShipStatus::rssNone;
    // After a refusal the row is deselected as well, and since nothing was staged the timer step
    // has nothing to do.
    SelectedSiteIndex = 0;
    Notify();
    return;
  }
  InSituSelected = InSituValue;
  RadioButtonChanged = 1;
  ProcessingRadioTimer = true;
  Notify();
}

void TProductionPlanningForm::RailShipChoicesClick(std::int32_t Item) {
  TGameRes* r = CurrResource();
  if (ProcessingRadioTimer || !RadioButtonClickOK || ResProdMajorPower == nullptr || r == nullptr) {
    return;
  }
  // Who may choose depends on the resource: for a build resource the player of its trade country,
  // for a traded one the player of the receiver, otherwise the player of the viewed power.
  const bool build = PlanIsBuild(*r);
  bool acts = false;
  if (build) {
    acts = r->TradeCountry() != nullptr && LocalPlays(r->TradeCountry()->AsMajorCountry());
  } else if (r->ReceivingTradeCountry != nullptr) {
    acts = LocalPlays(r->ReceivingTradeCountry);
  } else {
    acts = LocalPlaysViewed();
  }
  if (!acts) {
    // The explanation is given only when the receiver belongs to another player than the viewed
    // power; other refusals are silent.
    if (r->ReceivingTradeCountry != nullptr && !LocalPlays(r->ReceivingTradeCountry) &&
        ResProdMajorPower->Player != r->ReceivingTradeCountry->Player) {
      InfoMessage("planning.trade_receiver",
                  "You do not control the country that is receiving this resource as part of a trade "
                  "agreement.  Therefore you cannot specify its destination or its use.");
    }
    return;
  }
  RailShipValue = static_cast<TRailShipStatus>(Item + 1);
  if (RailShipValue == TRailShipStatus::rssSave) {
    const bool saving = OptionOn(session_, TOptionalRule::SavingResources);
    const char* refusal = nullptr;
    // Saving oil needs both optional rules, saving a build point only the rule on saving
    // resources. Other resources pass here and meet the checks in ChooseSave.
    if (PlanIsOil(*r) && !(OptionOn(session_, TOptionalRule::OilRules) && saving)) {
      refusal =
          "Saving oil is only possible if both the Oil Rules and Saving Resources optional rules "
          "are in effect.";
    } else if (build && !saving) {
      refusal = "Saving build points is only possible if the Saving Resources optional rule is in effect.";
    }
    if (refusal != nullptr) {
      InfoMessage("planning.saving", refusal);
      InSituValue = TInSituStatus::issIdle;
      RailShipValue = TRailShipStatus::rssNone;
      SelectedSiteIndex = 0;
      Notify();
      return;
    }
  }
  // As with the other group, the choice is only staged here; the value 2 tells the timer step
  // which group was clicked.
  RailShipSelected = RailShipValue;
  RadioButtonChanged = 2;
  ProcessingRadioTimer = true;
  Notify();
}

// Carries out the staged choice. The helpers ChooseProduce and ChooseSave clean up after
// themselves when they return false, so the paths here just return; the other paths end by
// clearing ProcessingRadioTimer, without which the radio groups would stay blocked.
void TProductionPlanningForm::ChangeActionDestTimerTimer() {
  if (!ProcessingRadioTimer) return;
  TGameRes* r = CurrResource();
  if (r == nullptr || !CanChangeResource()) {
    ResetChoice();
    return;
  }
  // A choice made while the computed values show becomes a default, or an
  // override where a default exists.
  TValuesShown from = FValuesShown;
  if (FValuesShown == TValuesShown::vstCurrent) {
    // What the plan is now is read from the view that holds it, while the choice goes to the next
    // view up. With an active default, for instance, the current plan is read from the default and
    // the dialog switches to the override.
    from = r->DefaultActive ? TValuesShown::vstDefault : TValuesShown::vstCurrent;
    SetValuesShown(r->DefaultActive ? TValuesShown::vstOverride : TValuesShown::vstDefault);
  }
  const TResourceAction a = r->FindAction(from);
  // Kept for ChooseProduce and ChooseSave, which use it to see whether the plan already is what
  // was asked for.
  FChoiceDestination = r->FindDestinationHex(from);

  if (RadioButtonChanged == 1) {
    if (PlanLostOil(*r)) {
      InfoMessage("planning.lost_oil", "Oil resources that have been lost, cannot be used.");
      ResetChoice();
      return;
    }
    switch (InSituSelected) {
      case TInSituStatus::issProduce:
        if (!ChooseProduce(true, a)) return;
        break;
      case TInSituStatus::issSave:
        if (!ChooseSave(true, a)) return;
        break;
      case TInSituStatus::issIdle: {
        const char* refusal = nullptr;
        // The refusals differ in kind: build points and oil points cannot be idle at all, whereas
        // other resources are refused only when their action shows them as used or lost. No path
        // and too few build points still allow idling.
        if (PlanIsBuild(*r) || r->ClassKind() == TSiteClass::OilPointResource) {
          refusal = "Setting this type of resource to idle is not permitted.";
        } else if (a != raIdle && a != raProduction && a != raSave && a != raLost_NoPath &&
                   a != raInsufficient_BPs) {
          refusal = "Setting a used or lost resource to idle is not permitted.";
        }
        if (refusal != nullptr) {
          InfoMessage("planning.idle", refusal);
          ResetChoice();
          return;
        }
        RailShipValue = TRailShipStatus::rssNone;
        SendResourceAction(session_, *r, raIdle, Which());
        // An idle resource stays where it is, so its destination becomes its own hex and a
        // destination left from an earlier choice does not linger.
        SendResourceDestination(session_, *r, r->Location, Which());
        EnableRecompute();
        break;
      }
      default:
        break;
    }
  } else {
    const TRailShipStatus chosen = RailShipSelected;
    // Asking for what the plan already says ends here, without records and without a
    // recomputation. A new destination for the same use is what rssWhereTo is for.
    if ((a == raSave && chosen == TRailShipStatus::rssSave) ||
        (a == raProduction && chosen == TRailShipStatus::rssProduce)) {
      ProcessingRadioTimer = false;
      Notify();
      return;
    }
    switch (chosen) {
      case TRailShipStatus::rssProduce:
        if (!ChooseProduce(false, a)) return;
        break;
      case TRailShipStatus::rssSave:
        if (!ChooseSave(false, a)) return;
        break;
      case TRailShipStatus::rssWhereTo: {
        // The present action decides what kind of destination is asked for: a saved resource gets
        // a new place to be saved, an idle or producing one a factory. For other actions nothing
        // is changed.
        if (a == raSave) {
          TSmallPoint hex = kNoHex;
          if (!(PlanIsBuild(*r) ? ChooseSavedBuildPointLocation(*r, hex) : ChooseSavedOilLocation(*r, hex))) {
            ResetChoice();
            return;
          }
          SendResourceAction(session_, *r, raSave, Which());
          SendResourceDestination(session_, *r, hex, Which());
          InSituValue = TInSituStatus::issNone;
          RailShipValue = TRailShipStatus::rssSave;
          EnableRecompute();
        } else if (a == raIdle || a == raProduction) {
          TSmallPoint hex = kNoHex;
          if (!ChooseFactoryDestination(hex)) {
            ResetChoice();
            return;
          }
          // The factory dialog has already sent the destination. An idle resource also needs its
          // action changed; a producing one has it already.
          if (a == raIdle) SendResourceAction(session_, *r, raProduction, Which());
          InSituValue = TInSituStatus::issNone;
          RailShipValue = TRailShipStatus::rssProduce;
          EnableRecompute();
        }
        break;
      }
      case TRailShipStatus::rssTrade:
        if (!PlanTraded(*r)) {
          InfoMessage("planning.trade_default",
                      "Use the Default table (above the radio buttons) and click on the top row in the "
                      "table to set the Default Country.  That let's you specify which resource is used "
                      "to fulfill a trade agreement to another major power.");
        }
        // Trade cannot be chosen with the radio button, so the group returns to the actual state;
        // the message points to the table where the trade country is set.
        ResetChoice();
        return;
      default:
        break;
    }
  }
  ProcessingRadioTimer = false;
  Notify();
}

// A traded resource received by a power other than its owner becomes that
// power's traded resource as it is planned.
bool TProductionPlanningForm::TradeWriteNeeded(const TGameRes& R) const {
  // Needed when the power now receiving the resource is not its owner and either is not yet noted
  // as its trade country or lacks an entry for it in its own trade table.
  TMajorCountry* receiver = R.FCurrentCountry;
  if (receiver == nullptr || receiver == R.Owner()) return false;
  if (R.TradeCountry() != receiver) return true;
  const TTradeAgreementTable* table = session_.tradeAgreements.get();
  return table != nullptr && table->TradeResources(receiver->Value)
                                     .Search(R.ClassKind(), R.Location,
                                             static_cast<std::uint8_t>(R.ResourceIndex),
                                             R.Owner()) == nullptr;
}

void TProductionPlanningForm::WriteTradeCountry(const TGameRes& R) {
  if (TradeWriteNeeded(R)) SendResourceTradeWrite(session_, R, R.FCurrentCountry, kTradeWritePlanned);
}

// Plans the resource for production, in its own hex or elsewhere. True means the choice stands,
// including when it stood already. False means refused or cancelled, with the radio groups already
// reset.
bool TProductionPlanningForm::ChooseProduce(bool InPlace, TResourceAction A) {
  TGameRes& r = *CurrResource();
  const TSmallPoint d = FChoiceDestination;
  // Already producing in the way asked for: in its own hex for an in-place choice, or at another
  // real hex otherwise. Nothing is sent in that case.
  if (A == raProduction && ((InPlace && d == r.Location) || (!InPlace && d != kNoHex && d != r.Location))) {
    return true;
  }
  if (PlanUsedOrLost(A) || PlanIsBuild(r) || (PlanIsOil(r) && !r.UsableOil())) {
    InfoMessage("planning.no_production", "Using the selected resource in production is not permitted.");
    ResetChoice();
    return false;
  }
  bool dialog = true;
  if (InPlace && session_.map) {
    const TFactoryHex* own = session_.map->FFactoryList.Search(r.Location.x, r.Location.y);
    // The factory dialog is left out only if the resource's own hex has a factory that takes part
    // in the scenario and has usable capacity. Otherwise even an in-place choice has to name a
    // factory.
    dialog = own == nullptr || !SiteInScenario(session_, own) ||
             session_.map->FFactoryList.GetFactoryUsableCount(r.Location.x, r.Location.y) <= 0;
  }
  if (dialog) {
    TSmallPoint hex = kNoHex;
    if (!ChooseFactoryDestination(hex)) {
      ResetChoice();
      return false;
    }
  }
  // The trade is written before the action, so the receiving power is settled by the time its plan
  // for the resource is recorded.
  WriteTradeCountry(r);
  if (InPlace) {
    RailShipValue = TRailShipStatus::rssNone;
  } else {
    InSituValue = TInSituStatus::issNone;
  }
  SendResourceAction(session_, r, raProduction, Which());
  EnableRecompute();
  return true;
}

// Plans the resource to be saved, with the same meaning of the result as ChooseProduce. The checks
// run from the resource itself through the power's neutrality to the room in the hex, and the
// records go out only after the last of them.
bool TProductionPlanningForm::ChooseSave(bool InPlace, TResourceAction A) {
  TGameRes& r = *CurrResource();
  const TSmallPoint d = FChoiceDestination;
  if (A == raSave && ((InPlace && d == r.Location) || (!InPlace && d != kNoHex && d != r.Location))) {
    return true;
  }
  // Gives the reason, resets the radio groups and returns false, so that a refusal is one
  // statement at the place of its check.
  const auto refuse = [this](const char* Id, const std::string& Text) {
    InfoMessage(Id, Text);
    ResetChoice();
    return false;
  };
  if (!r.TryToSave(session_)) {
    ResetChoice();
    return false;
  }
  if (A == raUsed) return refuse("planning.save_used", "Setting a used resource to saved is not permitted.");
  if (!r.CanBeSaved()) return refuse("planning.save_lost", "Damaged and lost resources may not be saved.");
  const TMajorCountry* mp = ResProdMajorPower;
  // The limit applies to neutral powers other than Germany, the Commonwealth and France, and only
  // once they have saved an oil point. The message names where that point lies, so the player can
  // release it first.
  if (mp->Neutral() && mp->Value != MC::mcGermany && mp->Value != MC::mcCommonwealth &&
      mp->Value != MC::mcFrance && mp->SavedAnOilPoint) {
    return refuse("planning.neutral_save",
                  PlanFormatted("Neutral major powers may only save 1 oil point per turn.  An oil point in "
                            "%s has a Default or Override setting of Save.",
                            HexLocationText(mp->SavedOilPointLocation), 0));
  }
  TSmallPoint hex = kNoHex;
  if (InPlace) {
    const bool oilKind = PlanIsOil(r) || r.ClassKind() == TSiteClass::OilPointResource;
    // Room means that the hex can hold more points than are saved there now: with 2 possible and 2
    // saved there is none. A build point needs no such room, but it too must pass CanSaveInHex.
    const bool room =
        oilKind && session_.map &&
        session_.map->PossiblePointsInHex(r.Location.x, r.Location.y) >
            session_.map->FResourceList.OilSavedInHex(r.Location);
    if (!((room || r.ClassKind() == TSiteClass::BuildPointResource) && r.CanSaveInHex())) {
      return refuse("planning.save_in_place", "You may not save in this location (i.e., In Place).");
    }
    hex = r.Location;
  } else {
    // A build point is saved at a factory, oil at a place with room for it, hence the two dialogs.
    // Cancelling either ends the choice before the save action is sent.
    const bool chosen = PlanIsBuild(r) ? ChooseFactoryDestination(hex) : ChooseSavedOilLocation(r, hex);
    if (!chosen) {
      ResetChoice();
      return false;
    }
    WriteTradeCountry(r);
  }
  if (InPlace) {
    RailShipValue = TRailShipStatus::rssNone;
  } else {
    InSituValue = TInSituStatus::issNone;
  }
  SendResourceAction(session_, r, raSave, Which());
  if (r.FDestination != hex) SendResourceDestination(session_, r, hex, Which());
  EnableRecompute();
  return true;
}

bool TProductionPlanningForm::ChooseSavedOilLocation(TGameRes& Res, TSmallPoint& Hex) {
  Hex = kNoHex;
  if (ResProdMajorPower == nullptr) return false;
  return veltrana::ChooseSavedOilLocation(session_, Res, *ResProdMajorPower, Hex);
}

bool TProductionPlanningForm::ChooseSavedBuildPointLocation(TGameRes& Res, TSmallPoint& Hex) {
  return veltrana::ChooseSavedBuildPointLocation(session_, Res, Hex);
}

// Lets the player pick a factory, sends the factory and destination records itself and returns the
// hex in Hex. False means that no new choice was made, and no record was sent.
bool TProductionPlanningForm::ChooseFactoryDestination(TSmallPoint& Hex) {
  TGameRes* r = CurrResource();
  if (r == nullptr || r->Curr_Action() == raUsed || ResProdMajorPower == nullptr || !session_.map) {
    InfoMessage("planning.no_factory_choice",
                "Choosing a factory for the selected resource by the current major power is not "
                "permitted.");
    return false;
  }
  // A build point goes to a factory of the power that owns it; other resources go to one of the
  // viewed power, which may have received them in trade.
  const TMajorCountry* owner = PlanIsBuild(*r) ? r->Owner() : ResProdMajorPower;
  const TFactoryList& factories = session_.map->FFactoryList;
  std::vector<std::pair<std::string, TFactoryHex*>> items;
  for (std::int32_t i = 0; i < factories.Count(); ++i) {
    auto* f = static_cast<TFactoryHex*>(factories.GetItem(i));
    if (!SiteInScenario(session_, f) || f->Owner() != owner ||
        factories.GetFactoryControlledCount(f->Location.x, f->Location.y) <= 0) {
      continue;
    }
    items.emplace_back(HexLocationText(f->Location), f);
  }
  if (items.empty()) {
    InfoMessage("planning.no_factory", "No path to a usable and reachable factory was found.");
    return false;
  }
  std::stable_sort(items.begin(), items.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  // Put in front after the sort, so that it stays first whatever the factory names are. The texts
  // in request.items must keep the order of items, because the answer is an index used for both.
  items.insert(items.begin(), {"None", nullptr});
  platform::Messages::ListRequest request;
  request.caption = "Choose Default Factory (" + ResProdMajorPower->Name() + ")";
  request.prompt = request.caption;
  // The preselected factory comes from the view now shown, so the player changes the same plan
  // that is on display.
  const TFactoryHex* current = FValuesShown == TValuesShown::vstOverride ? r->OverrideFactory
                               : FValuesShown == TValuesShown::vstDefault ? r->DefaultFactory
                                                                          : r->FCurrentFactory;
  const std::string preselected = current != nullptr ? HexLocationText(current->Location) : HexLocationText(kNoHex);
  request.itemIndex = -1;
  for (std::size_t i = 0; i < items.size(); ++i) {
    request.items.push_back(items[i].first);
    if (items[i].first == preselected && request.itemIndex < 0) request.itemIndex = static_cast<int>(i);
  }
  const std::optional<int> chosen = session_.Messages().ChooseFromList("planning.factory", request);
  if (!chosen || *chosen < 0 || *chosen >= static_cast<int>(items.size())) return false;
  // Picking the entry that was already set counts as no choice. The callers then reset the radio
  // groups just as after a cancel.
  if (request.items[static_cast<std::size_t>(*chosen)] == preselected) return false;
  TFactoryHex* factory = items[static_cast<std::size_t>(*chosen)].second;
  if (factory != nullptr) {
    Hex = factory->Location;
    if (r->ClassKind() != TSiteClass::BuildResource) SendResourceFactory(session_, *r, factory, Which());
  } else {
    // With no factory chosen a build resource goes to its owner's capital, while another resource
    // is left without a destination.
    Hex = r->ClassKind() == TSiteClass::BuildResource && r->Owner() != nullptr ? r->Owner()->Capital() : kNoHex;
  }
  SendResourceDestination(session_, *r, Hex, Which());
  return true;
}

// Moves a build point to another producing factory of the viewed power. Listed are the factories
// that still have build points left after those already present in their hex.
void TProductionPlanningForm::ChooseBuildPointSource(TGameRes& Res) {
  if (ResProdMajorPower == nullptr || !session_.map) return;
  const TFactoryList& factories = session_.map->FFactoryList;
  const TGameResList& resources = session_.map->FResourceList;
  std::vector<std::pair<std::string, TFactoryHex*>> items;
  for (std::int32_t i = 0; i < factories.Count(); ++i) {
    auto* f = static_cast<TFactoryHex*>(factories.GetItem(i));
    if (!SiteInScenario(session_, f) || f->Owner() != ResProdMajorPower) continue;
    // Factories in the hex less the idle ones give those at work; a hex with none at work cannot
    // be the source.
    const int p = factories.GetFactoryProductionCount(f->Location.x, f->Location.y) - UsableCountOf(*f);
    if (p <= 0) continue;
    // The build points the hex yields: a multiple of 0.5 with 3 factories gives 1.5 + 0.25 = 1.75,
    // rounded to 2. With one build site already in the hex 1 is left, and the factory is listed;
    // with two it is not.
    int b = RoundHalfUp(static_cast<double>(ShownData(*ResProdMajorPower).PMultiple) * p + 0.25);
    for (const TGameRes* here : resources.ResourcesIn(f->Location)) {
      if (PlanIsBuild(*here)) --b;
    }
    if (b > 0) items.emplace_back(HexLocationText(f->Location), f);
  }
  if (items.empty()) {
    InfoMessage("planning.no_bp_factory", "No factory producing build points was found.");
    return;
  }
  std::stable_sort(items.begin(), items.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  platform::Messages::ListRequest request;
  request.caption = "Choose the Source Factory for the Build Point (" + ResProdMajorPower->Name() + ")";
  request.prompt = request.caption;
  for (const auto& item : items) request.items.push_back(item.first);
  const std::optional<int> chosen = session_.Messages().ChooseFromList("planning.bp_source", request);
  if (!chosen || *chosen < 0 || *chosen >= static_cast<int>(items.size())) return;
  // The trade country and the receiving power follow the receiving trade
  // country, then the build point moves.
  if (Res.TradeCountry() != Res.ReceivingTradeCountry || Res.FCurrentCountry != Res.ReceivingTradeCountry) {
    SendResourceTradeWrite(session_, Res, Res.ReceivingTradeCountry, kTradeWriteBuildSource);
  }
  SendBuildPointSourceFactory(session_, Res, *items[static_cast<std::size_t>(*chosen)].second);
  // The new source is shown among the defaults, and switching there also reads the radio groups
  // again and refreshes the view.
  SetValuesShown(TValuesShown::vstDefault);
}

// Sets the power to which the resource goes by default in trade. Clicks on other rows only bring
// up the explanation.
void TProductionPlanningForm::TradeGridMouseDown(std::int32_t Row) {
  TGameRes* r = CurrResource();
  const char* otherRows =
      "You can change the trade country by clicking on the first row in the Default Trade table.  "
      "Clicking on other rows in the table does nothing.";
  if (r == nullptr) {
    InfoMessage("planning.trade_grid", Row == 1 ? "You must first select a resource in the table." : otherRows);
    return;
  }
  // The flag changes the question in LocalPlayerControls to whether the player plays the viewed
  // power. It must be lowered right after the check, or later checks would use the wrong rule.
  SetDefCountry = true;
  const bool allowed = CanChangeResource();
  SetDefCountry = false;
  if (!allowed) return;
  if (Row != 1) {
    InfoMessage("planning.trade_grid", otherRows);
    return;
  }
  // For a build point the check is repeated without the flag, so the player must also have a say
  // in the point itself and not just play the viewed power.
  if (PlanIsBuild(*r) && !CanChangeResource()) {
    InfoMessage("planning.trade_build_point",
                "You do not control this build point (only the player controlling the  build point can "
                "change it place of origination).");
    return;
  }
  const TTradeAgreementTable* table = session_.tradeAgreements.get();
  std::vector<std::pair<std::string, TMajorCountry*>> items;
  for (std::int32_t i = 0; table != nullptr && i < table->Count(); ++i) {
    const TTradeAgreement* ta = table->GetItem(i);
    // Only powers to which the viewed power lends under an agreement are offered; without one
    // there is nothing to choose and the click has no effect.
    if (ta->CountrySource == ResProdMajorPower && ta->CountryDest != nullptr) {
      items.emplace_back(ta->CountryDest->Name(), ta->CountryDest);
    }
  }
  if (items.empty()) return;
  std::stable_sort(items.begin(), items.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  items.insert(items.begin(), {"None", nullptr});
  platform::Messages::ListRequest request;
  request.caption = "Choose Default Trade Country (" + ResProdMajorPower->Name() + ")";
  request.prompt = request.caption;
  const std::string preselected = r->TradeCountry() != nullptr ? r->TradeCountry()->Name() : "None";
  request.itemIndex = -1;
  for (std::size_t i = 0; i < items.size(); ++i) {
    request.items.push_back(items[i].first);
    if (items[i].first == preselected && request.itemIndex < 0) request.itemIndex = static_cast<int>(i);
  }
  const std::optional<int> chosen = session_.Messages().ChooseFromList("planning.trade_country", request);
  if (!chosen || *chosen < 0 || *chosen >= static_cast<int>(items.size())) return;
  if (request.items[static_cast<std::size_t>(*chosen)] == preselected) return;
  SendResourceTradeCountry(session_, *r, items[static_cast<std::size_t>(*chosen)].second);
  EnableRecompute();
  Notify();
}

void TProductionPlanningForm::ClearOverrideButClick() {
  TGameRes* r = CurrResource();
  // The computed view has nothing to clear, so this works only while defaults or overrides are
  // shown.
  if (r == nullptr || !TradeGridVisible() || !CanChangeResource() || ResProdMajorPower == nullptr) return;
  SendResourceViewsCleared(session_, *r, Which(), *ResProdMajorPower);
  EnableRecompute();
  ChangeSelectedSite();
  Notify();
}

// --- The buttons --------------------------------------------------------------------------

bool TProductionPlanningForm::ComputeProduction() {
  if (session_.Game() == nullptr) return false;
  TComputedFigures figures;
  std::string failure;
  // Counts attempts, so a computation that fails is included.
  ++ComputationsRun;
  try {
    // Running on a copy keeps the real game unchanged: the computation alters the plan, and a
    // change on this computer alone would set its game apart from the others.
    WithCopyOfGame(session_, [&figures, &failure](Session& copy) {
      if (!ProductionCompute(copy, &failure)) return;
      for (int mc = 0; mc < kMajorCountryCount; ++mc) {
        if (const TMajorCountry* power = copy.countries->Major(static_cast<MC>(mc))) {
          // Results are taken over by value, since pointers into the copy would not outlive it.
          // For the same reason usable counts are keyed by hex and not by factory.
          figures.Data[static_cast<std::size_t>(mc)] = power->Prod_Data;
          figures.Convoys[static_cast<std::size_t>(mc)] = CountPowerConvoys(copy, *power);
          figures.SavedOil[static_cast<std::size_t>(mc)] = SavedOilByHex(copy, *power);
        }
      }
      const TFactoryList& factories = copy.map->FFactoryList;
      for (std::int32_t i = 0; i < factories.Count(); ++i) {
        const auto* f = static_cast<const TFactoryHex*>(factories.GetItem(i));
        figures.UsableCounts.emplace_back(f->Location, f->UsableCount);
      }
    });
  } catch (const std::exception& error) {
    failure = error.what();
  }
  // After a failure the figures of the last successful run stay in Computed and
  // DoComputeProduction is left as it was; the player sees no message, only the trace has the
  // reason.
  if (!failure.empty()) {
    session_.Trace().Line("[TProductionPlanningForm.ComputeProduction]: " + failure);
    return false;
  }
  Computed = std::move(figures);
  DoComputeProduction = false;
  return true;
}

const TProductionData& TProductionPlanningForm::ShownData(const TMajorCountry& Power) const {
  // Before the first successful computation the data held by the game itself is shown.
  return Computed ? Computed->Data[static_cast<std::size_t>(Power.Value)] : Power.Prod_Data;
}

TConvoyCounts TProductionPlanningForm::ShownConvoys(const TMajorCountry& Power) const {
  return Computed ? Computed->Convoys[static_cast<std::size_t>(Power.Value)] : CountPowerConvoys(session_, Power);
}

std::int32_t TProductionPlanningForm::UsableCountOf(const TFactoryHex& F) const {
  // The search goes by hex, because the computed counts come from factories of the copy. A hex not
  // found there gives the factory's own count.
  if (Computed) {
    for (const auto& [hex, count] : Computed->UsableCounts) {
      if (hex == F.Location) return count;
    }
  }
  return F.UsableCount;
}

void TProductionPlanningForm::RecomputeButClick() {
  ComputeProduction();
  // Cleared whether or not the computation succeeded. The return to the computed view then shows
  // the player what the choices led to.
  RecomputeEnabled = false;
  FValuesShown = TValuesShown::vstCurrent;
  Change_MPower();
}

void TProductionPlanningForm::BCloseClick() {
  if (!CloseQuery()) return;
  ModResult = 1;
  Close();
}

// Decides whether the dialog may close. When the game itself is closing there is no computation
// and no question that could hold it up.
bool TProductionPlanningForm::CloseQuery() {
  if (session_.control.ClosingGame) return true;
  // Choices made since the last computation: it runs once more, so the
  // check below reads the figures of the plan as it now stands.
  if (RecomputeEnabled) {
    ComputeProduction();
    RecomputeEnabled = false;
    if (ResProdMajorPower != nullptr) FillSummary();
    Notify();
  }
  if (ResProdMajorPower == nullptr ||
      ShownData(*ResProdMajorPower).ORSavedEnd == 0 || !session_.map) {
    return true;
  }
  const std::vector<std::pair<TSmallPoint, std::int32_t>> counts =
      Computed ? Computed->SavedOil[static_cast<std::size_t>(ResProdMajorPower->Value)]
               : SavedOilByHex(session_, *ResProdMajorPower);
  for (const auto& [hex, c] : counts) {
    const int p = session_.map->PossiblePointsInHex(hex.x, hex.y);
    // A hex that can hold 3 points with 5 planned is reported as 2 too many. Hexes within their
    // limit are passed over in silence.
    if (c <= p) continue;
    char text[512];
    std::snprintf(text, sizeof text,
                  "The hex %s, which can hold %d saved oil points, will have %d too many.  The excess "
                  "will be lost.  Continue anyway?",
                  HexLocationText(hex).c_str(), p, c - p);
    // The question comes once per overfull hex, and a single refusal keeps the dialog open.
    if (!session_.Messages().AskYesNo("planning.saved_oil_excess", text)) return false;
  }
  return true;
}

void TProductionPlanningForm::SkipClick() {
  TKROVGame* game = session_.Game();
  const TMajorCountry* local = game != nullptr ? game->LocalMajorPower() : nullptr;
  if (local == nullptr) return;
  // The dialog is not closed: it goes on with the next power, while the result is already set as
  // for a regular close.
  ModResult = 1;
  {
    // The switch is this player's own: the record is not sent.
    TSendGRLScope quiet(session_, false);
    TRL_SkpA record;
    record.MajPow = static_cast<std::uint8_t>(local->Value);
    MakeGRLRecord(session_, record, TGRLTransaction::New, true);
  }
  // Read after the record has been made, because the decider may have changed through it.
  CurrentMPIndex = static_cast<int>(game->LocalDeciderMP());
  FormLayout = TFormLayout::flSummary;
  FValuesShown = TValuesShown::vstCurrent;
  Change_MPower();
}

void TProductionPlanningForm::TradeAgreementButClick() { OpenGameDialog(session_, 7); }

void TProductionPlanningForm::CoastalHexesButClick() {
  if (ResProdMajorPower == nullptr || !session_.map) return;
  platform::Messages::ListRequest request;
  request.caption = "Unused Coastal Hex Capacity (" + ResProdMajorPower->Name() + ")";
  request.prompt = request.caption;
  const TSiteList& shipping = session_.map->FShippingList;
  for (std::int32_t i = 0; i < shipping.Count(); ++i) {
    const TSite* site = shipping.GetItem(i);
    const TSmallPoint h = site->Location;
    if (!session_.map->IsShippingInHex(h.x, h.y) && !session_.map->IsShippingOutHex(h.x, h.y)) continue;
    if (site->Owner() != nullptr && !InMajorSet(site->Owner()->AllowHexUse, ResProdMajorPower->Value)) continue;
    // A hex counts with 5 points of capacity, so one that has shipped 2 is listed with 3 left.
    request.items.push_back(PlanFormatted("%s (%d)", HexLocationText(h), 5 - session_.map->GetShipped(h.x, h.y)));
  }
  // The list is for reading only; the answer is not used.
  session_.Messages().ChooseFromList("planning.coastal_hexes", request);
}

void TProductionPlanningForm::Destroy() {
  // Lets the cleanup run once, so that the power cannot be reported done twice.
  if (destroyed_) return;
  destroyed_ = true;
  if (session_.control.ClosingGame) return;
  // Closing computed the choices made since the last computation (the
  // close check). The dialog's computation runs on a copy of the game, so
  // going without that check leaves nothing to show it on: the game
  // computes the plan itself where every computer does (the production
  // phase's entry).
  RecomputeEnabled = false;
  const TKROVGame* game = session_.Game();
  // The power is done only if the dialog was closed with its result set and the game is still in a
  // planning phase. Opened for viewing in another phase, the dialog ends nothing.
  if (game != nullptr && ModResult == 1 &&
      (game->Phase() == TPhase::pProdPlanningPrelim || game->Phase() == TPhase::pProdPlanningFinal)) {
    MajorPowerDone(session_);
  }
}

// --- What the view draws --------------------------------------------------------------------

namespace {

std::string PlanNumber(int Value) { return std::to_string(Value); }

// The production multiple in a fixed format, whatever the locale.
std::string PlanMultipleText(long double Value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.4g", static_cast<double>(Value));
  return buffer;
}

double PlanCurrencyValue(TCurrency C) { return static_cast<double>(C.Raw) / TCurrency::kScale; }

}  // namespace

// Writes texts and colours into the Summary rows by position, from the computed figures where
// there are any. Without a viewed power it leaves the rows untouched.
void TProductionPlanningForm::FillSummary() {
  const TMajorCountry* mp = ResProdMajorPower;
  if (mp == nullptr) return;
  const TProductionData& d = ShownData(*mp);
  const TConvoyCounts convoys = ShownConvoys(*mp);
  const bool saving = OptionOn(session_, TOptionalRule::SavingResources);
  const auto noPath = [](int Value, bool Condition) {
    // A resource count without a path is red only if it is above 0 and the condition holds;
    // otherwise it is blue.
    return Value > 0 && Condition ? TCellColour::Red : TCellColour::Blue;
  };
  bool oilCondition = false;
  if (saving) {
    const int controlled =
        session_.map ? session_.map->FResourceList.CurrentSavedOilPoints(mp) : 0;
    const int total = session_.map ? session_.map->FResourceList.TotalSavedOil[static_cast<std::size_t>(mp->Value)] : 0;
    // For a neutral power missing oil is marked red only while its saved points do not exceed the
    // recorded total. Without the saving rule the condition stays false and the figure is blue.
    oilCondition = !mp->Neutral() || controlled <= total;
  }
  const std::size_t m = static_cast<std::size_t>(mp->Value);
  const std::string oilNeeded = FloatToStrNoLeadingZero(PlanCurrencyValue(OilNeededDataMin[m])) + "/" +
                                FloatToStrNoLeadingZero(PlanCurrencyValue(OilNeededDataMax[m]));
  // The order must match the label table in the constructor line by line. The net production adds
  // Mealtide points and takes off bombing losses, but not below 0: 10 producing, 2 from Mealtide
  // and 3 lost give 9, while 1, 0 and 3 give 0.
  const std::pair<std::string, TCellColour> values[] = {
      {PlanNumber(d.FControlled), TCellColour::Black},
      {PlanNumber(d.FIdle), TCellColour::Black},
      {PlanNumber(d.FDamaged), TCellColour::Black},
      {PlanNumber(d.FProducing), TCellColour::Black},
      {PlanNumber(d.ORControlled), TCellColour::Black},
      {PlanNumber(d.ORReceived), TCellColour::Black},
      {PlanNumber(d.ORSent), TCellColour::Black},
      {PlanNumber(d.ORShipped), TCellColour::Black},
      {PlanNumber(d.ORNoPath), noPath(d.ORNoPath, oilCondition)},
      {PlanNumber(d.ORIdle), TCellColour::Black},
      {PlanNumber(d.ORLostSB), TCellColour::Black},
      {PlanNumber(d.ORDamaged), TCellColour::Black},
      {PlanNumber(d.ORProducing), TCellColour::Black},
      {oilNeeded, TCellColour::Black},
      {PlanNumber(d.RControlled), TCellColour::Black},
      {PlanNumber(d.RReceived), TCellColour::Black},
      {PlanNumber(d.RSent), TCellColour::Black},
      {PlanNumber(d.RShipped), TCellColour::Black},
      {PlanNumber(d.RNoPath), noPath(d.RNoPath, true)},
      {PlanNumber(d.RIdle), TCellColour::Black},
      {PlanNumber(d.RLostEZOC), TCellColour::Black},
      {PlanNumber(d.RProducing), TCellColour::Black},
      {PlanNumber(d.TRProducing), TCellColour::Black},
      {PlanNumber(d.FProducing), TCellColour::Black},
      {PlanNumber(d.FProductionLostSB), TCellColour::Black},
      {PlanNumber(std::max(0, d.FProducing + d.PPMealtide - d.FProductionLostSB)), TCellColour::Black},
      {PlanMultipleText(d.PMultiple), TCellColour::Black},
      {PlanNumber(d.PPMealtide), TCellColour::Black},
      {PlanNumber(d.BPProduced), TCellColour::Black},
      {PlanNumber(d.BPReceived), TCellColour::Black},
      {PlanNumber(d.BPSent), TCellColour::Black},
      {PlanNumber(d.BNoPath), noPath(d.BNoPath, true)},
      {PlanNumber(d.BPAvailable), TCellColour::Black},
      {PlanNumber(d.SBPAtStart), TCellColour::Black},
      {PlanNumber(d.SORAtStart), TCellColour::Black},
      {PlanNumber(d.ORSavedEnd), TCellColour::Black},
      {PlanNumber(d.SORProducing), TCellColour::Black},
      {PlanNumber(convoys.OnMap), TCellColour::Black},
      {PlanNumber(convoys.Unused), TCellColour::Black},
  };
  // Bounded by both lengths, so a difference between the two tables cannot lead past the end of
  // either.
  for (std::size_t i = 0; i < Summary.size() && i < std::size(values); ++i) {
    Summary[i].Text = values[i].first;
    Summary[i].Colour = values[i].second;
  }
}

std::array<TCell, 5> TProductionPlanningForm::ResourceCells(std::int32_t Row) const {
  using enum TCellColour;
  if (Row == 0) {
    return {TCell{"Type", Black, true}, TCell{"Location", Black, true}, TCell{"Action", Black, true},
            TCell{"Destination", Black, true}, TCell{"C", Black, true}};
  }
  std::array<TCell, 5> cells{};
  if (Row < 1 || Row > RowCount() || !session_.map) return cells;
  const TSite* site = List.CurrentResources[static_cast<std::size_t>(Row - 1)];
  const TMap& map = *session_.map;
  const TGameRes* r = site->AsResource();
  // The list holds only resources and factories, so a site that is no resource can be cast to a
  // factory.
  if (r == nullptr) {
    const auto* f = static_cast<const TFactoryHex*>(site);
    const int n = map.FFactoryList.GetFactoryUsableCount(f->Location.x, f->Location.y);
    const int u = f->UsableCount;
    cells[0].Text = PlanFormatted("%s (%d)", "Factory", n);
    cells[1].Text = HexLocationText(f->Location);
    char text[64];
    if (u == 0) {
      std::snprintf(text, sizeof text, "%d Producing", n);
    } else if (u == n) {
      std::snprintf(text, sizeof text, "%d Idle", n);
    } else {
      // The figure in front is the idle count: 1 idle out of 4 reads "1 of 4 Idle", none idle
      // reads "4 Producing".
      std::snprintf(text, sizeof text, "%d of %d Idle", u, n);
    }
    cells[2].Text = text;
    const int lost = f->TotalProductionLost();
    cells[3].Text = lost > 0 ? PlanNumber(lost) + " Lost" : "-";
    return cells;
  }
  const TMajorCountry* mp = ResProdMajorPower;
  cells[0].Text = std::string(r->Description());
  std::string location;
  // For a traded resource the mark tells the direction as seen by the viewed power: TS if it owns
  // the resource, TR if not.
  if (PlanTraded(*r)) location = r->Owner() == mp ? "(TS) " : "(TR) ";
  cells[1].Text = location + map.GetHexResourceName(r->Location.x, r->Location.y, r->ResourceIndex);
  const bool overrideShown = FValuesShown == TValuesShown::vstOverride && r->OverrideActive;
  const bool defaultShown = FValuesShown == TValuesShown::vstDefault && r->DefaultActive;
  // A loss takes the place of the planned action, except for oil being saved, which keeps its
  // action text.
  if (PlanLostOil(*r) && r->FAction != raSave) {
    cells[2] = {static_cast<const TOilResource*>(r)->Damaged ? "Damaged" : "Lost", Red};
  } else {
    cells[2].Text = PlanActionName(r->FAction);
    if (overrideShown) {
      // Colour means that the plan got its way: blue where the override's action is the one in
      // force, green for a default below, black where the computation came out otherwise.
      cells[2].Colour = r->OverrideAction == r->FAction ? Blue : Black;
    } else if (defaultShown) {
      cells[2].Colour = r->FDefaultAction == r->FAction ? Green : Black;
    }
  }
  const TSmallPoint dest = r->FindDestinationHex(TValuesShown::vstCurrent);
  cells[3].Text = dest == r->Location ? "In Place" : dest == kNoHex ? "None" : HexLocationText(dest);
  if (overrideShown && r->OverrideDestination == dest) {
    cells[3].Colour = Blue;
  } else if (defaultShown && r->FDefaultDestination == dest) {
    cells[3].Colour = Green;
  }
  if (!PlanNoConvoyColumn(r->FAction)) {
    // Under these two filters the rows belong to different powers, so the column names the power
    // instead of giving a number of convoys; the receiver comes before the owner.
    if (List.FilterIndex == TResFilter::rfConvoyAxis || List.FilterIndex == TResFilter::rfConvoyAllied) {
      const TMajorCountry* who = r->FCurrentCountry != nullptr ? r->FCurrentCountry : r->Owner();
      if (who != nullptr) cells[4].Text = kPlanAbbreviations[static_cast<std::size_t>(who->Value)];
    } else {
      int convoys = r->CountConvoys(&r->Route(), mp);
      if (session_.setup.scenario == TScenarioType::scBarbarossa && session_.countries) {
        const TGovernedArea* country = map.GetHexCountry(r->Location.x, r->Location.y);
        if (session_.countries->Is(country, TNamedCountry::ncSweden) ||
            session_.countries->Is(country, TNamedCountry::ncFinland)) {
          // In this scenario resources in Sweden and Finland show one convoy whatever their route
          // says.
          convoys = 1;
        }
      }
      if (convoys != 0) cells[4].Text = PlanNumber(convoys);
    }
  }
  return cells;
}

std::array<TCell, 4> TProductionPlanningForm::TradeGridCells() const {
  const TGameRes* r = CurrResource();
  if (!TradeGridVisible() || ResProdMajorPower == nullptr || r == nullptr) return {};
  return TradeCellsOf(*r, FValuesShown == TValuesShown::vstOverride);
}

// Shows one stored plan beside what really happens: the colour is green or blue where the two
// agree and red where they differ. An inactive plan yields the heading cell alone.
std::array<TCell, 4> TProductionPlanningForm::TradeCellsOf(const TGameRes& R, bool Override) const {
  using enum TCellColour;
  std::array<TCell, 4> cells{};
  const char* kind = "Non-oil ";
  switch (R.ClassKind()) {
    case TSiteClass::OilResource: kind = "Oil "; break;
    case TSiteClass::SynthOilResource: kind = "Syn Oil "; break;
    case TSiteClass::BuildResource: kind = "Build "; break;
    case TSiteClass::BuildPointResource: kind = "Build Pt "; break;
    case TSiteClass::OilPointResource: kind = "Oil Pt "; break;
    default: break;
  }
  cells[0] = {kind + HexLocationText(R.Location), Black, true};
  const bool active = Override ? R.OverrideActive : R.DefaultActive;
  if (!active) return cells;
  const TCellColour good = Override ? Blue : Green;
  const TMajorCountry* mp = ResProdMajorPower;
  const bool sourceIsViewed =
      R.Source_Country != nullptr && R.Source_Country->AsMajorCountry() == mp;
  // A viewed power that is itself the source has no trade country to show in an override.
  if (Override && sourceIsViewed) {
    cells[1] = {"NA", Black};
  } else if (R.TradeCountry() != nullptr) {
    cells[1] = {R.TradeCountry()->Name(), R.TradeCountry() == R.Curr_Country() ? good : Red};
  } else {
    cells[1] = {sourceIsViewed ? "NA" : "No country", Black};
  }
  const TResourceAction action = Override ? R.OverrideAction : R.FDefaultAction;
  cells[2] = {PlanActionName(action), action == R.FAction ? good : Red};
  const TFactoryHex* factory = Override ? R.OverrideFactory : R.DefaultFactory;
  const TSmallPoint dest = Override ? R.OverrideDestination : R.FDefaultDestination;
  const TFactoryHex* current = R.FCurrentFactory;
  if (action == raProduction) {
    // A plan without a factory is read as production in the resource's own hex. It turns red only
    // if the resource now goes to a factory in another hex; having no current factory does not
    // count as a difference.
    if (factory == nullptr || factory->Location == R.Location) {
      cells[3] = {"In Place", current != nullptr && current->Location != R.Location ? Red : good};
    } else {
      cells[3] = {HexLocationText(factory->Location),
                  current != nullptr && current->Location == factory->Location ? good : Red};
    }
  } else if (action == raSave) {
    // No destination and the resource's own hex mean the same here, saving in place, on the side
    // of the plan as well as of the current state.
    const bool currentHere = R.FDestination == kNoHex || R.FDestination == R.Location;
    if (dest == kNoHex || dest == R.Location) {
      cells[3] = {"In Place", currentHere ? good : Red};
    } else {
      cells[3] = {HexLocationText(dest), R.FDestination == dest ? good : Red};
    }
  } else {
    cells[3] = {"None", Black};
  }
  return cells;
}

// --- Opening -----------------------------------------------------------------------------

void OpenPlanningDialog(Session& session) {
  // One planning dialog at a time: a further request while it is open does nothing.
  if (session.view.planningForm != nullptr) return;
  OpenGameDialog(session, TProductionPlanningForm::kDialogNumber);
}

}  // namespace veltrana
