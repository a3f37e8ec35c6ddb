/*
 * Sets up private unixODBC registrations for the end-to-end tests. runCommand runs a shell command
 * and captures its merged output and exit status. registerDriver runs the project's registration
 * script into a folder, then appends lines to the driver section. addDataSource appends a DSN
 * section for a port. registerBothFetchMappings builds two registrations side by side, and
 * useRegistration or registrationVariables point this process or a child command at one of them.
 */
#include "DriverRegistration.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <sys/wait.h>

namespace kesto::e2e {

CommandResult runCommand(const std::string& command) {
  CommandResult r;
  FILE* p = ::popen((command + " 2>&1").c_str(), "r");
  // If popen fails, the result keeps its empty output and status -1.
  if (!p) return r;
  std::array<char, 4096> buf{};
  while (std::fgets(buf.data(), buf.size(), p)) r.output += buf.data();
  const int status = ::pclose(p);
  // A child ended by a signal instead of an exit is reported as -1.
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// Throws with the script's output when it exits nonzero, so a failed registration stops the setup
// instead of leaving a half-written folder in use.
void registerDriver(const std::filesystem::path& folder, int port, const std::string& driverLines) {
  const std::string command = std::string(KESTO_SOURCE_DIR "/scripts/odbc-register.sh --dir ") +
                              folder.string() + " --driver " KESTO_ODBC_DRIVER " --port " +
                              std::to_string(port);
  const CommandResult r = runCommand(command);
  if (r.status != 0) throw std::runtime_error("registration failed: " + r.output);
  // The driver section is the only one in the file: lines appended belong to it.
  std::ofstream(folder / "odbcinst.ini", std::ios::app) << driverLines;
}

void addDataSource(const std::filesystem::path& folder, const std::string& name, int port,
                   const std::string& extraLines) {
  std::ofstream(folder / "odbc.ini", std::ios::app)
      << "\n[" << name << "]\nDriver = Norvane ODBC\nProtocol = TCP\nHost = 127.0.0.1\nPort = " << port
      << "\nNamespace = FERRIX\n"
      << extraLines;
}

void registerBothFetchMappings(const std::filesystem::path& root, int port, const std::string& driverLines) {
  registerDriver(root / "ini", port, driverLines);
  // The second registration gets only the ExFetchMapping line, not the caller's driverLines.
  registerDriver(root / "ini-nomap", port, "ExFetchMapping = 0\n");
  for (const char* folder : {"ini", "ini-nomap"})
    addDataSource(root / folder, "KestoStatic", port, "Static Cursors = 1\n");
}

void useRegistration(const std::filesystem::path& folder) {
  ::setenv("ODBCSYSINI", folder.c_str(), 1);
  ::setenv("ODBCINI", (folder / "odbc.ini").c_str(), 1);
}

std::string registrationVariables(const std::filesystem::path& folder) {
  return "ODBCSYSINI=" + folder.string() + " ODBCINI=" + (folder / "odbc.ini").string() + " ";
}

std::string preloadPrefix() {
  std::string prefix = "ASAN_OPTIONS=detect_leaks=0 ";
  // KESTO_PRELOAD is a build-time string; when it is empty, no LD_PRELOAD is added.
  if (KESTO_PRELOAD[0]) prefix += "LD_PRELOAD=" KESTO_PRELOAD " ";
  return prefix;
}

}  // namespace kesto::e2e
