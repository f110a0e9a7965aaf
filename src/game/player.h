#pragma once
// The players of a game: who commands which major powers, which computer acts
// for a player here, and which computer makes the rules' decisions for all.

#include <cstdint>
#include <map>
#include <string>

#include "countries/country_types.h"
#include "tables/named_object.h"
#include "tables/pointer_table.h"
#include "tables/small_point.h"

namespace veltrana {

class Session;
class TUnit;

// A player's network data in online play.
struct TNetData {
  bool FIsSideServer = false;
  std::string FMyIP;
  std::int32_t FServerPort = 0;
  std::string FServerIP;
};

// A player's notes on units, by unit number.
class TUnitNoteTable {
 public:
  // The note's text, or the empty text.
  std::string Find(std::uint16_t ID) const;
  bool Has(std::uint16_t ID) const { return notes_.count(ID) != 0; }
  void Set(std::uint16_t ID, const std::string& Note) { notes_[ID] = Note; }
  void Delete(std::uint16_t ID) { notes_.erase(ID); }
  const std::map<std::uint16_t, std::string>& Items() const { return notes_; }

 private:
  std::map<std::uint16_t, std::string> notes_;
};

inline constexpr std::int8_t kNoBid = -128;

class TPlayer : public TNamedObject {
 public:
  TPlayer(std::string InitName, bool Watch, bool AIPlayer);

  std::int32_t FID = 0;
  bool FGameOriginator = false;
  bool FAIPlayer = false;
  bool FWatch = false;
  TMajorCountrySet FCountrySet = 0;
  std::int8_t FBid = kNoBid;
  double FVictoryPoints = 0;
  std::string FCurrSL = "Last Save";
  TMajorCountries FCurrMPower = TMajorCountries::mcGermany;
  TUnitNoteTable FUnitNotes;
  bool FHasMail = false;
  TSmallPoint FSelectedHex = kNoHex;
  bool FReorganized = false;
  bool FMyself = false;
  TNetData FNetData;

  std::int32_t ID() const { return FID; }
  TMajorCountrySet CountrySet() const { return FCountrySet; }
  bool Watch() const { return FWatch; }
  bool AIPlayer() const { return FAIPlayer; }

  // Acts at this computer.
  virtual bool Local() const;
  bool Remote() const { return !Local(); }
  // Its computer makes the rules' decisions for everyone.
  bool MasterKROV() const;
  // Some major power it commands decides now.
  bool Active() const;

  // The major power that moves the unit in this phase is one of its own.
  bool ControlsUnit(const TUnit& U) const;
  // Where a new map window opens for it: its capital or its first major
  // power's (in the scenario's set-up order); the United Kingdom's capital
  // for a player without major powers.
  TSmallPoint NewMapWindowHex() const;

  int CountriesCount() const;
  // The side of the lowest major power it commands; sdNone with none.
  TSides PlaySide() const;
  bool PlayingSide(TSides PSide) const;

  std::string ServerIP() const { return FNetData.FServerIP; }
  void SetServerIP(const std::string& Value) { FNetData.FServerIP = Value; }
  std::int32_t ServerPort() const { return FNetData.FServerPort; }
  void SetServerPort(std::int32_t Value) { FNetData.FServerPort = Value; }
  bool TeamLeader() const { return FNetData.FIsSideServer; }
  void SetTeamLeader(bool Value) { FNetData.FIsSideServer = Value; }

  std::string GetUnitNote(std::uint16_t UnitID) const { return FUnitNotes.Find(UnitID); }
  void SetUnitNote(std::uint16_t UnitID, const std::string& Value);
  void RemoveUnitNote(std::uint16_t UnitID) { FUnitNotes.Delete(UnitID); }
};

// The players of the game, owning them, in the order they joined.
class TPlayerTable : public TObjectTable<TPlayer> {
 public:
  std::int32_t Compare(const std::byte* Item1, const std::byte* Item2) const override;

  int ActiveCount() const;
  int HumanCount() const;
  bool ActiveLocalPlayers() const;
  // The first player with exactly this name, or null.
  TPlayer* Search(const std::string& Name) const;
  // The index of a player of the table, -1 for none.
  std::int32_t IndexOfPlayer(const TPlayer* Player) const;
};

void CreatePlayerTable(Session& session);
void FreePlayerTable(Session& session);

// The player who sits at this computer, or null.
TPlayer* GetLocalPlayer(const Session& session);

// The player of the major power controlling the unit, or null.
TPlayer* PlayerOfUnit(const TUnit& U);

}  // namespace veltrana
