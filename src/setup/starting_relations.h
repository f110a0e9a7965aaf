#pragma once
// The starting relations of a scenario: who is aligned with, in the force
// pool of, at war with or conquered by whom, which countries are liberated,
// part of another or hand their hexes to another, where governments in
// exile sit; Vichy France where it is formed. Every step names countries by
// the names of the country files; a name the table lacks shows "Country not
// found: %s." and is passed over, a relation the country's class does not
// allow "Illegal relation: %s -> %s (%s).".

#include <string_view>

#include "countries/country_types.h"

namespace veltrana {

struct TPoliticalSetup;
class TMajorCountry;

void SetRelationships(TPoliticalSetup& Setup);

// One relation at the start ("War", "Neutral", "Aligned", "Force Pool" in
// messages); with Conquer the country is conquered by M instead.
void SetStartingRelation(TPoliticalSetup& Setup, TMajorCountry& M, std::string_view Name,
                         TRelations Relation, bool Conquer = false);

}  // namespace veltrana
