// Every program and script answers --help with its usage and status 0 and does nothing
// else: no display needed, no window, no file written. Each runs as a person runs it, in
// an empty folder that is also its home and its KESTO_ROOT, without DISPLAY.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Lauf {
  int status = -1;
  std::string ausgabe;
};

// Runs befehl in ordner with standard output captured through a pipe; the child drops the display
// variables and points HOME, KESTO_ROOT and the XDG folders at ordner. Standard error is not
// captured.
Lauf starten(const std::vector<std::string>& befehl, const fs::path& ordner) {
  int rohr[2];
  // Without a pipe the default Lauf comes back with status -1, which fails the status check.
  if (::pipe(rohr) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(rohr[1], 1);
    ::close(rohr[0]);
    ::close(rohr[1]);
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("QT_QPA_PLATFORM");
    ::setenv("HOME", ordner.c_str(), 1);
    ::setenv("KESTO_ROOT", ordner.c_str(), 1);
    ::setenv("XDG_DATA_HOME", ordner.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", ordner.c_str(), 1);
    // 126 here and 127 after execvp tell a failed chdir and a failed exec apart from the program's
    // own status.
    if (::chdir(ordner.c_str()) != 0) ::_exit(126);
    std::vector<char*> argv;
    for (const std::string& teil : befehl) argv.push_back(const_cast<char*>(teil.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(rohr[1]);
  Lauf lauf;
  char puffer[4096];
  // Reads to end of file before waitpid: the parent's write end is closed, so the end comes when
  // the child exits, and a child writing more than the pipe holds is never left blocked.
  for (ssize_t n; (n = ::read(rohr[0], puffer, sizeof puffer)) > 0;)
    lauf.ausgabe.append(puffer, static_cast<size_t>(n));
  ::close(rohr[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child killed by a signal reports 128 plus its number, as a shell does, so it never passes as
  // 0.
  lauf.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return lauf;
}

struct Fall {
  std::vector<std::string> befehl;
  std::string verwendung;  // a piece of the usage the answer shows
};

TEST(Aufrufhilfe, EachProgramAndScriptAnswersHelpAndDoesNothingElse) {
  const std::string skripte = KESTO_SCRIPTS;
  const std::vector<Fall> faelle = {
      {{VOVIDA_PATH, "--help"}, "usage: vovida"},
      {{KESTOCONTROLS_PATH, "--help"}, "usage: kestocontrols"},
      {{KESTOSERVER_PATH, "--help"}, "usage: kestoserver"},
      {{KESTOREGSVR_PATH, "--help"}, "usage: kestoregsvr"},
      {{"bash", skripte + "/run.sh", "--help"}, "Usage: scripts/run.sh"},
      {{"bash", skripte + "/controls.sh", "--help"}, "Usage: scripts/controls.sh"},
      {{"bash", skripte + "/test.sh", "--help"}, "Usage: scripts/test.sh"},
      {{"bash", skripte + "/test-threads.sh", "--help"}, "Usage: scripts/test-threads.sh"},
      {{"bash", skripte + "/check-release.sh", "--help"}, "Usage: scripts/check-release.sh"},
      {{"bash", skripte + "/session.sh", "--help"}, "Usage: scripts/session.sh"},
      {{"bash", skripte + "/setup.sh", "--help"}, "Usage: scripts/setup.sh"},
      {{"bash", skripte + "/odbc-register.sh", "--help"}, "scripts/odbc-register.sh --dir DIR"},
      {{"bash", skripte + "/demo-server.sh", "--help"}, "start_demo_server NAME"},
      {{"bash", skripte + "/optimized-tree.sh", "--help"}, "configure_optimized_tree"},
      {{"bash", skripte + "/display.sh", "--help"}, "need_display NAME PROGRAM"},
  };
  // The process id keeps parallel runs of this test out of each other's folder.
  const fs::path ordner = fs::temp_directory_path() / ("aufrufhilfe-" + std::to_string(::getpid()));
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.befehl[fall.befehl.size() - 2]);
    // Emptied before each case so a file left by an earlier one is not blamed on this one.
    fs::remove_all(ordner);
    fs::create_directories(ordner);
    const Lauf lauf = starten(fall.befehl, ordner);
    EXPECT_EQ(lauf.status, 0) << lauf.ausgabe;
    EXPECT_NE(lauf.ausgabe.find(fall.verwendung), std::string::npos) << lauf.ausgabe;
    // The message is built only on failure, when the folder has an entry, so the iterator is never
    // dereferenced at its end.
    EXPECT_TRUE(fs::is_empty(ordner)) << "wrote " << fs::directory_iterator(ordner)->path();
  }
  fs::remove_all(ordner);
}

}  // namespace
