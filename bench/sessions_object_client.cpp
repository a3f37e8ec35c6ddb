/*
 * Runs one object-library session in a forked client of the sessions benchmark, synchronised with
 * the parent over pipe ends: a ready byte once connected and the query prepared, then a blocking
 * wait for the go byte, after which the clock starts.
 */
#include "sessions_object_client.h"

#include <automation/Dispatch.h>
#include <kestoobject/Factory.h>

#include <unistd.h>

namespace {
bool g_sentReady = false;
}

bool sentReady() { return g_sentReady; }

bool readyThenGo(int ready, int go, std::chrono::steady_clock::time_point& start) {
  char byte = 'r';
  // Set before writing, so the caller never sends its failure byte after this point, even when
  // this write fails.
  g_sentReady = true;
  if (::write(ready, &byte, 1) != 1 || ::read(go, &byte, 1) != 1) return false;
  start = std::chrono::steady_clock::now();
  return true;
}

double objectLibrarySession(const std::string& connectText, const std::string& sql, long expected, int ready,
                            int go) {
  kesto::automation::Dispatch factory(kesto::object::Factory::create());
  if (!factory.call("Connect", connectText).toBool()) return -1;
  bool done = false;
  std::chrono::steady_clock::time_point start;
  {
    kesto::automation::Dispatch rows(factory.call("DynamicSQL", sql).dispatch());
    // Preparing comes before the handshake, so only execute, fetch and check are timed.
    if (!readyThenGo(ready, go, start)) return -1;
    done = rows.call("Execute").toBool() && rows.call("Next").toBool() &&
           rows.call("GetData", 1).toInt32() == expected;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  factory.call("Disconnect");
  return done ? seconds : -1;
}
