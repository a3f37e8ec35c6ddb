/*
 * Small helpers around the server. Unit codes are resolved from a fixed table, or else through a
 * look-up that can be installed. The file also keeps the EAN look-up, converts the server's
 * numeric dates and computes EAN check digits. A wait helper keeps the event loop running while it
 * waits. Both look-ups live in function-local statics that the setters replace, and they stay
 * empty until set.
 */
#include <vovida/base/KestoapiHilfen.h>

#include <vovida/text/NumberText.h>
#include <vovida/text/RuntimeError.h>

#include <QCoreApplication>

#include <services/Timers.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <thread>
#include <utility>

namespace vovida {

namespace {

// A function-local static exists on first use, whatever the order of static initialisation.
EinheitSuche& installierteEinheitSuche() {
  static EinheitSuche suche;
  return suche;
}

EanSuche& gesetzteEanSuche() {
  static EanSuche suche;
  return suche;
}

}  // namespace

void setEanSuche(EanSuche suche) { gesetzteEanSuche() = std::move(suche); }

const EanSuche& installierteEanSuche() { return gesetzteEanSuche(); }

void setEinheitSuche(EinheitSuche suche) { installierteEinheitSuche() = std::move(suche); }

QString EinheitText(const QString& code) { return EinheitText(code, installierteEinheitSuche()); }

QString EinheitText(const QString& code, const EinheitSuche& suche) {
  static const std::array<std::pair<const char16_t*, const char16_t*>, 7> kFest{{
      {u"CBM", u"m³"},
      {u"CM", u"cm"},
      {u"M", u"lfm"},
      {u"ML", u"mm"},
      {u"QM", u"m²"},
      {u"ST", u"stk"},
      {u"KG", u"kg"},
  }};
  // Exact, case-sensitive match against the seven fixed codes, so "st" is not found here and goes
  // on to the look-up.
  for (const auto& [kuerzel, name] : kFest) {
    if (code == QStringView(kuerzel)) return QString::fromUtf16(name);
  }
  // Any other code needs an installed look-up.
  if (!suche) throw std::logic_error("EinheitText: no server look-up installed");
  return suche(code);
}

std::optional<QDate> ServerDatumWandeln(const QString& zahl) {
  const std::optional<double> wert = zahlAusText(zahl);
  // The number holds the year minus 1900, then the month, then the day: 1240315 gives
  // 124+1900=2024, month 03, day 15. Fractions are cut off, and impossible dates such as month 13
  // give nullopt.
  if (!wert || *wert < 1 || *wert > 99999999) return std::nullopt;
  const long n = static_cast<long>(*wert);
  const QDate datum(static_cast<int>(n / 10000 + 1900), static_cast<int>(n / 100 % 100),
                    static_cast<int>(n % 100));
  if (!datum.isValid()) return std::nullopt;
  return datum;
}

QString EANPruefziffer(const QString& ziffern, bool nurPruefziffer) {
  int summe = 0;
  int gewicht = 3;
  // Weights alternate 3,1,3,… from the rightmost digit. For "12", 2·3+1·1=7 and (10−7)%10=3, which
  // gives "123". An empty string gives check digit "0".
  for (qsizetype i = ziffern.size() - 1; i >= 0; --i) {
    const QChar c = ziffern[i];
    if (c < u'0' || c > u'9') typenUnvertraeglich(QStringLiteral("EANPruefziffer"));
    summe += gewicht * (c.unicode() - u'0');
    gewicht = 4 - gewicht;
  }
  // The outer %10 turns a sum that is a multiple of ten into 0 rather than 10.
  const QString pruefziffer = QString::number((10 - summe % 10) % 10);
  return nurPruefziffer ? pruefziffer : ziffern + pruefziffer;
}

// Waits hundertstel hundredths of a second, with negative values taken as zero. Returns the
// elapsed whole seconds, rounded halves to even, or 0 if the clock went back. Example: Warten(100)
// waits about 1000 ms and returns 1.
long Warten(long hundertstel) {
  using std::chrono::milliseconds;
  const kesto::services::Clock& uhr = kesto::services::timers().clock();
  const milliseconds start = uhr.now();
  const milliseconds ende = start + milliseconds(std::max(0L, hundertstel) * 10);
  milliseconds jetzt = start;
  for (;;) {
    // Events are processed at least once, even for a zero wait.
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
    jetzt = uhr.now();
    // A clock that goes back ends the wait as the midnight roll-over did.
    if (jetzt < start || jetzt >= ende) break;
    // A short nap keeps the wait from burning a processor.
    std::this_thread::sleep_for(std::min(milliseconds(10), ende - jetzt));
  }
  if (jetzt < start) return 0;
  return static_cast<long>(rundenGerade((jetzt - start).count() / 1000.0));
}

}  // namespace vovida
