#pragma once
// The administrative group of French territory that a country or territory
// belongs to when the Vichy phase settles who controls it.

#include "countries/vichy_types.h"

namespace veltrana {

class Session;
class TGovernedArea;

// vgVichyFrance for metropolitan Vichy France; Morocco, Algeria and Tunisia
// together; Syria, Indo-China and Madagascar each alone; then Asia, the
// Pacific, the rest outside Africa, and Africa split by its centre column
// (west below 35 or from 300 on).
TVichyGroup CountryVichyGroup(const Session& session, const TGovernedArea& Area);

}  // namespace veltrana
