/*
 * Checks how free designs are stored: saving writes the design's settings, its font definitions,
 * one subtree per article and one rich-text body file named after the design and article, and
 * loading reads all of it back or falls back to defaults and the template. The fixture swaps the
 * article loader for a local stub that counts its calls, so the tests run without the server.
 * State is shared through the registry, the text folder, `eigenbauGlobale()` and
 * `Schriftdefinitionen()`. The tests check it through `storedValues()`, `richTextFiles()` and the
 * texts of the message boxes shown. `zweiArtikel` builds the two-article design that the copy,
 * delete and per-article tests start from.
 */
#include "FreeDesignFixture.h"

#include <gmock/gmock.h>

#include <vovida/freedesign/EigenbauGlobale.h>
#include <vovida/windows/PlakatGlobal.h>
#include <vovida/render/Schriftdefinitionen.h>
#include <vovida/windows/Schriftenladen.h>
#include <vovida/base/ServerZugriff.h>

#include <QFile>

#include <registry/Settings.h>
#include <services/Locale.h>

#include <stdexcept>

namespace vovida::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Reads the whole file as Latin-1. A file that is missing or cannot be opened yields "<fehlt>", so
// a body comparison fails visibly instead of matching an empty string.
QString datei(const QString& pfad) {
  QFile f(pfad);
  return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QStringLiteral("<fehlt>");
}

// Writes the text as Latin-1. A failed open stops only this helper, since a gtest ASSERT in a void
// function just returns from it, and the calling test then goes on.
void schreiben(const QString& pfad, const QString& text) {
  QFile f(pfad);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text.toLatin1());
}

// Fixture that adds the stub article loader and a builder for a design with two articles.
class EigenbauSpeicherTest : public FreeDesignTest {
 protected:
  void SetUp() override {
    FreeDesignTest::SetUp();
    // Articles answer without the server unless a test wants it.
    model->artikelLesen = [this](const QString& nr, Artikeldaten& daten) {
      // Counts every call, so a test can prove that loading read no article; the never-saved test
      // expects 0.
      ++gelesen;
      // Article "999" stands for a failing loader: only the status is set and every other field is
      // left as it was. The reload test uses this to show that the stored base price survives.
      if (nr == u"999") {
        daten.Status = Artikelstatus::Fehler;
        return;
      }
      // The fields carry the article number, so a test can see which article was read, e.g. "Bez
      // 100021" and "GP 100021".
      daten.Bez1 = QStringLiteral("Bez ") + nr;
      daten.Verkaufspreis = QStringLiteral("12,50");
      daten.Grundpreistext = QStringLiteral("GP ") + nr;
      daten.Status = Artikelstatus::Ok;
    };
  }
  // A design of two articles; each article's first extra price at x "11" / "22".
  void zweiArtikel(const QString& name) {
    model->SpeicherName.Text = name;
    for (const char* nr : {"100021", "100022"}) {
      model->ArtNr.Text = QString::fromUtf8(nr);
      // `nr` is a `const char*`, so it is wrapped in `std::string` to compare the text; comparing
      // the bare pointers would compare addresses.
      model->zusatzX[0] = nr == std::string("100021") ? QStringLiteral("11") : QStringLiteral("22");
      // The body holds the article number, so later tests can tell which file was loaded, e.g.
      // "{\rtf1 100022}".
      rtf.setRichText(QStringLiteral("{\\rtf1 ") + QString::fromUtf8(nr) + u'}');
      model->Speichern(name);
    }
  }
  int gelesen = 0;
};

TEST_F(EigenbauSpeicherTest, NeverSavedDesignLoadsTheDefaultsAndTheTemplate) {
  // Alignment 3 is set first to show that loading a never-saved design resets it to 2.
  eigenbauGlobale().EigenbauAusrichtung = 3;
  // Slot 68, field 10 is preset to "alt" and is expected empty after the load, so the defaults
  // overwrite it rather than leaving it alone.
  Schriftdefinitionen().setzen(68, 10, QStringLiteral("alt"));
  model->lesen(QStringLiteral("Neu"));
  const EigenbauModell& m = *model;
  EXPECT_EQ(m.breite, u"95");
  EXPECT_EQ(m.hoehe, u"120");
  EXPECT_EQ(m.Ueberschrift, u"SEHENSWERTE PREISE");
  EXPECT_EQ(m.textmarkeBreite, u"75");
  EXPECT_EQ(m.textmarkeHoehe, u"25");
  EXPECT_EQ(m.textmarkeFarbe, 65280);
  EXPECT_EQ(m.sternBreite, u"75");
  EXPECT_EQ(m.sternHoehe, u"25");
  EXPECT_EQ(m.randOben, u"15");
  EXPECT_EQ(m.randLinks, u"15");
  EXPECT_EQ(m.rahmenQuer, u"5");
  EXPECT_EQ(m.rahmenHoch, u"5");
  EXPECT_EQ(m.ueberschriftZeigen, 1);
  EXPECT_EQ(m.preisZeigen, 1);
  EXPECT_EQ(m.marke, 0);
  EXPECT_EQ(m.textmarkeZeigen, 1);
  EXPECT_EQ(m.grundpreisZeile, 1);
  EXPECT_EQ(m.artikelinfo, 0);
  EXPECT_TRUE(m.B_LB);
  EXPECT_FALSE(m.B_Z);
  EXPECT_TRUE(m.B_RB);
  EXPECT_EQ(eigenbauGlobale().EigenbauAusrichtung, 2);
  // Each element's default is ten fields joined by '|'. Field n is compared with part n-1, and
  // `value()` gives an empty string where the default has fewer parts.
  for (const EigenbauElement& e : kEigenbauElemente) {
    for (int feld = 1; feld <= 10; ++feld) {
      EXPECT_EQ(Schriftdefinitionen()(e.slot, feld), QString::fromUtf8(e.vorgabe).split(u'|').value(feld - 1))
          << e.slot << " " << feld;
    }
  }
  EXPECT_TRUE(Schriftdefinitionen()(68, 10).isEmpty());
  EXPECT_EQ(Schriftdefinitionen()(69, 10), u"35@0@10@0@12@0@10@0@12@0");
  EXPECT_THAT(m.ArtNr.List, IsEmpty());
  EXPECT_EQ(rtf.RichText(), kTemplate);
  EXPECT_TRUE(rtf.Vorlage());
  EXPECT_TRUE(eigenbauGlobale().VorlageGeladen);
  EXPECT_EQ(gelesen, 0);
  EXPECT_THAT(storedValues(), IsEmpty());  // loading never writes
}

TEST_F(EigenbauSpeicherTest, FolderSettingDefaultsToTheServerFolderAndIsWrittenOnRequest) {
  model->FileablageLesen();
  // The default comes from the server parameter, with each '@' turned into a backslash.
  EXPECT_EQ(model->t_Fileablage,
            ParameterText(QStringLiteral("PLAKAT"), QStringLiteral("RTF")).replace(u'@', u'\\'));
  model->t_Fileablage = QStringLiteral("C:\\Ablage\\");
  // Written, then cleared, then read, so the final value can only come from storage and not from
  // the member.
  model->FileablageSchreiben();
  model->t_Fileablage.clear();
  model->FileablageLesen();
  EXPECT_EQ(model->t_Fileablage, u"C:\\Ablage\\");
}

TEST_F(EigenbauSpeicherTest, SaveWritesExactlyTheKeysOfTheDesignItsFontsItsArticleAndTheFile) {
  model->lesen(QStringLiteral("Muster"));
  model->SpeicherName.Text = QStringLiteral("Muster");
  model->ArtNr.Text = QStringLiteral("100021");
  rtf.setRichText(QStringLiteral("{\\rtf1 Text}"));
  model->Speichern(QStringLiteral("Muster"));

  // The expected keys: 19 design keys, 5 elements × 10 font fields, 4 article keys and 6 extra
  // prices × 7 keys, 115 in all. Comparing the sets fails on any missing or extra key.
  std::set<QString> erwartet;
  for (const char* k : {"Breite", "Höhe", "Werbetext JN", "Preis JN", "Werbetext", "Brisal", "Textmarke JN",
                        "Textmarke Farbe", "Textmarke Breite", "Textmarke Höhe", "Stern Breite", "Stern Höhe",
                        "Grundpreis Datum", "Artikelinfo", "PreisAusrichtung", "Einrückung Oben",
                        "Einrückung Links", "Rahmen LR", "Rahmen OU"}) {
    erwartet.insert(QStringLiteral("Muster|") + QString::fromUtf8(k));
  }
  for (const char* e : {"Werbetext", "Preis", "GrundPreis", "Info", "ZPreis"}) {
    for (int feld = 1; feld <= 10; ++feld) {
      erwartet.insert(QStringLiteral("Muster\\%1|Schriftdef%2").arg(QString::fromUtf8(e)).arg(feld));
    }
  }
  for (const char* k : {"Grundpreis", "Infotext", "per", "Preis"}) {
    erwartet.insert(QStringLiteral("Muster\\Artikel\\100021|") + QString::fromUtf8(k));
  }
  for (int n = 0; n < 6; ++n) {
    for (const char* k : {"AnzeigeJN", "Information", "per", "Preis", "X-Wert", "Y-Wert", "Ausrichtung"}) {
      erwartet.insert(
          QStringLiteral("Muster\\Artikel\\100021\\ZPreis%1|%2").arg(n).arg(QString::fromUtf8(k)));
    }
  }
  EXPECT_EQ(storedValues(), erwartet);
  EXPECT_THAT(richTextFiles(), ElementsAre(u"Muster100021.rtf"));
  EXPECT_EQ(datei(richTextFolder() + QStringLiteral("Muster100021.rtf")), u"{\\rtf1 Text}");
  // The alignment is stored as three truth words. A never-saved design loads alignment 2, which is
  // written as "Wahr|Falsch|Wahr".
  EXPECT_EQ(
      QString::fromStdString(kesto::registry::GetSetting("Vovida\\Eigenbau", "Muster", "PreisAusrichtung")),
      u"Wahr|Falsch|Wahr");
  EXPECT_THAT(model->SpeicherName.List, ElementsAre(u"Muster"));
  // The copy list stays empty because a save does not refresh it.
  EXPECT_THAT(model->UebernehmenName.List, IsEmpty());
  EXPECT_THAT(model->ArtNr.List, ElementsAre(u"100021"));
}

TEST_F(EigenbauSpeicherTest, SaveWithoutArticleWritesTheDesignAndLeavesTheArticleListAlone) {
  model->lesen(QStringLiteral("Ohne"));
  model->ArtNr.List = {QStringLiteral("1")};
  model->ArtNr.Text.clear();
  model->t_Fileablage = richTextFolder().chopped(1);
  model->Speichern(QStringLiteral("Ohne"));
  // Without an article only the 19 design keys and the 50 font fields are written: no article keys
  // and no body file.
  EXPECT_EQ(storedValues().size(), 19u + 50u);
  EXPECT_THAT(model->ArtNr.List, ElementsAre(u"1"));
  EXPECT_THAT(richTextFiles(), IsEmpty());
  EXPECT_TRUE(model->t_Fileablage.endsWith(u'\\'));  // a full save ends the folder text
  model->Speichern(QString());                       // no name: nothing at all
  EXPECT_EQ(storedValues().size(), 19u + 50u);
}

TEST_F(EigenbauSpeicherTest, ReloadGivesBackWhatWasSavedAndTheArticleFromTheLoader) {
  model->lesen(QStringLiteral("Rund"));
  model->SpeicherName.Text = QStringLiteral("Rund");
  model->breite = QStringLiteral("80");
  model->Ueberschrift = QStringLiteral("NUR HEUTE");
  model->textmarkeFarbe = 255;
  model->marke = 1;
  model->artikelinfo = 1;
  // This alignment is read back as 1 at the check below.
  model->B_LB = false, model->B_Z = true, model->B_RB = true;
  Schriftdefinitionen().setzen(71, 1, QStringLiteral("9"));
  model->ArtNr.Text = QStringLiteral("100021");
  model->Grundpreis = QStringLiteral("gespeichert");
  model->Preis_Info = QStringLiteral("Statt 20,-");
  model->zusatzZeigen[4] = 1;
  model->zusatzEUR[4] = QStringLiteral("3,50");
  model->zusatzY[4] = QStringLiteral("77");
  eigenbauGlobale().ZusatzpreisAusrichtung[4] = 3;
  rtf.setRichText(QStringLiteral("{\\rtf1 eigen}"));
  model->Speichern(QStringLiteral("Rund"));

  // Globals, the font slot and the body are cleared, so every value checked after the load must
  // come from storage.
  eigenbauGlobaleZuruecksetzen();
  Schriftdefinitionen().setzen(71, 1, QString());
  rtf.setRichText(QString());
  // A fresh model carries no member state over; it shares only the body, the folder and the stub
  // loader.
  EigenbauModell neu;
  neu.RTF = &rtf;
  neu.t_Fileablage = richTextFolder();
  neu.artikelLesen = model->artikelLesen;
  neu.lesen(QStringLiteral("Rund"));
  EXPECT_EQ(neu.breite, u"80");
  EXPECT_EQ(neu.Ueberschrift, u"NUR HEUTE");
  EXPECT_EQ(neu.textmarkeFarbe, 255);
  EXPECT_EQ(neu.marke, 1);
  EXPECT_EQ(neu.artikelinfo, 1);
  EXPECT_EQ(eigenbauGlobale().EigenbauAusrichtung, 1);
  EXPECT_EQ(Schriftdefinitionen()(71, 1), u"9");
  EXPECT_THAT(neu.ArtNr.List, ElementsAre(u"100021"));
  EXPECT_EQ(neu.ArtNr.Text, u"100021");
  EXPECT_EQ(rtf.RichText(), u"{\\rtf1 eigen}");
  EXPECT_FALSE(eigenbauGlobale().VorlageGeladen);
  EXPECT_EQ(neu.Preis_Info, u"Statt 20,-");
  EXPECT_EQ(neu.Grundpreis, u"gespeichert");  // what was saved with the article wins
  // The description comes from the stub loader, not from storage.
  EXPECT_EQ(neu.Bez1, u"Bez 100021");
  EXPECT_EQ(neu.zusatzZeigen[4], 1);
  EXPECT_EQ(neu.zusatzEUR[4], u"3,50");
  EXPECT_EQ(neu.zusatzY[4], u"77");
  EXPECT_EQ(eigenbauGlobale().ZusatzpreisAusrichtung[4], 3);
  // Extra-price alignment 3 is read back as left and centre ticked and right not ticked.
  EXPECT_TRUE(neu.b_LBZP[4]);
  EXPECT_TRUE(neu.b_ZZP[4]);
  EXPECT_FALSE(neu.b_RBZP[4]);
  // An article without entries.
  neu.lesen(QStringLiteral("Rund"), QStringLiteral("100099"), true);
  EXPECT_EQ(neu.zusatzZeigen[4], 0);
  EXPECT_EQ(neu.zusatzEUR[4], u"");
  EXPECT_EQ(neu.zusatzZeigen[2], 0);
  // An extra price with no stored entry gets the default place 50/25 and alignment 2.
  EXPECT_EQ(neu.zusatzX[2], u"50");
  EXPECT_EQ(neu.zusatzY[2], u"25");
  EXPECT_EQ(eigenbauGlobale().ZusatzpreisAusrichtung[2], 2);
  EXPECT_FALSE(neu.b_ZZP[2]);

  // A loader that fails keeps the stored base price.
  neu.Grundpreis = QStringLiteral("GP 100021");
  neu.ArtNr.Text = QStringLiteral("999");
  // The base price is saved under article 999. Reading it back with the failing stub must keep "GP
  // 100021".
  neu.Speichern(QStringLiteral("Rund"));
  neu.lesen(QStringLiteral("Rund"), QStringLiteral("999"), true);
  EXPECT_EQ(neu.Grundpreis, u"GP 100021");
}

TEST_F(EigenbauSpeicherTest, StoredAlignmentReadsInEitherLanguage) {
  struct Fall {
    const char* gespeichert;
    int ausrichtung;  // 0: keeps the previous value
  };
  for (const Fall& f : {Fall{"Wahr|Falsch|Wahr", 2}, Fall{"True|False|True", 2}, Fall{"Falsch|Wahr|Wahr", 1},
                        Fall{"true|true|false", 3}, Fall{"Wahr|Wahr|Wahr", 0}}) {
    SCOPED_TRACE(f.gespeichert);
    kesto::registry::SaveSetting("Vovida\\eigenbau", "Lang", "PreisAusrichtung", f.gespeichert);
    // 7 is never a read result, so it shows whether the load kept the previous value. In the cases
    // above, the value read is the position of the single false word, and three true words keep
    // the old value.
    eigenbauGlobale().EigenbauAusrichtung = 7;
    model->lesen(QStringLiteral("Lang"));
    EXPECT_EQ(eigenbauGlobale().EigenbauAusrichtung, f.ausrichtung == 0 ? 7 : f.ausrichtung);
    EXPECT_EQ(model->B_Z, f.ausrichtung == 2 ? false : true);
  }
}

TEST_F(EigenbauSpeicherTest, ArticleOfASeveralArticleDesignKeepsItsOwnExtraPricesWhenTheTemplateIsLoaded) {
  // Reading the article saves it (template body); that save once ran before the article's extra
  // prices were read and so wrote the previous article's prices over this one's.
  zweiArtikel(QStringLiteral("Zwei"));
  // With both body files gone, each article load falls back to the template.
  QFile::remove(richTextFolder() + QStringLiteral("Zwei100021.rtf"));
  QFile::remove(richTextFolder() + QStringLiteral("Zwei100022.rtf"));
  model->ArtNr.Text = QStringLiteral("100021");
  model->lesen(QStringLiteral("Zwei"), QStringLiteral("100021"), true);
  EXPECT_EQ(model->zusatzX[0], u"11");
  model->ArtNr.Text = QStringLiteral("100022");
  model->lesen(QStringLiteral("Zwei"), QStringLiteral("100022"), true);
  EXPECT_TRUE(eigenbauGlobale().VorlageGeladen);
  EXPECT_EQ(model->zusatzX[0], u"22");
  // The stored entry is checked too, because a save during the read would change the registry even
  // if the member looked right.
  EXPECT_EQ(QString::fromStdString(
                kesto::registry::GetSetting("Vovida\\Eigenbau\\Zwei\\Artikel\\100022", "ZPreis0", "X-Wert")),
            u"22");
}

// A body whose load of one file raises.
class WerfenderKoerper final : public Textkoerper {
 public:
  QString RichText() const override { return code; }
  void setRichText(const QString& c) override { code = c; }
  void SaveFile(const QString&) override {}
  int LoadFile(const QString& pfad) override {
    // Only the body of design "Wurf" with article "1" raises. Every other path goes to the inner
    // body, which copies its code on success and returns 0; otherwise 1.
    if (pfad.endsWith(u"Wurf1.rtf")) throw std::runtime_error("kaputt");
    return innen.LoadFile(pfad) == 0 ? (code = innen.RichText(), 0) : 1;
  }
  bool Vorlage() const override { return vorlage; }
  void setVorlage(bool an) override { vorlage = an; }
  QString code;
  bool vorlage = false;
  RtfCodeKoerper innen;
};

TEST_F(EigenbauSpeicherTest, ALoadThatRaisesShowsTheTemplate) {
  // A body load that raises once kept the previous article's success flag and showed its body.
  schreiben(richTextFolder() + QStringLiteral("Wurf.rtf"), QStringLiteral("{\\rtf1 eigen}"));
  WerfenderKoerper koerper;
  model->RTF = &koerper;
  // Without an article the design's own file "Wurf.rtf" loads, so the template flag is false.
  model->lesen(QStringLiteral("Wurf"));
  EXPECT_EQ(koerper.code, u"{\\rtf1 eigen}");
  EXPECT_FALSE(eigenbauGlobale().VorlageGeladen);
  // This load raises inside the body; the design must then show the template and set both template
  // flags.
  model->lesen(QStringLiteral("Wurf"), QStringLiteral("1"), true);
  EXPECT_EQ(koerper.code, kTemplate);
  EXPECT_TRUE(koerper.vorlage);
  EXPECT_TRUE(eigenbauGlobale().VorlageGeladen);
}

TEST_F(EigenbauSpeicherTest, FolderAndFileNameAreJoinedWithOneSeparator) {
  // A folder text without its final separator once put the files beside the folder, not in it.
  for (const QString& ordner :
       {richTextFolder().chopped(1), richTextFolder(), richTextFolder().chopped(1) + u'\\'}) {
    SCOPED_TRACE(ordner.toStdString());
    model->t_Fileablage = ordner;
    EXPECT_EQ(model->Datei(QStringLiteral("D1.rtf")), richTextFolder() + QStringLiteral("D1.rtf"));
  }
  model->lesen(QStringLiteral("D"));
  model->t_Fileablage = richTextFolder().chopped(1);
  model->ArtNr.Text = QStringLiteral("1");
  model->Speichern(QStringLiteral("D"), true);
  EXPECT_THAT(richTextFiles(), ElementsAre(u"D1.rtf"));
}

// The body survives on an install whose text folder is not there yet: the store makes it,
// or names the folder it cannot make.
TEST_F(EigenbauSpeicherTest, AMissingTextFolderIsMadeOrNamed) {
  model->lesen(QStringLiteral("D"));
  // Two nested folders that do not exist yet: the save must create both, and show no message.
  model->t_Fileablage = richTextFolder() + QStringLiteral("neu/texte");
  model->ArtNr.Text = QStringLiteral("1");
  rtf.setRichText(QStringLiteral("{\\rtf1 Rumpf}"));
  model->Speichern(QStringLiteral("D"), true);
  EXPECT_TRUE(boxTexts().empty());
  EXPECT_EQ(datei(richTextFolder() + QStringLiteral("neu/texte/D1.rtf")), QStringLiteral("{\\rtf1 Rumpf}"));

  // A plain file named "datei" blocks the folder from being made, so the message must name the
  // full folder path.
  schreiben(richTextFolder() + QStringLiteral("datei"), QStringLiteral("keine Ablage"));
  model->t_Fileablage = richTextFolder() + QStringLiteral("datei/texte");
  model->Speichern(QStringLiteral("D"), true);
  ASSERT_EQ(boxTexts().size(), 1u);
  EXPECT_THAT(boxTexts()[0],
              HasSubstr("Der Ordner \"" + (richTextFolder() + QStringLiteral("datei/texte")).toStdString() +
                        "\" für die Eigenbau-Texte fehlt"));
}

// Ticking an extra price of an article read into a design without articles: the price
// gets its default place, and a place stored empty draws there too.
TEST_F(EigenbauSpeicherTest, ExtraPricesWithoutAPlaceSitAtTheDefaultPlace) {
  EigenbauModell neu;
  neu.RTF = &rtf;
  neu.t_Fileablage = richTextFolder();
  // Set to a callable that does nothing, so the model has a restart hook to call.
  neu.neustart = [] {};
  neu.artikelLesen = model->artikelLesen;
  neu.SpeicherName.Text = QStringLiteral("Leer");
  neu.ArtNr.Text = QStringLiteral("100021");
  // Reads article 100021 through the stub into a design that has no stored articles.
  neu.Read_Click();
  neu.chk_PZ_Click(2, true);
  neu.Speichern(QStringLiteral("Leer"));
  const std::string app = "Vovida\\Eigenbau\\Leer\\Artikel\\100021";
  // The ticked price was stored with the default place, X 50 and Y 25.
  EXPECT_EQ(kesto::registry::GetSetting(app, "ZPreis2", "X-Wert"), "50");
  EXPECT_EQ(kesto::registry::GetSetting(app, "ZPreis2", "Y-Wert"), "25");
  // A place typed away: ticking again gives it back.
  neu.zusatzX[2].clear();
  neu.chk_PZ_Click(2, true);
  EXPECT_EQ(neu.zusatzX[2], u"50");
}

// A place that is no number is refused before anything is stored.
TEST_F(EigenbauSpeicherTest, AnExtraPricePlaceThatIsNoNumberIsNotStored) {
  model->SpeicherName.Text = QStringLiteral("Platz");
  model->ArtNr.Text = QStringLiteral("100021");
  model->zusatzZeigen[1] = 1;
  model->zusatzY[1] = QStringLiteral("abc");
  model->Speichern(QStringLiteral("Platz"));
  ASSERT_EQ(boxTexts().size(), 1u);
  // The message counts extra prices from 1, so index 1 is "Zusatzpreis 2".
  EXPECT_THAT(boxTexts()[0], HasSubstr("Zusatzpreis 2: \"abc\" ist keine Zahl"));
  // The refusal comes before any write: no key and no body file.
  EXPECT_THAT(storedValues(), IsEmpty());
  EXPECT_THAT(richTextFiles(), IsEmpty());
  // A decimal comma is accepted. The message count stays at 1, and the value is stored exactly as
  // typed.
  model->zusatzY[1] = QStringLiteral("12,5");
  model->Speichern(QStringLiteral("Platz"));
  EXPECT_EQ(boxTexts().size(), 1u);
  EXPECT_EQ(kesto::registry::GetSetting("Vovida\\Eigenbau\\Platz\\Artikel\\100021", "ZPreis1", "Y-Wert"),
            "12,5");
}

TEST_F(EigenbauSpeicherTest, NamesThatWouldNestKeysOrLeaveTheFolderAreRefused) {
  // Names are joined into file paths and keys: a separator or ".." must not reach either.
  struct Fall {
    const char* design;
    const char* artikel;
  };
  for (const Fall& f :
       {Fall{"a/b", "1"}, Fall{"a\\b", "1"}, Fall{"..", "1"}, Fall{"ok", "..\\x"}, Fall{"ok", "1/2"}}) {
    SCOPED_TRACE(std::string(f.design) + " " + f.artikel);
    // Taking the count first checks that exactly one new message appears per case.
    const std::size_t vorher = boxes->shown().size();
    model->SpeicherName.Text = QString::fromUtf8(f.design);
    model->ArtNr.Text = QString::fromUtf8(f.artikel);
    model->Speichern(QString::fromUtf8(f.design));
    ASSERT_EQ(boxes->shown().size(), vorher + 1);
    EXPECT_THAT(boxes->shown().back().text, HasSubstr("darf weder"));
    EXPECT_EQ(boxes->shown().back().title, "Vovida Eigenbau");
    EXPECT_THAT(storedValues(), IsEmpty());
    EXPECT_THAT(model->SpeicherName.List, IsEmpty());
  }
  EXPECT_THAT(richTextFiles(), IsEmpty());
  // The ".." article name must not have written a file above the folder.
  EXPECT_FALSE(QFile::exists(richTextFolder() + QStringLiteral("../x.rtf")));
}

TEST_F(EigenbauSpeicherTest, CopyTakesOverTheOtherDesignWithItsFirstArticle) {
  zweiArtikel(QStringLiteral("Quelle"));
  model->breite = QStringLiteral("70");
  // "Quelle" is saved again with width 70 while article 100022 is the current one; the copy must
  // still take article 100021.
  model->Speichern(QStringLiteral("Quelle"));
  // Fills the name lists before the copy.
  model->DesignlisteFuellen();
  model->SpeicherName.Text = QStringLiteral("Ziel");
  model->UebernehmenName.Text = QStringLiteral("Quelle");
  model->b_SchriftDefUebernehmen_Click();
  EXPECT_EQ(QString::fromStdString(kesto::registry::GetSetting("Vovida\\Eigenbau", "Ziel", "Breite")), u"70");
  EXPECT_EQ(QString::fromStdString(
                kesto::registry::GetSetting("Vovida\\Eigenbau\\Ziel\\Artikel\\100021", "ZPreis0", "X-Wert")),
            u"11");
  EXPECT_EQ(datei(richTextFolder() + QStringLiteral("Ziel100021.rtf")), u"{\\rtf1 100021}");
  EXPECT_THAT(model->SpeicherName.List, ElementsAre(u"Quelle", u"Ziel"));

  // The same name, or none: nothing happens.
  const auto vorher = storedValues();
  model->UebernehmenName.Text = QStringLiteral("Ziel");
  model->b_SchriftDefUebernehmen_Click();
  model->UebernehmenName.Text.clear();
  model->b_SchriftDefUebernehmen_Click();
  EXPECT_EQ(storedValues(), vorher);
}

TEST_F(EigenbauSpeicherTest, DeletingADesignRemovesItsTreeAndFilesAndKeepsTheNameForCopying) {
  zweiArtikel(QStringLiteral("Alt"));
  // Files named after the design but without an article number; "Alt.rtf" is gone after the
  // delete.
  schreiben(richTextFolder() + QStringLiteral("Alt.rtf"), QStringLiteral("x"));
  schreiben(richTextFolder() + QStringLiteral("Alt.txt"), QStringLiteral("x"));
  model->ArtNr.Text = QStringLiteral("100021");
  model->Speichern(QStringLiteral("Bleibt"));
  model->DesignlisteFuellen();
  model->SpeicherName.Text = QStringLiteral("Alt");
  int synchron = 0;
  // Counts the calls, so the delete is shown to synchronise exactly once.
  model->synchronisieren = [&] { ++synchron; };
  model->Loeschen_Click();
  for (const QString& wert : storedValues()) EXPECT_FALSE(wert.startsWith(u"Alt")) << wert.toStdString();
  EXPECT_THAT(richTextFiles(), ElementsAre(u"Bleibt100021.rtf"));
  EXPECT_THAT(model->SpeicherName.List, ElementsAre(u"Bleibt"));
  EXPECT_EQ(model->SpeicherName.Text, u"Bleibt");
  // The copy list keeps "Alt", so a deleted design's name can still be chosen as a copy source.
  EXPECT_THAT(model->UebernehmenName.List, ElementsAre(u"Alt", u"Bleibt"));
  EXPECT_THAT(model->ArtNr.List, ElementsAre(u"100021"));
  EXPECT_EQ(synchron, 1);

  // Copying from the deleted name takes over defaults and the template.
  model->UebernehmenName.Text = QStringLiteral("Alt");
  model->breite = QStringLiteral("60");
  model->b_SchriftDefUebernehmen_Click();
  // The model's width of 60 is not what gets stored. Copying from a deleted name loads the
  // defaults, so the stored width is the default of 95.
  EXPECT_EQ(QString::fromStdString(kesto::registry::GetSetting("Vovida\\Eigenbau", "Bleibt", "Breite")),
            u"95");

  // The last design: the name box ends empty and nothing is loaded.
  model->Loeschen_Click();
  EXPECT_THAT(model->SpeicherName.List, IsEmpty());
  EXPECT_TRUE(model->SpeicherName.Text.isEmpty());
  EXPECT_THAT(storedValues(), IsEmpty());
}

TEST_F(EigenbauSpeicherTest, DeletingAnArticleRemovesItsEntriesAndFileAndLoadsTheFirstLeft) {
  zweiArtikel(QStringLiteral("Art"));
  model->ArtNr.Text = QStringLiteral("100021");
  // After the delete the model loads 100022, the only article left, with its own extra-price place
  // and its own body.
  model->ArtNrLoeschen_Click();
  for (const QString& wert : storedValues()) EXPECT_FALSE(wert.contains(u"100021")) << wert.toStdString();
  EXPECT_THAT(richTextFiles(), ElementsAre(u"Art100022.rtf"));
  EXPECT_THAT(model->ArtNr.List, ElementsAre(u"100022"));
  EXPECT_EQ(model->ArtNr.Text, u"100022");
  EXPECT_EQ(model->zusatzX[0], u"22");
  EXPECT_EQ(rtf.RichText(), u"{\\rtf1 100022}");
}

TEST_F(EigenbauSpeicherTest, ArticleReadFromTheDemoServer) {
  // Uses the real loader with the main currency instead of the stub, so this test needs the server
  // to answer for article 200001.
  model->artikelLesen = [](const QString& nr, Artikeldaten& daten) {
    ArtikelLesen(nr, Hauptwaehrung(), daten);
  };
  model->ArtNr.Text = QStringLiteral("200001");
  model->Read_Click();
  EXPECT_THAT(model->Bez1.toStdString(), HasSubstr("Capri"));
  EXPECT_FALSE(model->PreisDB.isEmpty());
}

}  // namespace
}  // namespace vovida::test
