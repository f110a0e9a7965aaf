/*
 * Lets one unit pay reorganisation points to others, keeping the running account in the units' own
 * working values. The constructor calls BuildList to gather the units in reach; Spend then moves
 * points from FR to the selected row's unit, leaving the organised status alone while the dialog
 * is open. On the way out CloseQuery either asks about points left or puts the values in OldTags
 * back, and only Finish changes who is organised. A paid unit's working value also carries two
 * flag bits, which affect its cost.
 */
#include "ui/reorganize_form.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "countries/governed_area.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "phases/phase_steps.h"
#include "standins/help.h"
#include "game/dialog_manager.h"
#include "game/questions.h"
#include "units/land_unit.h"
#include "units/map_stack.h"
#include "units/naval_unit.h"
#include "units/recording_procedures.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "world/hex_list.h"
#include "world/sea_area.h"

namespace veltrana {

namespace {

using enum TUnitType;

constexpr std::uint8_t kArmorHQPts = 0x80;
constexpr std::uint8_t kCooperatingPts = 0x40;
constexpr int kReorganizeHelp = 0;

TPhase PhaseOf(Session& session) {
  const TKROVGame* game = session.Game();
  return game != nullptr ? game->Phase() : TPhase::pNone;
}

std::string Decimal(double Value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", Value);
  return text;
}

bool ArmourPaid(TUnitType t) {
  return t == utArmorHQ || t == utMechanized || t == utArmor || t == utArmoredMarine ||
         t == utArmoredParatroop;
}

// The two point flags of U paid by R: the armour HQ's and the cooperating
// country's.
std::uint8_t PointFlags(const TUnit& U, const TUnit& R) {
  // Starting from the unit's present value keeps the flags set by an earlier payment, along with
  // what it was already paid.
  std::uint8_t flags = U.Working8Bits();
  if (ArmourPaid(U.UnitType()) && R.UnitType() == utArmorHQ) flags |= kArmorHQPts;
  if ((flags & kCooperatingPts) == 0) {
    const TGovernedArea* area = R.CountryObject();
    const TGovernedArea* home = area != nullptr ? area->HomeCountryCommonwealth() : nullptr;
    const bool major = home != nullptr && home->AsMajorCountry() != nullptr;
    const bool other = major ? R.ControllingCountryCommonwealth() != U.ControllingCountryCommonwealth()
                             : R.Country() != U.Country();
    if (other) flags |= kCooperatingPts;
  }
  return flags;
}

void AddStack(Session& session, TSmallPoint Hex, std::vector<TUnit*>& Out) {
  TUnitStackTable* grid = session.unitStacks ? session.unitStacks->UnitStackTable.get() : nullptr;
  const TMapStack* S = grid != nullptr ? grid->GetItem(Hex.x, Hex.y) : nullptr;
  for (std::int32_t i = 0; S != nullptr && i < S->Count(); ++i) Out.push_back(S->GetItem(i));
}

}  // namespace

TReorganizeForm::TReorganizeForm(Session& session, TUnit& R, bool Restoring)
    : FSession(session), FR(R), FRestoring(Restoring) {
  const TPhase phase = PhaseOf(session);
  if ((phase == TPhase::pHQReorganization || phase == TPhase::pTRSSupply) && !Restoring) {
    OldTags.emplace();
  }
  BuildList();
}

// Each phase has its own reach: FR's own hex, the hexes an HQ computes, or those adjoining FR's
// sea area. In any other phase no candidates are gathered and the list stays empty.
void TReorganizeForm::BuildList() {
  FRows.clear();
  std::vector<TUnit*> candidates;
  const TPhase phase = PhaseOf(FSession);
  if (phase == TPhase::pAirReorganization) {
    AddStack(FSession, FR.Hex(), candidates);
  } else if (phase == TPhase::pHQReorganization) {
    if (const auto* hq = dynamic_cast<const TLandUnit*>(&FR)) {
      THexList hexes;
      hq->ComputeReorgHexes(hexes);
      for (std::int32_t h = 0; h < hexes.Count(); ++h) AddStack(FSession, hexes.GetItem(h), candidates);
    }
  } else if (phase == TPhase::pTRSSupply && FSession.seaAreas) {
    if (TSeaArea* area = FSession.seaAreas->GetItem(FR.SeaArea())) {
      const THexList& hexes = area->AdjacentHexes();
      for (std::int32_t h = 0; h < hexes.Count(); ++h) AddStack(FSession, hexes.GetItem(h), candidates);
    }
  }
  for (TUnit* U : candidates) {
    if (!U->CanBeReorganizedBy(FR)) continue;
    FRows.push_back({U, Decimal(std::max(Cost(*U), 0.5))});
    if (OldTags) OldTags->push_back(U->Working8Bits());
  }
  // FR's value goes last, after one per row; CloseQuery relies on this order to put each value
  // back on its own unit.
  if (OldTags) OldTags->push_back(FR.Working8Bits());
  FSelected = FRows.empty() ? std::nullopt : std::optional<std::size_t>(0);
  if (FR.OnMap) FSession.Views().CenterSelectedMapOn(FR.Column(), FR.Row());
}

// The cost as if R paid now: the point flags set for the reckoning only.
double TReorganizeForm::Cost(const TUnit& U) const {
  // ReorgCost reads the flags from the unit itself, so they are put on for the call and the old
  // value set back after it; listing a unit spends nothing.
  auto& unit = const_cast<TUnit&>(U);
  const std::uint8_t before = unit.Working8Bits();
  unit.SetWorking8Bits(PointFlags(U, FR));
  const double cost = unit.ReorgCost(FR);
  unit.SetWorking8Bits(before);
  return cost;
}

std::string TReorganizeForm::PointsText() const {
  return Decimal(FR.Working8Bits() / 2.0);
}

bool TReorganizeForm::OnePointEnabled() const {
  if (!FSelected || *FSelected >= FRows.size()) return false;
  return FRows[*FSelected].Unit->ReorgCost(FR) > 0 && FR.Working8Bits() > 0;
}

bool TReorganizeForm::AllPointsVisible() const {
  return PhaseOf(FSession) == TPhase::pHQReorganization;
}

bool TReorganizeForm::CancelVisible() const {
  const TPhase phase = PhaseOf(FSession);
  return phase == TPhase::pHQReorganization || phase == TPhase::pTRSSupply;
}

// With FR at 6, a cost C of 1.5 and an effect A of 2, one click has X = 1 and E = 2: U gains 2 and
// H = 2 takes FR to 4. With All, X = 1.5 and E = 3, so H = 3 leaves FR at 3.
void TReorganizeForm::Spend(bool All) {
  if (!FSelected || *FSelected >= FRows.size()) return;
  TUnit& U = *FRows[*FSelected].Unit;
  U.SetWorking8Bits(PointFlags(U, FR));
  const double C = std::max(U.ReorgCost(FR), 0.5);
  const double whole = std::floor(FR.Working8Bits() / 2);
  const double X = All ? std::min(C, whole) : std::min(C, 1.0);
  const double A = U.ReorgEffect(&FR);
  const double L = FR.Working8Bits() / 2.0;
  const double E = std::min(A * std::min(X, L), A * std::max(C, 0.5));
  RecordUnitTag(FSession, U, static_cast<std::uint16_t>(U.Working8Bits() + static_cast<int>(E)), true);
  // An effect of 0 would divide by zero, so it costs nothing; the cap keeps FR's value from going
  // below 0.
  const int H = A > 0 ? std::min(static_cast<int>(E * 2 / A), static_cast<int>(FR.Working8Bits())) : 0;
  RecordUnitTag(FSession, FR, static_cast<std::uint16_t>(FR.Working8Bits() - H), true);
  FRows[*FSelected].Cost = Decimal(U.ReorgCost(FR));
  Notify();
}

bool TReorganizeForm::CloseQuery() {
  if (FRows.empty()) return true;
  // Without OK the spending is undone by new records, first for the rows and then for FR.
  if (ModResult != 1) {
    if (OldTags) {
      for (std::size_t i = 0; i < FRows.size() && i < OldTags->size(); ++i) {
        RecordUnitTag(FSession, *FRows[i].Unit, (*OldTags)[i], true);
      }
      if (OldTags->size() > FRows.size()) RecordUnitTag(FSession, FR, OldTags->back(), true);
    }
    return true;
  }
  const bool affordable =
      FR.Working8Bits() > 0 && std::any_of(FRows.begin(), FRows.end(), [this](const TRow& Row) {
        const double cost = Row.Unit->ReorgCost(FR);
        // The cost is in points and the working value in half points: a cost of 1.5 needs 3.
        return cost > 0 && cost * 2 <= FR.Working8Bits();
      });
  if (affordable && !AskNoYes(FSession, "reorganize.points_left", kPointsLeftQuestion)) return false;
  // In the air reorganisation the points left over are lost on OK.
  if (PhaseOf(FSession) == TPhase::pAirReorganization) RecordUnitTag(FSession, FR, 0, true);
  return true;
}

bool TReorganizeForm::OKClick() {
  ModResult = 1;
  if (!CloseQuery()) return false;
  Close();
  return true;
}

void TReorganizeForm::CancelClick() {
  ModResult = 2;
  // The answer can be ignored: with any result but 1, CloseQuery returns true.
  CloseQuery();
  Close();
}

void TReorganizeForm::HelpClick() {
  ShowHelpMessage(FSession, "TReorganizeForm", kReorganizeHelp);
}

void TReorganizeForm::Finish() {
  if (FFinished) return;
  FFinished = true;
  if (FSession.control.FreeingGame || FSession.Game() == nullptr) return;
  FR.SetSelectable(false);
  if (ModResult == 1) {
    for (const TRow& Row : FRows) {
      TUnit& U = *Row.Unit;
      // No cost left means fully paid: the unit is organised, and a carrier's planes with it.
      if (U.ReorgCost(FR) <= 0) {
        U.ChangeDisOrgStatus(false, false);
        if (IsCarrierType(U.UnitType())) {
          for (int link = 1; link <= U.TransportingTotal(); ++link) {
            if (TUnit* plane = U.GetTransLink(link)) plane->ChangeDisOrgStatus(false, false);
          }
        }
        continue;
      }
      // A convoy of more than one point that is only partly paid has one point split off and
      // organised; the rest keeps its status.
      auto* convoy = dynamic_cast<TNavalUnit*>(&U);
      if (convoy != nullptr && U.UnitType() == utConvoy && convoy->Convoy() > 1 &&
          U.Working8Bits() > 0) {
        // The point split off is organised on every computer, by its record.
        if (TNavalUnit* split = convoy->SplitConvoy(1, false)) {
          split->ChangeDisOrgStatus(false, false);
          FSession.Views().RedrawHex(split->Column(), split->Row());
        }
      }
    }
    const TPhase phase = PhaseOf(FSession);
    const auto* hq = dynamic_cast<const TLandUnit*>(&FR);
    // An HQ counts as spent below its full value: with a Reorg of 3 that is 6, so 5 disorganises
    // it. A transport's limit is 2, one point.
    if ((phase == TPhase::pHQReorganization && hq != nullptr && FR.Working8Bits() < 2 * hq->Reorg()) ||
        (phase == TPhase::pTRSSupply && FR.Working8Bits() < 2)) {
      FR.ChangeDisOrgStatus(true, false);
    }
  }
  if (TKROVGame* game = FSession.Game()) game->CurrReorgUnit = nullptr;
  if (TUnitStackTable* grid = FSession.unitStacks ? FSession.unitStacks->UnitStackTable.get() : nullptr) {
    grid->ComputeSelectable(false, false, TSides::sdNone);
  }
  // In the HQ and TRS phases the player gets Done back; in others the idle check is turned on
  // instead.
  const TPhase phase = PhaseOf(FSession);
  if (phase == TPhase::pHQReorganization || phase == TPhase::pTRSSupply) {
    EnableDone(FSession, true);
  } else {
    SetIdleCheckOn(FSession);
  }
}

// The dialog is opened by number alone, so the unit is handed over through CurrReorgUnit, which
// Finish clears again.
int OpenReorganizeDialog(Session& session, TUnit& R) {
  if (TKROVGame* game = session.Game()) game->CurrReorgUnit = &R;
  return OpenGameDialog(session, TReorganizeForm::kDialogNumber);
}

}  // namespace veltrana
