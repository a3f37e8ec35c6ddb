/*
 * Maps Windows-style paths (drive letters, "\\server\share" prefixes, backslashes) onto the local
 * file system and loads images from them. PfadAbbilden swaps a prefix for the folder stored under
 * it in the "Vovida"/"Pfade" settings, then walks the remaining names and matches each one without
 * regard to case when the exact name is missing. BildLaden reads the mapped file and decodes it
 * only when its content is recognised as one of five formats; BildWaehlen asks the user for a file
 * and reports one that will not load.
 */
#include <vovida/base/Bilder.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <automation/Picture.h>
#include <registry/Settings.h>
#include <services/FileDialog.h>
#include <services/MessageBox.h>

namespace vovida {

namespace {

using kesto::automation::PictureFormat;

// The mapped folder of a prefix, or the prefix itself when none is stored.
QString praefixAbbilden(const QString& praefix) {
  const std::string ziel = kesto::registry::GetSetting("Vovida", "Pfade", praefix.toStdString());
  // An empty stored value gives an empty string, which PfadAbbilden reads as "keep the default
  // base".
  return ziel.empty() ? QString() : QString::fromStdString(ziel);
}

// Each name below the base matched without regard to case when the exact one is missing.
QString ohneGrossKlein(const QString& basis, const QStringList& teile) {
  QString pfad = basis;
  for (const QString& teil : teile) {
    // Empty parts, from leading or doubled separators, are skipped.
    if (teil.isEmpty()) continue;
    const QString genau = QDir(pfad).filePath(teil);
    if (QFileInfo::exists(genau)) {
      pfad = genau;
      continue;
    }
    // The first case-insensitive match in listing order wins; with no match the name is kept as
    // given, so the later open of the path fails.
    QString gefunden;
    for (const QString& name : QDir(pfad).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
      if (name.compare(teil, Qt::CaseInsensitive) == 0) {
        gefunden = name;
        break;
      }
    }
    pfad = QDir(pfad).filePath(gefunden.isEmpty() ? teil : gefunden);
  }
  return pfad;
}

}  // namespace

QString PfadAbbilden(const QString& windowsPfad) {
  QString rest = windowsPfad;
  QString basis = QStringLiteral("/");
  // "C:\Daten\x.bmp" looks up "C:" in upper case; with no stored folder, the base stays "/".
  if (rest.size() >= 2 && rest[1] == u':' && rest[0].isLetter()) {
    const QString ziel = praefixAbbilden(rest.left(2).toUpper());
    if (!ziel.isEmpty()) basis = ziel;
    rest = rest.mid(2);
  } else if (rest.startsWith(QStringLiteral("\\\\"))) {
    // "\\server\share" is the prefix.
    const qsizetype server = rest.indexOf(u'\\', 2);
    const qsizetype freigabe = server < 0 ? -1 : rest.indexOf(u'\\', server + 1);
    // Without a separator after the share, the whole text is the prefix and nothing remains.
    const QString praefix = freigabe < 0 ? rest : rest.left(freigabe);
    const QString ziel = praefixAbbilden(praefix);
    if (!ziel.isEmpty()) basis = ziel;
    rest = freigabe < 0 ? QString() : rest.mid(freigabe);
  } else if (!rest.startsWith(u'\\') && !rest.startsWith(u'/')) {
    // Relative paths start from the current directory, and paths starting with a separator start
    // from the root.
    basis = QDir::currentPath();
  }
  rest.replace(u'\\', u'/');
  // cleanPath removes ".", ".." and doubled separators only after the names have been matched.
  return QDir::cleanPath(ohneGrossKlein(basis, rest.split(u'/')));
}

std::optional<QImage> BildLaden(const QString& windowsPfad) {
  QFile datei(PfadAbbilden(windowsPfad));
  if (!datei.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray daten = datei.readAll();
  // The format is judged from the file content, not from its extension; every other result gives
  // none.
  switch (kesto::automation::detectPictureFormat(daten.constData(), static_cast<std::size_t>(daten.size()))) {
    case PictureFormat::Bmp:
    case PictureFormat::Jpeg:
    case PictureFormat::Gif:
    case PictureFormat::Png:
    case PictureFormat::Ico: {
      QImage bild = QImage::fromData(daten);
      // Content that is recognised but cannot be decoded also gives none.
      if (bild.isNull()) return std::nullopt;
      return bild;
    }
    default:
      return std::nullopt;
  }
}

std::optional<QImage> BildWaehlen(const QString& vorschlag) {
  kesto::services::FileDialogRequest dialog;
  dialog.filter = kBildfilter;
  if (!vorschlag.isEmpty()) dialog.fileName = vorschlag.toStdString();
  const auto gewaehlt = kesto::services::fileDialog(dialog);
  // Cancelling the dialog returns none without a message.
  if (!gewaehlt) return std::nullopt;
  auto bild = BildLaden(QString::fromStdString(*gewaehlt));
  // The failure is reported, and none is still returned, so the caller treats it as nothing
  // chosen.
  if (!bild) {
    const QString name = QFileInfo(QString::fromStdString(*gewaehlt)).fileName();
    kesto::services::messageBox(QStringLiteral("Die Datei „%1“ lässt sich nicht als Bild laden.\r\n"
                                               "Bitte eine BMP-, GIF-, JPEG-, PNG- oder ICO-Datei wählen.")
                                    .arg(name)
                                    .toStdString(),
                                "Bild öffnen", MB_OK);
  }
  return bild;
}

}  // namespace vovida
