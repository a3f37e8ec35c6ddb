/*
 * Points standard error at a temporary file, has eight threads write 400 lines each through
 * logLine, then restores standard error and reads the file back. Each line must match the whole
 * pattern, and its dot count must fit the thread named by its number, so torn or interleaved
 * writes show up as a failed match or a wrong count.
 */
#include "net/Log.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

using kesto::server::net::logLine;

// Lines of many threads at once, each made of several pieces: every line comes out whole.
TEST(Log, LinesOfThreadsAtOnceAreWrittenWhole) {
  const auto file = std::filesystem::path(::testing::TempDir()) / ("kesto-log-" + std::to_string(::getpid()));
  // Flushed first so that nothing buffered earlier lands in the test's file.
  std::fflush(stderr);
  const int saved = ::dup(2);
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  ::dup2(fd, 2);
  ::close(fd);
  constexpr int kThreads = 8, kLines = 400;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < kLines; ++i)
        logLine("message of " + std::to_string(t * 100000 + i) + " bytes rejected" +
                std::string(t * 50, '.'));
    });
  for (auto& t : threads) t.join();
  // Flushed before restoring descriptor 2, so buffered lines reach the file.
  std::fflush(stderr);
  ::dup2(saved, 2);
  ::close(saved);

  std::ifstream in(file);
  const std::regex whole("kestoserver: message of ([0-9]+) bytes rejected\\.*");
  std::string line;
  int lines = 0;
  while (std::getline(in, line)) {
    ++lines;
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, whole)) << line;
    EXPECT_EQ(std::count(line.begin(), line.end(), '.'), std::stoi(m[1]) / 100000 * 50) << line;
  }
  EXPECT_EQ(lines, kThreads * kLines);
  std::filesystem::remove(file);
}
