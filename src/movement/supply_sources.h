#pragma once
// The supply sources of every country taking part in supply: which
// countries take part, their primary sources (home cities and the HQs made
// primary), the candidates for secondary sources (conquered and aligned
// capitals, HQs), which of those a railway joins to a primary source, and
// the sources of partners each may share.

#include <cstdint>

namespace veltrana {

class Session;
class TGovernedArea;
class TMajorCountry;
class TSubCountry;
class TSupply_Source;
class TUnit;
struct TSupplyNode;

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

// A source that a railway joins to a primary source (through Connection) is
// shared with every power cooperating with both Power and Partner (a coop
// slot each while the source has no pure path) and with the countries
// aligned with or conquered by Power.
void CopyRailToAlignedCoop(Session& session, TMajorCountry& Power, TMajorCountry& Partner,
                           TSupply_Source& Source, std::int32_t Connection, bool IsHQ);
// After a failed railway search of Source for Power: each primary source of a
// cooperating power, an aligned country or a country Power conquered that the
// search reached (the hexes of its list) is saved as a path of Source.
void SaveRailToCoAl(Session& session, TMajorCountry& Power, TSupply_Source& Source);

// The major power of a source: its country's, else that of whoever holds its
// hex.
TMajorCountry* SupplySourcePower(Session& session, const TSupply_Source& Source);
// The HQ unit of a source; null for a city's.
TUnit* SourceHQ(Session& session, const TSupply_Source& Source);
// The American HQ in China found joined to a primary source (Found) or not:
// it serves the United States and their Allied partners, or none of them.
// Any other HQ is left alone.
void ShareAmericanHQInChina(Session& session, const TUnit* HQ, TSupply_Source& Source, bool Found);

// The railway search of a secondary source. Tests put one of their own here;
// null puts back the game's.
using TRailSearch = bool (*)(Session& session, TGovernedArea& SubC, const TSupplyNode& StartNode,
                             std::int32_t SSIndex, bool& KeptOld, std::int32_t& ConnOut);
void SetRailSearchForTests(TRailSearch Search);

// The country's 29 source lists emptied.
void ClearSupplySourceLists(TSubCountry& Country);

}  // namespace veltrana
