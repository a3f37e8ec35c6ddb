// The server's log: lines on standard error, each written whole, whichever thread writes it.
#pragma once

#include <string_view>

namespace kesto::server::net {

// Writes "kestoserver: " + text and a line end in one piece.
void logLine(std::string_view text);

}  // namespace kesto::server::net
