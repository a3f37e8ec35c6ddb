// Methods of stream objects (request 15 on a stream reference).
#include "Session.h"

#include <algorithm>

namespace kesto::server::objproto {

using model::ServerError;
namespace errc = model::errc;

namespace {

// A Read answer must leave room for the rest of the reply.
constexpr std::size_t kMaxReadBytes = 32000;

}  // namespace

std::size_t streamCapacity() {
  const std::uint64_t limit = model::valueLimit();
  // Without a limit of the server's own, SQLite's default one.
  return limit > 0 ? static_cast<std::size_t>(limit) : std::size_t{1000000000};
}

void throwStreamTooLarge(const std::string& stream) {
  const std::size_t cap = streamCapacity();
  const std::string size = cap % (1024 * 1024) == 0 ? std::to_string(cap / (1024 * 1024)) + " MiB"
                                                    : std::to_string(cap) + " bytes";
  throw ServerError(errc::StreamError, {stream + ": the content would be larger than " + size +
                                        ", the largest value the server keeps (kestoserver --max-value-mb)"});
}

CallResult Session::callStream(StreamObject& s, std::string_view method,
                               std::span<const listvalue::Element> args) {
  const auto arg = [&](std::size_t i) { return i < args.size() ? TextCodec::text(args[i]) : std::string(); };
  CallResult result;
  result.returned = codec_.element("");
  if (model::equalsNoCase(method, "Read")) {
    // What is left of a content cut short is not handed out as if it were the content.
    if (s.overflowed) throwStreamTooLarge("Read");
    const long long wanted =
        args.empty() ? static_cast<long long>(kMaxReadBytes) : integerArgument(args[0], "Read");
    const std::size_t n = static_cast<std::size_t>(std::clamp<long long>(wanted, 0, kMaxReadBytes));
    const std::size_t from = std::min(s.position, s.content.size());
    const std::string piece = s.content.substr(from, n);
    s.position = from + piece.size();
    s.rewound = false;
    result.returned = listvalue::encodeText8(piece);
  } else if (model::equalsNoCase(method, "Write")) {
    if (s.rewound) {
      s.content.clear();
      s.overflowed = false;
    }
    s.rewound = false;
    const std::string_view piece = args.empty() ? std::string_view() : args[0].data;
    // Checked as the bytes arrive: content past the cap is not kept, neither is what came
    // before it (the stream is cut short and must not be saved as it is).
    if (s.overflowed || s.content.size() + piece.size() > streamCapacity()) {
      s.overflowed = true;
      std::string().swap(s.content);
      s.position = 0;
      throwStreamTooLarge("Write");
    }
    s.content += piece;
    s.position = s.content.size();
  } else if (model::equalsNoCase(method, "Rewind")) {
    s.position = 0;
    s.rewound = true;
  } else if (model::equalsNoCase(method, "Clear")) {
    s.content.clear();
    s.position = 0;
    s.overflowed = false;
  } else if (model::equalsNoCase(method, "GetAttribute")) {
    const auto it = s.attributes.find(arg(0));
    result.returned = codec_.element(it != s.attributes.end() ? it->second : arg(1));
  } else if (model::equalsNoCase(method, "SetAttribute")) {
    s.attributes[arg(0)] = arg(1);
  } else if (model::equalsNoCase(method, "IsDefinedAttribute")) {
    result.returned = codec_.element(s.attributes.count(arg(0)) ? "1" : "0");
  } else if (model::equalsNoCase(method, "NextAttribute")) {
    const std::string name = arg(0);
    const auto it = name.empty() ? s.attributes.begin() : s.attributes.upper_bound(name);
    result.returned = codec_.element(it != s.attributes.end() ? it->first : std::string());
  } else if (model::equalsNoCase(method, "DeleteAttribute")) {
    result.returned = codec_.element(s.attributes.erase(arg(0)) ? "1" : "0");
  } else {
    throw ServerError(errc::UnknownMethod, {"%Stream", std::string(method)});
  }
  return result;
}

}  // namespace kesto::server::objproto
