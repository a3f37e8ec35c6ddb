// A message box by Qt's module path, which the poster layout's include path still holds: on
// the layout's link line it must not be found.
#include <QtWidgets/QMessageBox>

int main() {
  return QMessageBox::information(nullptr, QStringLiteral("Plakat"), QStringLiteral("gedruckt")) ==
         QMessageBox::Ok;
}
