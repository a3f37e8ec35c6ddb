// Peers that come back as soon as the server drops them, on both ports of a kestoserver: a
// third send nothing, a third half a request, a third a frame no request may have (dropped
// at once). While they run, the server's threads and resident memory are read from /proc.
#pragma once

#include "KestoServerProcess.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace kesto::testing {

class ReconnectFlood {
 public:
  ReconnectFlood(const KestoServerProcess& server, int perPort);
  ~ReconnectFlood();
  ReconnectFlood(const ReconnectFlood&) = delete;
  ReconnectFlood& operator=(const ReconnectFlood&) = delete;

  long reconnects() const { return reconnects_; }
  int maxThreads() const { return maxThreads_; }
  long maxResidentKiB() const { return maxResidentKiB_; }

 private:
  struct Peer {
    std::uint16_t port;
    std::string request;
    int fd = -1;
  };
  static void connect(Peer& p);

  const KestoServerProcess& server_;
  std::vector<Peer> peers_;
  std::atomic<long> reconnects_{0};
  std::atomic<int> maxThreads_{0};
  std::atomic<long> maxResidentKiB_{0};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace kesto::testing
