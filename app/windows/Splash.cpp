/*
 * Shows a start-up window with the program title over a status bar. While the window exists,
 * start-up status texts go to that bar through the hook set with setStartstatusAnzeige, and the
 * destructor clears the hook.
 */
#include <vovida/windows/Splash.h>

#include <vovida/base/Startglobale.h>

#include <QLabel>
#include <QStatusBar>
#include <QVBoxLayout>

namespace vovida {

Splash::Splash() {
  setWindowFlags(Qt::SplashScreen);
  auto* layout = new QVBoxLayout(this);
  auto* titel = new QLabel(QStringLiteral("Vovida"));
  QFont schrift = titel->font();
  schrift.setPointSize(28);
  schrift.setBold(true);
  titel->setFont(schrift);
  titel->setAlignment(Qt::AlignCenter);
  layout->addWidget(titel, 1);
  StatusBar = new QStatusBar;
  StatusBar->setObjectName(QStringLiteral("StatusBar"));
  StatusBar->setSizeGripEnabled(false);
  layout->addWidget(StatusBar);
  resize(420, 200);
  setStartstatusAnzeige([this](const QString& text) {
    StatusBar->showMessage(text);
    // repaint draws the message at once instead of waiting for the event loop.
    StatusBar->repaint();
  });
}

Splash::~Splash() { setStartstatusAnzeige(nullptr); }

}  // namespace vovida
