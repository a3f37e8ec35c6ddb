/*
 * Drives the badge editor as a user would, against the demo server. It covers the department list,
 * loading names in name case, the confirmation dialog for marked rows, digit limits and size
 * ranges of the boxes, saving the size, a missing logo, the start cell reset and printing to PDF.
 * Modal dialogs are answered by handlers pushed into modalScript, each used by the next dialog in
 * order. bestaetigung scripts one confirmation and doppelklick fires the list's edit event.
 */
#include "BadgeFixture.h"

#include "UserInput.h"
#include "PdfText.h"

#include <vovida/windows/FMStart.h>
#include <vovida/text/NumberText.h>
#include <vovida/personalschild/PersonalschildEditor.h>
#include <vovida/base/ServerZugriff.h>
#include <vovida/personalschild/frmNamenbestaetigung.h>

#include <gmock/gmock.h>

#include <QCheckBox>
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <activex/ColumnList.h>
#include <registry/Settings.h>

#include <filesystem>
#include <unistd.h>

namespace vovida::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class PersonalschildEditor : public BadgeTest {
 protected:
  // The next confirmation dialogs: each shows the dialog, checks the text it was given,
  // and, straight away as a person at the keyboard, types neu over it and presses Return,
  // or presses Escape when neu is null.
  void bestaetigung(const QString& erwartet, const QString& neu) {
    // Each call queues one handler, so two calls answer the next two dialogs in the order pushed.
    modalScript.push_back([erwartet, neu](QWidget& fenster) {
      auto& d = dynamic_cast<frmNamenbestaetigung&>(fenster);
      activate(d);
      EXPECT_EQ(d.Namen->text(), erwartet);
      EXPECT_TRUE(d.Namen->hasFocus());
      // A null text (QString()) means Escape; an empty but non-null text would press Return on an
      // empty name.
      if (neu.isNull()) {
        pressKey(d, Qt::Key_Escape);
      } else {
        typeText(d, neu);
        pressKey(d, Qt::Key_Return);
      }
      // The dialog must close itself on the key; the hide only keeps a failed case from leaving it
      // open.
      EXPECT_FALSE(d.isVisible());
      d.hide();
    });
  }
  // Double-click on a row: the names list's edit event.
  void doppelklick(int zeile) {
    kesto::activex::ColumnList& liste = *editor().Namen;
    const QRect r = liste.visualItemRect(liste.topLevelItem(zeile));
    // A quarter width right of the centre, on the row's text rather than the check box at its
    // left, so the clicks do not change the marks.
    const QPoint stelle = r.center() + QPoint(r.width() / 4, 0);
    QTest::mouseClick(liste.viewport(), Qt::LeftButton, {}, stelle);
    QTest::mouseDClick(liste.viewport(), Qt::LeftButton, {}, stelle);
  }
};

TEST_F(PersonalschildEditor, OpeningListsTheDepartmentsAndTheBadgeSize) {
  frmPersonalschild& f = editor();
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Eingabe Personalschilder"));
  QStringList abteilungen;
  for (int i = 0; i < f.Abteilung->count(); ++i) abteilungen << f.Abteilung->itemText(i);
  // The first item is empty and stands for all departments.
  EXPECT_EQ(abteilungen, (QStringList{QString(), "10 Baustoffe", "20 Fliesen", "30 Farben & Lacke",
                                      "40 Garten", "50 Werkzeug & Eisenwaren", "60 Holz & Bauelemente",
                                      "70 Lager & Logistik", "90 Verwaltung"}));
  const QString groesse = ParameterText(QStringLiteral("PLAKAT"), QStringLiteral("PSCHILD-BH"));
  // Joined with '@' the boxes give the stored parameter text, e.g. "92" and "33" give "92@33".
  EXPECT_EQ(f.B->text() + u'@' + f.H->text(), groesse);
  EXPECT_FALSE(start().LogoBild.isNull());
  // Opening shows no message box.
  EXPECT_THAT(boxTexts(), IsEmpty());
}

TEST_F(PersonalschildEditor, NamesOfTheChosenDepartmentInNameCase) {
  struct Fall {
    const char* abteilung;
    QStringList namen;
  };
  // Department "70" has no staff, so its load must leave the list empty after the names of "20".
  const Fall faelle[] = {
      {"60", {"Hofer-lang Maria", "König Peter"}},
      {"20", {"Huber Josef", "Müller Anna"}},
      {"70", {}},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.abteilung);
    loadNames(QString::fromLatin1(fall.abteilung));
    EXPECT_EQ(names(), fall.namen);
  }
  // The empty item: the active staff of every department, the inactive one left out.
  loadNames(QString());
  const QStringList alle = names();
  // Ten active staff across all departments.
  EXPECT_EQ(alle.size(), 10);
  EXPECT_TRUE(alle.contains(QStringLiteral("Weiß Karl")));
  EXPECT_TRUE(alle.contains(QStringLiteral("Hofer-lang Maria")));
  EXPECT_FALSE(alle.contains(QStringLiteral("Altmann Rudolf")));
}

TEST(Namensschreibweise, FirstLetterOfEachBlankSeparatedWordUpper) {
  // The hyphen starts no word ("Abc-def"), two blanks both stay, a leading blank upper-cases what
  // follows, and ß is left as it is.
  const std::pair<const char*, const char*> faelle[] = {{"ABC DEF", "Abc Def"},
                                                        {"abc-def ghi", "Abc-def Ghi"},
                                                        {"HOFER-LANG MARIA", "Hofer-lang Maria"},
                                                        {"MÜLLER ANNA", "Müller Anna"},
                                                        {"WEISS  KARL", "Weiss  Karl"},
                                                        {"", ""},
                                                        {" x", " X"},
                                                        {"STRAßE", "Straße"}};
  for (const auto& [ein, aus] : faelle)
    EXPECT_EQ(Namensschreibweise(QString::fromUtf8(ein)), QString::fromUtf8(aus)) << ein;
}

TEST_F(PersonalschildEditor, ConfirmationAsksForEachMarkedRowInOrder) {
  loadNames(QStringLiteral("60"));
  doppelklick(0);
  // With no row marked, the double click opens no dialog.
  EXPECT_THAT(modalShown, ::testing::Not(::testing::Contains("frmNamenbestaetigung")));  // nothing marked

  loadNames(QString());
  tickRow(1);
  tickRow(3);
  ASSERT_EQ(editor().Namen->ItemMark(1), 1);
  const QString zweiter = editor().Namen->List(1);
  const QString vierter = editor().Namen->List(3);
  bestaetigung(zweiter, QString());  // Abbrechen keeps the text and still asks for the next
  bestaetigung(vierter, QStringLiteral("Dr. Hofer-Lang"));
  // One double click walks rows 1 and 3 in order; an empty script afterwards shows both handlers
  // were used.
  doppelklick(0);
  EXPECT_TRUE(modalScript.empty());
  EXPECT_EQ(editor().Namen->List(1), zweiter);
  EXPECT_EQ(editor().Namen->List(3), QStringLiteral("Dr. Hofer-Lang"));
  // The dialog stays in the window list after closing, with its title.
  EXPECT_EQ(fensterliste().holen<frmNamenbestaetigung>().windowTitle(),
            QStringLiteral("Personalschild Namensbestätigung"));
}

TEST_F(PersonalschildEditor, SaveWritesTheSizeWithoutAskingForAFreshWindow) {
  frmPersonalschild& f = editor();
  f.show();
  for (auto [feld, text] : {std::pair{f.B, "90,5"}, std::pair{f.H, "34"}})
    replaceText(*feld, QString::fromUtf8(text));
  QTest::mouseClick(f.Save, Qt::LeftButton);
  // Saving asks nothing.
  EXPECT_THAT(boxTexts(), IsEmpty());
  EXPECT_EQ(ParameterText(QStringLiteral("PLAKAT"), QStringLiteral("PSCHILD-BH")), QStringLiteral("90,5@34"));
  // Unloading makes editor() build a fresh window, which reads the sizes back from the stored
  // parameter.
  fensterliste().entladen<frmPersonalschild>();
  EXPECT_EQ(editor().B->text(), QStringLiteral("90,5"));
  EXPECT_EQ(editor().H->text(), QStringLiteral("34"));
}

TEST_F(PersonalschildEditor, BoxesTakeOnlyTheirDigits) {
  frmPersonalschild& f = editor();
  f.show();
  struct Fall {
    QLineEdit* feld;
    const char* eingabe;
    const char* meldung;
  };
  const Fall faelle[] = {{f.B, "1234", "Zu viele Vorkommastellen Eingegeben!"},
                         {f.H, "12,34", "Zu viele Nachkommastellen Eingegeben!"},
                         {f.Etikettenanzahl, "123", "Zu viele Vorkommastellen Eingegeben!"},
                         {f.Etikettenanzahl, "1,5", "Zu viele Nachkommastellen Eingegeben!"}};
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.eingabe);
    // Only boxes shown after this point belong to the case.
    const std::size_t vorher = boxes->shown().size();
    replaceText(*fall.feld, QString::fromUtf8(fall.eingabe));
    // Leaving a size box may first refuse the size it was left with.
    const std::vector<std::string> alle = boxTexts();
    ASSERT_GT(alle.size(), vorher);
    EXPECT_THAT(std::vector<std::string>(alle.begin() + static_cast<std::ptrdiff_t>(vorher), alle.end()),
                ::testing::Contains(::testing::HasSubstr(fall.meldung)));
  }
}

// A size the sheet cannot hold two across and eight down is refused on Enter, naming the
// box and its range; the box shows the size before, and the badges are drawn with it, never
// with what was typed.
TEST_F(PersonalschildEditor, SizeBoxesRefuseWhatTheSheetCannotHold) {
  frmPersonalschild& f = editor();
  activate(f);
  // The demo's stored size, the starting point of the cases below, which run in order on the same
  // editor.
  ASSERT_EQ(f.B->text() + u'@' + f.H->text(), QStringLiteral("92@33"));
  const struct Fall {
    QLineEdit* box;
    const char* eingabe;
    const char* meldung;  // nullptr: taken
    const char* danach;
  } faelle[] = {
      {f.B, "abc", "Breite: Keine gültige Zahl eingegeben!\r\nErlaubt sind Werte von 10 bis 97,4.", "92"},
      {f.B, "0", "Breite zu klein eingegeben!\r\nErlaubt sind Werte von 10 bis 97,4.", "92"},
      {f.B, "97,5", "Breite zu groß eingegeben!\r\nErlaubt sind Werte von 10 bis 97,4.", "92"},
      {f.B, "97,4", nullptr, "97,4"},
      {f.H, "34,8", "Höhe zu groß eingegeben!\r\nErlaubt sind Werte von 10 bis 34,7.", "33"},
      {f.H, "34,7", nullptr, "34,7"},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.eingabe);
    const QString vorher = fall.box->text();
    const std::size_t gezeigt = boxTexts().size();
    replaceText(*fall.box, QString::fromUtf8(fall.eingabe));
    // Typed, not yet confirmed: the badges keep the size taken before.
    const Personalschilddaten typed = PersonalschilddatenLesen();
    ASSERT_TRUE(typed.breite && typed.hoehe);
    EXPECT_EQ(zahlText(fall.box == f.B ? typed.breite->mm() : typed.hoehe->mm()), vorher);
    pressKey(f, Qt::Key_Return);
    const std::vector<std::string> alle = boxTexts();
    const std::vector<std::string> neu(alle.begin() + static_cast<std::ptrdiff_t>(gezeigt), alle.end());
    // A refusal shows exactly its one message; a size taken shows none.
    EXPECT_EQ(neu, fall.meldung ? std::vector<std::string>{fall.meldung} : std::vector<std::string>{});
    EXPECT_EQ(fall.box->text(), QString::fromUtf8(fall.danach));
    const Personalschilddaten d = PersonalschilddatenLesen();
    EXPECT_EQ(zahlText(fall.box == f.B ? d.breite->mm() : d.hoehe->mm()), QString::fromUtf8(fall.danach));
  }
  // A refused size typed and then saved is not stored.
  replaceText(*f.H, QStringLiteral("99"));
  // H holds 99, refused, so Save stores the last sizes taken, 97,4 and 34,7.
  click(*f.Save);
  EXPECT_EQ(boxTexts().back(), "Höhe zu groß eingegeben!\r\nErlaubt sind Werte von 10 bis 34,7.");
  EXPECT_EQ(f.H->text(), QStringLiteral("34,7"));
  EXPECT_EQ(ParameterText(QStringLiteral("PLAKAT"), QStringLiteral("PSCHILD-BH")),
            QStringLiteral("97,4@34,7"));
}

TEST_F(PersonalschildEditor, MissingLogoDoesNotStopTheEditor) {
  editor();
  fensterliste().entladen<frmPersonalschild>();
  const QImage logo = start().LogoBild;
  ASSERT_FALSE(logo.isNull());
  const QString leer = QDir::temp().filePath(QStringLiteral("kein-personallogo"));
  QDir().mkpath(leer);
  // Points the logo folder at an empty directory, written with each '/' as '@'.
  ParameterSchreiben(QStringLiteral("PLAKAT"), QStringLiteral("FIRMENLOGO"),
                     QString(leer).replace(u'/', u'@'));
  frmPersonalschild& f = editor();
  // All nine departments still load when the logo is missing.
  EXPECT_EQ(f.Abteilung->count(), 9) << ::testing::PrintToString(boxTexts());
  EXPECT_FALSE(f.B->text().isEmpty());
  // The logo loaded before is kept.
  EXPECT_EQ(start().LogoBild, logo);
  EXPECT_THAT(boxTexts(), IsEmpty());
}

TEST_F(PersonalschildEditor, ChoosingTheKindStartsTheSheetAtTheFirstCell) {
  start().show();
  // Another kind is chosen first so that clicking "PERS" is a change of kind.
  QTest::mouseClick(start().Option(QStringLiteral("A4N")), Qt::LeftButton);
  // A start cell other than 1,1, so the reset shows.
  personalschildGlobale().PersonalschildStartZeile = 3;
  personalschildGlobale().PersonalschildStartSpalte = 2;
  QRadioButton* pers = start().Option(QStringLiteral("PERS"));
  QTest::mouseClick(pers, Qt::LeftButton);
  ASSERT_TRUE(pers->isChecked());
  EXPECT_EQ(personalschildGlobale().PersonalschildStartZeile, 1);
  EXPECT_EQ(personalschildGlobale().PersonalschildStartSpalte, 1);
}

TEST_F(PersonalschildEditor, DataButtonShowsTheEditorInFrontOfTheMainWindow) {
  start().show();
  QTest::mouseClick(start().CBDaten, Qt::LeftButton);
  ASSERT_TRUE(editor().isVisible());
  // The editor opens as a transient of the main window.
  EXPECT_EQ(editor().windowHandle()->transientParent(), start().windowHandle());
}

// The editor and its dialog as the user sees them; KESTO_SCREENSHOTS names a folder to keep
// them.
TEST_F(PersonalschildEditor, WindowsOnTheScreen) {
  loadNames(QString());
  tickRow(4);
  editor().resize(420, 480);
  const QImage fenster = editor().grab().toImage();
  QImage dialog;
  // Grabs the dialog and hides it without OK, so Namen_Edit goes on and the row keeps its text.
  modalScript.push_back([&](QWidget& w) {
    w.show();
    dialog = w.grab().toImage();
    w.hide();
  });
  doppelklick(4);
  ASSERT_FALSE(dialog.isNull());
  // Images are written only when the variable names a folder.
  if (const QByteArray ordner = qgetenv("KESTO_SCREENSHOTS"); !ordner.isEmpty()) {
    fenster.save(QString::fromUtf8(ordner) + QStringLiteral("/frmPersonalschild.png"));
    dialog.save(QString::fromUtf8(ordner) + QStringLiteral("/frmNamenbestaetigung.png"));
  }
  EXPECT_GE(fenster.width(), 420);
  // The dialog was given row 4's text.
  EXPECT_EQ(fensterliste().holen<frmNamenbestaetigung>().Namen->text(), editor().Namen->List(4));
}

// Names ticked and the count changed in the editor, then Druck in the main window with no
// redraw in between: what is printed is the sheet as it is set now, two badges a name.
TEST_F(PersonalschildEditor, PrintAfterTickingNamesAndChangingTheCountPrintsTheSheetAsSetNow) {
  // The process id keeps parallel test runs from sharing one PDF.
  const auto pdf =
      std::filesystem::temp_directory_path() / ("vovida-personal-" + std::to_string(::getpid()) + ".pdf");
  std::filesystem::remove(pdf);
  // Both the stored printer of the kind and the preview's printer point at the same PDF.
  kesto::registry::SaveSetting("Vovida", "Drucker", "PRTPERSON", "PDF:" + pdf.string());
  start().VSPrinter1.setPrinterName("PDF:" + pdf.string());
  activate(start());
  click(*start().CBDaten);
  frmPersonalschild& f = editor();
  activate(f);
  f.Abteilung->setCurrentIndex(f.Abteilung->findText(QStringLiteral("20 "), Qt::MatchStartsWith));
  click(*f.Personalberechnung);
  ASSERT_THAT(names(), ElementsAre(QStringLiteral("Huber Josef"), QStringLiteral("Müller Anna")));
  kesto::activex::ColumnList& liste = *f.Namen;
  // Ticks both rows on their check indicators, as tickRow does.
  for (int zeile : {0, 1}) {
    QStyleOptionViewItem option;
    option.initFrom(&liste);
    option.rect = liste.visualItemRect(liste.topLevelItem(zeile));
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    click(*liste.viewport(),
          liste.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &liste).center());
  }
  ASSERT_EQ(liste.ItemMark(0) + liste.ItemMark(1), 2);
  // Count 2 with two names gives four badges, all on the first page.
  replaceText(*f.Etikettenanzahl, QStringLiteral("2"));

  printer->printForReal = true;
  activate(start());
  click(*start().Drucken);
  EXPECT_THAT(boxTexts(), IsEmpty());
  ASSERT_EQ(printer->jobs.size(), 1u);
  const std::vector<std::string> seiten = kesto::test::pdfPageTexts(pdf.string());
  ASSERT_EQ(seiten.size(), 1u);
  // Counts every occurrence of a name in the page text, searching on one character past each hit.
  const auto anzahl = [&](const std::string& name) {
    int n = 0;
    for (auto stelle = seiten[0].find(name); stelle != std::string::npos;
         stelle = seiten[0].find(name, stelle + 1))
      ++n;
    return n;
  };
  EXPECT_EQ(anzahl("Huber Josef"), 2) << seiten[0];
  EXPECT_EQ(anzahl("Müller Anna"), 2) << seiten[0];
  std::filesystem::remove(pdf);
}

}  // namespace
}  // namespace vovida::test
