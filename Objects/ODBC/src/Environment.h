// The environment handle record.
#pragma once

#include "Errors.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace kesto::odbc {

struct Connection;

struct Environment : HandleBase {
  static constexpr std::size_t kMaxConnections = 255;

  std::uint32_t reserved = 0;
  std::u16string version = u"4.0.818.0";

  // Hosts open and close connections of one environment from many threads at once: the
  // list is only touched under its lock.
  // Clears the environment's code (under the lock: every SQLAllocConnect does it). False
  // when the list is full.
  bool addConnection(Connection* c) {
    std::lock_guard lock(connectionsMutex_);
    errorCode = 0;
    if (connections_.size() >= kMaxConnections) return false;
    connections_.push_back(c);
    return true;
  }
  // The last slot's pointer moves into the place of the one removed.
  void removeConnection(Connection* c) {
    std::lock_guard lock(connectionsMutex_);
    for (auto& slot : connections_) {
      if (slot != c) continue;
      slot = connections_.back();
      connections_.pop_back();
      return;
    }
  }
  bool hasConnections() const {
    std::lock_guard lock(connectionsMutex_);
    return !connections_.empty();
  }
  std::vector<Connection*> connections() const {
    std::lock_guard lock(connectionsMutex_);
    return connections_;
  }

 private:
  mutable std::mutex connectionsMutex_;
  std::vector<Connection*> connections_;
};

}  // namespace kesto::odbc
