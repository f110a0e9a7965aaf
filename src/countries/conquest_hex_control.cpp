/*
 * Walks the land hexes of the map after one conquest and decides who holds each of them, and what
 * becomes of the units standing there. For a hex, the decision weighs its home country, its
 * present controller, the units in it and the units beside it, and a change goes out through the
 * recording procedures. Units are dealt with after the hex's control is settled, because their
 * fate depends on who holds the hex by then. The pass keeps references to the caller's conquest
 * description, whose findings must already be filled in.
 */
#include "countries/conquest_hex_control.h"

#include "countries/conquest_findings.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/sub_country.h"
#include "game/flag_scope.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "units/map_stack.h"
#include "units/recording_procedures.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/hex_grid.h"
#include "world/map.h"

namespace veltrana {

namespace {

bool MinorOrMajor(const TGovernedArea* A) {
  return A != nullptr && A->IsAtLeast(TCountryClass::MinorCountry);
}

// The limit is exclusive and relies on the order of TUnitType, so reordering that enumeration
// changes which land units count in the tests below.
bool LandBelow(const TUnit& U, TUnitType limit) {
  return U.IsLandUnit() && U.UnitType() < limit;
}

bool AirPlane(const TUnit& U) {
  return U.UnitType() >= TUnitType::utFighter && U.UnitType() <= TUnitType::utABomb;
}

class TControlPass {
 public:
  TControlPass(Session& session, const TConquestHexControl& c)
      : s_(session), c_(*session.countries), k_(c), map_(*session.map) {
    // China and the collapse flag are read once for the whole pass. The collapse flag comes from
    // the game and is separate from VichyCollapse in the conquest description, which Hex tests on
    // its own.
    china_ = c_.Named(TNamedCountry::ncNationalistChina);
    const TKROVGame* game = session.Game();
    vichyCollapsing_ = game != nullptr && game->VichyCollapseInProgress;
  }

  // Null when there is no stack table, so callers treat null like an empty stack.
  const TMapStack* Stack(std::int32_t column, std::int32_t row) const {
    const TUnitStackTable* stacks =
        s_.unitStacks != nullptr ? s_.unitStacks->UnitStackTable.get() : nullptr;
    return stacks != nullptr ? stacks->GetItem(column, row) : nullptr;
  }

  bool IsCommunistChina(const TGovernedArea* A) const { return c_.Is(A, TNamedCountry::ncCommunistChina); }

  // A Communist Chinese home counts as Nationalist China, so a conquest of Nationalist China also
  // meets those hexes as its own.
  TGovernedArea* Home(std::int32_t column, std::int32_t row) const {
    TGovernedArea* h = map_.GetHexHomeCountryOrTerritory(column, row);
    return IsCommunistChina(h) ? china_ : h;
  }

  bool AtWar(const TMajorCountry& m, const TGovernedArea* other) const {
    return other != nullptr && m.GetRelations(other->ID) == TRelations::crWar;
  }

  // The power a unit answers to: China for the Communist Chinese.
  const TGovernedArea* WarPower(const TUnit& U) const {
    if (c_.Is(c_.AllCountries.GetItem(U.Country()), TNamedCountry::ncCommunistChina)) return china_;
    return U.ControllingMajorPower();
  }

  // Goes round the six sides in order and remembers the first counting unit's power. With powers Q
  // then R the answer is Q; with X then Q it is Q, since X's own gives way; with Q then X it stays
  // Q.
  TMajorCountry* Neighbours(std::int32_t column, std::int32_t row) const {
    const TGovernedArea& X = k_.X;
    const bool poland = c_.Is(&X, TNamedCountry::ncPoland);
    TMajorCountry* candidate = nullptr;
    for (THexsideRange side = 0; side < 6; ++side) {
      TSmallPoint next;
      if (!TMap::AdjacentHexLegal(column, row, side, next)) continue;
      using enum THexsideTerrainTypes;
      bool barred = false;
      for (THexsideTerrainTypes t : {hsCoast, hsStraits, hsAlpine, hsLake}) {
        barred = barred || map_.GetHexsideTerrain(column, row, side, t);
      }
      // Units behind a barred hexside or in a sea hex have no say.
      if (barred || map_.GetTerrain(next.x, next.y) == TTerrainTypes::teSea) continue;
      TGovernedArea* country = map_.GetHexCountry(next.x, next.y);
      if (poland && c_.Is(country, TNamedCountry::ncEasternPoland)) continue;
      const TMapStack* stack = Stack(next.x, next.y);
      if (stack == nullptr) continue;
      // X's own units count only in an unfinished conquest, and only when they stand in a hex that
      // is not X's.
      const bool ownCount = (country == nullptr || country->ID != X.ID) && !k_.Complete;
      const TGovernedArea* home = country != nullptr ? country->HomeCountry() : nullptr;
      const bool sameHome = home != nullptr && home == X.HomeCountry();
      for (std::int32_t i = 0; i < stack->Count(); ++i) {
        const TUnit* U = stack->GetItem(i);
        if (U == nullptr) continue;
        if (U->Country() == X.ID && !ownCount) continue;
        if (!U->HasZOCAdjacent()) continue;
        // A unit counts when M is at war with its power, or when the hex it stands in shares X's
        // home country, whoever the unit belongs to.
        if (!AtWar(k_.M, WarPower(*U)) && !sameHome) continue;
        TMajorCountry* P = U->ControllingMajorPower();
        if (P == nullptr) continue;
        if (candidate == nullptr) {
          candidate = P;
        } else if (P->ID != X.ID) {
          if (candidate->ID == X.ID) candidate = P;
          return candidate;
        }
      }
    }
    // Reached when no second power settled the matter inside the loop. A lone candidate wins here,
    // even if it is X itself.
    if (candidate != nullptr) return candidate;
    const TGovernedArea* H = Home(column, row);
    if (H != nullptr && H->Conqueror != nullptr && H->Conqueror != &k_.M) return H->Conqueror;
    return &k_.M;
  }

  // The power of the units in the hex, as the stack's filter picks their country. Communist China
  // answers as Nationalist China, and when the filter finds no country the hex goes to Germany.
  TGovernedArea* OwnUnits(const TMapStack& stack) const {
    const TCountryID id = stack.ControllingCountryFilter(
        false, false, false,
        [](const TUnit& U) { return LandBelow(U, TUnitType::utCarrier) || AirPlane(U); },
        TSides::sdNone, false, false, false, 0);
    TGovernedArea* country = id != kNoCountryID ? c_.AllCountries.GetItem(id) : nullptr;
    if (IsCommunistChina(country)) return china_;
    if (country == nullptr) return c_.Major(TMajorCountries::mcGermany);
    return country->ControllingMajorPower();
  }

  // Turns a value from the findings into a power. A value outside the range gives null, which
  // Decide tests before going on.
  TMajorCountry* MajorOf(std::uint8_t v) const {
    return v < kMajorCountryCount ? c_.Major(static_cast<TMajorCountries>(v)) : nullptr;
  }

  void Hex(std::int32_t column, std::int32_t row) {
    const TGovernedArea& X = k_.X;
    const bool K = k_.Complete;
    TGovernedArea* H = Home(column, row);
    TGovernedArea* Cty = map_.GetHexCountry(column, row);
    TGovernedArea* Ct = map_.GetHexControl(column, row);
    const bool EP = c_.EasternPolandTaken && c_.Is(Cty, TNamedCountry::ncEasternPoland);
    // Unless Vichy France is collapsing, its home hexes are treated as French when it is the
    // conquered country. They then no longer match X and are looked at only in a complete
    // conquest.
    if (c_.Is(&X, TMajorCountries::mcVichyFrance) && !k_.VichyCollapse &&
        c_.Is(H, TMajorCountries::mcVichyFrance)) {
      H = c_.Major(TMajorCountries::mcFrance);
    }
    // An unfinished conquest stops here for hexes whose home is not X. A complete one goes on, as
    // X may hold or have conquered hexes elsewhere, and Decide sorts them out.
    if (!((H != nullptr && H == &X) || K)) return;
    const TMapStack* stack = Stack(column, row);
    const bool empty = stack == nullptr || stack->Count() == 0;

    const TMinorCountry* xMinor = X.AsMinorCountry();
    // A reconquered minor country gives back a foreign hex it holds, unless a unit of another
    // power stands there. The hex goes to its country's conqueror, or to that country's
    // controlling power if there is no conqueror or it is X. Either way the hex is finished,
    // without Decide or HexUnits.
    if (xMinor != nullptr && xMinor->Reconquered && Ct == &X && Cty != &X) {
      bool other = false;
      for (std::int32_t i = 0; !empty && i < stack->Count(); ++i) {
        const TMajorCountry* p = stack->GetItem(i)->ControllingMajorPower();
        other = other || (p != nullptr && p->ID != X.ID);
      }
      if (!other && Cty != nullptr) {
        TGovernedArea* to = Cty->Conqueror;
        if (to == nullptr || to->ID == X.ID) to = Cty->ControllingMajorPower();
        Record(column, row, H, to);
      }
      return;
    }

    // Ct was read before Decide and HexUnits still gets that earlier controller, while it reads
    // the present holder from the map itself.
    Decide(column, row, H, Cty, Ct, EP, stack);
    HexUnits(column, row, H, Ct);
  }

  void Decide(std::int32_t column, std::int32_t row, TGovernedArea* H, TGovernedArea* Cty,
              TGovernedArea* Ct, bool EP, const TMapStack* stack) {
    const TGovernedArea& X = k_.X;
    TMajorCountry& M = k_.M;
    const bool K = k_.Complete;
    const bool empty = stack == nullptr || stack->Count() == 0;
    bool A = false;
    bool B = false;
    bool Cu = false;
    for (std::int32_t i = 0; !empty && i < stack->Count(); ++i) {
      const TUnit& U = *stack->GetItem(i);
      const bool partisan = U.UnitType() == TUnitType::utPartisan;
      // A: the hex holds a land unit below utSupply that is neither a partisan nor X's, or an
      // aircraft of any country, X's included.
      A = A || (LandBelow(U, TUnitType::utSupply) && !partisan && U.Country() != X.ID) || AirPlane(U);
    }
    if (A) {
      const TSubCountry* mSub = M.AsSubCountry();
      const TMajorCountry* france = c_.Major(TMajorCountries::mcFrance);
      for (std::int32_t i = 0; i < stack->Count(); ++i) {
        const TUnit& U = *stack->GetItem(i);
        // B and Cu are stricter than A and are used while Vichy is forming. B wants an enemy of M
        // whose power M is at war with, and flying aircraft do not count for it. Cu wants a land
        // unit, not French and not a partisan, under a power other than M.
        const bool kind = LandBelow(U, TUnitType::utCarrier) || (AirPlane(U) && !U.Flying());
        const bool partisan = U.UnitType() == TUnitType::utPartisan;
        const TMajorCountry* p = U.ControllingMajorPower();
        if (kind && !partisan && U.Country() != X.ID && mSub != nullptr && mSub->IsEnemyUnit(U) &&
            AtWar(M, p)) {
          B = true;
        }
        if (LandBelow(U, TUnitType::utCarrier) && !partisan &&
            (france == nullptr || U.Country() != france->ID) && p != nullptr && p != &M) {
          Cu = true;
        }
      }
    }

    const bool minorOrMajor = MinorOrMajor(&X);
    const bool isChina = &X == china_;
    const bool hIsX = H == &X;
    const bool forming = k_.VichyForming;
    // Whether this hex may change hands at all. For example, a territory's own hex held by a third
    // power changes when A is false, but stays as it is when A is true, unless another of the
    // cases applies. While Vichy is forming, B takes the place of A in that case.
    bool change = (hIsX && Ct == nullptr) ||
                  (hIsX && (Ct == &X || (Ct != nullptr && Ct == X.Parent()) ||
                            (!forming && isChina && IsCommunistChina(Ct)))) ||
                  (hIsX && !minorOrMajor && !(forming ? B : A)) ||
                  (k_.Surrendered && K && H != nullptr && H->Parent() == &X) ||
                  (H != nullptr && H->Conqueror == &X) || (isChina && IsCommunistChina(Ct));
    if (!forming) {
      // Outside the forming of Vichy, a complete conquest also frees hexes that X controls in
      // other countries.
      change = change || (K && Ct == &X) ||
               (c_.Is(Ct, TMajorCountries::mcCommonwealth) && c_.CommonwealthMembers.test(X.ID));
    } else {
      change = change ||
               (c_.Is(Ct, TMajorCountries::mcCommonwealth) && c_.CommonwealthMembers.test(X.ID));
    }
    if (!change) return;

    // Eastern Poland, once taken, goes to the USSR whatever units are near. The null home keeps
    // Record's test of sides from refusing the change.
    if (EP) {
      Record(column, row, nullptr, c_.Major(TMajorCountries::mcUSSR));
      return;
    }
    TGovernedArea* N = nullptr;
    if (!K || !minorOrMajor) {
      // A is true only when the stack has units, so the stack can be dereferenced here.
      N = A ? OwnUnits(*stack) : Neighbours(column, row);
    } else if (vichyCollapsing_) {
      N = &M;
    } else {
      // Finds the power expected to hold the hex, from its home country. Outside the forming of
      // Vichy this N is replaced below and serves only to compare sides and to leave the hex alone
      // when nobody is found.
      if (H != nullptr && H->Conquered() && H != &X) {
        if (H->Conqueror == &X) {
          N = MajorOf(k_.Findings.NewControllerOf[H->ID]);
          if (N == nullptr && Cty != nullptr) N = Cty->ControllingMajorPower();
        } else {
          N = MajorOf(k_.Findings.ConquerorOf[H->ID]);
          if (N == nullptr) N = H->Conqueror;
        }
      } else if (MinorOrMajor(H)) {
        N = H;
      } else if (H != nullptr && H->Parent() == &X) {
        N = MajorOf(k_.Findings.NewControllerOf[H->ID]);
      } else if (H != nullptr && H->Parent() != nullptr) {
        N = H->Parent()->HomeCountry();
      }
      const TGovernedArea* W = nullptr;
      if (N != nullptr) W = IsCommunistChina(N) ? china_ : N->ControllingMajorPower();
      if (N == nullptr || W == nullptr) return;
      if (!forming) {
        // Units in the hex decide only against a hostile claim: with X's own home hex N is X, so M
        // at war with X is enough. Otherwise the neighbours decide, even if units are present.
        if (A && (W->Side() != X.Side() || AtWar(M, N))) {
          N = OwnUnits(*stack);
        } else {
          N = Neighbours(column, row);
        }
      } else if (Cu && W->Side() != X.Side()) {
        // While Vichy is forming, N stands unless a surviving land unit in the hex answers to a
        // power other than W; then the units' own power takes it.
        bool other = false;
        const TMajorCountry* france = c_.Major(TMajorCountries::mcFrance);
        for (std::int32_t i = 0; i < stack->Count(); ++i) {
          const TUnit& U = *stack->GetItem(i);
          const TMajorCountry* p = U.ControllingMajorPower();
          other = other || (LandBelow(U, TUnitType::utCarrier) &&
                            U.UnitType() != TUnitType::utPartisan &&
                            (france == nullptr || U.Country() != france->ID) && !U.Destroyed() &&
                            p != nullptr && p != W);
        }
        if (other) N = OwnUnits(*stack);
      }
    }
    // Units are moved out only from X's home hexes in an unfinished conquest, and only after the
    // change was recorded.
    if (Record(column, row, H, N) && H == &X && !K) MoveOut(column, row);
  }

  bool Record(std::int32_t column, std::int32_t row, const TGovernedArea* H, TGovernedArea* N) {
    if (N == nullptr) return false;
    if (vichyCollapsing_ && c_.Is(N, TMajorCountries::mcVichyFrance)) {
      if (TKROVGame* game = s_.Game()) game->VichyFranceController = N->AsMajorCountry();
    }
    // A foreign hex does not pass to a power on the same side as its home country; its controller
    // stays.
    if (H != nullptr && H != &k_.X && N->Side() == H->Side()) return false;
    TGovernedArea* to = N;
    // A city or objective that would go to Nationalist China goes to Communist China instead if
    // one of its units stands there.
    if (N == china_ && china_ != nullptr &&
        (map_.GetCityOrObjective(column, row))) {
      TGovernedArea* reds = c_.Named(TNamedCountry::ncCommunistChina);
      const TMapStack* stack = Stack(column, row);
      for (std::int32_t i = 0; reds != nullptr && stack != nullptr && i < stack->Count(); ++i) {
        if (stack->GetItem(i)->Country() == reds->ID) to = reds;
      }
    }
    const TGovernedArea* now = map_.GetHexControl(column, row);
    RecordHexControlChange(s_, {static_cast<std::int16_t>(column), static_cast<std::int16_t>(row)},
                           now != nullptr ? now->ID : kNoCountryID, to->ID);
    return true;
  }

  // The units of the other side than M's that may not stay in a hex that
  // changed hands leave it: to the rebase stack by sea, else to the
  // relocate stack, alike on every computer.
  void MoveOut(std::int32_t column, std::int32_t row) {
    const TMapStack* stack = Stack(column, row);
    if (stack == nullptr || stack->Count() == 0) return;
    // Works on a sorted copy and collects the leavers first, so that moving units cannot disturb
    // the stack being read.
    TUnitStack sorted;
    stack->CopyTo(sorted);
    sorted.SetSortType(TUnitSortTypes::usHQ);
    const TSides mSide = k_.M.Side();
    const TGovernedArea* xHome = k_.X.HomeCountry();
    std::vector<TUnit*> leaving;
    for (std::int32_t i = 0; i < sorted.Count(); ++i) {
      TUnit* U = sorted.GetItem(i);
      if (U->Side() == mSide) continue;
      const TCountryID homeId = U->HomeCountry();
      const TGovernedArea* home = homeId != kNoCountryID ? c_.AllCountries.GetItem(homeId) : nullptr;
      // Oil and build points are picked when they come from X's home country. They change owner
      // below rather than move.
      if (SavedPoints(*U)) {
        if (home != nullptr && home == xHome) leaving.push_back(U);
        continue;
      }
      // Other units leave only if M is neutral towards their home country and has not conquered
      // it.
      if (home == nullptr || k_.M.GetRelations(home->ID) != TRelations::crNeutral ||
          home->Conqueror == &k_.M) {
        continue;
      }
      leaving.push_back(U);
    }
    for (TUnit* U : leaving) {
      if (SavedPoints(*U)) {
        // Read after the change of control, so the points go to the hex's new holder.
        const TMajorCountry* holder = map_.GetHexControlMajorCountry(column, row);
        if (holder != nullptr) RecordUnitSourceCountryChange(s_, *U, holder->ID, true);
      } else if (U->IsNavalUnit()) {
        // Outside the search the move stays on this computer, as each makes it itself; in the
        // search it travels.
        U->MoveToRebaseStack(!k_.Search);
      } else {
        U->MoveToRelocateStack(!k_.Search);
      }
    }
  }

  bool Rebasing(const TUnit& U) const {
    const TUnitStacks* stacks = s_.unitStacks.get();
    return stacks != nullptr && stacks->RebaseStack.UnitInStack(&U);
  }

  static bool SavedPoints(const TUnit& U) {
    return U.UnitType() == TUnitType::utOilPoints || U.UnitType() == TUnitType::utBuildPoints;
  }

  // The units left behind in a hex of the conquest: overrun by M unless
  // they may stay.
  void HexUnits(std::int32_t column, std::int32_t row, const TGovernedArea* H,
                const TGovernedArea* Ct) {
    // Without a list to fill, no unit is overrun and no points change owner here.
    if (k_.Overrun == nullptr) return;
    const TMapStack* stack = Stack(column, row);
    if (stack == nullptr || stack->Count() == 0) return;
    const TGovernedArea& X = k_.X;
    const TMajorCountry* holder = map_.GetHexControlMajorCountry(column, row);
    // The first unit's side stands for the whole stack.
    const TSides stackSide = stack->GetItem(0)->Side();
    const bool cwHeld = c_.Is(Ct, TMajorCountries::mcCommonwealth) && !c_.CommonwealthMembers.test(X.ID);
    // X's home hex counts when the other side now holds it, except where the Commonwealth already
    // held it before the decision and X is not one of its members.
    const bool ownHex = H == &X && holder != nullptr && holder->Side() != stackSide && !cwHeld;
    // A hex of X's dependency or conquest that no major power holds counts too.
    const bool leftHex =
        H != nullptr && (H->Parent() == &X || H->Conqueror == &X) && holder == nullptr;
    if (!ownHex && !leftHex) return;
    std::vector<TUnit*> units;
    // The units are copied first, since an overrun can take them off the stack, and are then
    // handled last to first.
    for (std::int32_t i = 0; i < stack->Count(); ++i) units.push_back(stack->GetItem(i));
    TCountrySet by;
    by.set(k_.M.ID);
    const TGovernedArea* hexHome = map_.GetHexHomeCountryOrTerritory(column, row);
    for (auto it = units.rbegin(); it != units.rend(); ++it) {
      TUnit& U = **it;
      if (U.UnitType() == TUnitType::utPartisan || U.Destroyed()) continue;
      if (SavedPoints(U)) {
        if (hexHome == &X) RecordUnitSourceCountryChange(s_, U, k_.M.ID, true);
        continue;
      }
      // The handover does not end the unit's turn: it goes on to the tests below with its new
      // country, so a unit that was X's may now be overrun.
      if (k_.Complete && X.IsExactly(TCountryClass::MinorCountry) &&
          U.DestroyType() != TDestroyUnitType::duDestroy) {
        if (k_.Transfer) k_.Transfer(U);
      }
      // Looked up after the handover, which may have changed the unit's country.
      const TGovernedArea* country = c_.AllCountries.GetItem(U.Country());
      if (k_.VichyForming && c_.Is(country, TMajorCountries::mcFrance)) continue;
      if (vichyCollapsing_ && (c_.Is(country, TMajorCountries::mcGermany) ||
                               c_.Is(country, TMajorCountries::mcItaly) ||
                               c_.Is(country, TMajorCountries::mcJapan))) {
        continue;
      }
      if ((U.IsLandUnit() || U.IsAirUnit()) && U.Country() == X.ID) continue;
      // Remembers whether the unit was already on the rebase stack, so that the search does not
      // list it as put there by this overrun.
      const bool waited = Rebasing(U);
      {
        // The braces keep the flag raised for this one overrun only.
        const TFlagScope alone(s_.control.OverrunOnOneComputer, k_.Search);
        U.Overrun(by, false, false);
      }
      // The search hands on only what its overruns put on this computer's
      // rebase stack alone; what they sent is on every computer already.
      if (k_.Search && (waited || !Rebasing(U))) continue;
      if (!U.Destroyed() && !U.BeenRemoved) k_.Overrun->push_back(&U);
    }
  }

  void Run() {
    for (std::int32_t row = 0; row < kMapRows; ++row) {
      for (std::int32_t column = 0; column < kMapColumns; ++column) {
        // Sea hexes have no controller to decide.
        if (map_.GetTerrain(column, row) == TTerrainTypes::teSea) continue;
        Hex(column, row);
      }
    }
  }

 private:
  Session& s_;
  const CountryState& c_;
  // Held by reference, so the caller's description must outlive the pass.
  const TConquestHexControl& k_;
  TMap& map_;
  TGovernedArea* china_ = nullptr;
  bool vichyCollapsing_ = false;
};

}  // namespace

void UpdateHexControl(Session& session, const TConquestHexControl& C) {
  if (session.countries == nullptr || session.map == nullptr) return;
  TControlPass(session, C).Run();
}

// Judges a single hex without recording anything. The session's countries and map must exist,
// since the pass dereferences both when it is made.
TMajorCountry* NeighboursController(Session& session, const TConquestHexControl& C,
                                    std::int32_t Column, std::int32_t Row) {
  return TControlPass(session, C).Neighbours(Column, Row);
}

}  // namespace veltrana
