// The conquest of a country by a given major power during play. It runs on
// every computer from a record's effect: each computer makes the same
// changes itself (their lines stay on it), while what only one computer
// decides — the acknowledgement, a conquered ship's die — is made on the
// master and travels from there.

#include <string>
#include <vector>

#include "countries/conquest_findings.h"
#include "countries/conquest_hex_control.h"
#include "countries/conquest_play.h"
#include "countries/country_conquest.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "countries/political_state.h"
#include "countries/sub_country.h"
#include "countries/us_entry_actions.h"
#include "countries/us_entry_options.h"
#include "countries/vichy_types.h"
#include "countries/trade_agreement.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/dice.h"
#include "game/flag_scope.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "units/air_unit_actions.h"
#include "game/supply_recompute.h"
#include "units/unit_location_text.h"
#include "game/digressions.h"
#include "recordlog/grl_applier.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_conquest_vichy.h"
#include "recordlog/records_liberation_claims.h"
#include "recordlog/records_try_moves.h"
#include "platform/event_loop.h"
#include "game/country_question.h"
#include "game/dialog_manager.h"
#include "game/main_form_services.h"
#include "game/message_pump.h"
#include "game/questions.h"
#include "units/land_unit.h"
#include "units/map_stack.h"
#include "units/recording_procedures.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_game_moment.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/map.h"

namespace veltrana {

namespace {

using MC = TMajorCountries;

bool PlaneType(TUnitType t) { return IsAirType(t); }

bool PlainlyGone(const TUnit& U) { return U.BeenRemoved || U.BeenConquered || U.BeenScrapped; }

}  // namespace

TConquestUnitFate ConquestUnitFate(TUnitType Type) {
  using enum TUnitType;
  using enum TConquestUnitFate;
  switch (Type) {
    case utPartisan:
    case utOilRepair:
      return cfNone;
    case utWarlord:
      return cfBackToForcePool;
    case utTerritorial:
      return cfTerritorial;
    case utSynthOil:
      return cfSynthOil;
    case utPilot:
    case utFort:
    case utOffensive:
      return cfRemoved;
    case utFactory:
      return cfFactory;
    case utOilPoints:
    case utBuildPoints:
      return cfSavedPoints;
    default:
      return cfConquered;
  }
}

namespace {

class TConquestRun {
 public:
  // M: the conqueror of a direct conquest; none for the search of the map.
  TConquestRun(Session& session, TMajorCountry* M, bool Complete, bool Surrendered,
               bool VichyCollapse, bool VichyForming, bool Alike)
      : s_(session),
        c_(*session.countries),
        M_(M),
        complete_(Complete),
        surrendered_(Surrendered),
        vichyCollapse_(VichyCollapse),
        vichyForming_(VichyForming),
        alike_(Alike) {
    if (M != nullptr) {
      findings_.ConquerorOf.fill(static_cast<std::uint8_t>(M->Value));
      findings_.NewControllerOf.fill(static_cast<std::uint8_t>(M->Value));
    }
  }

  // A direct conquest of Cnt by M.
  void Run(TGovernedArea& Cnt);
  // Every country the map shows conquered, each by its own conqueror.
  void RunSearch();

 private:
  TGovernedArea* Area(TCountryID id) const {
    return id < c_.AllCountries.Count() ? c_.AllCountries.GetItem(id) : nullptr;
  }
  bool IsMajor(const TGovernedArea& X) const { return X.IsExactly(TCountryClass::MajorCountry); }
  bool ReconqueredMinor(const TGovernedArea& X) const {
    const TMinorCountry* minor = X.AsMinorCountry();
    return minor != nullptr && minor->Reconquered;
  }
  bool Master() const { return IsMasterComputer(s_); }
  // What only one computer decides in a conquest every computer makes: the
  // master's, whose lines travel.
  bool DecidesHere() const { return !alike_ || !Internet() || Master(); }
  bool Internet() const { return s_.GRL().GameMode == 2; }
  std::uint16_t Year() const { return s_.Game() != nullptr ? s_.Game()->Year() : 0; }

  void Acknowledge(TGovernedArea& Cnt, const std::string& Text, bool Complete);
  void Begin();
  bool Announced(const TGovernedArea& X) const;
  bool ReturnedToFrance(TGovernedArea& X);
  void Mark(TGovernedArea& X);
  void ConquerUnits(TGovernedArea& X);
  void UnitFate(TUnit& U, TGovernedArea& X);
  void NavalFate(TUnit& U, TGovernedArea& X);
  void RollForShip(TUnit& U, TGovernedArea& X);
  void WaitForOwner(TUnit& U, std::uint8_t Value);
  void Transfer(TUnit& U, TGovernedArea* P);
  void BackFromReserves(TUnit& U);
  void Colonies(TGovernedArea& X);
  void ConquerControl(TGovernedArea& X);
  void MoveOutAndOverrun();
  void NavalControl(TGovernedArea& X);
  void NewHome(TGovernedArea& X);
  void Finish(TGovernedArea& X);
  void End();
  void RebaseStranded();
  void ChooseNewOwners();

  Session& s_;
  CountryState& c_;
  const TFlagScope runHere_{c_.ConquestRunHere, true};
  TMajorCountry* M_;  // the conqueror of the pair in hand
  bool complete_;
  bool surrendered_;
  bool vichyCollapse_;
  bool vichyForming_;
  // Every computer runs this conquest alike from the same record; else it
  // runs on this computer alone and its lines travel.
  bool alike_;
  TConquestFindings findings_;
  std::vector<TUnit*> waiting_;  // naval units waiting for a new owner
  std::vector<TUnit*> overrun_;
  TMajorCountrySet handled_ = 0;
  bool rolled_ = false;  // a ship's die was due (drawn on one computer)
  bool searching_ = false;  // the search of the map (the conquest step)
  // The deciding as the conquest found it, given back after the choice of
  // new owners.
  TMajorCountrySet savedGroup_ = 0;
  TMajorCountry* savedPower_ = nullptr;
  bool savedForce_ = false;
};

// The acknowledgement (117) is made where the conquest runs: alike on every
// computer (its line stays there) or on the one computer that runs it (its
// line travels). It applies at once, so no computer waits for it.
void TConquestRun::Acknowledge(TGovernedArea& Cnt, const std::string& Text, bool Complete) {
  if (Internet() && s_.Game() != nullptr) s_.control.ConquestAcknowledged = false;
  RecordConquestAcknowledged(s_, Text, Cnt.ID, M_->ID, Complete);
}

void TConquestRun::Mark(TGovernedArea& X) {
  if (TSubCountry* sub = X.AsSubCountry()) sub->SetControllingPartisanCountry(nullptr);
  if (TMinorCountry* minor = X.AsMinorCountry(); minor != nullptr && findings_.ConqueredSet.test(X.ID)) {
    minor->CompletelyConquered = true;
  }
}

void TConquestRun::Run(TGovernedArea& Cnt) {
  if (complete_) findings_.ConqueredSet.set(Cnt.ID);
  const TMinorCountry* minor = Cnt.AsMinorCountry();
  std::string text;
  if (minor != nullptr && minor->CompletelyConquered) {
    text = Cnt.Name() + " was completely conquered.";
  } else if (complete_) {
    text = Cnt.Name() + " was completely conquered by " + M_->Name() + ".";
  } else {
    text = Cnt.Name() + " was conquered by " + M_->Name() + ".";
  }
  Begin();
  if (vichyForming_) {
    Cnt.Conqueror = M_;
  } else {
    Acknowledge(Cnt, text, complete_);
  }
  Mark(Cnt);
  if (s_.control.ClosingGame) return;
  if (complete_ && IsMajor(Cnt) && !vichyCollapse_) {
    for (std::int32_t id = 0; id < c_.AllCountries.Count(); ++id) {
      TGovernedArea* other = c_.AllCountries.GetItem(id);
      if (other == nullptr || other == &Cnt || other->ControllingMajorPower() != &Cnt) continue;
      findings_.ConqueredSet.set(other->ID);
      Mark(*other);
    }
  }
  for (std::int32_t id = 0; id < c_.AllCountries.Count(); ++id) {
    TGovernedArea* X = c_.AllCountries.GetItem(id);
    if (X == nullptr || (X != &Cnt && !findings_.ConqueredSet.test(X->ID))) continue;
    ConquerUnits(*X);
    ConquerControl(*X);
  }
  Finish(Cnt);
  End();
}

void TConquestRun::Begin() {
  TGRLState& grl = s_.GRL();
  grl.ProcessingGRLsOK = true;
  grl.ExecutingUseGRL = false;
  // Cleared before anything can bring the choice of new owners (553) from
  // another computer, which may come while this one still waits for 117.
  s_.control.NewOwnersAlliedDone = false;
  s_.control.NewOwnersAxisDone = false;
  if (const TKROVGame* game = s_.Game()) {
    savedGroup_ = game->DeciderMPGroup();
    savedPower_ = game->FLocalMajorPower;
    savedForce_ = game->ForceDeciderMP;
  }
}

// A country the search announces: one not yet conquered that has a
// conqueror, one conquered now completely, or a territory-like country
// taken by the other side from its present conqueror.
bool TConquestRun::Announced(const TGovernedArea& X) const {
  const std::uint8_t found = findings_.ConquerorOf[X.ID];
  if (!X.Conquered()) return found != kNoMajorPower;
  if (findings_.ConqueredSet.test(X.ID)) return true;
  const TMinorCountry* minor = X.AsMinorCountry();
  const bool territoryLike = minor == nullptr || minor->WasTerritory();
  const TMajorCountry* taker = found < kMajorCountryCount ? c_.Major(static_cast<MC>(found)) : nullptr;
  return territoryLike && taker != nullptr && taker->Side() != X.Conqueror->Side();
}

// An Allied taker other than France may give a colony that started under
// France back to it (asked on the taker's computer): a Yes is France's
// liberation of the colony (484, its line travelling), and the colony is
// not conquered; a No conquers it as any other.
bool TConquestRun::ReturnedToFrance(TGovernedArea& X) {
  const TMajorCountry* france = c_.Major(MC::mcFrance);
  const TKROVGame* game = s_.Game();
  if (france == nullptr || game == nullptr || M_->Side() != TSides::sdAllied || M_ == france ||
      france->CompletelyConquered || !X.IsExactly(TCountryClass::MinorCountry) ||
      X.ControlStart() != france || game->LocalMajorPower() == nullptr || !M_->Local()) {
    return false;
  }
  if (!AskNoYes(s_, "conquest.return_to_france",
                "Return liberated " + X.Name() + " to France (" + M_->Name() + ")?")) {
    return false;
  }
  // The other computers made the conquest's trade check when they took in
  // its acknowledgement (117), before the colony goes back; so does this one.
  const bool complete = findings_.ConqueredSet.test(X.ID);
  if (s_.tradeAgreements != nullptr && (!complete || PhaseNow(s_) == TPhase::pConquest)) {
    s_.tradeAgreements->CheckToDeleteAll(M_, &X, TTradeChange::tcConquer);
  }
  TRL_Libr record;
  record.Liberate = true;
  record.Liberator = static_cast<std::uint8_t>(france->ID);
  record.CNum = static_cast<std::uint8_t>(X.ID);
  MakeGRLRecord(s_, record, TGRLTransaction::New, false);
  return true;
}

void TConquestRun::RunSearch() {
  searching_ = true;
  // Nothing is found where there is nothing to search.
  findings_.ConquerorOf.fill(kNoMajorPower);
  findings_.NewControllerOf.fill(kNoMajorPower);
  {
    // What the search changes in the countries themselves, every computer
    // changes alike as the phase begins (FollowConquestSearch): the lines
    // it makes stay here.
    const TFlagScope here(s_.GRL().NetPlayActive, false);
    CalculateConquered(s_, findings_);
  }
  Begin();
  const TGameControl& control = s_.control;
  const bool quiet = control.CreatingNewGame || control.RestoringGame;
  std::vector<std::pair<TMajorCountry*, TGovernedArea*>> pairs;
  // The minor countries and territories first, then the major powers, each
  // in id order.
  for (const bool majors : {false, true}) {
    for (std::int32_t id = 0; id < c_.AllCountries.Count(); ++id) {
      TGovernedArea* X = c_.AllCountries.GetItem(id);
      if (X == nullptr || IsMajor(*X) != majors || c_.Is(X, TNamedCountry::ncCommunistChina) ||
          !Announced(*X)) {
        continue;
      }
      const std::uint8_t found = findings_.ConquerorOf[X->ID];
      M_ = found < kMajorCountryCount ? c_.Major(static_cast<MC>(found)) : X->Conqueror;
      if (M_ == nullptr) continue;
      if (!quiet) {
        const TSmallPoint centre = X->CenterHex();
        s_.Views().CenterOnHex(centre.x, centre.y);
      }
      const TMinorCountry* minor = X->AsMinorCountry();
      const bool complete = findings_.ConqueredSet.test(X->ID);
      std::string text;
      if (minor != nullptr && minor->CompletelyConquered) {
        text = X->Name() + " was completely conquered.";
      } else if (complete) {
        text = X->Name() + " was completely conquered by " + M_->Name() + ".";
      } else {
        text = X->Name() + " was conquered by " + M_->Name() + ".";
      }
      Acknowledge(*X, text, complete);
      if (ReturnedToFrance(*X)) continue;
      pairs.emplace_back(M_, X);
    }
  }
  for (const auto& [M, X] : pairs) Mark(*X);
  if (!control.ClosingGame) {
    for (const auto& [M, X] : pairs) {
      M_ = M;
      ConquerUnits(*X);
    }
    for (const auto& [M, X] : pairs) {
      M_ = M;
      ConquerControl(*X);
    }
    for (const auto& [M, X] : pairs) {
      M_ = M;
      Finish(*X);
    }
  }
  if (findings_.ConqueredSet.any()) {
    complete_ = true;
    for (const auto& [M, X] : pairs) {
      if (findings_.ConqueredSet.test(X->ID)) Mark(*X);
    }
    if (control.ClosingGame) return;
    for (const auto& [M, X] : pairs) {
      if (!findings_.ConqueredSet.test(X->ID)) continue;
      M_ = M;
      ConquerUnits(*X);
      ConquerControl(*X);
    }
  }
  End();
}

void TConquestRun::ConquerUnits(TGovernedArea& X) {
  const TFlagScope inProgress(c_.ConquestInProgress, true);
  TMinorCountry* minor = X.AsMinorCountry();
  const bool thisTurnPartly = minor != nullptr && minor->ConqueredThisTurn && !minor->CompletelyConquered;
  TUnitTable* units = s_.gameUnits.get();
  if ((complete_ || surrendered_ || thisTurnPartly) && units != nullptr) {
    if (OptionOn(TOptionalRule::Territorials)) {
      for (std::int32_t id = 0; id < c_.AllCountries.Count(); ++id) {
        TGovernedArea* A = c_.AllCountries.GetItem(id);
        if (A == nullptr || A == &X || c_.Is(A, TNamedCountry::ncCommunistChina) ||
            c_.Is(A, TNamedCountry::ncNationalistChina)) {
          continue;
        }
        const bool takes = A->Conqueror == M_ ||
                           (complete_ && !A->Conquered() && A->ControllingMajorPower() == M_);
        if (!takes) continue;
        const std::uint8_t next = findings_.NewControllerOf[A->ID];
        A->SetControllingMajorPower(next < kMajorCountryCount ? c_.Major(static_cast<MC>(next)) : nullptr);
        if (A->AsSubCountry() == nullptr) continue;
        for (std::int32_t i = 0; i < units->Count(); ++i) {
          TUnit* U = units->GetItem(i);
          if (U == nullptr || U->UnitType() != TUnitType::utTerritorial) continue;
          const TGovernedArea* source = Area(U->SourceCountry());
          if (source != nullptr && source->HomeCountryOrTerritory() == A) PlaceUnitInForcePool(s_, *U);
        }
      }
    }
    if (minor != nullptr && !IsMajor(X)) minor->RedoFTC(false);
    // Each country whose supply home is X, in id order, its units last first.
    std::vector<std::vector<TUnit*>> byCountry(static_cast<std::size_t>(c_.AllCountries.Count()));
    for (std::int32_t i = 0; i < units->Count(); ++i) {
      TUnit* U = units->GetItem(i);
      if (U != nullptr && U->Country() < byCountry.size()) byCountry[U->Country()].push_back(U);
    }
    for (std::int32_t id = 0; id < c_.AllCountries.Count(); ++id) {
      TGovernedArea* A = c_.AllCountries.GetItem(id);
      if (A == nullptr || A->AsSubCountry() == nullptr || A->HomeCountrySupply() != &X) continue;
      std::vector<TUnit*>& own = byCountry[static_cast<std::size_t>(id)];
      for (auto it = own.rbegin(); it != own.rend(); ++it) UnitFate(**it, X);
    }
    if (complete_) Colonies(X);
  }
  const bool aoi = c_.AOICountries.test(X.ID);
  const TMajorCountry* italy = c_.Major(MC::mcItaly);
  if (aoi && units != nullptr && (!c_.ItalyControlsAOI() || ReconqueredMinor(*italy))) {
    for (std::int32_t i = 0; i < units->Count(); ++i) {
      TUnit* U = units->GetItem(i);
      const TGovernedArea* country = U != nullptr ? Area(U->Country()) : nullptr;
      if (country == nullptr || !c_.AOICountries.test(country->ID) || PlainlyGone(*U)) continue;
      const bool onMap = U->OnMap;
      PlaceUnitRemoved(s_, *U);
      if (onMap) s_.Views().RedrawHex(U->Column(), U->Row());
    }
  }
  const TMajorCountrySet bit = MajorSetOf(M_->Value);
  if ((handled_ & bit) != 0 || !IsMajor(X) || units == nullptr) return;
  handled_ |= bit;
  const TGovernedArea* china = c_.Named(TNamedCountry::ncNationalistChina);
  const bool neutral = M_->Neutral();
  for (std::int32_t i = units->Count() - 1; i >= 0; --i) {
    TUnit* U = units->GetItem(i);
    auto* land = dynamic_cast<TLandUnit*>(U);
    if (land == nullptr || land->BeenRemoved) continue;
    const TGovernedArea* country = Area(U->Country());
    const TMajorCountry* power = c_.Is(country, TNamedCountry::ncCommunistChina) && china != nullptr
                                     ? china->ControllingMajorPower()
                                     : U->ControllingMajorPower();
    if (power != M_) continue;
    if (neutral) {
      BackFromReserves(*U);
    } else if (land->Reserve() == TLandReserve::lrWar &&
               M_->GetRelations(land->ReserveCountry()) != TRelations::crWar) {
      BackFromReserves(*U);
    }
  }
}

void TConquestRun::BackFromReserves(TUnit& U) {
  auto& land = static_cast<TLandUnit&>(U);
  const TLandReserve r = land.Reserve();
  const bool reserve = r == TLandReserve::lrReserve || r == TLandReserve::lrWar;
  const bool militia = U.UnitType() == TUnitType::utMilitia;
  if ((militia && U.OnMap && r == TLandReserve::lrNone) || (reserve && (U.OnMap || U.InProduction))) {
    PlaceUnitInReserve(s_, U);
  } else if (reserve || militia) {
    PlaceUnitInFutureForcePool(s_, U);
  }
}

void TConquestRun::Colonies(TGovernedArea& X) {
  const bool axisConqueror = M_->Side() == TSides::sdAxis;
  const bool greenlandOccupied =
      USEntryOptions(s_).OptionChosen(TUSEntryOption::useOccupyGreenland);
  for (std::int32_t id = 0; id < c_.AllCountries.Count(); ++id) {
    TGovernedArea* A = c_.AllCountries.GetItem(id);
    if (A == nullptr || !A->HasHexes || A->Parent() != &X || A->Conquered()) continue;
    const bool kind = A->IsTerritory() ||
                      (A->IsExactly(TCountryClass::SubCountry) &&
                       (c_.Is(A, TNamedCountry::ncNewCaledonia) ||
                        c_.Is(A, TNamedCountry::ncBritishSomaliland)));
    if (!kind || findings_.NewControllerOf[A->ID] != kNoMajorPower) continue;
    const bool denmark = c_.Is(&X, TNamedCountry::ncDenmark);
    if (denmark && c_.Is(A, TNamedCountry::ncFaeroes) && axisConqueror) {
      const TMajorCountry* cw = c_.Major(MC::mcCommonwealth);
      TRL_OccF record;
      record.CNum = static_cast<std::uint8_t>(A->ID);
      record.C_er = static_cast<std::uint8_t>(cw != nullptr ? cw->ID : kNoCountryID);
      MakeGRLRecord(s_, record, TGRLTransaction::New, false);
    } else if (!(denmark && greenlandOccupied &&
                 (c_.Is(A, TNamedCountry::ncGreenland) || c_.Is(A, TNamedCountry::ncIceland)))) {
      TRL_C2Mi record;
      record.CNum = static_cast<std::uint8_t>(X.ID);
      record.CNum2 = static_cast<std::uint8_t>(A->ID);
      record.CNum3 = 0;
      MakeGRLRecord(s_, record, TGRLTransaction::New, false);
    }
  }
}

void TConquestRun::UnitFate(TUnit& U, TGovernedArea& X) {
  const TGovernedArea* country = Area(U.Country());
  if (vichyCollapse_ && c_.Is(country, MC::mcVichyFrance)) return;
  const bool onMap = U.OnMap;
  const std::int32_t column = U.Column();
  const std::int32_t row = U.Row();
  if (U.IsNavalUnit()) {
    NavalFate(U, X);
  } else {
    const TUnit* carrier = U.AboardTransport() ? U.TransportedByWhom() : nullptr;
    if (PlaneType(U.UnitType()) && carrier != nullptr && IsCarrierType(carrier->UnitType())) return;
    bool affected = complete_;
    if (!affected && !onMap) affected = !IsMajor(X) || U.Year() <= Year();
    if (!affected && onMap) {
      const TMap* map = s_.map.get();
      const TGovernedArea* home = map != nullptr ? map->GetHexHomeCountryOrTerritory(column, row) : nullptr;
      const TGovernedArea* hexCountry = map != nullptr ? map->GetHexCountry(column, row) : nullptr;
      const bool reds = c_.Is(country, TNamedCountry::ncCommunistChina) &&
                        c_.Is(hexCountry, TNamedCountry::ncCommunistChina) &&
                        c_.Is(&X, TNamedCountry::ncNationalistChina);
      affected = U.UnitType() == TUnitType::utTerritorial || home == &X || reds;
    }
    if (!affected) return;
    const bool reconquered = ReconqueredMinor(X) && !IsMajor(X);
    using enum TConquestUnitFate;
    switch (ConquestUnitFate(U.UnitType())) {
      case cfNone:
        break;
      case cfBackToForcePool:
        U.MoveToForcePool();
        break;
      case cfTerritorial:
        if (OptionOn(TOptionalRule::Territorials)) PlaceUnitInForcePool(s_, U);
        break;
      case cfSynthOil:
        if (reconquered) PlaceUnitRemoved(s_, U);
        break;
      case cfRemoved:
        PlaceUnitRemoved(s_, U);
        break;
      case cfFactory:
        if (U.InProduction) {
          PlaceUnitRemoved(s_, U);
          PlaceUnitInForcePool(s_, U);
        } else if (reconquered) {
          Transfer(U, M_);
        }
        break;
      case cfSavedPoints:
        if (!onMap) Transfer(U, M_);
        break;
      case cfConquered:
        if (PlainlyGone(U)) break;
        if (reconquered) {
          PlaceUnitRemoved(s_, U);
        } else {
          RemoveConqueredUnit(s_, U);
        }
        break;
    }
  }
  if (onMap) s_.Views().RedrawHex(column, row);
}

void TConquestRun::NavalFate(TUnit& U, TGovernedArea& X) {
  const bool major = IsMajor(X);
  const bool building = U.InProduction || U.InConstruction || (U.NeedsRepair && !U.OnMap);
  if (ReconqueredMinor(X) && !major) {
    PlaceUnitRemoved(s_, U);
  } else if (U.InForcePool || U.InFutureForcePool) {
    RemoveConqueredUnit(s_, U);
  } else if (building && (!complete_ || !major)) {
    RollForShip(U, X);
  } else if (complete_ && major) {
    if (U.OnMap || U.InTransferPool) {
      WaitForOwner(U, static_cast<std::uint8_t>(X.AsMajorCountry()->Value));
    } else if (building) {
      WaitForOwner(U, static_cast<std::uint8_t>(M_->Value));
    } else if (!PlainlyGone(U)) {
      RemoveConqueredUnit(s_, U);
    }
  } else if (complete_ && (U.OnMap || U.InTransferPool)) {
    Transfer(U, X.ControllingMajorPower());
  }
}

void TConquestRun::WaitForOwner(TUnit& U, std::uint8_t Value) {
  for (const TUnit* waiting : waiting_) {
    if (waiting == &U) return;
  }
  U.SetWorking8Bits(Value);
  waiting_.push_back(&U);
}

void TConquestRun::RollForShip(TUnit& U, TGovernedArea& X) {
  for (const TUnit* waiting : waiting_) {
    if (waiting == &U) return;
  }
  // Only one computer draws the die; the others take its records.
  rolled_ = true;
  if (!DecidesHere()) return;
  TKROVGame* game = s_.Game();
  const TMajorCountry* controller = X.ControllingMajorPower();
  if (U.OnMap) s_.Views().CenterOnHex(U.Column(), U.Row());
  const std::string own = U.Name();
  const std::string name = own.empty() || own == U.DisplayName()
                               ? U.DisplayName()
                               : "\"" + own + "\" (" + std::string(UnitTypeNames(U.UnitType())) + ")";
  const std::string prompt = "Conquered naval unit " + name + " in " +
                             UnitLocationText(U.GetUnitLocation()) +
                             " (1-2 = Ally owns; 3-5 Destroyed; 6+ Enemy owns";
  std::int32_t roll = 0;
  {
    // The decider is the conquered side only for the roll.
    const TMajorCountrySet savedGroup = game != nullptr ? game->DeciderMPGroup() : 0;
    TMajorCountry* savedPower = game != nullptr ? game->FLocalMajorPower : nullptr;
    const bool savedForce = game != nullptr && game->ForceDeciderMP;
    if (game != nullptr && controller != nullptr) {
      game->ForceDeciderMP = true;
      SetDeciderMajorPower(s_, const_cast<TMajorCountry*>(controller));
    }
    const TConquestLinesFromHere from(s_);
    roll = RollD10(s_, prompt);
    if (game != nullptr && controller != nullptr) {
      game->ForceDeciderMP = savedForce;
      SetDeciderGroup(s_, savedGroup, savedPower);
    }
  }
  if (roll <= 2) {
    WaitForOwner(U, static_cast<std::uint8_t>(controller != nullptr ? controller->Value : M_->Value));
  } else if (roll <= 5) {
    const TConquestLinesFromHere from(s_);
    Transfer(U, nullptr);
  } else {
    WaitForOwner(U, static_cast<std::uint8_t>(M_->Value));
  }
}

void TConquestRun::Transfer(TUnit& U, TGovernedArea* P) {
  if (P == nullptr) {
    if (OptionOn(TOptionalRule::Pilots) && U.IsAirUnit()) RecordUnitDestroyed(s_, U);
    const TMajorCountry* owner = U.ControllingMajorPower();
    U.MoveToDestroyStack("  " + U.ViewName() + ", belonging to " +
                             (owner != nullptr ? owner->Name() : std::string()) +
                             ", was destroyed because it's homeland was conquered.",
                         true, true);
    return;
  }
  TGovernedArea* to = P;
  if (c_.Is(P, MC::mcCommonwealth) && U.UnitType() != TUnitType::utConvoy) {
    TGovernedArea* uk = c_.Named(TNamedCountry::ncUnitedKingdom);
    to = uk != nullptr && uk->Conquered() ? c_.Named(TNamedCountry::ncCanada) : uk;
    if (to == nullptr) return;
  }
  RecordUnitCountryChange(s_, U, to->ID, true);
}

void TConquestRun::ConquerControl(TGovernedArea& X) {
  TMinorCountry* minor = X.AsMinorCountry();
  const bool announce = complete_ || (minor != nullptr && minor->ConqueredThisTurn);
  if (announce) {
    if (minor != nullptr) {
      const TSmallPoint capital = minor->Capital();
      s_.Views().CenterOnHex(capital.x, capital.y);
    }
  }
  std::vector<TUnit*> overrun;
  TConquestHexControl pass{findings_, *M_,           X,          complete_, surrendered_,
                           vichyForming_, vichyCollapse_, &overrun};
  pass.Transfer = [this](TUnit& U) { Transfer(U, U.ControllingMajorPower()); };
  pass.Search = searching_;
  UpdateHexControl(s_, pass);
  for (TUnit* U : overrun) overrun_.push_back(U);
  if (minor == nullptr) return;
  if (complete_) {
    if (X.IsExactly(TCountryClass::MajorCountry) && minor->NewHomeCountry != nullptr && s_.map) {
      const TSmallPoint capital = minor->NewHomeCountry->Capital();
      s_.map->SetCity(capital.x, capital.y, TCityTypes::cyMinorCapital);
      s_.Views().RedrawHex(capital.x, capital.y);
    }
    minor->NewHomeCountry = nullptr;
  } else {
    if (s_.tradeAgreements) s_.tradeAgreements->CheckToDeleteAll(M_, &X, TTradeChange::tcConquer, -1, -1);
  }
  const bool collapsing = s_.Game() != nullptr && s_.Game()->VichyCollapseInProgress;
  if (X.ControllingMajorPower() == nullptr || collapsing) return;
  if (complete_ && !minor->Reconquered) {
    NavalControl(X);
  } else {
    NewHome(X);
  }
}

void TConquestRun::NavalControl(TGovernedArea& X) {
  if (!IsMajor(X)) return;
  TKROVGame* game = s_.Game();
  TMajorCountrySet candidates = 0;
  TMajorCountry* last = nullptr;
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    TMajorCountry* P = c_.Major(static_cast<MC>(mc));
    if (P == nullptr || P == &X || !P->LegalMajorCountry() || P->Side() != X.Side() ||
        P->Neutral() || P->CompletelyConquered) {
      continue;
    }
    candidates |= MajorSetOf(P->Value);
    last = P;
  }
  if (last == nullptr || game == nullptr) return;
  std::uint8_t chosen = kNoMajorPower;
  if (game->LocalMajorPower() != nullptr && last->Local()) {
    TCountryQuestion question;
    question.Caption = "Choose Naval Unit Control (" + X.Name() + ")";
    if (!ChooseMajorPowerNotIn(s_, chosen, candidates, question)) chosen = kNoMajorPower;
    if (chosen < kMajorCountryCount) {
      game->ForceDeciderMP = true;
      SetDeciderMajorPowerIndex(s_, chosen);
    }
  } else {
    return;
  }
  TMajorCountry* to = chosen < kMajorCountryCount ? c_.Major(static_cast<MC>(chosen)) : nullptr;
  const TUnitStackTable* grid = s_.unitStacks != nullptr ? s_.unitStacks->UnitStackTable.get() : nullptr;
  if (grid == nullptr || s_.map == nullptr) return;
  const TConquestLinesFromHere from(s_);
  for (std::int32_t column = 0; column < kMapColumns; ++column) {
    for (std::int32_t row = 0; row < kMapRows; ++row) {
      const TMapStack* stack = grid->GetItem(column, row);
      if (stack == nullptr) continue;
      std::vector<TUnit*> ships;
      for (std::int32_t i = 0; i < stack->Count(); ++i) {
        TUnit* U = stack->GetItem(i);
        if (U->IsNavalUnit() && U->ControllingMajorPower() == &X &&
            U->DestroyType() != TDestroyUnitType::duDestroy) {
          ships.push_back(U);
        }
      }
      for (TUnit* U : ships) {
        Transfer(*U, to);
        if (to != nullptr && s_.map->GetHexControl(column, row) == nullptr) U->MoveToRebaseStack(false);
      }
    }
  }
}

void TConquestRun::NewHome(TGovernedArea& X) {
  for (std::int32_t id = 0; id < c_.AllCountries.Count(); ++id) {
    TGovernedArea* area = c_.AllCountries.GetItem(id);
    TMinorCountry* A = area != nullptr ? area->AsMinorCountry() : nullptr;
    if (A == nullptr || A->CompletelyConquered) continue;
    const bool viaHome = A->NewHomeCountry == &X;
    if (A != &X && !viaHome) continue;
    if (viaHome) {
      const TFlagScope complete(complete_, true);
      ConquerUnits(*A);
    }
    AskForNewHome(s_, X.ID);
  }
}

void TConquestRun::Finish(TGovernedArea& X) {
  using enum TUSEntryAction;
  TUSEntryAction action{};
  if (c_.Is(&X, TNamedCountry::ncNationalistChina)) {
    action = eaChinaConquered;
  } else if (c_.Is(&X, MC::mcFrance)) {
    if (PhaseNow(s_) == TPhase::pVichy) return;
    action = eaFranceConquered;
  } else if (c_.Is(&X, MC::mcUSSR)) {
    action = eaUSSRConquered;
  } else if (c_.Is(&X, TNamedCountry::ncUnitedKingdom)) {
    action = eaUKConquered;
  } else if (c_.Is(&X, TNamedCountry::ncAustralia)) {
    action = eaAustraliaConquered;
  } else if (c_.Is(&X, TNamedCountry::ncCanada)) {
    action = eaCanadaConquered;
  } else if (c_.Is(&X, TNamedCountry::ncIndia)) {
    action = eaIndiaConquered;
  } else if (c_.Is(&X, TNamedCountry::ncNewZealand)) {
    action = eaNewZealandConquered;
  } else if (c_.Is(&X, TNamedCountry::ncSouthAfrica)) {
    action = eaSouthAfricaConquered;
  } else if (c_.Is(&X, MC::mcItaly)) {
    action = eaItalyConquered;
  } else {
    return;
  }
  // Only the master writes the entry action (and rolls its chance): its
  // lines travel to the others, who conquer alike without them.
  const TConquestLinesFromHere from(s_);
  USEntryAction(s_, action);
}

void TConquestRun::RebaseStranded() {
  // The search runs on the master alone: what it puts on the stacks
  // travels.
  RebaseStrandedUnits(s_, vichyCollapse_, !searching_);
}

// The ships waiting for a new owner go out in 553 from the computer that
// drew their dice (every computer knows alike whether a die was due; with
// no ship kept the record is empty and ends the wait at once); every
// computer waits until both sides have chosen, then decides as it did when
// the conquest began.
void TConquestRun::ChooseNewOwners() {
  TKROVGame* game = s_.Game();
  if (game == nullptr || (waiting_.empty() && !rolled_)) return;
  TGameControl& c = s_.control;
  if (DecidesHere()) {
    std::vector<const TUnit*> units(waiting_.begin(), waiting_.end());
    const TConquestLinesFromHere from(s_);
    RecordNewNavalOwners(s_, units);
  }
  WaitUntilSet(s_, c.NewOwnersAlliedDone, "NewOwnersAlliedDone");
  WaitUntilSet(s_, c.NewOwnersAxisDone, "NewOwnersAxisDone");
  c.NewOwnerUnits.clear();
  game->ForceDeciderMP = savedForce_;
  // Nobody deciding stays so on every computer (a group made of each
  // computer's own power would part them).
  if (savedGroup_ == 0) {
    SetDeciders(s_, kDecideNobody, nullptr, 0, TSides::sdNone);
  } else {
    SetDeciderGroup(s_, savedGroup_, savedPower_);
  }
}

void TConquestRun::End() {
  TKROVGame* game = s_.Game();
  EndObsoleteConquests(s_, findings_);
  // The overrun units whose hex their own side holds again stay. Every
  // computer that runs the conquest decides so alike; the search's overruns
  // waited on the master's stack alone, so only those that leave go out now,
  // through their lines, and every computer's stack holds the same units.
  TUnitStacks* stacks = s_.unitStacks.get();
  if (stacks != nullptr && s_.map != nullptr) {
    for (TUnit* U : overrun_) {
      if (!stacks->RebaseStack.UnitInStack(U)) continue;
      const TMajorCountry* holder = s_.map->GetHexControlMajorCountry(U->Column(), U->Row());
      const bool stays = U->OnMap && holder != nullptr && holder->Side() == U->Side();
      if (stays || searching_) stacks->RebaseStack.DeleteUnit(U);
      if (!stays && searching_) U->MoveToRebaseStack(false);
    }
  }
  RebaseStranded();
  ChooseNewOwners();
  // The search's supply is recomputed by 118's effect, on every computer.
  if (!searching_) {
    SetAllSupplyChanged(s_);
    if (game != nullptr && PhaseNow(s_) != TPhase::pVichy && !game->VichyCollapseInProgress) {
      DetermineSupply(s_);
    }
  }
  if (game == nullptr || s_.control.ClosingGame) return;
  if (stacks != nullptr && stacks->RelocateStack.Count() > 0) {
    game->PriorToRelocateMPG = game->DeciderMPGroup();
    game->PriorToRelocateMP = DecidingMajorPowerAlike(s_);
    TGRLState& grl = s_.GRL();
    const TFlagScope online(grl.NetPlayActive, grl.NetPlayActive || OnlinePlay(grl));
    RelocateAndWait(s_, TDigressionReturns::drConquer);
  } else {
    RebaseUnits(s_, TDigressionReturns::drConquer);
  }
}

}  // namespace

TConquestLinesFromHere::TConquestLinesFromHere(Session& session)
    : grl_(session.GRL()), net_(grl_.NetPlayActive), send_(grl_.SendGRLOn) {
  grl_.NetPlayActive = OnlinePlay(grl_);
  grl_.SendGRLOn = true;
}

TConquestLinesFromHere::~TConquestLinesFromHere() {
  grl_.NetPlayActive = net_;
  grl_.SendGRLOn = send_;
}

void ConquerInPlay(Session& session, TMajorCountry& CMC, TGovernedArea& Cnt, bool Completely,
                   bool Surrendered, bool VichyCollapse, bool VichyForming) {
  if (session.countries == nullptr) return;
  // Every computer makes the conquest alike from the same record, so the
  // lines it writes stay where they are made.
  TGRLState& grl = session.GRL();
  const bool alike = grl.GRLEffect && OnlinePlay(grl);
  const TFlagScope here(grl.NetPlayActive, grl.NetPlayActive && !alike);
  // A ship the conquest overruns meets its fate alike everywhere: the
  // master's roll travels and the others wait for it.
  const TFlagScope rolls(session.control.OverrunRollsTravel, alike && grl.GameMode == 2);
  if (!alike) {
    TConquestRun(session, &CMC, Completely, Surrendered, VichyCollapse, VichyForming, alike).Run(Cnt);
    return;
  }
  // The entry action the conquest brings is written by the master alone.
  // The others take its lines where they wait, after their own run of the
  // conquest has gone past the point where the master wrote them; held
  // until the master's run is over, it changes (the deciders above all)
  // every computer at the same point of the conquest.
  SetDelayEntryActions(session, true);
  try {
    TConquestRun(session, &CMC, Completely, Surrendered, VichyCollapse, VichyForming, alike).Run(Cnt);
  } catch (...) {
    // A run that fails writes nothing more.
    if (session.view.delayEntryActionsCount > 0) --session.view.delayEntryActionsCount;
    throw;
  }
  const TConquestLinesFromHere from(session);
  SetDelayEntryActions(session, false);
}

void ConquerFoundCountries(Session& session, bool VichyCollapse) {
  if (session.countries == nullptr) return;
  // Only the master searches: its lines carry what it finds to the others.
  TConquestRun(session, nullptr, false, false, VichyCollapse, false, false).RunSearch();
}

void EndObsoleteConquests(Session& session, TConquestFindings& Findings) {
  if (session.countries == nullptr) return;
  CountryState& c = *session.countries;
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    TMajorCountry* P = c.Major(static_cast<MC>(mc));
    if (P == nullptr || !P->CompletelyConquered) continue;
    for (std::int32_t id = 0; id < c.AllCountries.Count(); ++id) {
      TGovernedArea* A = c.AllCountries.GetItem(id);
      if (A == nullptr || A->Conqueror != P || Findings.NewControllerOf[A->ID] != kNoMajorPower) continue;
      A->Conqueror = nullptr;
      if (TMinorCountry* minor = A->AsMinorCountry(); minor != nullptr && !A->IsExactly(TCountryClass::MajorCountry)) {
        minor->CompletelyConquered = false;
        Findings.ConqueredSet.reset(A->ID);
      }
      for (int other = 0; other < kMajorCountryCount; ++other) {
        if (TMajorCountry* Q = c.Major(static_cast<MC>(other))) Q->SetRelations(A->ID, TRelations::crNeutral);
      }
    }
  }
}

std::unique_ptr<TConquestFindings> FollowConquestSearch(Session& session) {
  if (session.countries == nullptr || session.map == nullptr) return nullptr;
  auto findings = std::make_unique<TConquestFindings>();
  // The master makes the same changes alike: their lines stay on each.
  const TFlagScope here(session.GRL().NetPlayActive, false);
  CalculateConquered(session, *findings);
  return findings;
}

void RebaseUnits(Session& session, TDigressionReturns DigReturn) {
  TKROVGame* game = session.Game();
  if (game == nullptr) return;
  if (DigReturn == TDigressionReturns::drConquer && PhaseNow(session) == TPhase::pVichy) {
    session.control.ConquestRebaseDone = true;
    return;
  }
  if (UnitStacks(session).RebaseStack.Count() > 0) {
    const TMajorCountry* local = game->LocalMajorPower();
    if (local == nullptr || local->MasterKROV()) {
      StartDigression(session, TDigression::digOverrun, DigReturn);
    }
    return;
  }
  switch (DigReturn) {
    case TDigressionReturns::drOccupy:
      RecomputeSelectableUnits(session);
      EnableDone(session, game->LocalDeciding);
      session.Shell().ShowPhase(false);
      SetIdleCheckOn(session);
      return;
    case TDigressionReturns::drConquer:
      if (PhaseNow(session) == TPhase::pVichy) {
        OpenGameDialog(session, 39);
        game->VichyCreated = true;
      }
      SetIdleCheckOn(session);
      return;
    case TDigressionReturns::drPeace:
    case TDigressionReturns::drLiberation:
      SetIdleCheckOn(session);
      return;
    default:
      return;
  }
}

void RebaseStrandedUnits(Session& session, bool VichyCollapse, bool LocalOnly) {
  const TUnitStackTable* grid =
      session.unitStacks != nullptr ? session.unitStacks->UnitStackTable.get() : nullptr;
  const TMap* map = session.map.get();
  if (grid == nullptr || map == nullptr || session.countries == nullptr) return;
  const CountryState& cs = *session.countries;
  const TKROVGame* game = session.Game();
  const bool vichyControlStep = game != nullptr && game->VichySubPhase == TVichySubPhase::vspControl;
  for (std::int32_t column = 0; column < kMapColumns; ++column) {
    for (std::int32_t row = 0; row < kMapRows; ++row) {
      if (map->GetTerrain(column, row) == TTerrainTypes::teSea) continue;
      const TMapStack* stack = grid->GetItem(column, row);
      if (stack == nullptr || stack->Count() == 0) continue;
      TMajorCountry* H = map->GetHexControlMajorCountry(column, row);
      std::vector<TUnit*> units;
      for (std::int32_t i = 0; i < stack->Count(); ++i) units.push_back(stack->GetItem(i));
      for (TUnit* U : units) {
        const TUnitType t = U->UnitType();
        if (t == TUnitType::utOilPoints || t == TUnitType::utBuildPoints) {
          if (H != nullptr && H->ID != U->Country()) RecordUnitSourceCountryChange(session, *U, H->ID, true);
          continue;
        }
        if (U->IsLandUnit() && t < TUnitType::utCarrier) continue;
        if (H != nullptr && U->Side() == H->Side()) continue;
        const TGovernedArea* country =
            U->Country() < cs.AllCountries.Count() ? cs.AllCountries.GetItem(U->Country()) : nullptr;
        if (cs.Is(country, MC::mcFrance) && vichyControlStep) continue;
        if (cs.Is(country, MC::mcVichyFrance) && VichyCollapse) continue;
        U->MoveToRebaseStack(LocalOnly);
      }
    }
  }
}

}  // namespace veltrana
