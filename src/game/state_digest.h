#pragma once
// A hash over the state of a game, so that a test can show that two
// computers that applied the same records stand in the same state. It is the
// saved game as the writer writes it, less what only this computer holds
// (SharedSavedGameText), and beside it the little a saved game has no place
// for (the order of the stacks a restore rebuilds, the hexes as the terrain
// changes made them, the supply flags and paths, the pending phase change):
// state that is saved is described once, by the writer.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace veltrana {

class Session;

// FNV-1a over the values added, each with its width, in the order added;
// the saved game's text (AddBytes) eight bytes at a step.
class TStateDigest {
 public:
  void Add(std::uint64_t value, int bytes);
  void AddBool(bool value) { Add(value ? 1 : 0, 1); }
  void AddText(std::string_view text);
  // The bytes alone, without their count.
  void AddBytes(std::string_view bytes);
  template <class E>
  void AddEnum(E value) {
    Add(static_cast<std::uint64_t>(value), sizeof(E));
  }
  std::uint64_t Value() const { return hash_; }

  // The running value at a named point, kept when the caller asked for the
  // parts (StateDigestParts): two digests that part tell where.
  void Mark(std::string_view part);
  std::vector<std::pair<std::string, std::uint64_t>>* parts = nullptr;

 private:
  std::uint64_t hash_ = 14695981039346656037ull;
};

// Which parts of the state the digest covers.
enum class TDigestScope {
  // Everything a saved game holds, with the dice.
  Whole,
  // Everything but the dice: a roll is made on one computer only, so the
  // dice of two computers part at the first roll while the rest stays alike.
  SharedByComputers,
  // As SharedByComputers, without the supply paths traced.
  SharedButSupply,
};

std::uint64_t StateDigest(const Session& session, TDigestScope scope = TDigestScope::Whole);

// The same digest with its running value after each part, by the part's
// name: where two computers' digests part, the first part that differs names
// the state.
std::vector<std::pair<std::string, std::uint64_t>> StateDigestParts(
    const Session& session, TDigestScope scope = TDigestScope::Whole);

// The world as the map load builds it: what StateDigest sees of the map plus
// every list the load reads or derives (labels, coasts, sites, rail hexes,
// geography, named places, the sea areas' hexes, the countries' neighbours),
// each in its order. Two loads of the same files answer the same.
std::uint64_t WorldDigest(const Session& session);

}  // namespace veltrana
