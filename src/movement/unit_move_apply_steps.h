#pragma once
// The working state of one application of the unit move record and its
// steps: the per-unit placement by digression or phase and the shared
// sub-steps. Internal to unit_move_apply*.cpp.

#include <array>
#include <cstdint>
#include <vector>

#include "countries/country_types.h"
#include "game/phase_types.h"
#include "recordlog/records_unit_move.h"
#include "units/unit_location.h"
#include "units/unit_vocabulary.h"

namespace veltrana {

class Session;
class TKROVGame;
class TMajorCountry;
class TUnit;

struct TUnitMoveApplication {
  TUnitMoveApplication(Session& S, TKROVGame& G, const TRL_UMov& R)
      : session(S), game(G), record(R) {}

  Session& session;
  TKROVGame& game;
  const TRL_UMov& record;
  TPhase phase = TPhase::pNone;
  TAirSubPhase airSubPhase = TAirSubPhase::AspNone;
  bool digressing = false;
  std::uint8_t digression = 0;

  TUnitLocation fromLoc;
  TUnitLocation toLoc;
  TUnitLocationFull from;
  TUnitLocationFull to;
  // The first unit's location before the move.
  TUnitLocationFull firstUnitFrom;
  // Field 2 as this application sees it: cleared when the move turns out to
  // be one that cannot be taken back.
  bool undoable = false;
  bool noUndo = false;
  bool placing = false;

  // Kinds moved.
  bool landMoved = false;
  bool navalMoved = false;
  bool airMoved = false;
  bool fortListed = false;
  // A unit of this computer's major power moved: the views follow it.
  bool localUnitMoved = false;
  // The move used up what the phase allows: the deciders and selectable
  // units are worked out again.
  bool movedFlag = false;
  bool navalUndoNote = false;
  // The USSR moves into Eastern Poland or the Baltic states.
  bool occupyEasternPoland = false;
  bool occupyBalticStates = false;

  // The Japan-United States trade at the start: an agreement, and neither
  // power defaulting on it.
  bool tradeAgreement = false;
  bool tradeNotDefaulting = true;
  bool tradeConvoyMoved = false;

  // The naval move number this record gave each major power (0 none), and
  // the convoy number a neutral power's move keeps pending.
  std::array<std::uint8_t, kMajorCountryCount> navalMoveNumber{};
  std::array<std::uint8_t, kMajorCountryCount> pendingConvoyNumber{};

  std::vector<TUnit*> units;
  TUnit* lastUnit = nullptr;
  // The unit interned on arrival during the set-up, which goes no further.
  TUnit* internedUnit = nullptr;
};

// --- Placement (unit_move_placement.cpp) ------------------------------------------
// Places one unit by the digression in progress or by the phase. False ends
// the application (a phase where the move is not expected).
bool PlaceByDigression(TUnitMoveApplication& A, TUnit& U, const TGRLUnitItem& Item, bool First);
bool PlaceByPhase(TUnitMoveApplication& A, TUnit& U, const TGRLUnitItem& Item, bool First);

// The unit goes to the top of the destination.
void MoveToDestination(TUnitMoveApplication& A, TUnit& U);
void Disorganise(TUnit& U);
// One activity of the kind (0 air missions, 1 naval, 2 rail, 3 land) used by
// the unit's major power when its limit is not unlimited.
void UseActivity(TUnitMoveApplication& A, const TUnit& U, std::uint8_t Kind,
                 std::uint8_t Amount);
// Movement points used, cut to what the unit's field holds.
void SetMovementUsed(TUnit& U, int Value);
// The unit's whole allowance is used.
void UseAllMovement(TUnit& U);

}  // namespace veltrana
