// Helpers of the codec tests: a writer with a request begun, and the body it wrote.
#pragma once

#include "RequestWriter.h"

#include <odbclink/Protocol.h>

#include <cstdint>
#include <vector>

namespace kesto::odbc::codec {

using Bytes = std::vector<std::uint8_t>;

// The body a writer produced (without the message header).
inline Bytes bodyOf(const RequestWriter& w) {
  return Bytes(w.bytes().begin() + protocol::kHeaderSize, w.bytes().end());
}

inline RequestWriter fresh() {
  RequestWriter w;
  w.begin(1, "XX", 0);
  return w;
}

}  // namespace kesto::odbc::codec
