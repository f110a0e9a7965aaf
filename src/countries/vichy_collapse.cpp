/*
 * Takes Vichy France out of the game in five steps run in a fixed order: find the countries the
 * Axis occupies, dispose of the countries, bring France back if need be, change hexes and units,
 * and clear Vichy France's own state. The occupied set found first steers both the countries and
 * the hexes, and the minors held over by the second step are aligned by the third. A null
 * collapser switches several steps to a milder course without conquest. In a network game the
 * master alone makes the hex and unit records, while the other computers wait for the closing one.
 */
#include "countries/vichy_collapse.h"

#include <string>
#include <vector>

#include "countries/conquest_play.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "countries/sub_country.h"
#include "countries/us_entry_actions.h"
#include "countries/vichy_france.h"
#include "countries/trade_agreement.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/flag_scope.h"
#include "game/krov_game.h"
#include "game/player.h"
#include "game/session.h"
#include "game/supply_recompute.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_conquest_vichy.h"
#include "game/country_question.h"
#include "game/main_form_services.h"
#include "game/message_pump.h"
#include "game/questions.h"
#include "units/map_stack.h"
#include "units/recording_procedures.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/map.h"
#include "world/named_places.h"
#include "world/sea_area.h"

namespace veltrana {

namespace {

using MC = TMajorCountries;

// A null area is in no set, and the ID is checked against the set's size before the bit is tested.
bool InSet(const TCountrySet& Set, const TGovernedArea* Area) {
  return Area != nullptr && Area->ID < Set.size() && Set.test(Area->ID);
}

// A null stack gives false. Vichy France's own units are left out, as are units without a
// controlling major power.
bool AxisLandUnitOtherThanVichy(const TMapStack* Stack, const TMajorCountry* Vichy) {
  for (std::int32_t i = 0; Stack != nullptr && i < Stack->Count(); ++i) {
    const TUnit* U = Stack->GetItem(i);
    const TMajorCountry* owner = U->ControllingMajorPower();
    if (U->IsLandUnit() && owner != nullptr && owner != Vichy && owner->Side() == TSides::sdAxis) return true;
  }
  return false;
}

bool HoldsVichyUnit(const TMapStack& Stack) {
  for (std::int32_t i = 0; i < Stack.Count(); ++i) {
    const TMajorCountry* owner = Stack.GetItem(i)->ControllingMajorPower();
    if (owner != nullptr && owner->Value == MC::mcVichyFrance) return true;
  }
  return false;
}

// Built for a single Run: the controller is copied at construction, and the occupied set and held
// minors carry results from one step to the next.
class TCollapse {
 public:
  TCollapse(Session& session, TMajorCountry* Collapser)
      : s_(session),
        cs_(*session.countries),
        game_(*session.Game()),
        map_(*session.map),
        collapser_(Collapser),
        france_(cs_.Major(MC::mcFrance)),
        vichy_(cs_.Major(MC::mcVichyFrance)),
        controller_(game_.VichyFranceController) {}

  // Does nothing unless both France and Vichy France exist; the later steps use the two pointers
  // without checking them again.
  void Run() {
    if (france_ == nullptr || vichy_ == nullptr) return;
    const TFlagScope collapsing(game_.VichyCollapseInProgress, true);
    // Must come before the countries are disposed of, because it picks out countries by their
    // still being under Vichy control.
    FindOccupied();
    DisposeCountries();
    BringFranceBack();
    ChangeHexesAndUnits();
    EndVichyFrance();
  }

 private:
  bool Metropolitan(const TGovernedArea* A) const { return InSet(game_.MetropolitanVichyFrance, A); }

  // One Axis land unit in one land hex is enough to mark the whole country. Without a collapser
  // the set stays empty, so no country is conquered in the next step.
  void FindOccupied() {
    occupied_.reset();
    if (collapser_ == nullptr) return;
    for (std::int32_t column = 0; column < kMapColumns; ++column) {
      for (std::int32_t row = 0; row < kMapRows; ++row) {
        if (map_.GetTerrain(column, row) == TTerrainTypes::teSea) continue;
        const TGovernedArea* A = map_.GetHexHomeCountryOrTerritory(column, row);
        if (A == nullptr || Metropolitan(A) || A->ControllingMajorPower() != vichy_) continue;
        if (AxisLandUnitOtherThanVichy(TMap::MapStack(column, row), vichy_)) occupied_.set(A->ID);
      }
    }
  }

  // Germany, or Italy with more units than Germany in C's hexes, or Japan
  // with more than both.
  TMajorCountry* Conqueror(const TGovernedArea& C) const {
    // Germany, Italy and Japan in that order. Units of all types count here, not just the land
    // units that made the country occupied.
    std::array<int, 3> units{};
    for (std::int32_t column = 0; column < kMapColumns; ++column) {
      for (std::int32_t row = 0; row < kMapRows; ++row) {
        if (map_.GetHexHomeCountryOrTerritory(column, row) != &C) continue;
        const TMapStack* stack = TMap::MapStack(column, row);
        for (std::int32_t i = 0; stack != nullptr && i < stack->Count(); ++i) {
          const TMajorCountry* owner = stack->GetItem(i)->ControllingMajorPower();
          if (owner == nullptr) continue;
          if (owner->Value == MC::mcGermany) ++units[0];
          if (owner->Value == MC::mcItaly) ++units[1];
          if (owner->Value == MC::mcJapan) ++units[2];
        }
      }
    }
    // Ties favour the earlier power: 3, 3, 2 gives Germany, 2, 4, 4 gives Italy, and 2, 3, 5 gives
    // Japan. With no units at all the answer is Germany.
    MC winner = MC::mcGermany;
    if (units[1] > units[0]) winner = MC::mcItaly;
    if (units[2] > units[0] && units[2] > units[1]) winner = MC::mcJapan;
    return cs_.Major(winner);
  }

  // Walks the countries outside metropolitan Vichy France that it still controls. The first
  // matching branch decides: occupied, then conquered without a collapser, then sub-country, then
  // the rest, which simply pass to France.
  void DisposeCountries() {
    for (std::int32_t id = 0; id < cs_.AllCountries.Count(); ++id) {
      TGovernedArea* C = cs_.AllCountries.GetItem(id);
      if (C == nullptr || Metropolitan(C) || C->ControllingMajorPower() != vichy_) continue;
      if (occupied_.test(C->ID)) {
        if (TMajorCountry* conqueror = Conqueror(*C)) conqueror->ConquerCountry(*C, true, false, true, false);
      } else if (collapser_ == nullptr && C->Conquered()) {
        C->Conqueror = controller_;
        C->SetControllingMajorPower(controller_);
      } else if (TSubCountry* sub = C->AsSubCountry()) {
        sub->SetForcePoolMP(nullptr);
        if (TMinorCountry* minor = C->AsMinorCountry()) {
          if (france_->LegalCountry()) {
            france_->AlignCountry(*minor, false, false, nullptr, true);
          } else {
            // France cannot align a minor while it is out of play, so the minor is held here for
            // BringFranceBack.
            toAlign_.push_back(minor);
          }
        }
        for (int mc = 0; mc < kMajorCountryCount; ++mc) {
          TMajorCountry* M = cs_.Major(static_cast<MC>(mc));
          if (M != nullptr && M != france_ && M->Side() == TSides::sdAllied &&
              InMajorSet(s_.setup.legalMajorCountries, M->Value)) {
            // The other Allied powers in play become neutral towards the country; France is left
            // out because it deals with the country itself.
            M->SetRelations(C->ID, TRelations::crNeutral);
          }
        }
      } else {
        C->SetParent(france_);
        C->SetControllingMajorPower(france_);
      }
    }
  }

  // France, out of play, comes back to align the minors Vichy France held.
  void BringFranceBack() {
    // A France that already has a new home needs no return. The list is filled only while France
    // is not a legal country, so a France in play leaves here too.
    if (france_->NewHomeCountry != nullptr || collapser_ == nullptr || toAlign_.empty()) return;
    france_->CompletelyConquered = false;
    // France has to be legal again before the loop below, since its absence from play is what kept
    // these minors from being aligned.
    s_.setup.legalMajorCountries |= MajorSetOf(MC::mcFrance);
    france_->SetRelations(france_->ID, TRelations::crForcePool);
    for (TMinorCountry* minor : toAlign_) france_->AlignCountry(*minor, false, false, nullptr, true);
    game_.ForceDeciderMP = true;
    SetDeciderMajorPower(s_, france_);
    // Cleared before the record is made, because the wait below ends when it is set; clearing it
    // later could wipe out an answer that had already arrived.
    s_.control.NewHomeChosen = false;
    if (france_->Local()) {
      // Always a 467, 255 for none, so that no computer waits for ever.
      TRL_ViHo record;
      record.CNum = france_->ID;
      record.NewHome = ChooseNewHomeCountry(s_, france_->ID);
      const TConquestLinesFromHere from(s_);
      MakeGRLRecord(s_, record, TGRLTransaction::New, true);
    }
    WaitUntilSet(s_, s_.control.NewHomeChosen, "NewHomeChosen");
    const std::string home = france_->NewHomeCountry != nullptr ? france_->NewHomeCountry->Name() : "";
    ShowSimpleMessage(s_, "vichy.france_returns",
                      france_->Name() + " is no longer completely conquered.  Its new home country is " +
                          home + ".");
    // France takes its relations from the Commonwealth: war stays war, while neutral, aligned and
    // force pool all become neutral. A country aligned with the Commonwealth is thus neutral to
    // France. With other values France keeps the relation it had.
    const TMajorCountry* cw = cs_.Major(MC::mcCommonwealth);
    for (std::int32_t id = 0; cw != nullptr && id < cs_.AllCountries.Count(); ++id) {
      const TRelations r = cw->GetRelations(static_cast<TCountryID>(id));
      if (r == TRelations::crWar) {
        france_->SetRelations(static_cast<TCountryID>(id), TRelations::crWar);
      } else if (r == TRelations::crNeutral || r == TRelations::crAligned || r == TRelations::crForcePool) {
        france_->SetRelations(static_cast<TCountryID>(id), TRelations::crNeutral);
      }
    }
  }

  // Each group returns before the next is tested: units of other powers, then land and air units,
  // then special types, so that only Vichy France's ships reach the end. It relies on the hex
  // records having been made first, as it reads who holds the hex now.
  void UnitFate(TUnit& U) {
    // Null for a unit off the map, so each use of H below needs its own check or a test that fails
    // on null.
    const TGovernedArea* H = U.OnMap ? map_.GetHexHomeCountryOrTerritory(U.Column(), U.Row()) : nullptr;
    const TMajorCountry* owner = U.ControllingMajorPower();
    const bool vichyUnit = owner == vichy_;
    if (!vichyUnit) {
      // The unit stays with its present controller; only a source country of Vichy France is
      // replaced by France.
      if (U.SourceCountry() == vichy_->ID) RecordUnitSourceCountryChange(s_, U, france_->ID, false);
      const TMajorCountry* holder =
          U.OnLand() ? map_.GetHexControlMajorCountry(U.Column(), U.Row()) : nullptr;
      // Null for a unit that is not on land, which keeps Axis ships at sea from being overrun
      // here. Axis land units in a French hex are left alone as well.
      if (holder == france_ && owner != nullptr && owner->Side() == TSides::sdAxis &&
          (U.IsAirUnit() || U.IsNavalUnit())) {
        TCountrySet by;
        by.set(france_->ID);
        U.Overrun(by, false);
      }
      return;
    }
    if (U.IsLandUnit() || U.IsAirUnit()) {
      RecordUnitSourceCountryChange(s_, U, france_->ID, false);
      // Without a collapser, or off the map, the new source country is all that changes.
      if (collapser_ == nullptr || !U.OnMap) return;
      if (H == france_ || (Metropolitan(H) && cs_.Is(H, TNamedCountry::ncCorsica))) {
        PlaceUnitInForcePool(s_, U);
      } else if (U.IsLandUnit() && U.OnLand() && H != nullptr && H->Conqueror != france_ &&
                 H->ControllingMajorPower() != france_) {
        // A land unit elsewhere takes its hex for France, unless France is already the country's
        // conqueror or controlling power.
        RecordHexControlChange(s_, U.Hex(), map_.HexControlID(U.Column(), U.Row()), france_->ID);
      }
      return;
    }
    if (IsSpecialType(U.UnitType())) {
      if (collapser_ == nullptr || H == nullptr) {
        RecordUnitSourceCountryChange(s_, U, france_->ID, false);
        return;
      }
      // A special unit follows the country it stands in: the conqueror comes first, then the
      // controlling power, and the controller stands in if that is still Vichy France. If nobody
      // is left, nothing is recorded.
      TMajorCountry* to = H->Conqueror != nullptr ? H->Conqueror : H->ControllingMajorPower();
      if (to == vichy_) to = controller_;
      if (to != nullptr) RecordUnitSourceCountryChange(s_, U, to->ID, false);
      return;
    }
    // A ship.
    if (collapser_ != nullptr && (U.InProduction || U.InConstruction || U.NeedsRepair)) {
      // A ship being built or repaired goes to the collapser wherever it came from, and none of
      // the moves below apply to it.
      RecordUnitCountryChange(s_, U, collapser_->ID, false);
      return;
    }
    const TGovernedArea* source = cs_.AllCountries.GetItem(U.SourceCountry());
    // A ship from Vichy France or from a country on the Axis side goes to France; one from
    // elsewhere returns to its source country, also when that ID finds no country.
    const bool toFrance = U.SourceCountry() == vichy_->ID ||
                          (source != nullptr && source->Side() == TSides::sdAxis);
    RecordUnitCountryChange(s_, U, toFrance ? france_->ID : U.SourceCountry(), false);
    if (U.AtSea) {
      // To the Allied box of its section of the sea area.
      const TSmallPoint box = s_.seaAreas != nullptr
                                  ? s_.seaAreas->SeaAreaHex(U.SeaArea(), U.Section(), TSides::sdAllied)
                                  : kNoHex;
      // Without a box to go to, the ship stays where it is under its new country.
      if (box != kNoHex) U.MoveToLocation({TUnitPlacement::upOnMap, box.x, box.y, TTurn::tJanFeb});
      return;
    }
    if (collapser_ != nullptr && U.OnLand() && H != nullptr && controller_ != nullptr) {
      // The conqueror, if there is one, counts before the controlling power in deciding whether a
      // port is in Axis hands. Ships at sea have already returned above.
      const TMajorCountry* hc = H->Conqueror != nullptr ? H->Conqueror : H->ControllingMajorPower();
      if (Metropolitan(H) || (hc != nullptr && hc->Side() == TSides::sdAxis)) {
        TCountrySet by;
        by.set(controller_->ID);
        U.Overrun(by, false);
      }
    }
  }

  // Makes the changes in passes: hexes outside metropolitan France, then the metropolitan units
  // and hexes, then the remaining units, and last the closing record. The units come after the
  // hexes because their fate depends on the new control.
  void ChangeHexesAndUnits() {
    TGRLState& grl = s_.GRL();
    const bool internet = grl.GameMode == 2;
    const bool saved = grl.SendGRLOn;
    // Kept so that the caller's sending state can be put back once the wait is over.
    if (internet) {
      ResumeGameControl(s_, true);
      grl.SendGRLOn = IsMasterComputer(s_);
      // Cleared before any record is made, so that a value left from earlier cannot end the wait
      // too soon.
      s_.control.vichy.HexControlDone = false;
    }
    if (!internet || IsMasterComputer(s_)) {
      for (std::int32_t row = 0; row < kMapRows; ++row) {
        for (std::int32_t column = 0; column < kMapColumns; ++column) {
          if (map_.GetTerrain(column, row) == TTerrainTypes::teSea) continue;
          const TGovernedArea* A = map_.GetHexHomeCountryOrTerritory(column, row);
          if (A == nullptr || Metropolitan(A) || map_.GetHexControlMajorCountry(column, row) != vichy_) continue;
          const TSmallPoint hex{static_cast<std::int16_t>(column), static_cast<std::int16_t>(row)};
          const std::uint8_t now = map_.HexControlID(column, row);
          // With a collapser the country decides, without one the hex does. If an Axis unit stands
          // in one of three hexes, all three go to the controller in the first case, but only that
          // hex in the second.
          const bool axis = collapser_ == nullptr
                                ? AxisLandUnitOtherThanVichy(TMap::MapStack(column, row), vichy_)
                                : occupied_.test(A->ID);
          if (axis && controller_ != nullptr) {
            RecordHexControlChange(s_, hex, now, controller_->ID);
          } else if (now == vichy_->ID) {
            // A hex under another country's ID, with Vichy France only as the major power behind
            // it, gets no record here.
            RecordHexControlChange(s_, hex, now, france_->ID);
          }
        }
      }
      // Vichy land and air units in its home hexes and Corsica go to the force pool before their
      // hex passes to the controller.
      if (collapser_ != nullptr && controller_ != nullptr) {
        for (std::int32_t row = 0; row < kMapRows; ++row) {
          for (std::int32_t column = 0; column < kMapColumns; ++column) {
            if (map_.GetTerrain(column, row) == TTerrainTypes::teSea) continue;
            const TGovernedArea* A = map_.GetHexHomeCountryOrTerritory(column, row);
            if (A != vichy_ && !(Metropolitan(A) && cs_.Is(A, TNamedCountry::ncCorsica))) continue;
            const TMapStack* stack = TMap::MapStack(column, row);
            // Runs from last to first because units leave the stack on the way; the index is
            // checked again in case more than one has gone.
            for (std::int32_t i = stack != nullptr ? stack->Count() - 1 : -1; i >= 0; --i) {
              if (i >= stack->Count()) continue;
              TUnit* U = stack->GetItem(i);
              if (U->ControllingMajorPower() != vichy_ || !(U->IsLandUnit() || U->IsAirUnit())) continue;
              RecordUnitSourceCountryChange(s_, *U, france_->ID, false);
              PlaceUnitInForcePool(s_, *U);
            }
            const TSmallPoint hex{static_cast<std::int16_t>(column), static_cast<std::int16_t>(row)};
            RecordHexControlChange(s_, hex, map_.HexControlID(column, row), controller_->ID);
          }
        }
      }
      // Unlike the passes above, this one includes sea hexes, since ships and convoys have to
      // change hands too.
      for (std::int32_t column = 0; column < kMapColumns; ++column) {
        for (std::int32_t row = 0; row < kMapRows; ++row) {
          TMapStack* stack = const_cast<TMapStack*>(TMap::MapStack(column, row));
          if (stack == nullptr || stack->Count() == 0) continue;
          // Splitting has to come before the list is built, so that the separate convoys are in it
          // and each gets its own fate.
          if (map_.GetHexSeaBox(column, row) && HoldsVichyUnit(*stack)) stack->SplitAllConvoys();
          // UnitFate can move units out of the stack, so the loop walks a copy instead of the live
          // stack.
          std::vector<TUnit*> units;
          for (std::int32_t i = stack->Count() - 1; i >= 0; --i) units.push_back(stack->GetItem(i));
          for (TUnit* U : units) UnitFate(*U);
        }
      }
      // Ships in production, construction or repair may be in no map stack, so the whole unit
      // table is searched. Those already handed over no longer belong to Vichy France and are
      // passed by.
      if (collapser_ != nullptr && s_.gameUnits) {
        for (std::int32_t i = 0; i < s_.gameUnits->Count(); ++i) {
          TUnit* U = s_.gameUnits->GetItem(i);
          if (U != nullptr && U->IsNavalUnit() && U->ControllingMajorPower() == vichy_ &&
              (U->InProduction || U->InConstruction || U->NeedsRepair)) {
            RecordUnitCountryChange(s_, *U, collapser_->ID, false);
          }
        }
      }
      const TSendGRLScope sent(s_, true);
      // Made last, as it tells the waiting computers that the hex and unit changes are complete.
      MakeGRLRecord(s_, TRL_ViHC{}, TGRLTransaction::New, true);
    }
    if (internet) WaitUntilSet(s_, s_.control.vichy.HexControlDone, "VichyHexControlDone");
    grl.SendGRLOn = saved;
  }

  // Clears what still marks Vichy France as a power. The order matters in places: its player and
  // the metropolitan set are both used before they are cleared.
  void EndVichyFrance() {
    if (vichy_->Player != nullptr) {
      vichy_->Player->FCountrySet &= static_cast<TMajorCountrySet>(~MajorSetOf(MC::mcVichyFrance));
    }
    const TSmallPoint capital = vichy_->Capital();
    // The capital may have no legal hex; if it has one, it becomes an ordinary city.
    if (TMap::LegalHex(capital.x, capital.y)) {
      map_.SetCity(capital.x, capital.y, TCityTypes::cyCity);
      s_.Views().RedrawHex(capital.x, capital.y);
    }
    vichy_->SetControllingMajorPower(france_);
    game_.VichyFranceController = nullptr;
    vichy_->NewHomeCountry = nullptr;
    vichy_->CompletelyConquered = true;
    // The sets are changed and Free France renamed only if Vichy France was still a legal power.
    if (InMajorSet(s_.setup.legalMajorCountries, MC::mcVichyFrance)) {
      s_.setup.activeCountries.reset(vichy_->ID);
      s_.setup.gameAreaCountries.reset(vichy_->ID);
      s_.setup.legalMajorCountries &= static_cast<TMajorCountrySet>(~MajorSetOf(MC::mcVichyFrance));
      RenameFreeFrance(s_);
    }
    vichy_->Player = nullptr;
    // Has to run before the metropolitan set is emptied below, or Corsica would fail this test and
    // keep its old parent.
    if (TGovernedArea* corsica = cs_.Named(TNamedCountry::ncCorsica); Metropolitan(corsica)) {
      corsica->SetParent(france_);
    }
    game_.MetropolitanVichyFrance.reset();
    vichy_->SetParent(france_);
    if (s_.tradeAgreements) {
      s_.tradeAgreements->CheckToDeleteAll(france_, vichy_, TTradeChange::tcVichy);
      s_.tradeAgreements->CheckToDeleteAll(france_, vichy_, TTradeChange::tcConquer);
    }
    // A collapse without a collapser, or by a power not on the Axis side, causes no US entry
    // action.
    if (collapser_ != nullptr && collapser_->Side() == TSides::sdAxis) {
      SetDelayEntryActions(s_, false);
      USEntryAction(s_, TUSEntryAction::eaCollapseVichyFrance);
    }
    // Supply is not worked out while a new game is being created. Otherwise it is marked as
    // changed everywhere first, since control has shifted across many hexes.
    if (!s_.control.CreatingNewGame) {
      SetAllSupplyChanged(s_);
      DetermineSupply(s_);
    }
  }

  // The order of the fields counts: the powers are looked up through cs_ and the controller is
  // read through game_, so both must be initialised before them.
  Session& s_;
  CountryState& cs_;
  TKROVGame& game_;
  TMap& map_;
  TMajorCountry* collapser_;
  TMajorCountry* france_;
  TMajorCountry* vichy_;
  TMajorCountry* controller_;
  TCountrySet occupied_;
  // Minors waiting for France to return; the pointers are borrowed from the country table.
  std::vector<TMinorCountry*> toAlign_;
};

}  // namespace

void CollapseVichyFrance(Session& session, TMajorCountry* Collapser) {
  // The constructor dereferences all three, so without any one of them the call returns with
  // nothing changed.
  if (session.countries == nullptr || session.Game() == nullptr || session.map == nullptr) return;
  TCollapse(session, Collapser).Run();
}

}  // namespace veltrana
