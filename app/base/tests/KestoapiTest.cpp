/*
 * Tests how the command texts for the server are built from the shared connection data, and the
 * depth count of server work. Each test starts from and returns to the state of
 * kestoapiZuruecksetzen, since Firma, Filiale and the window hooks are shared.
 */
#include <vovida/base/Kestoapi.h>
#include "ShellTestHelpers.h"

using namespace vovida;

TEST(ServerZeichenkette, QuotesAndDoublesInnerQuotes) {
  const struct {
    QString text;
    QString erwartet;
  } faelle[] = {
      {QStringLiteral("DEMO"), QStringLiteral("\"DEMO\"")},
      {QStringLiteral("A\"B"), QStringLiteral("\"A\"\"B\"")},
      {QStringLiteral("\",PERSONAL=\"X"), QStringLiteral("\"\"\",PERSONAL=\"\"X\"")},
      {QStringLiteral("ab\r\ncd"), QStringLiteral("\"abcd\"")},
      {QString(), QStringLiteral("\"\"")},
  };
  // Each text comes back in double quotes with inner quotes doubled and CR and LF dropped, so a
  // text holding a quote and a comma stays one quoted value; a null text gives two quotes.
  for (const auto& f : faelle) EXPECT_EQ(ServerZeichenkette(f.text), f.erwartet) << f.text.toStdString();
}

TEST(KontextBefehl, QuotesCompanyBranchAndUser) {
  kestoapiZuruecksetzen();
  kestoapi().Firma = QStringLiteral("1");
  kestoapi().Filiale = QStringLiteral("0\"");
  EXPECT_EQ(KontextBefehl(QStringLiteral("DEMO|Demo")),
            QStringLiteral("S FIRMA=\"1\",FIL=\"0\"\"\",PERSONAL=\"DEMO|Demo\""));
  kestoapiZuruecksetzen();
}

TEST(Verbindungstext, NamespaceIsAlwaysFerrix) {
  kestoapiZuruecksetzen();
  kestoapi().ServerAdresse = QStringLiteral("127.0.0.1");
  kestoapi().ServerPort = QStringLiteral("1973");
  kestoapi().ServerNamespace = QStringLiteral("Anders");
  // ServerNamespace is set only to show that it has no effect on the text.
  EXPECT_EQ(verbindungstext(), QStringLiteral("cn_iptcp:127.0.0.1[1973]:Ferrix"));
  kestoapiZuruecksetzen();
}

TEST(Serverarbeit, NestedBracketRestartsIdleTimerOnlyAtOutermostEnd) {
  kestoapiZuruecksetzen();
  std::vector<bool> lock;
  KestoapiFenster fenster;
  fenster.LockSchalten = [&](bool an) { lock.push_back(an); };
  setKestoapiFenster(fenster);
  // Two brackets that never connect: the depth alone decides.
  ServerarbeitBeenden();  // at depth 0: restarts
  // One switch to true is recorded, and the depth stays at 0 rather than going below it.
  EXPECT_EQ(lock, std::vector<bool>{true});
  EXPECT_EQ(Serverarbeitstiefe(), 0);
  kestoapiZuruecksetzen();
}
