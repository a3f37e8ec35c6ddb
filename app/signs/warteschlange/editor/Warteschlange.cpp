/*
 * Keeps the sign queue in the registry through the settings store, with one section per article
 * number under the queue's application key and one value per sign text. Reading and writing both
 * escape the number into a section name. SchildtexteLesen gathers a section into a sign's texts.
 * WarteschlangeLeeren deletes either the whole queue key or every section outside a kept set.
 */
#include <vovida/warteschlange/Warteschlange.h>

#include <vovida/warteschlange/Hauptpreis.h>
#include <vovida/base/clsRegistry.h>

#include <registry/Settings.h>

#include <QSet>

#include <stdexcept>
#include <string>

namespace vovida {

namespace {

QString schluesselPfad() {
  return QStringLiteral("HKCU\\Software\\VB and VBA Program Settings\\") +
         QString::fromUtf8(kWarteschlangeAnwendung) + u'\\';
}

}  // namespace

// % is escaped first, so the %5C written next is not escaped again, and a backslash would
// otherwise open a subkey; for example 12\3% becomes 12%5C3%25.
QString Abschnittsname(const QString& artNr) {
  QString name = artNr;
  name.replace(u'%', QStringLiteral("%25"));
  name.replace(u'\\', QStringLiteral("%5C"));
  return name;
}

// A missing value reads as an empty string.
QString WarteschlangeLesen(const QString& artNr, const char* schluessel) {
  return QString::fromStdString(kesto::registry::GetSetting(
      kWarteschlangeAnwendung, Abschnittsname(artNr).toStdString(), schluessel, ""));
}

void WarteschlangeSchreiben(const QString& artNr, const char* schluessel, const QString& wert) {
  kesto::registry::SaveSetting(kWarteschlangeAnwendung, Abschnittsname(artNr).toStdString(), schluessel,
                               wert.toStdString());
}

Schildtexte SchildtexteLesen(const QString& artNr, const Waehrungen& w) {
  Schildtexte t;
  t.artNr = artNr;
  t.bez1 = WarteschlangeLesen(artNr, kBezeichnung1);
  t.bez2 = WarteschlangeLesen(artNr, kBezeichnung2);
  t.bez3 = WarteschlangeLesen(artNr, kBezeichnung3);
  t.grundpreis = WarteschlangeLesen(artNr, kGrundpreis);
  t.ueberschrift = WarteschlangeLesen(artNr, kUeberschrift);
  t.per = WarteschlangeLesen(artNr, kPer);
  t.info = WarteschlangeLesen(artNr, kInfo);

  // The price goes through HauptpreisSetzen, so the other currency's price is computed from the
  // factor rather than read.
  HauptpreisSetzen(t, WarteschlangeLesen(artNr, kPreis), w);
  return t;
}

QStringList WarteschlangeAbschnitte() {
  clsRegistry registry;
  registry.setKey(schluesselPfad());
  if (!registry.KeyExists()) return {};
  return registry.regEnum();
}

void WarteschlangeLeeren(const QStringList& behalten) {
  if (behalten.isEmpty()) {
    // Nothing to keep: the queue goes as one subtree, sections and all.
    clsRegistry schlange;
    schlange.setKey(schluesselPfad());
    // An absent queue key means there is nothing to delete.
    if (!schlange.KeyExists()) return;
    if (const std::int32_t rc = schlange.delKey(); rc != 0)
      throw std::runtime_error("Warteschlange nicht gelöscht (" + std::to_string(rc) + ")");
    return;
  }
  QSet<QString> bleiben;
  // Registry key names compare without case, so both the kept names and the listed sections are
  // lower-cased.
  for (const QString& nr : behalten) bleiben.insert(Abschnittsname(nr).toLower());
  const QStringList abschnitte = WarteschlangeAbschnitte();
  for (qsizetype i = abschnitte.size() - 1; i >= 0; --i) {
    if (bleiben.contains(abschnitte[i].toLower())) continue;
    clsRegistry abschnitt;
    abschnitt.setKey(schluesselPfad() + abschnitte[i] + u'\\');
    // A section that is listed but already gone is skipped.
    if (!abschnitt.KeyExists()) continue;
    if (const std::int32_t rc = abschnitt.delKey(); rc != 0)
      throw std::runtime_error("Abschnitt " + abschnitte[i].toStdString() + " nicht gelöscht (" +
                               std::to_string(rc) + ")");
  }
}

}  // namespace vovida
