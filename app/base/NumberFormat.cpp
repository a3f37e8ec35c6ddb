/*
 * Formats a double with a format pattern. zerlegen parses the pattern into a Muster. ziffernVon
 * turns the magnitude into 15 significant decimal digits, rounded half away from zero to the
 * pattern's decimals. formatNumber then pads or strips the integer digits, inserts the thousands
 * dots and drops optional trailing zero decimals. It writes a minus sign only when the rounded
 * result is not zero.
 */
#include "NumberFormat.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace vovida {

namespace {

struct Muster {
  QString vorne;             // literal text before the first digit
  int ganzPlaetze = 0;       // digit places of the integer part
  int ganzMindestens = 0;    // of them written always
  // Set by any "," among the integer digits, wherever it stands; the groups are always three
  // digits wide.
  bool gruppieren = false;
  // Set by the ".", so the "," is written even when no decimals follow ("##0.-" gives "12,-").
  bool komma = false;
  // Tokens after the decimal comma: '0' and '#' are digits, anything else is literal.
  struct Zeichen {
    QChar c;
    bool ziffer;
  };
  std::vector<Zeichen> hinten;
  QString ende;              // literal text after the integer part (no decimal comma)
  // Number of digit tokens in hinten.
  int nachkomma = 0;
};

[[noreturn]] void unbekannt(QChar c) {
  throw std::invalid_argument("formatNumber: pattern character '" +
                              QString(c).toStdString() + "' is not supported");
}

// A state machine that goes from Vorne to Ganz, then to Bruch at the "." or to Ende at a literal.
// For "##,###,##0.00" it finds 8 integer places, the first "0" at index 7, so ganzMindestens is 1
// and nachkomma is 2.
Muster zerlegen(QStringView pattern) {
  enum class Teil { Vorne, Ganz, Bruch, Ende } teil = Teil::Vorne;
  Muster m;
  int ersteNull = -1;
  auto literal = [&](QChar c) {
    switch (teil) {
      case Teil::Vorne: m.vorne += c; break;
      // A literal after the integer digits closes them, and a later digit is rejected.
      case Teil::Ganz: teil = Teil::Ende; m.ende += c; break;
      case Teil::Ende: m.ende += c; break;
      case Teil::Bruch: m.hinten.push_back({c, false}); break;
    }
  };
  for (qsizetype i = 0; i < pattern.size(); ++i) {
    const QChar c = pattern[i];
    // A trailing backslash with nothing after it is dropped.
    if (c == u'\\') {
      if (++i < pattern.size()) literal(pattern[i]);
    } else if (c == u'"') {
      // A quote that is never closed takes the rest of the pattern as literal text.
      for (++i; i < pattern.size() && pattern[i] != u'"'; ++i) literal(pattern[i]);
    } else if (c == u'%' || c == u';' || c == u'E' || c == u'e') {
      unbekannt(c);
    } else if (c == u'0' || c == u'#') {
      if (teil == Teil::Bruch) {
        m.hinten.push_back({c, true});
        ++m.nachkomma;
      } else if (teil == Teil::Ende) {
        unbekannt(c);
      } else {
        teil = Teil::Ganz;
        if (c == u'0' && ersteNull < 0) ersteNull = m.ganzPlaetze;
        ++m.ganzPlaetze;
      }
    } else if (c == u',' && teil == Teil::Ganz) {
      m.gruppieren = true;
    } else if (c == u'.' && (teil == Teil::Vorne || teil == Teil::Ganz)) {
      teil = Teil::Bruch;
      m.komma = true;
    } else {
      literal(c);
    }
  }
  m.ganzMindestens = ersteNull < 0 ? 0 : m.ganzPlaetze - ersteNull;
  return m;
}

// |value| as decimal digits: integer part and exactly `nachkomma` decimals, rounded
// half away from zero after taking 15 significant digits.
void ziffernVon(double betrag, int nachkomma, std::string& ganz, std::string& bruch) {
  char puffer[32];
  // "%.14e" writes d.dddddddddddddde±XX: one digit, the point, 14 digits and "e", so the
  // exponent's sign starts at offset 17. Example: 1234.5 gives digits "123450000000000" and
  // exponent 3, so punkt is 4, ganz is "1234" and bruch starts "5".
  std::snprintf(puffer, sizeof puffer, "%.14e", betrag);
  std::string ziffern;
  ziffern.push_back(puffer[0]);
  ziffern.append(puffer + 2, 14);
  const int exponent = std::atoi(puffer + 17);
  const int punkt = exponent + 1;  // digits before the decimal point
  const int n = static_cast<int>(ziffern.size());
  // For 0.05 the exponent is −2 and punkt is −1, so one zero is put in front of the digits.
  if (punkt <= 0) {
    ganz = "0";
    bruch = std::string(-punkt, '0') + ziffern;
  } else if (punkt >= n) {
    ganz = ziffern + std::string(punkt - n, '0');
    bruch.clear();
  } else {
    ganz = ziffern.substr(0, punkt);
    bruch = ziffern.substr(punkt);
  }
  // Only the first dropped digit decides the rounding. The sign is added later, so this rounds
  // halves away from zero.
  const bool aufrunden = static_cast<int>(bruch.size()) > nachkomma && bruch[nachkomma] >= '5';
  bruch.resize(nachkomma, '0');
  if (!aufrunden) return;
  std::string alles = ganz + bruch;
  int i = static_cast<int>(alles.size()) - 1;
  // The carry runs through the nines; for all nines a leading 1 is added. Example: 9.96 with one
  // decimal gives "99", then "100", so ganz is "10" and bruch is "0".
  for (; i >= 0 && alles[i] == '9'; --i) alles[i] = '0';
  if (i < 0) {
    alles.insert(alles.begin(), '1');
  } else {
    ++alles[i];
  }
  ganz = alles.substr(0, alles.size() - nachkomma);
  bruch = alles.substr(alles.size() - nachkomma);
}

}  // namespace

QString formatNumber(double value, QStringView pattern) {
  if (!std::isfinite(value)) throw std::invalid_argument("formatNumber: value is not finite");
  const Muster m = zerlegen(pattern);

  std::string ganz, bruch;
  ziffernVon(std::fabs(value), m.nachkomma, ganz, bruch);

  const auto erste = ganz.find_first_not_of('0');
  // Without any "0" integer place, a value below one gets no integer digits: 0.5 with "#.00" gives
  // ",50". The integer part is never cut to the pattern's number of places.
  ganz = erste == std::string::npos ? std::string() : ganz.substr(erste);
  if (static_cast<int>(ganz.size()) < m.ganzMindestens) {
    ganz.insert(0, m.ganzMindestens - ganz.size(), '0');
  }
  QString ganzText;
  for (std::size_t i = 0; i < ganz.size(); ++i) {
    // A dot goes before each digit where the remaining count is a multiple of three: "1234567"
    // becomes "1.234.567".
    if (m.gruppieren && i > 0 && (ganz.size() - i) % 3 == 0) ganzText += u'.';
    ganzText += QLatin1Char(ganz[i]);
  }

  // Optional decimals at the end are left out while they are zero.
  int letzteZiffer = m.nachkomma;
  {
    // Zero "#" decimals are dropped from the right until a nonzero digit or a "0" token is
    // reached. Example: "0.0#" with 1.5 gives bruch "50", so only the "5" is kept: "1,5".
    int k = m.nachkomma;
    for (auto it = m.hinten.rbegin(); it != m.hinten.rend(); ++it) {
      if (!it->ziffer) continue;
      --k;
      if (it->c == u'#' && bruch[k] == '0' && letzteZiffer == k + 1) letzteZiffer = k;
    }
  }
  QString bruchText;
  int k = 0;
  for (const auto& z : m.hinten) {
    if (!z.ziffer) {
      bruchText += z.c;
    } else if (k < letzteZiffer) {
      bruchText += QLatin1Char(bruch[k++]);
    }
  }

  // Checked after rounding, so −0.004 with "0.00" gives "0,00" without a sign.
  const bool null = (ganz + bruch).find_first_not_of('0') == std::string::npos;
  QString text;
  if (value < 0 && !null) text += u'-';
  text += m.vorne + ganzText;
  if (m.komma) text += u',';
  return text + bruchText + m.ende;
}

}  // namespace vovida
