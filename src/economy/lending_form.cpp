/*
 * Models the lending dialog: it lists the trade agreements, predicts which resource sites will
 * fill each one, and turns the local power's button presses into game records. ListCurrentTrades
 * sets Curr_T_A, the chosen agreement, and FormShow relies on it, so the listing has to come
 * first; FormShow then has Init_TA_Arrays build the entries that the resource rows read. New,
 * Modify and Delete do not edit an agreement here: they make a record through RecordTrade and list
 * again. FreeLendingForm takes the dialog out of the session and calls FormDestroy, which ends the
 * power's part of the phase unless it was skipped.
 */
#include "economy/lending_form.h"

#include <algorithm>

#include "countries/country_names.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/major_power_economy.h"
#include "countries/major_power_sets.h"
#include "countries/minor_country.h"
#include "economy/lending_phase.h"
#include "economy/new_trade_form.h"
#include "countries/trade_agreement.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "units/unit_location_text.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_setup.h"
#include "recordlog/records_units.h"
#include "standins/help.h"
#include "game/dialog_manager.h"
#include "game/main_form_services.h"
#include "game/questions.h"
#include "world/game_res.h"
#include "world/map.h"
#include "world/resource_plan.h"

namespace veltrana {

namespace {

// The action names the resource grid shows, by TResourceAction.
constexpr std::array<const char*, 12> kLendingActionNames{
    "Idle",     "Production", "Save",    "Used - Reorg",  "EZOC loss",     "Partisan",
    "Damaged",  " Strat Bomb", "No Path", "Not Produced", "Not Useable", "Seized"};

// The cases return directly, so the empty text after the switch serves a value outside the three
// lengths.
const char* LendingStatusText(TTradeLength Length) {
  switch (Length) {
    case TTradeLength::tlPermanent: return "Mandatory";
    case TTradeLength::tlTemporary: return "Temporary";
    case TTradeLength::tlOneTurn: return "One Turn";
  }
  return "";
}

std::string LendingNameOf(const TGovernedArea* Country) {
  return Country != nullptr ? Country->Name() : std::string();
}

// What a production computation would have the agreement deliver: its
// non-oil resources, its oil and its build points. Worked out here and
// never stored on the agreement, whose counts the saved game keeps: the
// dialog changes nothing the computers share.
std::array<std::int32_t, 3> LendingAmounts(const TTradeAgreement& A) {
  // Oil is a share of the resources, not an addition to them, and is capped by them so that the
  // non-oil count cannot go negative. Five resources with a minimum of two oil give 3 non-oil and
  // 2 oil; a minimum of seven gives 0 and 5.
  const std::int32_t oil = std::min(A.TradeResources(), A.MinOilResources());
  return {A.TradeResources() - oil, oil, A.TradeBuildPoints()};
}

// The kinds of entry: 1 non-oil, 2 oil, 3 build points.
bool EntryKindTakes(std::uint8_t Kind, TSiteClass Class) {
  switch (Kind) {
    // Kind 1 excludes build points but not oil, so an oil site can fill a non-oil entry. The
    // sorted site list offers the ordinary resources first, which leaves oil as the reserve.
    case 1:
      return Class != TSiteClass::BuildResource && Class != TSiteClass::BuildPointResource;
    case 2:
      return Class == TSiteClass::OilResource || Class == TSiteClass::SynthOilResource ||
             Class == TSiteClass::OilPointResource;
    default:
      return Class == TSiteClass::BuildResource || Class == TSiteClass::BuildPointResource;
  }
}

// The order of the resource list sorted by resource type.
int LendingTypeRank(TSiteClass Class) {
  // The rank decides which site is used up first, because Fill walks the sites in this order and
  // stops once it has enough. Saved oil thus goes after oil and synthetic oil.
  switch (Class) {
    case TSiteClass::GameRes: return 0;
    case TSiteClass::OilResource:
    case TSiteClass::SynthOilResource: return 1;
    case TSiteClass::OilPointResource: return 2;
    case TSiteClass::BuildResource: return 3;
    default: return 4;
  }
}

// The country that lends what the site produces: the conqueror of a
// completely conquered source country, a major power itself, else the
// source country's controlling major power, or the source country itself.
const TGovernedArea* SiteLendingCountry(const TGameRes& Site) {
  // The conquest test has to stay first: a completely conquered minor country with a conqueror
  // lends through that conqueror, even when it also has a controlling major power. A site without
  // a source country yields null and so matches no lender.
  const TGovernedArea* source = Site.Source_Country;
  if (source == nullptr) return nullptr;
  const TMinorCountry* minor = source->AsMinorCountry();
  if (minor != nullptr && minor->CompletelyConquered && source->Conqueror != nullptr) {
    return source->Conqueror;
  }
  if (source->AsMajorCountry() != nullptr) return source;
  const TMajorCountry* controller = source->ControllingMajorPower();
  return controller != nullptr ? controller : source;
}

// Fills the entries of the lending dialog's agreements from the resource
// list, which it leaves as it is: the sites are walked in the order of
// their type, and the sites taken are noted here, not on the sites.
class TradeEntryFiller {
 public:
  explicit TradeEntryFiller(Session& session) : session_(session) {
    // Without a map the site list stays empty, so Fill never enters its loop and never reaches its
    // own uses of the map.
    if (session.map == nullptr) return;
    const TGameResList& list = session.map->FResourceList;
    for (std::int32_t i = 0; i < list.Count(); ++i) {
      if (list.GetDeleted(i)) continue;
      if (TGameRes* site = list.GetItem(i)->AsResource()) sites_.push_back(site);
    }
    // The sort is stable, so sites of equal rank keep the order of the resource list and the same
    // list gives the same choice each time.
    std::stable_sort(sites_.begin(), sites_.end(), [](const TGameRes* a, const TGameRes* b) {
      return LendingTypeRank(a->ClassKind()) < LendingTypeRank(b->ClassKind());
    });
    // Runs parallel to sites_ by index, so it is sized after the sort and sites_ must not be
    // reordered later.
    committed_.assign(sites_.size(), false);
  }

  TTradePreferredResData Placeholder(const TTradeAgreement& A, std::uint8_t Kind) const {
    TTradePreferredResData entry(Kind == 2 ? TSiteClass::OilResource
                                           : Kind == 3 ? TSiteClass::BuildResource
                                                       : TSiteClass::GameRes,
                                 kNoHex, 1, A.CountrySource);
    entry.Res_Kind = Kind;
    entry.Pref_Action = TResourceAction::raProduction;
    entry.Setting_Source = "[C]";
    // Build points get the lender's capital as their source, so as long as that capital is a real
    // hex the second pass leaves them alone.
    if (Kind == 3) {
      entry.Res_Hex = A.CountrySource->Capital();
      entry.Res_Index = 0;
      entry.Dest_Hex = BuildPointDelivery(session_, *A.CountrySource, *A.CountryDest);
    }
    return entry;
  }

  // Takes up to N sites of the kind for the agreement. The first pass
  // takes the sites the lender sends to the receiver now, as new entries;
  // the second replaces the placeholder Replacing with a site that could
  // go there.
  void Fill(TTradeAgreement& A, std::uint8_t Kind, std::int32_t N,
            TTradePreferredResData* Replacing) {
    // Replacing selects the pass. In the first pass entries are appended; in the second one entry
    // is overwritten in place, so N should then be 1.
    const bool secondPass = Replacing != nullptr;
    std::int32_t taken = 0;
    for (std::size_t i = 0; i < sites_.size() && taken < N; ++i) {
      const TGameRes& site = *sites_[i];
      // A committed site is passed over for every later agreement and kind, so one site fills at
      // most one entry.
      if (committed_[i] || !EntryKindTakes(Kind, site.ClassKind()) ||
          !ResourceInScenario(session_, site)) {
        continue;
      }
      if (SiteLendingCountry(site) != A.CountrySource) {
        // For build points in the second pass, the first uncommitted site of another lender is
        // enough to settle the entry with the placeholder, and the site itself stays uncommitted.
        if (secondPass && Kind == 3) {
          *Replacing = Placeholder(A, Kind);
          ++taken;
        }
        continue;
      }
      // An active override beats an active default, and the current plan applies when neither is
      // active. The same choice gives the letter, the destination and the action, so the three
      // describe one setting.
      const TValuesShown view = site.OverrideActive ? TValuesShown::vstOverride
                                : site.DefaultActive ? TValuesShown::vstDefault
                                                     : TValuesShown::vstCurrent;
      const char* letter = site.OverrideActive ? "O" : site.DefaultActive ? "D" : "C";
      TSmallPoint destination = site.FindDestinationHex(view);
      if (destination == kNoHex) {
        // A resource that is going nowhere cannot count towards the agreement, but build points
        // without a destination have a standard delivery hex.
        if (Kind != 3) continue;
        destination = BuildPointDelivery(session_, *A.CountrySource, *A.CountryDest);
      }
      if (!TMap::LegalHex(destination.x, destination.y)) continue;
      // Whoever controls the destination hex decides whether the site already serves the receiver.
      // An unbound site is left uncommitted in the first pass, so it remains available to the
      // second.
      const bool bound = session_.map->GetHexControlMajorCountryHex(destination) == A.CountryDest;
      if (!bound && !secondPass) continue;
      committed_[i] = true;
      TMinorCountry* owner = site.Owner();
      TTradePreferredResData entry(site.ClassKind(), site.Location,
                                   static_cast<std::uint8_t>(site.ResourceIndex),
                                   owner != nullptr ? owner : A.CountrySource);
      entry.Res_Kind = Kind;
      entry.Dest_Hex = destination;
      entry.Pref_Action = site.FindAction(view);
      // The brackets tell the player that the site goes elsewhere now: a default bound for the
      // receiver shows D, one taken as a spare shows [D].
      entry.Setting_Source = bound ? std::string(letter) : "[" + std::string(letter) + "]";
      if (secondPass) {
        *Replacing = entry;
      } else {
        A.Trade_Res.push_back(entry);
      }
      ++taken;
    }
  }

 private:
  Session& session_;
  std::vector<TGameRes*> sites_;
  std::vector<bool> committed_;
};

}  // namespace

TSmallPoint BuildPointDelivery(Session& session, const TMinorCountry& Lender,
                               const TMajorCountry& Receiver) {
  // China is tested before the lender is looked at, so its fixed hex applies to the United States
  // as well.
  if (Receiver.Value == TMajorCountries::mcChina) return TSmallPoint{130, 89};
  const TMajorCountry* lender = Lender.AsMajorCountry();
  if (lender != nullptr && lender->Value == TMajorCountries::mcUnitedStates &&
      Receiver.Value == TMajorCountries::mcCommonwealth && session.countries) {
    // If Canada cannot be found, the delivery falls through to the receiver's own capital.
    if (const TMinorCountry* canada = session.countries->NamedMinor(TNamedCountry::ncCanada)) {
      return canada->Capital();
    }
  }
  return Receiver.Capital();
}

std::string TradeEntryTypeText(const TTradePreferredResData& Entry) {
  switch (Entry.Res_Type) {
    case TSiteClass::GameRes: return "Non-oil Res.";
    case TSiteClass::OilResource: return "Oil Resource";
    case TSiteClass::SynthOilResource: return "Synthetic Oil";
    case TSiteClass::OilPointResource: return "Saved Oil";
    default: return "Build Point";
  }
}

TLendingForm::TLendingForm(Session& session) : session_(session) {
  Caption = CurrCountryCaption(session, lending_form_texts::kCaption);
  // Read once, at construction: the visibility of all four action buttons follows this value even
  // if the phase moves on, whereas FormDestroy asks Deciding again.
  NewVisible = Deciding();
}

TMajorCountry* TLendingForm::Local() const {
  const TKROVGame* game = session_.Game();
  return game != nullptr ? game->LocalMajorPower() : nullptr;
}

bool TLendingForm::Deciding() const {
  const TKROVGame* game = session_.Game();
  const TMajorCountry* local = Local();
  return game != nullptr && local != nullptr && game->Phase() == TPhase::pLending &&
         InMajorSet(game->NeedToDecideMajorPowers, local->Value);
}

bool TLendingForm::WorthShowing() const {
  // LegalPartners is empty until SetLegalPartners has run, directly or through ListCurrentTrades.
  // Before that, only the search for a changeable agreement below can answer yes.
  if (LegalPartners != 0) return true;
  const TTradeAgreementTable* table = session_.tradeAgreements.get();
  const TMajorCountry* local = Local();
  for (std::int32_t i = 0; table != nullptr && local != nullptr && i < table->Count(); ++i) {
    const TTradeAgreement* a = table->GetItem(i);
    if (a->CountrySource == local && a->CanModify()) return true;
  }
  return false;
}

void TLendingForm::FormShow() {
  const TKROVGame* game = session_.Game();
  const bool lending = game != nullptr && game->Phase() == TPhase::pLending;
  if (lending && session_.view.options.BattleSoundsOn) {
    session_.Views().PlaySoundEffect(lending_form_texts::kSoundEffect, false);
  }
  SkipEnabled = false;
  if (lending && Local() != nullptr) {
    // Switching needs somebody to switch to, so the local power's own bit is removed from those
    // still to decide. If it is the last one, the set is empty and the button stays disabled.
    const auto others = static_cast<TMajorCountrySet>(game->NeedToDecideMajorPowers &
                                                      ~MajorSetOf(Local()->Value));
    SkipEnabled = others != 0;
  }
  // The entries must exist before the lines below read Trade_Res_Count and choose the first site.
  Init_TA_Arrays();
  if (Curr_T_A != nullptr) {
    FResourceRows = std::max(FResourceRows, Curr_T_A->Trade_Res_Count + 1);
    Selected_Site_Index = Curr_T_A->Trade_Res_Count > 0 ? 1 : 0;
    Change_Selected_Site();
  } else {
    ShowInformativeMessage(session_, lending_form_ids::kNoAgreements, lending_form_texts::kNoAgreements);
  }
  Notify();
}

void TLendingForm::FormDestroy() {
  if (FDestroyed) return;
  // Set before anything else is called, so a second call, even one made during the close, returns
  // at once and the part cannot end twice.
  FDestroyed = true;
  session_.Views().StopSoundEffect();
  // Settled before Close, while MajorPowerDone waits until after it, so the phase moves on with
  // the dialog already closed.
  const bool endsPart = !session_.control.ClosingGame && !FSkipped && Deciding();
  Close();
  if (endsPart) MajorPowerDone(session_);
}

void TLendingForm::OKButClick() {
  // Closing here does not end the power's part; that happens in FormDestroy.
  ModalResult = 1;
  Close();
}

void TLendingForm::ListCurrentTrades() {
  FTradeList.clear();
  FTradeList.push_back({"Lender", "Recipient", "Status", "Resources"});
  TTradeAgreementTable* table = session_.tradeAgreements.get();
  TradeCount = table != nullptr ? table->Count() : 0;
  for (std::int32_t i = 0; i < TradeCount; ++i) {
    const TTradeAgreement& a = *table->GetItem(i);
    FTradeList.push_back({LendingNameOf(a.CountrySource), LendingNameOf(a.CountryDest), LendingStatusText(a.TradeLength),
                          a.Description()});
  }
  FTradeRow = 1;
  SetLegalPartners();
  if (TradeCount == 0) {
    Curr_T_A = nullptr;
    Selected_Site_Index = 0;
    FResourceRows = 1;
    PreferencesLabel = lending_form_texts::kPreferences;
  } else {
    // Curr_T_A is a plain pointer into the table, so it is fetched afresh at each listing, and the
    // choice returns to the first agreement.
    Curr_T_A = table->GetItem(0);
    const std::array<std::int32_t, 3> amounts = LendingAmounts(*Curr_T_A);
    // Counted from the amounts because the entries may not have been built yet. With 3 non-oil, 2
    // oil and 1 build point this gives 7 rows, including the captions.
    FResourceRows = amounts[0] + amounts[1] + amounts[2] + 1;
    Selected_Site_Index = std::min(Selected_Site_Index, Curr_T_A->Trade_Res_Count);
    PreferencesLabel = std::string(lending_form_texts::kPreferences) + " for:    " + LendingNameOf(Curr_T_A->CountrySource) +
                       " to " + LendingNameOf(Curr_T_A->CountryDest) + "    Trade Agreement";
  }
  NewEnabled = LegalPartners != 0;
  AgreementButtons();
  Notify();
}

void TLendingForm::AgreementButtons() {
  // An agreement can be changed or deleted by its lender alone; the receiver merely sees it.
  const bool own = Curr_T_A != nullptr && Local() != nullptr && Curr_T_A->CountrySource == Local() &&
                   Curr_T_A->CanModify();
  ModifyEnabled = own;
  DeleteEnabled = own;
}

void TLendingForm::SetLegalPartners() {
  LegalPartners = 0;
  LegalResources = 0;
  LegalBuildPoints = 0;
  const TMajorCountry* local = Local();
  // With no local power or no countries the three sets stay empty, which disables New.
  if (local == nullptr || !session_.countries) return;
  const TMajorCountrySet inGame =
      static_cast<TMajorCountrySet>(AxisMajorPowersInGame() | AlliedMajorPowersInGame());
  const auto sameSide = [&](TMajorCountries MC) -> const TMajorCountry* {
    const TMajorCountry* power = session_.countries->Major(MC);
    // A partner must exist, be in the game and be on the local power's side. Both loops over the
    // powers use this one test.
    if (power == nullptr || !InMajorSet(inGame, MC) || power->Side() != local->Side()) return nullptr;
    return power;
  };
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    const auto value = static_cast<TMajorCountries>(mc);
    const TMajorCountry* power = sameSide(value);
    if (power == nullptr) continue;
    if (ResourceLendingLimit(*local, *power) > 0) LegalResources |= MajorSetOf(value);
    if (BuildPointLendingLimit(*local, *power) > 0) LegalBuildPoints |= MajorSetOf(value);
  }
  TMajorCountrySet receiving = 0;
  const TTradeAgreementTable* table = session_.tradeAgreements.get();
  for (std::int32_t i = 0; table != nullptr && i < table->Count(); ++i) {
    const TTradeAgreement& a = *table->GetItem(i);
    if (a.CountrySource == local && a.CountryDest != nullptr) {
      const TMajorCountrySet receiver = MajorSetOf(a.CountryDest->Value);
      // A kind already lent to this power cannot be offered to it again in a new agreement.
      if (a.TradeResources() > 0) LegalResources &= static_cast<TMajorCountrySet>(~receiver);
      if (a.TradeBuildPoints() > 0) LegalBuildPoints &= static_cast<TMajorCountrySet>(~receiver);
      receiving |= receiver;
    } else if (a.CountryDest == local && a.CountrySource != nullptr) {
      const TMajorCountry* lender = a.CountrySource->AsMajorCountry();
      if (lender == nullptr) continue;
      const TMajorCountrySet from = MajorSetOf(lender->Value);
      // Lending back a kind that this power already lends to the local one is ruled out too. The
      // lender is not added to receiving, which matters for the test at the end.
      if (a.TradeResources() > 0) LegalResources &= static_cast<TMajorCountrySet>(~from);
      if (a.TradeBuildPoints() > 0) LegalBuildPoints &= static_cast<TMajorCountrySet>(~from);
    }
  }
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    const auto value = static_cast<TMajorCountries>(mc);
    if (sameSide(value) == nullptr) continue;
    const bool resources = InMajorSet(LegalResources, value);
    const bool buildPoints = InMajorSet(LegalBuildPoints, value);
    // A power already receiving from the local one needs both kinds open, any other power just
    // one. If the local power lends X two resources, X loses its resource bit and drops out. If Y
    // lends the local power resources, Y also loses that bit but stays a partner through build
    // points.
    const bool legal = InMajorSet(receiving, value) ? resources && buildPoints : resources || buildPoints;
    if (legal) LegalPartners |= MajorSetOf(value);
  }
}

void TLendingForm::Init_TA_Arrays() {
  TTradeAgreementTable* table = session_.tradeAgreements.get();
  if (table == nullptr) return;
  // One filler serves all the agreements, because it remembers which sites are taken; a separate
  // one for each would let two agreements claim the same site.
  TradeEntryFiller filler(session_);
  for (std::int32_t i = 0; i < table->Count(); ++i) {
    TTradeAgreement& a = *table->GetItem(i);
    a.Trade_Res.clear();
    a.Trade_Res_Count = 0;
    const std::array<std::int32_t, 3> counts = LendingAmounts(a);
    for (std::uint8_t kind = 1; kind <= 3; ++kind) {
      const std::int32_t c = counts[kind - 1];
      if (c <= 0) continue;
      const std::size_t before = a.Trade_Res.size();
      filler.Fill(a, kind, c, nullptr);
      // Tops the kind up to its full count. If 3 are due and Fill found 2 sites, one placeholder
      // follows, so each unit lent has its own row.
      while (a.Trade_Res.size() - before < static_cast<std::size_t>(c)) {
        a.Trade_Res.push_back(filler.Placeholder(a, kind));
      }
      a.Trade_Res_Count = static_cast<std::int32_t>(a.Trade_Res.size());
    }
  }
  // Runs after every agreement has had its first pass, so no agreement takes as a spare a site
  // that already goes to another's receiver. Filling overwrites the entry without resizing
  // Trade_Res, which keeps this loop's references valid. An entry for which no site is found stays
  // a placeholder.
  for (std::int32_t i = 0; i < table->Count(); ++i) {
    TTradeAgreement& a = *table->GetItem(i);
    for (TTradePreferredResData& entry : a.Trade_Res) {
      if (entry.Res_Hex == kNoHex) filler.Fill(a, entry.Res_Kind, 1, &entry);
    }
  }
}

void TLendingForm::ChooseAgreement(std::int32_t Row) {
  TTradeAgreementTable* table = session_.tradeAgreements.get();
  // TradeCount dates from the last listing and the table may have changed since, so the row is
  // checked against both. Row 1 is item 0.
  if (table == nullptr || Row < 1 || Row > TradeCount || Row > table->Count()) return;
  Curr_T_A = table->GetItem(Row - 1);
  PreferencesLabel = std::string(lending_form_texts::kPreferences) + " for:    " + LendingNameOf(Curr_T_A->CountrySource) +
                     " to " + LendingNameOf(Curr_T_A->CountryDest) + "    Trade Agreement";
  AgreementButtons();
  FTradeRow = Row;
  FResourceRows = Curr_T_A->Trade_Res_Count + 1;
  Selected_Site_Index = Curr_T_A->Trade_Res_Count > 0 ? 1 : 0;
  Change_Selected_Site();
}

void TLendingForm::TradeListMouseDown(std::int32_t Row) {
  if (Row < 1 || Row > TradeCount) return;
  ChooseAgreement(Row);
  Notify();
}

void TLendingForm::ResourceViewClick(std::int32_t Row) {
  if (Curr_T_A == nullptr || Row < 1 || Row > Curr_T_A->Trade_Res_Count) return;
  Selected_Site_Index = Row;
  Change_Selected_Site();
  Notify();
}

TSmallPoint TLendingForm::SelectedSiteHex() const {
  // The index counts from 1, with 0 for no choice, and is checked against the entries themselves
  // because a listing can precede them.
  if (Curr_T_A == nullptr || Selected_Site_Index < 1 ||
      Selected_Site_Index > static_cast<std::int32_t>(Curr_T_A->Trade_Res.size())) {
    return kNoHex;
  }
  return Curr_T_A->Trade_Res[static_cast<std::size_t>(Selected_Site_Index - 1)].Res_Hex;
}

void TLendingForm::Change_Selected_Site() {
  const TSmallPoint hex = SelectedSiteHex();
  // A placeholder without a hex leaves the map where it is.
  if (hex != kNoHex) session_.Views().CenterOnHex(hex.x, hex.y);
}

std::array<std::string, 5> TLendingForm::ResourceRow(std::int32_t Row) const {
  if (Row == 0) return {"Type", "Location", "Action", "Destination", "O D C"};
  // The grid can have more rows than there are entries, so a row past the end gives five empty
  // texts instead of an error.
  if (Curr_T_A == nullptr || Row < 1 || Row > Curr_T_A->Trade_Res_Count ||
      Row > static_cast<std::int32_t>(Curr_T_A->Trade_Res.size())) {
    return {};
  }
  const TTradePreferredResData& e = Curr_T_A->Trade_Res[static_cast<std::size_t>(Row - 1)];
  std::string location;
  if (e.Res_Hex != kNoHex && session_.map != nullptr) {
    location = session_.map->GetHexResourceName(e.Res_Hex.x, e.Res_Hex.y, e.Res_Index);
  }
  const auto action = static_cast<std::size_t>(e.Pref_Action);
  // An action beyond the table of names shows as blank.
  return {TradeEntryTypeText(e), location, action < kLendingActionNames.size() ? kLendingActionNames[action] : "",
          session_.map != nullptr ? HexLocationText(e.Dest_Hex) : std::string(), e.Setting_Source};
}

TLendingCellColour TLendingForm::ResourceColour(std::int32_t Row) const {
  const std::string setting = ResourceRow(Row)[4];
  if (Row == 0) return TLendingCellColour::lcBlack;
  // The match is exact, so a bracketed setting such as [O] stays black and colour marks just the
  // sites already bound for the receiver.
  if (setting == "O") return TLendingCellColour::lcBlue;
  if (setting == "D") return TLendingCellColour::lcGreen;
  return TLendingCellColour::lcBlack;
}

void TLendingForm::RecordTrade(const TMinorCountry& Lender, const TMajorCountry& Receiver,
                               std::uint8_t Resources, std::uint8_t MinOil,
                               std::uint8_t BuildPoints, bool OneTurn, bool Modify) {
  TRL_Trad record;
  record.Source = static_cast<std::uint8_t>(Lender.ID);
  record.Dest = static_cast<std::uint8_t>(Receiver.ID);
  record.Resources = Resources;
  // Keeps the oil minimum within the resources lent: a minimum of 4 with 3 resources is recorded
  // as 3.
  record.MinOilResources = std::min(MinOil, Resources);
  record.BuildPoints = BuildPoints;
  // The dialog makes one-turn or temporary agreements; it never records a permanent one.
  record.TradeLength = static_cast<std::uint8_t>(OneTurn ? TTradeLength::tlOneTurn : TTradeLength::tlTemporary);
  record.Modify = Modify;
  MakeGRLRecord(session_, record, TGRLTransaction::New, false);
}

int TLendingForm::ShowNewTrade(const std::shared_ptr<TNewTradeForm>& Form) {
  session_.view.newTradeForm = Form;
  // The destructor clears the session's pointer on every way out, including an exception. The
  // caller's own shared pointer keeps the form alive, so its values can still be read afterwards.
  struct Release {
    Session& s;
    ~Release() { s.view.newTradeForm.reset(); }
  } release{session_};
  Form->FormShow();
  // FormShow may already have closed the form, in which case there is nothing to show modally.
  if (!Form->Closed()) ShowGameDialogModal(session_, TNewTradeForm::kDialogNumber);
  // Closed without a button: Cancel.
  return Form->Closed() ? Form->ModResult : TNewTradeForm::kCancel;
}

void TLendingForm::NewButClick() {
  TMajorCountry* local = Local();
  if (Closed() || !NewVisible || !NewEnabled || local == nullptr) return;
  auto form = std::make_shared<TNewTradeForm>(session_, *this, nullptr);
  const int result = ShowNewTrade(form);
  TMajorCountry* recipient = form->Recipient();
  if (result == TNewTradeForm::kOK && recipient != nullptr) {
    const TTradeAgreementTable* table = session_.tradeAgreements.get();
    bool duplicate = false;
    for (std::int32_t i = 0; table != nullptr && i < table->Count(); ++i) {
      const TTradeAgreement& a = *table->GetItem(i);
      if (a.CountrySource != local || a.CountryDest != recipient) continue;
      // Checked after the dialog, against the table as it is then. Two agreements between the same
      // powers clash only over a shared kind: with 2 resources already lent, a new one for 1 build
      // point alone passes, while one that includes any resource is dropped without a message.
      if ((a.TradeResources() > 0 && form->EResources > 0) ||
          (a.TradeBuildPoints() > 0 && form->EBuildPoints > 0)) {
        duplicate = true;
      }
    }
    if (!duplicate) {
      RecordTrade(*local, *recipient, static_cast<std::uint8_t>(form->EResources),
                  static_cast<std::uint8_t>(form->EMinOil),
                  static_cast<std::uint8_t>(form->EBuildPoints), form->OneTurn, false);
    }
  }
  // The dialog may have been closed while the modal form was open, so the list is rebuilt only if
  // it is still there.
  if (!Closed()) ListCurrentTrades();
}

void TLendingForm::ModifyButClick() {
  TMajorCountry* local = Local();
  if (Closed() || !ModifyVisible() || !ModifyEnabled || Curr_T_A == nullptr || local == nullptr) return;
  // Passing the chosen agreement, where New passes null, is what makes this a change. The record
  // carries Modify as true, and no duplicate check is made since the agreement itself would match.
  auto form = std::make_shared<TNewTradeForm>(session_, *this, Curr_T_A);
  const int result = ShowNewTrade(form);
  TMajorCountry* recipient = form->Recipient();
  if (result == TNewTradeForm::kOK && recipient != nullptr) {
    RecordTrade(*local, *recipient, static_cast<std::uint8_t>(form->EResources),
                static_cast<std::uint8_t>(form->EMinOil),
                static_cast<std::uint8_t>(form->EBuildPoints), form->OneTurn, true);
  }
  if (!Closed()) ListCurrentTrades();
}

void TLendingForm::DeleteButClick() {
  if (Closed() || !DeleteVisible() || !DeleteEnabled || Curr_T_A == nullptr) return;
  if (!AskNoYes(session_, lending_form_ids::kAskDelete, lending_form_texts::kAskDelete)) return;
  // The agreement may have gone while the question was open.
  if (Closed() || Curr_T_A == nullptr || Curr_T_A->CountrySource == nullptr ||
      Curr_T_A->CountryDest == nullptr) {
    return;
  }
  // A deletion is recorded as an agreement between the same two powers with all amounts at zero
  // and Modify false.
  RecordTrade(*Curr_T_A->CountrySource, *Curr_T_A->CountryDest, 0, 0, 0, false, false);
  if (!Closed()) ListCurrentTrades();
}

void TLendingForm::SkipButClick() {
  const TMajorCountry* local = Local();
  if (Closed() || !SkipVisible() || !SkipEnabled || local == nullptr) return;
  ModalResult = kSkipResult;
  // Must be set before the dialog goes, since FormDestroy reads it to leave the power's part open
  // and FreeLendingForm reads it to reopen the dialog.
  FSkipped = true;
  {
    // The block limits the scope object to this one record, so the sending state it sets does not
    // reach the steps after it.
    TSendGRLScope quiet(session_, false);
    TRL_SkpA record;
    record.MajPow = static_cast<std::uint8_t>(local->Value);
    MakeGRLRecord(session_, record, TGRLTransaction::Same, true);
  }
  // The record may have changed the local major power, so the caption and the legal partners are
  // worked out again.
  Caption = CurrCountryCaption(session_, lending_form_texts::kCaption);
  SetLegalPartners();
  Close();
}

void TLendingForm::LendingHelpButClick() {
  ShowHelpMessage(session_, "DialogHelpTexts", kHelpEntry);
}

void FreeLendingForm(Session& session) {
  // Moved out of the session first, so a nested call finds no dialog and returns. The local
  // pointer keeps the form alive for FormDestroy and for the Skipped test after it.
  std::shared_ptr<TLendingForm> form = std::move(session.view.lendingForm);
  if (form == nullptr) return;
  form->FormDestroy();
  // After a switch the dialog opens again for the power now deciding.
  TKROVGame* game = session.Game();
  if (form->Skipped() && game != nullptr && game->Phase() == TPhase::pLending &&
      !session.control.ClosingGame) {
    if (auto* phase = dynamic_cast<TPhaseLending*>(game->PhaseObject(TPhase::pLending))) {
      // The dialog is not reopened from here: the request is left with the phase object, and the
      // idle check is switched on.
      phase->DialogWanted = true;
      SetIdleCheckOn(session);
    }
  }
}

}  // namespace veltrana
