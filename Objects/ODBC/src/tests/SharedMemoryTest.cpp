// The shared-memory transport against the real kestoserver that it starts itself, from an
// installation folder laid out as the driver expects (<home>/bin/kestoserver, <home>/mgr).
#include "Connection.h"
#include "SharedMemoryTransport.h"
#include <odbclink/Handshake.h>
#include <odbclink/MessageHeader.h>
#include <odbclink/ShmLayout.h>
#include <odbclink/ShmObjects.h>
#include "ShmStart.h"

#include <demo/Seed.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <iterator>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
namespace shm = kesto::odbc::shm;
namespace protocol = kesto::odbc::protocol;
using kesto::odbc::SharedMemoryTransport;
using kesto::odbc::Timeout;

// Polls every 20 ms until processEnded reports the process gone, and returns false once the limit
// has passed; the steady clock is unaffected by wall-clock changes.
bool endsWithin(pid_t pid, std::chrono::seconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!shm::processEnded(pid)) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// A complete handshake message: a header of kHeaderSize bytes carrying the body's size, the given
// sequence number and the letters "HS", followed by the encoded request.
std::vector<std::uint8_t> handshake(std::uint32_t sequence) {
  const std::string body = protocol::encodeHandshakeRequest(protocol::kProtocolWord);
  protocol::MessageHeader header{static_cast<std::uint32_t>(body.size()), sequence, 0, {}};
  header.setLetters("HS");
  std::vector<std::uint8_t> m(protocol::kHeaderSize);
  protocol::writeHeader(header, m.data());
  m.insert(m.end(), body.begin(), body.end());
  return m;
}

// A private installation folder per test, the current directory while it runs.
class SharedMemoryStart : public ::testing::Test {
 protected:
  // The pid in the folder name keeps parallel test binaries apart; leftovers from an earlier run
  // are removed first. KESTO_ODBC_HOME points the transport at this folder.
  void SetUp() override {
    home = fs::path(::testing::TempDir()) / ("kesto-shm-" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home / "bin");
    ::setenv("KESTO_ODBC_HOME", home.c_str(), 1);
    // The server's output file goes to the current directory.
    previous = fs::current_path();
    fs::current_path(home);
  }
  // The previous directory is restored before the folder is deleted, so the process is not left in
  // a removed directory.
  void TearDown() override {
    fs::current_path(previous);
    ::unsetenv("KESTO_ODBC_HOME");
    fs::remove_all(home);
  }
  // Output (stderr included) of a shell command run in the installation folder.
  std::string runHere(const std::string& command) {
    const fs::path out = home / "command.out";
    // The exit status is ignored; callers judge only the output, read back from command.out.
    [[maybe_unused]] const int status =
        std::system(("cd " + home.string() + " && " + command + " > " + out.string() + " 2>&1").c_str());
    std::ifstream in(out);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The real server, its data seeded ahead so that starting stays well inside a login timeout.
  void useServer() {
    // Links the built server into bin/kestoserver, where the transport looks for it, and seeds mgr
    // as its data folder.
    fs::create_symlink(KESTOSERVER_PATH, home / "bin" / "kestoserver");
    kesto::server::demo::prepareDataFolder(home / "mgr", false);
  }
  // Writes a shell script at the server's path, executable by the owner only, so a test can have
  // the server sleep or exit instead.
  void useScript(const std::string& body) {
    const fs::path p = home / "bin" / "kestoserver";
    std::ofstream(p) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(p, fs::perms::owner_all);
  }
  fs::path home, previous;
};

// Traced for a 10 s limit: the sleeps begin 1, 2, 4, 8 ms, none more than doubles the one before,
// and together they make exactly 10000 ms, so the last one is cut to fit.
TEST(StartupPoll, SleepsDoubleWithinTheLimit) {
  shm::StartupPoll limited(Timeout::of(10));
  std::vector<long> sleeps;
  while (auto s = limited.next()) sleeps.push_back(*s);
  ASSERT_GE(sleeps.size(), 4u);
  EXPECT_EQ((std::vector<long>(sleeps.begin(), sleeps.begin() + 4)), (std::vector<long>{1, 2, 4, 8}));
  EXPECT_EQ(std::accumulate(sleeps.begin(), sleeps.end(), 0L), 10000L);
  for (std::size_t i = 1; i < sleeps.size(); ++i) EXPECT_LE(sleeps[i], 2 * sleeps[i - 1]) << i;

  // A zero limit allows no sleep at all.
  shm::StartupPoll zero(Timeout::of(0));
  EXPECT_FALSE(zero.next());

  shm::StartupPoll unlimited(Timeout::none());
  long last = 0;
  // Without a limit the doubling runs 1, 2, ... 1024 over eleven calls and then repeats 1024, so
  // the fourteenth call and the one after both give 1024.
  for (int i = 0; i < 14; ++i) last = *unlimited.next();
  EXPECT_EQ(last, 1024);
  EXPECT_EQ(*unlimited.next(), 1024);
}

TEST(ServerCommand, IsAnArgumentVectorWithTheNamespaceCut) {
  // A namespace of 60 characters with a space and a quote is cut to 50 in the -U argument, and the
  // program path also serves as argv[0].
  const auto c = shm::serverCommand("/opt/kesto", std::u16string(60, u'N') + u" \"x");
  ASSERT_EQ(c.arguments.size(), 4u);
  EXPECT_EQ(c.program, "/opt/kesto/bin/kestoserver");
  EXPECT_EQ(c.arguments[0], c.program);
  EXPECT_EQ(c.arguments[1], "-s/opt/kesto/mgr");
  EXPECT_EQ(c.arguments[2], "-U" + std::string(50, 'N'));
  EXPECT_EQ(c.arguments[3], "SharedMemory^%qserver");
  // Every argument is its own element, so spaces and quotes reach the server as written, with no
  // shell quoting.
  EXPECT_EQ(shm::serverCommand("/r", u"Fe \"rrix\"").arguments[2],
            "-UFe \"rrix\"");  // one argument, quotes kept
  EXPECT_EQ(shm::objectName("ODBC", 4711, shm::kMapping), "ODBC4711SHMEM");
}

TEST_F(SharedMemoryStart, ServesUntilDisconnectThenLeavesNothing) {
  useServer();
  SharedMemoryTransport t(u"FERRIX");
  ASSERT_EQ(t.connect(Timeout::of(30)), 0);
  const pid_t server = t.serverPid();
  // Right after connect, no named object for that server's pid can be found.
  EXPECT_FALSE(shm::anyNameExists(shm::namePrefix(), server));
  ASSERT_EQ(t.send(handshake(1), Timeout::of(10), {}), 0);
  std::vector<std::uint8_t> reply;
  ASSERT_EQ(t.receive(reply, 0, Timeout::of(10)), 0);
  ASSERT_EQ(reply.size(), 18u);
  EXPECT_EQ(reply[4], 1);
  EXPECT_EQ(reply[12] | reply[13] << 8, 0);

  std::vector<std::uint8_t> dc = {0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 'D', 'C'};
  ASSERT_EQ(t.send(dc, Timeout::of(10), {}), 0);
  // After the disconnect message and close, the server process must end within 10 s and leave no
  // named objects behind.
  t.close();
  EXPECT_TRUE(endsWithin(server, std::chrono::seconds(10)));
  EXPECT_FALSE(shm::anyNameExists(shm::namePrefix(), server));
}

TEST_F(SharedMemoryStart, KilledServerGivesLinkDownNotAHang) {
  useServer();
  SharedMemoryTransport t(u"FERRIX");
  ASSERT_EQ(t.connect(Timeout::of(30)), 0);
  const pid_t server = t.serverPid();
  ASSERT_EQ(t.send(handshake(1), Timeout::none(), {}), 0);
  std::vector<std::uint8_t> reply;
  ASSERT_EQ(t.receive(reply, 0, Timeout::none()), 0);
  ::kill(server, SIGKILL);
  ASSERT_TRUE(endsWithin(server, std::chrono::seconds(10)));
  // Mid-request: the reply never comes, and the wait without limit still ends.
  EXPECT_EQ(t.receive(reply, 0, Timeout::none()), 455);
  EXPECT_EQ(t.send(handshake(2), Timeout::none(), {}), 455);
  t.close();
  EXPECT_FALSE(shm::anyNameExists(shm::namePrefix(), server));
}

TEST_F(SharedMemoryStart, ConnectionLogsInAndReportsTheKilledServerAsLinkFailure) {
  useServer();
  kesto::odbc::Connection c(nullptr);
  c.transportKind = kesto::odbc::TransportKind::SharedMemory;
  c.nameSpace = u"FERRIX";
  c.user = u"DEMO";
  c.password = u"demo";
  ASSERT_EQ(c.connect(), SQL_SUCCESS) << c.errorCode;
  // The cast relies on transportKind having been set to SharedMemory before connect.
  const pid_t server = static_cast<SharedMemoryTransport&>(*c.transport).serverPid();
  ::kill(server, SIGKILL);
  ASSERT_TRUE(endsWithin(server, std::chrono::seconds(10)));
  c.beginRequest("OE");
  c.writer.writeInteger(402);
  // exchange returns 455, which maps to 08S01, and afterwards the connection reports itself
  // disconnected and the server's names are gone.
  EXPECT_EQ(c.exchange(Timeout::none()), 455);
  EXPECT_EQ(kesto::odbc::sqlStateOf(455), "08S01");
  EXPECT_FALSE(c.connected());
  EXPECT_FALSE(shm::anyNameExists(shm::namePrefix(), server));
}

TEST_F(SharedMemoryStart, ServerEndsWhenItsClientIsKilled) {
  useServer();
  int report[2];
  ASSERT_EQ(::pipe(report), 0);
  // The child holds the connection, writes the server's pid into the pipe and waits in pause until
  // it is killed; a failed connect writes 0, which ASSERT_GT catches after the child is reaped.
  const pid_t client = ::fork();
  ASSERT_GE(client, 0);
  if (client == 0) {
    SharedMemoryTransport t(u"FERRIX");
    const pid_t server = t.connect(Timeout::of(30)) == 0 ? t.serverPid() : 0;
    [[maybe_unused]] auto n = ::write(report[1], &server, sizeof server);
    ::pause();
    ::_exit(0);
  }
  ::close(report[1]);
  pid_t server = 0;
  // The read must return exactly one pid; a short read means the child never reported.
  ASSERT_EQ(::read(report[0], &server, sizeof server), static_cast<ssize_t>(sizeof server));
  ::close(report[0]);
  ::kill(client, SIGKILL);
  ::waitpid(client, nullptr, 0);
  ASSERT_GT(server, 0);
  EXPECT_TRUE(endsWithin(server, std::chrono::seconds(10)));
  EXPECT_FALSE(shm::anyNameExists(shm::namePrefix(), server));
}

TEST_F(SharedMemoryStart, ServerThatNeverGetsReadyGives454AndIsStopped) {
  useScript("exec sleep 60");
  SharedMemoryTransport t(u"");
  const auto started = std::chrono::steady_clock::now();
  // A script that only sleeps never gets ready: connect gives up with 454 after the 1 s limit, not
  // before half a second has passed, and the started process is ended.
  EXPECT_EQ(t.connect(Timeout::of(1)), 454);
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(500));
  EXPECT_TRUE(endsWithin(t.serverPid(), std::chrono::seconds(10)));
}

TEST_F(SharedMemoryStart, MissingOrFailingProgramGives454AtOnce) {
  SharedMemoryTransport missing(u"");
  // A missing program, or one that exits at once, gives 454 even without a limit, instead of an
  // endless wait.
  EXPECT_EQ(missing.connect(Timeout::none()), 454);
  useScript("exit 3");
  SharedMemoryTransport failing(u"");
  EXPECT_EQ(failing.connect(Timeout::none()), 454);
}

TEST_F(SharedMemoryStart, IsqlConnectsQueriesAndQuitsOverSharedMemory) {
  useServer();
  const fs::path ini = home / "ini";
  // The register script writes a KestoShm data source with protocol Shared into a folder of its
  // own, and the env prefix points isql at it.
  const std::string reg = std::string(KESTO_SOURCE_DIR "/scripts/odbc-register.sh --dir ") + ini.string() +
                          " --driver " KESTO_ODBC_DRIVER " --dsn KestoShm --protocol Shared";
  ASSERT_EQ(std::system(reg.c_str()), 0);
  // isql is not sanitized: the sanitizer runtimes must come first when it loads the driver.
  const std::string env = "ODBCSYSINI=" + ini.string() + " ODBCINI=" + (ini / "odbc.ini").string() +
                          " ASAN_OPTIONS=detect_leaks=0 " +
                          (KESTO_PRELOAD[0] ? "LD_PRELOAD=" KESTO_PRELOAD " " : "");
  // runHere changes into home first, so the server's output file lands there; printf feeds one
  // query and then quit.
  const std::string ok = runHere("printf 'SELECT Nummer FROM Bestellung WHERE Nummer > 4\\nquit\\n' | " +
                                 env + "isql -v KestoShm DEMO demo");
  EXPECT_NE(ok.find("Connected!"), std::string::npos) << ok;
  EXPECT_NE(ok.find("rows fetched"), std::string::npos) << ok;
  // The server's output went to the file in the client's current directory.
  EXPECT_TRUE(fs::exists(home / "KestoODBC_SM"));
  // The wrong password reaches isql as the server's refusal text over the same transport.
  const std::string bad = runHere("echo quit | " + env + "isql -v KestoShm DEMO nope");
  EXPECT_NE(bad.find("Invalid Username/Password"), std::string::npos) << bad;
}

}  // namespace
