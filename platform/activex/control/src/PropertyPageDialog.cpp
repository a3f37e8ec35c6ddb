/*
 * Builds a tabbed property dialog for an automation control. Each page becomes a tab of line edits
 * and check boxes, and each field is tied to one control property by a Binding kept in bindings_.
 * The stock font and colour pages get fixed fields for the font's name and size and for the fore
 * and back colours instead of the page's own items. load fills the fields from the control through
 * property gets. apply writes back only changed values, checks each write by reading it again, and
 * reports each refused field in a message box before reloading it. The constructor builds all
 * pages before calling load, so load and apply walk a complete binding list.
 */
#include <activex/control/PropertyPageDialog.h>

#include <automation/Dispatch.h>
#include <connect/Connect.h>
#include <services/MessageBox.h>
#include <services/qt/QtTitle.h>
#include <text/CodePage.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstdint>
#include <limits>
#include <utility>
#include <stdexcept>

namespace kesto::activex {

using namespace automation;

namespace {

// Pseudo-properties of the stock pages: members of the font object and the two colours.
constexpr DISPID kFontNameItem = 1;
constexpr DISPID kFontSizeItem = 2;

// The range a number field takes: that of the property's own type, so that a value the
// control cannot hold is refused by the page instead of by a type conversion.
std::pair<std::int64_t, std::int64_t> rangeOf(VARTYPE type) {
  switch (type) {
    case VT_UI1:
      return {0, 255};
    case VT_I2:
      return {-32768, 32767};
    default:
      return {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()};
  }
}

// Wraps pageText as a QString so that messages can take arg substitutions.
QString text(const char* own, const char* german) { return QString::fromStdString(pageText(own, german)); }

// A number field's text when it is a whole number in its range; otherwise the request for
// one, quoting what was typed. The field takes any text, so that nothing typed is dropped
// without a word.
void checkNumber(const QLineEdit* edit, std::pair<std::int64_t, std::int64_t> range) {
  // Leading and trailing blanks are ignored, so "12 " passes for 0 to 255, while "1.5", "abc" or
  // "" fail toLongLong and produce the message quoting the range.
  bool ok = false;
  const qlonglong n = edit->text().trimmed().toLongLong(&ok);
  if (ok && n >= range.first && n <= range.second) return;
  throw std::runtime_error(
      text("\"%1\" is not a whole number from %2 to %3. Please enter a number in this range.",
           "„%1“ ist keine ganze Zahl von %2 bis %3. Bitte eine Zahl in diesem Bereich eingeben.")
          .arg(edit->text())
          .arg(range.first)
          .arg(range.second)
          .toStdString());
}

// A label as the page shows it, without its mnemonic mark and colon.
std::string plainLabel(const std::string& label) {
  QString plain = QString::fromStdString(label);
  // Removes each ampersand not followed by another one: "&Name:" becomes "Name:", and "A&&B" keeps
  // its first ampersand and loses the second, giving "A&B".
  plain.remove(QRegularExpression(QStringLiteral("&(?!&)")));
  while (plain.endsWith(QLatin1Char(':'))) plain.chop(1);
  return plain.toStdString();
}

QString hexColour(std::uint32_t c) {
  // Eight upper-case hex digits, zero padded: 255 gives "0x000000FF"; toUpper also turns the
  // prefix into "0X", which replace turns back.
  return QStringLiteral("0x%1").arg(c, 8, 16, QLatin1Char('0')).toUpper().replace("0X", "0x");
}

}  // namespace

std::string pageText(const char* own, const char* german) {
  // The German text is used only when the user language is exactly "DEU"; any other value gives
  // the first text.
  return connect::userLanguage() == "DEU" ? german : own;
}

PropertyPageDialog::PropertyPageDialog(IDispatch* control, std::vector<PropertyPage> pages, QWidget* parent)
    : QDialog(parent), control_(control), pages_(std::move(pages)) {
  setObjectName(QStringLiteral("PropertyPages"));
  setWindowTitle(QString::fromStdString(pageText("Properties", "Eigenschaften")));
  auto* layout = new QVBoxLayout(this);
  tabs_ = new QTabWidget(this);
  layout->addWidget(tabs_);
  // Tabs follow the order of pages_, and each make* call appends its bindings, so bindings_
  // follows tab order and field order within a tab.
  for (const PropertyPage& page : pages_) {
    if (page.clsid == kStockFontPage)
      tabs_->addTab(makeFontPage(), QString::fromStdString(pageText("Font", "Schriftart")));
    else if (page.clsid == kStockColourPage)
      tabs_->addTab(makeColourPage(), QString::fromStdString(pageText("Color", "Farbe")));
    else
      tabs_->addTab(makePage(page), QString::fromStdString(page.caption));
  }
  auto* buttons =
      new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
  // Qt's own words follow a translation the host may not load.
  buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromStdString(pageText("Cancel", "Abbrechen")));
  buttons->button(QDialogButtonBox::Apply)->setText(QString::fromStdString(pageText("Apply", "Übernehmen")));
  layout->addWidget(buttons);
  // OK closes the dialog only when every field was taken; after a refusal it stays open with the
  // first refused field focused.
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    if (apply()) accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Apply writes the same way as OK but never closes the dialog, whatever the result.
  connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, [this] { apply(); });
  // Must come after all pages exist: it reads one value per binding, and number fields without a
  // fixed range take their range from the type read here.
  load();
}

QWidget* PropertyPageDialog::makePage(const PropertyPage& page) {
  auto* w = new QWidget;
  w->setObjectName(QStringLiteral("page%1").arg(page.dialogId));
  auto* form = new QFormLayout(w);
  // Each property's dispatch id is looked up once by name here; load and apply use only the stored
  // id afterwards.
  const Dispatch target(control_.get());
  for (const PropertyPageItem& item : page.items) {
    QWidget* editor = nullptr;
    if (item.kind == PropertyPageItem::Kind::Check) {
      auto* box = new QCheckBox(QString::fromStdString(item.label), w);
      form->addRow(box);
      editor = box;
    } else {
      auto* edit = new QLineEdit(w);
      form->addRow(QString::fromStdString(item.label), edit);
      editor = edit;
    }
    editor->setObjectName(QStringLiteral("item%1").arg(item.id));
    Binding b{editor, item.kind, item.property, target.idOf(text::utf16ToUtf8(item.property))};
    b.label = plainLabel(item.label);
    // A range given by the page stays fixed; otherwise load replaces the default range with that
    // of the type the property reports.
    if (item.range) {
      b.range = *item.range;
      b.fixedRange = true;
    }
    bindings_.push_back(std::move(b));
  }
  return w;
}

QWidget* PropertyPageDialog::makeFontPage() {
  auto* w = new QWidget;
  w->setObjectName(QStringLiteral("fontPage"));
  auto* form = new QFormLayout(w);
  auto* name = new QLineEdit(w);
  name->setObjectName(QStringLiteral("fontName"));
  auto* size = new QLineEdit(w);
  size->setObjectName(QStringLiteral("fontSize"));
  form->addRow(QString::fromStdString(pageText("Font", "Schriftart")), name);
  form->addRow(QString::fromStdString(pageText("Size", "Größe")), size);
  // These ids are the file's pseudo-items, not control ids: load and apply recognise these
  // bindings by the "Font." prefix and use the id only to tell name from size.
  bindings_.push_back(
      {name, PropertyPageItem::Kind::Edit, u"Font.Name", kFontNameItem, {}, pageText("Font", "Schriftart")});
  bindings_.push_back(
      {size, PropertyPageItem::Kind::Edit, u"Font.Size", kFontSizeItem, {}, pageText("Size", "Größe")});
  return w;
}

QWidget* PropertyPageDialog::makeColourPage() {
  auto* w = new QWidget;
  w->setObjectName(QStringLiteral("colourPage"));
  auto* form = new QFormLayout(w);
  // The English name serves as object name, property name and non-German label, and the stock
  // colour dispatch ids are used directly instead of being looked up.
  const struct {
    const char* name;
    const char* german;
    DISPID id;
  } colours[] = {{"ForeColor", "Vordergrundfarbe", DISPID_FORECOLOR},
                 {"BackColor", "Hintergrundfarbe", DISPID_BACKCOLOR}};
  for (const auto& colour : colours) {
    auto* edit = new QLineEdit(w);
    edit->setObjectName(QString::fromLatin1(colour.name));
    form->addRow(QString::fromStdString(pageText(colour.name, colour.german)), edit);
    bindings_.push_back({edit,
                         PropertyPageItem::Kind::Edit,
                         text::utf8ToUtf16(colour.name),
                         colour.id,
                         {},
                         pageText(colour.name, colour.german)});
  }
  return w;
}

void PropertyPageDialog::load() {
  for (Binding& b : bindings_) load(b);
}

void PropertyPageDialog::load(Binding& b) {
  const Dispatch target(control_.get());
  try {
    // Each font binding fetches the font object afresh from the control, so name and size show the
    // font the control holds now.
    if (b.property.starts_with(u"Font.")) {
      const FontDesc f = readFont(target.invoke(DISPID_FONT, DISPATCH_PROPERTYGET, {}).dispatch());
      static_cast<QLineEdit*>(b.editor)->setText(b.id == kFontNameItem ? QString::fromStdU16String(f.name)
                                                                       : QString::number(f.points()));
      return;
    }
    const Variant v = target.invoke(b.id, DISPATCH_PROPERTYGET, {});
    if (b.kind == PropertyPageItem::Kind::Check)
      static_cast<QCheckBox*>(b.editor)->setChecked(v.toBool());
    else if (b.id == DISPID_FORECOLOR || b.id == DISPID_BACKCOLOR)
      static_cast<QLineEdit*>(b.editor)->setText(hexColour(static_cast<std::uint32_t>(v.toInt32())));
    else {
      auto* edit = static_cast<QLineEdit*>(b.editor);
      // Only here does a number field without a page range learn its limits: a VT_I2 value sets
      // -32768 to 32767 for the next apply.
      if (b.kind == PropertyPageItem::Kind::NumberEdit && !b.fixedRange) b.range = rangeOf(v.vt());
      edit->setText(QString::fromStdU16String(v.toString()));
    }
  } catch (const std::exception& e) {
    // A failed read leaves the field as it was and is reported on its own; the remaining bindings
    // still load.
    services::messageBox(e.what(), windowTitle().toStdString(), MB_OK | MB_ICONEXCLAMATION);
  }
}

bool PropertyPageDialog::apply() {
  const Dispatch target(control_.get());
  bool allTaken = true;
  for (Binding& b : bindings_) {
    try {
      if (b.property.starts_with(u"Font.")) {
        // Font fields are written straight to the font object with no comparison or read-back, so
        // an unchanged name or size is written again on every apply.
        const Dispatch font(target.invoke(DISPID_FONT, DISPATCH_PROPERTYGET, {}).dispatch());
        const QString text = static_cast<QLineEdit*>(b.editor)->text();
        if (b.id == kFontNameItem)
          font.invoke(kFontName, DISPATCH_PROPERTYPUT, std::vector<Arg>{Arg(text.toStdU16String())});
        else
          font.invoke(kFontSize, DISPATCH_PROPERTYPUT,
                      std::vector<Arg>{Arg(CY{static_cast<std::int64_t>(text.toDouble() * 10000 + 0.5)})});
        continue;
      }
      // The current value is read before the field is converted, so it can be put back if the
      // control alters what is written.
      const Variant current = target.invoke(b.id, DISPATCH_PROPERTYGET, {});
      Variant value;
      if (b.kind == PropertyPageItem::Kind::Check) {
        value = Variant(static_cast<QCheckBox*>(b.editor)->isChecked());
      } else if (b.id == DISPID_FORECOLOR || b.id == DISPID_BACKCOLOR) {
        bool ok = false;
        // Base 0 accepts "0x00FF0000", decimal "255" and a leading-zero octal form; values above
        // 0x7FFFFFFF keep their bits in a negative int32.
        value = Variant(static_cast<std::int32_t>(static_cast<QLineEdit*>(b.editor)->text().toUInt(&ok, 0)));
        if (!ok)
          throw std::runtime_error(text("\"%1\" is not a colour. Please enter a number such as 0x00FF0000.",
                                        "„%1“ ist keine Farbe. Bitte eine Zahl wie 0x00FF0000 eingeben.")
                                       .arg(static_cast<QLineEdit*>(b.editor)->text())
                                       .toStdString());
      } else {
        // The range is the page's own or the one load took from the property's type; a field
        // refused here is never written.
        if (b.kind == PropertyPageItem::Kind::NumberEdit)
          checkNumber(static_cast<QLineEdit*>(b.editor), b.range);
        value = Variant(static_cast<QLineEdit*>(b.editor)->text().toStdU16String());
      }
      // Only what the user changed is written: a property the control refuses at run time
      // is not touched when it stays as it was.
      const std::u16string wanted = value.changedTo(current.vt()).toString();
      if (wanted == current.toString()) continue;
      target.invoke(b.id, DISPATCH_PROPERTYPUT, std::vector<Arg>{Arg(value)});
      // A value the control changes on the way in is not what the user asked for: the old
      // one goes back and the field says so.
      const Variant taken = target.invoke(b.id, DISPATCH_PROPERTYGET, {});
      // Example: writing "abc" to a property the control trims to "ab" reads back "ab", so the old
      // value is put back and the message quotes both texts.
      if (taken.toString() != wanted) {
        target.invoke(b.id, DISPATCH_PROPERTYPUT, std::vector<Arg>{Arg(current)});
        throw std::runtime_error(
            text("the control does not take \"%1\" as it is (it would make it \"%2\").",
                 "„%1“ nimmt das Steuerelement so nicht an (es würde „%2“ daraus machen).")
                .arg(QString::fromStdU16String(wanted), QString::fromStdU16String(taken.toString()))
                .toStdString());
      }
    } catch (const std::exception& e) {
      // Every field is still tried after a refusal; only the first refused one gets the focus, and
      // each refusal brings its own message box.
      if (allTaken) b.editor->setFocus();  // the first refused field takes the correction
      allTaken = false;
      // The page label without mnemonic and colon names the field; a binding without a label falls
      // back to its property name.
      services::messageBox((b.label.empty() ? text::utf16ToUtf8(b.property) : b.label) + ": " + e.what(),
                           windowTitle().toStdString(), MB_OK | MB_ICONEXCLAMATION);
      // Reloading shows the value the control now holds; if that read fails too, a second message
      // box follows.
      load(b);  // the value the control holds comes back
    }
  }
  return allTaken;
}

void PropertyPageDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Runs after the base class has handled the show event, so the title is fitted to the dialog as
  // shown.
  services::qt::fitTitle(*this);
}

}  // namespace kesto::activex
