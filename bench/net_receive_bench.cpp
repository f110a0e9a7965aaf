// Receiving a game's packets: 10,000 record lines as game packets, arriving
// in reads of 1 to 1,500 bytes, through the frame decoder and the receiving
// pass into the list of received lines, against the floor of copying the
// same bytes read by read and finding each line's end.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench_floor.h"
#include "game/session.h"
#include "net/net_play.h"
#include "net/packet.h"
#include "platform/transport.h"
#include "recordlog/grl_state.h"

namespace veltrana {
namespace {

constexpr int kPackets = 10000;

// The reads the packets arrive in, one after another.
class ChunkConnection : public platform::Connection {
 public:
  bool Connected() const override { return true; }
  bool Write(std::string_view) override { return true; }
  std::string ReadAvailable() override {
    if (next >= chunks->size()) return {};
    return (*chunks)[next++];
  }
  // As a socket's read: the bytes copied into the reader's buffer.
  void ReadAvailableInto(std::string& Bytes) override {
    if (next < chunks->size()) Bytes += (*chunks)[next++];
  }
  void Close() override {}
  std::string PeerText() const override { return {}; }

  const std::vector<std::string>* chunks = nullptr;
  std::size_t next = 0;
};

class ChunkTransport : public platform::Transport {
 public:
  void SendGRL(std::string_view) override {}
  platform::Connection* GameConnection() override { return &connection; }
  ChunkConnection connection;
};

// The lines of the set-up and the log, numbered on.
std::vector<std::string> Lines() {
  std::vector<std::string> lines;
  for (int i = 0; i < kPackets; ++i) {
    const std::string n = std::to_string(100 + i);
    switch (i % 3) {
      case 0: lines.push_back("12," + n + ",0,0,2,0,2,0,0"); break;
      case 1: lines.push_back("16," + n + ",0,0,4"); break;
      default: lines.push_back("17," + n + ",0,0,1939,4"); break;
    }
  }
  return lines;
}

// Cuts bytes into reads of 1 to 1,500 bytes, the same every run.
std::vector<std::string> Reads(const std::string& bytes) {
  std::vector<std::string> reads;
  std::uint32_t state = 12345;
  for (std::size_t at = 0; at < bytes.size();) {
    state = state * 1103515245u + 12345u;
    const std::size_t size = 1 + (state >> 8) % 1500;
    reads.push_back(bytes.substr(at, size));
    at += size;
  }
  return reads;
}

void BM_ReceiveGamePackets(benchmark::State& state) {
  const std::vector<std::string> lines = Lines();
  std::string packets;
  std::string text;
  for (const std::string& line : lines) {
    packets += net::RelayedDataPacket(2, net::GamePacketText(4711, "GRL " + line));
    text += line;
    text += '\n';
  }
  const std::vector<std::string> reads = Reads(packets);
  const std::vector<std::string> textReads = Reads(text);

  platform::Platform platform;
  auto transport = std::make_unique<ChunkTransport>();
  ChunkConnection& connection = transport->connection;
  connection.chunks = &reads;
  platform.transport = std::move(transport);
  Session session{std::move(platform)};
  SessionScope scope(session);
  session.GRL().RandomNum = 4711;
  net::TNetPlay& np = net::NetPlayOf(session);

  std::string buffer;
  std::size_t ends = 0;
  bench::RunAgainstFloor(
      state, 3.0,
      [&] {
        TGRLState& grl = session.GRL();
        grl.MessageGRLsReceived.clear();
        grl.MessageGRLsReceived.reserve(kPackets);
        np.GRLsReceived.clear();
        connection.next = 0;
        buffer.clear();
      },
      [&] {
        for (std::size_t i = 0; i < reads.size(); ++i) net::ReceiveGamePackets(session);
        benchmark::DoNotOptimize(session.GRL().MessageGRLsReceived.size());
      },
      [&] {
        // The floor: each read copied on and every line's end found.
        ends = 0;
        for (const std::string& read : textReads) {
          const std::size_t from = buffer.size();
          buffer += read;
          for (const char* p = buffer.data() + from;
               (p = static_cast<const char*>(
                    std::memchr(p, '\n', static_cast<std::size_t>(buffer.data() + buffer.size() - p)))) !=
               nullptr;
               ++p) {
            ++ends;
          }
        }
        benchmark::DoNotOptimize(ends);
      });
  if (session.GRL().MessageGRLsReceived.size() != static_cast<std::size_t>(kPackets)) {
    state.SkipWithError("not every line was received");
  }
}
BENCHMARK(BM_ReceiveGamePackets)->UseManualTime();

}  // namespace
}  // namespace veltrana
