// The preview after a drawing that failed: a clear page instead of the part of the sign
// drawn before the failure, which would look like the whole sign.
#include <vovida/windows/FMStart.h>
#include <vovida/windows/VPNavBar.h>

namespace vovida {

namespace {

using kesto::activex::TextStyle;
using kesto::activex::VSPrinter;

TextStyle textzustand(const VSPrinter& vp) {
  return {{vp.FontName(), vp.FontSize(), vp.FontBold()}, vp.TextColor(), vp.TextAlign(), vp.TextAngle()};
}

void textzustandSetzen(VSPrinter& vp, const TextStyle& s) {
  vp.setFontName(s.font.name);
  vp.setFontSize(s.font.size);
  vp.setFontBold(s.font.bold);
  vp.setTextColor(s.colour);
  vp.setTextAlign(s.align);
  vp.setTextAngle(s.angle);
}

}  // namespace

void FMStart::VorschaufehlerZeigen(const std::string& text) {
  using kesto::activex::mm;
  VSPrinter& vp = VSPrinter1;
  // The failed layout may have left rotated or rich text behind; the message is plain and
  // upright, and the layouts find the text state as the last one left it.
  const TextStyle vorher = textzustand(vp);
  const bool richText = vp.RichText();
  TextStyle schlicht;
  schlicht.font.size = 12;
  vp.StartDoc();
  textzustandSetzen(vp, schlicht);
  vp.setRichText(false);
  const kesto::activex::Length breite = vp.pages()[0].width - mm(40);
  vp.TextBox(text, mm(20), mm(20), breite, mm(80));
  vp.EndDoc();
  textzustandSetzen(vp, vorher);
  vp.setRichText(richText);
  vp.setPreviewPage(1);
  VPNav->Synchronize();
}

}  // namespace vovida
