#pragma once
// The supply sources of every country taking part in supply: which
// countries take part, their primary sources (home cities and the HQs made
// primary), the candidates for secondary sources (conquered and aligned
// capitals, HQs), which of those a railway joins to a primary source, and
// the sources of partners each may share.

namespace veltrana {

class Session;
class TSubCountry;

// After a new game and a restore: the countries that never take part.
void InitSupplyCountryFlags(Session& session);
// The countries taking part in this recompute.
void SelectSupplyCountries(Session& session);
// The major powers' lists, then the partners' shared lists.
void BuildPrimarySupplySources(Session& session);
// The other countries' lists.
void BuildMinorCountrySupplySources(Session& session);
// Which candidate secondary sources are joined by rail to a primary source.
void IdentifyValidSecondary(Session& session);

// The country's 29 source lists emptied.
void ClearSupplySourceLists(TSubCountry& Country);

}  // namespace veltrana
