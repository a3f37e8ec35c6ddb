/*
 * Keeps each queue editor's article list in the settings store under application kAnwendung and
 * section kAbschnitt, one value per editor window name, written as a compact JSON array of
 * strings. ListeSchreiben and ListeLoeschen write and delete that value. ListeLesen and
 * AndereGespeicherteListen both turn stored values back into lists through entschluesseln. They
 * differ on a bad value: ListeLesen throws naming the editor, while AndereGespeicherteListen
 * counts the value as no list and goes on.
 */
#include <vovida/warteschlange/Warteschlangenlisten.h>

#include <QJsonArray>
#include <QJsonDocument>

#include <registry/Settings.h>

#include <optional>
#include <stdexcept>

namespace vovida {

namespace {

constexpr const char* kAnwendung = "Vovida";
constexpr const char* kAbschnitt = "Warteschlangen";

// Only a whole JSON array of strings passes. One element of another type, as in ["1",2], rejects
// the entire list instead of keeping its strings, and so does text that is not JSON at all, such
// as "100001,100002".
std::optional<QStringList> entschluesseln(const std::string& wert) {
  const QJsonDocument dokument = QJsonDocument::fromJson(QByteArray::fromStdString(wert));
  if (!dokument.isArray()) return std::nullopt;
  QStringList liste;
  for (const QJsonValue& eintrag : dokument.array()) {
    if (!eintrag.isString()) return std::nullopt;
    liste << eintrag.toString();
  }
  return liste;
}

}  // namespace

QStringList ListeLesen(const QString& fenster) {
  const std::string wert = kesto::registry::GetSetting(kAnwendung, kAbschnitt, fenster.toStdString());
  // An empty value is tested before parsing, so it reads as no list rather than being reported as
  // unreadable.
  if (wert.empty()) return {};
  const std::optional<QStringList> liste = entschluesseln(wert);
  if (!liste)
    throw std::runtime_error("Die gespeicherte Artikelliste von " + fenster.toStdString() +
                             " ist unlesbar und wird nicht geladen.");
  return *liste;
}

void ListeSchreiben(const QString& fenster, const QStringList& liste) {
  const QByteArray json = QJsonDocument(QJsonArray::fromStringList(liste)).toJson(QJsonDocument::Compact);
  kesto::registry::SaveSetting(kAnwendung, kAbschnitt, fenster.toStdString(), json.toStdString());
}

void ListeLoeschen(const QString& fenster) {
  kesto::registry::DeleteSetting(kAnwendung, kAbschnitt, fenster.toStdString());
}

QStringList AndereGespeicherteListen(const QString& fenster) {
  QStringList eintraege;
  for (const auto& [name, wert] : kesto::registry::GetAllSettings(kAnwendung, kAbschnitt)) {
    // The caller's own value is skipped by name without regard to case, so "postereditor" and
    // "PosterEditor" count as one window.
    if (QString::fromStdString(name).compare(fenster, Qt::CaseInsensitive) == 0) continue;
    if (const std::optional<QStringList> liste = entschluesseln(wert)) eintraege += *liste;
  }
  return eintraege;
}

}  // namespace vovida
