/*
 * Runs the dialog that puts leftover build points on the map, or picks one hex for a planned
 * resource. The constructor builds the list of hexes once; after that, selecting, saving and
 * collecting work on a row of that list and end in a refresh that sets the buttons and notifies
 * the view. The number of points left lives in the form, while the points held by a hex are read
 * from the map's stack each time, so a save or collect has to reach the map before the counts are
 * read again. Saving the game is disabled from construction until Destroy.
 */
#include "economy/save_build_form.h"

#include <algorithm>
#include <cstddef>

#include "countries/country_state.h"
#include "countries/governed_area.h"
#include "countries/major_country.h"
#include "game/build_counters.h"
#include "economy/resource_routes.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "platform/view_notifications.h"
#include "units/unit_location_text.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_factory_supply.h"
#include "standins/help.h"
#include "game/dialog_manager.h"
#include "game/main_form_services.h"
#include "game/questions.h"
#include "ui/save_commands.h"
#include "units/map_stack.h"
#include "units/recording_procedures.h"
#include "units/unit.h"
#include "units/unit_placement_points.h"
#include "world/game_res.h"
#include "world/hex_list.h"
#include "world/map.h"

namespace veltrana {

namespace {

namespace save_build_ids {
// These are message identifiers, not values: kNoHex here is a string, while the unqualified kNoHex
// below is the hex meaning none, and the form's own constants of similar names hold the message
// texts.
constexpr std::string_view kNoHex = "save_build.no_hex";
constexpr std::string_view kSelectFirst = "save_build.select_first";
constexpr std::string_view kNoValidHex = "save_build.no_valid_hex";
constexpr std::string_view kUnsaved = "save_build.unsaved_points";
}  // namespace save_build_ids

// The first build-points counter of the hex's stack.
TUnit* BuildPointsCounterIn(TSmallPoint Hex) {
  const TMapStack* stack = TMap::MapStack(Hex.x, Hex.y);
  return stack != nullptr ? stack->BuildPointsUnit() : nullptr;
}

// The records name the power they are made for.
void RecordFor(Session& session, const TMajorCountry* M) {
  if (M != nullptr) session.GRL().GRLBy = static_cast<std::uint8_t>(M->Value);
}

}  // namespace

void AddBuildPointInHex(Session& session, TMajorCountry& M, TSmallPoint Hex) {
  RecordFor(session, &M);
  // A counter with zero points is not topped up; the hex then gets a new counter, just as if it
  // had none.
  if (TUnit* counter = BuildPointsCounterIn(Hex); counter != nullptr && counter->Points() >= 1) {
    ChangeUnitPointsInPlace(session, true, *counter, 1);
    return;
  }
  TUnit* created = CreateBuildPointsUnit(session, M.ID, 1);
  if (created == nullptr) return;
  // The new counter's point is its own: the move puts it on the hex
  // without counting it a second time.
  struct FlagScope {
    // The destructor clears the flag on every way out of the function, an exception included, so
    // later moves are not taken for the placing of a saved point. It sets false rather than
    // restoring an earlier value.
    bool& flag;
    ~FlagScope() { flag = false; }
  } scope{session.control.SavingPointsFlag};
  session.control.SavingPointsFlag = true;
  created->MoveAUnitTo(MapLocationFull(Hex));
}

void RemoveBuildPointInHex(Session& session, TGovernedArea& C, TSmallPoint Hex) {
  const TMajorCountry* power = dynamic_cast<TMajorCountry*>(&C);
  // When C is itself a major power the cast succeeds and it is named in the record; otherwise its
  // controlling power is. If neither exists, GRLBy keeps its former value.
  RecordFor(session, power != nullptr ? power : C.ControllingMajorPower());
  if (TUnit* counter = BuildPointsCounterIn(Hex)) ChangeUnitPointsInPlace(session, false, *counter, 1);
}

// --- The dialog --------------------------------------------------------------------

TSaveBuildForm::TSaveBuildForm(Session& session) : session_(session) {
  const TKROVGame* game = session_.Game();
  const TMajorCountry* local = game != nullptr ? game->LocalMajorPower() : nullptr;
  if (local != nullptr) {
    BuildPointsAvailable = session_.buildCounters[static_cast<std::size_t>(local->Value)].SavedBPs;
  }
  Caption = CurrCountryCaption(session_, kCaption);
  EnableSave(session_, false);
  FindPossibleHexes();
}

// BuildPointsAvailable stays 0 in this mode, since the choice spends nothing here. With no hex to
// offer the form closes itself at once, ModResult being 2.
TSaveBuildForm::TSaveBuildForm(Session& session, TGameRes& Planned)
    : session_(session), FPlanned(&Planned) {
  Caption = CurrCountryCaption(session_, kCaption);
  EnableSave(session_, false);
  FindPossibleHexes();
  if (NothingToOffer()) Close();
}

void TSaveBuildForm::FindPossibleHexes() {
  PossibleHexes.clear();
  const TKROVGame* game = session_.Game();
  TMajorCountry* local = game != nullptr ? game->LocalMajorPower() : nullptr;
  if (local == nullptr || !session_.map) return;
  const TMap& map = *session_.map;
  // Two conditions have to hold for a hex: its home country is the one the local power draws
  // supply from, and the local power controls it. For China, control by the Communist Chinese
  // counts as well.
  const TGovernedArea* supplyHome = local->HomeCountrySupply();
  const bool china = local->Value == TMajorCountries::mcChina;
  const TGovernedArea* communists =
      session_.countries ? session_.countries->Named(TNamedCountry::ncCommunistChina) : nullptr;
  TSavedPointsHexList found(map);
  const auto consider = [&](TSmallPoint hex) {
    // A hex already listed is skipped, so no location can take up two rows.
    if (found.SearchHex(hex)) return;
    if (map.GetHexHomeCountryOrTerritoryCommonwealth(hex.x, hex.y) != supplyHome) return;
    const bool controlled = map.GetHexControlMajorCountry(hex.x, hex.y) == local ||
                            (china && communists != nullptr &&
                             map.GetHexControl(hex.x, hex.y) == communists);
    if (controlled) found.AddHex(hex);
  };
  const TSiteList& cities = map.CityList();
  for (std::int32_t i = 0; i < cities.Count(); ++i) consider(cities.GetItem(i)->Location);
  const TSiteList& ports = map.PortList();
  for (std::int32_t i = 0; i < ports.Count(); ++i) {
    const TSmallPoint hex = ports.GetItem(i)->Location;
    // A port in a city hex was already considered in the loop over cities, so only ports without a
    // city are tried here.
    if (map.GetCity(hex.x, hex.y) == TCityTypes::cyNone) consider(hex);
  }
  for (std::int32_t i = 0; i < found.Count(); ++i) PossibleHexes.push_back(found.GetItemData(i));
  if (FPlanned != nullptr) {
    // Only the hexes the planned resource's point can be routed to.
    std::erase_if(PossibleHexes, [this](TSmallPoint hex) {
      return !FindRoute(session_, FPlanned, FPlanned->Location, hex, false, false, true, 3,
                        TRouteTarget::rtNowhere);
    });
  }
  if (PossibleHexes.empty()) {
    ModResult = 2;
    return;
  }
  // Rows count from 1 because grid row 0 holds the headers; 0 means nothing is selected.
  CurrentSelection = 1;
}

int TSaveBuildForm::PointsIn(TSmallPoint Hex) const {
  const TMapStack* stack = TMap::MapStack(Hex.x, Hex.y);
  return stack != nullptr ? stack->BuildPoints() : 0;
}

int TSaveBuildForm::RoomIn(TSmallPoint Hex) const {
  return session_.map ? session_.map->PossiblePointsInHex(Hex.x, Hex.y) : 0;
}

std::string TSaveBuildForm::Cell(int Col, int Row) const {
  if (Row == 0) return Col == 0 ? "Location" : "Build Points";
  if (Row < 1 || Row > static_cast<int>(PossibleHexes.size())) return {};
  const TSmallPoint hex = PossibleHexes[static_cast<std::size_t>(Row - 1)];
  return Col == 0 ? HexLocationText(hex) : std::to_string(PointsIn(hex));
}

TSmallPoint TSaveBuildForm::SelectedHex() const {
  if (CurrentSelection < 1 || CurrentSelection > static_cast<int>(PossibleHexes.size())) {
    return kNoHex;
  }
  return PossibleHexes[static_cast<std::size_t>(CurrentSelection - 1)];
}

// Works out both buttons and the savable count afresh from the selection and the map. They are
// cleared first, so the early returns leave them off.
void TSaveBuildForm::RefreshCounts() {
  SaveEnabled = false;
  CollectEnabled = false;
  CanSaveInSelected = 0;
  if (PossibleHexes.empty()) {
    ShowInformativeMessage(session_, save_build_ids::kNoHex, kNoHexText);
    Notify();
    return;
  }
  const TSmallPoint hex = SelectedHex();
  if (hex == kNoHex) {
    ShowInformativeMessage(session_, save_build_ids::kSelectFirst, kSelectFirst);
    Notify();
    return;
  }
  const int room = RoomIn(hex);
  const int held = PointsIn(hex);
  // In choose-a-hex mode the button chooses: the hex needs room only.
  SaveEnabled = (ChoosingHex() || BuildPointsAvailable > 0) && held < room;
  CollectEnabled = !ChoosingHex() && held != 0;
  // With 5 points available, room for 4 and 1 held, 3 more can be saved. The outer max keeps the
  // result at 0 when a hex already holds more than its room.
  CanSaveInSelected = std::max(0, std::min(BuildPointsAvailable, room - held));
  Notify();
}

void TSaveBuildForm::CenterOn(TSmallPoint Hex) {
  if (Hex == kNoHex) return;
  CenteredHex = Hex;
  Notify();
}

void TSaveBuildForm::FormShow() {
  RefreshCounts();
  ModResult = 2;
}

// Both buttons go off before anything else, and the conditions are tested again below, so a click
// that no longer applies only refreshes the counts. In choose-a-hex mode the click ends the dialog
// without touching the map.
void TSaveBuildForm::SaveClick() {
  SaveEnabled = false;
  CollectEnabled = false;
  const TSmallPoint hex = SelectedHex();
  if (hex == kNoHex) return;
  if (ChoosingHex()) {
    ChosenHex = hex;
    ModResult = 1;
    Close();
    return;
  }
  const TKROVGame* game = session_.Game();
  TMajorCountry* local = game != nullptr ? game->LocalMajorPower() : nullptr;
  if (local == nullptr || BuildPointsAvailable <= 0 || PointsIn(hex) >= RoomIn(hex)) {
    RefreshCounts();
    return;
  }
  --BuildPointsAvailable;
  AddBuildPointInHex(session_, *local, hex);
  // The selection moves on only when this hex has just become full and points are left; otherwise
  // the same row stays selected for the next click.
  if (BuildPointsAvailable > 0 && PointsIn(hex) >= RoomIn(hex)) {
    // The next hex with room, from the row after this one round to it.
    const int rows = static_cast<int>(PossibleHexes.size());
    int row = CurrentSelection;
    for (int tried = 1; tried < rows; ++tried) {
      // Wraps past the last row: with 3 rows and row 2 full, row 3 is tried and then row 1. The
      // loop makes rows - 1 tries, so the full row itself is not visited again.
      row = row % rows + 1;
      const TSmallPoint next = PossibleHexes[static_cast<std::size_t>(row - 1)];
      if (PointsIn(next) < RoomIn(next)) {
        CurrentSelection = row;
        CenterOn(next);
        RefreshCounts();
        return;
      }
    }
    ShowInformativeMessage(session_, save_build_ids::kNoValidHex, kNoValidHex);
    Notify();
    return;
  }
  RefreshCounts();
}

void TSaveBuildForm::CollectClick() {
  SaveEnabled = false;
  CollectEnabled = false;
  const TSmallPoint hex = SelectedHex();
  const TKROVGame* game = session_.Game();
  TMajorCountry* local = game != nullptr ? game->LocalMajorPower() : nullptr;
  // An empty hex is refused here, so the count of available points cannot grow without a point
  // being taken off the map.
  if (ChoosingHex() || hex == kNoHex || local == nullptr || PointsIn(hex) == 0) {
    RefreshCounts();
    return;
  }
  ++BuildPointsAvailable;
  RemoveBuildPointInHex(session_, *local, hex);
  RefreshCounts();
}

void TSaveBuildForm::SelectRow(int Row) {
  if (Row < 1 || Row > static_cast<int>(PossibleHexes.size())) return;
  CurrentSelection = Row;
  CenterOn(SelectedHex());
  RefreshCounts();
}

void TSaveBuildForm::CenterClick(bool Checked) {
  CenterLinkedMap = Checked;
  CenterOn(SelectedHex());
}

bool TSaveBuildForm::CloseQuery() {
  const TKROVGame* game = session_.Game();
  // The question is asked only during production with points left over. Choose-a-hex mode has 0
  // available and so closes without it, as does a game that is being closed.
  if (session_.control.ClosingGame || game == nullptr || game->Phase() != TPhase::pProduction ||
      BuildPointsAvailable == 0) {
    return true;
  }
  const std::string text = "You still have " + std::to_string(BuildPointsAvailable) +
                           " unsaved build " + (BuildPointsAvailable == 1 ? "point" : "points") +
                           ".  Continue anyway?";
  return AskNoYes(session_, save_build_ids::kUnsaved, text);
}

void TSaveBuildForm::OKClick() {
  if (!CloseQuery()) return;
  ModResult = 1;
  Close();
}

void TSaveBuildForm::HelpClick() {
  ShowHelpMessage(session_, "DialogHelpTexts", kHelpEntry);
}

void TSaveBuildForm::Destroy() {
  // Guards against a second call, which would otherwise record the end of placing twice.
  if (FDestroyed) return;
  FDestroyed = true;
  // No record is made while the game is closing or when there is none, but saving is enabled again
  // in either case.
  if (session_.Game() != nullptr && !session_.control.ClosingGame) {
    TRL_BPsL record;
    MakeGRLRecord(session_, record, TGRLTransaction::New, false);
  }
  EnableSave(session_, true);
}

int OpenSaveBuildDialog(Session& session) {
  // The form is stored in the session before the dialog opens, because the opening call is given
  // only the dialog's number.
  session.view.saveBuildForm = std::make_shared<TSaveBuildForm>(session);
  return OpenGameDialog(session, TSaveBuildForm::kDialogNumber);
}

bool ChooseSavedBuildPointLocation(Session& session, TGameRes& Planned, TSmallPoint& Hex) {
  Hex = kNoHex;
  auto form = std::make_shared<TSaveBuildForm>(session, Planned);
  session.view.saveBuildForm = form;
  OpenGameDialog(session, TSaveBuildForm::kDialogNumber);
  // The session lets go of the form here, while the local shared pointer keeps it alive so that
  // its result and chosen hex can still be read. On a cancel Hex stays kNoHex.
  session.view.saveBuildForm.reset();
  if (form->ModResult != 1) return false;
  Hex = form->ChosenHex;
  return Hex != kNoHex;
}

}  // namespace veltrana
