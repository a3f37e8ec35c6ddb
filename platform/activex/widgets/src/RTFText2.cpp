/*
 * Wraps a QTextEdit beneath a toolbar and keeps two kinds of change apart. Edits by the user reach
 * the event handler as contentChanged. Content set through the API runs inside quietly, which sets
 * replacing_ so the document's contentsChange signal is ignored. Reported changes are queued and
 * merged, so the handler runs once per event and after it. layOut turns the centimetre margins
 * into a left frame margin and a fixed wrap width, and setRtf and newDocument re-run it after
 * replacing the content.
 */
#include "activex/RTFText2.h"

#include "activex/Fonts.h"
#include "activex/RichText.h"
#include "RichTextToolbar.h"

#include <text/CodePage.h>

#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QSaveFile>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QVBoxLayout>

#include <utility>

namespace kesto::activex {

namespace {

// Larger files are no texts of ours.
constexpr qint64 maxFileSize = 16 * 1024 * 1024;
// An A4 width of 21 cm at 96 pixels per inch, so 1 cm is about 37.8 pixels.
constexpr double pageWidthCm = 21;
constexpr double pixelsPerCm = 96 / 2.54;

// A file to open (save false) or to save to; empty: cancelled.
std::string chooseFile(QWidget* parent, bool save, const std::string& current) {
  const QString filter = QStringLiteral("RTF-Dateien (*.rtf);;Textdateien (*.txt);;Alle Dateien (*)");
  const QString start = QString::fromStdString(current);
  const QString chosen =
      save ? QFileDialog::getSaveFileName(parent, QStringLiteral("Speichern unter"), start, filter)
           : QFileDialog::getOpenFileName(parent, QStringLiteral("Öffnen"), start, filter);
  // A cancelled dialog yields an empty string, which callers treat as cancelled.
  return chosen.toStdString();
}

}  // namespace

RTFText2::RTFText2(QWidget* parent) : QWidget(parent), editor_(new QTextEdit) {
  installFontSubstitutes();
  editor_->setObjectName(QStringLiteral("Text"));
  editor_->setAcceptRichText(true);
  toolbar_ = new RichTextToolbar(*this, *editor_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(toolbar_);
  layout->addWidget(editor_, 1);
  QFont font = document()->defaultFont();
  font.setPointSizeF(12);
  document()->setDefaultFont(font);
  // Text starts as 12-point Arial; the family is set through quietly, so construction raises no
  // event.
  setDefaultFontName("Arial");
  // Every edit, of the text or of its formats, not only the first after a load.
  connect(editor_->document(), &QTextDocument::contentsChange, this, [this] {
    // Changes made inside quietly are skipped here.
    if (!replacing_) reportChange();
  });
}

RTFText2::~RTFText2() = default;

QToolBar* RTFText2::toolbar() const { return toolbar_; }

QTextDocument* RTFText2::document() const { return editor_->document(); }

void RTFText2::setButtonList(std::string_view list) {
  buttonList_ = list;
  toolbar_->setButtons(list);
}

std::string RTFText2::DefaultFontName() const { return document()->defaultFont().family().toStdString(); }

void RTFText2::setDefaultFontName(std::string_view name) {
  QFont font = document()->defaultFont();
  font.setFamily(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
  // font is captured by reference, which holds because quietly runs the change at once.
  quietly([this, &font] { document()->setDefaultFont(font); });
}

void RTFText2::setLeftMargin(double cm) {
  leftMarginCm_ = cm;
  applyMargins();
}

void RTFText2::setRightMargin(double cm) {
  rightMarginCm_ = cm;
  applyMargins();
}

void RTFText2::quietly(const std::function<void()>& change) {
  // The previous flag is restored rather than cleared, so a quiet change made inside another stays
  // quiet until the outer one ends.
  const bool wasReplacing = std::exchange(replacing_, true);
  change();
  replacing_ = wasReplacing;
}

void RTFText2::applyMargins() {
  quietly([this] { layOut(); });
}

void RTFText2::layOut() {
  // Margins are clamped to 0 to 21 cm. Left 2.5 and right 2 give a 16.5 cm text width, wrapped at
  // 19 cm (about 718 pixels), because the wrap width includes the left margin.
  const double left = std::clamp(leftMarginCm_, 0.0, pageWidthCm);
  const double width = pageWidthCm - left - std::clamp(rightMarginCm_, 0.0, pageWidthCm);
  QTextFrameFormat frame = document()->rootFrame()->frameFormat();
  frame.setLeftMargin(left * pixelsPerCm);
  document()->rootFrame()->setFrameFormat(frame);
  // Margins that leave less than 1 cm of text wrap at the widget's width instead.
  if (width >= 1) {
    editor_->setLineWrapMode(QTextEdit::FixedPixelWidth);
    editor_->setLineWrapColumnOrWidth(static_cast<int>((left + width) * pixelsPerCm));
  } else {
    editor_->setLineWrapMode(QTextEdit::WidgetWidth);
  }
}

double RTFText2::DisplayOption(int member) const {
  const auto it = displayOptions_.find(member);
  return it == displayOptions_.end() ? 0 : it->second;
}

void RTFText2::setRefresh(bool on) {
  if (!on) return;
  applyMargins();
  quietly([this] { document()->markContentsDirty(0, document()->characterCount()); });
  editor_->viewport()->update();
}

int RTFText2::Load(const std::string& path) {
  QFile file(QString::fromStdString(path));
  // An empty path, a file that cannot be opened and a file over 16 MiB all return 1 before
  // anything is read.
  if (path.empty() || !file.open(QIODevice::ReadOnly) || file.size() > maxFileSize) return 1;
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) return 1;
  // A scratch document is parsed first, and only its rewritten code goes into the editor through
  // setRtf, so loading raises no contentChanged.
  QTextDocument read;
  read.setDefaultFont(document()->defaultFont());
  if (!readRtf(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), read)) return 1;
  setRtf(writeRtf(read));
  return 0;
}

int RTFText2::Save(int format, const std::string& path) const {
  // Unknown formats fail before the file is touched.
  if (format != richTextFormat && format != plainTextFormat) return 1;
  std::string bytes;
  if (format == richTextFormat) {
    bytes = writeRtf(*document());
  } else {
    const QString text = document()->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
    bytes = text::toNarrow(text.toStdU16String());
  }
  QSaveFile file(QString::fromStdString(path));
  if (path.empty() || !file.open(QIODevice::WriteOnly)) return 1;
  file.write(bytes.data(), static_cast<qint64>(bytes.size()));
  // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed save
  // leaves an existing file as it was.
  return file.commit() ? 0 : 1;
}

std::string RTFText2::Rtf() const { return writeRtf(*document()); }

void RTFText2::setRtf(std::string_view code) {
  // A font table's default font becomes the document's; without one the control's stays.
  quietly([this, code] {
    readRtf(code, *document());
    layOut();
    // The content counts as unmodified right after it is set.
    document()->setModified(false);
  });
}

void RTFText2::newDocument() {
  quietly([this] {
    document()->clear();
    layOut();
    document()->setModified(false);
  });
  // Clearing is quiet, but newDocument is a user action, so it reports the change once afterwards.
  reportChange();
}

void RTFText2::openDocument() {
  const std::string path = chooseFile(this, false, fileName_);
  if (path.empty() || Load(path) != 0) return;
  fileName_ = path;
  // Load goes through setRtf and is quiet, so opening a file reports its change here, once.
  reportChange();
}

void RTFText2::saveDocument() {
  const std::string path = chooseFile(this, true, fileName_);
  if (path.empty()) return;
  const bool plain = QString::fromStdString(path).endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive);
  // A name ending in ".txt", in any case, is saved as plain text; fileName_ changes only when the
  // write succeeded.
  if (Save(plain ? plainTextFormat : richTextFormat, path) == 0) fileName_ = path;
}

void RTFText2::chooseColour() {
  const QColor chosen = QColorDialog::getColor(editor_->textColor(), this, QStringLiteral("Schriftfarbe"));
  if (!chosen.isValid()) return;
  QTextCharFormat format;
  // The colour is rebuilt from red, green and blue alone, so the text colour is always opaque.
  format.setForeground(QColor(chosen.red(), chosen.green(), chosen.blue()));
  editor_->mergeCurrentCharFormat(format);
}

void RTFText2::reportChange() {
  // Once the edit is done, and once for the changes one event made: the handler may rebuild
  // the toolbar whose button made them.
  if (std::exchange(changePending_, true)) return;
  QMetaObject::invokeMethod(
      this,
      [this] {
        // The flag is cleared before the handler runs, so a change the handler makes is reported
        // again.
        changePending_ = false;
        if (eventHandler_) eventHandler_(contentChanged);
      },
      Qt::QueuedConnection);
}

}  // namespace kesto::activex
