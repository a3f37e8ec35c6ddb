/*
 * Checks the picture helpers against a temporary folder. PfadAbbilden turns a drive-letter path
 * with backslashes into a path below the folder that the "Vovida"/"Pfade" setting gives for that
 * drive, matching each name without regard to case. BildLaden gives no image for a metafile or a
 * missing file.
 */
#include <vovida/base/Bilder.h>
#include "ShellTestHelpers.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <registry/Settings.h>

using namespace vovida;

// Each test gets a fresh temporary folder, which is removed with the fixture.
class BilderTest : public ::testing::Test {
 protected:
  void SetUp() override { kesto::testing::ensureQtTestApplication(); }
  QTemporaryDir ordner;
};

TEST_F(BilderTest, MapsDriveAndMatchesNamesWithoutCase) {
  ASSERT_TRUE(QDir(ordner.path()).mkpath(QStringLiteral("Bilder")));
  QImage bild(4, 3, QImage::Format_RGB32);
  bild.fill(Qt::red);
  ASSERT_TRUE(bild.save(ordner.filePath(QStringLiteral("Bilder/Brisal.BMP")), "BMP"));
  // Maps drive "T:" to the folder; the setting is deleted at the end so no later test sees the
  // mapping.
  kesto::registry::SaveSetting("Vovida", "Pfade", "T:", ordner.path().toStdString());

  EXPECT_EQ(PfadAbbilden(QStringLiteral("T:\\bilder\\brisal.bmp")),
            ordner.filePath(QStringLiteral("Bilder/Brisal.BMP")));
  const auto geladen = BildLaden(QStringLiteral("t:\\BILDER\\brisal.bmp"));
  ASSERT_TRUE(geladen);
  EXPECT_EQ(geladen->size(), QSize(4, 3));
  kesto::registry::DeleteSetting("Vovida", "Pfade");
}

TEST_F(BilderTest, MetafilesAndMissingFilesDoNotLoad) {
  QFile wmf(ordner.filePath(QStringLiteral("logo.wmf")));
  ASSERT_TRUE(wmf.open(QIODevice::WriteOnly));
  // Placeable metafile signature.
  wmf.write(QByteArray::fromHex("d7cdc69a0000000000000000000000000000000000000000"));
  wmf.close();
  EXPECT_FALSE(BildLaden(QDir::toNativeSeparators(wmf.fileName()).replace(u'/', u'\\')));
  EXPECT_FALSE(BildLaden(ordner.filePath(QStringLiteral("fehlt.bmp")).replace(u'/', u'\\')));
}
