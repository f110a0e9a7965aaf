/*
 * Finds the cities and ports that can store one resource's oil, lets the player sort and pick
 * among them, and hands the chosen hex back. The constructor filters the hexes once; showing and
 * sorting only arrange them and place the selection. OKClick runs FormClose, which settles
 * OilLocation and ModResult, where 1 means a change to record and 2 means none.
 * ChooseSavedOilLocation drives the whole run and leaves the resource itself unchanged, so its
 * caller must record the saving.
 */
#include "economy/save_oil_form.h"

#include <algorithm>
#include <cstddef>
#include <locale>

#include "countries/country_state.h"
#include "countries/governed_area.h"
#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "countries/sub_country.h"
#include "economy/resource_routes.h"
#include "game/session.h"
#include "units/unit_location_text.h"
#include "standins/help.h"
#include "game/questions.h"
#include "game/dialog_manager.h"
#include "world/game_res.h"
#include "world/map.h"

namespace veltrana {

namespace {

bool VichyFranceLegal(const CountryState& countries) {
  const TMajorCountry* vichy = countries.Major(TMajorCountries::mcVichyFrance);
  return vichy != nullptr && vichy->LegalCountry();
}

// Names compare as the player's language orders them.
int CompareNames(const std::string& A, const std::string& B) {
  const auto& collate = std::use_facet<std::collate<char>>(std::locale());
  return collate.compare(A.data(), A.data() + A.size(), B.data(), B.data() + B.size());
}

int Sign(int Value) { return Value < 0 ? -1 : (Value > 0 ? 1 : 0); }

}  // namespace

// --- The sorted hexes --------------------------------------------------------------

std::string TSavedOilHexTable::CountryName(TSmallPoint Hex) const {
  if (!FSession.map || !FSession.countries) return {};
  const CountryState& countries = *FSession.countries;
  const TGovernedArea* country = FSession.map->GetHexCountry(Hex.x, Hex.y);
  if (country == nullptr) return {};
  const TSubCountry* sub = country->AsSubCountry();
  // Contested areas, and Vichy France while it is not legal, go by their home country's name; an
  // area without a home keeps its own.
  if ((sub != nullptr && sub->Contested) ||
      (countries.Is(country, TMajorCountries::mcVichyFrance) && !VichyFranceLegal(countries))) {
    if (const TGovernedArea* home = country->HomeCountry()) country = home;
  }
  // Tested after the swap to the home country, so a contested area whose home is France also reads
  // "Occupied France" while Vichy France is legal.
  if (countries.Is(country, TMajorCountries::mcFrance) && VichyFranceLegal(countries)) {
    return "Occupied France";
  }
  return country->Name();
}

// Answers 0 only for one and the same hex: two cities of equal name are still told apart by row
// and then column.
std::int32_t TSavedOilHexTable::Compare(const std::byte* Item1, const std::byte* Item2) const {
  const TSmallPoint a = ItemOf(Item1);
  const TSmallPoint b = ItemOf(Item2);
  if (a == b) return 0;
  const auto byName = [this, a, b]() {
    if (!FSession.map) return 0;
    return Sign(CompareNames(FSession.map->GetCityPortNameProper(a.x, a.y),
                             FSession.map->GetCityPortNameProper(b.x, b.y)));
  };
  int order = 0;
  switch (SortValue) {
    case 2:
      order = Sign(CompareNames(CountryName(a), CountryName(b)));
      if (order == 0) order = byName();
      break;
    case 3:
      order = a.y != b.y ? Sign(a.y - b.y) : Sign(a.x - b.x);
      break;
    default:
      order = byName();
      break;
  }
  // Equal names keep a fixed order: the hexes' own.
  if (order == 0) order = a.y != b.y ? Sign(a.y - b.y) : Sign(a.x - b.x);
  return order;
}

// --- The dialog --------------------------------------------------------------------

std::shared_ptr<TSaveOilForm> TSaveOilForm::CreateWithOil(Session& session, TGameRes& AOilResource,
                                                          TMajorCountry& CurrMP) {
  return std::make_shared<TSaveOilForm>(session, AOilResource, CurrMP);
}

// Keeps the session by reference and the resource and power as pointers, so they must outlive the
// form. OilError ends up true when there is no map or no hex passes the tests.
TSaveOilForm::TSaveOilForm(Session& session, TGameRes& AOilResource, TMajorCountry& CurrMP)
    : OilCountry(AOilResource.Curr_Country()),
      OilResource(&AOilResource),
      PossibleHexes(session),
      session_(session),
      FMajorPower(&CurrMP) {
  if (AOilResource.ClassKind() == TSiteClass::OilPointResource &&
      AOilResource.FDestination != kNoHex) {
    DestAssigned = true;
    OilLocation = AOilResource.FDestination;
  }
  if (!session_.map) {
    OilError = true;
    return;
  }
  const TMap& map = *session_.map;
  const auto consider = [&](TSmallPoint hex) {
    // A hex with both a city and a port is met in both loops; the search keeps it from being added
    // twice.
    if (map.GetHexControlMajorCountryHex(hex) != FMajorPower || PossibleHexes.SearchHex(hex)) return;
    // With room for 1 point and 1 saved, the hex is refused, as 1 >= 1. If that point is this
    // resource's own, SavedIn gives 0 and the hex stays on offer.
    if (SavedIn(hex) >= map.PossiblePointsInHex(hex.x, hex.y)) return;
    if (!FindRoute(session_, OilResource, OilResource->Location, hex, false, false, true, 3,
                   TRouteTarget::rtNowhere)) {
      return;
    }
    PossibleHexes.AddHex(hex);
  };
  const TSiteList& cities = map.CityList();
  for (std::int32_t i = 0; i < cities.Count(); ++i) consider(cities.GetItem(i)->Location);
  const TSiteList& ports = map.PortList();
  for (std::int32_t i = 0; i < ports.Count(); ++i) consider(ports.GetItem(i)->Location);
  if (PossibleHexes.Count() == 0) {
    OilError = true;
  } else {
    ModResult = 2;
  }
}

int TSaveOilForm::SavedIn(TSmallPoint Hex) const {
  if (!session_.map) return 0;
  int saved = session_.map->FResourceList.OilSavedInHex(Hex);
  // The resource's own saved oil does not count against it.
  const TGameRes& own = *OilResource;
  const TSiteClass kind = own.ClassKind();
  const bool oil = kind == TSiteClass::OilResource || kind == TSiteClass::SynthOilResource ||
                   kind == TSiteClass::OilPointResource;
  // Taken off only where the resource is already saving to this very hex, and not below zero.
  if (oil && own.FAction == TResourceAction::raSave && own.FDestination == Hex && saved > 0) --saved;
  return saved;
}

// Grid rows count from 1 below the header, list items from 0. The header and rows out of range
// give kNoHex, which callers test for.
TSmallPoint TSaveOilForm::RowHex(int Row) const {
  if (Row < 1 || Row > PossibleHexes.Count()) return kNoHex;
  return PossibleHexes.GetItemData(Row - 1);
}

std::string TSaveOilForm::Cell(int Col, int Row) const {
  if (Row == 0) return Col == 0 ? "Location" : "Oil Points";
  const TSmallPoint hex = RowHex(Row);
  if (hex == kNoHex) return {};
  return Col == 0 ? HexLocationText(hex) : std::to_string(SavedIn(hex));
}

void TSaveOilForm::FillGrid() {
  DestIndex = 0;
  if (DestAssigned) {
    for (int row = 1; row <= PossibleHexes.Count(); ++row) {
      if (RowHex(row) == OilLocation) DestIndex = row;
    }
  }
  // A destination missing from the list leaves DestIndex at 0 and selects the first row. Sorting
  // ends here too, so it also returns the selection to the destination or the first row.
  CurrentSelection = DestIndex != 0 ? DestIndex : 1;
  OilError = false;
  Notify();
}

void TSaveOilForm::FormShow() { FillGrid(); }

void TSaveOilForm::SortClick(int Index) {
  if (Index < 0 || Index > 2) return;
  // The list sorts its hexes as they are added: it is made again in the
  // new order.
  std::vector<TSmallPoint> hexes;
  for (std::int32_t i = 0; i < PossibleHexes.Count(); ++i) hexes.push_back(PossibleHexes.GetItemData(i));
  PossibleHexes.Clear();
  // Set while the list is empty, so that the hexes are compared under one order only. Index 0
  // gives order 1, Index 2 gives order 3.
  PossibleHexes.SortValue = static_cast<std::uint8_t>(Index + 1);
  for (const TSmallPoint hex : hexes) PossibleHexes.AddHex(hex);
  FillGrid();
}

void TSaveOilForm::SelectRow(int Row) {
  if (Row < 1 || Row > PossibleHexes.Count()) return;
  CurrentSelection = Row;
  CenteredHex = RowHex(Row);
  Notify();
}

void TSaveOilForm::CenterClick(bool Checked) {
  CenterLinkedMap = Checked;
  const TSmallPoint hex = RowHex(CurrentSelection);
  if (hex != kNoHex) CenteredHex = hex;
  Notify();
}

void TSaveOilForm::OKClick() {
  // FormClose acts only on a result of 1 and may turn it into 2, so the result is set before it
  // and the dialog closes after it.
  ModResult = 1;
  FormClose();
  Close();
}

void TSaveOilForm::CancelClick() {
  ModResult = 2;
  Close();
}

void TSaveOilForm::HelpClick() { ShowHelpMessage(session_, "DialogHelpTexts", kHelpEntry); }

void TSaveOilForm::FormClose() {
  if (ModResult != 1) return;
  const TSmallPoint chosen = RowHex(CurrentSelection);
  if (chosen == kNoHex) {
    ModResult = 2;
    return;
  }
  // Compared before OilLocation is overwritten; afterwards the two would be equal. Confirming the
  // hex a saving resource already uses ends as 2.
  const bool changes = chosen != OilLocation || OilResource->FAction != TResourceAction::raSave;
  OilLocation = chosen;
  ModResult = changes ? 1 : 2;
}

int ShowSaveOilDialog(Session& session, const std::shared_ptr<TSaveOilForm>& Form) {
  if (!Form || Form->OilError) return 2;
  session.view.saveOilForm = Form;
  Form->FormShow();
  // Clears the session's pointer on every way out, while the caller's Form keeps the model alive
  // for reading its result.
  struct Release {
    Session& session;
    ~Release() { session.view.saveOilForm.reset(); }
  } release{session};
  const int shown = OpenGameDialog(session, TSaveOilForm::kDialogNumber);
  // The view's answer when the model was not closed by its buttons (the
  // close box): nothing changes.
  if (!Form->Closed()) return 2;
  (void)shown;
  return Form->ModResult;
}

bool ChooseSavedOilLocation(Session& session, TGameRes& Res, TMajorCountry& Power, TSmallPoint& Hex) {
  Hex = kNoHex;
  const std::shared_ptr<TSaveOilForm> form = TSaveOilForm::CreateWithOil(session, Res, Power);
  if (form->OilError) {
    ShowInformativeMessage(session, "saveoil.no_location", TSaveOilForm::kNoLocation);
    return false;
  }
  if (ShowSaveOilDialog(session, form) != 1) return false;
  Hex = form->OilLocation;
  return Hex != kNoHex;
}

}  // namespace veltrana
