/*
 * Stores named control properties as a JSON object together with a version whose high 16 bits are
 * the major number and low 16 bits the minor. The bag is written to and read from a JSON file.
 * PropExchange moves a control's fields into the bag when saving and out of it when loading, with
 * one exchange call per field, so the same sequence of calls serves both directions. Each read
 * checks the JSON type and range and reports a damaged property by name.
 */
#include <automation/PropertyBag.h>

#include <text/CodePage.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace kesto::automation {

using nlohmann::json;

namespace {

std::string versionText(std::uint32_t v) {
  // For example, 0x00020003 gives "2.3".
  return std::to_string(v >> 16) + "." + std::to_string(v & 0xFFFF);
}

std::uint32_t parseVersion(const std::string& text) {
  const auto dot = text.find('.');
  try {
    // A missing dot, a non-number or a part above 65535 all end in the same runtime_error. Both
    // stoul failures derive from logic_error and are caught as that.
    if (dot == std::string::npos) throw std::invalid_argument(text);
    const unsigned long major = std::stoul(text.substr(0, dot));
    const unsigned long minor = std::stoul(text.substr(dot + 1));
    if (major > 0xFFFF || minor > 0xFFFF) throw std::out_of_range(text);
    return makeVersion(static_cast<std::uint16_t>(major), static_cast<std::uint16_t>(minor));
  } catch (const std::logic_error&) {
    throw std::runtime_error("Eigenschaften: die Version „" + text + "“ ist ungültig");
  }
}

// Being noreturn lets the read lambdas call this without needing a return value after it.
[[noreturn]] void damaged(std::string_view name, const char* expected) {
  throw std::runtime_error("Eigenschaften: „" + std::string(name) + "“ ist nicht " + expected);
}

}  // namespace

const json* PropertyBag::find(std::string_view name) const {
  const auto it = values_.find(std::string(name));
  // Returns null for an unknown name, so callers can tell a missing property from a JSON null
  // value.
  return it == values_.end() ? nullptr : &*it;
}

std::string PropertyBag::toJson() const {
  json doc{{"version", versionText(version_)}, {"properties", values_}};
  return doc.dump(2);
}

PropertyBag PropertyBag::fromJson(std::string_view text) {
  // With exceptions turned off, malformed text yields a discarded value instead of throwing.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) throw std::runtime_error("Eigenschaften: kein JSON-Objekt");
  PropertyBag bag;
  // A missing version or properties member leaves the fresh bag's defaults in place.
  if (const auto v = doc.find("version"); v != doc.end()) {
    if (!v->is_string()) throw std::runtime_error("Eigenschaften: „version“ ist kein Text");
    bag.version_ = parseVersion(v->get<std::string>());
  }
  if (const auto p = doc.find("properties"); p != doc.end()) {
    if (!p->is_object()) throw std::runtime_error("Eigenschaften: „properties“ ist kein Objekt");
    bag.values_ = *p;
  }
  return bag;
}

void PropertyBag::save(const std::filesystem::path& file) const {
  // The bag is written to a sibling .tmp file that is then renamed over the target, so a failed
  // write does not touch the existing file.
  const auto temp = file.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << toJson() << '\n';
    if (!out.flush()) throw std::runtime_error("Eigenschaften: „" + temp + "“ lässt sich nicht schreiben");
  }
  std::error_code ec;
  std::filesystem::rename(temp, file, ec);
  if (ec)
    throw std::runtime_error("Eigenschaften: „" + file.string() +
                             "“ lässt sich nicht ersetzen: " + ec.message());
}

PropertyBag PropertyBag::load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("Eigenschaften: „" + file.string() + "“ lässt sich nicht lesen");
  std::ostringstream text;
  text << in.rdbuf();
  try {
    return fromJson(text.str());
  } catch (const std::runtime_error& e) {
    // The reader must learn which file is damaged.
    throw std::runtime_error(std::string(e.what()) + " (Datei „" + file.string() + "“)");
  }
}

void PropExchange::exchangeVersion(std::uint32_t version) {
  if (!loading_) {
    bag_.setVersion(version);
    return;
  }
  // Only the major number is compared. A bag saved as 2.9 loads into a control at 2.1, but a 3.0
  // bag is refused by any 2.x control.
  if ((bag_.version() >> 16) > (version >> 16))
    throw std::runtime_error("Eigenschaften: die Version " + versionText(bag_.version()) + " ist neuer als " +
                             versionText(version) + ", die dieses Steuerelement kennt");
}

template <class T, class Read, class Write>
void PropExchange::run(std::string_view name, T& field, const std::optional<T>& def, Read read, Write write) {
  // When saving, the field is always written. When loading, a missing name falls back to def; with
  // no def, the field keeps its current value.
  if (!loading_) {
    bag_.set(name, write(field));
    return;
  }
  if (const json* value = bag_.find(name))
    field = read(*value);
  else if (def)
    field = *def;
}

void PropExchange::exchange(std::string_view name, std::int16_t& field, std::optional<std::int16_t> def) {
  run(
      name, field, def,
      [&](const json& j) {
        // The range is checked on the 64-bit value first, so 40000 is refused instead of being
        // narrowed.
        if (!j.is_number_integer() || j.get<long long>() < INT16_MIN || j.get<long long>() > INT16_MAX)
          damaged(name, "eine ganze Zahl von -32768 bis 32767");
        return j.get<std::int16_t>();
      },
      [](std::int16_t v) { return json(v); });
}

void PropExchange::exchange(std::string_view name, std::int32_t& field, std::optional<std::int32_t> def) {
  run(
      name, field, def,
      [&](const json& j) {
        if (!j.is_number_integer() || j.get<long long>() < INT32_MIN || j.get<long long>() > INT32_MAX)
          damaged(name, "eine ganze 32-Bit-Zahl");
        return j.get<std::int32_t>();
      },
      [](std::int32_t v) { return json(v); });
}

void PropExchange::exchangeBool(std::string_view name, BOOL& field, std::optional<bool> def) {
  std::optional<BOOL> d;
  // The bool default becomes a BOOL to match the field. On saving, any nonzero BOOL is written as
  // JSON true.
  if (def) d = *def ? TRUE : FALSE;
  run(
      name, field, d,
      [&](const json& j) -> BOOL {
        if (!j.is_boolean()) damaged(name, "true oder false");
        return j.get<bool>() ? TRUE : FALSE;
      },
      [](BOOL v) { return json(v != 0); });
}

void PropExchange::exchangeColour(std::string_view name, OLE_COLOR& field, std::optional<OLE_COLOR> def) {
  run(
      name, field, def,
      [&](const json& j) {
        // Negative numbers are not unsigned in JSON and fail here, as do values wider than 32
        // bits.
        if (!j.is_number_unsigned() || j.get<unsigned long long>() > 0xFFFFFFFFull)
          damaged(name, "eine Farbe");
        return j.get<OLE_COLOR>();
      },
      [](OLE_COLOR v) { return json(v); });
}

void PropExchange::exchange(std::string_view name, std::u16string& field, std::optional<std::u16string> def) {
  run(
      name, field, def,
      [&](const json& j) {
        if (!j.is_string()) damaged(name, "ein Text");
        // The bag holds UTF-8 text, while the field holds UTF-16.
        return text::utf8ToUtf16(j.get<std::string>());
      },
      [](const std::u16string& v) { return json(text::utf16ToUtf8(v)); });
}

void PropExchange::exchange(std::string_view name, FontDesc& field, std::optional<FontDesc> def) {
  run(
      name, field, def,
      [&](const json& j) {
        if (!j.is_object()) damaged(name, "eine Schrift");
        FontDesc f;
        // name and size are required: a missing member or a wrong type throws json::exception,
        // which is reported as a damaged font. The other members default to weight 400, charset 0
        // and no styles.
        try {
          f.name = text::utf8ToUtf16(j.at("name").get<std::string>());
          f.size = j.at("size").get<std::int64_t>();
          f.italic = j.value("italic", false);
          f.underline = j.value("underline", false);
          f.strikethrough = j.value("strikethrough", false);
          f.weight = j.value("weight", std::int16_t{400});
          f.charset = j.value("charset", std::int16_t{0});
        } catch (const json::exception&) {
          damaged(name, "eine Schrift");
        }
        return f;
      },
      [](const FontDesc& f) {
        // Saving writes all seven members, so a saved font reads back without falling back on any
        // default.
        return json{{"name", text::utf16ToUtf8(f.name)},
                    {"size", f.size},
                    {"italic", f.italic},
                    {"underline", f.underline},
                    {"strikethrough", f.strikethrough},
                    {"weight", f.weight},
                    {"charset", f.charset}};
      });
}

}  // namespace kesto::automation
