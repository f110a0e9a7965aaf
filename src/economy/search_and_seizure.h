#pragma once
// Search and seizure at the end of a turn: the traded resources whose
// overseas routes cross a sea area where a major power neutral to their
// owner and at war with their receiver has a warship and the owner none.
// One record per sea area, convoy owner and recipient, built alike by every
// computer as the phase starts (from the resource routes and the units at
// sea), kept by the phase object, hashed and saved (section 43).
//
// TSearchAndSeizureForm ("Search and Seizure") lists the records for the
// deciding power; closing it is that power's Done (record 14). Executing a
// search is not part of this program: its button says so. The Qt view is
// economy/forms/search_and_seizure_view.h.

#include <cstdint>
#include <string>
#include <vector>

#include "countries/country_types.h"
#include "game/dialog_model.h"
#include "tables/small_point.h"

namespace veltrana {

class Session;
class TUnit;

struct TSearchAndSeizureRec {
  std::uint8_t SAID = 0;
  std::uint8_t ConvoyOwner = 0;  // a TMajorCountries
  std::uint8_t Recipient = 0;    // a TMajorCountries
  // The resources carried, by their index in the map's resource list (kept
  // while the list is built; a restored list has none).
  std::vector<std::int32_t> ResList;
  std::uint8_t NonOil = 0;
  std::uint8_t Oil = 0;
  std::uint8_t BuildPts = 0;
  // The major powers that decide whether to search.
  TMajorCountrySet Interceptors = 0;
  bool Searched = false;
  bool operator==(const TSearchAndSeizureRec&) const = default;
};

// Sorted by sea area, then convoy owner, then recipient.
class TSASRecordList {
 public:
  // A new record with Resource (its index, -1 for none), the counts and the
  // searching powers; the list stays sorted.
  void Add(std::uint8_t SA_ID, std::uint8_t ConvoyOwner, std::uint8_t Receiver, std::int32_t Resource,
           std::uint8_t NonOilIn, std::uint8_t OilIn, std::uint8_t BuildPtsIn,
           TMajorCountrySet InterceptorsIn);
  // The record of (sea area, owner, receiver) and its index; null and -1
  // when there is none.
  TSearchAndSeizureRec* Search(std::uint8_t SA_ID, std::uint8_t ConvoyOwner, std::uint8_t Receiver,
                               std::int32_t& Index);
  std::int32_t Count() const { return static_cast<std::int32_t>(records_.size()); }
  const TSearchAndSeizureRec& GetItem(std::int32_t Index) const {
    return records_[static_cast<std::size_t>(Index)];
  }
  TSearchAndSeizureRec& GetItemData(std::int32_t Index) { return records_[static_cast<std::size_t>(Index)]; }
  void Clear() { records_.clear(); }
  const std::vector<TSearchAndSeizureRec>& Records() const { return records_; }

 private:
  std::vector<TSearchAndSeizureRec> records_;
};

// A warship of Searcher at sea, not aboard a transport nor returning to
// base: it may search a convoy in its sea area.
bool IsSearchingWarshipOf(const TUnit& U, TMajorCountries Searcher);
// A warship at sea of the convoys' owner: it escorts them against a search.
bool IsSearchEscortAgainst(const TUnit& U, TMajorCountries Owner);

// Empties List and builds it anew from the traded resources at sea; gives
// the powers that may search some record.
TMajorCountrySet BuildSearchAndSeizureList(Session& session, TSASRecordList& List);

// The search-and-seizure phase's list: null before the phase first made
// it (and after a saved game without one was restored).
TSASRecordList* SearchAndSeizureList(Session& session);
// Makes the list (empty) when missing and gives it; null without a game.
TSASRecordList* EnsureSearchAndSeizureList(Session& session);
void FreeSearchAndSeizureList(Session& session);

namespace search_and_seizure_texts {
inline constexpr const char* kCaption = "Search and Seizure";
inline constexpr const char* kSeaAreasLab = "Potential Search and Seizure Sea Areas";
inline constexpr const char* kCenter = "Center linked map on sea area";
inline constexpr const char* kExecute = "Execute Search and Seizure";
inline constexpr const char* kNextMP = "Next Major Power";
inline constexpr const char* kOK = "OK - Done";
inline constexpr const char* kHelp = "&Help";
inline constexpr const char* kIncomplete = "The code for implementing Search and Seizure is incomplete.";
inline constexpr const char* kHeaders[5] = {"Sea Area", "Convoys", "Cargo", "Recipient", "Decider(s)"};
inline constexpr int kColumnWidths[5] = {100, 110, 160, 110, 110};
}  // namespace search_and_seizure_texts

class TSearchAndSeizureForm : public TDialogModel {
 public:
  static constexpr int kDialogNumber = 1130;
  static constexpr const char* kIncompleteId = "search_and_seizure.incomplete";

  explicit TSearchAndSeizureForm(Session& session);

  // FormShow: the grid from the phase's list, the buttons shown.
  void FormShow();
  // Rows[0] the headers, then one row per record in list order.
  std::vector<std::vector<std::string>> Rows;
  bool ExecuteVisible = false;
  bool NextMPVisible = false;
  // The record whose row was clicked (0 after showing).
  std::int32_t SelectedSeaAreaIndex = 0;
  // The hex the small map centres on; no hex until a row was clicked.
  TSmallPoint CenterHex = kNoHex;
  bool CenterLinkedMap = true;

  // A click on Row (1 to the last; others do nothing).
  void GridClick(int Row);
  void ExecuteSSButClick();
  void OKClick() { Close(); }
  void HelpButClick();

  // The cargo text of a record ("2 Non-Oil, 1 Oil, 3 BPs").
  static std::string CargoText(const TSearchAndSeizureRec& Rec);
  // The short names of its searching powers, each followed by a blank.
  static std::string DecidersText(TMajorCountrySet Interceptors);

 private:
  Session& session_;
};

}  // namespace veltrana
