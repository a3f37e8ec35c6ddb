#include <vovida/windows/Tastatur.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QWidget>

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>
#include <utility>

namespace vovida {

namespace {

bool istEnter(int qtTaste) { return qtTaste == Qt::Key_Return || qtTaste == Qt::Key_Enter; }

// Remembers the window each key last went down in. A key-up elsewhere is dropped; the
// record stays, since an unhandled key-up travels on to the parents in the same window.
class Tastenpaare final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* objekt, QEvent* ereignis) override {
    const QEvent::Type art = ereignis->type();
    if (art != QEvent::KeyPress && art != QEvent::KeyRelease) return false;
    auto* widget = qobject_cast<QWidget*>(objekt);
    if (!widget) return false;
    const int taste = static_cast<QKeyEvent*>(ereignis)->key();
    QWidget* fenster = widget->window();
    if (art == QEvent::KeyPress) {
      unten_[taste] = fenster;
      return false;
    }
    const auto it = unten_.find(taste);
    return it == unten_.end() || it->second != fenster;
  }

 private:
  std::map<int, QPointer<QWidget>> unten_;
};

class Kombifeldtasten final : public QObject {
 public:
  Kombifeldtasten(QComboBox& box, QEvent::Type wann, std::function<void(int)> handler)
      : QObject(&box), wann_(wann), handler_(std::move(handler)) {}

 protected:
  bool eventFilter(QObject*, QEvent* ereignis) override {
    const QEvent::Type art = ereignis->type();
    if (art != QEvent::KeyPress && art != QEvent::KeyRelease) return false;
    const int qtTaste = static_cast<QKeyEvent*>(ereignis)->key();
    if (!istEnter(qtTaste) && qtTaste != Qt::Key_Home) return false;
    if (istEnter(qtTaste) && art == QEvent::KeyPress) {
      // The box would take a listed text for a choice once it loses the focus.
      auto& box = static_cast<QComboBox&>(*parent());
      const int i = box.findText(box.currentText(), Qt::MatchExactly);
      if (i >= 0 && i != box.currentIndex()) {
        const QSignalBlocker sperre(box);
        box.setCurrentIndex(i);
      }
    }
    if (art == wann_) handler_(Tastencode(qtTaste));
    // Enter going down would reach the line edit, which takes a listed text for a choice.
    return art == QEvent::KeyPress && (istEnter(qtTaste) || wann_ == QEvent::KeyPress);
  }

 private:
  QEvent::Type wann_;
  std::function<void(int)> handler_;
};

// The widgets of a layout in reading order: a grid and a form row by row, left to right; a
// box in its order; a widget with a layout of its own stands for what that layout holds.
void leseFolge(QLayout* layout, std::vector<QWidget*>& folge);

void leseFolge(QWidget* w, std::vector<QWidget*>& folge) {
  if (!w || w->isWindow()) return;
  if (w->layout() && w->focusPolicy() == Qt::NoFocus) {
    leseFolge(w->layout(), folge);
    return;
  }
  folge.push_back(w);
}

void leseFolge(QLayout* layout, std::vector<QWidget*>& folge) {
  struct Platz {
    int zeile, spalte;
    QLayoutItem* item;
  };
  std::vector<Platz> plaetze;
  for (int i = 0; i < layout->count(); ++i) {
    Platz p{0, i, layout->itemAt(i)};
    if (auto* raster = qobject_cast<QGridLayout*>(layout)) {
      int zs = 0, ss = 0;
      raster->getItemPosition(i, &p.zeile, &p.spalte, &zs, &ss);
    } else if (auto* form = qobject_cast<QFormLayout*>(layout)) {
      QFormLayout::ItemRole rolle{};
      form->getItemPosition(i, &p.zeile, &rolle);
      p.spalte = rolle == QFormLayout::LabelRole ? 0 : 1;
    }
    plaetze.push_back(p);
  }
  std::stable_sort(plaetze.begin(), plaetze.end(), [](const Platz& a, const Platz& b) {
    return std::tie(a.zeile, a.spalte) < std::tie(b.zeile, b.spalte);
  });
  for (const Platz& p : plaetze) {
    if (p.item->layout())
      leseFolge(p.item->layout(), folge);
    else
      leseFolge(p.item->widget(), folge);
  }
}

class Dialogtasten final : public QObject {
 public:
  Dialogtasten(QWidget& fenster, QWidget* erstesFeld, QAbstractButton* ok, std::function<void()> abbrechen)
      : QObject(&fenster),
        fenster_(fenster),
        erstesFeld_(erstesFeld),
        ok_(ok),
        abbrechen_(std::move(abbrechen)) {}

 protected:
  bool eventFilter(QObject* objekt, QEvent* ereignis) override {
    if (objekt != &fenster_) return false;
    if (ereignis->type() == QEvent::Show && !tabfolge_ && fenster_.layout()) {
      // Once the window is built: Tab goes the way the eye reads it.
      tabfolge_ = true;
      TabfolgeNachLayout(fenster_);
    }
    if (ereignis->type() == QEvent::Show && erstesFeld_) {
      // Not the control used last: the dialog opens ready for typing.
      erstesFeld_->setFocus(Qt::OtherFocusReason);
      if (auto* feld = qobject_cast<QLineEdit*>(erstesFeld_.data())) feld->selectAll();
      return false;
    }
    if (ereignis->type() != QEvent::KeyPress) return false;
    const auto* taste = static_cast<QKeyEvent*>(ereignis);
    if (taste->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    if (taste->key() == Qt::Key_Escape) {
      if (abbrechen_) abbrechen_();
      return true;
    }
    if (!istEnter(taste->key())) return false;
    QWidget* fokus = fenster_.focusWidget();
    // A field that answers Enter itself (a number looked up on Enter) keeps it.
    if (fokus && fokus->property(kEigenesEnter).toBool()) return false;
    // Return on a button of the dialog is that button's.
    QAbstractButton* knopf = qobject_cast<QAbstractButton*>(fokus);
    if (!knopf) knopf = ok_;
    if (!knopf || !knopf->isEnabled()) return false;
    knopf->click();
    return true;
  }

 private:
  QWidget& fenster_;
  QPointer<QWidget> erstesFeld_;
  QPointer<QAbstractButton> ok_;
  std::function<void()> abbrechen_;
  bool tabfolge_ = false;
};

}  // namespace

int Tastencode(int qtTaste) {
  if (istEnter(qtTaste)) return kTasteEnter;
  if (qtTaste == Qt::Key_Home) return kTastePos1;
  return qtTaste;
}

void TastenpaareEinrichten() {
  static QPointer<Tastenpaare> filter;
  if (filter || !QCoreApplication::instance()) return;
  filter = new Tastenpaare(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(filter);
}

void TabfolgeNachLayout(QWidget& fenster) {
  std::vector<QWidget*> folge;
  if (fenster.layout()) leseFolge(fenster.layout(), folge);
  QWidget* vorher = nullptr;
  for (QWidget* w : folge) {
    if (!(w->focusPolicy() & Qt::TabFocus)) continue;
    if (vorher) QWidget::setTabOrder(vorher, w);
    vorher = w;
  }
}

void DialogTasten(QWidget& fenster, QWidget& erstesFeld, QAbstractButton& ok, QAbstractButton& abbrechen) {
  fenster.installEventFilter(new Dialogtasten(fenster, &erstesFeld, &ok, [&abbrechen] {
    if (abbrechen.isEnabled()) abbrechen.click();
  }));
}

void FensterTasten(QWidget& fenster, QAbstractButton* standard, std::function<void()> abbrechen) {
  if (auto* knopf = qobject_cast<QPushButton*>(standard)) knopf->setDefault(true);
  if (!abbrechen) abbrechen = [&fenster] { fenster.close(); };
  fenster.installEventFilter(new Dialogtasten(fenster, nullptr, standard, std::move(abbrechen)));
}

void KombifeldTasten(QComboBox& box, QEvent::Type wann, std::function<void(int taste)> handler) {
  box.installEventFilter(new Kombifeldtasten(box, wann, std::move(handler)));
  // Nor does leaving the box: it would take a listed text for a choice then.
  if (box.lineEdit()) QObject::disconnect(box.lineEdit(), &QLineEdit::editingFinished, &box, nullptr);
}

}  // namespace vovida
