#pragma once
// "Save Oil Points": in production planning, where an oil resource or a
// saved oil point that is saved instead of used is stored: a city or major
// port its major power controls, that still has room for saved oil and that
// the resource can be routed to. The production planning dialog makes it with
// CreateWithOil; when OilError is set it tells the player "There is no city
// or major port to which to move the saved oil." and does not show it,
// otherwise it shows it (ShowSaveOilDialog) and, on a result of 1, records
// the resource's saving to OilLocation. The dialog itself changes nothing of
// the game. The Qt view is economy/forms/save_oil_form_view.h.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/dialog_model.h"
#include "tables/small_point.h"
#include "world/hex_list.h"

namespace veltrana {

class Session;
class TGameRes;
class TMajorCountry;

// The hexes offered, in the order SortValue chooses: 1 by city or port
// name, 2 by country name and then city or port name, 3 by latitude (row,
// then column).
class TSavedOilHexTable : public THexList {
 public:
  explicit TSavedOilHexTable(const Session& session) : FSession(session) {}
  std::int32_t Compare(const std::byte* Item1, const std::byte* Item2) const override;
  std::uint8_t SortValue = 1;
  // The country a hex sorts under in order 2 ("Occupied France" for
  // France's hexes while Vichy France is in play).
  std::string CountryName(TSmallPoint Hex) const;

 private:
  const Session& FSession;
};

class TSaveOilForm : public TDialogModel {
 public:
  // The main window's own dialog number (outside the table's numbers).
  static constexpr int kDialogNumber = 1132;
  static constexpr const char* kCaption = "Save Oil Points";
  static constexpr const char* kNoLocation =
      "There is no city or major port to which to move the saved oil.";
  static constexpr const char* kGridHint =
      "This is a list of possible locations where the oil point can be saved.";
  static constexpr const char* kSortCaption = "Save Oil Points Locations Sort";
  static constexpr const char* kSorts[3] = {"Alphabetically by city name",
                                            "Alphabetically by country & city names",
                                            "By latitude"};
  static constexpr int kHelpEntry = 132;

  // CreateWithOil: the locations for AOilResource, saved on behalf of CurrMP
  // (its receiving power is OilCountry).
  static std::shared_ptr<TSaveOilForm> CreateWithOil(Session& session, TGameRes& AOilResource,
                                                     TMajorCountry& CurrMP);
  TSaveOilForm(Session& session, TGameRes& AOilResource, TMajorCountry& CurrMP);

  int CurrentSelection = 0;
  bool DestAssigned = false;
  int DestIndex = 0;
  int ModResult = 2;
  // Where the oil is saved; kNoHex when nowhere yet.
  TSmallPoint OilLocation = kNoHex;
  bool OilError = false;
  TMajorCountry* OilCountry = nullptr;
  TGameRes* OilResource = nullptr;
  TSavedOilHexTable PossibleHexes;

  // The grid: row 0 the headers, row I the hex's location text and the oil
  // saved there.
  int RowCount() const { return PossibleHexes.Count() + 1; }
  std::string Cell(int Col, int Row) const;
  TSmallPoint RowHex(int Row) const;
  // The sort chosen (0 to 2, the radio group's position).
  int SortIndex() const { return PossibleHexes.SortValue - 1; }
  // The hex the small map was last centred on (view state).
  TSmallPoint CenteredHex = kNoHex;
  bool CenterLinkedMap = false;

  // FormShow: the grid filled.
  void FormShow();
  void SortClick(int Index);
  void SelectRow(int Row);
  void CenterClick(bool Checked);
  void OKClick();
  void CancelClick();
  void HelpClick();
  // The closing: with 1 the chosen hex becomes OilLocation, and the result
  // stays 1 only when the resource is to change (another hex, or not
  // saving yet); the caller records the change.
  void FormClose();

 private:
  int SavedIn(TSmallPoint Hex) const;
  void FillGrid();

  Session& session_;
  TMajorCountry* FMajorPower = nullptr;
};

// Shows the dialog modally (its model on session.view.saveOilForm while it
// shows) and answers its result, 1 when the resource is to be saved at the
// form's OilLocation.
int ShowSaveOilDialog(Session& session, const std::shared_ptr<TSaveOilForm>& Form);

// The production planning's choice of where a saved oil point of Res goes,
// saved on behalf of Power: the dialog shown (or, with no location at all,
// the player told so); true with the hex in Hex when the resource is to be
// saved there.
bool ChooseSavedOilLocation(Session& session, TGameRes& Res, TMajorCountry& Power, TSmallPoint& Hex);

}  // namespace veltrana
