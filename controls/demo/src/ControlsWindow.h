// kestocontrols: a host window for the two data-bound controls, as a form designer and a
// running form would hold them: a Factory, a query for the list, the lookup, the event
// log, design mode, property pages and saved properties.
#pragma once

#include <activex/control/Control.h>
#include <automation/Dispatch.h>
#include <services/Timers.h>

#include <QMainWindow>
#include <QStringList>

#include <array>
#include <chrono>
#include <filesystem>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace kesto::controls::demo {

class ControlsWindow final : public QMainWindow {
 public:
  ControlsWindow();
  ~ControlsWindow() override;

  void setPort(const QString& port);
  bool connectFactory();  // "Verbinden"
  void prepareQuery();    // "ResultSet"
  void prepareSql();      // "DynamicSQL"
  void runQuery();        // "Run"
  void findId();          // "FindId"
  void setDesignMode(bool on);
  void saveProperties();
  void loadProperties();
  void showPages(bool list);
  void log(const QString& line);
  // While connected, every kWatchInterval: a server that went away turns the status to
  // "getrennt" without waiting for the user's next action.
  static constexpr std::chrono::milliseconds kWatchInterval{2000};
  void checkConnection();

 private:
  QWidget* buildFactoryRow();
  QWidget* buildQueryRows();
  QWidget* buildControls();
  // Runs a user's action; a failure is shown in German under the action's name, and the
  // status line says "getrennt" when the server went away.
  template <class F>
  void guarded(const QString& what, F&& action);
  template <class F>
  bool make(const char* progId, const char* library, QStringList& missing, F&& create);
  template <class D, class C, class S>
  static void forget(D& dispatch, C& control, S& site);
  bool refreshStatus();
  void stopWatch();
  static activex::IControl& need(activex::IControl* control, const char* name);
  std::filesystem::path bagFile(const char* control) const;

  automation::Dispatch factory_;
  automation::Dispatch list_, query_;
  automation::ComPtr<activex::IControl> listControl_, queryControl_;
  std::unique_ptr<activex::SimpleSite> listSite_, querySite_;

  QLineEdit* server_ = nullptr;
  QLineEdit* port_ = nullptr;
  QLabel* status_ = nullptr;
  QLineEdit* className_ = nullptr;
  QLineEdit* queryName_ = nullptr;
  QLineEdit* sql_ = nullptr;
  std::array<QLineEdit*, 10> params_{};
  QCheckBox* designMode_ = nullptr;
  QLabel* foundId_ = nullptr;
  QPlainTextEdit* log_ = nullptr;
  QWidget* listHost_ = nullptr;
  QWidget* queryHost_ = nullptr;
  services::TimerId watch_ = 0;
};

}  // namespace kesto::controls::demo
