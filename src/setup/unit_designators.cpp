/*
 * Turns a set-up list into units on the current stack, working left to right. Bracketed qualifiers
 * change the parser's state (country, division, French, face) for the entries after them, while
 * the other entries are split into a code and either a name or counts. Counted codes are looked up
 * in a table, tested against the optional rules and sent to a land, air, naval, partisan or
 * creating routine. Shortages are reported and set SetupErrors without stopping the list, but an
 * unknown country or a failed partisan entry ends it. Units already added stay on the stack
 * however the list ends.
 */
#include "setup/unit_designators.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "countries/country_state.h"
#include "countries/country_unit_select.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_units.h"
#include "setup/partisan_setup.h"
#include "game/setup_groups.h"
#include "game/questions.h"
#include "units/naval_unit.h"
#include "units/recording_procedures.h"
#include "units/unit.h"

namespace veltrana {

namespace {

using enum TUnitType;
using enum TOptionalRule;
using TLoc = TSetupLocationType;

// The route by which a designator gets its units. Counted switches on it to choose a routine, and
// LandPick, NavalPick and Created test it again for their special cases. A value that Counted does
// not name goes to Created.
enum class TObtain : std::uint8_t {
  Land,
  Partisan,
  Territorial,
  Artillery,
  Engineer,
  Air,
  Pilot,
  Naval,
  Convoy,
  Factory,
  OilPoints,
  SynthOil,
  Fort,
  Offensive,
};

// One row of the designator table. Cost and Slot are read only by AirPick, so the default slot of
// a land or naval row has no effect.
struct TCode {
  std::string_view Code;
  TUnitType Type;
  TObtain Obtain;
  std::uint8_t Cost = 0;  // air designators
  TSetupAirUnitType Slot = TSetupAirUnitType::aF2;
};

// Codes must be unique, because Run scans the whole table and would keep the last match. A new row
// is allowed under all options unless RuleAllows gets a test for its code. FC and FM differ in
// spelling only: both take the same path and create factories.
constexpr TCode kCodes[] = {
    {"AR", utArmor, TObtain::Land},
    {"ME", utMechanized, TObtain::Land},
    {"MO", utMotorized, TObtain::Land},
    {"MA", utMarine, TObtain::Land},
    {"MI", utMilitia, TObtain::Land},
    {"GA", utGarrison, TObtain::Land},
    {"CA", utCavalry, TObtain::Land},
    {"MT", utMountain, TObtain::Land},
    {"PA", utParatroop, TObtain::Land},
    {"PT", utPartisan, TObtain::Partisan},
    {"IN", utInfantry, TObtain::Land},
    {"TE", utTerritorial, TObtain::Territorial},
    {"AT", utArtillery, TObtain::Artillery},
    {"EN", utEngineer, TObtain::Engineer},
    {"SK", utSki, TObtain::Land},
    {"VW", utVWeapon, TObtain::Air, 0, TSetupAirUnitType::aVW},
    {"SP", utSupply, TObtain::Land},
    {"F2", utFighter, TObtain::Air, 2, TSetupAirUnitType::aF2},
    {"F3", utFighter, TObtain::Air, 3, TSetupAirUnitType::aF3},
    {"L2", utLandAir, TObtain::Air, 2, TSetupAirUnitType::aL2},
    {"L3", utLandAir, TObtain::Air, 3, TSetupAirUnitType::aL3},
    {"L4", utLandAir, TObtain::Air, 4, TSetupAirUnitType::aL4},
    {"N2", utNavalAir, TObtain::Air, 2, TSetupAirUnitType::aN2},
    {"N3", utNavalAir, TObtain::Air, 3, TSetupAirUnitType::aN3},
    {"N4", utNavalAir, TObtain::Air, 4, TSetupAirUnitType::aN4},
    {"A2", utAirTransport, TObtain::Air, 2, TSetupAirUnitType::aA2},
    {"A3", utAirTransport, TObtain::Air, 3, TSetupAirUnitType::aA3},
    {"A4", utAirTransport, TObtain::Air, 4, TSetupAirUnitType::aA4},
    {"CP", utCarrierAir, TObtain::Air, 0, TSetupAirUnitType::aC},
    {"PI", utPilot, TObtain::Pilot},
    {"SU", utSubmarine, TObtain::Naval},
    {"AM", utAmphibious, TObtain::Naval},
    {"NS", utNavalSupply, TObtain::Naval},
    {"NT", utNavalTransport, TObtain::Naval},
    {"CN", utConvoy, TObtain::Convoy},
    {"ASW", utASWEscort, TObtain::Naval},
    {"FR", utFrogmen, TObtain::Naval},
    {"FC", utFactory, TObtain::Factory},
    {"FM", utFactory, TObtain::Factory},
    {"OI", utOilPoints, TObtain::OilPoints},
    {"SY", utSynthOil, TObtain::SynthOil},
    {"FT", utFort, TObtain::Fort},
    {"OF", utOffensive, TObtain::Offensive},
};

// Accepts the text only if the whole of it is one decimal integer, with an optional minus sign.
// Blank text, trailing characters, a leading plus or blank, and values too large for an int all
// throw, which abandons the rest of the list.
int ReadNumber(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) {
    throw std::invalid_argument("'" + std::string(text) + "' is not a valid integer value");
  }
  return value;
}

// The parser's state for one list.
class TDesignatorParser {
 public:
  TDesignatorParser(Session& session, TSetupStack& Stack)
      : S(session), Stack(Stack), Power(SetupCountryNow(session)), Current(Power) {}

  void Run(std::span<const std::string> Units);

 private:
  Session& S;
  TSetupStack& Stack;
  // Must stay declared before Current, since members are initialised in declaration order and
  // Current starts as a copy of this pointer. Power stays fixed for the whole list, while a
  // country qualifier moves Current.
  TMajorCountry* Power;
  TSubCountry* Current;
  // Both flags hold until the list ends or a qualifier changes them. [Corps] clears Division, but
  // no qualifier clears French, and naming another country resets neither.
  bool Division = false;
  bool French = false;

  TSetupGroups& Groups() { return SetupGroups(S); }
  bool Production() const { return Stack.Loc.LType == TLoc::lProduction; }
  // While this is false, surplus planes are not placed anywhere, and convoys, forts, oil points,
  // factories and offensives are not made.
  bool Scrapped() const { return ScrapOffered(S); }
  void Error() { Groups().SetupErrors = true; }
  // Reports a shortage and flags the set-up as faulty without throwing. Callers return straight
  // after it, so the rest of that designator is dropped and Run goes on with the next entry.
  void NotAvailable(const std::string& Text) {
    ShowSimpleMessage(S, "SetupUnitNotAvailable", Text);
    Error();
  }
  void SetUp(TUnit* U) {
    Stack.Add(U, Groups().SetupGroupCount);
  }
  // A unit the designator creates through its record; false when the
  // record made none (its applier has traced why).
  bool SetUpCreated(TUnit* U) {
    if (U == nullptr) return false;
    SetUp(U);
    return true;
  }
  // Runs one more designator through a fresh parser on the same stack. The fresh parser starts
  // again from the power setting up with both flags clear, so a pilot made this way belongs to
  // that power even when the outer list has switched to another country.
  void Nested(const std::string& Designator) {
    const std::string list[] = {Designator};
    TDesignatorParser(S, Stack).Run(list);
  }
  // The running game's date decides when there is a game; otherwise the scenario's start year
  // stands in for it.
  std::uint16_t Year() const {
    const TKROVGame* game = S.Game();
    return game != nullptr ? game->Date().Year : S.setup.currentScenario.StartYear;
  }
  TSubCountry* Named(TNamedCountry nc) const {
    TGovernedArea* area = Countries().Named(nc);
    return area != nullptr ? area->AsSubCountry() : nullptr;
  }
  bool CurrentIs(TNamedCountry nc) const { return Countries().Is(Current, nc); }
  bool CurrentIs(TMajorCountries mc) const { return Countries().Is(Current, mc); }

  // False when the list ends here.
  bool Qualifier(std::string_view Word);
  void NamedDesignator(std::string_view Code, const std::string& Name);
  bool RuleAllows(const TCode& C) const;
  // False when the list ends here.
  bool Counted(const TCode& C, int A, int B);
  void LandPick(const TCode& C, int A);
  bool Partisans(int A);
  void AirPick(const TCode& C, int A, int B);
  void NavalPick(const TCode& C, int A);
  void Created(const TCode& C, int A);
};

void TDesignatorParser::Run(std::span<const std::string> Units) {
  for (const std::string& text : Units) {
    if (text.starts_with("[")) {
      // For "[Div]" the bracket closes at 4, so 3 characters from position 1 give "Div". Without a
      // closing bracket the rest of the text is the word.
      const std::size_t close = text.find(']');
      if (!Qualifier(std::string_view(text).substr(
              1, close == std::string::npos ? std::string::npos : close - 1))) {
        return;
      }
      continue;
    }
    // Only the first blank separates, so a name may hold blanks itself: "CS Ark Royal" gives the
    // code CS and the name "Ark Royal".
    const std::size_t blank = text.find(' ');
    const std::string code = text.substr(0, blank);
    const std::string rest = blank == std::string::npos ? std::string() : text.substr(blank + 1);
    if (code == "CS" || code == "CL" || code == "CX" || code == "CSR" || code == "HQ") {
      NamedDesignator(code, rest);
    } else {
      // A counted code without a number is an error, not a count of zero. The empty text makes
      // ReadNumber throw, and this happens before the code is looked up.
      if (blank == std::string::npos) ReadNumber("");
      // "F2 3/2" gives a = 3 and b = 2, while "IN 3" gives a = 3 and b = 0. Both numbers are
      // checked even when an optional rule then skips the designator.
      const std::size_t slash = rest.find('/');
      const int a = ReadNumber(std::string_view(rest).substr(0, slash));
      const int b =
          slash == std::string::npos ? 0 : ReadNumber(std::string_view(rest).substr(slash + 1));
      const TCode* found = nullptr;
      for (const TCode& c : kCodes) {
        if (c.Code == code) found = &c;
      }
      // Unlike an unknown country, an unknown code costs only its own entry, since it leaves the
      // parser's state unchanged for the entries that follow.
      if (found == nullptr) {
        ShowErrorMessage(S, "SetupUnknownUnitType", "Unknown unit type " + code + ".");
        Error();
        continue;
      }
      // A designator barred by its optional rule is skipped without a message or an error flag.
      if (RuleAllows(*found) && !Counted(*found, a, b)) return;
    }
    // A ship of a repair-pool group is damaged by the record that puts it
    // into the repair pool, on every computer; before the scrap dialog it
    // only joins the set-up pool and stays as it is.
  }
}

bool TDesignatorParser::Qualifier(std::string_view Word) {
  // Only a production group's units arrive face up or down.
  if (Word == "Up" || Word == "Down") {
    if (Production()) Stack.Loc.FaceDown = Word == "Down";
  } else if (Word == "Div") {
    Division = true;
  } else if (Word == "Corps") {
    Division = false;
  } else if (Word == "French") {
    French = true;
  } else {
    // Any other word is taken as a country name. If it is not found the list must end, because the
    // following entries would otherwise be drawn from the country that was current before.
    TGovernedArea* area = Countries().AllCountries.FindData(std::string(Word));
    TSubCountry* sub = area != nullptr ? area->AsSubCountry() : nullptr;
    if (sub == nullptr) {
      S.Trace().Line("Country " + std::string(Word) + " not found.");
      Error();
      return false;
    }
    Current = sub;
  }
  return true;
}

void TDesignatorParser::NamedDesignator(std::string_view Code, const std::string& Name) {
  if (Current == nullptr) return;
  if ((Code == "CL" && !OptionOn(Keelrun)) || (Code == "CX" && !OptionOn(Seawrack))) return;
  if (Code == "HQ") {
    TUnit* hq = PickHeadquarters(S, *Current, Name);
    if (hq == nullptr) return NotAvailable("Headquarters " + Name + " not available.");
    return SetUp(hq);
  }
  // A replacement ship named outright takes the place of the ship it replaces: the replacement
  // joins the group and the older ship, if it can still be picked, is removed.
  if (Code == "CSR") {
    TUnit* replacement = PickShipReplacement(S, *Current, Name);
    if (replacement == nullptr) return NotAvailable("Capital ship " + Name + " not available.");
    SetUp(replacement);
    if (TUnit* old = PickShipNotReplacement(S, *Current, Name, false)) PlaceUnitRemoved(S, *old);
    return;
  }
  TUnit* ship = PickShipNotReplacement(S, *Current, Name, Code == "CL");
  if (ship == nullptr) {
    const char* what = Code == "CS"   ? "Capital ship "
                       : Code == "CL" ? "Light cruiser "
                                      : "Auxiliary cruiser ";
    return NotAvailable(what + Name + " not available.");
  }
  // A ship named by its original counter may have a replacement, and only one of the two may be
  // set up. With no replacement the ship itself is used.
  TUnit* replacement = PickShipReplacement(S, *Current, Name);
  if (replacement == nullptr) return SetUp(ship);
  // The replacement is too new for the current year. With a year of 1941 against a date in 1939
  // the original ship is set up and the replacement waits in the future force pool; from 1941 on
  // the replacement is set up instead.
  if (replacement->Year() > Year()) {
    SetUp(ship);
    PlaceUnitInFutureForcePool(S, *replacement);
    return;
  }
  if (Scrapped()) PlaceUnitRemoved(S, *ship);
  SetUp(replacement);
}

// False means the designator is passed over silently. Codes not tested here are always allowed,
// and so is infantry except for Siberia's, which needs its own option. Pilots also need a
// production group and the scrap stage to have been reached.
bool TDesignatorParser::RuleAllows(const TCode& C) const {
  const std::string_view code = C.Code;
  if (code == "IN") return !CurrentIs(TNamedCountry::ncSiberia) || OptionOn(Siberians);
  if (code == "TE") return OptionOn(Territorials);
  if (code == "AT") return OptionOn(Artillery);
  if (code == "EN") return OptionOn(CombatEngineers) || OptionOn(ConstructionEngineers);
  if (code == "SK") return OptionOn(SkiTroops);
  if (code == "VW") return OptionOn(VWeapons);
  if (code == "SP") return OptionOn(SupplyUnits);
  if (code == "CP") return OptionOn(CarrierPlanes);
  if (code == "PI") return OptionOn(Pilots) && Production() && Scrapped();
  if (code == "ASW") return OptionOn(Seawrack);
  if (code == "FR") return OptionOn(Frogmen);
  if (code == "OI") return OptionOn(SavingResources) && OptionOn(OilRules);
  if (code == "SY") return OptionOn(SyntheticOilPlants);
  if (code == "FT") return OptionOn(Fortifications);
  if (code == "OF") return OptionOn(Offensive);
  return true;
}

bool TDesignatorParser::Counted(const TCode& C, int A, int B) {
  // Without a current country there is no pool to pick from, so the entry is skipped and the list
  // goes on.
  if (Current == nullptr) return true;
  switch (C.Obtain) {
    case TObtain::Partisan:
      return Partisans(A);
    case TObtain::Land:
    case TObtain::Territorial:
    case TObtain::Artillery:
    case TObtain::Engineer:
      LandPick(C, A);
      return true;
    case TObtain::Air:
      AirPick(C, A, B);
      return true;
    case TObtain::Naval:
    case TObtain::Convoy:
      NavalPick(C, A);
      return true;
    default:
      Created(C, A);
      return true;
  }
}

void TDesignatorParser::LandPick(const TCode& C, int A) {
  // When divisions are not in play, these codes yield nothing after [Div]. Codes outside the list,
  // such as MI or GA, are still picked.
  static constexpr std::string_view kDivisionCodes[] = {"IN", "CA", "PA", "MA", "MT",
                                                        "MO", "ME", "AR", "SP"};
  if (!OptionOn(Divisions) && Division &&
      std::find(std::begin(kDivisionCodes), std::end(kDivisionCodes), C.Code) !=
          std::end(kDivisionCodes)) {
    return;
  }
  // Each unit is added as soon as it is picked. If "IN 3" finds only two units, those two stay in
  // the group and the third pass reports the shortage.
  for (int i = 0; i < A; ++i) {
    TUnit* unit = nullptr;
    switch (C.Obtain) {
      case TObtain::Engineer:
        unit = PickEngineerUnit(S, *Current);
        break;
      case TObtain::Territorial:
        // Territorials are picked for the power setting up, not for the current country, and the
        // pick also takes the group's location.
        unit = Power != nullptr ? PickTerritorialUnit(S, *Power, Stack.Loc) : nullptr;
        break;
      case TObtain::Artillery: {
        // Railway guns do not serve in Libya; the pick leaves them out, so
        // that a pool holding only railway guns yields nothing.
        TSetupLocation own = Stack.Loc;
        if (SetupLocationText(S, own) == "Libya") {
          unit = PickUnit(S, *Current, [](const TUnit& U) {
            return InRange(U.UnitType(), utArtillery, utMotorizedHeavyAntiAir) &&
                   U.UnitType() != utRailwayGun && U.InForcePool;
          });
        } else {
          unit = PickArtilleryUnit(S, *Current);
        }
        break;
      }
      default:
        unit = PickLandUnit(S, *Current, C.Type, Division);
        break;
    }
    if (unit == nullptr) {
      return NotAvailable(std::string(UnitTypeNames(C.Type)) + " unit not available.");
    }
    SetUp(unit);
  }
}

// A partisan designator places as many partisans as there is room for; with
// no room the list ends.
bool TDesignatorParser::Partisans(int A) {
  TSubCountry* country = CurrentIs(TMajorCountries::mcChina) ? Named(TNamedCountry::ncCommunistChina)
                                                             : Current;
  if (country == nullptr) return true;
  std::uint8_t combat = 0, move = 0;
  // The values drawn here serve only to supply the movement that CreatePartisans needs to work out
  // the room. Each partisan then draws its own values inside the loop.
  PickPartisanValues(S, combat, move);
  const int room = CreatePartisans(S, A, country->ID, move);
  if (room == 0) return false;
  for (int i = 0; i < room; ++i) {
    PickPartisanValues(S, combat, move);
    S.partisans.CreatedHere = false;
    TRL_UCrP record;
    record.CNum = country->ID;
    record.Strength = combat;
    record.Movement = move;
    if (!SetUpCreated(MakeGRLUnit(S, record, TGRLTransaction::New, false))) return false;
  }
  return true;
}

void TDesignatorParser::AirPick(const TCode& C, int A, int B) {
  // For most planes A is the number to choose and A + B the number to draw: "F2 3/2" draws five
  // and raises the slot by 3. V-weapons draw and choose A. For carrier planes A is drawn and B
  // chosen, with a pilot made for each of the B in a production group when pilots are in play.
  int toPick = A + B;
  int toChoose = A;
  if (C.Type == utVWeapon) {
    toPick = A;
  } else if (C.Type == utCarrierAir) {
    toPick = A;
    toChoose = B;
    if (OptionOn(Pilots) && B > 0 && Scrapped() && Production()) Nested("PI " + std::to_string(B));
  }
  auto& slot = Stack.AirUnitType[static_cast<std::size_t>(C.Slot)];
  // The slot adds up over all designators of the same kind in the group. The sum is cast back to a
  // byte, so the total must stay within 255.
  slot = static_cast<std::uint8_t>(slot + toChoose);
  for (int i = 0; i < toPick; ++i) {
    TUnit* unit = PickAirUnit(S, *Current, C.Type, C.Cost, 0);
    if (unit == nullptr) {
      // With nothing to choose, running out of planes is no error and the loop just ends.
      if (toChoose > 0) {
        NotAvailable(std::string(UnitTypeNames(C.Type)) +
                     " unit (cost = " + std::to_string(C.Cost) + ") not available.");
      }
      return;
    }
    if (toChoose > 0) {
      // When all the planes drawn are to be kept there is no choice left, so they are marked as
      // picked at once: "F2 3" marks all three, "F2 3/2" none of its five.
      if (toChoose == toPick) unit->SetPicked(true);
      SetUp(unit);
    } else if (Scrapped()) {
      if (Production()) {
        SetUp(unit);
      } else if (OptionOn(Pilots)) {
        PlaceUnitInReserve(S, *unit);
      } else {
        PlaceUnitInForcePool(S, *unit);
      }
    }
  }
}

void TDesignatorParser::NavalPick(const TCode& C, int A) {
  TUnitType type = C.Type;
  // When their optional rule is off, amphibious and naval supply units are replaced by ordinary
  // naval transports, and a shortage message then names the transport type.
  if (type == utAmphibious && !OptionOn(AmphibiousRules)) type = utNavalTransport;
  if (type == utNavalSupply && !OptionOn(NavalSupplyUnits)) type = utNavalTransport;
  // For a convoy A is the strength of a single unit, not a number of units: "CN 5" makes one
  // convoy of 5. Convoys listed for the United Kingdom belong to the Commonwealth.
  if (C.Obtain == TObtain::Convoy) {
    if (!Scrapped()) return;
    if (A < 0 || A > 255) {
      // A convoy's points fit in a byte; a larger strength is a fault of the list.
      ShowErrorMessage(S, "SetupConvoyStrength",
                       "Convoy strength " + std::to_string(A) + " out of range.");
      return Error();
    }
    TSubCountry* owner = Current;
    if (CurrentIs(TNamedCountry::ncUnitedKingdom)) {
      owner = Countries().Major(TMajorCountries::mcCommonwealth);
    }
    SetUpCreated(CreateConvoyUnit(S, owner->ID, owner->ID, static_cast<std::uint8_t>(A), false));
    return;
  }
  const TLoc kind = Stack.Loc.LType;
  for (int i = 0; i < A; ++i) {
    TUnit* unit = nullptr;
    TSubCountry* france = Countries().Major(TMajorCountries::mcFrance);
    if (French) {
      if (Power != nullptr && france != nullptr) {
        unit = PickNavalUnitCountry(S, *Power, type, *france);
      }
    } else if (S.setup.scenario == TScenarioType::scDeclineAndFall &&
               CurrentIs(TMajorCountries::mcItaly) && type == utNavalTransport) {
      const std::uint16_t year = Year();
      // A conquered Italy yields only transports that are marked as conquered and are not newer
      // than the current year. Whichever way the transport is found, it changes to Germany before
      // it joins the group.
      if (Current->Conquered()) {
        unit = PickUnitConquered(S, *Current, [year](const TUnit& U) {
          return U.UnitType() == utNavalTransport && U.BeenConquered && U.Year() <= year;
        });
      } else {
        unit = PickNavalUnit(S, *Current, type);
      }
      const TMajorCountry* germany = Countries().Major(TMajorCountries::mcGermany);
      if (unit != nullptr && germany != nullptr) {
        RecordUnitCountryChange(S, *unit, germany->ID, false);
        PlaceUnitInForcePool(S, *unit);
      }
    } else {
      unit = PickNavalUnit(S, *Current, type);
    }
    // Second attempt, for all the cases above: the power setting up may hold ships that belong to
    // the current country.
    if (unit == nullptr && Power != nullptr) unit = PickNavalUnitCountry(S, *Power, type, *Current);
    if (unit != nullptr && unit->UnitType() == utASWCarrier) {
      if (kind != TLoc::lConstructionPool && kind != TLoc::lProduction) {
        auto& slot = Stack.AirUnitType[static_cast<std::size_t>(TSetupAirUnitType::aC)];
        slot = static_cast<std::uint8_t>(slot + 1);
      }
      TSubCountry* from = Current;
      if (CurrentIs(TMajorCountries::mcCommonwealth)) {
        if (TSubCountry* uk = Named(TNamedCountry::ncUnitedKingdom)) from = uk;
      }
      const auto* carrier = dynamic_cast<const TNavalUnit*>(unit);
      // An escort carrier needs a plane that suits its air capacity. The plane is fetched before
      // the ship is added, so if none is found the designator ends with the carrier left out.
      // Commonwealth carriers draw their plane from the United Kingdom when that country is found.
      TUnit* plane = PickAirUnit(S, *from, utCarrierAir, 0, carrier ? carrier->AirCapacity() : 0);
      if (plane == nullptr) {
        return NotAvailable(std::string(UnitTypeNames(utCarrierAir)) + " unit not available.");
      }
      if (kind != TLoc::lConstructionPool) {
        plane->SetPicked(true);
        SetUp(plane);
        if (OptionOn(Pilots) && Scrapped() && Production()) Nested("PI 1");
      }
    }
    if (unit == nullptr) {
      return NotAvailable(std::string(UnitTypeNames(type)) + " unit not available.");
    }
    SetUp(unit);
  }
}

void TDesignatorParser::Created(const TCode& C, int A) {
  // Synthetic oil units are picked from existing ones rather than made, so they come before the
  // scrap test and are set up at either stage.
  if (C.Obtain == TObtain::SynthOil) {
    for (int i = 0; i < A; ++i) {
      TUnit* unit = PickSynthOilUnit(S, *Current);
      if (unit == nullptr) {
        ShowInformativeMessage(S, "SetupSynthOil", "Synth Oil unit not available.");
        return Error();
      }
      SetUp(unit);
    }
    return;
  }
  if (!Scrapped()) return;
  // Outside production, offensives are a count on the major power rather than units: "OF 2" for a
  // power that has 1 records 3. A current country that is not a major power passes them to the
  // power setting up.
  if (C.Obtain == TObtain::Offensive && !Production()) {
    TMajorCountry* major = Current->AsMajorCountry();
    if (major == nullptr) major = Power;
    if (major != nullptr) RecordOffensiveChits(S, major->Value, major->Offensives + A);
    return;
  }
  for (int i = 0; i < A; ++i) {
    TUnit* unit = nullptr;
    switch (C.Obtain) {
      case TObtain::Fort:
        unit = CreateFortUnit(S, Current->ID);
        break;
      case TObtain::OilPoints:
        unit = CreateOilPointsUnit(S, Current->ID, 1);
        break;
      case TObtain::Offensive:
        unit = Power != nullptr ? CreateUnitOfType(S, Power->ID, utOffensive) : nullptr;
        break;
      default:
        // Reached by pilots and factories, which need nothing beyond their type and owner.
        unit = CreateUnitOfType(S, Current->ID, C.Type);
        break;
    }
    if (!SetUpCreated(unit)) return;
  }
}

}  // namespace

void ParseUnitDesignators(Session& session, std::span<const std::string> Units) {
  TSetupStack* stack = SetupGroups(session).CurrentSetupStack;
  if (stack == nullptr) return;
  // A new parser for each call keeps qualifiers from carrying over from one list to the next.
  TDesignatorParser(session, *stack).Run(Units);
}

}  // namespace veltrana
