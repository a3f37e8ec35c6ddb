// A session of sessions_bench in its client process. Apart from the ODBC one: the object
// library's headers and ODBC's declare the same Windows type names.
#pragma once

#include <chrono>
#include <string>

// Tells the parent this session is logged in, waits for its go byte, and takes the time.
bool readyThenGo(int ready, int go, std::chrono::steady_clock::time_point& start);
// Whether this process sent its ready byte.
bool sentReady();

// Connects the object library, runs `sql` (one row, one count) once after the go: its wall
// time in seconds, or -1 when it failed or counted other than `expected`.
double objectLibrarySession(const std::string& connectText, const std::string& sql, long expected, int ready,
                            int go);
