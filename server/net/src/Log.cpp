#include "net/Log.h"

#include <cstdio>
#include <string>

namespace kesto::server::net {

void logLine(std::string_view text) {
  std::string line = "kestoserver: ";
  line.append(text);
  line += '\n';
  // One call under the stream's lock: lines of other threads never run into this one.
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace kesto::server::net
