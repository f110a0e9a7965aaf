#pragma once
// Hands finished record lines to the other computers of an online game, and
// the byte streams online play talks over: a connection to a relay or to
// another computer, and a small server that accepts such connections. Both
// are polled: nothing here waits for bytes to arrive.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace veltrana::platform {

// One open byte stream.
class Connection {
 public:
  virtual ~Connection() = default;
  virtual bool Connected() const = 0;
  // Writes the bytes in one write; false when the stream is not connected.
  virtual bool Write(std::string_view bytes) = 0;
  // Every byte that has arrived and was not read yet; none is waited for.
  virtual std::string ReadAvailable() = 0;
  // The same bytes appended to Bytes, with no string of their own on the
  // way (the receiving pass reads into its frame buffer).
  virtual void ReadAvailableInto(std::string& Bytes) { Bytes += ReadAvailable(); }
  virtual void Close() = 0;
  // The other end's address and port, as "address:port".
  virtual std::string PeerText() const = 0;
};

// A small server listening on one port.
class Listener {
 public:
  virtual ~Listener() = default;
  virtual std::uint16_t Port() const = 0;
  // The next connection accepted since the last call, or null.
  virtual std::unique_ptr<Connection> Accept() = 0;
};

class Transport {
 public:
  virtual ~Transport() = default;
  // Sends one record line (without a line break) to every other computer.
  virtual void SendGRL(std::string_view line) = 0;

  // The connection to the relay of the running game, or null.
  virtual Connection* GameConnection() { return nullptr; }
  // Takes over the game connection (null closes the one there was).
  virtual void SetGameConnection(std::unique_ptr<Connection>) {}
  // Opens a connection, waiting at most a few seconds; null when it fails.
  virtual std::unique_ptr<Connection> Connect(std::string_view /*host*/, std::uint16_t /*port*/) {
    return nullptr;
  }
  // Listens on the address and port (0: any free port); null when it fails.
  virtual std::unique_ptr<Listener> Listen(std::string_view /*address*/, std::uint16_t /*port*/) {
    return nullptr;
  }
  // This computer's own network addresses, and those a name resolves to.
  virtual std::string LocalAddresses() { return {}; }
  virtual std::string ResolvedAddresses(std::string_view /*host*/) { return {}; }
};

}  // namespace veltrana::platform
