/*
 * Builds the server's class catalog once. Each method of the application classes gets its handler
 * through a case-insensitive match on class and method name, and a method left without one stops
 * the build with UnknownMethod.
 */
#include "commands/Catalog.h"

#include "Args.h"
#include "commands/Xecute.h"
#include "model/Classes.h"
#include "model/ServerError.h"

namespace kesto::server::commands {

namespace {

struct Binding {
  const char* cls;
  const char* method;
  model::MethodHandler handler;
};

std::string xecuteMethod(model::CallContext& ctx, std::span<const std::string> args) {
  return xecute(ctx, arg(args, 0));
}

model::Catalog build() {
  model::Catalog base = model::applicationClasses();
  const Binding bindings[] = {
      {"FRX.Windows", "Xecute", xecuteMethod},
      {"FRX.Windows", "INKvkpreis", inkVkPreis},
      {"FRX.Windows", "Grundpreis", grundpreis},
      {"FRX.Windows", "EANNr", eanNr},
      {"GUI.Vovida", "KC", kc},
      {"GUI.Vovida", "aktionskennzeichen", aktionskennzeichen},
      {"GUI.Vovida", "aktion", aktion},
      {"FRX.ArtMaEan", "GetArtNr", getArtNr},
      {"FRX.ArtFlies", "FlTypeName", flTypeName},
  };
  model::Catalog bound;
  // cls is a copy, so handlers are set on it and not on base. When several bindings match, the
  // last one in the table wins.
  for (model::ClassDef cls : base.classes()) {
    for (auto& m : cls.methods)
      for (const auto& b : bindings)
        if (model::equalsNoCase(cls.name, b.cls) && model::equalsNoCase(m.name, b.method))
          m.handler = b.handler;
    for (const auto& m : cls.methods)
      if (!m.handler) throw model::ServerError(model::errc::UnknownMethod, {cls.name, m.name});
    bound.add(std::move(cls));
  }
  return bound;
}

}  // namespace

const model::Catalog& serverCatalog() {
  // A function-local static is built on the first call. If build throws, the next call tries
  // again.
  static const model::Catalog catalog = build();
  return catalog;
}

}  // namespace kesto::server::commands
