/*
 * Turns off object deletion, since the listed units belong elsewhere.
 */
#include "countries/unit_ref_stack.h"

#include "units/unit.h"

namespace veltrana {

TUnitRefStack::TUnitRefStack() {
  SetDeleteObjects(false);
}

TUnitRefStack::~TUnitRefStack() = default;

}  // namespace veltrana
