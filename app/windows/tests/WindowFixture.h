// What the window tests share: a headless application, scripted boxes and modal windows,
// a fake clock, a recorded program end, and the stand-in server on an ephemeral port
// with the demo data, reached through the registered object library.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QWidget>

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include <objproto/Options.h>
#include <services/MessageBox.h>
#include <services/Program.h>
#include <services/Timers.h>

namespace vovida::test {

// A clock that tests move by hand; while running is set, every reading moves it on by
// 10 ms, so that busy waits end.
class TestClock final : public kesto::services::Clock {
 public:
  std::chrono::milliseconds now() const override;
  void advance(std::chrono::milliseconds um);
  // A wait for the server: while serverSilent is set, one with nothing to read passes on
  // this clock at once; else it lasts until something comes (a real minute at most).
  int waitReadable(int fd, std::chrono::milliseconds most) const override;
  bool running = false;
  bool serverSilent = false;

 private:
  mutable std::chrono::milliseconds now_{0};
};

// How the server fails between two actions of the user.
enum class Serverausfall {
  Angehalten,  // stopped (SIGSTOP), continued after the user gave up
  Abgestuerzt  // killed (SIGKILL), started again on its data while the program reconnects
};
std::ostream& operator<<(std::ostream& os, Serverausfall ausfall);

class WindowTest : public ::testing::Test {
 public:
  // The running test's server fails as `ausfall` says while the user chooses "Schrift >
  // Schriften neu einlesen" in the main window, a command every kind has that reads the
  // server many times; the question is given up. What the program must then hold: the
  // German message within the answer wait (stopped) or at once (killed), nothing else
  // shown, the program running and connected again once the server is back. "" when it
  // held, else what did not. The first call puts a real kestoserver process on the test
  // server's data in place of the in-process one (what the program meets as a crash).
  static std::string ServerausfallDurchspielen(Serverausfall ausfall);

 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the server (refusing every connection when refuse) and points the login
  // settings at it with the user name.
  virtual void startServer(bool refuse = false, const char* user = "DEMO");
  // Takes the object library's registration away, as on a machine where it was never
  // registered; the next test's SetUp registers it again.
  static void unregisterLibrary();
  // The next modal windows: the login window answers with user and password; "Server"
  // windows just close.
  void scriptLogin(const QString& user, const QString& password);
  // Stops the server as a crash would: every link to it drops.
  void stopServer();
  std::vector<std::string> boxTexts() const;
  // Moves the fake clock on and fires the due timers.
  void advanceTime(std::chrono::milliseconds um);
  bool connected() const;

  std::shared_ptr<kesto::services::ScriptedMessageBox> boxes;
  std::shared_ptr<kesto::services::RecordingProgram> program;
  std::shared_ptr<TestClock> testClock;
  std::vector<std::function<void(QWidget&)>> modalScript;
  std::vector<std::string> modalShown;
  int factories = 0;

 private:
  struct Server;
  std::shared_ptr<Server> server_;
};

}  // namespace vovida::test
