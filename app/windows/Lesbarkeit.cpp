#include <vovida/windows/Lesbarkeit.h>

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>

#include <services/qt/QtTitle.h>

namespace vovida {

namespace {

constexpr const char* kAmAnfang = "vovidaTextAmAnfang";

void vomAnfang(QLineEdit& feld) {
  if (!feld.hasFocus() && feld.cursorPosition() != 0) feld.setCursorPosition(0);
}

class Lesbarkeit final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* objekt, QEvent* ereignis) override {
    if (!objekt->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(objekt);
    switch (ereignis->type()) {
      case QEvent::Show:
        if (w->isWindow() && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog))
          kesto::services::qt::fitTitle(*w);
        [[fallthrough]];
      case QEvent::Polish:
        if (auto* feld = qobject_cast<QLineEdit*>(w); feld && !feld->property(kAmAnfang).toBool()) {
          feld->setProperty(kAmAnfang, true);
          // setText leaves the cursor at the end, which scrolls a long text's start away; it
          // does so for the same text too, when textChanged does not come. A selection made on
          // purpose stays.
          QObject::connect(feld, &QLineEdit::cursorPositionChanged, feld, [feld] {
            if (!feld->hasSelectedText()) vomAnfang(*feld);
          });
          vomAnfang(*feld);
        }
        break;
      case QEvent::FocusOut:
        if (auto* feld = qobject_cast<QLineEdit*>(w)) vomAnfang(*feld);
        break;
      default:
        break;
    }
    return false;
  }
};

}  // namespace

void TexteGanzZeigen() {
  static QPointer<Lesbarkeit> filter;
  if (filter || !qApp) return;
  filter = new Lesbarkeit(qApp);
  qApp->installEventFilter(filter);
}

}  // namespace vovida
