#pragma once
// The commits of this process's connections, counted so that an answer found in one
// session can serve another: a count taken while no commit was under way, and found again
// after a statement began to read, means that statement reads what every commit counted
// left, and nothing newer.

#include <cstdint>
#include <optional>

struct sqlite3;

namespace kesto::server::model {

// Counts the commits of `db` (each Database does). Every step and exec on it must be
// followed by commitSettled() on the same thread (Statement::step and Database::exec do).
void countCommits(sqlite3* db);
void commitSettled();

// Commits begun so far, when none is under way now; nullopt while one is.
std::optional<std::uint64_t> settledCommits();
// Commits begun so far.
std::uint64_t commitsBegun();

}  // namespace kesto::server::model
