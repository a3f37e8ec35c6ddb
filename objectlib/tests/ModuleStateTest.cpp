// Last error, exception records, the debug log and module end.
#include "TempRoot.h"

#include <kestoobject/ErrorTexts.h>
#include <kestoobject/ModuleState.h>

#include <automation/DispatchException.h>
#include <automation/Interfaces.h>
#include <services/Paths.h>

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace kesto::object;
using kesto::automation::DispatchException;

// Truncates each UTF-16 unit to one char, which is enough for the ASCII texts compared here.
std::string bstrText(BSTR b) {
  std::string out;
  for (UINT i = 0; i < SysStringLen(b); ++i) out += static_cast<char>(b[i]);
  return out;
}

class ModuleStateTest : public TempRootTest {
 protected:
  // Reads the whole log from the Windows directory, where Log writes it.
  static std::string readLog() {
    std::ifstream file(kesto::services::windowsDirectory() / "KestoObject.log");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
};

TEST_F(ModuleStateTest, StartsWithNoError) {
  // 9990 is the value the code returns to after a record has taken the server error, as the next
  // test shows.
  EXPECT_EQ(moduleState().LastErrorCode, 9990);
  EXPECT_TRUE(moduleState().LastErrorText.empty());
}

// The first record takes kErrorServer (9992) and resets the module code to 9990, so the second
// pass sees 9990 while the text stays the same; records name "Kesto ObjectSystem" as their source.
TEST_F(ModuleStateTest, ExceptionRecordCarriesTheServerErrorOnceThenTheResetCode) {
  moduleState().LastErrorCode = kErrorServer;
  moduleState().LastErrorText = "Objekt gesperrt";
  const std::uint16_t expectedCodes[] = {9992, 9990};
  for (const std::uint16_t expected : expectedCodes) {
    EXCEPINFO record;
    FillExceptionRecord(&record);
    EXPECT_EQ(record.wCode, expected);
    EXPECT_EQ(record.scode, 0);
    EXPECT_EQ(bstrText(record.bstrSource), "Kesto ObjectSystem");
    EXPECT_EQ(bstrText(record.bstrDescription), "Objekt gesperrt");
    // Frees the record's strings before it is filled again on the next pass.
    ClearExcepInfo(&record);
  }
  EXPECT_EQ(moduleState().LastErrorCode, 9990);
}

TEST_F(ModuleStateTest, NoRecordLeavesTheCode) {
  moduleState().LastErrorCode = kErrorServer;
  // With no record to fill, the server code is not consumed and stays for a later caller.
  FillExceptionRecord(nullptr);
  EXPECT_EQ(moduleState().LastErrorCode, 9992);
}

TEST_F(ModuleStateTest, RaisedErrorsCarryCodeTextAndTitle) {
  moduleState().LastErrorCode = kErrorServer;
  moduleState().LastErrorText = "line 1\nline 2";
  try {
    // Raised errors take code and text from the module state, and their source is the Title text
    // rather than the record source.
    RaiseLastError();
  } catch (const DispatchException& e) {
    EXPECT_EQ(e.code, 9992);
    EXPECT_EQ(e.description, "line 1\nline 2");
    EXPECT_EQ(e.source, "KestoObject");
  }
  try {
    RaiseError(0, formatText(TextId::RecursionNotAllowed, ""));
  } catch (const DispatchException& e) {
    EXPECT_EQ(e.code, 0);
    EXPECT_EQ(e.scode, E_FAIL);  // a record without code needs a failure code
    EXPECT_EQ(e.description, "Recursion not allowed.");
  }
}

// The placeholder is replaced inside the table text with the spaces around it kept, for text and
// integer arguments alike.
TEST_F(ModuleStateTest, StringTableTextsAndPlaceholders) {
  EXPECT_EQ(formatText(TextId::ClassNotReleased, "FRX.Artikel"),
            "Class  FRX.Artikel  not released. \n Disconnect will not be performed!");
  EXPECT_EQ(formatText(TextId::UnsupportedVariant, 13),
            "Variant of Variant ByRef Data type 13  is not currently supported ");
  EXPECT_EQ(text(TextId::QueryAlreadyOpen), "Query already open.  Call Close() before Execute().");
  EXPECT_EQ(text(TextId::Title), "KestoObject");
}

TEST_F(ModuleStateTest, LogEntryHasTimeFactoryAndText) {
  moduleState().LastErrorText = "Factory not connected to server";
  // A nonzero first argument turns logging on; the second is the Factory number written into the
  // entry.
  EXPECT_TRUE(Log(1, 7, "cn_iptcp:127.0.0.1[1973]", "Failure to create FRX.Artikel."));
  EXPECT_TRUE(Log(1, 7, "cn_iptcp:127.0.0.1[1973]", ""));  // falls back to the last error
  // Matches an asctime-style stamp; each entry is stamp, connection line, message and a blank
  // line.
  const std::string stamp = R"([A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]\d \d\d:\d\d:\d\d \d{4}\n)";
  const std::regex entries(stamp +
                           "Factory 7 connected to cn_iptcp:127\\.0\\.0\\.1\\[1973\\]\n"
                           "Failure to create FRX\\.Artikel\\.\n\n" +
                           stamp +
                           "Factory 7 connected to cn_iptcp:127\\.0\\.0\\.1\\[1973\\]\n"
                           "Factory not connected to server\n\n");
  EXPECT_TRUE(std::regex_match(readLog(), entries)) << readLog();
}

TEST_F(ModuleStateTest, NoLogEntryWhenTheLogIsOff) {
  // Returns false and does not even create the file.
  EXPECT_FALSE(Log(0, 7, "cn_iptcp:host[1973]", "text"));
  EXPECT_FALSE(std::filesystem::exists(kesto::services::windowsDirectory() / "KestoObject.log"));
}

// The first Log of a module life truncates the file; later ones in the same life append.
TEST_F(ModuleStateTest, LogIsEmptiedOnceForTheModuleLife) {
  {
    std::ofstream old(kesto::services::windowsDirectory() / "KestoObject.log");
    old << "from an earlier run\n";
  }
  Log(1, 1, "a", "first");
  ResetModuleState();  // a new module life opens it afresh
  Log(1, 2, "b", "second");
  Log(1, 2, "b", "third");
  const std::string log = readLog();
  EXPECT_EQ(log.find("earlier"), std::string::npos);
  EXPECT_EQ(log.find("first"), std::string::npos);
  EXPECT_NE(log.find("second"), std::string::npos);
  EXPECT_NE(log.find("third"), std::string::npos);
}

TEST_F(ModuleStateTest, UnopenableLogDropsTheEntryAndTriesAgain) {
  const auto path = kesto::services::windowsDirectory() / "KestoObject.log";
  // A directory with the log's name makes opening fail.
  std::filesystem::create_directory(path);  // a folder in the way
  EXPECT_FALSE(Log(1, 1, "a", "lost"));
  std::filesystem::remove(path);
  // The failed open is not remembered, so the next entry opens the file and is kept.
  EXPECT_TRUE(Log(1, 1, "a", "kept"));
  EXPECT_NE(readLog().find("kept"), std::string::npos);
}

// Releasing takes the Factory out of the module's list, as the real one does.
class FakeFactory : public LiveFactory {
 public:
  // Registers in the module's live list on construction; the optional list names Factories to take
  // out of it together with this one.
  explicit FakeFactory(std::vector<FakeFactory*>* alsoRelease = nullptr) : alsoRelease_(alsoRelease) {
    AddLiveFactory(this);
  }
  void releaseFromModule() override {
    ++releases;
    RemoveLiveFactory(this);
    if (alsoRelease_)
      for (FakeFactory* other : *alsoRelease_) RemoveLiveFactory(other);
  }
  int releases = 0;

 private:
  std::vector<FakeFactory*>* alsoRelease_;
};

// Factories are registered in the order first, owner, dependent, so ModuleEnd has to cope with the
// owner's release removing an entry it has not reached yet.
TEST_F(ModuleStateTest, ModuleEndReleasesEveryLiveFactoryOnce) {
  std::vector<FakeFactory*> dependents;
  FakeFactory first;
  FakeFactory owner(&dependents);
  FakeFactory dependent;
  dependents.push_back(&dependent);
  ModuleStart();
  // Opens the log so the test can check that ModuleEnd closes it.
  Log(1, 1, "a", "open the log");
  ModuleEnd();
  EXPECT_EQ(first.releases, 1);
  EXPECT_EQ(owner.releases, 1);
  EXPECT_EQ(dependent.releases, 0);  // gone with its owner before its turn
  EXPECT_TRUE(moduleState().LiveFactories.empty());
  EXPECT_FALSE(moduleState().LogFile.isOpen());
}

TEST_F(ModuleStateTest, ModuleStartEmptiesTheLastErrorText) {
  moduleState().LastErrorText = "stale";
  ModuleStart();
  EXPECT_TRUE(moduleState().LastErrorText.empty());
  // ModuleStart leaves Resources null when no localized resource library is loaded.
  EXPECT_EQ(moduleState().Resources, nullptr);  // no localized resource library
  ModuleEnd();
}

}  // namespace
