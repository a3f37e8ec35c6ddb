// The free design's sizes, margins and extra-price places as the user types them: the
// range each box takes on the page of the design's orientation, and what happens to a
// value it does not take.
#include <vovida/freedesign/EigenbauModell.h>

#include <vovida/text/NumberText.h>
#include <vovida/windows/Schildgroesse.h>

#include <algorithm>

namespace vovida {

namespace {

constexpr double kKleinsteGroesse = 10;  // mm, the least width and height of a design

double zahl(const QString& text) { return zahlAusText(text.trimmed()).value_or(0); }

struct Massfeld {
  QString* wert;
  QString name;
  double kleinst, groesst;
  bool zusatzpreis = false;  // an extra price's place: empty is its default place
};

// Every box with its range as the design stands; margins before the sizes they bound,
// the sizes before the indents inside them.
std::vector<Massfeld> massfelder(EigenbauModell& m) {
  const double seiteB = m.O_Quer ? 297 : 210, seiteH = m.O_Quer ? 210 : 297;
  const double links = zahl(m.randLinks), oben = zahl(m.randOben);
  std::vector<Massfeld> felder{
      {&m.randLinks, QStringLiteral("Seitenrand links"), 0, (seiteB - kKleinsteGroesse) / 2},
      {&m.randOben, QStringLiteral("Seitenrand oben"), 0, (seiteH - kKleinsteGroesse) / 2},
      {&m.breite, QStringLiteral("Breite der Umrandung"), kKleinsteGroesse, seiteB - 2 * links},
      {&m.hoehe, QStringLiteral("Höhe der Umrandung"), kKleinsteGroesse, seiteH - 2 * oben},
      {&m.rahmenQuer, QStringLiteral("Rahmen-Einrückung links/rechts"), 0, zahl(m.breite) / 2},
      {&m.rahmenHoch, QStringLiteral("Rahmen-Einrückung oben/unten"), 0, zahl(m.hoehe) / 2},
  };
  for (std::size_t i = 0; i < 6; ++i) {
    const QString nr = QString::number(i + 1);
    felder.push_back({&m.zusatzX[i], QStringLiteral("Zusatzpreis %1 X").arg(nr), 0, seiteB, true});
    felder.push_back({&m.zusatzY[i], QStringLiteral("Zusatzpreis %1 Y").arg(nr), 0, seiteH, true});
  }
  return felder;
}

}  // namespace

QString ZusatzpreisStelle(const QString& gespeichert, int n, bool x) {
  if (gespeichert.trimmed().isEmpty() || zahlAusText(gespeichert.trimmed())) return gespeichert;
  return x ? ZusatzpreisX(n) : ZusatzpreisY(n);
}

bool EigenbauModell::MassUebernehmen(const QString* feld) {
  for (const Massfeld& f : massfelder(*this)) {
    if (f.wert != feld) continue;
    auto genommen =
        std::find_if(genommen_.begin(), genommen_.end(), [&](const auto& g) { return g.first == feld; });
    const bool leererPlatz = f.zusatzpreis && f.wert->trimmed().isEmpty();
    if (leererPlatz || MassImBereich(*f.wert, f.name, f.kleinst, f.groesst)) {
      if (genommen == genommen_.end())
        genommen_.emplace_back(feld, *f.wert);
      else
        genommen->second = *f.wert;
      return true;
    }
    if (genommen != genommen_.end()) *f.wert = genommen->second;
    if (neustart) neustart();
    return false;
  }
  return true;
}

bool EigenbauModell::MasseGueltig() {
  for (const Massfeld& f : massfelder(*this)) {
    if (f.zusatzpreis) continue;  // a save checks them with its own message
    if (!MassImBereich(*f.wert, f.name, f.kleinst, f.groesst)) return false;
  }
  return true;
}

void EigenbauModell::MasseGenommen() {
  genommen_.clear();
  for (const Massfeld& f : massfelder(*this)) genommen_.emplace_back(f.wert, *f.wert);
}

}  // namespace vovida
