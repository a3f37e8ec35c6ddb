/*
 * The constructor reads the mask once into two flags and a length. The validator then runs every
 * text, typed or set, through masked, so the field only ever holds masked text. Released keys with
 * a known code go to KeyUp with a shift bit mask, after the line edit has handled them.
 */
#include "activex/MaskEdit.h"

#include <QKeyEvent>
#include <QValidator>

namespace kesto::activex {

namespace {

// Typed text and text set by the program alike go through the mask.
class MaskValidator : public QValidator {
 public:
  MaskValidator(const MaskEdit& edit, QObject* parent) : QValidator(parent), edit_(edit) {}
  State validate(QString& text, int& pos) const override {
    const QString result = edit_.masked(text);
    // When masking dropped characters, the cursor is clamped to the new end: position 5 in a
    // 3-character result becomes 3.
    if (result.size() < text.size()) pos = std::min<int>(pos, int(result.size()));
    text = result;
    // Always Acceptable, because the text is corrected rather than refused.
    return Acceptable;
  }

 private:
  const MaskEdit& edit_;
};

}  // namespace

MaskEdit::MaskEdit(const QString& mask) {
  int length = 0;
  for (const QChar c : mask) {
    if (c == u'>') {
      upperCase_ = true;
    } else {
      ++length;
      // A single "9" anywhere makes the whole field digits only; every character other than ">"
      // adds one to the length.
      if (c == u'9') digitsOnly_ = true;
    }
  }
  // A mask that is empty or holds only ">" keeps QLineEdit's default limit of 32767.
  setMaxLength(length > 0 ? length : 32767);
  setValidator(new MaskValidator(*this, this));
  connect(this, &QLineEdit::textChanged, this, [this] {
    if (Change) Change();
  });
}

QString MaskEdit::masked(const QString& text) const {
  QString result;
  for (const QChar c : text) {
    if (digitsOnly_ && !c.isDigit()) continue;
    // Control characters below 0x20 are always dropped, such as pasted tabs or line breaks.
    if (c.unicode() < 0x20) continue;
    result += c;
  }
  // Upper case letter by letter, so that "ß" stays one character.
  if (upperCase_)
    for (QChar& c : result)
      if (c != u'ß') c = c.toUpper();
  // The text is cut last, so digits after dropped letters still fill the length: mask "999" turns
  // "a1b2c3d4" into "123".
  return result.left(maxLength());
}

int MaskEdit::keyCode(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 13;
    case Qt::Key_Escape:
      return 27;
    case Qt::Key_Home:
      return 36;
    case Qt::Key_End:
      return 35;
    case Qt::Key_Backspace:
      return 8;
    case Qt::Key_Tab:
      return 9;
    case Qt::Key_Delete:
      return 46;
    default:
      break;
  }
  if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
    return qtKey;  // Qt's codes match the Windows ones here
  return 0;
}

void MaskEdit::keyReleaseEvent(QKeyEvent* event) {
  QLineEdit::keyReleaseEvent(event);
  const int code = keyCode(event->key());
  // Auto-repeat releases are skipped, so a held key reports once.
  if (code == 0 || event->isAutoRepeat() || !KeyUp) return;
  int shift = 0;
  if (event->modifiers() & Qt::ShiftModifier) shift |= 1;
  if (event->modifiers() & Qt::ControlModifier) shift |= 2;
  if (event->modifiers() & Qt::AltModifier) shift |= 4;
  KeyUp(code, shift);
}

}  // namespace kesto::activex
