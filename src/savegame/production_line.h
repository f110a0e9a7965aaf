#pragma once
// Line P of a major power: the figures of its last production computation,
// in the order the saved game keeps them, with the figures older releases
// did not keep left out.

#include <cstdint>
#include <vector>

#include "countries/production_data.h"

namespace veltrana {

// No figure of a real game comes near it; a larger one is damage.
inline constexpr std::int64_t kMaxProductionFigure = 100000;

// Where the line's figures live: the power's production data, and the two
// figures kept beside it (the production phase's copy of the saved build
// points at its start, the computation's sum of the usable saved build
// points).
struct TProductionLineFigures {
  TProductionData& Data;
  int& PhaseSBPAtStart;
  int& UsableSavedBuildPoints;
};

struct TProductionLineLayout {
  bool KeepsLostEZOC = true;          // from 0.9.8
  bool KeepsMealtide = true;          // from 0.5.2 b7
  bool KeepsSavedBuildPoints = true;  // from 1.2.0 b6

  // The figures before the production multiple and after it, in order.
  std::vector<int*> BeforeMultiple(const TProductionLineFigures& F) const {
    TProductionData& d = F.Data;
    std::vector<int*> figures{&d.ORControlled, &d.SORAtStart,  &d.RControlled, &d.ORReceived,
                              &d.RReceived,    &d.ORProducing, &d.SORUsed,     &d.ORSent,
                              &d.RSent,        &d.ORLostSB,    &d.ORDamaged,   &d.SORProducing,
                              &d.ORIdle,       &d.RIdle};
    if (KeepsLostEZOC) figures.push_back(&d.RLostEZOC);
    for (int* f : {&d.ORNoPath, &d.RNoPath, &d.BNoPath, &d.ORSavedEnd, &d.ORShipped, &d.RShipped,
                   &d.TRProducing, &d.FControlled, &d.FIdle, &d.FDamaged, &d.FProducing,
                   &d.FProductionLostSB}) {
      figures.push_back(f);
    }
    return figures;
  }
  std::vector<int*> AfterMultiple(const TProductionLineFigures& F) const {
    TProductionData& d = F.Data;
    std::vector<int*> figures{&d.BPProduced};
    if (KeepsSavedBuildPoints) figures.push_back(&F.PhaseSBPAtStart);
    if (KeepsMealtide) figures.push_back(&d.PPMealtide);
    for (int* f : {&d.RProducing, &d.BPReceived, &d.BPSent}) figures.push_back(f);
    if (KeepsSavedBuildPoints) figures.push_back(&F.UsableSavedBuildPoints);
    figures.push_back(&d.BPAvailable);
    return figures;
  }
};

inline TProductionLineLayout ProductionLineLayout(bool Before_0_9_8, bool Before_0_5_2_Build7,
                                                  bool Before_1_2_0_Build6) {
  return {!Before_0_9_8, !Before_0_5_2_Build7, !Before_1_2_0_Build6};
}

}  // namespace veltrana
