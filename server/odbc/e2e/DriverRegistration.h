// The driver registered for a kestoserver in a temporary ODBCSYSINI folder, and the
// commands that use it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kesto::e2e {

// Output and exit status of a shell command (stderr included).
struct CommandResult {
  std::string output;
  int status = -1;
};
CommandResult runCommand(const std::string& command);

// Runs the project's registration script into `folder` for the given port; extra lines go
// into the driver section, extra DSN sections may follow.
void registerDriver(const std::filesystem::path& folder, int port, const std::string& driverLines);
void addDataSource(const std::filesystem::path& folder, const std::string& name, int port,
                   const std::string& extraLines);
// Both fetch mappings of the driver manager, each a registration of its own below `root`:
// "ini" with the default one (and `driverLines`), "ini-nomap" with ExFetchMapping = 0; each
// with the data sources KestoDSN and KestoStatic (static cursors).
void registerBothFetchMappings(const std::filesystem::path& root, int port, const std::string& driverLines);

// Points unixODBC in this process at the registration in `folder` (ODBCSYSINI and ODBCINI).
void useRegistration(const std::filesystem::path& folder);
// The same variables as a prefix for a child program's command line.
std::string registrationVariables(const std::filesystem::path& folder);

// Prefix for programs that load the driver: the sanitizer runtimes the driver needs.
std::string preloadPrefix();

}  // namespace kesto::e2e
