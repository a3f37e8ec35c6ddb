/*
 * Wraps one result-set object on the server. The constructor asks the factory's "ResultSet" member
 * for a query on a class and keeps the object it returns. Execute passes the query parameters,
 * Next moves to the next row, and GetData reads a column of the current row as text. The
 * destructor closes the object through ObjektSchliessen. FirmaParameter builds a parameter list
 * that starts with the company.
 */
#include <vovida/base/ResultSet.h>

#include <vovida/base/Kestoapi.h>
#include <vovida/base/ServerFehler.h>

#include <QStringList>

#include <vector>

namespace vovida {

// Throws ServerFehler when there is no factory object, or when the call returns no object, so a
// constructed ResultSet always holds one.
ResultSet::ResultSet(const QString& klasse, const QString& abfrage) {
  const kesto::automation::Dispatch& fabrik = kestoapi().FactoryObjekt;
  if (!fabrik) throw ServerFehler(9991, QStringLiteral("Keine Verbindung zum Server"));
  const kesto::automation::Variant v = fabrik.call("ResultSet", alsVariant(klasse), alsVariant(abfrage));
  if (!v.dispatch()) throw ServerFehler(9991, QStringLiteral("Abfrage nicht geöffnet: ") + abfrage);
  ergebnis_ = kesto::automation::Dispatch(v.dispatch());
}

ResultSet::~ResultSet() { ObjektSchliessen(ergebnis_); }

void ResultSet::Execute(const QVariantList& parameter) {
  std::vector<kesto::automation::Arg> args;
  args.reserve(static_cast<std::size_t>(parameter.size()));
  for (const QVariant& p : parameter) args.emplace_back(alsVariant(p));
  // Every parameter is converted by alsVariant. For example, {"A", 3} passes a string and an int32
  // in that order.
  ergebnis_.invokeNamed("Execute", DISPATCH_METHOD, args);
}

bool ResultSet::Next() { return ergebnis_.call("Next").toBool(); }

QString ResultSet::GetData(int spalte) const {
  return alsText(ergebnis_.call("GetData", static_cast<std::int16_t>(spalte)));
}

// The company always comes first. For example, {"X","Y"} becomes {Firma,"X","Y"}.
QVariantList FirmaParameter(const QStringList& parameter) {
  QVariantList alle{kestoapi().Firma};
  for (const QString& p : parameter) alle << p;
  return alle;
}

}  // namespace vovida
