// Which of the two fulls SQLite reports as SQLITE_FULL ("database or disk is full") happened:
// the disk refused a write (ENOSPC), or a data file reached its page limit.
#pragma once

#include <sqlite3.h>

#include <string>

namespace kesto::server::model {

// Watches the writes of SQLite's default file system layer; once per process, before the
// first database opens.
void watchForFullDisk();

// Forgets a refusal seen before: called before each step of this thread.
void clearFullDisk();

// The text for SQLITE_FULL on `db` after the calls since clearFullDisk(): the folder whose
// disk is full, or the size limit and the option that sets it; SQLite's `message` follows.
std::string fullText(sqlite3* db, const std::string& message);

}  // namespace kesto::server::model
