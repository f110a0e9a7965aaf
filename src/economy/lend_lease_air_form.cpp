/*
 * Runs the lend-lease air dialog's model, from choosing which planes are listed to writing the
 * players' requests, decisions and demands as game records. UpdateLists sorts the game's units
 * into numbered viewers by home power, and WriteLines orders them and writes one status line each.
 * A click first picks a plane that has a lend-lease source, then a plane without one from the same
 * group; that pair decides which command buttons appear. The session holds the single open form.
 * Closing it during the lend-lease set-up step can also finish that step for the side.
 */
#include "game/lend_lease_air_form.h"

#include <algorithm>

#include "countries/country_state.h"
#include "countries/governed_area.h"
#include "countries/major_country.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/player.h"
#include "game/session.h"
#include "game/phase_types.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_units.h"
#include "setup/setup_phase.h"
#include "standins/help.h"
#include "game/dialog_manager.h"
#include "ui/main_form.h"
#include "units/air_unit.h"
#include "units/unit.h"
#include "units/unit_stack.h"

namespace veltrana {

namespace {

using MC = TMajorCountries;

// Viewer numbers count from 1 in the order of these arrays, so Allied viewer 3 is France and Axis
// viewer 2 is Germany. LendLeaseGroupButtonClick and LocalControlsViewer repeat this order in
// their switches and must change with it.
constexpr std::array<MC, TLendLeaseAirForm::kViewerCount> kAlliedViewers{
    MC::mcChina, MC::mcCommonwealth, MC::mcFrance, MC::mcUnitedStates, MC::mcUSSR};
constexpr std::array<MC, 2> kAxisViewers{MC::mcItaly, MC::mcGermany};

// A range test: it relies on the air types standing together in TUnitType, from utFighter to
// utABomb.
bool AirUnit(const TUnit& U) {
  return U.UnitType() >= TUnitType::utFighter && U.UnitType() <= TUnitType::utABomb;
}

const char* StatusText(TLLStatus Status) {
  switch (Status) {
    case TLLStatus::llNone: return "";
    case TLLStatus::llAvailable: return "Avail";
    case TLLStatus::llRequested: return "Rqstd";
    case TLLStatus::llLeased: return "Leased";
    case TLLStatus::llNotAvailable: return "Unavail";
    case TLLStatus::llLent: return "Lent";
  }
  return "";
}

const char* TurnText(TTurn Turn) {
  static constexpr std::array<const char*, 6> kTurns{"Jan/Feb", "Mar/Apr", "May/Jun",
                                                     "Jul/Aug", "Sep/Oct", "Nov/Dec"};
  // A value outside the six turns gives an empty text; a negative one becomes a huge index and
  // fails the same test.
  const auto index = static_cast<std::size_t>(Turn);
  return index < kTurns.size() ? kTurns[index] : "";
}

TGovernedArea* Area(const Session& session, TCountryID ID) {
  return session.countries ? session.countries->AllCountries.GetItem(ID) : nullptr;
}

// The major power controlling the unit's home country.
const TMajorCountry* HomePower(const Session& session, const TUnit& U) {
  const TGovernedArea* home = Area(session, U.HomeCountry());
  return home != nullptr ? home->ControllingMajorPower() : nullptr;
}

bool InLendLeaseSubPhase(const Session& session) {
  const TKROVGame* game = session.Game();
  return game != nullptr && game->Phase() == TPhase::pSetup &&
         game->FSetupSubPhase == static_cast<std::uint8_t>(TSetupSubPhase::suspLendLease);
}

bool ForcePoolOrReserve(const TUnit& U) {
  return U.UnitPlace() == TUnitPlacement::upReserve ||
         U.UnitPlace() == TUnitPlacement::upForcePool;
}

}  // namespace

// Off-map places are described first, and only units in other places fall through to the map
// position. A unit in sea area 12 reads "SA 12"; one on land at row 45, column 30 reads "45, 30".
// A unit that fits neither gets an empty line.
std::string LendLeaseLine(const Session& /*session*/, TUnit& U) {
  const auto* plane = dynamic_cast<const TAirUnit*>(&U);
  switch (U.UnitPlace()) {
    case TUnitPlacement::upLendLeasePool:
      // A lender's unit in the pool that no dialogue marked yet is lent.
      if (plane != nullptr && plane->FLendLeaseStatus == TLLStatus::llNone) return "Lent";
      return plane != nullptr ? StatusText(plane->FLendLeaseStatus) : "";
    case TUnitPlacement::upForcePool: return "Force P";
    case TUnitPlacement::upFutureForcePool: return "Future FP";
    case TUnitPlacement::upReserve: return "Res. P";
    // A unit being built shows the turn stored in ProductionTurn, without a year.
    case TUnitPlacement::upProduction: return TurnText(U.ProductionTurn);
    default: break;
  }
  if (U.OnMap) {
    if (U.AtSea) return "SA " + std::to_string(U.SeaArea());
    return std::to_string(U.Row()) + ", " + std::to_string(U.Column());
  }
  return "";
}

TLendLeaseAirForm::TLendLeaseAirForm(Session& session, TSides InSide)
    : Side(InSide), ColourPower(InSide == TSides::sdAxis ? MC::mcItaly : MC::mcChina),
      session_(session) {
  const TGameControl& control = session_.control;
  // While the program is leaving the game or closing, the form is not marked as open in the
  // session.
  if (control.LeavingForNewGame || control.LeavingForRestore || control.ProgramClosing) return;
  session_.view.lendLeaseAirFormOpen = true;
}

bool TLendLeaseAirForm::ViewerVisible(int Viewer) const {
  // The Axis form has 2 viewers and the Allied form all 5. Number 0 is outside both ranges, which
  // lets ViewerOf use it for "no viewer".
  return Viewer >= 1 && Viewer <= (Side == TSides::sdAxis ? 2 : kViewerCount);
}

// Viewer must be in the range ViewerVisible accepts for this side, because it indexes the array
// without a check.
TMajorCountries TLendLeaseAirForm::ViewerPower(int Viewer) const {
  if (Side == TSides::sdAxis) return kAxisViewers[static_cast<std::size_t>(Viewer - 1)];
  return kAlliedViewers[static_cast<std::size_t>(Viewer - 1)];
}

std::vector<TMajorCountries> TLendLeaseAirForm::FlagButtons() const {
  if (Side == TSides::sdAxis) return {MC::mcItaly, MC::mcGermany};
  return {kAlliedViewers.begin(), kAlliedViewers.end()};
}

void TLendLeaseAirForm::FormShow() {
  UpdateLists();
  // During the set-up step, Done is disabled while the form is up; FormClose makes the Done
  // itself.
  if (InLendLeaseSubPhase(session_)) EnableDone(session_, false);
}

// Decides whether a unit belongs in the ordinary lists. It must be a legal air unit of a legal
// country, belong to a lend-lease group (0 means none), and not be scrapped, removed or conquered.
// The future and unit-kind filters come last.
bool TLendLeaseAirForm::Shown(const TUnit& U) const {
  if (!AirUnit(U)) return false;
  const TGovernedArea* country = Area(session_, U.Country());
  if (country == nullptr || !country->LegalCountry() || !U.Legal()) return false;
  const auto* plane = dynamic_cast<const TAirUnit*>(&U);
  if (plane == nullptr || plane->FLendLeaseGroup == 0) return false;
  const TUnitPlacement place = U.UnitPlace();
  if (place == TUnitPlacement::upScrapped || place == TUnitPlacement::upRemoved ||
      place == TUnitPlacement::upConquered) {
    return false;
  }
  const TKROVGame* game = session_.Game();
  // Future means in the future force pool or dated after the current game year: a 1942 plane in a
  // 1941 game is listed only with ShowFuture on.
  const bool future = place == TUnitPlacement::upFutureForcePool ||
                      (game != nullptr && U.Year() > game->Year());
  if (future && !ShowFuture) return false;
  return !SubtypeRestricted || VisibleUnitTypes.contains(U.UnitType());
}

int TLendLeaseAirForm::ViewerOf(const TUnit& U) const {
  const TMajorCountry* power = HomePower(session_, U);
  if (power == nullptr) return 0;
  for (int v = 1; v <= kViewerCount; ++v) {
    // The visibility test must come first, since ViewerPower may not be asked about viewers 3 to 5
    // on the Axis side. A unit whose home power has no viewer here gives 0 and is left out by
    // UpdateLists.
    if (ViewerVisible(v) && ViewerPower(v) == power->Value) return v;
  }
  return 0;
}

// Sorts each viewer's units through a temporary stack, then rebuilds Units and Lines together so
// that one index names the same unit in both. ClickedStackViewer depends on this when it turns a
// clicked line into a unit. Both ways of filling Units must end here.
void TLendLeaseAirForm::WriteLines() {
  for (int v = 0; v < kViewerCount; ++v) {
    // The viewers list their units in the set-up's order.
    TUnitStack stack;
    for (TUnit* u : Units[static_cast<std::size_t>(v)]) stack.Add(u);
    stack.SetSortType(TUnitSortTypes::usSetup);
    stack.Sort();
    auto& units = Units[static_cast<std::size_t>(v)];
    auto& lines = Lines[static_cast<std::size_t>(v)];
    units.clear();
    lines.clear();
    for (std::int32_t i = 0; i < stack.Count(); ++i) {
      TUnit* u = stack.GetItem(i);
      if (u == nullptr) continue;
      units.push_back(u);
      lines.push_back(LendLeaseLine(session_, *u));
    }
    stack.Clear();
  }
  if (RequestedUnit != nullptr) RequestedData = RequestedUnit;
}

// Fills the viewers afresh from all game units and lifts any group restriction. Without a unit
// table the lists simply end up empty.
void TLendLeaseAirForm::UpdateLists() {
  LendLeaseGroupRestricted = false;
  for (auto& units : Units) units.clear();
  if (session_.gameUnits) {
    TUnitTable& all = *session_.gameUnits;
    for (std::int32_t i = 0; i < all.Count(); ++i) {
      TUnit* u = all.GetItem(i);
      if (u == nullptr || !Shown(*u)) continue;
      if (const int v = ViewerOf(*u); v != 0) Units[static_cast<std::size_t>(v - 1)].push_back(u);
    }
  }
  WriteLines();
}

// Narrows the lists to the group of the requested unit. It does not go through Shown, so the
// future and unit-kind filters do not apply here. With no unit requested, the lists and the
// restriction flag stay as they are.
void TLendLeaseAirForm::LendLeaseGroupButtonClick() {
  if (RequestedUnit == nullptr) return;
  LendLeaseGroupRestricted = true;
  for (auto& units : Units) units.clear();
  const std::uint8_t group = RequestedUnit->FLendLeaseGroup;
  TUnitTable& all = *session_.gameUnits;
  for (std::int32_t i = 0; i < all.Count(); ++i) {
    auto* plane = dynamic_cast<TAirUnit*>(all.GetItem(i));
    if (plane == nullptr || plane->FLendLeaseGroup != group) continue;
    const TMajorCountry* power = HomePower(session_, *plane);
    if (power == nullptr) continue;
    int v = 0;
    // Italy and China share number 1, Germany and the Commonwealth number 2, because the Axis and
    // Allied forms both count their viewers from 1.
    switch (power->Value) {
      case MC::mcGermany:
      case MC::mcCommonwealth: v = 2; break;
      case MC::mcItaly:
      case MC::mcChina: v = 1; break;
      case MC::mcFrance: v = 3; break;
      case MC::mcUnitedStates: v = 4; break;
      case MC::mcUSSR: v = 5; break;
      default: break;
    }
    if (v != 0) Units[static_cast<std::size_t>(v - 1)].push_back(plane);
  }
  WriteLines();
}

void TLendLeaseAirForm::HideCommands() {
  RequestVisible = CancelRequestVisible = PermitVisible = DenyVisible = DemandVisible = false;
}

// Forgets the chosen pair, its buttons and its pictures. The unit lists, the filters and the data
// of the last units looked at are left alone.
void TLendLeaseAirForm::ClearLendLeaseSelection() {
  RequestedUnit = nullptr;
  LostUnit = nullptr;
  HideCommands();
  RequestedPictureVisible = LostPictureVisible = false;
}

bool TLendLeaseAirForm::LocalControls(TMajorCountries Power) const {
  const TMajorCountry* major = session_.countries ? session_.countries->Major(Power) : nullptr;
  return major != nullptr && major->Player != nullptr && major->Player->Local();
}

// Viewers 1 and 2 have one power on each side, so both are asked about and Side is not consulted.
bool TLendLeaseAirForm::LocalControlsViewer(int Viewer) const {
  switch (Viewer) {
    case 1: return LocalControls(MC::mcChina) || LocalControls(MC::mcItaly);
    case 2: return LocalControls(MC::mcCommonwealth) || LocalControls(MC::mcGermany);
    case 3: return LocalControls(MC::mcFrance);
    case 4: return LocalControls(MC::mcUnitedStates);
    case 5: return LocalControls(MC::mcUSSR);
    default: return false;
  }
}

// Handles both halves of the choice. A plane with a lend-lease source becomes RequestedUnit and
// drops any earlier partner; a plane without one can become LostUnit, but only when it fits the
// plane already requested. An index outside the list is ignored.
void TLendLeaseAirForm::ClickedStackViewer(int Viewer, std::int32_t Index) {
  if (Viewer < 1 || Viewer > kViewerCount || Index < 0) return;
  const auto& units = Units[static_cast<std::size_t>(Viewer - 1)];
  if (static_cast<std::size_t>(Index) >= units.size()) return;
  auto* plane = dynamic_cast<TAirUnit*>(units[static_cast<std::size_t>(Index)]);
  if (plane == nullptr) return;
  if (plane->FLendLeaseSource != 0) {
    const TUnitPlacement place = plane->UnitPlace();
    const TLLStatus status = plane->FLendLeaseStatus;
    // A plane can be requested from the lend-lease pool while available or already requested. A
    // leased one can be chosen only in the force pool, as the first half of a demand.
    const bool selectable =
        (place == TUnitPlacement::upLendLeasePool &&
         (status == TLLStatus::llAvailable || status == TLLStatus::llRequested)) ||
        (place == TUnitPlacement::upForcePool && status == TLLStatus::llLeased);
    if (!selectable) return;
    // Done before the control test, so a player who controls neither side can still look at the
    // plane's data, as long as no requested picture is up.
    if (!RequestedPictureVisible) RequestedData = plane;
    const TGovernedArea* source = Area(session_, plane->FLendLeaseSource);
    const TMajorCountry* lender = source != nullptr ? source->ControllingMajorPower() : nullptr;
    const bool controlsLender = lender != nullptr && LocalControls(lender->Value);
    // Either the viewer's power or the lender must be played on this computer. The lender needs
    // this too, because it must choose the requested plane before it can permit or deny.
    if (!LocalControlsViewer(Viewer) && !controlsLender) return;
    RequestedUnit = plane;
    RequestedData = plane;
    RequestedPictureVisible = true;
    LostUnit = nullptr;
    LostPictureVisible = false;
    HideCommands();
    const TMajorCountry* requester = HomePower(session_, *plane);
    const TMajorCountry* controller = plane->ControllingMajorPower();
    const bool controlsRequester = (controller != nullptr && LocalControls(controller->Value)) ||
                                   (requester != nullptr && LocalControls(requester->Value));
    // Status decides which of the two buttons can appear, and local control of the requesting side
    // decides whether it does. A lender alone therefore sees neither.
    if (status == TLLStatus::llAvailable) RequestVisible = controlsRequester;
    if (status == TLLStatus::llRequested) CancelRequestVisible = controlsRequester;
    // "Demand Return" waits for the lent unit of the pair to be chosen.
    return;
  }
  if (!LostPictureVisible) LentData = plane;
  // Both planes must share a group; the data shown above changes even when this test then rejects
  // the pair.
  if (RequestedUnit == nullptr || RequestedUnit->FLendLeaseGroup != plane->FLendLeaseGroup) return;
  const bool requested = RequestedUnit->FLendLeaseStatus == TLLStatus::llRequested;
  const bool lent = plane->FLendLeaseStatus == TLLStatus::llLent ||
                    (plane->UnitPlace() == TUnitPlacement::upLendLeasePool &&
                     plane->FLendLeaseStatus == TLLStatus::llNone);
  // There are two valid pairs. For a request, the lender's plane must be in the force pool or
  // reserve, ready to be given. For a demand, the plane chosen first must be there, while the
  // lender's plane counts as lent.
  if (!((requested && ForcePoolOrReserve(*plane)) || (lent && ForcePoolOrReserve(*RequestedUnit)))) {
    return;
  }
  LostUnit = plane;
  LentData = plane;
  LostPictureVisible = true;
  // The request buttons are not hidden again, so a player controlling both sides can have the
  // cancel button beside permit and deny.
  PermitVisible = DenyVisible = requested;
  DemandVisible = lent;
}

// Request true asks and false withdraws. The opposite button is shown at once and the selection is
// kept, so the player can reverse the step without choosing the plane again.
void TLendLeaseAirForm::SendRequest(bool Request) {
  if (RequestedUnit == nullptr) return;
  HideCommands();
  (Request ? CancelRequestVisible : RequestVisible) = true;
  TRL_LLRq record;
  record.Request = Request;
  record.CNum = RequestedUnit->Country();
  record.UNum = RequestedUnit->ID;
  record.CNum2 = RequestedUnit->FLendLeaseSource;
  MakeGRLRecord(session_, record, TGRLTransaction::Zero, false);
}

// Sends the lender's answer for the chosen pair. The record must be filled before
// ClearLendLeaseSelection, which sets both unit pointers to null.
void TLendLeaseAirForm::SendDecision(bool Permit) {
  if (RequestedUnit == nullptr || LostUnit == nullptr) return;
  TRL_LLDe record;
  record.Permit = Permit;
  record.CNum = RequestedUnit->Country();
  record.UNum = RequestedUnit->ID;
  record.CNum2 = RequestedUnit->FLendLeaseSource;
  record.UNum2 = LostUnit->ID;
  ClearLendLeaseSelection();
  MakeGRLRecord(session_, record, TGRLTransaction::Zero, false);
}

void TLendLeaseAirForm::DemandButtonClick() {
  // A demand names the lent unit: without it chosen nothing is sent.
  if (RequestedUnit == nullptr || LostUnit == nullptr) return;
  // Here the second country is the lent unit's own, whereas the request and decision records take
  // the requested unit's lend-lease source.
  TRL_LLDd record;
  record.CNum = RequestedUnit->Country();
  record.UNum = RequestedUnit->ID;
  record.CNum2 = LostUnit->Country();
  record.UNum2 = LostUnit->ID;
  ClearLendLeaseSelection();
  MakeGRLRecord(session_, record, TGRLTransaction::Zero, false);
}

// Unlike the unit-kind buttons, this keeps the chosen pair; only the lists are rebuilt.
void TLendLeaseAirForm::CBoxShowFutureClick(bool Checked) {
  ShowFuture = Checked;
  UpdateLists();
}

void TLendLeaseAirForm::AllButtonClick() {
  ClearLendLeaseSelection();
  SubtypeRestricted = false;
  VisibleUnitTypes.clear();
  UpdateLists();
}

// Each kind replaces the one before instead of adding to it; AllButtonClick lifts the restriction.
void TLendLeaseAirForm::Restrict(TUnitType Kind) {
  ClearLendLeaseSelection();
  SubtypeRestricted = true;
  VisibleUnitTypes = {Kind};
  UpdateLists();
}

void TLendLeaseAirForm::ShowPowerColours(TMajorCountries Power) {
  ColourPower = Power;
  session_.Shell().SelectTheme(static_cast<int>(Power));
  ClearLendLeaseSelection();
}

void TLendLeaseAirForm::LendLeaseAirHelpButClick() {
  ShowHelpMessage(session_, "DialogHelpTexts", kDialogNumber);
}

void TLendLeaseAirForm::OkDoneButClick() {
  ModResult = 1;
  FormClose();
}

void TLendLeaseAirForm::FormClose() {
  // Guards against a second close, which would otherwise reach MajorPowerDone again.
  if (closed_) return;
  closed_ = true;
  session_.view.lendLeaseAirFormOpen = false;
  // The view keeps this model alive until it has closed.
  std::shared_ptr<TLendLeaseAirForm> keep = session_.view.lendLeaseAirForm;
  // Once the session's pointer is empty, ShowLendLeaseAirDialog can open a new form.
  session_.view.lendLeaseAirForm.reset();
  if (session_.control.ProgramClosing || !InLendLeaseSubPhase(session_)) return;
  TKROVGame* game = session_.Game();
  if (game == nullptr) return;
  // While a side decides, this computer may hold no local major power (a
  // solitaire game): the Done is made by its first power of that side.
  const TMajorCountry* local = game->LocalMajorPower();
  // If the Allied form closes while the local decider is German, the loop hands the decision to
  // the first legal Allied power with a local player. SetLocalDeciderMP comes before the second
  // LocalMajorPower call, which is expected to follow it.
  if (local == nullptr || local->Side() != Side) {
    for (int mc = 0; mc < kMajorCountryCount; ++mc) {
      const TMajorCountry* power = session_.countries->Major(static_cast<MC>(mc));
      if (power != nullptr && power->LegalCountry() && power->Side() == Side &&
          power->Player != nullptr && power->Player->Local()) {
        game->SetLocalDeciderMP(power->Value);
        local = game->LocalMajorPower();
        break;
      }
    }
  }
  if (local == nullptr) return;
  const GameSetup& setup = session_.setup;
  const bool due = local->Side() == TSides::sdAllied ? !setup.AlliedLendLeaseSetupDone
                                                      : !setup.AxisLendLeaseSetupDone;
  // A side that has already finished its lend-lease set-up is not reported done twice.
  if (!due) return;
  session_.Shell().ShowPhase(false);
  MajorPowerDone(session_);
}

// Only one form can be open. It is stored in the session before the dialog is opened, and FormShow
// fills its lists first, so they are ready for the view.
void ShowLendLeaseAirDialog(Session& session, TSides Side) {
  if (session.view.lendLeaseAirForm) return;
  auto form = std::make_shared<TLendLeaseAirForm>(session, Side);
  session.view.lendLeaseAirForm = form;
  form->FormShow();
  OpenGameDialog(session, TLendLeaseAirForm::kDialogNumber);
}

void ALendLeaseAirUnitsExecute(Session& session) {
  if (GameBusy(session)) return;
  OfferLendLeaseAirDialog(session);
}

// Opens the dialog for the side of the local major power and does nothing without one. The Axis
// side also needs 1940 or later and Italy as a legal country: in 1939 a German player gets no
// dialog, while an Allied one does. The session must already have a game.
void OfferLendLeaseAirDialog(Session& session) {
  if (session.view.lendLeaseAirForm) return;
  if (session.setup.scenario == TScenarioType::scBarbarossa) return;
  const TKROVGame* game = session.Game();
  const TMajorCountry* local = game->LocalMajorPower();
  if (local == nullptr) return;
  if (local->Side() == TSides::sdAxis) {
    const TMajorCountry* italy = session.countries->Major(MC::mcItaly);
    if (game->Year() < 1940 || italy == nullptr || !italy->LegalCountry()) return;
  }
  ShowLendLeaseAirDialog(session, local->Side());
}

void RefreshLendLeaseAirForm(Session& session) {
  if (const auto form = session.view.lendLeaseAirForm) {
    // UpdateLists would lift the group restriction, so a restricted form goes through the group
    // button's path instead. Changed runs after the lists, so the view draws the new ones.
    if (form->LendLeaseGroupRestricted) {
      form->LendLeaseGroupButtonClick();
    } else {
      form->UpdateLists();
    }
    if (form->Changed) form->Changed();
  }
  session.Views().RefreshLendLeaseAir();
}

}  // namespace veltrana
