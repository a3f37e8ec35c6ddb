// The main window's title, declared here as a layout's source could: linked on the free-design
// layout's link line it must not be found.
#include <QString>

namespace vovida {
QString Fenstertitel(const QString& anfang);
}

int main() { return vovida::Fenstertitel(QStringLiteral("Eigenbau")).isEmpty() ? 1 : 0; }
