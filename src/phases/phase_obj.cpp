#include "phases/phase_obj.h"

namespace veltrana {

std::unique_ptr<TPhaseObj> CreatePhaseObject(TPhase phase) {
  switch (phase) {
    case TPhase::pSetup:
    case TPhase::pQuit:
    case TPhase::pNone:
      return nullptr;
    default:
      return std::make_unique<TPhaseObj>(phase);
  }
}

}  // namespace veltrana
