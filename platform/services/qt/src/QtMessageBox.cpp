#include "services/qt/QtMessageBox.h"
#include "services/qt/QtTitle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QSpacerItem>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <deque>
#include <map>
#include <set>
#include <vector>

namespace kesto::services::qt {

namespace {

QMessageBox::Icon iconOf(unsigned flags) {
  switch (flags & MB_ICONMASK) {
    case MB_ICONSTOP:
      return QMessageBox::Critical;
    case MB_ICONQUESTION:
      return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
      return QMessageBox::Warning;
    case MB_ICONINFORMATION:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

QMessageBox::ButtonRole roleOf(int button) {
  switch (button) {
    case IDOK:
      return QMessageBox::AcceptRole;
    case IDYES:
      return QMessageBox::YesRole;
    case IDNO:
      return QMessageBox::NoRole;
    case IDCANCEL:
    case IDABORT:
      return QMessageBox::RejectRole;
    default:
      return QMessageBox::ActionRole;
  }
}

// A scanner goes on sending while a box is open: a number of characters and the Return that
// ends it. Such keys are kept, not taken by the box, and reach the control with the focus
// once the box has closed, as if typed just after it. A Return with no character kept
// before it, a blank, Escape, Tab and clicks stay the box's: a person can always close it.
//
// Keys already on their way to the window beneath when the box shows would be dropped (a
// modal box blocks that window until it has the focus itself): before the box shows, the
// keys still coming are kept, until none has come for a scanner's pause.
class KeysDuringBox final : public QObject {
 public:
  static KeysDuringBox& instance() {
    static QPointer<KeysDuringBox> keys;
    if (!keys) {
      keys = new KeysDuringBox(QCoreApplication::instance());
      QCoreApplication::instance()->installEventFilter(keys);
    }
    return *keys;
  }

  bool waiting() const { return !kept_.empty(); }

  // Before a box shows: keys and clicks that come now are not the window's beneath any more.
  void settle() {
    ++settling_;
    QEventLoop loop;
    QTimer quiet;
    quiet.setSingleShot(true);
    QObject::connect(&quiet, &QTimer::timeout, &loop, &QEventLoop::quit);
    QPointer<QTimer> before = quiet_;
    quiet_ = &quiet;
    settleStart_.start();
    quiet.start(kScannerPause);
    loop.exec();
    quiet_ = before;
    --settling_;
  }

  void opened(QWidget& box) {
    // A box shown from kept keys, before the window beneath is active again, keeps it.
    if (QWidget* active = QApplication::activeWindow(); active && !topBox()) beneath_ = active;
    boxes_.push_back(&box);
  }

  void closed(const QWidget& box) {
    std::erase_if(boxes_, [&box](const QPointer<QWidget>& b) { return !b || b == &box; });
    scheduleReplay();
  }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    const QEvent::Type type = event->type();
    // A click going down while the box is about to show is the box's, as once it shows.
    const bool click =
        type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || type == QEvent::Wheel;
    if (click) return settling_ > 0 && qobject_cast<QWidget*>(object);
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || event == replaying_) return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (type == QEvent::KeyRelease) {
      // A kept key's key-up goes nowhere, as its key-down did.
      const auto it = swallowedUps_.find(key.key());
      if (it == swallowedUps_.end()) return false;
      swallowedUps_.erase(it);
      return true;
    }
    if (settling_ > 0) {
      // A key that keeps coming (one held down) lets the box show after a while all the same.
      if (quiet_ && settleStart_.elapsed() < kLongestSettle.count()) quiet_->start(kScannerPause);
    } else if (QWidget* box = topBox(); box && widget->window() == box) {
      const bool character = isCharacter(key);
      const bool endsNumber = (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) && !kept_.empty() &&
                              kept_.back().character;
      if (!character && !endsNumber) return false;
    } else if (kept_.empty() || topBox()) {
      return false;
    }
    // No box is open but kept keys wait: what comes now comes after them.
    kept_.push_back({key.key(), key.modifiers(), key.text(), isCharacter(key)});
    swallowedUps_.insert(key.key());
    return true;
  }

 private:
  using QObject::QObject;

  struct Kept {
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    bool character;
  };

  static bool isCharacter(const QKeyEvent& key) {
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QString text = key.text();
    return text.size() == 1 && text.front().isPrint() && !text.front().isSpace();
  }

  QWidget* topBox() {
    std::erase_if(boxes_, [](const QPointer<QWidget>& b) { return !b; });
    return boxes_.empty() ? nullptr : boxes_.back().data();
  }

  // From the event loop, once the code that showed the box has gone on: the keys meet the
  // windows as that code left them.
  void scheduleReplay() {
    if (scheduled_ || kept_.empty() || topBox()) return;
    scheduled_ = true;
    QMetaObject::invokeMethod(
        this, [this] { replayOne(); }, Qt::QueuedConnection);
  }

  // One key a step: a key that opens a box leaves the rest kept for after that box.
  void replayOne() {
    scheduled_ = false;
    if (kept_.empty() || topBox()) return;
    // The keys meet the window beneath once it is active again, as a person's keys would:
    // before, its number box would take them where its cursor stood before the box.
    if (!QApplication::activeWindow() && beneath_ && beneath_->isVisible() &&
        activationTurns_ < kActivationTurns) {
      if (activationTurns_++ == 0) beneath_->activateWindow();
      scheduled_ = true;
      QTimer::singleShot(10, this, [this] { replayOne(); });
      return;
    }
    activationTurns_ = 0;
    const Kept key = kept_.front();
    kept_.pop_front();
    // Through the window, as typed keys come: an open completion list takes them first. The
    // window beneath may not be active again yet: then it is the one.
    QWidget* window = QApplication::focusWidget() ? QApplication::focusWidget()->window() : beneath_.data();
    if (QPointer<QWindow> to = window ? window->windowHandle() : nullptr) {
      QKeyEvent press(QEvent::KeyPress, key.key, key.modifiers, key.text);
      replaying_ = &press;
      QCoreApplication::sendEvent(to, &press);
      QKeyEvent release(QEvent::KeyRelease, key.key, key.modifiers, key.text);
      replaying_ = &release;
      if (to) QCoreApplication::sendEvent(to, &release);
      replaying_ = nullptr;
    }
    scheduleReplay();
  }

  // A scanner sends a key every 5 to 10 ms.
  static constexpr std::chrono::milliseconds kScannerPause{50};
  static constexpr std::chrono::milliseconds kLongestSettle{3000};
  // Ten milliseconds each: a window manager has given the focus back long before.
  static constexpr int kActivationTurns = 300;

  std::vector<QPointer<QWidget>> boxes_;
  QPointer<QWidget> beneath_;
  int settling_ = 0;
  QPointer<QTimer> quiet_;
  QElapsedTimer settleStart_;
  std::deque<Kept> kept_;
  std::multiset<int> swallowedUps_;
  const QEvent* replaying_ = nullptr;
  bool scheduled_ = false;
  int activationTurns_ = 0;
};

}  // namespace

bool keysKeptForAfterBoxes() { return KeysDuringBox::instance().waiting(); }

QString buttonText(int button) {
  switch (button) {
    case IDOK:
      return QStringLiteral("OK");
    case IDCANCEL:
      return QStringLiteral("Abbrechen");
    case IDABORT:
      return QStringLiteral("Abbrechen");
    case IDRETRY:
      return QStringLiteral("Wiederholen");
    case IDIGNORE:
      return QStringLiteral("Ignorieren");
    case IDYES:
      return QStringLiteral("Ja");
    case IDNO:
      return QStringLiteral("Nein");
    default:
      return QString();
  }
}

int QtMessageBox::show(const MessageBoxRequest& request) {
  QMessageBox box(QApplication::activeWindow());
  box.setWindowTitle(QString::fromStdString(request.title));
  box.setText(QString::fromStdString(request.text));
  box.setIcon(iconOf(request.flags));
  if (!request.details.empty()) box.setDetailedText(QString::fromStdString(request.details));

  const std::vector<int> buttons = buttonsOf(request.flags);
  const int preferred = defaultButton(request.flags);
  std::map<const QAbstractButton*, int> ids;
  QPushButton* escape = nullptr;
  for (const int id : buttons) {
    QPushButton* button = box.addButton(buttonText(id), roleOf(id));
    ids[button] = id;
    if (id == preferred) box.setDefaultButton(button);
    if (id == IDCANCEL || buttons.size() == 1) escape = button;
  }
  if (escape) box.setEscapeButton(escape);
  // The box sizes itself to its text; a spacer as wide as the title keeps the title whole.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
    grid->addItem(new QSpacerItem(titleWidth(box.windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());

  KeysDuringBox& keys = KeysDuringBox::instance();
  keys.settle();
  keys.opened(box);
  box.exec();
  keys.closed(box);
  const auto it = ids.find(box.clickedButton());
  if (it != ids.end()) return it->second;
  return escape ? ids[escape] : preferred;
}

}  // namespace kesto::services::qt
