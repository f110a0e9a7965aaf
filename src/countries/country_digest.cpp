/*
 * Feeds the state of the countries into a TStateDigest in one fixed order and with a stated width
 * for each number, so that equal states give equal digests on different computers. DigestCountries
 * adds the state-wide flags and sets, then passes the countries by id to DigestCountry, which adds
 * the fields layer by layer, from the plain area up to the minor country, and calls
 * DigestMajorPower for the legal major powers. References go in as country ids, as addresses would
 * differ between runs. Changing the order, a width or the choice of fields changes the digest.
 */
#include "countries/country_digest.h"

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/session.h"
#include "game/state_digest.h"

namespace veltrana {

namespace {

// A missing reference goes in as kNoCountryID, so it still takes its one byte and the following
// fields keep their places.
void AddCountry(TStateDigest& d, const TGovernedArea* area) {
  d.Add(area != nullptr ? area->ID : kNoCountryID, 1);
}

// Packs the 256 ids into four 64-bit words by value, which does not depend on how the library lays
// out a bitset. Id 70 becomes bit 6 of the second word.
void AddSet(TStateDigest& d, const TCountrySet& set) {
  for (std::size_t word = 0; word < 4; ++word) {
    std::uint64_t bits = 0;
    for (std::size_t bit = 0; bit < 64; ++bit) {
      if (set.test(word * 64 + bit)) bits |= std::uint64_t{1} << bit;
    }
    d.Add(bits, 8);
  }
}

template <std::size_t N>
void AddPhases(TStateDigest& d, const std::bitset<N>& set) {
  for (std::size_t i = 0; i < N; ++i) d.AddBool(set.test(i));
}

void AddLimits(TStateDigest& d, const TLimits& limits) {
  d.Add(limits.AirMissions, 1);
  d.Add(limits.NavalMoves, 1);
  d.Add(limits.RailMoves, 1);
  d.Add(limits.LandMoves, 1);
  d.Add(limits.LandAttacks, 1);
}

void DigestMajorPower(TStateDigest& d, const TMajorCountry& power) {
  for (TRelations relation : power.RelationsArray()) d.AddEnum(relation);
  d.AddEnum(power.Action_Choice);
  d.AddBool(power.OffChit_Used);
  d.Add(power.OffChit_HQ, 2);
  d.AddBool(power.OC_HQRestore);
  d.Add(power.OffChit_SeaArea, 1);
  d.Add(power.Intelligence, 2);
  for (std::uint8_t gearing : power.Gearing) d.Add(gearing, 1);
  AddLimits(d, power.CurrLimits());
  AddLimits(d, power.TotalLimits());
  d.Add(power.Offensives, 1);
  d.Add(power.FOffensiveHQ, 2);
  d.Add(power.AvailablePilots, 2);
  d.Add(power.FactoriesDestroyed, 1);
  d.Add(power.OilDestroyed, 1);
  d.Add(power.SynthOilDestroyed, 1);
  d.Add(power.BuildPointsLost, 1);
  d.Add(power.ProductionLost, 1);
  d.Add(power.SynthOilLost, 1);
  d.Add(power.OilLost, 1);
  d.Add(power.SavedOilLost, 1);
  d.AddBool(power.SavedAnOilPoint);
  d.Add(power.SavedOilPointLocation.Packed(), 4);
  d.AddBool(power.EnemyAttack);
  d.AddBool(power.DeclaredAligned);
  d.Add(power.Convoys_Lost_This_Turn, 1);
  d.Add(power.Pilots_Lost_This_Turn, 1);
  d.Add(power.MinorBeingSetup, 1);
  AddSet(d, power.MinorsToSetup);
  AddSet(d, power.MinorsToDecideAligner);
  AddSet(d, power.DeclaredWarThisImpulse);
  d.Add(power.DidNotReturnTerritory, 2);
  d.Add(power.Production, 2);
  d.Add(power.LastProduction, 2);
  d.Add(static_cast<std::uint32_t>(power.VictoryPoints), 4);
  d.Add(power.AllowConvoyUse, 2);
  d.Add(power.AllowHexUse, 2);
  AddPhases(d, power.CAP);
  AddPhases(d, power.DisPhases);
  AddCountry(d, power.NavalControlCountry);
  d.AddEnum(power.DefaultAction);
  d.AddBool(power.ReturnUnusedConvoys);
  for (std::uint16_t built : power.BuiltThisTurn) d.Add(built, 2);
}

void DigestCountry(TStateDigest& d, const TGovernedArea& area, TMajorCountrySet legalMajors) {
  // Goes first because the class decides which of the blocks below follow. A major power also
  // passes through the blocks for sub-countries and minor countries.
  d.AddEnum(area.ClassKind());
  AddCountry(d, area.Parent());
  AddCountry(d, area.ControllingMajorPower());
  AddCountry(d, area.LastCityPortCaptured);
  AddCountry(d, area.Conqueror);
  if (const TSubCountry* sub = area.AsSubCountry()) {
    // The cached partisan controller stays out: asking for it fills it, and
    // two computers need not have asked alike.
    AddCountry(d, sub->ForcePoolMP());
  }
  if (const TMinorCountry* minor = area.AsMinorCountry()) {
    d.AddBool(minor->Reconquered);
    AddCountry(d, minor->Liberator);
    d.AddBool(minor->LiberationDenied);
    AddSet(d, minor->SurprisedBy);
    d.AddBool(minor->NeutralThisYear());
    d.Add(minor->UnitsInCountry, 1);
    d.Add(minor->UnitsOnMap, 1);
    const TCommitmentTable& commitments = minor->CommitmentTable();
    // The count goes before the records, so tables of different length cannot run into the fields
    // that follow and look alike.
    d.Add(static_cast<std::uint32_t>(commitments.Count()), 4);
    for (std::int32_t i = 0; i < commitments.Count(); ++i) {
      const TCommitmentRecord& record = commitments.GetItemData(i);
      d.Add(record.HostCountry, 1);
      d.Add(record.CommitmentMax, 1);
      d.Add(record.CommitmentTotal, 1);
    }
    d.AddBool(minor->ConqueredThisTurn);
    d.AddBool(minor->CompletelyConquered);
    AddCountry(d, minor->LastFactoryCapitalCaptured);
    AddCountry(d, minor->NewHomeCountry);
  }
  const TMajorCountry* power = area.AsMajorCountry();
  // A major power outside the legal set is still digested as a minor country, but its own block
  // stays out.
  if (power != nullptr && InMajorSet(legalMajors, power->Value)) DigestMajorPower(d, *power);
}

}  // namespace

void DigestCountries(TStateDigest& d, const Session& session) {
  // Added before the return, so that a session without countries differs from one whose table is
  // empty.
  d.AddBool(session.countries != nullptr);
  if (session.countries == nullptr) return;
  const CountryState& countries = *session.countries;
  AddSet(d, countries.AllCountries.Converted);
  d.AddBool(countries.EasternPolandTaken);
  d.AddBool(countries.BalticStatesTaken);
  d.AddBool(countries.VichyFranceCollapsed);
  const TCountryTable& all = countries.AllCountries;
  d.Add(static_cast<std::uint32_t>(all.Count()), 4);
  for (int i = 0; i < all.Count(); ++i) {
    DigestCountry(d, *all.GetItem(i), session.setup.legalMajorCountries);
  }
}

}  // namespace veltrana
