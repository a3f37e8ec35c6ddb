// The real program ends cleanly, with status 0 under the sanitizers, however it ends:
// "Beenden" after a login, "Abbruch" after a wrong password, the end after the third
// failed connection, and from outside, by a signal, or with 1 when its display goes away;
// the queue and the sign kind are then stored for the next start. Each run is its own
// process (the driven program of DrivenVovida.cpp) against a kestoserver process on
// an ephemeral loopback port, the outside ends under an X server of their own.
#include <gtest/gtest.h>

#include <automation/Activation.h>
#include <registry/Settings.h>

#include <KestoServerProcess.h>

#include <dlfcn.h>
#include <signal.h>
#include <sys/wait.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using kesto::testing::KestoServerProcess;

// An X server on a display number that is free, given by the server itself.
struct Anzeige {
  pid_t pid = -1;
  std::string name;

  Anzeige() {
    int rohr[2];
    if (::pipe(rohr) != 0) return;
    pid = ::fork();
    if (pid == 0) {
      ::close(rohr[0]);
      const std::string fd = std::to_string(rohr[1]);
      ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "1280x1024x24",
               nullptr);
      ::_exit(127);
    }
    ::close(rohr[1]);
    FILE* aus = ::fdopen(rohr[0], "r");
    char zeile[32] = {};
    if (aus && std::fgets(zeile, sizeof zeile, aus) && zeile[0] >= '0' && zeile[0] <= '9')
      name = ":" + std::string(zeile, std::strcspn(zeile, "\n"));
    if (aus) std::fclose(aus);
  }
  void beenden() {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
  }
  ~Anzeige() { beenden(); }
};

int status(int roh) { return WIFSIGNALED(roh) ? 128 + WTERMSIG(roh) : WEXITSTATUS(roh); }

int programmLaufen(const char* szenario) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::execl(DRIVEN_VOVIDA, "vovida", szenario, nullptr);
    ::_exit(127);
  }
  int roh = 0;
  ::waitpid(pid, &roh, 0);
  return status(roh);
}

// Runs the scenario "bleiben" on the display until it says it is ready, then ends it from
// outside as ende does; the exit status, or -1 when it never got ready.
int vonAussenBeenden(Anzeige& anzeige, const std::function<void(pid_t)>& ende) {
  int rohr[2];
  if (::pipe(rohr) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(rohr[1], 1);
    ::close(rohr[0]);
    ::setenv("DISPLAY", anzeige.name.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    // The X keyboard library copies length-bounded names with strndup, which the strict
    // string check of the address sanitizer misreads as an overrun.
    const char* asan = std::getenv("ASAN_OPTIONS");
    ::setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":strict_string_checks=0").c_str(), 1);
    ::execl(DRIVEN_VOVIDA, "vovida", "bleiben", nullptr);
    ::_exit(127);
  }
  ::close(rohr[1]);
  FILE* aus = ::fdopen(rohr[0], "r");
  char zeile[64] = {};
  bool bereit = false;
  while (!bereit && std::fgets(zeile, sizeof zeile, aus)) bereit = std::string(zeile) == "bereit\n";
  if (bereit) ende(pid);
  std::fclose(aus);
  int roh = 0;
  ::waitpid(pid, &roh, 0);
  return bereit ? status(roh) : -1;
}

void bibliothekAnmelden() {
  void* bibliothek = dlopen(KESTO_OBJECT_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(bibliothek, nullptr) << dlerror();
  auto anmelden = reinterpret_cast<DllRegisterServerFn>(dlsym(bibliothek, "DllRegisterServer"));
  ASSERT_NE(anmelden, nullptr);
  ASSERT_EQ(anmelden(), S_OK);
}

void serverEintragen(const KestoServerProcess& server) {
  kesto::registry::SaveSetting("Kesto Login", "Login", "Server", "127.0.0.1");
  kesto::registry::SaveSetting("Kesto Login", "Login", "Port", std::to_string(server.objectPort()));
  kesto::registry::SaveSetting("Kesto Login", "Login", "Name", "DEMO");
  // The longest answer wait: a busy machine is never taken for a silent server.
  kesto::registry::SaveSetting("Kesto Login", "Login", "Antwortzeit", "600");
}

TEST(Programmende, EveryWayOutEndsWithStatusZero) {
  bibliothekAnmelden();

  const struct {
    const char* szenario;
    bool abweisen;
  } faelle[] = {{"beenden", false}, {"abbruch", false}, {"versuche", true}};
  for (const auto& fall : faelle) {
    SCOPED_TRACE(fall.szenario);
    KestoServerProcess server(fall.abweisen ? std::vector<std::string>{"--refuse"}
                                            : std::vector<std::string>{});
    serverEintragen(server);
    EXPECT_EQ(programmLaufen(fall.szenario), 0);
  }
}

TEST(Programmende, AnEndFromOutsideIsOrderlyAndKeepsTheQueueAndTheKind) {
  bibliothekAnmelden();
  const struct {
    const char* wie;
    std::function<void(Anzeige&, pid_t)> beenden;
    int status;
  } faelle[] = {
      {"the display goes away", [](Anzeige& anzeige, pid_t) { anzeige.beenden(); }, 1},
      {"SIGTERM", [](Anzeige&, pid_t pid) { ::kill(pid, SIGTERM); }, 0},
      {"SIGHUP", [](Anzeige&, pid_t pid) { ::kill(pid, SIGHUP); }, 0},
  };
  for (const auto& fall : faelle) {
    SCOPED_TRACE(fall.wie);
    KestoServerProcess server;
    serverEintragen(server);
    kesto::registry::DeleteSetting("Vovida");
    kesto::registry::SaveSetting("Vovida", "Einstellungen", "Plakatart", "A4N");
    Anzeige anzeige;
    ASSERT_FALSE(anzeige.name.empty()) << "no X server";

    EXPECT_EQ(vonAussenBeenden(anzeige, [&](pid_t pid) { fall.beenden(anzeige, pid); }), fall.status);
    EXPECT_EQ(kesto::registry::GetSetting("Vovida", "Einstellungen", "Plakatart"), "SCHILD");
    EXPECT_EQ(kesto::registry::GetSetting("Vovida", "Warteschlangen", "frmRegalBesch"), "[\"100001\"]");
    EXPECT_FALSE(kesto::registry::GetSetting("Vovida\\Vovida", "100001", "Bezeichnung1").empty());
  }
}

}  // namespace
