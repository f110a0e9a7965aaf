#pragma once
// The naval abort queue: ships that abort from a combat leave the sea area
// group by group, the lowest queue number first. For the group first in the
// queue the powers that control it choose, in the window "Select units from
// Naval Abort Queue", which of its ships move away together; record 106
// carries the choice to every computer and the naval combat abort
// digression then moves them. The queue changes only in code every computer
// runs alike (the queueing, the serving and 106's effect); the window holds
// only this computer's choice.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "countries/country_types.h"
#include "tables/sides.h"

namespace veltrana {

class Session;
class TMajorCountry;
class TUnit;
struct TRL_UAQS;

// The aborting ships join the queue, Side's first; each group takes the
// next queue number, and a group of which no ship joined takes none.
void QueueAbortingNavalUnits(Session& session, TSides Side);
// Serves the queue: unless Side is 2 the aborting ships are queued first
// (Side's first). Every computer runs it alike.
void ProcessNavalAbortQueue(Session& session, int Side);
// Record 106's effect: the unit joins the chosen abort group (the first of
// a stack empties it) and leaves the queue.
void ApplyAbortQueueStack(Session& session, const TRL_UAQS& record);
// The queue number served now, 100000 when none.
std::int32_t CurrentAbortQueueNumber(const Session& session);
// A restored game's queue: the file lists no queue, so every ship still
// aborting at sea with a queue number, and not in a side's aborting group
// waiting to be queued, is back in it, by queue number, then unit number.
void RebuildNavalAbortQueue(Session& session);

class TNavalAbortQueueSelForm {
 public:
  static constexpr const char* kCaption = "Select units from Naval Abort Queue";
  static constexpr const char* kPrompt =
      "Choose which units to move as a group.  They must all be controlled by the same major "
      "power.  Use the flags on this form to change the current major power.";
  static constexpr const char* kChooseOne =
      "You must choose at least one unit from the group of aborting naval units.";
  static constexpr const char* kOtherSide = "You may not change to a major power on the other side.";

  explicit TNavalAbortQueueSelForm(Session& session);

  // The three viewers: the group first in the queue, the units chosen, the
  // other queued units (cargo after its transport).
  std::vector<TUnit*> Current;
  std::vector<TUnit*> Chosen;
  std::vector<TUnit*> Queued;
  // What OK took: recorded when the window is freed.
  std::vector<TUnit*> AQStack;
  std::int32_t ChosenSection = -1;
  TMajorCountry* CurrentMP = nullptr;
  std::string LocationLab;
  std::string AbortQueueNumberLab;
  std::array<bool, kMajorCountryCount> FlagEnabled{};
  bool Closed = false;
  // The queue was found empty when shown: the serving empties it.
  bool QueueFoundEmpty = false;

  // Fills the viewers; false when nothing is current (the window closes).
  bool FormShow();
  void FillAbortQueueViewers();
  void UpdateFlagButtons();
  void FlagClick(TMajorCountries MajPow);
  // The rows selected in the current viewer join the group where they fit.
  void MoveToSelected(const std::vector<std::int32_t>& Rows);
  void RemoveFromSelected(const std::vector<std::int32_t>& Rows);
  void OKClick();
  bool CanClose() const;

 private:
  Session& session_;
  bool Fits(const TUnit& U) const;
  void ShowUnit(const TUnit& U);
};

}  // namespace veltrana
