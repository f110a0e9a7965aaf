#pragma once
// A list of a country's units in the order added (its headquarters, its units
// out of supply). It refers to the units; the game's unit table owns them.

#include "tables/pointer_table.h"

namespace veltrana {

class TUnit;

class TUnitRefStack : public TObjectTable<TUnit> {
 public:
  TUnitRefStack();
  ~TUnitRefStack() override;
};

}  // namespace veltrana
