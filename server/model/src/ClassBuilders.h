/*
 * Inline helpers that fill PropertyDef, MethodDef, QueryDef and ClassDef records for the class
 * tables built in Classes.cpp and ClassesArticles.cpp. Each one copies its name into a second
 * field (column or table) before moving it into name, so the stored name and the database name
 * start out equal. Properties come out with a declared SQL type, which createClassTables uses as
 * the column type. Methods made by special take only by-value text arguments.
 */
#pragma once
// Short constructors for the class tables.

#include <string>
#include <utility>
#include <vector>

#include "model/ClassDef.h"

namespace kesto::server::model::build {

// The length becomes the declared type, which checkDeclaredLength reads; text("KBEZ", 30) gives
// "VARCHAR(30)".
inline PropertyDef text(std::string name, int length = 60, bool prefetch = false, bool deferred = false) {
  PropertyDef p;
  p.column = name;
  p.name = std::move(name);
  p.sqlType = "VARCHAR(" + std::to_string(length) + ")";
  p.prefetch = prefetch;
  p.deferredWrite = deferred;
  return p;
}

inline PropertyDef typed(std::string name, TypeCode type, std::string sqlType) {
  PropertyDef p;
  p.column = name;
  p.name = std::move(name);
  p.type = type;
  p.sqlType = std::move(sqlType);
  return p;
}

// A Double kept as NUMERIC(10,2), so declaredScale reports 2 decimals for it.
inline PropertyDef money(std::string name) {
  return typed(std::move(name), TypeCode::Double, "NUMERIC(10,2)");
}

// A class method over text arguments whose handler the command module binds.
inline MethodDef special(std::string name, int textArgs, TypeCode returns = TypeCode::Text,
                         TextForm form = TextForm::Display) {
  MethodDef m;
  m.name = std::move(name);
  m.kind = MethodKind::Class;
  // Holds textArgs copies of a by-value Text argument. argCodes then lists the same code textArgs
  // times, none with the by-reference 128 added.
  m.args.assign(static_cast<std::size_t>(textArgs), ArgDef{TypeCode::Text, false});
  m.returns = returns;
  m.returnForm = form;
  return m;
}

inline QueryParam param(std::string name) { return QueryParam{std::move(name), TypeCode::Text}; }

inline QueryColumn column(std::string name, TextForm form = TextForm::Display, TypeCode type = TypeCode::Text,
                          std::string header = {}) {
  return QueryColumn{std::move(name), type, std::move(header), form};
}

inline QueryDef query(std::string name, std::string sql, std::vector<QueryParam> params,
                      std::vector<QueryColumn> columns, int idColumn = 0) {
  return QueryDef{std::move(name), std::move(sql), std::move(params), std::move(columns), idColumn};
}

inline ClassDef persistent(std::string name, std::vector<std::string> idParts,
                           std::vector<PropertyDef> properties) {
  ClassDef c;
  c.table = name;
  c.name = std::move(name);
  c.idParts = std::move(idParts);
  c.properties = std::move(properties);
  return c;
}

inline ClassDef methodsOnly(std::string name) {
  ClassDef c;
  c.name = std::move(name);
  return c;
}

}  // namespace kesto::server::model::build

namespace kesto::server::model {
// Filled in ClassesArticles.cpp: articles, tiles, promotions and the method classes.
void addArticleClasses(Catalog& catalog);
}  // namespace kesto::server::model
