// The preview after a drawing that failed: a clear page instead of the part of the sign
// drawn before the failure, which would look like the whole sign.
#include "FMStart.h"
#include "VPNavBar.h"

namespace vovida {

void FMStart::VorschaufehlerZeigen(const std::string& text) {
  using kesto::activex::mm;
  kesto::activex::VSPrinter& vp = VSPrinter1;
  // The layouts find the text state as the last one left it.
  const std::string schrift = vp.FontName();
  const double groesse = vp.FontSize();
  const bool fett = vp.FontBold();
  const auto farbe = vp.TextColor();
  const int ausrichtung = vp.TextAlign();
  vp.StartDoc();
  vp.setFontName("Arial");
  vp.setFontSize(12);
  vp.setFontBold(false);
  vp.setTextColor(0);
  vp.setTextAlign(0);
  const kesto::activex::Length breite = vp.pages()[0].width - mm(40);
  vp.TextBox(text, mm(20), mm(20), breite, mm(80));
  vp.EndDoc();
  vp.setFontName(schrift);
  vp.setFontSize(groesse);
  vp.setFontBold(fett);
  vp.setTextColor(farbe);
  vp.setTextAlign(ausrichtung);
  vp.setPreviewPage(1);
  VPNav->Synchronize();
}

}  // namespace vovida
