// The host's rendering of a control's property pages: one tab per page, items bound to the
// control's properties by name (read when shown, written by OK and Apply); the stock font
// and colour pages as the framework offers them.
#pragma once

#include <activex/control/Control.h>

#include <QDialog>

#include <cstdint>
#include <utility>

class QTabWidget;

namespace kesto::activex {

class PropertyPageDialog final : public QDialog {
 public:
  PropertyPageDialog(IDispatch* control, std::vector<PropertyPage> pages, QWidget* parent = nullptr);
  // Writes every item to the control; a refused value is shown in a message box and the
  // rest still go. False when one was refused.
  bool apply();

 protected:
  // Wide enough for its whole title.
  void showEvent(QShowEvent* event) override;

 private:
  struct Binding {
    QWidget* editor;
    PropertyPageItem::Kind kind;
    std::u16string property;
    DISPID id;
    std::pair<std::int64_t, std::int64_t> range{};  // a number field's, from the property's type
    std::string label{};                            // the field's name on the page
    bool fixedRange = false;                        // range given by the page, not the type
  };
  QWidget* makePage(const PropertyPage& page);
  QWidget* makeFontPage();
  QWidget* makeColourPage();
  void load();
  // One field from the control; a field the control refused gets its value back so.
  void load(Binding& b);

  automation::ComPtr<IDispatch> control_;
  std::vector<PropertyPage> pages_;
  std::vector<Binding> bindings_;
  QTabWidget* tabs_;
};

}  // namespace kesto::activex
