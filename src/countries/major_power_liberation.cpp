// A major power liberates a country: the country's standing and relations,
// half of its conquered units back (drawn on the computer that decided the
// liberation, their 487s travelling), its hexes (the holders of the
// liberator's side asked, 575), the units that may no longer stay.

#include <map>
#include <optional>
#include <vector>

#include "countries/country_state.h"
#include "countries/country_unit_select.h"
#include "countries/major_country.h"
#include "countries/trade_agreement.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/player.h"
#include "game/session.h"
#include "game/digressions.h"
#include "recordlog/records_dice_resources.h"
#include "game/message_pump.h"
#include "game/questions.h"
#include "countries/conquest_play.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_liberation_claims.h"
#include "countries/country_vichy_group.h"
#include "countries/vichy_collapse.h"
#include "units/country_unit_list.h"
#include "units/land_unit.h"
#include "units/map_stack.h"
#include "units/recording_procedures.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/map.h"
#include "world/named_places.h"

namespace veltrana {

namespace {

using MC = TMajorCountries;
using enum TNamedCountry;

// The cast makes this false for anything that is not a land unit, so callers may pass units of
// every type.
bool IsBanner(const TUnit& U) {
  const auto* land = dynamic_cast<const TLandUnit*>(&U);
  return land != nullptr && land->Reserve() == TLandReserve::lrBanner;
}

bool TerritorialOf(const CountryState& cs, const TUnit& U, const TGovernedArea& L) {
  if (U.UnitType() != TUnitType::utTerritorial || U.BeenRemoved) return false;
  // Goes by the country the unit was raised from, not by who commands it now, which is how a
  // conqueror's territorials are traced back to L.
  const TGovernedArea* source = cs.AllCountries.GetItem(U.SourceCountry());
  return source != nullptr && source->HomeCountryOrTerritory() == &L;
}

// Command of a liberated major power passes to the liberator's player.
void HandOverCommand(const CountryState& cs, TMajorCountry& S, TMajorCountry& L) {
  TMajorCountry* germany = cs.Major(MC::mcGermany);
  // For Italy, Germany's player fills in on either side where none is set, before the set changes
  // below use the two pointers.
  if (L.Value == MC::mcItaly && germany != nullptr) {
    if (L.Player == nullptr) L.Player = germany->Player;
    if (S.Player == nullptr) S.Player = germany->Player;
  }
  // The bit must be cleared before it is set. When both powers have the same player, the other
  // order would take L away from that player again.
  if (L.Player != nullptr)
    L.Player->FCountrySet &= static_cast<TMajorCountrySet>(~MajorSetOf(L.Value));
  if (S.Player != nullptr) S.Player->FCountrySet |= MajorSetOf(L.Value);
  L.Player = S.Player;
}

// Half of a country's conquered units of each type, rounded up, picked at
// random, come back to the force pool through record 487.
void ReturnConqueredUnits(Session& session, TMinorCountry& L, TSubCountry& A) {
  // The computer that decided the liberation draws; its 487s arrive here.
  if (session.control.LiberationPicksArrive) return;
  const CountryState& cs = Countries();
  const std::uint16_t year = session.Game()->Year();
  // Gathers L together with the countries whose home country is L, since their conquered units
  // come back with it.
  std::vector<TSubCountry*> countries;
  for (int id = 0; id < cs.AllCountries.Count(); ++id) {
    TSubCountry* sub = cs.AllCountries.GetItem(id)->AsSubCountry();
    if (sub != nullptr && sub->HomeCountry() == &L) countries.push_back(sub);
  }
  const bool alsoA = cs.CommonwealthMembers.test(L.ID) || cs.Is(&A, MC::mcCommonwealth);
  // A country listed twice would have its units counted twice and so return too many.
  if (alsoA && std::find(countries.begin(), countries.end(), &A) == countries.end()) {
    countries.push_back(&A);
  }
  const auto eachUnit = [&](auto&& visit) {
    for (TSubCountry* country : countries) {
      const TCountryUnitList& units = country->CUnits();
      // Walks a copy, so a visit that alters the country's unit list cannot disturb the loop.
      std::vector<TUnit*> listed;
      for (std::int32_t i = 0; i < units.Count(); ++i) listed.push_back(units.GetItem(i));
      for (TUnit* unit : listed) visit(*unit);
    }
  };
  for (auto t = static_cast<int>(TUnitType::utInfantry);
       t <= static_cast<int>(TUnitType::utBuildPoints); ++t) {
    const auto type = static_cast<TUnitType>(t);
    if (type == TUnitType::utWarlord) continue;
    // Runs during the first pass only but covers units of all types: those of a later year leave
    // for the future force pool before anything is counted.
    if (type == TUnitType::utInfantry) {
      eachUnit([&](TUnit& U) {
        if (U.Year() > year && !U.BeenRemoved && !IsBanner(U)) U.MoveToFutureForcePool();
      });
    }
    int count = 0;
    eachUnit([&](TUnit& U) {
      // The comparison adds 0 or 1. Units of a later year and banner units stay out of the count.
      count += U.UnitType() == type && U.BeenConquered && U.Year() <= year && !IsBanner(U);
    });
    // One transaction for the type.
    // A unit picked once is never picked again: its 487 may not have been
    // applied yet when the next one is drawn.
    bool first = true;
    std::vector<const TUnit*> chosen;
    // Rounds up: 5 conquered units return 3, 4 return 2, and a single one returns.
    for (int picked = 0; picked < (count + 1) / 2; ++picked) {
      TUnit* unit = PickUnitConquered(session, A, [type, &chosen](const TUnit& U) {
        return U.UnitType() == type && std::find(chosen.begin(), chosen.end(), &U) == chosen.end();
      });
      // Running out of candidates ends this type only; the loop goes on with the next.
      if (unit == nullptr) break;
      chosen.push_back(unit);
      TRL_LiFP record;
      record.CNum = unit->Country();
      record.UNum = static_cast<std::uint16_t>(unit->ID);
      // The old location is read before the record is made, because the record is what moves the
      // unit.
      record.OldLoc = unit->GetUnitLocation();
      record.NewLoc = TUnitLocation{TUnitPlacement::upForcePool, 0, 0, TTurn::tJanFeb};
      // Drawn here alone: inside a record's effect during play the line
      // travels. A new game's creation keeps its own numbering.
      const bool play = !session.control.DirectChange;
      // Declared outside the condition so that, once set, it lasts through MakeGRLRecord and ends
      // with this pick.
      std::optional<TConquestLinesFromHere> from;
      if (play && session.GRL().GRLEffect) from.emplace(session);
      // In play the first pick opens a transaction and the later ones of the type join it; during
      // creation each pick is a transaction of its own.
      MakeGRLRecord(session, record, first || !play ? TGRLTransaction::New : TGRLTransaction::Same,
                    false);
      first = false;
    }
  }
}

// One instance lives in ReturnHexes and is passed along from hex to hex, so a holder of 40 hexes
// is asked once and not 40 times.
struct TLiberationAsks {
  // The holders asked during this liberation and their answers.
  std::map<const TMajorCountry*, bool> answers;
};

// Partisans and units other than land units do not hold a hex, and an empty stack holds nothing.
bool HoldsHex(const TMapStack& stack) {
  for (std::int32_t i = 0; i < stack.Count(); ++i) {
    const TUnit* U = stack.GetItem(i);
    if (U->IsLandUnit() && U->UnitType() != TUnitType::utPartisan) return true;
  }
  return false;
}

// Both tests are needed: Vichy France controls the country now, and France is where its control
// started.
bool FrenchTerritoryOfVichy(const CountryState& cs, const TMinorCountry& L) {
  return L.ControllingMajorPower() == cs.Major(MC::mcVichyFrance) &&
         L.ControlStart() == cs.Major(MC::mcFrance);
}

// H's player says whether the territory returns: asked once per holder
// during one liberation, on H's computer, the answer travelling as 575.
bool HolderReturns(Session& session, TMajorCountry& S, TMinorCountry& L, TMajorCountry& H,
                   bool ForeignLiberator, TLiberationAsks& asks) {
  if (const auto known = asks.answers.find(&H); known != asks.answers.end()) {
    // For a major power the stored answer only shows that H was asked. The decision itself is read
    // from the power's own record of who refused.
    if (L.AsMajorCountry() != nullptr) {
      return !InMajorSet(L.AsMajorCountry()->DidNotReturnTerritory, H.Value);
    }
    return known->second;
  }
  const CountryState& cs = Countries();
  TMajorCountry* france = cs.Major(MC::mcFrance);
  if (&H == france) {
    asks.answers[&H] = true;
    return true;
  }
  TKROVGame& game = *session.Game();
  // Must be reset before the record is made; otherwise the wait below would end at once on the
  // answer of an earlier holder.
  game.ReturnDecisionMade = false;
  // Only the computer of H's player asks and makes the record. The others go straight to the wait.
  if (H.Local()) {
    game.ForceDeciderMP = true;
    SetDeciderMajorPower(session, &H);
    const std::string question =
        ForeignLiberator && france != nullptr
            ? "Return " + L.Name() + " to " + france->Name() + " (" + H.Name() + ")?"
            : "Return territory to " + L.Name() + " (" + H.Name() + ")?";
    TRL_RtHx record;
    record.CNum = L.ID;
    record.C_er = H.ID;
    record.C_ed = S.ID;
    record.Returned = AskNoYes(session, "liberation.return_territory", question);
    // Stays in scope until the block ends, so it covers the making of the record below.
    const TConquestLinesFromHere from(session);
    MakeGRLRecord(session, record, TGRLTransaction::New, true);
  }
  WaitUntilSet(session, game.ReturnDecisionMade, "ReturnDecisionMade");
  // Read only after the wait, when the flag says that this holder's answer has arrived.
  asks.answers[&H] = session.control.TerritoryReturned;
  return session.control.TerritoryReturned;
}

// The controller a liberated hex takes; null for no change.
TSubCountry* LiberatedHexController(Session& session, TMajorCountry& S, TMinorCountry& L,
                                    std::int32_t Column, std::int32_t Row, bool VichyHeld,
                                    bool ForeignLiberator, TLiberationAsks& asks) {
  // Decides in two stages. A hex that nobody holds and that is not under enemy zone of control
  // alone goes to L, unless an ally of the liberator refuses. Any other hex follows the units
  // standing in it.
  const TMap& map = *session.map;
  const CountryState& cs = Countries();
  TGovernedArea* held = map.GetHexControl(Column, Row);
  if (held == nullptr) return &L;
  TMajorCountry* H = held->ControllingMajorPower();
  const TSides own = S.Side();
  const TSides enemy = own == TSides::sdAxis ? TSides::sdAllied : TSides::sdAxis;
  const std::uint8_t zoc = map.GetHexZOCSides(Column, Row);
  // The byte has one bit per side. Enemy and own bits both set is contested and gives false; the
  // enemy bit alone gives true.
  const bool enemyZocOnly = (zoc & (1U << static_cast<unsigned>(enemy))) != 0 &&
                            (zoc & (1U << static_cast<unsigned>(own))) == 0;
  const TMapStack* stack = TMap::MapStack(Column, Row);
  const bool holding = stack != nullptr && HoldsHex(*stack);
  TMajorCountry* france = cs.Major(MC::mcFrance);
  TMajorCountry* vichy = cs.Major(MC::mcVichyFrance);
  // The hex is free. L takes it from no major power, from the liberator, from L itself or from the
  // enemy without asking.
  if (!holding && !enemyZocOnly) {
    if (H == nullptr || H == &S || H == L.AsMajorCountry() || H->Side() == enemy) return &L;
    if (H->Side() != own) return &L;
    // From here H is another power of the liberator's own side, the only kind of holder that is
    // consulted.
    if (&S == france && (VichyHeld || L.ControlStart() == france)) return &L;
    // A refusal gives null, which leaves the hex with its holder.
    return HolderReturns(session, S, L, *H, ForeignLiberator, asks) ? &L : nullptr;
  }
  const bool liberatingFrance = cs.Is(&L, MC::mcFrance);
  const TCountryID x = stack != nullptr ? stack->StackControllingMP(false, false, liberatingFrance,
                                                                    TSides::sdNone, false, false, 0)
                                        : kNoCountryID;
  TGovernedArea* X = x != kNoCountryID ? cs.AllCountries.GetItem(x) : nullptr;
  // Vichy units do not count as holders while France is being liberated, so the hex is treated as
  // having no stack controller.
  if (liberatingFrance && X == vichy) X = nullptr;
  const TGovernedArea* home = map.GetHexHomeCountryOrTerritory(Column, Row);
  const TKROVGame* game = session.Game();
  // The size check keeps test() within range for countries with higher IDs.
  const bool metropolitan = home != nullptr && game != nullptr &&
                            home->ID < game->MetropolitanVichyFrance.size() &&
                            game->MetropolitanVichyFrance.test(home->ID);
  // Home hexes still under Vichy France cannot stay there: they go to the units holding them or,
  // failing that, to France.
  if (liberatingFrance && (metropolitan || home == france) && H == vichy) {
    if (holding && X != nullptr && X->AsSubCountry() != nullptr) return X->AsSubCountry();
    return france;
  }
  // Also the way out for a hex without units under enemy zone of control alone: it keeps its
  // controller.
  if (X == nullptr) return nullptr;
  const TMajorCountry* xc = X->ControllingMajorPower();
  if (xc == nullptr || xc->Side() != own) return nullptr;
  // Units of the liberator or of L win the hex for L, while another ally's units take it for their
  // own country.
  if (xc == &S || xc == L.AsMajorCountry()) return &L;
  return X->AsSubCountry();
}

void ReturnHexes(Session& session, TMajorCountry& S, TMinorCountry& L, bool VichyHeld,
                 bool ForeignLiberator) {
  TMap* map = session.map.get();
  if (map == nullptr) return;
  const CountryState& cs = Countries();
  const bool china = cs.Is(&L, MC::mcChina);
  const TNamedPlaces* places = map->NamedPlaces.get();
  // Hexes of these cities go to Communist China and the rest of China to Nationalist China; the
  // optional rule adds five more cities.
  std::vector<TSmallPoint> communist;
  if (china && places != nullptr) {
    for (const char* city : {"Lanchow", "Sian"}) communist.push_back(places->Of(city));
    if (OptionOn(session, TOptionalRule::AddChineseCities)) {
      for (const char* city : {"Yenan", "Sining", "Tianshui", "Ningsia", "Tungkwan"}) {
        communist.push_back(places->Of(city));
      }
    }
  }
  const TKROVGame* game = session.Game();
  const bool france = cs.Is(&L, MC::mcFrance);
  TLiberationAsks asks;
  for (std::int32_t row = 0; row < kMapRows; ++row) {
    for (std::int32_t column = 0; column < kMapColumns; ++column) {
      const TGovernedArea* home = map->GetHexHomeCountryOrTerritory(column, row);
      // When France is liberated, the metropolitan Vichy areas are walked as well, although their
      // home is not France.
      const bool metropolitan = france && home != nullptr && game != nullptr &&
                                home->ID < game->MetropolitanVichyFrance.size() &&
                                game->MetropolitanVichyFrance.test(home->ID);
      if (home != &L && !metropolitan) continue;
      TSubCountry* controller =
          LiberatedHexController(session, S, L, column, row, VichyHeld, ForeignLiberator, asks);
      if (controller == nullptr) continue;
      // China as a whole passes the hex on to one of its two parts and keeps control only if that
      // part cannot be found.
      if (china && controller == &L) {
        const TSmallPoint hex{static_cast<std::int16_t>(column), static_cast<std::int16_t>(row)};
        const bool red = std::find(communist.begin(), communist.end(), hex) != communist.end();
        TGovernedArea* part = cs.Named(red ? ncCommunistChina : ncNationalistChina);
        if (part != nullptr && part->AsSubCountry() != nullptr) controller = part->AsSubCountry();
      }
      map->SetHexControl(column, row, controller);
      // Oil and build points lying in the hex now belong to the power controlling L. Without such
      // a power the loop does not run.
      if (controller == &L) {
        const TMapStack* stack = TMap::MapStack(column, row);
        TMajorCountry* owner = L.ControllingMajorPower();
        for (std::int32_t i = 0; stack != nullptr && owner != nullptr && i < stack->Count(); ++i) {
          TUnit* U = stack->GetItem(i);
          if (U->UnitType() == TUnitType::utOilPoints || U->UnitType() == TUnitType::utBuildPoints) {
            U->SetSourceCountry(owner->ID);
          }
        }
      }
      session.Views().RedrawHexControl(column, row);
    }
  }
}

}  // namespace

// The order of the steps matters: command and the conqueror's claims first, then control, units
// and relations, then hexes and trade. Units that cannot stay are moved last, since where they may
// stand depends on everything before.
void TMajorCountry::Liberate(TMinorCountry& L) {
  Session& session = CurrentSession();
  CountryState& cs = Countries();
  TMajorCountry* lMajor = L.AsMajorCountry();
  const bool member = cs.CommonwealthMembers.test(L.ID);
  // Both flags are set now because control of L changes further down, after which the Vichy test
  // would no longer recognise the country.
  bool vichyHeld = false;
  bool foreignLiberator = false;
  if (lMajor != nullptr) {
    HandOverCommand(cs, *this, *lMajor);
  } else if (FrenchTerritoryOfVichy(cs, L)) {
    vichyHeld = true;
    foreignLiberator = Value != MC::mcFrance;
  }
  L.LiberationDenied = false;
  if (member) {
    if (TMajorCountry* cw = cs.Major(MC::mcCommonwealth))
      cw->SetRelations(L.ID, TRelations::crForcePool);
  }
  const bool territorials = OptionOn(session, TOptionalRule::Territorials);
  TUnitTable* units = session.gameUnits.get();
  if (TMajorCountry* C = L.Conqueror) {
    for (std::int32_t i = 0; territorials && units != nullptr && i < units->Count(); ++i) {
      // Deleted slots stay in the table and are skipped here.
      const TUnit* unit = units->GetDeleted(i) ? nullptr : units->GetItem(i);
      if (unit != nullptr && unit->ControllingMajorPower() == C && TerritorialOf(cs, *unit, L)) {
        PlaceUnitInForcePool(session, *unit);
      }
    }
    if (!C->CompletelyConquered) C->SetRelations(ID, TRelations::crWar);
    // Reads CompletelyConquered before it is cleared below. Only a power that had dropped out
    // entirely needs its place among the legal ones back.
    if (lMajor != nullptr && L.CompletelyConquered) {
      session.setup.legalMajorCountries |= MajorSetOf(lMajor->Value);
    }
    L.CompletelyConquered = false;
    L.Conqueror = nullptr;
  }
  if (lMajor == nullptr && !member) {
    // The former controller is fetched and made neutral to L before the liberator takes its place;
    // afterwards it could no longer be found here.
    if (TMajorCountry* former = L.ControllingMajorPower()) {
      former->SetRelations(L.ID, TRelations::crNeutral);
    }
    L.SetControllingMajorPower(this);
  }

  if (cs.Is(&L, MC::mcChina)) {
    // China's units belong to its two parts, so each part that has units gets its own return.
    for (TNamedCountry part : {ncNationalistChina, ncCommunistChina}) {
      TGovernedArea* area = cs.Named(part);
      TSubCountry* sub = area != nullptr ? area->AsSubCountry() : nullptr;
      if (sub != nullptr && sub->CUnits().Count() > 0) ReturnConqueredUnits(session, L, *sub);
    }
  } else if (L.CUnits().Count() == 0) {
    // A minor country without units has no force pool to fill and is simply aligned; the
    // Commonwealth members take this path too.
    if (lMajor == nullptr) SetRelations(L.ID, TRelations::crAligned);
  } else {
    const TCountryUnitList& own = L.CUnits();
    for (std::int32_t i = 0; territorials && i < own.Count(); ++i) {
      const TUnit* unit = own.GetItem(i);
      if (unit->UnitType() == TUnitType::utTerritorial && !unit->BeenRemoved) {
        PlaceUnitInForcePool(session, *unit);
      }
    }
    // The country's units join the liberator's force pool before the conquered half is drawn.
    if (lMajor == nullptr && !member) AddToForcePool(L);
    // France gets its conquered units back only while it goes by the name "Free France".
    if (!cs.Is(&L, MC::mcFrance) || L.Name() == "Free France") ReturnConqueredUnits(session, L, L);
  }

  // Sets every power's relation to L afresh. If A frees a minor, A is aligned with it, an ally
  // that was at war with it turns neutral, an enemy at war with A is at war with it too, and an
  // enemy at peace with A is neutral.
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    TMajorCountry* M = cs.Major(static_cast<MC>(mc));
    if (M == nullptr) continue;
    if (M->Side() == L.Side()) {
      if (lMajor != nullptr) {
        if (M == lMajor) {
          M->SetRelations(L.ID, TRelations::crForcePool);
        } else {
          M->SetRelations(L.ID, TRelations::crNeutral);
          // Relations are kept on each side separately, so a liberated major power needs its own
          // entry towards M as well.
          lMajor->SetRelations(M->ID, TRelations::crNeutral);
        }
      } else if (M == this) {
        M->SetRelations(L.ID, TRelations::crAligned);
      } else if (M->GetRelations(L.ID) == TRelations::crWar) {
        M->SetRelations(L.ID, TRelations::crNeutral);
      }
    } else if (M->GetRelations(ID) == TRelations::crWar) {
      M->SetRelations(L.ID, TRelations::crWar);
      if (lMajor != nullptr) lMajor->SetRelations(M->ID, TRelations::crWar);
    } else {
      M->SetRelations(L.ID, TRelations::crNeutral);
    }
  }
  cs.AllCountries.RedoAllFTC();
  L.SetControllingPartisanCountry(nullptr);
  // Must run before NewHomeCountry is cleared below: the city that had served as the new home's
  // capital goes back to being a minor capital.
  if (lMajor != nullptr && L.NewHomeCountry != nullptr && session.map) {
    const TSmallPoint capital = L.NewHomeCountry->OriginalCapitalField();
    session.map->SetCity(capital.x, capital.y, TCityTypes::cyMinorCapital);
    session.Views().RedrawHex(capital.x, capital.y);
  }
  L.NewHomeCountry = nullptr;

  if (cs.AOICountries.test(L.ID)) {
    // The flag is off only while the AOI units are placed and is then restored. A return added
    // between the two would leave it cleared.
    const bool conquest = cs.ConquestInProgress;
    cs.ConquestInProgress = false;
    TGovernedArea* aoi = cs.Named(ncAOI);
    TSubCountry* eastAfrica = aoi != nullptr ? aoi->AsSubCountry() : nullptr;
    // Decides for all the units at once: the force pool while Italy controls AOI, otherwise the
    // future force pool.
    const bool italian = cs.ItalyControlsAOI();
    for (std::int32_t i = 0; eastAfrica != nullptr && i < eastAfrica->CUnits().Count(); ++i) {
      const TUnit* unit = eastAfrica->CUnits().GetItem(i);
      if (unit->BeenRemoved) continue;
      if (italian) {
        PlaceUnitInForcePool(session, *unit);
      } else {
        PlaceUnitInFutureForcePool(session, *unit);
      }
    }
    cs.ConquestInProgress = conquest;
  }

  // Follows the change of control, because the points found in the hexes go to L's new controller,
  // and precedes the check below, which tests units against the new holders.
  ReturnHexes(session, *this, L, vichyHeld, foreignLiberator);
  if (session.tradeAgreements) {
    session.tradeAgreements->CheckToDeleteAll(this, &L, TTradeChange::tcLiberate);
  }
  // The units of L that no longer cooperate with their hex leave it.
  TUnitStacks* stacks = session.unitStacks.get();
  if (stacks != nullptr && stacks->UnitStackTable && !session.control.DirectChange) {
    stacks->UnitStackTable->ProcessEachUnit([&](TUnit& U) {
      // Covers the units of L and of countries whose home is L. Naval units go to the rebase stack
      // and the others to the relocate stack.
      if (!U.OnLand()) return;
      const TGovernedArea* area = U.CountryObject();
      if (area == nullptr || area->HomeCountryOrTerritory() != &L) return;
      if (U.CooperatesWithLocation(U.Hex())) return;
      if (U.IsNavalUnit()) {
        U.MoveToRebaseStack(true);
      } else {
        U.MoveToRelocateStack(true);
      }
    });
  }
  if (stacks != nullptr && !session.control.DirectChange) {
    RebaseStrandedUnits(session, cs.Is(&L, MC::mcFrance));
  }
  TMajorCountry* cw = cs.Major(MC::mcCommonwealth);
  if (member && cw != nullptr && cw->Conquered()) {
    // Freeing a member brings a conquered Commonwealth back as well. The nested call also deals
    // with the units already put in the stacks, so this one returns without a second rebase.
    Liberate(*cw);
    return;
  }
  if (cs.Is(&L, MC::mcFrance) && InMajorSet(session.setup.legalMajorCountries, MC::mcVichyFrance)) {
    CollapseVichyFrance(session, nullptr);
    // France's own countries of the groups that had gone Vichy lose their
    // partisans' controller.
    for (std::int32_t id = 0; id < cs.AllCountries.Count(); ++id) {
      TGovernedArea* area = cs.AllCountries.GetItem(id);
      TSubCountry* sub = area != nullptr ? area->AsSubCountry() : nullptr;
      // Passes over France itself, conquered countries and those France does not control.
      if (sub == nullptr || cs.Is(area, MC::mcFrance) || area->Conquered() ||
          area->ControllingMajorPower() != cs.Major(MC::mcFrance)) {
        continue;
      }
      const TVichyGroup group = CountryVichyGroup(session, *area);
      // vgNone is ruled out first because the group serves as the array index.
      if (group != TVichyGroup::vgNone && session.Game()->VichyControl[static_cast<std::size_t>(group)]) {
        sub->SetControllingPartisanCountry(nullptr);
      }
    }
  }
  if (stacks == nullptr || session.control.DirectChange) return;
  // With nothing to relocate, rebasing starts directly; otherwise relocation goes first. During
  // direct changes neither is run.
  if (stacks->RelocateStack.Count() == 0) {
    RebaseUnits(session, TDigressionReturns::drLiberation);
  } else {
    RelocateAndWait(session, TDigressionReturns::drLiberation);
  }
}

}  // namespace veltrana
