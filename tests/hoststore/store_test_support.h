#pragma once

// A host directory with a store opened on it, its console kept as a transcript.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "console/console.h"
#include "hoststore/host_store.h"
#include "runtime/fatal_exit.h"
#include "support/host_fixture.h"

namespace kald::test {

// The exit code a fatal end carries, or -1 when the call returns.
inline int ExitCodeOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const FatalExit& exit) {
    return exit.code;
  }
  return -1;
}

class StoreTest : public ::testing::Test {
 protected:
  explicit StoreTest(HostSetup setup = {}) : host(setup) {}

  void Open() {
    store.SetHostDirectory(host.Dir());
    ASSERT_TRUE(store.OpenConfig());
    store.OpenHostFiles();
  }

  // The two-line report of a failed file operation.
  std::string Report(int code, std::string_view message, std::string_view context) const {
    return "**ERROR** [" + std::to_string(code) + "] - " + std::string(message) +
           "\nThis error occurred: " + std::string(context) + "\n";
  }

  HostFixture host;
  Console console{Console::Output::None};
  HostStore store{console};
};

}  // namespace kald::test
