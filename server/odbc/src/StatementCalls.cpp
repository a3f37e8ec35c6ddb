// Procedure calls, catalog requests and long data of the statement requests.
#include "Catalog.h"
#include "Statements.h"

#include <sqlite3.h>

#include <algorithm>

namespace kesto::server::odbc {

// Binds the held statement to the procedure: its SQL is prepared, each argument counts as one
// marker, and the parameter descriptions list the return value first, then the arguments in order.
void Statements::prepareProcedure(Held& h, std::string_view name) {
  const Procedure* p = findProcedure(name);
  if (!p) throw RequestError(400, "Procedure " + std::string(name) + " does not exist");
  h.procedure = p;
  h.prepared.emplace(db_.prepare(p->sql));
  h.markers = static_cast<int>(p->arguments.size());
  h.parameters.clear();
  if (p->returns) h.parameters.push_back({*p->returns, 1, {}});
  for (const ProcedureArgument& a : p->arguments) h.parameters.push_back({a.type, 1, {}});
  h.query = p->resultSet;
  // Columns are described before any row is stepped, so firstRow is false and guesses or declared
  // types alone type them.
  if (p->resultSet) h.columns = describeColumns(db_.handle(), *h.prepared, false);
}

// A result-set procedure runs as a query and reports count 0; one without a return value runs as
// an update and reports its count; one with a return value steps each set and keeps the first
// column of its first row.
std::int64_t Statements::runCall(Held& h, const std::vector<std::vector<model::Value>>& sets,
                                 model::Value& returned) {
  if (h.procedure->resultSet) {
    runQuery(h, sets, false, false);
    return 0;
  }
  if (!h.procedure->returns) return runUpdate(h, sets);
  refuseWrites(*h.prepared);
  // Rows left from an earlier execution of this statement are dropped.
  h.rows.reset();
  for (const auto& set : sets) {
    bindSet(*h.prepared, set);
    // With several parameter sets, `returned` holds the value of the last set that produced a row.
    if (h.prepared->step()) returned = h.prepared->column(0);
    // The remaining rows are stepped through and dropped so the statement finishes before the next
    // set is bound.
    while (h.prepared->step()) {}
  }
  h.prepared->reset();
  return 0;
}

void Statements::writeOutputValues(listvalue::ListWriter& out, const Held& h, const model::Value& returned) {
  // The return value first, then one element per argument (none of them is an output).
  if (h.procedure->returns) {
    // The sink throws if writeCell needs to send the return value as long data.
    const LongValueSink noLongValues = [](const Cell&, int) -> std::string {
      throw RequestError(400, "A long return value is not supported");
    };
    writeCell(out, cellOf(returned), *h.procedure->returns, encoding_, noLongValues);
  } else {
    writeNull(out);
  }
  // One null per argument keeps the list aligned with the parameter descriptions.
  for (std::size_t i = 0; i < h.procedure->arguments.size(); ++i) writeNull(out);
}

// Reads the procedure name and parameter sets, runs the call at once and answers with the call
// description followed by the results.
ReplyOut Statements::callDirect(const Request& r) {
  listvalue::ListReader reader(r.body);
  const std::string name = stringValue(reader.next());
  Held& h = create(r.statement);
  prepareProcedure(h, name);
  const auto sets = readSets(reader, h, h.procedure->arguments.size());
  // Work begins only after the sets have been read, so malformed input fails before it.
  beginWork_();
  model::Value returned;
  const std::int64_t count = runCall(h, sets, returned);
  listvalue::ListWriter out(kMaxRequestBody);
  writeCallDescription(out, h);
  return callResult(out, h, returned, count);
}

void Statements::writeCallDescription(listvalue::ListWriter& out, const Held& h) {
  const int flags = procedureFlags(*h.procedure);
  out.integer(flags);
  if (flags & 1) writeColumnDescriptions(out, h.columns, encoding_);
  writeParameterDescriptions(out, h.parameters);
}

ReplyOut Statements::callResult(listvalue::ListWriter& out, Held& h, const model::Value& returned,
                                std::int64_t count) {
  // Output values are written only for flag values above 1; bit 1 of the same flags decides
  // whether column descriptions were written.
  if (procedureFlags(*h.procedure) > 1) writeOutputValues(out, h, returned);
  if (h.procedure->resultSet) return withRows(out, h);
  out.integer(count);
  return {0, out.take()};
}

// Answers with the description only; callPrepared runs the statement later with its sets.
ReplyOut Statements::prepareCall(const Request& r) {
  listvalue::ListReader reader(r.body);
  const std::string name = stringValue(reader.next());
  Held& h = create(r.statement);
  prepareProcedure(h, name);
  listvalue::ListWriter out(kMaxRequestBody);
  writeCallDescription(out, h);
  return {0, out.take()};
}

ReplyOut Statements::callPrepared(const Request& r) {
  Held& h = findOrRefuse(r.statement, code::StatementNotHeld);
  // A statement held from plain SQL cannot be run as a call.
  if (!h.procedure) throw RequestError(400, "Statement is not a procedure call");
  listvalue::ListReader reader(r.body);
  const auto sets = readSets(reader, h, h.procedure->arguments.size());
  beginWork_();
  model::Value returned;
  const std::int64_t count = runCall(h, sets, returned);
  listvalue::ListWriter out(kMaxRequestBody);
  // An execution of a prepared call repeats no description: outputs, then rows or the count.
  return callResult(out, h, returned, count);
}

ReplyOut Statements::catalog(const Request& r) {
  listvalue::ListReader reader(r.body);
  // The first element is skipped when present; the arguments follow it.
  if (!reader.atEnd()) reader.next();  // the integer 1
  std::vector<std::string> args;
  // Arguments are read until the list ends or an undefined element appears.
  while (const auto e = reader.tryNext()) {
    if (e->undefined) break;
    args.push_back(stringValue(*e));
  }
  Held& h = create(r.statement);
  h.rows = runCatalog(db_.handle(), r.code, args);
  listvalue::ListWriter out(kMaxRequestBody);
  // The reply is 1, the column descriptions, 0, and then the rows that withRows adds.
  out.integer(1);
  writeColumnDescriptions(out, h.rows->columns(), encoding_);
  out.integer(0);
  return withRows(out, h);
}

ReplyOut Statements::readStream(const Request& r) {
  Held& h = findOrRefuse(r.statement, 400);
  listvalue::ListReader reader(r.body);
  // A missing or non-integer value becomes -1 and is refused below.
  const std::int64_t handle = listvalue::integerValue(reader.next()).value_or(-1);
  const std::int64_t wanted = listvalue::integerValue(reader.next()).value_or(-1);
  // Both numbers must fit in 31 bits, so the casts to uint32 keep their values.
  if (handle < 0 || handle > 0x7FFFFFFF || wanted < 0 || wanted > 0x7FFFFFFF)
    throw listvalue::FormatError("bad stream request");
  // Handle 0 names the stream by a reference string instead of a number.
  const std::string reference = handle == 0 ? stringValue(reader.next()) : std::string();
  const StreamStore::Piece piece =
      h.streams.read(static_cast<std::uint32_t>(handle), static_cast<std::uint32_t>(wanted), reference);
  if (!piece.found)
    throw RequestError(400, "Unknown stream " + (handle ? std::to_string(handle) : reference));
  if (piece.null) return {code::ValueIsNull, {}};
  std::string body;
  // Continuation, then length, each as 4 bytes lowest first, then the data: a length of 5 is sent
  // as 05 00 00 00.
  for (std::uint32_t v : {piece.continuation, piece.length})
    for (int i = 0; i < 4; ++i) body.push_back(static_cast<char>(v >> (8 * i)));
  body += piece.data;
  return {0, std::move(body)};
}

ReplyOut Statements::upload(const Request& r) {
  // The chunk starts with a 4-byte handle, lowest byte first; handle 0 starts a new upload.
  if (r.body.size() < 4) throw listvalue::FormatError("stream chunk without a handle");
  std::uint32_t handle = 0;
  for (int i = 0; i < 4; ++i)
    handle |= static_cast<std::uint32_t>(static_cast<unsigned char>(r.body[i])) << (8 * i);
  // A value may grow to the server's value limit; one execution's values together to the
  // larger of that and kMaxUploadBytes.
  const std::uint64_t valueLimit = model::valueLimit();
  const std::uint64_t executionLimit = std::max<std::uint64_t>(kMaxUploadBytes, valueLimit);
  // uploadBytes_ counts every upload of the execution, and is checked before this chunk is added.
  if (uploadBytes_ + r.body.size() - 4 > executionLimit)
    throw RequestError(400, "The long values of one execution are larger than the " +
                                std::to_string(executionLimit >> 20) +
                                " MB the server keeps for one execution; send fewer of them at once (a value "
                                "may have up to the limit of server option --max-value-mb)");
  if (handle == 0) {
    // New handles count up and, after 0x7FFFFFFF, start again at 0x40000000.
    nextUpload_ = nextUpload_ >= 0x7FFFFFFFu ? 0x40000000u : nextUpload_ + 1;
    handle = nextUpload_;
    // "SB" uploads bytes, "SW" UTF-16 text and any other code Windows-1252 text.
    const UploadForm form = r.code == "SB"   ? UploadForm::Binary
                            : r.code == "SW" ? UploadForm::Wide
                                             : UploadForm::Ansi;
    uploads_[handle] = {{}, form};
  }
  const auto it = uploads_.find(handle);
  if (it == uploads_.end()) throw RequestError(400, "Unknown stream handle " + std::to_string(handle));
  Upload& up = it->second;
  std::string chunk = r.body.substr(4);
  // When an "SW" chunk meets Windows-1252 text the stored bytes are converted; when a Windows-1252
  // chunk meets UTF-16 text the chunk is.
  if (up.form != UploadForm::Binary && (r.code == "SW") != (up.form == UploadForm::Wide)) {
    // Text that went up as Windows-1252 so far continues in UTF-16: all of it becomes UTF-16.
    std::string& ansi = r.code == "SW" ? up.bytes : chunk;
    const std::size_t before = ansi.size();
    ansi = listvalue::utf16leBytes(text::utf8ToUtf16(utf8FromAnsi(ansi)));
    // Only growth of the stored bytes is counted here; a converted chunk is counted below at its
    // new size.
    if (&ansi == &up.bytes) uploadBytes_ += ansi.size() - before;
    up.form = UploadForm::Wide;
  }
  const std::size_t size = chunk.size();
  // A value limit of 0 puts no bound on one value.
  if (valueLimit && up.bytes.size() + size > valueLimit) {
    // Refused as it arrives, and what came of it is given back at once.
    uploadBytes_ -= up.bytes.size();
    uploads_.erase(it);
    throw RequestError(400,
                       "A long value is larger than the " + std::to_string(valueLimit >> 20) +
                           " MB limit of a value on this server (server option --max-value-mb): start the "
                           "server with a larger --max-value-mb to keep it");
  }
  up.bytes += chunk;
  uploadBytes_ += size;
  // The handle goes back so the next chunks of this value can name it.
  return {0, listvalue::encodeInteger(handle)};
}

}  // namespace kesto::server::odbc
