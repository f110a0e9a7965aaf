#include "units/unit_placement_points.h"

#include "game/session.h"
#include "units/unit_locations.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_units.h"
#include "units/unit.h"
#include "units/unit_stacks.h"

namespace veltrana {

namespace {

void RecordPoints(Session& session, bool Add, const TUnit& U, std::uint8_t Points,
                  const TUnitLocation& Where, bool Forced) {
  TRL_ChPt record;
  record.Oil = Add;
  // Set while a build-points counter whose points are counted already is
  // put down (the save build points dialog).
  record.Flag = session.control.SavingPointsFlag;
  record.UNum = static_cast<std::uint16_t>(U.ID);
  record.Loc = Where;
  record.Points = Points;
  MakeGRLRecord(session, record, TGRLTransaction::New, Forced);
}

// The points move by the originator's line alone: a computer applying a
// received record leaves them to the line that came with it (one made here
// would move them twice and go back), so the originator always sends it.
bool OriginatorOfPoints(Session& session) {
  return session.GRL().ReceivedGRLDepth == 0;
}

// The points a counter holds in its hex: one synthetic-oil resource for a
// plant, its points for a points counter; none for other units.
bool HoldsPoints(const TUnit& U, std::uint8_t& Points) {
  switch (U.UnitType()) {
    case TUnitType::utSynthOil:
      Points = 1;
      return true;
    case TUnitType::utOilPoints:
    case TUnitType::utBuildPoints:
      Points = U.Points();
      return true;
    default:
      return false;
  }
}

void ChangeHeldPoints(Session& session, bool Add, const TUnit& U) {
  std::uint8_t points = 0;
  if (!HoldsPoints(U, points)) return;
  // Build points are counted where the counter stands; oil and plants where
  // its move began.
  if (U.UnitType() == TUnitType::utBuildPoints) {
    ChangeUnitPointsInPlace(session, Add, U, points);
  } else {
    ChangeUnitPoints(session, Add, U, points);
  }
}

}  // namespace

void ChangeUnitPoints(Session& session, bool Add, const TUnit& U, std::uint8_t Points) {
  if (!OriginatorOfPoints(session)) return;
  TSendGRLScope sending(session, true);
  TUnitLocation where = U.GetUnitLocation();
  const TUnitStacks* stacks = session.unitStacks.get();
  if (U.OnTheMove && stacks != nullptr && stacks->MovingStack) {
    const TUnitLocationFull& pickUp = stacks->MovingStack->PickUpPoint;
    where = {pickUp.UnitPlace, pickUp.Column, pickUp.Row, pickUp.ProdTurn};
  }
  RecordPoints(session, Add, U, Points, where, true);
}

void ChangeUnitPointsInPlace(Session& session, bool Add, const TUnit& U, std::uint8_t Points) {
  if (!OriginatorOfPoints(session)) return;
  TSendGRLScope sending(session, true);
  RecordPoints(session, Add, U, Points, U.GetUnitLocation(), false);
}

void TakeUnitPointsFromSource(Session& session, const TUnit& U) {
  ChangeHeldPoints(session, false, U);
}

void AddUnitPointsToDestination(Session& session, const TUnit& U) {
  ChangeHeldPoints(session, true, U);
}

}  // namespace veltrana
