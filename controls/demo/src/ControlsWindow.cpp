/*
 * Runs the demo main window, which hosts a list control and a lookup control, both created by
 * their registered program IDs, along with a factory login row and a query row with ten parameter
 * fields. Every button action goes through guarded, which swaps the message-box port for its
 * duration, catches errors, rechecks the link and then shows a single German message. The status
 * label's text prefix ("verbunden", "nicht verbunden", "getrennt") serves as the connection state
 * that guarded, refreshStatus and checkConnection read. After a connect succeeds, a timer calls
 * checkConnection to notice a server that went away. A control that could not be created leaves
 * its place empty, and need turns any use of it into a readable error.
 */
#include "ControlsWindow.h"

#include <activex/control/PropertyPageDialog.h>
#include <automation/Activation.h>
#include <automation/EventSink.h>
#include <services/MessageBox.h>
#include <services/Paths.h>
#include <services/Timers.h>

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QSplitter>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>

#include <iostream>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace kesto::controls::demo {

using namespace automation;

namespace {

// A failure this window words itself (German), shown as it stands.
struct HostError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Keeps a hosted control's window the size of its place in the form.
class ControlPlace final : public QWidget {
 public:
  explicit ControlPlace(QWidget* parent) : QWidget(parent) {}
  // Not owned; it stays null until the control is fully set up, and while it is null, resizing
  // does nothing.
  activex::IControl* control = nullptr;
  bool fixed = false;  // the control keeps its own size

 protected:
  void resizeEvent(QResizeEvent* e) override {
    // The control is given the place's whole new size at the origin, so it fills the place. Fixed
    // places keep the size they were given.
    if (control && !fixed) control->SetBounds(QRect(QPoint(0, 0), e->size()));
  }
};

QPushButton* button(const QString& text, QWidget* parent) {
  auto* b = new QPushButton(text, parent);
  // The object name is the caption itself, for example "Verbinden".
  b->setObjectName(text);
  return b;
}

// While a user's action runs: the library's box for a link that broke is held back, so
// that one state gets one message, the window's own; every other box goes through.
class HoldLinkBoxes final : public services::MessageBoxPort {
 public:
  explicit HoldLinkBoxes(std::shared_ptr<services::MessageBoxPort> next) : next_(std::move(next)) {}
  int show(const services::MessageBoxRequest& request) override {
    // Matched by exact text. A held box is answered with its default button at once, so the
    // library carries on as if the user had dismissed it.
    if (request.text == kSendFailed) {
      held_.push_back(request);
      return services::defaultButton(request.flags);
    }
    return next_ ? next_->show(request) : services::defaultButton(request.flags);
  }
  // Shows what was held back, when the window has nothing to say in its place.
  void release() {
    // Replayed in the order held; with no next port they are dropped. The list is emptied either
    // way.
    for (const auto& request : held_)
      if (next_) next_->show(request);
    held_.clear();
  }

 private:
  static constexpr std::string_view kSendFailed = "Send to Server failed";
  std::shared_ptr<services::MessageBoxPort> next_;
  std::vector<services::MessageBoxRequest> held_;
};

QString eventName(DISPID id) {
  switch (id) {
    case activex::DISPID_CLICK:
      return QStringLiteral("Click");
    case activex::DISPID_DBLCLICK:
      return QStringLiteral("DblClick");
    case activex::DISPID_KEYDOWN:
      return QStringLiteral("KeyDown");
    case activex::DISPID_KEYUP:
      return QStringLiteral("KeyUp");
    default:
      // An id without a name is shown by number, for example "Ereignis 5".
      return QStringLiteral("Ereignis %1").arg(id);
  }
}

}  // namespace

ControlsWindow::ControlsWindow() {
  setObjectName(QStringLiteral("kestocontrols"));
  setWindowTitle(QStringLiteral("Kesto-Steuerelemente"));
  auto* central = new QWidget(this);
  // The log first: making the controls may already have something to report.
  log_ = new QPlainTextEdit(central);
  log_->setObjectName(QStringLiteral("eventLog"));
  log_->setReadOnly(true);
  // Qt drops the oldest lines beyond 2000, so a long session's log stays bounded.
  log_->setMaximumBlockCount(2000);
  auto* layout = new QVBoxLayout(central);
  layout->addWidget(buildFactoryRow());
  layout->addWidget(buildQueryRows());
  auto* split = new QSplitter(Qt::Vertical, central);
  split->addWidget(buildControls());
  split->addWidget(log_);
  // When the window is resized, the controls area gets three parts of the extra height and the log
  // one part.
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 1);
  layout->addWidget(split, 1);
  setCentralWidget(central);
  resize(900, 720);
}

ControlsWindow::~ControlsWindow() {
  // The watch timer goes first so checkConnection cannot run while the window is being torn down.
  // Each control that exists then loses its window and its site.
  stopWatch();
  for (auto* control : {listControl_.get(), queryControl_.get()})
    if (control) {
      control->DestroyControlWindow();
      control->SetSite(nullptr);
    }
}

QWidget* ControlsWindow::buildFactoryRow() {
  auto* box = new QGroupBox(QStringLiteral("Factory (Demo-Anmeldung)"), this);
  auto* row = new QHBoxLayout(box);
  server_ = new QLineEdit(QStringLiteral("127.0.0.1"), box);
  port_ = new QLineEdit(QStringLiteral("1973"), box);
  port_->setMaximumWidth(70);
  auto* connect = button(QStringLiteral("Verbinden"), box);
  status_ = new QLabel(QStringLiteral("nicht verbunden"), box);
  status_->setObjectName(QStringLiteral("status"));
  row->addWidget(new QLabel(QStringLiteral("Server"), box));
  row->addWidget(server_);
  row->addWidget(new QLabel(QStringLiteral("Port"), box));
  row->addWidget(port_);
  row->addWidget(connect);
  row->addWidget(status_, 1);
  QObject::connect(connect, &QPushButton::clicked, this, [this] { connectFactory(); });
  return box;
}

QWidget* ControlsWindow::buildQueryRows() {
  auto* box = new QGroupBox(QStringLiteral("Abfrage"), this);
  auto* grid = new QGridLayout(box);
  className_ = new QLineEdit(QStringLiteral("FRX.ArtHaupt1"), box);
  queryName_ = new QLineEdit(QStringLiteral("NachKurzbezeichnung"), box);
  sql_ = new QLineEdit(QStringLiteral("SELECT ID, ArtNr, Bez1, VK FROM FRX.ArtHaupt1 ORDER BY ArtNr"), box);
  className_->setObjectName(QStringLiteral("Klasse"));
  queryName_->setObjectName(QStringLiteral("AbfrageName"));
  sql_->setObjectName(QStringLiteral("SQL"));
  auto* prepare = button(QStringLiteral("ResultSet"), box);
  auto* dynamic = button(QStringLiteral("DynamicSQL"), box);
  grid->addWidget(new QLabel(QStringLiteral("Klasse"), box), 0, 0);
  grid->addWidget(className_, 0, 1, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("Abfrage"), box), 0, 4);
  grid->addWidget(queryName_, 0, 5, 1, 4);
  grid->addWidget(prepare, 0, 9, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("SQL"), box), 1, 0);
  grid->addWidget(sql_, 1, 1, 1, 8);
  grid->addWidget(dynamic, 1, 9, 1, 2);
  // Ten parameter fields fill row 2, columns 0 to 9; Run sits in column 10.
  for (int k = 0; k < 10; ++k) {
    params_[k] = new QLineEdit(box);
    params_[k]->setObjectName(QStringLiteral("Param%1").arg(k));
    params_[k]->setPlaceholderText(QStringLiteral("Param%1").arg(k));
    grid->addWidget(params_[k], 2, k);
  }
  // Preset so that Run and FindId work with the default class and query right away.
  params_[0]->setText(QStringLiteral("1"));
  params_[1]->setText(QStringLiteral("ZEM"));
  auto* run = button(QStringLiteral("Run"), box);
  grid->addWidget(run, 2, 10);
  QObject::connect(prepare, &QPushButton::clicked, this, [this] { prepareQuery(); });
  QObject::connect(dynamic, &QPushButton::clicked, this, [this] { prepareSql(); });
  QObject::connect(run, &QPushButton::clicked, this, [this] { runQuery(); });
  return box;
}

QWidget* ControlsWindow::buildControls() {
  auto* area = new QWidget(this);
  auto* row = new QHBoxLayout(area);
  auto* listPlace = new ControlPlace(area);
  listPlace->setObjectName(QStringLiteral("KestoList1"));
  listPlace->setMinimumSize(400, 220);
  listHost_ = listPlace;
  row->addWidget(listPlace, 1);

  auto* side = new QVBoxLayout;
  auto* queryPlace = new ControlPlace(area);
  queryPlace->setObjectName(QStringLiteral("KestoQuery1"));
  queryPlace->setFixedSize(32, 32);  // the lookup control shows a 32 x 32 picture
  // Keeps resizeEvent from overriding the 32 x 32 size.
  queryPlace->fixed = true;
  queryHost_ = queryPlace;
  auto* find = button(QStringLiteral("FindId"), area);
  foundId_ = new QLabel(QStringLiteral("ID: (null)"), area);
  foundId_->setObjectName(QStringLiteral("foundId"));
  designMode_ = new QCheckBox(QStringLiteral("Entwurfsmodus"), area);
  designMode_->setObjectName(QStringLiteral("designMode"));
  auto* listPages = button(QStringLiteral("Eigenschaften KestoList"), area);
  auto* queryPages = button(QStringLiteral("Eigenschaften KestoQuery"), area);
  auto* save = button(QStringLiteral("Eigenschaften speichern"), area);
  auto* load = button(QStringLiteral("Eigenschaften laden"), area);
  auto* clear = button(QStringLiteral("Clear"), area);
  auto* about = button(QStringLiteral("Info"), area);
  for (QWidget* w : std::initializer_list<QWidget*>{queryPlace, find, foundId_, designMode_, listPages,
                                                    queryPages, save, load, clear, about})
    side->addWidget(w);
  side->addStretch(1);
  row->addLayout(side);

  // The controls, made by their registered names as any host makes them; one that is not
  // registered leaves its place empty and the window works with the other.
  QStringList missing;
  // make runs the lambda. If any step throws, forget releases whatever the lambda got as far as
  // creating.
  if (!make("KESTOLIST.KestoListCtrl.1", "libKestoList.so", missing, [&] {
        list_ = Dispatch(createObject("KESTOLIST.KestoListCtrl.1"));
        listControl_ = ComPtr<IDispatch>(list_.object()).as<activex::IControl>();
        listSite_ = std::make_unique<activex::SimpleSite>(true, u"KestoList1", listPlace);
        listControl_->SetSite(listSite_.get());
        listControl_->SetBounds(QRect(0, 0, 400, 220));
        listControl_->CreateControlWindow(1);
        auto sink = FunctionSink::create([this](DISPID id, std::span<VARIANT* const> args) {
          QString line = eventName(id);
          // Events with two arguments are the key events; they are logged with key code and shift
          // state, for example "KeyDown KeyCode=13 Shift=0".
          if (args.size() == 2)
            line += QStringLiteral(" KeyCode=%1 Shift=%2")
                        .arg(Variant(*args[0]).toInt16())
                        .arg(Variant(*args[1]).toInt16());
          log(line);
        });
        listControl_->Advise(sink.get());
        listPlace->control = listControl_.get();  // last: a control that failed never gets here
      }))
    forget(list_, listControl_, listSite_);
  if (!make("KESTOQUERY.KestoQueryCtrl.1", "libKestoQuery.so", missing, [&] {
        query_ = Dispatch(createObject("KESTOQUERY.KestoQueryCtrl.1"));
        queryControl_ = ComPtr<IDispatch>(query_.object()).as<activex::IControl>();
        querySite_ = std::make_unique<activex::SimpleSite>(true, u"KestoQuery1", queryPlace);
        queryControl_->SetSite(querySite_.get());
        queryControl_->CreateControlWindow(2);
        // No SetBounds here: the fixed 32 x 32 place alone decides the lookup control's size.
        queryPlace->control = queryControl_.get();
      }))
    forget(query_, queryControl_, querySite_);
  // Said once the window is up, so that the user sees what the message is about.
  if (!missing.isEmpty())
    QTimer::singleShot(0, this, [missing] {
      // One box lists every missing control, with a blank line between the reasons.
      services::messageBox(missing.join(QStringLiteral("\n\n")).toStdString(), "kestocontrols",
                           MB_OK | MB_ICONEXCLAMATION);
    });

  QObject::connect(find, &QPushButton::clicked, this, [this] { findId(); });
  QObject::connect(designMode_, &QCheckBox::toggled, this, [this](bool on) { setDesignMode(on); });
  QObject::connect(listPages, &QPushButton::clicked, this, [this] { showPages(true); });
  QObject::connect(queryPages, &QPushButton::clicked, this, [this] { showPages(false); });
  QObject::connect(save, &QPushButton::clicked, this, [this] { saveProperties(); });
  QObject::connect(load, &QPushButton::clicked, this, [this] { loadProperties(); });
  QObject::connect(clear, &QPushButton::clicked, this, [this] {
    guarded(QStringLiteral("Clear"), [&] {
      // need throws a HostError when the list control is missing, so the user sees why instead of
      // a null access.
      need(listControl_.get(), "KestoList");
      list_.call("Clear");
    });
  });
  QObject::connect(about, &QPushButton::clicked, this, [this] {
    guarded(QStringLiteral("Info"), [&] {
      need(listControl_.get(), "KestoList");
      list_.call("AboutBox");
    });
  });
  return area;
}

template <class F>
bool ControlsWindow::make(const char* progId, const char* library, QStringList& missing, F&& create) {
  // Returns true only if create finished without throwing. On failure the reason is logged,
  // printed to stderr and added to missing, and false tells the caller to call forget.
  QString grund;
  try {
    create();
    return true;
  } catch (const ComError& e) {
    // Eight zero-padded hex digits, so an hr of 0x1234 reads "Fehlercode 0x00001234".
    grund = QStringLiteral("Fehlercode 0x%1").arg(static_cast<std::uint32_t>(e.hr), 8, 16, QLatin1Char('0'));
  } catch (const std::exception& e) {
    grund = QString::fromUtf8(e.what());
  }
  const QString text =
      QStringLiteral(
          "Das Steuerelement „%1“ lässt sich nicht erzeugen (%2). Es ist wohl nicht registriert: "
          "bitte %3 mit kestoregsvr registrieren oder scripts/controls.sh starten.")
          .arg(QString::fromLatin1(progId), grund, QString::fromLatin1(library));
  log(text);
  std::cerr << "kestocontrols: " << text.toStdString() << '\n';
  missing << text;
  return false;
}

template <class D, class C, class S>
void ControlsWindow::forget(D& dispatch, C& control, S& site) {
  // The site is detached from the control before the control and then the site are released, so
  // the control never keeps a pointer to a deleted site.
  if (control) control->SetSite(nullptr);
  control = C();
  dispatch = D();
  site.reset();
}

template <class F>
void ControlsWindow::guarded(const QString& what, F&& action) {
  // Any std::exception from the action is caught. The port is restored and refreshStatus runs
  // before any message is composed.
  QString failure;
  bool ours = false;  // a text of this window, always right as it stands
  const std::shared_ptr<services::MessageBoxPort> boxes = services::messageBoxPort();
  const auto holding = std::make_shared<HoldLinkBoxes>(boxes);
  // While the action runs, only "Send to Server failed" boxes are held back; all other boxes pass
  // through to the previous port.
  services::setMessageBoxPort(holding);
  try {
    action();
  } catch (const HostError& e) {
    failure = QString::fromUtf8(e.what());
    ours = true;
  } catch (const DispatchException& e) {
    failure = QString::fromStdString(e.description);
  } catch (const std::exception& e) {
    failure = QString::fromUtf8(e.what());
  }
  services::setMessageBoxPort(boxes);
  // A link that broke under the action is said once, below, in the window's words.
  refreshStatus();
  // Held boxes are shown only if the link did not break. A broken link is reported once, by the
  // text below.
  if (!status_->text().startsWith(QStringLiteral("getrennt"))) holding->release();
  if (failure.isEmpty()) return;
  QString text = QStringLiteral("„%1“ ist fehlgeschlagen: ").arg(what);
  const QString& status = status_->text();
  // Without a connection the library's own (English) words say nothing new: they go to
  // the log only.
  if (!ours && status.startsWith(QStringLiteral("getrennt"))) {
    text += QStringLiteral(
        "Die Verbindung zum Server ist getrennt. Bitte prüfen, ob der Server läuft, "
        "und mit „Verbinden“ neu anmelden.");
  } else if (!ours && status.startsWith(QStringLiteral("nicht verbunden")) &&
             failure.contains(QStringLiteral("not connected"))) {
    text += QStringLiteral("Keine Verbindung zum Server. Bitte zuerst mit „Verbinden“ anmelden.");
  } else {
    text += failure;
    // Cleared so the library text is not logged a second time as a separate message.
    failure.clear();
  }
  log(QStringLiteral("Fehler: ") + text);
  if (!failure.isEmpty()) log(QStringLiteral("Meldung der Bibliothek: ") + failure);
  services::messageBox(text.toStdString(), "kestocontrols", MB_OK | MB_ICONEXCLAMATION);
}

bool ControlsWindow::refreshStatus() {
  // Only a status that says connected is checked; "nicht verbunden" and "getrennt" return false at
  // once. The result is true only when a drop is detected on this call.
  if (!factory_.object() || !status_->text().startsWith(QStringLiteral("verbunden"))) return false;
  bool connected = false;
  try {
    connected = factory_.call("IsConnected").toBool();
  } catch (const std::exception&) {}
  if (connected) return false;
  // Once the drop is detected the timer stops, so the loss is logged and reported only once.
  stopWatch();
  status_->setText(QStringLiteral("getrennt: der Server antwortet nicht"));
  log(QStringLiteral("Verbindung zum Server getrennt"));
  return true;
}

void ControlsWindow::checkConnection() {
  // Called by the watch timer, and only while the status says connected.
  if (!factory_.object() || !status_->text().startsWith(QStringLiteral("verbunden"))) return;
  // The link learns of a server that went away only when it asks the server something. The
  // library's own box on that failure would come while the user does nothing: the status
  // line says it instead.
  struct Quiet final : services::MessageBoxPort {
    int show(const services::MessageBoxRequest& request) override {
      // Every box, whatever its text, is answered with its default button without being shown.
      return services::defaultButton(request.flags);
    }
  };
  const std::shared_ptr<services::MessageBoxPort> boxes = services::messageBoxPort();
  services::setMessageBoxPort(std::make_shared<Quiet>());
  try {
    // The result is ignored; the call only makes the link talk to the server so that refreshStatus
    // sees a lost connection.
    factory_.call("TransactionLevel");
  } catch (const std::exception&) {}
  services::setMessageBoxPort(boxes);
  refreshStatus();
}

void ControlsWindow::stopWatch() {
  // 0 means no timer is running, so calling this twice is harmless.
  if (watch_ != 0) services::timers().killTimer(watch_);
  watch_ = 0;
}

// The control an action needs, or the German reason why it is not there.
activex::IControl& ControlsWindow::need(activex::IControl* control, const char* name) {
  // A HostError, so guarded shows this German text as it stands.
  if (!control)
    throw HostError(std::string("Das Steuerelement ") + name +
                    " fehlt: es ist nicht registriert (siehe die Meldung beim Start).");
  return *control;
}

void ControlsWindow::log(const QString& line) { log_->appendPlainText(line); }

void ControlsWindow::setPort(const QString& port) { port_->setText(port); }

bool ControlsWindow::connectFactory() {
  bool connected = false;
  guarded(QStringLiteral("Verbinden"), [&] {
    // Every click creates a new factory, replacing the previous one.
    factory_ = Dispatch::create("KestoObject.Factory");
    const std::string text =
        "cn_iptcp:" + server_->text().toStdString() + "[" + port_->text().toStdString() + "]:Ferrix";
    connected = factory_.call("Connect", text).toBool();
    status_->setText(connected ? QStringLiteral("verbunden: %1").arg(QString::fromStdString(text))
                               : QStringLiteral("nicht verbunden"));
    // Any old timer is stopped first, so at most one watch runs, and none after a failed connect.
    stopWatch();
    if (!connected) return;
    watch_ = services::timers().setTimer(kWatchInterval, [this] { checkConnection(); });
    // Each control that exists is given the newly connected factory; a missing control is skipped.
    if (list_.object()) list_.put("Factory", Arg(factory_.object()));
    if (query_.object()) query_.put("Factory", Arg(factory_.object()));
    log(QStringLiteral("Factory verbunden"));
  });
  // False also when the action threw, because connected is set only after Connect returns.
  return connected;
}

void ControlsWindow::prepareQuery() {
  guarded(QStringLiteral("ResultSet"), [&] {
    need(listControl_.get(), "KestoList");
    // The list is cleared before a new query is prepared.
    list_.call("Clear");
    const bool ok =
        list_.call("ResultSet", className_->text().toStdU16String(), queryName_->text().toStdU16String())
            .toBool();
    log(QStringLiteral("ResultSet: %1").arg(ok ? "TRUE" : "FALSE"));
  });
}

void ControlsWindow::prepareSql() {
  guarded(QStringLiteral("DynamicSQL"), [&] {
    need(listControl_.get(), "KestoList");
    list_.call("Clear");
    const bool ok = list_.call("DynamicSQL", sql_->text().toStdU16String()).toBool();
    log(QStringLiteral("DynamicSQL: %1").arg(ok ? "TRUE" : "FALSE"));
  });
}

void ControlsWindow::runQuery() {
  guarded(QStringLiteral("Run"), [&] {
    need(listControl_.get(), "KestoList");
    list_.call("ClearData");
    std::vector<Arg> args;
    for (QLineEdit* p : params_) {
      // With "1", "ZEM" and an empty third field, Run gets two arguments; filled fields after the
      // gap are ignored.
      if (p->text().isEmpty()) break;  // the first empty field ends the arguments
      args.emplace_back(p->text().toStdU16String());
    }
    // Invoked through its dispatch id, so the number of arguments can vary with how many fields
    // are filled.
    list_.invoke(list_.idOf("Run"), DISPATCH_METHOD, args);
    log(QStringLiteral("Run: %1 Zeilen").arg(list_.call("GetIndexCount").toInt32()));
  });
}

void ControlsWindow::findId() {
  guarded(QStringLiteral("FindId"), [&] {
    need(queryControl_.get(), "KestoQuery");
    // Class and query names are filled from the text fields only when the control has none, so
    // values it already holds are kept.
    if (query_.get("ClassName").toString().empty())
      query_.put("ClassName", Arg(className_->text().toStdU16String()));
    if (query_.get("QueryName").toString().empty())
      query_.put("QueryName", Arg(queryName_->text().toStdU16String()));
    // Unlike Run, every nonempty field is passed, as parameter k+1, even after an empty one.
    for (int k = 0; k < 10; ++k)
      if (!params_[k]->text().isEmpty())
        query_.call("SetParam", static_cast<std::int16_t>(k + 1), params_[k]->text().toStdU16String());
    const Variant id = query_.call("FindId");
    // Any result other than a non-null string, including an empty variant, is shown as "(null)".
    const QString text = id.raw().vt == VT_BSTR && id.raw().bstrVal ? QString::fromStdU16String(id.toString())
                                                                    : QStringLiteral("(null)");
    foundId_->setText(QStringLiteral("ID: ") + text);
    log(QStringLiteral("FindId: ") + text);
  });
}

void ControlsWindow::setDesignMode(bool on) {
  guarded(QStringLiteral("Entwurfsmodus"), [&] {
    for (auto [control, site] :
         {std::pair{listControl_.get(), listSite_.get()}, std::pair{queryControl_.get(), querySite_.get()}}) {
      if (!control) continue;  // a missing control has no mode
      // The site reports user mode as the opposite of design mode, and AmbientChanged tells the
      // control to read it again.
      site->setUserMode(!on);
      control->AmbientChanged();
    }
    log(on ? QStringLiteral("Entwurfsmodus") : QStringLiteral("Ausführungsmodus"));
  });
}

std::filesystem::path ControlsWindow::bagFile(const char* control) const {
  // For example "kestocontrols-KestoList1.json" in the services root folder.
  return services::rootFolder() / (std::string("kestocontrols-") + control + ".json");
}

void ControlsWindow::saveProperties() {
  guarded(QStringLiteral("Eigenschaften speichern"), [&] {
    for (auto [control, name] :
         {std::pair{listControl_.get(), "KestoList1"}, std::pair{queryControl_.get(), "KestoQuery1"}}) {
      if (!control) continue;
      PropertyBag bag;
      control->Save(bag);
      // The folder is created first, so the first save also works on a new installation.
      std::filesystem::create_directories(bagFile(name).parent_path());
      bag.save(bagFile(name));
      log(QStringLiteral("gespeichert: %1").arg(QString::fromStdString(bagFile(name).string())));
    }
  });
}

void ControlsWindow::loadProperties() {
  guarded(QStringLiteral("Eigenschaften laden"), [&] {
    for (auto [control, name] :
         {std::pair{listControl_.get(), "KestoList1"}, std::pair{queryControl_.get(), "KestoQuery1"}}) {
      if (!control) continue;
      PropertyBag bag;
      // Any read or load failure is turned into a HostError with a hint and shown as it stands. A
      // control already loaded earlier in this loop stays loaded.
      try {
        bag = PropertyBag::load(bagFile(name));
        control->Load(bag);
      } catch (const std::exception& e) {
        throw HostError(std::string(e.what()) +
                        ". Bitte die Datei löschen oder mit „Eigenschaften speichern“ neu schreiben.");
      }
      log(QStringLiteral("geladen: %1").arg(QString::fromStdString(bagFile(name).string())));
    }
  });
}

void ControlsWindow::showPages(bool list) {
  guarded(list ? QStringLiteral("Eigenschaften KestoList") : QStringLiteral("Eigenschaften KestoQuery"), [&] {
    activex::IControl& control =
        need(list ? listControl_.get() : queryControl_.get(), list ? "KestoList" : "KestoQuery");
    // The dialog edits the chosen control's object through its property pages; exec runs it as a
    // modal dialog before guarded continues.
    activex::PropertyPageDialog pages((list ? list_ : query_).object(), control.PropertyPages(), this);
    pages.setWindowTitle(list ? QStringLiteral("KestoList1 Eigenschaften")
                              : QStringLiteral("KestoQuery1 Eigenschaften"));
    pages.exec();
  });
}

}  // namespace kesto::controls::demo
