#include <gtest/gtest.h>

#include <services/qt/QtGerman.h>

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLocale>
#include <QStringList>

namespace {

QStringList texts(const QWidget& window) {
  QStringList t;
  for (const auto* b : window.findChildren<QAbstractButton*>()) t << b->text();
  for (const auto* l : window.findChildren<QLabel*>()) t << l->text();
  return t;
}

TEST(QtGerman, QtsOwnDialogsSpeakGermanAndNumbersUseTheDecimalComma) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "services_qt_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = qApp ? qApp : new QApplication(argc, argv);
  (void)app;

  ASSERT_TRUE(kesto::services::qt::installGermanUi());
  QColorDialog colourDialog;
  colourDialog.setOption(QColorDialog::DontUseNativeDialog);
  colourDialog.show();
  const QStringList t = texts(colourDialog);
  EXPECT_TRUE(t.contains(QStringLiteral("Abbrechen"))) << t.join(u'|').toStdString();
  EXPECT_TRUE(t.contains(QStringLiteral("&Rot:"))) << t.join(u'|').toStdString();
  EXPECT_FALSE(t.contains(QStringLiteral("Cancel")));
  EXPECT_EQ(QLocale().toString(1.5), QStringLiteral("1,5"));
  // A second call keeps the one translation.
  EXPECT_TRUE(kesto::services::qt::installGermanUi());
}

}  // namespace
