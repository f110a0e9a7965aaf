#pragma once
// A hash over what a saved game holds, so that a test can show that two
// computers that applied the same records stand in the same state. What is
// only this computer's (its view, its lists of received lines, its send
// control) stays out.
//
// To add a subsystem's state: write a DigestX(TStateDigest&, const Session&)
// beside that state and call it from StateDigest in state_digest.cpp.

#include <cstdint>
#include <string_view>

namespace veltrana {

class Session;

// FNV-1a over the values added, each with its width, in the order added.
class TStateDigest {
 public:
  void Add(std::uint64_t value, int bytes);
  void AddBool(bool value) { Add(value ? 1 : 0, 1); }
  void AddText(std::string_view text);
  template <class E>
  void AddEnum(E value) {
    Add(static_cast<std::uint64_t>(value), sizeof(E));
  }
  std::uint64_t Value() const { return hash_; }

 private:
  std::uint64_t hash_ = 14695981039346656037ull;
};

// Which parts of the state the digest covers.
enum class TDigestScope {
  // Everything a saved game holds.
  Whole,
  // Everything but the dice: a roll is made on one computer only, so the
  // dice of two computers part at the first roll while the rest stays alike.
  SharedByComputers,
};

std::uint64_t StateDigest(const Session& session, TDigestScope scope = TDigestScope::Whole);

// The world as the map load builds it: what StateDigest sees of the map plus
// every list the load reads or derives (labels, coasts, sites, rail hexes,
// geography, named places, the sea areas' hexes, the countries' neighbours),
// each in its order. Two loads of the same files answer the same.
std::uint64_t WorldDigest(const Session& session);

}  // namespace veltrana
