// One kestoserver with its own data folder, and unixODBC pointed at a registration of the
// driver for it (ODBCSYSINI and ODBCINI of this process), removed at the end of the test.
#pragma once

#include "OdbcHandles.h"
#include "DriverRegistration.h"
#include "KestoServerProcess.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace kesto::e2e {

using testing::KestoServerProcess;

struct Served {
  explicit Served(const char* kind, const std::vector<std::string>& options = {},
                  const std::string& driverLines = "") {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    root = std::filesystem::path(::testing::TempDir()) /
           (std::string("kesto-odbc-") + kind + "-" + std::to_string(::getpid()) + "-" + test->name());
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    server = std::make_unique<KestoServerProcess>(options, root / "data");
    registerDriver(root / "ini", server->odbcPort(), driverLines);
    useRegistration(root / "ini");
  }
  ~Served() {
    EXPECT_EQ(server->terminate(), 0) << "the server did not stop cleanly:\n" << server->log();
    server.reset();
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  // Environment variables for a child program (pyodbc, isql) that uses this registration.
  std::string variables() const { return registrationVariables(root / "ini") + preloadPrefix(); }

  // Runs a group of one of the pyodbc scripts against this server; its checks print FAIL lines.
  // `prefix` sets more variables (the locale), `dsn` names another data source.
  void pyodbc(const char* script, const char* group, const std::string& prefix = "",
              const char* dsn = "KestoDSN") const {
    const CommandResult r =
        runCommand(variables() + prefix + "PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 " KESTO_E2E_DIR "/" +
                   script + " 'DSN=" + dsn + ";UID=DEMO;PWD=demo' " + group);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("FAIL"), std::string::npos) << r.output;
  }

  std::filesystem::path root;
  std::unique_ptr<KestoServerProcess> server;
};

}  // namespace kesto::e2e
