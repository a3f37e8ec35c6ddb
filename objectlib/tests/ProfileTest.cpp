// The "Debug" switch and the saved-connection list in the registry.
#include "TempRoot.h"

#include <kestoobject/Profile.h>

#include <registry/Registry.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using namespace kesto::object;
using kesto::registry::Hive;

// Each subkey under this CurrentUser path is one saved connection, named by the subkey, with its
// text in the default value.
const std::string kConnections = "Software\\Norvane\\Connections";

using ProfileTest = TempRootTest;

// Reading a missing Debug value returns 0 and also writes a DWORD 0 under CurrentUser, which the
// read back confirms.
TEST_F(ProfileTest, MissingDebugIsCreatedAsZero) {
  EXPECT_EQ(ReadDebugSetting(), 0u);
  const auto value =
      kesto::registry::getValue(Hive::CurrentUser, "Software\\Norvane\\KestoObject\\Debug", "");
  ASSERT_TRUE(value.has_value());
  EXPECT_EQ(std::get<std::uint32_t>(*value), 0u);
}

// A stored 1 is returned and left in place, not reset to 0.
TEST_F(ProfileTest, DebugValueIsReadAndKept) {
  kesto::registry::setValue(Hive::CurrentUser, kDebugKey, "", std::uint32_t{1});
  EXPECT_EQ(ReadDebugSetting(), 1u);
  EXPECT_EQ(std::get<std::uint32_t>(*kesto::registry::getValue(Hive::CurrentUser, kDebugKey, "")), 1u);
}

// Each connection becomes "name,text", and connections are joined with ';' in the order they were
// written here; a missing key and an empty key both give empty text.
TEST_F(ProfileTest, ConnectionListJoinsNameAndTextPerConnection) {
  EXPECT_EQ(GetConnectionList(), "");  // no key at all
  kesto::registry::createKey(Hive::CurrentUser, kConnections);
  EXPECT_EQ(GetConnectionList(), "");  // key without connections
  kesto::registry::setValue(Hive::CurrentUser, kConnections + "\\Zentrale", "",
                            std::string("cn_iptcp:zentrale[1973]:Ferrix"));
  kesto::registry::setValue(Hive::CurrentUser, kConnections + "\\Filiale", "",
                            std::string("cn_iptcp:filiale[1973]"));
  EXPECT_EQ(GetConnectionList(), "Zentrale,cn_iptcp:zentrale[1973]:Ferrix;Filiale,cn_iptcp:filiale[1973]");
}

// A subkey without a default value still yields its name and the comma, with empty text after it.
TEST_F(ProfileTest, ConnectionWithoutValueKeepsNameAndComma) {
  kesto::registry::createKey(Hive::CurrentUser, kConnections + "\\Leer");
  kesto::registry::setValue(Hive::CurrentUser, kConnections + "\\Test", "", std::string("cn_iptcp:test[1]"));
  EXPECT_EQ(GetConnectionList(), "Leer,;Test,cn_iptcp:test[1]");
}

}  // namespace
