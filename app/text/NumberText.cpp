/*
 * Converts between numbers and German number text. zahlAusText reads a strict comma-decimal figure
 * with optional dot group separators. Val reads a leading dot-decimal figure and stops at the
 * first other character. zahlText writes a short comma form, and formatNumber fills a digit
 * pattern. Parsers collect digits as C-locale text for from_chars, so the process locale never
 * changes a result; formatNumber splits the pattern with zerlegen, takes decimal digits from
 * ziffernVon, then pads, groups and trims them.
 */
#include <vovida/text/NumberText.h>

#include <vovida/text/RuntimeError.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <vector>

namespace vovida {

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// C-locale text to double; from_chars, because strtod follows the process locale,
// which Qt sets from the environment.
double ausCText(const std::string& text) {
  double wert = 0.0;
  const char* anfang = text.data();
  // from_chars rejects a leading plus, so either sign is skipped here and a minus put back
  // afterwards; with no digits wert stays 0.0.
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) ++anfang;
  std::from_chars(anfang, text.data() + text.size(), wert);
  return !text.empty() && text[0] == '-' ? -wert : wert;
}

}  // namespace

std::optional<double> zahlAusText(QStringView text) {
  text = text.trimmed();
  qsizetype i = 0;
  bool negativ = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
    negativ = text[i] == u'-';
    ++i;
  }
  // Collected as C-locale text for an exact conversion.
  std::string zahl;
  bool ziffern = false;
  for (; i < text.size(); ++i) {
    const QChar c = text[i];
    if (isDigit(c)) {
      zahl.push_back(static_cast<char>(c.unicode()));
      ziffern = true;
    } else if (c == u'.' && ziffern) {
      // A dot is skipped only after a digit, so "1.234,5" reads 1234.5 while ".5" stops at the dot
      // and is refused.
      continue;  // group separator
    } else {
      break;
    }
  }
  // A comma starts the decimals; "12," still has digits and reads 12.
  if (i < text.size() && text[i] == u',') {
    zahl.push_back('.');
    for (++i; i < text.size() && isDigit(text[i]); ++i) {
      zahl.push_back(static_cast<char>(text[i].unicode()));
      ziffern = true;
    }
  }
  // Any character left over, such as the x in "12x" or a second comma, refuses the whole text.
  if (!ziffern || i != text.size()) return std::nullopt;
  const double wert = ausCText(zahl);
  return negativ ? -wert : wert;
}

double Val(QStringView text) {
  std::string zahl;
  bool punkt = false;
  for (const QChar c : text) {
    // Blanks are skipped anywhere, so "1 2" reads 12.
    if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r') continue;
    if (zahl.empty() && (c == u'-' || c == u'+')) {
      zahl.push_back(static_cast<char>(c.unicode()));
    } else if (isDigit(c)) {
      zahl.push_back(static_cast<char>(c.unicode()));
    } else if (c == u'.' && !punkt) {
      zahl.push_back('.');
      punkt = true;
    } else {
      break;
    }
  }
  // Text with no digit or sign, such as "abc", gives 0.
  if (zahl.empty()) return 0.0;
  return ausCText(zahl);
}

QString zahlText(double value) {
  if (value == 0.0) return QStringLiteral("0");  // also for -0
  // Fifteen significant digits hide binary noise: 0.1 + 0.2 writes "0,3".
  QString text = QString::number(value, 'g', 15);
  text.replace(u'.', u',');
  return text;
}

double rundenGerade(double value, int stellen) {
  // With 0 places, 2.5 gives 2 and 3.5 gives 4.
  const double faktor = std::pow(10.0, stellen);
  // nearbyint follows the default rounding mode, which rounds halves to even.
  return std::nearbyint(value * faktor) / faktor;
}

std::int32_t ganzzahl32(QStringView text, const QString& source) {
  const std::optional<double> wert = zahlAusText(text);
  if (!wert) typenUnvertraeglich(source, text.toString());
  const double gerundet = rundenGerade(*wert);
  // The range is checked after rounding, so 2147483647.4 passes while 2147483647.5 rounds to
  // 2147483648 and overflows.
  if (!(gerundet >= std::numeric_limits<std::int32_t>::min() &&
        gerundet <= std::numeric_limits<std::int32_t>::max())) {
    ueberlauf(source, text.toString());
  }
  return static_cast<std::int32_t>(gerundet);
}

// Format patterns.

namespace {

// "#,##0.00 €" gives four integer places, one always written, grouping, a comma, two decimal digit
// tokens and then the literals blank and € in hinten.
struct Muster {
  QString vorne;           // literal text before the first digit
  int ganzPlaetze = 0;     // digit places of the integer part
  int ganzMindestens = 0;  // of them written always
  bool gruppieren = false;
  bool komma = false;
  // Tokens after the decimal comma: '0' and '#' are digits, anything else is literal.
  struct Zeichen {
    QChar c;
    bool ziffer;
  };
  std::vector<Zeichen> hinten;
  QString ende;  // literal text after the integer part (no decimal comma)
  int nachkomma = 0;
};

[[noreturn]] void unbekannt(QChar c) {
  throw std::invalid_argument("formatNumber: pattern character '" + QString(c).toStdString() +
                              "' is not supported");
}

Muster zerlegen(QStringView pattern) {
  // Vorne lasts until the first digit and Ganz through the integer digits. Bruch follows the
  // point, and Ende follows a literal after integer digits; a digit in Ende throws.
  enum class Teil { Vorne, Ganz, Bruch, Ende } teil = Teil::Vorne;
  Muster m;
  int ersteNull = -1;
  // In Ganz a literal switches to Ende, so "0 kg" puts " kg" after the number.
  auto literal = [&](QChar c) {
    switch (teil) {
      case Teil::Vorne:
        m.vorne += c;
        break;
      case Teil::Ganz:
        teil = Teil::Ende;
        m.ende += c;
        break;
      case Teil::Ende:
        m.ende += c;
        break;
      case Teil::Bruch:
        m.hinten.push_back({c, false});
        break;
    }
  };
  for (qsizetype i = 0; i < pattern.size(); ++i) {
    const QChar c = pattern[i];
    if (c == u'\\') {
      if (++i < pattern.size()) literal(pattern[i]);
    } else if (c == u'"') {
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
  // The places from the first '0' on are always written: "#0#" gives 2.
  m.ganzMindestens = ersteNull < 0 ? 0 : m.ganzPlaetze - ersteNull;
  return m;
}

// |value| as decimal digits: integer part and exactly `nachkomma` decimals, rounded
// half away from zero after taking 15 significant digits.
void ziffernVon(double betrag, int nachkomma, std::string& ganz, std::string& bruch) {
  char puffer[32];
  // %.14e yields d.dddddddddddddde±XX: fifteen digits at index 0 and 2 to 15, the exponent from
  // index 17.
  std::snprintf(puffer, sizeof puffer, "%.14e", betrag);
  std::string ziffern;
  ziffern.push_back(puffer[0]);
  ziffern.append(puffer + 2, 14);
  const int exponent = std::atoi(puffer + 17);
  const int punkt = exponent + 1;  // digits before the decimal point
  const int n = static_cast<int>(ziffern.size());
  // 0.05 has exponent -2, so punkt is -1 and one zero goes before the digits.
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
  // Rounding works on the fifteen-digit string: 2.345 with two decimals prints as
  // 2.34500000000000, its third decimal is 5, and it becomes 2.35.
  const bool aufrunden = static_cast<int>(bruch.size()) > nachkomma && bruch[nachkomma] >= '5';
  bruch.resize(nachkomma, '0');
  if (!aufrunden) return;
  std::string alles = ganz + bruch;
  int i = static_cast<int>(alles.size()) - 1;
  for (; i >= 0 && alles[i] == '9'; --i) alles[i] = '0';
  // A carry through all nines adds a digit: 9.995 with two decimals gives "999", then "1000", then
  // ganz "10" and bruch "00".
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

  // Leading zeros are stripped and padded back only to ganzMindestens, so "#.##" writes 0.5 as
  // ",5".
  const auto erste = ganz.find_first_not_of('0');
  ganz = erste == std::string::npos ? std::string() : ganz.substr(erste);
  if (static_cast<int>(ganz.size()) < m.ganzMindestens) {
    ganz.insert(0, m.ganzMindestens - ganz.size(), '0');
  }
  QString ganzText;
  for (std::size_t i = 0; i < ganz.size(); ++i) {
    // A dot goes before each digit that has a multiple of three digits after it: 1234567 becomes
    // "1.234.567".
    if (m.gruppieren && i > 0 && (ganz.size() - i) % 3 == 0) ganzText += u'.';
    ganzText += QLatin1Char(ganz[i]);
  }

  // Optional decimals at the end are left out while they are zero.
  int letzteZiffer = m.nachkomma;
  {
    int k = m.nachkomma;
    // From the right, a '#' drops its digit only while that digit is zero and every digit right of
    // it was dropped: "0.0#" writes 1.5 as "1,5" and 1.25 as "1,25".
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

  // A value that rounds to all zeros loses its minus: -0.001 with "0.00" writes "0,00".
  const bool null = (ganz + bruch).find_first_not_of('0') == std::string::npos;
  QString text;
  if (value < 0 && !null) text += u'-';
  text += m.vorne + ganzText;
  // The comma is written whenever the pattern has a point, even when no decimal digit follows it.
  if (m.komma) text += u',';
  return text + bruchText + m.ende;
}

}  // namespace vovida
