/*
 * Sets up free-design tests against a logged-in main window. The template rich text is written
 * into the company-logo folder named by the PLAKAT parameter, and a fresh EigenbauModell is bound
 * to the fixture's rich-text body and temporary folder. TearDown drops the model before unloading
 * the program's design state and the main window. storedValues walks the registry below the design
 * root into a set of "path|name" strings. saveDesign and setBrandPictures act on that model and
 * the start globals.
 */
#include "FreeDesignFixture.h"

#include <vovida/base/Bilder.h>
#include <vovida/freedesign/Eigenbau.h>
#include <vovida/freedesign/EigenbauGlobale.h>
#include <vovida/base/ServerZugriff.h>
#include <vovida/base/clsRegistry.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

namespace vovida::test {

namespace {

// The key arrives with a trailing backslash. Without that backslash, regEnum is used for the key's
// value names; with it, for the subkeys, each of which recurses. Root values get an empty path and
// read as "|Name". A value in subkey a\b reads as "a\b|Name".
void readTree(const QString& schluessel, const QString& pfad, std::set<QString>& werte) {
  clsRegistry reg;
  reg.setKey(schluessel.chopped(1));
  for (const QString& wert : reg.regEnum()) werte.insert(pfad + u'|' + wert);
  reg.setKey(schluessel);
  for (const QString& kind : reg.regEnum()) {
    readTree(schluessel + kind + u'\\', pfad.isEmpty() ? kind : pfad + u'\\' + kind, werte);
  }
}

}  // namespace

void FreeDesignTest::SetUp() {
  MainWindowTest::SetUp();
  eigenbauGlobaleZuruecksetzen();
  logIn("A4N");
  // Each '@' in the parameter becomes a backslash before PfadAbbilden maps it to the folder the
  // template goes into.
  const QString logo = PfadAbbilden(
      ParameterText(QStringLiteral("PLAKAT"), QStringLiteral("FIRMENLOGO")).replace(u'@', u'\\'));
  QDir().mkpath(logo);
  QFile vorlage(logo + QStringLiteral("/eigenbau.rtf"));
  ASSERT_TRUE(vorlage.open(QIODevice::WriteOnly));
  vorlage.write(kTemplate.toLatin1());
  vorlage.close();
  model = std::make_unique<EigenbauModell>();
  model->RTF = &rtf;
  model->t_Fileablage = richTextFolder();
}

void FreeDesignTest::TearDown() {
  // The model goes first, while the main window and the program's design state still exist.
  model.reset();
  // The program's own design state holds the main window's rich text, which goes now.
  eigenbauModellEntladen();
  MainWindowTest::TearDown();
}

std::set<QString> FreeDesignTest::storedValues() {
  std::set<QString> werte;
  const QString wurzel = EigenbauSchluessel(EigenbauApp());
  clsRegistry reg;
  reg.setKey(wurzel);
  // With nothing stored under the root, the set stays empty rather than the walk starting.
  if (reg.KeyExists()) readTree(wurzel, QString(), werte);
  return werte;
}

void FreeDesignTest::setBrandPictures() {
  QImage kopf(620, 200, QImage::Format_RGB32);
  kopf.fill(QColor(200, 0, 0));
  QPainter(&kopf).fillRect(20, 20, 580, 160, QColor(255, 255, 255));
  QImage zeichen(300, 50, QImage::Format_RGB32);
  zeichen.fill(QColor(0, 0, 160));
  start().SchildBild = kopf;
  start().SchildTamselBild = zeichen;
}

// The named design is read first, so only the article, the price and the first extra price's X
// differ from it when it is saved under the same name.
void FreeDesignTest::saveDesign(const char* name, const char* article, const char* x, const char* price) {
  model->lesen(QString::fromUtf8(name));
  model->SpeicherName.Text = QString::fromUtf8(name);
  model->ArtNr.Text = QString::fromUtf8(article);
  model->PreisEUR = QString::fromUtf8(price);
  model->zusatzX[0] = QString::fromUtf8(x);
  model->Speichern(model->SpeicherName.Text);
}

QStringList FreeDesignTest::richTextFiles() const {
  // Only files are listed, sorted by name, so tests can compare lists directly.
  return QDir(folder_.path()).entryList(QDir::Files, QDir::Name);
}

}  // namespace vovida::test
