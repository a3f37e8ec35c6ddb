/*
 * Stores and reads free designs and their articles in the settings registry under
 * Vovida\Eigenbau\<design>\Artikel\<article>, with one rich-text body file per design and article
 * in the folder t_Fileablage. lesen loads a design's draft and font definitions, lists its
 * articles and then, for one article, reads in order its extra prices, its body file or the
 * template, the server data and the saved prices. Speichern writes the same parts back, and
 * nurArtikel limits it to the article. Names pass EigenbauNameGueltig before they become key or
 * file parts. Deleting walks the key tree deepest first and stops at the first refused key.
 */
#include <vovida/freedesign/EigenbauModell.h>

#include <vovida/freedesign/EigenbauGlobale.h>
#include <vovida/freedesign/Eigenbauspeicher.h>
#include <vovida/text/NumberText.h>
#include <vovida/freedesign/Textuebernahme.h>
#include <vovida/render/Schriftdefinitionen.h>
#include <vovida/windows/Schriftenladen.h>
#include <vovida/base/ServerZugriff.h>
#include <vovida/text/TextKonvertierung.h>
#include <vovida/base/Bilder.h>
#include <vovida/base/clsRegistry.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <registry/Settings.h>
#include <services/Cursor.h>
#include <services/MessageBox.h>

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace vovida {

namespace {

const QString kVovida = QStringLiteral("Vovida");

// Default of a design setting read through an application name.
struct Vorgabe {
  const char* schluessel;
  const char* wert;
};

void meldung(const QString& text) {
  kesto::services::messageBox(text.toStdString(), "Vovida Eigenbau", MB_OK | MB_ICONEXCLAMATION);
}

// The section name of an extra price: n = 0 gives "ZPreis0", so the six sections are ZPreis0 to
// ZPreis5.
QString zusatz(int n) { return QStringLiteral("ZPreis") + QString::number(n); }

// A place that is no number would stop every later preview of the article: it is refused
// before anything is written. An empty place is the default place.
bool stellenGueltig(const std::array<QString, 6>& x, const std::array<QString, 6>& y) {
  // Checks X, then Y, of each slot and stops at the first bad one, naming it by its 1-based
  // number.
  for (std::size_t i = 0; i < 6; ++i) {
    for (const QString& wert : {x[i], y[i]}) {
      if (wert.trimmed().isEmpty() || zahlAusText(wert.trimmed())) continue;
      meldung(
          QStringLiteral("Zusatzpreis %1: \"%2\" ist keine Zahl. X und Y sind Millimeter auf der Seite.\r\n"
                         "Es wurde nichts gespeichert.")
              .arg(i + 1)
              .arg(wert));
      return false;
    }
  }
  return true;
}

// The sub-key names of a key, empty when it does not exist.
QStringList unterschluessel(const QString& schluessel) {
  clsRegistry reg;
  reg.setKey(schluessel);
  if (!reg.KeyExists()) return {};
  reg.setKey(schluessel);
  return reg.regEnum();
}

// The same, last first.
QStringList rueckwaerts(QStringList namen) {
  std::reverse(namen.begin(), namen.end());
  return namen;
}

// Deletes a key; false when the store refused.
bool schluesselLoeschen(const QString& schluessel) {
  clsRegistry reg;
  reg.setKey(schluessel);
  // A delKey result of 0 counts as success; any other code counts as a refusal.
  return reg.delKey() == 0;
}

// A fresh install may lack the folder of the texts: it is made, or named when it cannot be.
void ordnerAnlegen(const QString& ordner) {
  // mkpath also returns true for a folder that already exists, so only a failure throws; Speichern
  // catches it and shows the text.
  if (QDir().mkpath(ordner)) return;
  throw std::runtime_error(
      QStringLiteral("Der Ordner \"%1\" für die Eigenbau-Texte fehlt und kann nicht angelegt werden.")
          .arg(ordner)
          .toStdString());
}

}  // namespace

void Namensliste::anhaengen(const QString& eintrag) {
  // Keeps the list free of duplicates: an entry already present is not appended again.
  if (!List.contains(eintrag)) List.append(eintrag);
}

QString EigenbauApp() { return kVovida + QStringLiteral("\\Eigenbau"); }
QString EigenbauDesignApp(const QString& name) { return EigenbauApp() + u'\\' + name; }
QString EigenbauArtikelApp(const QString& name) {
  return EigenbauDesignApp(name) + QStringLiteral("\\Artikel");
}
// Example: design "A" and article "100" give Vovida\Eigenbau\A\Artikel\100, under which the ZPreis
// sections lie.
QString EigenbauZusatzApp(const QString& name, const QString& nr) {
  return EigenbauArtikelApp(name) + u'\\' + nr;
}

// Ends in a backslash, so callers can append a child name and another backslash directly.
QString EigenbauSchluessel(const QString& app) {
  return QStringLiteral("HKCU\\") +
         QString::fromStdString(kesto::registry::settingsKeyPath(app.toStdString())) + u'\\';
}

QString einstellungLesen(const QString& app, const QString& abschnitt, const QString& schluessel,
                         const QString& vorgabe) {
  return QString::fromStdString(kesto::registry::GetSetting(app.toStdString(), abschnitt.toStdString(),
                                                            schluessel.toStdString(), vorgabe.toStdString()));
}

void einstellungSchreiben(const QString& app, const QString& abschnitt, const QString& schluessel,
                          const QString& wert) {
  kesto::registry::SaveSetting(app.toStdString(), abschnitt.toStdString(), schluessel.toStdString(),
                               wert.toStdString());
}

bool EigenbauNameGueltig(const QString& name) {
  // The name becomes both a key segment and part of a file name, so a backslash, slash or ".." is
  // refused, and the user is told which name.
  if (!name.contains(u'\\') && !name.contains(u'/') && !name.contains(QStringLiteral(".."))) return true;
  meldung(QStringLiteral("Der Name \"%1\" darf weder \"\\\" noch \"/\" noch \"..\" enthalten!").arg(name));
  return false;
}

// Every extra price shares one default X; the default Y depends on n.
QString ZusatzpreisX(int) { return QString::number(kZusatzpreisVorgabeX); }
QString ZusatzpreisY(int n) { return QString::number(ZusatzpreisVorgabeY(n)); }

QString EigenbauModell::Datei(const QString& name) const {
  // A separator is added only when the folder is non-empty and lacks one; an empty folder gives
  // the bare name.
  QString pfad = t_Fileablage;
  if (!pfad.isEmpty() && !pfad.endsWith(u'\\') && !pfad.endsWith(u'/')) pfad += u'\\';
  return PfadAbbilden(pfad + name);
}

void EigenbauModell::FileablageLesen() {
  // The PLAKAT RTF parameter, with '@' turned into backslashes, is the default when no folder is
  // stored.
  const QString vorgabe = TextErsetzen(ParameterText(QStringLiteral("PLAKAT"), QStringLiteral("RTF")),
                                       QStringLiteral("@"), QStringLiteral("\\"));
  t_Fileablage = einstellungLesen(kVovida, QStringLiteral("Eigenbau"), QStringLiteral("Fileablage"), vorgabe);
}

void EigenbauModell::FileablageSchreiben() const {
  einstellungSchreiben(kVovida, QStringLiteral("Eigenbau"), QStringLiteral("Fileablage"), t_Fileablage);
}

void EigenbauModell::DesignlisteFuellen() {
  // Both lists are cleared first, so a failed listing leaves the lists and both texts empty;
  // otherwise each text shows the first stored design.
  SpeicherName.List.clear();
  UebernehmenName.List.clear();
  try {
    const QStringList namen = unterschluessel(EigenbauSchluessel(EigenbauApp()));
    SpeicherName.List = namen;
    UebernehmenName.List = namen;
  } catch (const std::exception&) {
    // A store that cannot be listed offers no designs.
  }
  SpeicherName.Text = SpeicherName.List.value(0);
  UebernehmenName.Text = UebernehmenName.List.value(0);
}

bool EigenbauModell::Speichern(const QString& name, bool nurArtikel) {
  // All checks run before the wait cursor and any write, so a refused name or place stores
  // nothing. An empty name writes nothing and counts as success. nurArtikel skips the size check,
  // the draft and the fonts.
  if (name.isEmpty()) return true;
  const QString artikel = ArtNr.Text;
  if (!EigenbauNameGueltig(name) || !EigenbauNameGueltig(artikel)) return false;
  if (!stellenGueltig(zusatzX, zusatzY)) return false;
  if (!nurArtikel && !MasseGueltig()) return false;
  const kesto::services::WaitCursor sanduhr;
  if (!nurArtikel) {
    SpeicherName.anhaengen(name);
    EntwurfSchreiben(name, entwurf());
    const QString designApp = EigenbauDesignApp(name);
    // Ten fields for each element, stored in the element's section as Schriftdef1 to Schriftdef10.
    for (int feld = 1; feld <= 10; ++feld) {
      for (const EigenbauElement& e : kEigenbauElemente) {
        einstellungSchreiben(designApp, QString::fromUtf8(e.abschnitt),
                             QStringLiteral("Schriftdef") + QString::number(feld),
                             Schriftdefinitionen()(e.slot, feld));
      }
    }
    // The folder gains a trailing backslash, so a later FileablageSchreiben stores it with one.
    if (!t_Fileablage.endsWith(u'\\')) t_Fileablage += u'\\';
  }
  // With no article, only the design part has been written.
  if (artikel.isEmpty()) return true;
  ArtNr.anhaengen(artikel);
  if (RTF) {
    try {
      // Example: design "A" and article "100" give A100.rtf in the folder. A failure to make the
      // folder or to save the file is shown, and the article keys are still written.
      const QString datei = Datei(name + artikel + QStringLiteral(".rtf"));
      ordnerAnlegen(QFileInfo(datei).absolutePath());
      RTF->SaveFile(datei);
    } catch (const std::exception& e) {
      meldung(QString::fromStdString(e.what()));
    }
  }
  artikelSchreiben(name, artikel);
  return true;
}

bool EigenbauModell::ArtikelSichern() {
  // With no article data loaded there is nothing to save, and that counts as success.
  if (DatenNr.isEmpty()) return true;
  // Saved under the number whose data the fields hold, whatever the number box shows.
  const QString getippt = std::exchange(ArtNr.Text, DatenNr);
  const bool gesichert = Speichern(SpeicherName.Text, true);
  // The typed number is put back even when saving fails.
  ArtNr.Text = getippt;
  return gesichert;
}

void EigenbauModell::entwurfZeigen() {
  const Eigenbauentwurf& e = entwurf_;
  // Copies the read draft into the editing fields, with sizes taken as their texts.
  breite = e.breite.wert().text;
  hoehe = e.hoehe.wert().text;
  ueberschriftZeigen = e.ueberschriftZeigen.wert();
  preisZeigen = e.preisZeigen.wert();
  Ueberschrift = e.ueberschrift.wert();
  marke = e.marke.wert();
  textmarkeZeigen = e.textmarkeZeigen.wert();
  textmarkeFarbe = e.textmarkeFarbe.wert();
  textmarkeBreite = e.textmarkeBreite.wert().text;
  textmarkeHoehe = e.textmarkeHoehe.wert().text;
  sternBreite = e.sternBreite.wert().text;
  sternHoehe = e.sternHoehe.wert().text;
  grundpreisZeile = e.grundpreisZeile.wert();
  artikelinfo = e.artikelinfo.wert();
  // The three price-button flags come from the stored triple, in order.
  std::tie(B_LB, B_Z, B_RB) =
      std::tuple(e.preisTasten.wert()[0], e.preisTasten.wert()[1], e.preisTasten.wert()[2]);
  randOben = e.randOben.wert().text;
  randLinks = e.randLinks.wert().text;
  rahmenQuer = e.rahmenQuer.wert().text;
  rahmenHoch = e.rahmenHoch.wert().text;
}

Eigenbauentwurf EigenbauModell::entwurf() const {
  // Starts from the last read draft, so anything it holds beyond these fields is kept, then
  // overwrites each field with its current value.
  Eigenbauentwurf e = entwurf_;
  e.breite.setzen(Mass{breite});
  e.hoehe.setzen(Mass{hoehe});
  e.ueberschriftZeigen.setzen(ueberschriftZeigen);
  e.preisZeigen.setzen(preisZeigen);
  e.ueberschrift.setzen(Ueberschrift);
  e.marke.setzen(marke);
  e.textmarkeZeigen.setzen(textmarkeZeigen);
  e.textmarkeFarbe.setzen(textmarkeFarbe);
  e.textmarkeBreite.setzen(Mass{textmarkeBreite});
  e.textmarkeHoehe.setzen(Mass{textmarkeHoehe});
  e.sternBreite.setzen(Mass{sternBreite});
  e.sternHoehe.setzen(Mass{sternHoehe});
  e.grundpreisZeile.setzen(grundpreisZeile);
  e.artikelinfo.setzen(artikelinfo);
  e.preisTasten.setzen(Preistasten{B_LB, B_Z, B_RB});
  e.randOben.setzen(Mass{randOben});
  e.randLinks.setzen(Mass{randLinks});
  e.rahmenQuer.setzen(Mass{rahmenQuer});
  e.rahmenHoch.setzen(Mass{rahmenHoch});
  return e;
}

void EigenbauModell::artikelSchreiben(const QString& name, const QString& artikel) {
  const QString app = EigenbauArtikelApp(name);
  einstellungSchreiben(app, artikel, QStringLiteral("Grundpreis"), Grundpreis);
  einstellungSchreiben(app, artikel, QStringLiteral("Infotext"), Preis_Info);
  einstellungSchreiben(app, artikel, QStringLiteral("per"), Per);
  // The main price is stored from the EUR box whatever the main currency is.
  einstellungSchreiben(app, artikel, QStringLiteral("Preis"), PreisEUR);
  const QString zusatzApp = EigenbauZusatzApp(name, artikel);
  const auto& g = eigenbauGlobale();
  for (int n = 0; n < 6; ++n) {
    const auto i = static_cast<std::size_t>(n);
    auto schreiben = [&](const char* schluessel, const QString& wert) {
      einstellungSchreiben(zusatzApp, zusatz(n), QString::fromUtf8(schluessel), wert);
    };
    schreiben("AnzeigeJN", QString::number(zusatzZeigen[i]));
    schreiben("Information", zusatzInfo[i]);
    schreiben("per", zusatzPer[i]);
    schreiben("Preis", zusatzEUR[i]);
    schreiben("X-Wert", zusatzX[i]);
    schreiben("Y-Wert", zusatzY[i]);
    // Each extra price's alignment comes from the globals, not from the button flags.
    schreiben("Ausrichtung", QString::number(g.ZusatzpreisAusrichtung[i]));
  }
}

// Without an article number, the article list is rebuilt from the store and its first entry is
// read; with one, the list is kept. nurArtikel skips the draft, the fonts, the alignment and the
// size snapshot.
void EigenbauModell::lesen(const QString& name, const std::optional<QString>& artikelNr, bool nurArtikel) {
  if (name.isEmpty() || !EigenbauNameGueltig(name)) return;
  QString artikel;
  if (!artikelNr) {
    ArtNr.List.clear();
    try {
      for (const QString& nr : unterschluessel(EigenbauSchluessel(EigenbauArtikelApp(name))))
        ArtNr.List.append(nr);
    } catch (const std::exception&) {
      // A listing that fails ends here; what was listed stays.
    }
    // An empty list gives an empty article, so only the body step runs for it.
    ArtNr.Text = ArtNr.List.value(0);
    artikel = ArtNr.Text;
  } else {
    artikel = *artikelNr;
  }
  if (!EigenbauNameGueltig(artikel)) return;

  auto& g = eigenbauGlobale();
  if (!nurArtikel) {
    entwurf_ = EntwurfLesen(name);
    entwurfZeigen();
    const QString designApp = EigenbauDesignApp(name);
    for (int feld = 1; feld <= 10; ++feld) {
      for (const EigenbauElement& e : kEigenbauElemente) {
        // The element's default string holds |-separated parts, and field n takes part n as its
        // default.
        const QString vorgabe = TeilString(QString::fromUtf8(e.vorgabe), QStringLiteral("|"), feld);
        Schriftdefinitionen().setzen(
            e.slot, feld,
            einstellungLesen(designApp, QString::fromUtf8(e.abschnitt),
                             QStringLiteral("Schriftdef") + QString::number(feld), vorgabe));
      }
    }
    // The alignment is the first of the three flags that is false, checked in order; if all are
    // true it stays unchanged.
    if (!B_LB)
      g.EigenbauAusrichtung = 1;
    else if (!B_Z)
      g.EigenbauAusrichtung = 2;
    else if (!B_RB)
      g.EigenbauAusrichtung = 3;
    // The sizes just read become the values a refused entry falls back to.
    MasseGenommen();
  }

  textLaden(name, artikel);
  if (artikel.isEmpty()) return;

  // DatenNr marks whose data the fields now hold, which is the number ArtikelSichern saves under.
  DatenNr = artikel;
  // The extra prices before the server read: a template body makes the read save the
  // article, which must then save this article's extra prices.
  artikelLesenAusSpeicher(name, artikel);
  const bool gelesen = artikelVomServer();
  // What was saved of the article stands over the server's: its page draws the same
  // whether or not it is the one the editor holds.
  preiseAusSpeicher(name, artikel);
  // The server texts are put in only when a template was freshly loaded, and that step also saves
  // the article.
  if (gelesen && eigenbauGlobale().VorlageGeladen) b_TextUebernehmen_Click();
}

void EigenbauModell::preiseAusSpeicher(const QString& name, const QString& artikel) {
  const QString app = EigenbauArtikelApp(name);
  // The marker comes back only for a missing value, so an empty stored value still overrides the
  // server's.
  const QString fehlt = QStringLiteral("\x01");
  auto gespeichert = [&](const char* schluessel, QString& feld) {
    const QString wert = einstellungLesen(app, artikel, QString::fromUtf8(schluessel), fehlt);
    if (wert == fehlt) return false;
    feld = wert;
    return true;
  };
  // A stored price runs the EUR handler, which in EUR mode recomputes the base-price text and the
  // ATS price; the stored Grundpreis then replaces that base-price text.
  if (gespeichert("Preis", PreisEUR)) PreisEUR_Change();
  gespeichert("Grundpreis", Grundpreis);
  gespeichert("Infotext", Preis_Info);
  gespeichert("per", Per);
}

void EigenbauModell::artikelLesenAusSpeicher(const QString& name, const QString& artikel) {
  const QString app = EigenbauZusatzApp(name, artikel);
  auto& g = eigenbauGlobale();
  for (int n = 0; n < 6; ++n) {
    const auto i = static_cast<std::size_t>(n);
    auto wert = [&](const char* schluessel, const QString& vorgabe = QString()) {
      return einstellungLesen(app, zusatz(n), QString::fromUtf8(schluessel), vorgabe);
    };
    // Missing values give a hidden price, empty texts, the default places and alignment 2.
    zusatzZeigen[i] = EinstellungGanz(wert("AnzeigeJN", QStringLiteral("0")), 0);
    zusatzInfo[i] = wert("Information");
    zusatzPer[i] = wert("per");
    zusatzEUR[i] = wert("Preis");
    // A place stored as no number would stop every preview of the article: the default
    // place stands in for it, and the user is told.
    for (const bool x : {true, false}) {
      const QString gespeichert = x ? wert("X-Wert", ZusatzpreisX(n)) : wert("Y-Wert", ZusatzpreisY(n));
      QString& stelle = x ? zusatzX[i] : zusatzY[i];
      stelle = ZusatzpreisStelle(gespeichert, n, x);
      if (stelle != gespeichert)
        meldung(QStringLiteral("Zusatzpreis %1: Die gespeicherte Stelle %2 \"%3\" ist keine Zahl.\r\n"
                               "Es gilt die Vorgabe %4.")
                    .arg(n + 1)
                    .arg(QLatin1String(x ? "X" : "Y"))
                    .arg(gespeichert, stelle));
    }
    const int ausrichtung = EinstellungGanz(wert("Ausrichtung", QStringLiteral("2")), 2);
    g.ZusatzpreisAusrichtung[i] = static_cast<std::int16_t>(ausrichtung);
    // Same rule as in lesen: false marks the active button, so alignment 2 gives true, false,
    // true.
    b_LBZP[i] = ausrichtung != 1;
    b_ZZP[i] = ausrichtung != 2;
    b_RBZP[i] = ausrichtung != 3;
  }
  // The places just loaded become the fallbacks for refused entries.
  MasseGenommen();
}

// VorlageGeladen ends false when there is no body or the article's own file loaded (LoadFile
// returned 0), and true when the template was put in instead.
void EigenbauModell::textLaden(const QString& name, const QString& artikel) {
  auto& g = eigenbauGlobale();
  if (!RTF) {
    g.VorlageGeladen = false;
    return;
  }
  bool geladen = false;
  try {
    geladen = RTF->LoadFile(Datei(name + artikel + QStringLiteral(".rtf"))) == 0;
  } catch (const std::exception&) {
    // A load that raises counts as a failed one.
  }
  if (geladen) {
    g.VorlageGeladen = false;
    return;
  }
  // Margins are set only when the article had no file of its own.
  if (rtfRaenderSetzen) rtfRaenderSetzen();
  const QString logo = TextErsetzen(ParameterText(QStringLiteral("PLAKAT"), QStringLiteral("FIRMENLOGO")),
                                    QStringLiteral("@"), QStringLiteral("\\"));
  try {
    RTF->LoadFile(PfadAbbilden(logo + QStringLiteral("\\eigenbau.rtf")));
  } catch (const std::exception&) {
    // Without a template the body stays as it is.
  }
  RTF->setVorlage(true);
  g.VorlageGeladen = true;
}

bool EigenbauModell::Read_Click() {
  // On a failed server read the fields keep their values.
  if (!artikelVomServer()) return false;
  if (eigenbauGlobale().VorlageGeladen) b_TextUebernehmen_Click();
  return true;
}

// On an error status nothing changes, not even DatenNr. The price passes through PreisDB_Change
// first, so the currency boxes follow, and then the server's base-price text replaces the one that
// handler derived.
bool EigenbauModell::artikelVomServer() {
  Artikeldaten daten;
  artikelLesen(ArtNr.Text, daten);
  if (daten.Status == Artikelstatus::Fehler) return false;
  DatenNr = ArtNr.Text;
  Bez1 = daten.Bez1;
  Bez2 = daten.Bez2;
  Bez3 = daten.Bez3;
  PreisDB = daten.Verkaufspreis;
  PreisDB_Change();
  Per = daten.Einheit;
  Grundpreis = daten.Grundpreistext;
  return true;
}

void EigenbauModell::b_TextUebernehmen_Click() {
  // Without a body or document, only the article save and the restart run.
  if (RTF && RTF->Dokument()) {
    TextUebernehmen(*RTF->Dokument(), Bez1, Bez2, Bez3);
    RTF->geaendert();
  }
  Speichern(SpeicherName.Text, true);
  neustart();
}

void EigenbauModell::b_SchriftDefUebernehmen_Click() {
  // lesen(von) also replaces the article list and fields with that design's, and the save then
  // writes its first article under the current name.
  const QString von = UebernehmenName.Text;
  if (von.isEmpty() || von == SpeicherName.Text) return;
  lesen(von);
  Speichern(SpeicherName.Text);
}

// Goes three levels below the design key, and each level is reversed so that later entries go
// first.
bool EigenbauModell::baumLoeschen(const QString& name) {
  // Deepest keys first; each level lists its own key. Any refusal ends the deletion.
  try {
    const QString design = EigenbauSchluessel(EigenbauDesignApp(name));
    for (const QString& c1 : rueckwaerts(unterschluessel(design))) {
      const QString k1 = design + c1 + u'\\';
      for (const QString& c2 : rueckwaerts(unterschluessel(k1))) {
        const QString k2 = k1 + c2 + u'\\';
        for (const QString& c3 : rueckwaerts(unterschluessel(k2))) {
          if (!schluesselLoeschen(k2 + c3 + u'\\')) return false;
        }
        // In the Artikel branch the level-two names are article numbers, so each one's body file
        // is removed along with it; a failed file removal does not stop the deletion.
        QFile::remove(Datei(name + c2 + QStringLiteral(".rtf")));
        if (!schluesselLoeschen(k2)) return false;
      }
      if (!schluesselLoeschen(k1)) return false;
    }
    return schluesselLoeschen(design);
  } catch (const std::exception&) {
    return false;
  }
}

void EigenbauModell::Loeschen_Click() {
  const QString name = SpeicherName.Text;
  if (name.isEmpty() || !EigenbauNameGueltig(name)) return;
  Speichern(name);
  // The .txt is removed only if the .rtf removal succeeded.
  if (QFile::remove(Datei(name + QStringLiteral(".rtf"))))
    QFile::remove(Datei(name + QStringLiteral(".txt")));
  // If the store refuses a key, the design stays listed and nothing is reread.
  if (!baumLoeschen(name)) return;
  SpeicherName.List.removeOne(name);
  SpeicherName.Text = SpeicherName.List.value(0);
  // With no design left, lesen returns at once on the empty name.
  lesen(SpeicherName.Text);
  if (synchronisieren) synchronisieren();
  neustart();
}

void EigenbauModell::ArtNrLoeschen_Click() {
  const QString name = SpeicherName.Text;
  const QString artikel = ArtNr.Text;
  if (!EigenbauNameGueltig(name) || !EigenbauNameGueltig(artikel)) return;
  if (!name.isEmpty()) QFile::remove(Datei(name + artikel + QStringLiteral(".rtf")));
  if (!name.isEmpty() && !artikel.isEmpty()) {
    try {
      const QString schluessel = EigenbauSchluessel(EigenbauZusatzApp(name, artikel));
      clsRegistry pruefen;
      pruefen.setKey(schluessel);
      if (pruefen.KeyExists()) {
        bool ok = true;
        // Children are deleted first, and the parent key only when every child went.
        for (const QString& kind : rueckwaerts(unterschluessel(schluessel))) {
          ok = ok && schluesselLoeschen(schluessel + kind + u'\\');
        }
        if (ok) schluesselLoeschen(schluessel);
      }
    } catch (const std::exception&) {
      // A refused deletion ends it; the list is rebuilt from what is left.
    }
  }
  // Rereads the whole design, so the article list is rebuilt from the keys that are left and the
  // first article is shown.
  lesen(name);
  neustart();  // one page fewer
}

}  // namespace vovida
