#include "standins/ui.h"

#include <string>

#include "units/unit.h"

namespace veltrana {

bool SelectUnitToTransport(Session& session, const TUnit& Transport, std::uint8_t Kind) {
  PassByRuleNotBuilt(session, "SelectUnitToTransport",
                     {std::to_string(Transport.ID), std::to_string(Kind)});
  return false;
}

void OpenAirReservesDialog(Session& session) {
  PassByRuleNotBuilt(session, "OpenAirReservesDialog");
}

}  // namespace veltrana
