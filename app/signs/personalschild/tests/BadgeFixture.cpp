/*
 * Sets up the badge tests and gives them user-level helpers. Each SetUp clears the shared record
 * of text arguments and installs a factory creator that counts creations. The creator wraps the
 * real object factory in a recording dispatch, then registers the badge editor and logs in with
 * "PERS". The helpers work the editor's combo box, button and names list through mouse clicks.
 * callsNaming reads back what the recording factory saw.
 */
#include "BadgeFixture.h"

#include <vovida/personalschild/PersonalschildEditor.h>

#include <QComboBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

#include <activex/ColumnList.h>
#include <automation/ComObject.h>

#include <vovida/base/Kestoapi.h>

namespace vovida::test {

namespace {

// The object library's factory, recording the text arguments of every call.
class RecordingFactory final : public kesto::automation::ComObject<RecordingFactory, IDispatch> {
 public:
  // Static, so it is shared by every wrapper the creator makes; SetUp clears it so each test
  // counts from nothing.
  static inline QStringList texts;
  explicit RecordingFactory(kesto::automation::Dispatch real) : real_(std::move(real)) {}

  HRESULT GetTypeInfoCount(UINT* n) override { return real_.object()->GetTypeInfoCount(n); }
  HRESULT GetTypeInfo(UINT i, LCID l, ITypeInfo** t) override { return real_.object()->GetTypeInfo(i, l, t); }
  HRESULT GetIDsOfNames(REFIID r, LPOLESTR* n, UINT c, LCID l, DISPID* ids) override {
    return real_.object()->GetIDsOfNames(r, n, c, l, ids);
  }
  HRESULT Invoke(DISPID id, REFIID r, LCID l, WORD f, DISPPARAMS* p, VARIANT* e, EXCEPINFO* x,
                 UINT* a) override {
    // Records each non-null BSTR argument in the order DISPPARAMS holds them, then forwards the
    // call unchanged, so the real factory still answers.
    for (UINT i = 0; p && i < p->cArgs; ++i)
      if (p->rgvarg[i].vt == VT_BSTR && p->rgvarg[i].bstrVal)
        texts << QString::fromUtf16(p->rgvarg[i].bstrVal);
    return real_.object()->Invoke(id, r, l, f, p, e, x, a);
  }

 private:
  kesto::automation::Dispatch real_;
};

}  // namespace

int BadgeTest::callsNaming(const QString& text) const {
  int n = 0;
  // Counts recorded texts, not calls: one call that names the text in two arguments adds 2.
  for (const QString& t : RecordingFactory::texts) n += t.contains(text);
  return n;
}

void BadgeTest::SetUp() {
  MainWindowTest::SetUp();
  RecordingFactory::texts.clear();
  setFabrikErzeuger([this] {
    ++factories;
    return kesto::automation::Dispatch(
        RecordingFactory::create(kesto::automation::Dispatch::create("KestoObject.Factory")));
  });
  PersonalschildEinrichten();
  logIn("PERS");
}

void BadgeTest::loadNames(const QString& number) {
  frmPersonalschild& f = editor();
  f.show();
  // The trailing blank keeps "6" from matching "60 Holz & Bauelemente"; "60" finds that item. An
  // empty number picks index 0, the empty item, and a number with no item gives -1, which fails
  // the assertion.
  const int index = number.isEmpty() ? 0 : f.Abteilung->findText(number + u' ', Qt::MatchStartsWith);
  ASSERT_GE(index, 0) << number.toStdString();
  f.Abteilung->setCurrentIndex(index);
  QTest::mouseClick(f.Personalberechnung, Qt::LeftButton);
}

QStringList BadgeTest::names() {
  QStringList out;
  for (int i = 0; i < editor().Namen->ListCount(); ++i) out << editor().Namen->List(i);
  return out;
}

void BadgeTest::tickRow(int row) {
  kesto::activex::ColumnList& list = *editor().Namen;
  list.show();
  const QRect rect = list.visualItemRect(list.topLevelItem(row));
  // The check box sits at the left of the row.
  QStyleOptionViewItem option;
  option.initFrom(&list);
  option.rect = rect;
  option.features |= QStyleOptionViewItem::HasCheckIndicator;
  // The click must hit the check indicator itself to toggle the mark, so its rectangle comes from
  // the style for this row.
  const QRect checkBox = list.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &list);
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, checkBox.center());
}

void BadgeTest::setNames(const QStringList& list) {
  editor().Namen->Clear();
  for (int i = 0; i < list.size(); ++i) {
    editor().Namen->AddItem(list[i]);
    // Marks every row, as if each had been ticked.
    editor().Namen->setItemMark(i, 1);
  }
}

}  // namespace vovida::test
