// How a major power takes countries over: control, alignment and the force
// pool, and when it may align a neutral minor country.

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/us_entry_actions.h"
#include "countries/political_state.h"
#include "countries/trade_agreement.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/supply_recompute.h"
#include "game/supply_tables.h"
#include "recordlog/grl_state.h"
#include "units/country_unit_list.h"
#include "units/map_stack.h"
#include "units/recording_procedures.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "world/map.h"
#include "world/named_places.h"

namespace veltrana {

namespace {

using enum TNamedCountry;

// A null power or country simply counts as not at war, so callers can pass the results of Major
// and Named lookups straight in without testing them first.
bool AtWarWith(const TMajorCountry* Power, const TGovernedArea* Area) {
  return Power != nullptr && Area != nullptr &&
         Power->GetRelations(Area->ID) == TRelations::crWar;
}

// A country in the force pool relation counts as aligned as well. AddToForcePool replaces
// crAligned with crForcePool, so a test for crAligned alone would lose such a country.
bool AlignedRelation(TRelations Relation) {
  return Relation == TRelations::crAligned || Relation == TRelations::crForcePool;
}

// Yields null while the session has no unit stacks. The helpers that scan the map treat that as a
// map without units instead of failing.
const TUnitStackTable* Grid(const Session& session) {
  return session.unitStacks ? session.unitStacks->UnitStackTable.get() : nullptr;
}

// The major power holding a named place's hex; null when none or when the
// world lacks the place.
const TMajorCountry* PlaceHolder(const Session& session, std::string_view Place) {
  const TMap* map = session.map.get();
  if (map == nullptr || map->NamedPlaces == nullptr) return nullptr;
  const TSmallPoint hex = map->NamedPlaces->Of(Place);
  if (!TMap::LegalHex(hex.x, hex.y)) return nullptr;
  return map->GetHexControlMajorCountry(hex.x, hex.y);
}

// The corps value of the units at home in Power (Commonwealth mapping)
// standing in the hexes of the ring's countries (by home country or
// territory).
double CorpsInRing(const Session& session, const TMajorCountry& Power, const TCountrySet& Ring) {
  // Without a map or unit stacks the total is 0, so the ring conditions in CanAlign, which ask for
  // at least 4, fail.
  const TMap* map = session.map.get();
  const TUnitStackTable* grid = Grid(session);
  if (map == nullptr || grid == nullptr) return 0;
  double total = 0;
  for (std::int32_t row = 0; row < kMapRows; ++row) {
    for (std::int32_t column = 0; column < kMapColumns; ++column) {
      const TMapStack* stack = grid->GetItem(column, row);
      if (stack == nullptr || stack->Count() == 0) continue;
      const std::uint8_t home = map->GetHexHomeCountryOrTerritoryID(column, row);
      if (home == kNoCountryID || !Ring.test(home)) continue;
      for (std::int32_t i = 0; i < stack->Count(); ++i) {
        const TUnit* u = stack->GetItem(i);
        // Units are picked one by one, so in a stack shared with allies only those at home in
        // Power add to the total.
        if (u->HomeCountryCommonwealth() == Power.ID) total += u->CorpsValue();
      }
    }
  }
  return total;
}

// Null entries are dropped, so a country the world lacks just narrows the ring and does not make
// it fail.
TCountrySet SetOf(std::initializer_list<const TGovernedArea*> Areas) {
  TCountrySet set;
  for (const TGovernedArea* area : Areas) {
    if (area != nullptr) set.set(area->ID);
  }
  return set;
}

// German units standing in Soviet hexes next to Turkey.
double GermanCorpsOnTheTurkishBorder(const Session& session, const CountryState& cs) {
  const TMap* map = session.map.get();
  const TUnitStackTable* grid = Grid(session);
  const TGovernedArea* ussr = cs.Major(TMajorCountries::mcUSSR);
  const TGovernedArea* germany = cs.Major(TMajorCountries::mcGermany);
  const TGovernedArea* turkey = cs.Named(ncTurkey);
  // A missing country must end the search here. With turkey null, the pointer comparison below
  // would accept neighbours that have no home country, and germany is dereferenced for its ID.
  if (map == nullptr || grid == nullptr || ussr == nullptr || germany == nullptr ||
      turkey == nullptr) {
    return 0;
  }
  double total = 0;
  for (std::int32_t row = 0; row < kMapRows; ++row) {
    for (std::int32_t column = 0; column < kMapColumns; ++column) {
      const TMapStack* stack = grid->GetItem(column, row);
      if (stack == nullptr || stack->Count() == 0) continue;
      if (map->GetHexHomeCountry(column, row) != ussr) continue;
      bool nextToTurkey = false;
      // The search stops at the first Turkish neighbour, so a hex touching Turkey on three sides
      // still counts its units once.
      for (THexsideRange h = 0; h < 6 && !nextToTurkey; ++h) {
        TSmallPoint nb{};
        nextToTurkey = TMap::AdjacentHexLegal(column, row, h, nb) &&
                       map->GetHexHomeCountry(nb.x, nb.y) == turkey;
      }
      if (!nextToTurkey) continue;
      for (std::int32_t i = 0; i < stack->Count(); ++i) {
        const TUnit* u = stack->GetItem(i);
        if (u->HomeCountry() == germany->ID) total += u->CorpsValue();
      }
    }
  }
  return total;
}

// A unit of the country's hexes matches.
template <class Pred>
bool AnyUnitInCountry(const Session& session, const TGovernedArea& Country, Pred pred) {
  const TMap* map = session.map.get();
  const TUnitStackTable* grid = Grid(session);
  if (map == nullptr || grid == nullptr) return false;
  for (std::int32_t row = 0; row < kMapRows; ++row) {
    for (std::int32_t column = 0; column < kMapColumns; ++column) {
      const TMapStack* stack = grid->GetItem(column, row);
      if (stack == nullptr || stack->Count() == 0) continue;
      if (map->GetHexCountry(column, row) != &Country) continue;
      for (std::int32_t i = 0; i < stack->Count(); ++i) {
        // The scan ends at the first unit for which pred returns true. A pred that returns false
        // for each unit therefore turns this into a walk over all the country's units, which is
        // how AlignCountry collects the Vichy French troops.
        if (pred(*stack->GetItem(i))) return true;
      }
    }
  }
  return false;
}

// Partisans are left out of the test, so a country with only Allied partisans still passes.
// Without a map or unit stacks no unit is found and the answer is true.
bool NoAlliedUnitButPartisans(const Session& session, const TGovernedArea& Country) {
  return !AnyUnitInCountry(session, Country, [](const TUnit& u) {
    return u.Side() == TSides::sdAllied && u.StoredUnitType() != TUnitType::utPartisan;
  });
}

// At war with the country or has conquered it completely.
bool FightsOrConquered(const TMajorCountry& Power, const TMajorCountry* Other) {
  // A power missing from the world counts as neither fought nor conquered, so conditions that need
  // it stay unmet.
  if (Other == nullptr) return false;
  return AtWarWith(&Power, Other) || (Other->CompletelyConquered && Other->Conqueror == &Power);
}

}  // namespace

bool TMajorCountry::AnyCooperating() const {
  const CountryState& cs = Countries();
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    const TMajorCountry* other = cs.Major(static_cast<TMajorCountries>(mc));
    // LegalCountry is tested first, so a power out of play never counts as a partner, whatever
    // CooperatesWith says of it.
    if (other != nullptr && other != this && other->LegalCountry() && CooperatesWith(other->ID)) {
      return true;
    }
  }
  return false;
}

// Control passes first to what Cnt governs and then to Cnt itself. With DoAlign, relations,
// surprise and the wars of this power's enemies follow. Hexes and trade agreements come last,
// since the hex sweep hands hexes to countries whose controlling power must already be set.
void TMajorCountry::ChangeCountryControl(TSubCountry& Cnt, bool DoAlign,
                                         TMajorCountry* WarDeclaredBy, bool VichyFormation) {
  CountryState& cs = Countries();
  const TCountryTable& all = cs.AllCountries;
  // The minor countries that Cnt governs, apart from Cnt itself.
  std::vector<TMinorCountry*> governedMinors;
  for (std::int32_t i = 0; i < all.Count(); ++i) {
    TGovernedArea* area = all.GetItem(i);
    // Cnt is skipped by name because an independent country is its own parent, as the Parent test
    // in CanAlign shows. It gets its controller after the loop.
    if (area == &Cnt || area->Parent() != &Cnt) continue;
    area->SetControllingMajorPower(this);
    if (TMinorCountry* minor = area->AsMinorCountry()) {
      governedMinors.push_back(minor);
      // Control reaches one level further down: if Cnt governs minor A and A governs territory B,
      // B changes hands too. Anything governed by B is not reached.
      for (std::int32_t j = 0; j < all.Count(); ++j) {
        TGovernedArea* inner = all.GetItem(j);
        if (inner != minor && inner->Parent() == minor) inner->SetControllingMajorPower(this);
      }
    }
  }
  Cnt.SetControllingMajorPower(this);

  if (DoAlign) {
    for (std::int32_t i = 0; i < all.Count(); ++i) {
      TMinorCountry* c = all.GetItem(i)->AsMinorCountry();
      if (c == nullptr || (c != &Cnt && c->Parent() != &Cnt)) continue;
      // A neutral country takes over the new controller's surprise set whole. One that is no
      // longer neutral keeps the set it has.
      if (c->Neutral()) c->SurprisedBy = SurprisedBy;
      SetRelations(c->ID, TRelations::crAligned);
      // Surprise is passed on when no declaration of war caused the change, when this power is
      // itself at war with the declarer, or when Vichy France is being formed. Otherwise the
      // enemies only go to war with the country.
      const bool surpriseSpreads = WarDeclaredBy == nullptr ||
                                   GetRelations(WarDeclaredBy->ID) == TRelations::crWar ||
                                   VichyFormation;
      for (int mc = 0; mc < kMajorCountryCount; ++mc) {
        TMajorCountry* enemy = cs.Major(static_cast<TMajorCountries>(mc));
        if (enemy == nullptr || enemy == this || enemy->GetRelations(ID) != TRelations::crWar) {
          continue;
        }
        // An enemy already surprised by this power is surprised by the newly aligned country too,
        // and the mark goes on the minors aligned with that enemy. If Germany surprises a power
        // and aligns Hungary, that power's aligned minors are then surprised by Hungary as well.
        if (surpriseSpreads && enemy->SurprisedBy.test(ID)) {
          for (std::int32_t j = 0; j < all.Count(); ++j) {
            TMinorCountry* aligned = all.GetItem(j)->AsMinorCountry();
            if (aligned != nullptr && AlignedRelation(enemy->GetRelations(aligned->ID))) {
              aligned->SurprisedBy.set(c->ID);
            }
          }
        }
        // War is set from the enemy's side for each enemy of this power, whether or not surprise
        // spread, so the aligned country enters the wars its new controller is fighting.
        enemy->SetRelations(c->ID, TRelations::crWar);
      }
    }
  }

  Session& session = CurrentSession();
  // While a game is being freed, only controllers and relations change. Hexes, views and trade
  // agreements are left untouched.
  if (session.control.FreeingGame) return;
  if (TMap* map = session.map.get()) {
    const TUnitStackTable* grid = Grid(session);
    const auto takeHexes = [&](TSubCountry& X) {
      const TSides enemySide = OppositeSide(X.Side());
      for (std::int32_t row = 0; row < kMapRows; ++row) {
        for (std::int32_t column = 0; column < kMapColumns; ++column) {
          const TGovernedArea* area = map->GetHexCountry(column, row);
          // A sweep covers the hexes of X and of countries directly under it. Territories below a
          // governed minor are reached by the separate sweep for that minor, which also makes the
          // minor, not Cnt, the controller of its own hexes.
          if (area == nullptr || (area != &X && area->Parent() != &X)) continue;
          TSubCountry* controller = &X;
          // When Vichy France is formed, a hex where the other side has land combat units goes to
          // the country StackControllingMP names, not to X. If that yields no usable country, X
          // takes the hex after all.
          if (VichyFormation && grid != nullptr) {
            const TMapStack* stack = grid->GetItem(column, row);
            if (stack != nullptr && stack->HasLandCombatUnitSideNotFrance(enemySide)) {
              const TCountryID holder =
                  stack->StackControllingMP(false, false, false, enemySide, false, false, 0x1FF);
              TGovernedArea* holderArea = all.GetItem(holder);
              if (holderArea != nullptr && holderArea->AsSubCountry() != nullptr) {
                controller = holderArea->AsSubCountry();
              }
            }
          }
          map->SetHexControl(column, row, controller);
          session.Views().RedrawHex(column, row);
        }
      }
    };
    takeHexes(DoAlign ? Cnt : *this);
    for (TMinorCountry* minor : governedMinors) takeHexes(*minor);
  }
  if (Cnt.IsAtLeast(TCountryClass::MinorCountry) && session.tradeAgreements) {
    session.tradeAgreements->CheckToDeleteAll(this, &Cnt, TTradeChange::tcControl);
  }
}

void TMajorCountry::AlignCountry(TMinorCountry& Cnt, bool WarDeclared, bool CreatingVichy,
                                 TMajorCountry* DOWMajPow, bool Collapsing_Vichy) {
  Session& session = CurrentSession();
  CountryState& cs = Countries();
  TKROVGame* game = session.Game();
  // Neutrality has to be read before ChangeCountryControl sets the country's relation to aligned.
  // The trade check and the Gibraltar transfer below depend on the status it had before.
  const bool wasNeutral = !CreatingVichy && Cnt.Neutral();
  const bool indoChina = cs.Is(&Cnt, ncFrenchIndoChina);
  const bool madagascar = cs.Is(&Cnt, ncMadagascar);
  TMajorCountry* vichy = cs.Major(TMajorCountries::mcVichyFrance);
  if ((indoChina || madagascar) && !WarDeclared && !Collapsing_Vichy) {
    const TMajorCountry* local = game != nullptr ? game->LocalMajorPower() : nullptr;
    if (!session.control.CreatingNewGame && local != nullptr && local->MasterKROV() &&
        vichy != nullptr) {
      // The Vichy French troops there leave for Vichy France's pool; only
      // the master computer makes those records.
      std::vector<const TUnit*> leaving;
      // The units are collected first and moved afterwards, so the scan does not run over stacks
      // that PlaceUnitInForcePool may be changing. It also comes before ChangeCountryControl,
      // because the troops are chosen by who controls them now.
      AnyUnitInCountry(session, Cnt, [&](const TUnit& u) {
        if (u.ControllingMajorPower() == vichy) leaving.push_back(&u);
        return false;
      });
      for (const TUnit* u : leaving) PlaceUnitInForcePool(session, *u);
    }
    // This stands outside the master computer test, so the relation changes on each computer that
    // applies the alignment, even where no units are moved.
    if (vichy != nullptr) vichy->SetRelations(Cnt.ID, TRelations::crNeutral);
  }
  ChangeCountryControl(Cnt, true, DOWMajPow, CreatingVichy);
  if ((wasNeutral || WarDeclared) && session.tradeAgreements) {
    session.tradeAgreements->CheckToDeleteAll(this, &Cnt, TTradeChange::tcAlign);
  }
  // Gibraltar passes to Spain only when Spain was neutral and was aligned without a declaration of
  // war, and only once per game. SpainGibraltarGiven is set only after a legal hex is found, so a
  // world without the place leaves it unset.
  if (cs.Is(&Cnt, ncSpain) && !WarDeclared && wasNeutral && game != nullptr &&
      !game->SpainGibraltarGiven) {
    TMap* map = session.map.get();
    const TSmallPoint gibraltar = map != nullptr && map->NamedPlaces != nullptr
                                      ? map->NamedPlaces->Of("Gibraltar")
                                      : kNoHex;
    if (TMap::LegalHex(gibraltar.x, gibraltar.y)) {
      game->SpainGibraltarGiven = true;
      // The hex changes country as well as controller. ChangeCountryControl picks hexes by their
      // country, so its earlier sweep for Spain could not have taken Gibraltar by itself.
      map->SetHexCountryID(gibraltar.x, gibraltar.y, Cnt.ID);
      map->SetHexControl(gibraltar.x, gibraltar.y, &Cnt);
      session.Views().RedrawHex(gibraltar.x, gibraltar.y);
    }
  }
  // At most one entry action is raised. Indo-China and Madagascar have their own, but during a
  // Vichy collapse they fall through to the general action for the side, so an Axis power then
  // raises eaAxisMinorAlign for them.
  if (!WarDeclared && !CreatingVichy) {
    if (indoChina && !Collapsing_Vichy) {
      USEntryAction(session, TUSEntryAction::eaIndoChina);
    } else if (madagascar && !Collapsing_Vichy) {
      USEntryAction(session, TUSEntryAction::eaMadagascar);
    } else if (Side() == TSides::sdAxis) {
      USEntryActionForCountry(session, TUSEntryAction::eaAxisMinorAlign, Cnt.ID);
    } else if (Side() == TSides::sdAllied) {
      USEntryActionForCountry(session, TUSEntryAction::eaAlliedMinorAlign, Cnt.ID);
    }
  }
  // This reads the game's own flag, not the Collapsing_Vichy argument, so supply is not worked out
  // here during a collapse whatever the caller passes.
  const bool collapsing = game != nullptr && game->VichyCollapseInProgress;
  if (!session.control.RestoringGame && !session.control.CreatingNewGame && !collapsing &&
      session.supplyTables) {
    // Online too: every computer applies the alignment at the same record
    // and works supply out alike there, so a game saved after it holds the
    // supply a restore of it works out, not the build before the alignment.
    session.supplyTables->Flags.SideSupplyValid[Side()] = false;
    DetermineSupply(session);
  }
  const TCountryTable& all = cs.AllCountries;
  for (std::int32_t i = 0; i < all.Count(); ++i) {
    TMinorCountry* other = all.GetItem(i)->AsMinorCountry();
    if (other == nullptr || other == &Cnt || other == this || !other->LegalCountry()) continue;
    // A country this power has surprised is surprised by its new ally too. Unlike the step in
    // ChangeCountryControl, this asks neither about war nor about who declared it.
    if (other->SurprisedBy.test(ID)) other->SurprisedBy.set(Cnt.ID);
  }
}

void TMajorCountry::AddToForcePool(TSubCountry& Cnt) {
  const CountryState& cs = Countries();
  const TCountryTable& all = cs.AllCountries;
  const TMinorCountry* home = Cnt.HomeCountry();
  for (std::int32_t i = 0; i < all.Count(); ++i) {
    TSubCountry* sub = all.GetItem(i)->AsSubCountry();
    // The force pool goes to this power for all parts sharing Cnt's home country, not just for
    // Cnt, so units of one nation do not end up split between pools.
    if (sub != nullptr && sub->HomeCountry() == home) sub->SetForcePoolMP(this);
  }
  for (std::int32_t i = 0; i < all.Count(); ++i) {
    TGovernedArea* area = all.GetItem(i);
    if (area != &Cnt && area->Parent() == &Cnt) area->SetControllingMajorPower(this);
  }
  // Communist China keeps its present controlling power. Its force pool and its relation to this
  // power still change like any other country's.
  if (!cs.Is(&Cnt, ncCommunistChina)) Cnt.SetControllingMajorPower(this);
  SetRelations(Cnt.ID, TRelations::crForcePool);
}

// The country must already be aligned; one already in the force pool relation is refused, so it
// cannot be added twice. A country with no units, or with only conquered or removed ones, has
// nothing to add and is refused too.
bool TMajorCountry::CanAddToForcePool(const TGovernedArea& Cnt) const {
  if (!Cnt.LegalCountry() || !Cnt.IsExactly(TCountryClass::MinorCountry) ||
      GetRelations(Cnt.ID) != TRelations::crAligned) {
    return false;
  }
  const TCountryUnitList& units = Cnt.AsSubCountry()->CUnits();
  for (std::int32_t i = 0; i < units.Count(); ++i) {
    const TUnit* u = units.GetItem(i);
    // A unit that may still enter a force pool.
    if (!u->BeenConquered && !u->BeenRemoved) return true;
  }
  return false;
}

// Tests run from general to specific: refusals that hold for all powers, then fixed scenarios,
// then unrestricted alignment, then the rules of each power. Nothing is changed here. Immediately
// matters only for Yugoslavia, where it stops the check from counting on further alignments.
bool TMajorCountry::CanAlign(TCountryID CID, bool Immediately) const {
  const CountryState& cs = Countries();
  const Session& session = CurrentSession();
  const TKROVGame* game = session.Game();
  const TGovernedArea* area = cs.AllCountries.GetItem(CID);
  if (CompletelyConquered || area == nullptr || !area->LegalCountry() ||
      !area->IsExactly(TCountryClass::MinorCountry) || area->Conquered() ||
      GetRelations(CID) != TRelations::crNeutral) {
    return false;
  }
  const TMinorCountry& c = *area->AsMinorCountry();
  const bool neutral = c.Neutral();
  const bool japan = Value == TMajorCountries::mcJapan;
  const auto named = [&](TNamedCountry nc) { return cs.Is(&c, nc); };
  // Only an independent, neutral country can normally be aligned. Japan gets past this for
  // Indo-China and Madagascar, which may have a parent; if they are not neutral, only
  // UnrestrictedWarAlign can still let them through.
  if (c.Parent() != &c || !neutral) {
    if (!japan || !(named(ncFrenchIndoChina) || named(ncMadagascar))) return false;
  }
  const TScenarioType scenario = session.setup.scenario;
  // These scenarios answer before UnrestrictedWarAlign is looked at. Guadalcanal allows no
  // alignment, and Barbarossa only Hungary and Finland by Germany.
  if (scenario == TScenarioType::scBarbarossa || scenario == TScenarioType::scGuadalcanal) {
    return scenario == TScenarioType::scBarbarossa && Value == TMajorCountries::mcGermany &&
           (named(ncHungary) || named(ncFinland));
  }
  if (game != nullptr && game->UnrestrictedWarAlign) return true;
  // Every rule names a country that must be neutral.
  if (!neutral) return false;

  const TMajorCountry* germany = cs.Major(TMajorCountries::mcGermany);
  const TMajorCountry* italy = cs.Major(TMajorCountries::mcItaly);
  const TMajorCountry* ussr = cs.Major(TMajorCountries::mcUSSR);
  const TMajorCountry* vichy = cs.Major(TMajorCountries::mcVichyFrance);
  const TMinorCountry* rumania = cs.NamedMinor(ncRumania);
  // Without a game the claim states read 0 and the flags false. The branches for state 0 can then
  // still succeed through facts taken from elsewhere, such as Germany holding Belgrade.
  const std::uint8_t bess = game != nullptr ? game->BessarabiaClaimState : 0;
  const std::uint8_t hb = game != nullptr ? game->HungaryBulgariaClaimState : 0;
  const bool enforced = game != nullptr && game->USSRRumaniaPeaceEnforced;
  const bool attackedUSSR = game != nullptr && game->GermanyAttackedUSSR;
  const bool attackedYugoslavia = game != nullptr && game->GermanyAttackedYugoslavia;
  // PlaceHolder returns null when nobody holds the place, so without the null test a missing
  // Germany would seem to hold Belgrade. The Rumanian conqueror test below guards against the same
  // match of two nulls.
  const bool germanyHoldsBelgrade =
      germany != nullptr && PlaceHolder(session, "Belgrade") == germany;
  const bool rumaniaTakenByUSSR = rumania != nullptr && ussr != nullptr &&
                                  rumania->Conqueror == ussr;

  // The limit is inclusive: corps values adding up to 4 are enough, 3.5 are not.
  const auto ring = [&](std::initializer_list<const TGovernedArea*> Areas) {
    return CorpsInRing(session, *this, SetOf(Areas)) >= 4;
  };
  const auto n = [&cs](TNamedCountry nc) -> const TGovernedArea* { return cs.Named(nc); };
  const auto persiaOrIraq = [&] {
    if (named(ncPersia)) return ring({n(ncIraq), n(ncAfghanistan), n(ncIndia), n(ncPersia)});
    if (named(ncIraq)) {
      return ring({n(ncKuwait), n(ncSaudiArabia), n(ncTransjordan), n(ncSyria), n(ncPersia)});
    }
    return false;
  };
  const auto spain = [&] {
    if (!named(ncSpain)) return false;
    const TMap* map = session.map.get();
    const TUnitStackTable* grid = Grid(session);
    if (map == nullptr || grid == nullptr || map->NamedPlaces == nullptr) return false;
    const TSmallPoint hex = map->NamedPlaces->Of("Gibraltar");
    if (!TMap::LegalHex(hex.x, hex.y)) return false;
    const TMapStack* stack = grid->GetItem(hex.x, hex.y);
    // One unit controlled by this power is enough, even in a stack shared with others. An empty
    // hex may have no stack at all, hence the null test in the loop condition.
    for (std::int32_t i = 0; stack != nullptr && i < stack->Count(); ++i) {
      if (stack->GetItem(i)->ControllingMajorPower() == this) return true;
    }
    return false;
  };
  // DeclareWar raises this counter when an Allied power declares war on an American country, so
  // one such declaration opens Argentina.
  const auto argentina = [&] {
    return named(ncArgentina) && game != nullptr && game->AlliedDOWsOnAmericas > 0;
  };
  const auto iceland = [&](std::initializer_list<TScenarioType> Scenarios) {
    if (!named(ncIceland) && !named(ncGreenland)) return false;
    for (TScenarioType s : Scenarios) {
      if (s == scenario) return true;
    }
    return false;
  };
  // Whether a country counts as Axis for the ring round Yugoslavia.
  const auto axisRing = [&] {
    // The power must itself hold Athens. After that, each neighbour in the list must be Axis
    // already or be covered by an alignment Germany or Italy can still make.
    if (!named(ncYugoslavia) || PlaceHolder(session, "Athens") != this) return false;
    const auto mayAlignNow = [&](const TMajorCountry* Power) {
      // A null power is never spare, so germanSpare and italianSpare also guarantee that the
      // pointers used in the loop are valid.
      if (Immediately || Power == nullptr || game == nullptr) return false;
      const TMajorCountrySet deciding = game->NeedToDecideMajorPowers | game->SkippedMajorPowers;
      return InMajorSet(deciding, Power->Value) &&
             !game->AlignUsed[static_cast<std::size_t>(Power->Value)];
    };
    bool germanSpare = mayAlignNow(germany);
    bool italianSpare = mayAlignNow(italy);
    // The cast gives the list a single element type, which a braced list in a range-for needs. A
    // neighbour missing from the world makes the whole condition fail, unlike in SetOf.
    for (const TGovernedArea* other : {static_cast<const TGovernedArea*>(italy), n(ncHungary),
                                       n(ncRumania), n(ncBulgaria), n(ncGreece), n(ncAlbania)}) {
      if (other == nullptr) return false;
      const TMinorCountry* otherMinor = other->AsMinorCountry();
      const TMajorCountry* territorial = other->ConquerorOrControllingMajorCountry();
      const bool axis =
          (other->Conqueror != nullptr && other->Conqueror->Side() == TSides::sdAxis) ||
          (otherMinor != nullptr && !otherMinor->Neutral() && territorial != nullptr &&
           territorial->Side() == TSides::sdAxis);
      if (axis) continue;
      // Each spare alignment covers one neighbour. If only Germany has one left, a missing Hungary
      // can be covered, but Hungary and Rumania both missing fail. Passing true keeps the nested
      // check from counting on further alignments in turn.
      if (germanSpare && germany->CanAlign(other->ID, true)) {
        germanSpare = false;
      } else if (italianSpare && italy->CanAlign(other->ID, true)) {
        italianSpare = false;
      } else {
        return false;
      }
    }
    return true;
  };
  const auto alliedPresence = [&] {
    return named(ncYugoslavia) &&
           ring({n(ncZara), italy, germany, n(ncHungary), n(ncRumania), n(ncBulgaria),
                 n(ncGreece), n(ncAlbania)});
  };
  const auto vichyColony = [&](TVichyGroup Group, bool VichyNeeded) {
    // VichyNeeded only adds the demand that Vichy France is in play. Even without it, Vichy France
    // must exist and control the colony, as the return below requires.
    if (VichyNeeded && (vichy == nullptr || !vichy->LegalCountry())) return false;
    if (game == nullptr || !game->VichyControl[static_cast<std::size_t>(Group)]) return false;
    const TMajorCountry* japanPower = cs.Major(TMajorCountries::mcJapan);
    return c.ControllingMajorPower() == vichy && vichy != nullptr && japanPower != nullptr &&
           japanPower->GetRelations(c.ID) == TRelations::crNeutral &&
           NoAlliedUnitButPartisans(session, c);
  };

  switch (Value) {
    case TMajorCountries::mcGermany: {
      if (argentina() || persiaOrIraq() || spain() || axisRing()) return true;
      // With bess 1 and hb 1 Bulgaria is open to Germany, while bess 1 and hb 2 opens it to the
      // USSR in the case further down. With bess 2 only an enforced peace lets Germany align it.
      if (named(ncBulgaria)) {
        return enforced || (bess == 1 && hb == 1) ||
               (bess == 0 && (germanyHoldsBelgrade ||
                              AtWarWith(this, cs.Named(ncGreece))));
      }
      if (named(ncFinland)) {
        return (game != nullptr && game->FinnishClaimState != 0) ||
               (AtWarWith(this, ussr) && attackedUSSR);
      }
      // With bess 1, hb 2 is enough only once Germany has attacked the USSR. With bess 2, hb plays
      // no part and what counts is whether the USSR has conquered or is fighting Rumania.
      if (named(ncHungary)) {
        return enforced || (bess == 1 && (hb == 1 || (hb == 2 && attackedUSSR))) ||
               (bess == 2 && (rumaniaTakenByUSSR || AtWarWith(ussr, rumania))) ||
               (bess == 0 && (attackedUSSR || attackedYugoslavia));
      }
      if (named(ncRumania)) {
        return enforced ||
               (bess == 1 && hb == 1 &&
                (attackedUSSR || AtWarWith(this, cs.Named(ncYugoslavia)) ||
                 germanyHoldsBelgrade)) ||
               (bess == 0 && (attackedUSSR || attackedYugoslavia || germanyHoldsBelgrade));
      }
      if (named(ncTurkey)) return GermanCorpsOnTheTurkishBorder(session, cs) >= 4;
      return false;
    }
    case TMajorCountries::mcItaly:
      return persiaOrIraq() || spain() || axisRing();
    case TMajorCountries::mcJapan:
      if (named(ncSiam) || spain()) return true;
      if (named(ncFrenchIndoChina)) {
        return vichyColony(TVichyGroup::vgIndoChina, true) &&
               !Politics(CurrentSession()).Taken(TUSEntryAction::eaIndoChina);
      }
      // Madagascar also depends on an earlier Indo-China action, so the two colonies cannot be
      // aligned in reverse order. The Day of Infamy scenario drops the demand that Vichy France is
      // in play.
      if (named(ncMadagascar)) {
        return vichyColony(TVichyGroup::vgMadagascar,
                           scenario != TScenarioType::scDayOfInfamy) &&
               !Politics(CurrentSession()).Taken(TUSEntryAction::eaMadagascar) &&
               Politics(CurrentSession()).IndoChinaActionEarlier;
      }
      return named(ncArgentina) && scenario == TScenarioType::scDayOfInfamy;
    case TMajorCountries::mcCommonwealth:
      return alliedPresence() ||
             iceland({TScenarioType::scMissedTheBus, TScenarioType::scLebensraum});
    case TMajorCountries::mcFrance:
      return alliedPresence();
    case TMajorCountries::mcUnitedStates: {
      const TMajorCountry* japanPower = cs.Major(TMajorCountries::mcJapan);
      // Brazil and Mexico need all three Axis powers fought or conquered, while Panama needs
      // Germany and Italy, or Japan alone. A United States at war only with Japan can therefore
      // align Panama but not Brazil.
      if (named(ncBrazil) || named(ncMexico)) {
        return FightsOrConquered(*this, germany) && FightsOrConquered(*this, italy) &&
               FightsOrConquered(*this, japanPower);
      }
      if (named(ncPanama)) {
        return (FightsOrConquered(*this, germany) && FightsOrConquered(*this, italy)) ||
               FightsOrConquered(*this, japanPower);
      }
      return iceland({TScenarioType::scWakingGiant, TScenarioType::scBruteForce,
                      TScenarioType::scDarkness, TScenarioType::scDeclineAndFall});
    }
    case TMajorCountries::mcUSSR:
      return named(ncBulgaria) &&
             ((bess == 1 && hb == 2) || (bess == 2 && rumaniaTakenByUSSR));
    default:
      return false;
  }
}

// Each country is judged alone against the present state. Aligning one can change the answer for
// the rest, so the set should be worked out again after an alignment.
TCountrySet TMajorCountry::CanAlignSet(bool RightNow) const {
  TCountrySet set;
  const TCountryTable& all = Countries().AllCountries;
  for (std::int32_t i = 0; i < all.Count(); ++i) {
    const TGovernedArea* area = all.GetItem(i);
    if (area->LegalCountry() && CanAlign(area->ID, RightNow)) set.set(area->ID);
  }
  return set;
}

}  // namespace veltrana
