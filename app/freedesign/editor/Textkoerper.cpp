/*
 * Two bodies for an RTF text behind a shared interface of load, save and rich-text access.
 * RtfCodeKoerper keeps the RTF code as a string and moves it between file and memory through the
 * kesto::text narrow/wide conversion. RtfSteuerelementKoerper forwards everything to an RTFText2
 * control. Saving throws runtime_error when the file cannot be written, and LoadFile returns 0 on
 * success.
 */
#include <vovida/freedesign/Textkoerper.h>

#include <QFile>

#include <activex/RTFText2.h>
#include <text/CodePage.h>

#include <stdexcept>

namespace vovida {

namespace {

// The message names the path; callers that catch std::exception see it through what().
[[noreturn]] void nichtGeschrieben(const QString& pfad) {
  throw std::runtime_error(
      QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden.").arg(pfad).toStdString());
}

}  // namespace

void RtfCodeKoerper::SaveFile(const QString& pfad) {
  const std::string bytes = kesto::text::toNarrow(code_.toStdU16String());
  QFile datei(pfad);
  // Truncate drops any old tail longer than the new code; a failed open or a short write both
  // throw.
  if (!datei.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      datei.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
    nichtGeschrieben(pfad);
  }
}

int RtfCodeKoerper::LoadFile(const QString& pfad) {
  QFile datei(pfad);
  // A file that cannot be opened returns 1 and leaves the code held before unchanged.
  if (!datei.open(QIODevice::ReadOnly)) return 1;
  const QByteArray bytes = datei.readAll();
  code_ = QString::fromStdU16String(kesto::text::toWide(std::string_view(bytes.constData(), bytes.size())));
  return 0;
}

QString RtfSteuerelementKoerper::RichText() const { return QString::fromStdString(rtf_.Rtf()); }

void RtfSteuerelementKoerper::setRichText(const QString& code) { rtf_.setRtf(code.toStdString()); }

void RtfSteuerelementKoerper::SaveFile(const QString& pfad) {
  rtf_.setFileName(pfad.toStdString());
  // The control's file name is set first; any nonzero result from Save throws.
  if (rtf_.Save(kesto::activex::RTFText2::richTextFormat, pfad.toStdString()) != 0) nichtGeschrieben(pfad);
}

int RtfSteuerelementKoerper::LoadFile(const QString& pfad) {
  rtf_.setFileName(pfad.toStdString());
  // The control's own result is returned as is; koerperAusDatei counts only 0 as loaded.
  return rtf_.Load(rtf_.FileName());
}

bool RtfSteuerelementKoerper::Vorlage() const { return rtf_.Loaded(); }

void RtfSteuerelementKoerper::setVorlage(bool an) { rtf_.setLoaded(an); }

QTextDocument* RtfSteuerelementKoerper::Dokument() { return rtf_.document(); }

// Marks the control for redraw and as edited.
void RtfSteuerelementKoerper::geaendert() {
  rtf_.setRefresh(true);
  rtf_.setEditState(true);
}

}  // namespace vovida
