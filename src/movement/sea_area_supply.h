#pragma once
// Supply across the sea: for every country taking part and every sea area,
// whether the country may trace through it and how short the land leg is
// from the best port of the chain of sea areas to a source (the sea-area
// tables of the countries), the paths of those land legs (the sea path
// table), and the secondary sources that reach a primary one only by sea.

namespace veltrana {

class Session;
class TMajorCountry;
class TSubCountry;

// The sea path table emptied and every table set to what each country may
// trace through: 0 may trace (nothing found yet), 5 may not, 6 never (sea
// areas 9 and 10, and those outside the scenario).
void InitSeaAreaSupplyStatus(Session& session);

// The searches from the ports to the sources, each found land leg given to
// the port's sea areas and spread along the chains the country may sail.
// Majors: the major powers, else the other countries with units on the
// map. PrimarySources: to the primary sources (else to the secondary ones
// joined over land). BasicPath: within the basic range (else by rail).
// AllPorts: every port of the map (else each power's own supply ports).
void IdentifySeaAreasSupply(Session& session, bool Majors, bool PrimarySources, bool BasicPath,
                            bool AllPorts);

// The secondary sources that reach a primary one only across the sea: from
// a port they reach by rail, through supplied sea areas, to the far port's
// source. They join the lists and take the slots a railway would give.
void IdentifyOverseasSupplySources(Session& session);

// Some candidate secondary source of the power reaches a port and has no
// path of its own (an aligned minor's HQ: none to the power's own sources).
bool MajorNeedsOverseasSources(Session& session, const TMajorCountry& Power);
// The same for another country: a partner's source, or one of its HQs
// without a path or joined to the country's own sources.
bool MinorNeedsOverseasSources(Session& session, const TSubCountry& Country);

}  // namespace veltrana
