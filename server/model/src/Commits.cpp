#include "model/Commits.h"

#include <sqlite3.h>

#include <atomic>

namespace kesto::server::model {

namespace {

// Begun: counted by SQLite's commit hook, before the commit's changes can be seen. Settled:
// counted when the step that committed (or failed to) has returned, after they can.
std::atomic<std::uint64_t> g_begun{0};
std::atomic<std::uint64_t> g_settled{0};
thread_local bool t_committing = false;

}  // namespace

void countCommits(sqlite3* db) {
  sqlite3_commit_hook(
      db,
      [](void*) {
        if (!t_committing) {
          t_committing = true;
          g_begun.fetch_add(1);
        }
        return 0;
      },
      nullptr);
}

void commitSettled() {
  if (!t_committing) return;
  t_committing = false;
  g_settled.fetch_add(1);
}

std::optional<std::uint64_t> settledCommits() {
  const std::uint64_t begun = g_begun.load();
  const std::uint64_t settled = g_settled.load();
  // Begun did not move while settled was read: at that moment every commit had settled.
  if (settled != begun || g_begun.load() != begun) return std::nullopt;
  return begun;
}

std::uint64_t commitsBegun() { return g_begun.load(); }

}  // namespace kesto::server::model
