/*
 * Joins two divisions back into a corps or army, either from a division the player picks on the
 * map or from the broken-down pool during production. TReformForm gathers the candidates in its
 * constructor and holds the choice; the caller shows it through session.view.reformForm, then
 * reads the result and makes the moves itself. Under unlimited breakdown the candidates are the
 * very corps waiting in the broken-down pool, matched by division factors and a tag kept on the
 * corps. Without that option they come from ReformStack, and the unit is drawn only after the
 * dialog is confirmed. A form left with no candidate hides its OK button, which the map path
 * checks before opening the dialog.
 */
#include "economy/reform_form.h"

#include <algorithm>

#include "countries/country_state.h"
#include "countries/country_unit_select.h"
#include "countries/major_country.h"
#include "countries/sub_country.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "movement/move_control.h"
#include "game/supply_recompute.h"
#include "game/dialog_manager.h"
#include "game/questions.h"
#include "units/break_down_types.h"
#include "units/broken_down_units.h"
#include "units/land_unit.h"
#include "units/map_stack.h"
#include "units/recording_procedures.h"
#include "units/stack_grid.h"
#include "units/unit_game_moment.h"
#include "units/unit_stack.h"
#include "units/unit_stacks.h"

namespace veltrana {

namespace {

using enum TUnitType;

constexpr std::string_view kNothingToReformId = "reform.nothing_to_reform";

bool German(const TUnit& U) {
  const CountryState& cs = *U.GameSession().countries;
  return cs.Is(U.CountryObject(), TMajorCountries::mcGermany) ||
         cs.Is(U.CountryObject(), TNamedCountry::ncGermanSS);
}

// German divisions serve the German SS and the other way round.
bool SameArmy(const TUnit& A, const TUnit& B) {
  return A.Country() == B.Country() || (German(A) && German(B));
}

// Null when the unit has no country object or that object is not a sub-country; callers take this
// as having nothing to reform into.
const TSubCountry* SubCountryOf(const TUnit& U) {
  const TGovernedArea* area = U.CountryObject();
  return area != nullptr ? area->AsSubCountry() : nullptr;
}

// Null for a unit off the map or a session without its stack table, so callers must test the
// result.
TMapStack* HexStackOf(Session& session, const TUnit& U) {
  if (!U.OnMap || !session.unitStacks || !session.unitStacks->UnitStackTable) return nullptr;
  return session.unitStacks->UnitStackTable->GetItem(U.Column(), U.Row());
}

const TUnitStack* BrokenDownPool(Session& session) {
  return session.unitStacks ? session.unitStacks->BrokenDownStack.get() : nullptr;
}

// The infantry or motorized division a broken-down corps broke into: its
// tag is the division's 1-based place among the choices the break-down
// offered (motorized, infantry; then German ones for a German SS corps).
struct TRecordedDivision {
  bool Known = false;
  bool Germany = false;
  TUnitType Type = utInfantry;
};

// Odd tags mean motorized, even ones infantry, and tags above 2 German: 1 is motorized, 2
// infantry, 3 German motorized, 4 German infantry. Another value leaves Known false.
TRecordedDivision RecordedDivision(const TLandUnit& Corps) {
  const int tag = Corps.Working8Bits();
  if (tag < 1 || tag > 4) return {};
  return {true, tag > 2, tag % 2 == 1 ? utMotorized : utInfantry};
}

// The division a corps breaks into, as the break-down makes it.
struct TDivisionShape {
  TCountryID Country{};
  TUnitType Type = utInfantry;
  std::int32_t Combat = 0;
  std::int32_t Move = 0;
  // All the factors must be equal, so a division of the right type but with another combat or
  // movement value does not count.
  bool Matches(const TLandUnit& U) const {
    return U.Small() && U.Country() == Country && U.UnitType() == Type && U.Combat() == Combat &&
           U.Move() == Move;
  }
};

}  // namespace

// Looks in the broken-down pool for both divisions that the corps would break into, each
// controlled by the power. A corps without a usable tag gets an empty result. Callers use both
// pointers of a result that tests true.
TPoolDivisions BrokenDownDivisionsPresent(Session& session, const TMajorCountry& Power,
                                          const TLandUnit& Corps) {
  const TUnitStack* pool = BrokenDownPool(session);
  const TRecordedDivision recorded = RecordedDivision(Corps);
  if (pool == nullptr || !recorded.Known) return {};
  std::int32_t c1 = 0, c2 = 0, m2 = 0, mm = 0;
  // c1 is the combat factor of the division of the corps' own type and c2 that of the other one;
  // m2 is the other's movement as infantry and mm as motorized.
  Corps.CalculateDivisionFactors(c1, c2, m2, mm);
  TCountryID otherCountry = Corps.Country();
  if (recorded.Germany) {
    const CountryState& cs = *session.countries;
    // Only a German SS corps offers German divisions.
    if (!cs.Is(Corps.CountryObject(), TNamedCountry::ncGermanSS)) return {};
    otherCountry = cs.Major(TMajorCountries::mcGermany)->ID;
  }
  const TDivisionShape same{Corps.Country(), Corps.UnitType(), c1, Corps.Move()};
  const TDivisionShape other{otherCountry, recorded.Type, c2, recorded.Type == utMotorized ? mm : m2};
  TPoolDivisions found;
  const auto ofPower = [&](const TUnit& U) { return U.ControllingMajorPower() == &Power; };
  for (std::int32_t i = 0; i < pool->Count() && !found.Same; ++i) {
    auto* u = dynamic_cast<TLandUnit*>(pool->GetItem(i));
    if (u != nullptr && ofPower(*u) && same.Matches(*u)) found.Same = u;
  }
  // The second search skips the division already taken: where both shapes are equal, a single
  // division would otherwise serve as both halves. It does not run at all when the first half was
  // not found.
  for (std::int32_t i = 0; found.Same != nullptr && i < pool->Count() && !found.Other; ++i) {
    auto* u = dynamic_cast<TLandUnit*>(pool->GetItem(i));
    if (u != nullptr && u != found.Same && ofPower(*u) && other.Matches(*u)) found.Other = u;
  }
  return found ? found : TPoolDivisions{};
}

// Takes the first corps in pool order that has both its divisions there. Small units are passed
// over, since the pool holds divisions as well as corps.
TReformableCorps FindReformableCorps(Session& session, const TMajorCountry& Power) {
  const TUnitStack* pool = BrokenDownPool(session);
  for (std::int32_t i = 0; pool != nullptr && i < pool->Count(); ++i) {
    auto* corps = dynamic_cast<TLandUnit*>(pool->GetItem(i));
    if (corps == nullptr || corps->Small() || corps->ControllingMajorPower() != &Power) continue;
    if (const TPoolDivisions divisions = BrokenDownDivisionsPresent(session, Power, *corps)) {
      return {corps, divisions};
    }
  }
  return {};
}

// The order of the divisions matters: Same must have the corps' type and first combat factor,
// Other the second factor with the movement that goes with its type. Callers that don't know which
// is which try both orders. The corps' tag is not looked at here; PoolCorpsFor adds that test.
bool BreaksDownInto(const TLandUnit& Corps, const TLandUnit& Same, const TLandUnit& Other) {
  std::int32_t c1 = 0, c2 = 0, m2 = 0, mm = 0;
  Corps.CalculateDivisionFactors(c1, c2, m2, mm);
  const bool sameFits = Same.Country() == Corps.Country() && Same.UnitType() == Corps.UnitType() &&
                        Same.Combat() == c1 && Same.Move() == Corps.Move();
  const bool otherFits = SameArmy(Other, Corps) && Other.Combat() == c2 &&
                         ((Other.UnitType() == utInfantry && Other.Move() == m2) ||
                          (Other.UnitType() == utMotorized && Other.Move() == mm));
  return sameFits && otherFits;
}

// Decides whether U can be the partner of First. Without unlimited breakdown, ReformStack must
// offer at least one unit for the pair; with it, some corps in the broken-down pool must break
// into the two, in either order.
bool CanReformWith(Session& session, const TLandUnit& First, const TLandUnit& U) {
  if (&U == &First || !U.Small() || !BreaksDown(U.UnitType()) || !SameArmy(First, U)) return false;
  if (!OptionOn(session, TOptionalRule::UnlimitedBreakdown)) {
    const TSubCountry* country = SubCountryOf(First);
    return country != nullptr && ReformStack(*country, First, U)->Count() > 0;
  }
  if (U.UnitIDRead() != 0) return false;
  const TUnitStack* pool = BrokenDownPool(session);
  if (pool == nullptr) return false;
  for (std::int32_t i = 0; i < pool->Count(); ++i) {
    const auto* corps = dynamic_cast<const TLandUnit*>(pool->GetItem(i));
    if (corps != nullptr && (BreaksDownInto(*corps, First, U) || BreaksDownInto(*corps, U, First)))
      return true;
  }
  return false;
}

// The form for a division chosen on the map. Partners are sought only in its own hex: the first
// found becomes SecondDiv and the next ThirdDiv, shown only when there are two or more. The paths
// that find nothing leave OKVisible false, so AReformExecute does not open the dialog.
TReformForm::TReformForm(Session& session, TLandUnit& First)
    : FirstDiv(&First),
      FSession(session),
      FUnlimited(OptionOn(session, TOptionalRule::UnlimitedBreakdown)) {
  SelectedUnitLab = FUnlimited ? "Selected Corps/Army to Reform" : "Possible Corps/Army to Reform";
  if (FUnlimited) {
    const TMapStack* stack = HexStackOf(session, First);
    if (stack == nullptr || stack->Count() == 0) {
      NothingToReform();
      return;
    }
  }
  if (const TMapStack* stack = HexStackOf(session, First)) {
    for (std::int32_t i = 0; i < stack->Count(); ++i) {
      auto* land = dynamic_cast<TLandUnit*>(stack->GetItem(i));
      if (land != nullptr && CanReformWith(session, First, *land)) OtherStack.push_back(land);
    }
  }
  SecondDiv = OtherStack.empty() ? nullptr : OtherStack[0];
  if (OtherStack.size() < 2) {
    ThirdVisible = false;
  } else {
    ThirdDiv = OtherStack[1];
    SelectedDivisionLab = "Using division above";
  }
  if (SecondDiv == nullptr) {
    NothingToReform();
    return;
  }
  if (!FUnlimited) {
    PossibleLab = "Possible reformed units using " + SecondDiv->ViewName() + ": ";
    std::vector<TUnit*> list = ReformChoices(*SecondDiv);
    if (list.empty()) {
      ModResult = 2;
      OKVisible = false;
      return;
    }
    Prepare(std::move(list));
    return;
  }
  // Under unlimited breakdown the candidates are corps from the pool, and an empty list ends in
  // Prepare with the message.
  Prepare(PoolCorpsFor(First, *SecondDiv));
}

// The form for production: the power's whole broken-down pool is searched instead of a hex.
// CancelVisible is off, which makes CancelClick do nothing.
TReformForm::TReformForm(Session& session, const TMajorCountry& Power)
    : FSession(session), FUnlimited(true) {
  CancelVisible = false;
  ThirdVisible = false;
  InstructionVisible = true;
  SelectedUnitLab = "Possible Corps/Army to Reform";
  FPower = &Power;
  const TReformableCorps first = FindReformableCorps(session, Power);
  if (first.Corps == nullptr) {
    NothingToReform();
    return;
  }
  FirstDiv = first.Divisions.Same;
  SecondDiv = first.Divisions.Other;
  // Every corps of the power the pool can give back now; the first found
  // shows first.
  std::vector<TUnit*> list{first.Corps};
  // Cannot be null here, since the first corps was found in this pool.
  const TUnitStack* pool = BrokenDownPool(session);
  for (std::int32_t i = 0; i < pool->Count(); ++i) {
    auto* corps = dynamic_cast<TLandUnit*>(pool->GetItem(i));
    if (corps == nullptr || corps == first.Corps || corps->Small() ||
        corps->ControllingMajorPower() != &Power) {
      continue;
    }
    // Each corps is tested alone against the whole pool, so two listed corps may count on the same
    // division. ReformBrokenDownCorps therefore searches again after each reform.
    if (BrokenDownDivisionsPresent(session, Power, *corps)) list.push_back(corps);
  }
  Prepare(std::move(list));
}

std::vector<TUnit*> TReformForm::ReformChoices(const TLandUnit& Other) const {
  std::vector<TUnit*> list;
  const TSubCountry* country = SubCountryOf(*FirstDiv);
  if (country == nullptr) return list;
  const std::unique_ptr<TUnitStack> stack = ReformStack(*country, *FirstDiv, Other);
  for (std::int32_t i = 0; i < stack->Count(); ++i) list.push_back(stack->GetItem(i));
  return list;
}

// Lists the pool corps that A and B can rebuild, trying both orders of the pair.
std::vector<TUnit*> TReformForm::PoolCorpsFor(const TLandUnit& A, const TLandUnit& B) const {
  std::vector<TUnit*> list;
  const TUnitStack* pool = BrokenDownPool(FSession);
  for (std::int32_t i = 0; pool != nullptr && i < pool->Count(); ++i) {
    auto* corps = dynamic_cast<TLandUnit*>(pool->GetItem(i));
    // The player's own: of the first division's army.
    if (corps == nullptr || corps->Small() || !SameArmy(*corps, A)) continue;
    // The infantry or motorized division it broke into must be the one of
    // the two that is not of its own type.
    const TRecordedDivision recorded = RecordedDivision(*corps);
    // A corps without a known tag accepts either partner that fits by factors. With tag 4 the
    // other division must be infantry and German; with tag 1 it must be motorized, of either army.
    const auto isRecorded = [&](const TLandUnit& Other) {
      return !recorded.Known || (Other.UnitType() == recorded.Type &&
                                 (!recorded.Germany || German(Other)));
    };
    // The tag describes the division that is not of the corps' type, so each order tests the one
    // standing in that place: B in the first, A in the second.
    const bool fits = (BreaksDownInto(*corps, A, B) && isRecorded(B)) ||
                      (BreaksDownInto(*corps, B, A) && isRecorded(A));
    if (fits && std::find(list.begin(), list.end(), corps) == list.end()) list.push_back(corps);
  }
  return list;
}

// Tells the player and leaves the form in its cancelled state: no unit, result 2 and no OK button.
void TReformForm::NothingToReform() {
  ShowInformativeMessage(FSession, kNothingToReformId, kNothingToReform);
  ReformedUnit = nullptr;
  ModResult = 2;
  OKVisible = false;
}

// The common end of both constructors and of a change of partner. It preselects the first
// candidate and sets the result to 2, so that only OKClick turns it into 1.
void TReformForm::Prepare(std::vector<TUnit*> List) {
  PossibleUnits = std::move(List);
  if (PossibleUnits.empty()) {
    NothingToReform();
    return;
  }
  const TLandUnit* partner = Partner();
  // One disrupted or sentry division is enough for the corps to be shown that way.
  ShownDisrupted = FirstDiv->Disrupted() || (partner != nullptr && partner->Disrupted());
  ShownSentry = FirstDiv->Sentry() || (partner != nullptr && partner->Sentry());
  ReformedUnit = PossibleUnits.front();
  ModResult = 2;
  Notify();
}

// Switches to the second division as partner. If it offers nothing, the choice goes to the
// division below and the candidate list stays as it was. Production mode ignores the click, since
// there the pair follows from the chosen corps.
void TReformForm::OriginalPic2Click() {
  if (SecondDiv == nullptr || ProductionMode()) return;
  std::vector<TUnit*> list = FUnlimited ? PoolCorpsFor(*FirstDiv, *SecondDiv) : ReformChoices(*SecondDiv);
  if (list.empty()) {
    SecondSelected = false;
    SelectedDivisionLab = "Using division below";
    Notify();
    return;
  }
  SecondSelected = true;
  PossibleLab = "Possible reformed units using " + SecondDiv->ViewName() + ": ";
  SelectedDivisionLab = "Using division above";
  Prepare(std::move(list));
}

// The mirror of OriginalPic2Click: with no candidate for the third division, the choice goes back
// to the second.
void TReformForm::OriginalPic3Click() {
  if (ThirdDiv == nullptr || ProductionMode()) return;
  std::vector<TUnit*> list = FUnlimited ? PoolCorpsFor(*FirstDiv, *ThirdDiv) : ReformChoices(*ThirdDiv);
  if (list.empty()) {
    SecondSelected = true;
    SelectedDivisionLab = "Using division above";
    Notify();
    return;
  }
  SecondSelected = false;
  PossibleLab = "Possible reformed units using " + ThirdDiv->ViewName() + ": ";
  SelectedDivisionLab = "Using division below";
  Prepare(std::move(list));
}

// A unit that is not among the candidates is ignored. In production the pair shown is looked up
// again for the new corps and changes only if both divisions are found.
void TReformForm::PossibleUnitsClick(TUnit& U) {
  if (std::find(PossibleUnits.begin(), PossibleUnits.end(), &U) == PossibleUnits.end()) return;
  ReformedUnit = &U;
  if (ProductionMode()) {
    // The divisions this one reforms from.
    if (const auto* corps = dynamic_cast<const TLandUnit*>(&U)) {
      if (const TPoolDivisions divisions = BrokenDownDivisionsPresent(FSession, *FPower, *corps)) {
        FirstDiv = divisions.Same;
        SecondDiv = divisions.Other;
      }
    }
  }
  Notify();
}

void TReformForm::OKClick() {
  if (!OKVisible) return;
  ModResult = 1;
  Close();
}

void TReformForm::CancelClick() {
  if (!CancelVisible) return;
  ModResult = 2;
  Close();
}

// Puts U where D1 stands, then takes both divisions away. The order matters: location, set-up
// values and sentry state are read from the divisions before they leave their place.
void ReformUnits(Session& session, TLandUnit& D1, TLandUnit& D2, TUnit& U) {
  const bool unlimited = OptionOn(session, TOptionalRule::UnlimitedBreakdown);
  const bool sentry = D1.Sentry() || D2.Sentry();
  // The set-up group and status are this computer's set-up tray's.
  U.SetSetupGroupIndex(D1.SetupGroupIndex());
  U.SetSetupStatus(D1.SetupStatus());
  U.UndoClear_Unit();
  if (unlimited) {
    U.MoveToLocationTop(D1.GetUnitLocation());
  } else {
    U.MoveToLocation(D1.GetUnitLocation());
  }
  if (sentry && !U.Sentry()) RecordSentry(session, U, true);
  for (TLandUnit* division : {&D1, &D2}) {
    division->SetSetupGroupIndex(0);
    if (unlimited) {
      // Under unlimited breakdown the divisions are deleted from the game; otherwise they return
      // to the force pool.
      RecordUnitDeleted(session, *division);
      PlaceUnitRemoved(session, *division);
    } else {
      PlaceUnitInForcePool(session, *division);
    }
  }
  // Supply is traced here only where every computer would trace it: in a
  // game on one computer, or inside a record's effect. Online, only the
  // reforming computer runs this, and a trace of its own would part it from
  // the others; the moves noted the change on every computer alike, and the
  // next trace every computer runs takes it in.
  if (HandRecomputesSupplyAlike(session)) DetermineSupply(session);
  if (TMapStack* stack = HexStackOf(session, U)) stack->ComputeSelectableForLocalMajorPower();
}

// Reforms the power's broken-down corps one per showing of the dialog, until none has both
// divisions in the pool. Returns false when production has ended or the game is closing, so the
// caller can tell that from a normal finish.
bool ReformBrokenDownCorps(Session& session, const TMajorCountry& Power) {
  const auto stillProducing = [&session] {
    const TKROVGame* game = session.Game();
    return game != nullptr && game->Phase() == TPhase::pProduction && !session.control.ClosingGame;
  };
  while (stillProducing() && FindReformableCorps(session, Power).Corps != nullptr) {
    // The power that reforms decides while its dialog shows, whatever the
    // last showing left the local power.
    TKROVGame& game = *session.Game();
    if (game.LocalMajorPower() != &Power) {
      SetDeciderGroup(session, game.NeedToDecideMajorPowers, session.countries->Major(Power.Value));
    }
    auto form = std::make_shared<TReformForm>(session, Power);
    // The view's pointer is set only while the dialog shows; the local one keeps the form alive so
    // that its choice can be read afterwards.
    session.view.reformForm = form;
    OpenGameDialog(session, TReformForm::kDialogNumber);
    session.view.reformForm.reset();
    // The phase may have ended or the game begun closing while the dialog was open, and then
    // nothing is moved.
    if (!stillProducing()) return false;
    auto* corps = dynamic_cast<TLandUnit*>(form->ReformedUnit);
    // The divisions of the corps shown (the dialog looks them up again on
    // every choice); the pool may have changed while it showed.
    const TPoolDivisions divisions =
        corps != nullptr && corps->UnitPlace() == TUnitPlacement::upBrokenDown
            ? BrokenDownDivisionsPresent(session, Power, *corps)
            : TPoolDivisions{};
    if (!divisions) break;
    // The corps goes to the force pool rather than to the map, and its two divisions are removed.
    // ModResult is not asked: the corps shown when the dialog closes is the one reformed.
    PlaceUnitInForcePool(session, *corps);
    PlaceUnitRemoved(session, *divisions.Same);
    PlaceUnitRemoved(session, *divisions.Other);
    // A record that did not move them would bring the same corps back.
    if (corps->UnitPlace() == TUnitPlacement::upBrokenDown) break;
  }
  return stillProducing();
}

// Carries out a reform ordered for a unit on the map. A unit that is not a land unit or cannot
// reform is ignored, and a cancelled form changes nothing.
void AReformExecute(Session& session, TUnit& U) {
  auto* first = dynamic_cast<TLandUnit*>(&U);
  if (first == nullptr || !first->CanReform()) return;
  auto form = std::make_shared<TReformForm>(session, *first);
  session.view.reformForm = form;
  if (form->OKVisible) OpenGameDialog(session, TReformForm::kDialogNumber);
  session.view.reformForm.reset();
  if (form->ModResult == 2 || !form->OKVisible) return;
  TLandUnit* partner = form->Partner();
  if (partner == nullptr) return;
  const bool setup = PhaseNow(session) == TPhase::pSetup;
  if (OptionOn(session, TOptionalRule::UnlimitedBreakdown)) {
    TUnit* corps = form->ReformedUnit;
    if (corps == nullptr) return;
    ReformUnits(session, *first, *partner, *corps);
  } else {
    const TSubCountry* country = SubCountryOf(*first);
    // Drawn here, on the computer of the player who reforms; the records
    // below carry the unit drawn to the others.
    TUnit* corps = country != nullptr ? PickReformUnit(session, *country, first, partner) : nullptr;
    // Without unlimited breakdown the player confirms only the partner; the corps comes from the
    // draw, not from the candidate highlighted in the form.
    if (corps == nullptr) return;
    if (setup) {
      if (!session.brokenDownUnits) session.brokenDownUnits = std::make_unique<TBrokenDownUnits>();
      session.brokenDownUnits->Reform(first->Country(), partner->UnitType());
    }
    // Read before ReformUnits sends the divisions to the force pool; one disrupted division is
    // enough to disrupt the new corps.
    const bool disrupted = first->Disrupted() || partner->Disrupted();
    ReformUnits(session, *first, *partner, *corps);
    if (disrupted && !corps->Disrupted()) RecordOrganizationStatus(session, *corps, true);
  }
  if (!setup && session.unitStacks && session.unitStacks->UnitStackTable) {
    session.unitStacks->UnitStackTable->ComputeSelectable(false, false, TSides::sdNone);
  }
}

}  // namespace veltrana
