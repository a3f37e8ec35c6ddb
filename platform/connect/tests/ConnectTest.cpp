/*
 * Tests the registry lookup of saved connections, ConnectionDialog without a chooser and with the
 * scripted one, the language taken from the locale variables, and the loading of the test resource
 * library found beside the test program. Each ConnectTest points KESTO_ROOT at a fresh folder
 * named by process id and test name, so every test starts from an empty registry and parallel runs
 * do not meet. Locale sets the three locale variables and restores their old values when it goes
 * out of scope.
 */
#include <connect/Connect.h>
#include <connect/ConnectionChooser.h>

#include <registry/Registry.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

using kesto::registry::Hive;
namespace connect = kesto::connect;

// Each test gets its own registry under a fresh root folder.
class ConnectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = std::filesystem::temp_directory_path() /
            ("kesto-connect-" + std::to_string(::getpid()) + "-" + info->name());
    // Removes whatever an earlier run with the same process id and test name left behind.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    ::setenv("KESTO_ROOT", root_.c_str(), 1);
  }
  void TearDown() override {
    connect::setConnectionChooser(nullptr);
    std::filesystem::remove_all(root_);
  }

  static void save(const std::string& name, const std::string& text) {
    kesto::registry::setValue(Hive::CurrentUser, std::string(connect::kConnectionsKey) + "\\" + name, "",
                              text);
  }

  std::filesystem::path root_;
};

TEST_F(ConnectTest, FindConnectionReadsTheSavedText) {
  save("Zentrale", "cn_iptcp:127.0.0.1[1973]:Ferrix");
  EXPECT_EQ(connect::FindConnection("Zentrale"), "cn_iptcp:127.0.0.1[1973]:Ferrix");
  // The lookup by name ignores case.
  EXPECT_EQ(connect::FindConnection("zentrale"), "cn_iptcp:127.0.0.1[1973]:Ferrix");
}

TEST_F(ConnectTest, FindConnectionGivesEmptyTextForUnknownOrUnsafeNames) {
  save("A", "outer");
  // A name with a backslash would reach the nested key A\B, and an empty name the list key's own
  // value; both must give empty text although values exist there.
  save("A\\B", "inner");
  kesto::registry::setValue(Hive::CurrentUser, connect::kConnectionsKey, "", "list key");
  EXPECT_EQ(connect::FindConnection("Nowhere"), "");
  EXPECT_EQ(connect::FindConnection(""), "");
  EXPECT_EQ(connect::FindConnection("A\\B"), "");
}

TEST_F(ConnectTest, SavedConnectionsKeepEnumerationOrderAndMissingValues) {
  EXPECT_TRUE(connect::savedConnections().empty());
  save("Filiale", "cn_iptcp:filiale[1973]");
  // A key with no value is still listed, with empty connect text.
  kesto::registry::createKey(Hive::CurrentUser, std::string(connect::kConnectionsKey) + "\\Leer");
  save("Zentrale", "cn_iptcp:zentrale[1973]:Ferrix");
  const auto saved = connect::savedConnections();
  ASSERT_EQ(saved.size(), 3u);
  EXPECT_EQ(saved[0].name, "Filiale");
  EXPECT_EQ(saved[1].name, "Leer");
  EXPECT_EQ(saved[1].connectText, "");
  EXPECT_EQ(saved[2].connectText, "cn_iptcp:zentrale[1973]:Ferrix");
}

TEST_F(ConnectTest, DialogCancelsWithoutAChooser) {
  std::string text = "unchanged";
  EXPECT_EQ(connect::ConnectionDialog(nullptr, text, "Verbindung", 0), 0);
  EXPECT_EQ(text, "unchanged");
}

TEST_F(ConnectTest, ScriptedChooserAnswersInTurnAndRecordsTitles) {
  save("Zentrale", "cn_iptcp:zentrale[1973]:Ferrix");
  auto chooser = std::make_shared<connect::ScriptedConnectionChooser>();
  chooser->pickSaved("ZENTRALE");
  chooser->answer("cn_iptcp:host[1973]");
  chooser->pickSaved("Unbekannt");
  chooser->cancel();
  connect::setConnectionChooser(chooser);

  std::string text;
  // ZENTRALE matches Zentrale when case is ignored, so the saved connection's choice text comes
  // back.
  EXPECT_NE(connect::ConnectionDialog(nullptr, text, "Anmelden", 0), 0);
  EXPECT_EQ(text, "\"Zentrale\":cn_iptcp:zentrale[1973]:Ferrix");
  EXPECT_NE(connect::ConnectionDialog(nullptr, text, nullptr, 0), 0);
  EXPECT_EQ(text, "cn_iptcp:host[1973]");
  // Unbekannt matches no saved connection and answers as a cancel, as the explicit cancel after it
  // does.
  EXPECT_EQ(connect::ConnectionDialog(nullptr, text, nullptr, 0), 0);
  EXPECT_EQ(connect::ConnectionDialog(nullptr, text, nullptr, 0), 0);
  EXPECT_EQ(connect::ConnectionDialog(nullptr, text, nullptr, 0), 0);  // script used up
  // The cancels leave text as the last successful answer set it.
  EXPECT_EQ(text, "cn_iptcp:host[1973]");
  // Five calls give five titles, and the null titles are recorded as empty strings.
  EXPECT_EQ(chooser->titles(), (std::vector<std::string>{"Anmelden", "", "", "", ""}));
}

// The locale of the user as the environment gives it, the first set of LC_ALL,
// LC_MESSAGES and LANG.
class Locale {
 public:
  Locale(const char* all, const char* messages, const char* lang) {
    set("LC_ALL", all);
    set("LC_MESSAGES", messages);
    set("LANG", lang);
  }
  ~Locale() {
    for (const auto& [name, value] : saved_) set(name.c_str(), value ? value->c_str() : nullptr, false);
  }

 private:
  // The destructor passes save as false, so restoring does not grow saved_ while the destructor
  // iterates over it.
  void set(const char* name, const char* value, bool save = true) {
    if (save) {
      const char* old = std::getenv(name);
      // An unset variable is kept as nullopt rather than as an empty string, so it is unset again
      // instead of set empty.
      saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    }
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(UserLanguage, FromTheFirstLocaleVariableSet) {
  const struct {
    const char *all, *messages, *lang, *language;
  } cases[] = {
      {nullptr, nullptr, "de_DE.UTF-8", "DEU"},
      {nullptr, nullptr, "de_CH", "DEU"},
      {nullptr, nullptr, "de", "DEU"},
      {nullptr, nullptr, "en_GB.UTF-8", "ENU"},
      {nullptr, nullptr, "C.UTF-8", ""},
      {nullptr, nullptr, "POSIX", ""},
      {nullptr, nullptr, nullptr, ""},
      {"en_US.UTF-8", nullptr, "de_DE.UTF-8", "ENU"},
      {nullptr, "de_DE@euro", "en_US.UTF-8", "DEU"},
      {"", "", "de_AT.UTF-8", "DEU"},
      {nullptr, nullptr, "dex_DE", ""},
  };
  // Each Locale is destroyed at the end of its iteration, which restores the environment before
  // the next case.
  for (const auto& k : cases) {
    const Locale locale(k.all, k.messages, k.lang);
    EXPECT_EQ(connect::userLanguage(), k.language) << (k.lang ? k.lang : "(none)");
  }
}

// An address inside the test program itself, so dladdr finds the program's file and the resource
// library is sought in its folder.
const void* thisProgram() { return reinterpret_cast<const void*>(&thisProgram); }

TEST(LocalizedResources, TheLibraryOfTheUsersLanguageBesideTheModule) {
  const Locale german(nullptr, nullptr, "de_DE.UTF-8");
  // With DEU this looks for libKestoConnectTestDEU.so beside the program.
  connect::ResourceHandle handle = connect::GetLocalizedResources("KestoConnectTest%s.DLL", thisProgram());
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(connect::LoadResourceString(handle, 201), std::optional<std::string>("Zweihunderteins"));
  EXPECT_EQ(connect::LoadResourceString(handle, 2), std::nullopt);
  EXPECT_EQ(connect::LoadDialogText(handle, 271, 0), std::optional<std::string>("Titel"));
  EXPECT_EQ(connect::LoadDialogText(handle, 271, 257), std::optional<std::string>("&Suchen"));
  // Both the dialog and the item must match, and item 257 exists only under dialog 271.
  EXPECT_EQ(connect::LoadDialogText(handle, 200, 257), std::nullopt);
  connect::FreeLocalizedResources(handle, thisProgram());
}

TEST(LocalizedResources, NoneForAnotherLanguageOrAModuleWithoutOne) {
  {
    const Locale english(nullptr, nullptr, "en_US.UTF-8");
    // English gives ENU, so libKestoConnectTestENU.so is sought instead, and none is expected.
    EXPECT_EQ(connect::GetLocalizedResources("KestoConnectTest%s.DLL", thisProgram()), nullptr);
  }
  const Locale german(nullptr, nullptr, "de_DE.UTF-8");
  EXPECT_EQ(connect::GetLocalizedResources("KestoObject%s.DLL", thisProgram()), nullptr);
  EXPECT_EQ(connect::GetLocalizedResources("KestoConnectTest.DLL", thisProgram()), nullptr);  // no "%s"
  EXPECT_EQ(connect::LoadResourceString(nullptr, 1), std::nullopt);
  // A null handle is accepted and ignored.
  connect::FreeLocalizedResources(nullptr, thisProgram());
}

}  // namespace
