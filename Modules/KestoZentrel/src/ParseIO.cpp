// The arguments of the device commands OPEN, USE, ZUSE, CLOSE, READ, WRITE and ZWRITE, with
// the device parameters, mnemonics and format controls they share.
#include "Grammar.h"

#include <string_view>

namespace kesto::zentrel {
namespace {

// Passed as the last argument of every fail call in this file.
constexpr const char* kFile = "cmpParseIO";

// Whether a device keyword takes a value: none, required, or optional.
enum class Value : std::uint8_t { None, Required, Optional };

// One row of the keyword table: the spelling that keywordParameter compares without regard to
// case, and whether "=value" may or must follow it.
struct DeviceKeyword {
  std::string_view name;
  Value value;
};

// The short and long spellings are separate rows, each with its own Value, and the lookup compares
// against every row, so a new spelling needs a row of its own.
constexpr DeviceKeyword kDeviceKeywords[] = {
    {"ACC", Value::Optional},
    {"ACCEPT", Value::Optional},
    {"APP", Value::None},
    {"APPEND", Value::None},
    {"ASC", Value::None},
    {"ASCII", Value::None},
    {"BLO", Value::Required},
    {"BLOCKSIZE", Value::Required},
    {"BRE", Value::Optional},
    {"BREAK", Value::Optional},
    {"CON", Value::Required},
    {"CONNECTIONS", Value::Required},
    {"CRE", Value::None},
    {"CREATE", Value::None},
    {"CRF", Value::Optional},
    {"CRFMT", Value::Optional},
    {"CRLF", Value::Optional},
    {"CRT", Value::Optional},
    {"DEL", Value::Optional},
    {"DELETE", Value::Optional},
    {"DEN", Value::Required},
    {"DENSITY", Value::Required},
    {"DIS", Value::None},
    {"DISCONNECT", Value::None},
    {"DOS", Value::None},
    {"EBC", Value::None},
    {"EBCDIC", Value::None},
    {"ECHO", Value::Optional},
    {"EDIT", Value::Optional},
    {"ESC", Value::Optional},
    {"ESCAPE", Value::Optional},
    {"FIX", Value::None},
    {"FIXED", Value::None},
    {"FLU", Value::Optional},
    {"FLUSH", Value::Optional},
    {"HOS", Value::Required},
    {"HOSTNAME", Value::Required},
    {"IBU", Value::Required},
    {"IBUFSIZE", Value::Required},
    {"IDLE", Value::None},
    {"IGN", Value::Optional},
    {"IGNOREEOF", Value::Optional},
    {"IMA", Value::Optional},
    {"IMAGE", Value::Optional},
    {"INS", Value::Required},
    {"INSTANCES", Value::Required},
    {"IOT", Value::Optional},
    {"IOTABLE", Value::Optional},
    {"LAB", Value::Optional},
    {"LABELED", Value::Optional},
    {"MAKETELNET", Value::None},
    {"MAR", Value::Required},
    {"MARGIN", Value::Required},
    {"MODE", Value::Required},
    {"NEW", Value::None},
    {"OBU", Value::Required},
    {"OBUFSIZE", Value::Required},
    {"PAD", Value::Optional},
    {"PAR", Value::Required},
    {"PARAMS", Value::Required},
    {"PIP", Value::Optional},
    {"PIPENAME", Value::Optional},
    {"PORT", Value::Required},
    {"POS", Value::Required},
    {"POSITION", Value::Required},
    {"PSTE", Value::Optional},
    {"QUE", Value::None},
    {"QUEUE", Value::None},
    {"READ", Value::None},
    {"REC", Value::Required},
    {"RECORDSIZE", Value::Required},
    {"REN", Value::Required},
    {"RENAME", Value::Required},
    {"SEN", Value::Optional},
    {"SENDIMMEDIATE", Value::Optional},
    {"SHA", Value::None},
    {"SHARED", Value::None},
    {"SOC", Value::Required},
    {"SOCKET", Value::Required},
    {"STR", Value::Optional},
    {"STREAM", Value::Optional},
    {"TER", Value::Required},
    {"TERMINATOR", Value::Required},
    {"TMO", Value::Optional},
    {"TMODE", Value::Optional},
    {"TPR", Value::Optional},
    {"TPROTOCOL", Value::Optional},
    {"TRA", Value::Optional},
    {"TRANSLATE", Value::Optional},
    {"UND", Value::None},
    {"UNDEFINED", Value::None},
    {"UPC", Value::Optional},
    {"UPCASE", Value::Optional},
    {"VAR", Value::None},
    {"VARIABLE", Value::None},
    {"VBUF", Value::None},
    {"WAIT", Value::Optional},
    {"WRI", Value::None},
    {"WRITE", Value::None},
    {"XYT", Value::Optional},
    {"XYTABLE", Value::Optional},
};

// A name may also begin with a "%" token; mnemonic accepts either kind.
bool isName(std::int32_t k) { return k == tok::kName || k == tok::kPercent; }

// Used by colonThen to treat a field as empty when the argument stops right after its ":".
bool atArgumentEnd(std::int32_t k) { return k == tok::kEndOfLine || k == tok::kComma; }

// Reads "/KEYWORD" and then, according to the table, "=expr". For example, "/BLOCKSIZE=512" reads
// "/", the name, "=" and then 512. "/RECORDSIZE" with no "=" fails because its value is Required.
// "/APPEND=1" returns right after the name, so the "=" is left for deviceParameters, which expects
// ":" or ")" there.
void keywordParameter(Parser& parser) {
  TokenStream& tokens = parser.tokens();
  tokens.expect(attr::Delimiter);  // "/"
  // Every step here looks with peek::kAdjacent, so no blank may stand between "/", the name, "="
  // and the value.
  if (tokens.look(peek::kAdjacent) != tok::kName) parser.fail(10, 15, kFile);
  const DeviceKeyword* found = nullptr;
  // The loop does not stop at the first match, so if two rows were equal the later one would win.
  for (const DeviceKeyword& keyword : kDeviceKeywords)
    if (textEqualsUpper(tokens.text(), keyword.name)) found = &keyword;
  // found is used right after this, so the code relies on fail not returning.
  if (!found) parser.fail(11, 15, kFile);
  tokens.expect(attr::Mnemonic);
  if (found->value == Value::None) return;
  if (tokens.look(peek::kAdjacent) == tok::kEquals) {
    tokens.expect(attr::Operator);
    parser.parseExpression(peek::kAdjacent);
  } else if (found->value == Value::Required) {
    parser.fail(12, 16, kFile);
  }
}

// A "/" starts a keyword parameter. Anything else is a positional value read as an expression.
void deviceParameter(Parser& parser) {
  if (parser.tokens().look(peek::kAdjacent) == tok::kSlash)
    keywordParameter(parser);
  else
    parser.parseExpression(peek::kAdjacent);
}

// Reads either one parameter or a parenthesised list separated by colons, in which any field may
// be empty. For example, "(:5:/NEW)": the first field is empty because ":" comes at once; then ":"
// is consumed, 5 is read, ":" is consumed, /NEW is read and ")" ends the loop. "()" is accepted as
// well, since ")" is seen before any field is read.
void deviceParameters(Parser& parser) {
  TokenStream& tokens = parser.tokens();
  if (tokens.look(peek::kAdjacent) != tok::kLParen) {
    deviceParameter(parser);
    return;
  }
  tokens.expect(attr::Delimiter);
  for (;;) {
    std::int32_t k = tokens.look(peek::kAdjacent);
    if (k != tok::kColon && k != tok::kRParen) deviceParameter(parser);
    k = tokens.look(peek::kAdjacent);
    if (k == tok::kRParen) break;
    // After each field only ":" or ")" may follow.
    if (k != tok::kColon) parser.fail(20, 3, kFile);
    tokens.expect(attr::Delimiter);
  }
  // Consumes the closing ")".
  tokens.expect(attr::Delimiter);
}

// ":" and, unless another ":" or the end of the argument follows, what `part` reads.
template <class Part>
bool colonThen(Parser& parser, Part part) {
  // Returns false when there is no ":", which is how callers stop their chain of fields. It
  // returns true even for an empty field, so "dev::5" skips the second field and reads 5 into the
  // third.
  TokenStream& tokens = parser.tokens();
  if (tokens.look(peek::kAdjacent) != tok::kColon) return false;
  tokens.expect(attr::Delimiter);
  const std::int32_t k = tokens.look(peek::kAdjacent);
  if (k != tok::kColon && !atArgumentEnd(k)) part();
  return true;
}

// Wraps each expression in a DevParm whose form is its 1-based position. "(a,b)" gives forms 1 and
// 2, and a single unparenthesised expression gets form 1. Unlike deviceParameters, the items are
// separated by commas and none may be empty.
void mnemonicSpaceList(Parser& parser, Node* argument) {
  TokenStream& tokens = parser.tokens();
  if (tokens.look(peek::kAdjacent) != tok::kLParen) {
    Node* parameter = makeNode(node::DevParm, {parser.parseExpression(peek::kAdjacent)});
    parameter->setForm(1);
    argument->add(parameter);
    return;
  }
  tokens.expect(attr::Delimiter);
  for (std::uint32_t position = 1;; ++position) {
    Node* parameter = makeNode(node::DevParm, {parser.parseExpression(peek::kAdjacent)});
    parameter->setForm(position);
    argument->add(parameter);
    if (tokens.look(peek::kAdjacent) != tok::kComma) break;
    tokens.expect(attr::Delimiter);
  }
  if (tokens.look(peek::kAdjacent) != tok::kRParen) parser.fail(30, 10, kFile);
  tokens.expect(attr::Delimiter);
}

// Reads "/name" and, if present, its parenthesised actual parameters. The node it returns has no
// children.
ParseNode* mnemonic(Parser& parser) {
  TokenStream& tokens = parser.tokens();
  tokens.expect(attr::Delimiter);  // "/"
  if (!isName(tokens.look(peek::kAdjacent))) parser.fail(40, 15, kFile);
  tokens.expect(attr::Mnemonic);
  // The parameter list is parsed only to consume it; its result is not kept.
  if (tokens.look(peek::kAdjacent) == tok::kLParen) parser.parseActualParameters();
  return makeNode(node::ArgWRITEmnemonic);
}

// The tokens that begin READ format control. parseWriteArgument tests its own set of start tokens
// directly.
bool isFormatStart(std::int32_t k) {
  return k == tok::kBang || k == tok::kHash || k == tok::kHashHash || k == tok::kQuestion;
}

// Consumes any run of "!", "#" and "##", then at most one "?expr", whose expression becomes the
// node's only child. For example, "!!?10" consumes two "!" and then "?", and 10 is the child. Only
// the first look uses the caller's mode; the later looks are adjacent, so the controls are written
// without blanks between them.
ParseNode* formatControl(Parser& parser, std::uint32_t mode, int kind) {
  TokenStream& tokens = parser.tokens();
  std::int32_t k = tokens.look(mode);
  while (k == tok::kBang || k == tok::kHash || k == tok::kHashHash) {
    tokens.expect(attr::Format);
    k = tokens.look(peek::kAdjacent);
  }
  Node* format = makeNode(kind);
  if (k == tok::kQuestion) {
    tokens.expect(attr::Format);
    format->add(parser.parseExpression(peek::kAdjacent));
  }
  return format;
}

// The variable READ assigns: a variable, or a property of an object.
ParseNode* readTarget(Parser& parser, std::uint32_t mode) {
  // The checkpoint lets the same tokens be read a second time, in another way.
  ParserCheckPoint checkpoint(parser);
  checkpoint.save();
  ParseNode* target = grammar::parseAnyVariable(parser, mode, false);
  // If no "." follows, the plain variable is the answer. If one does, for example "obj.Name", the
  // tokens are reread from the start as a single element.
  if (parser.tokens().look(peek::kAdjacent) != tok::kDot) return target;
  checkpoint.restore();
  target = parser.parseElement(mode);
  const int refClass = static_cast<const Node*>(target)->refClass();
  // An element that is neither a property nor a method with arguments cannot be assigned to, so it
  // fails.
  if (refClass != grammar::kProperty && refClass != grammar::kMethodWithArgs) parser.fail(50, 13, kFile);
  return target;
}

}  // namespace

namespace grammar {

// Reads the device expression and then up to three colon fields in order: device parameters, an
// expression and a mnemonic space list. A missing ":" ends the argument early. Only the mnemonic
// space list adds children, as DevParm nodes, to argument, and every path returns nullptr.
ParseNode* parseOpenArgument(Parser& parser, std::uint32_t mode) {
  Node* argument = makeNode(node::ArgUSE, {parser.parseExpression(mode)});
  if (!colonThen(parser, [&] { deviceParameters(parser); })) return nullptr;
  if (!colonThen(parser, [&] { parser.parseExpression(peek::kAdjacent); })) return nullptr;
  colonThen(parser, [&] { mnemonicSpaceList(parser, argument); });
  return nullptr;
}

// The node kind comes from the caller. After the device parameters, the expression in the next
// colon field is the only extra child; the device parameters themselves are not added.
ParseNode* parseUseArgument(Parser& parser, std::uint32_t mode, int kind) {
  Node* argument = makeNode(kind, {parser.parseExpression(mode)});
  if (colonThen(parser, [&] { deviceParameters(parser); }))
    colonThen(parser, [&] { argument->add(parser.parseExpression(peek::kAdjacent)); });
  return argument;
}

// Reads the device and its optional parameters and returns no node.
ParseNode* parseCloseArgument(Parser& parser, std::uint32_t mode) {
  parser.parseExpression(mode);
  colonThen(parser, [&] { deviceParameters(parser); });
  return nullptr;
}

// The checks run in order: format control, then a quoted prompt, then a mnemonic, and last a
// variable. A variable may be preceded by "*" (form 1) and followed by "#length" and ":timeout".
// For example, "x#3:10" gives the children x, 3 and 10, while "*x:5" gives x and 5. The timeout's
// child index therefore depends on whether "#" was written.
ParseNode* parseReadArgument(Parser& parser, std::uint32_t mode) {
  TokenStream& tokens = parser.tokens();
  const std::int32_t k = tokens.look(mode);
  if (isFormatStart(k)) return formatControl(parser, mode, node::ArgREADformat);
  if (k == tok::kString) {
    tokens.expect(attr::String);
    return makeNode(node::ArgREADquote, {makeNode(node::StrLiteral)});
  }
  if (k == tok::kSlash) {
    mnemonic(parser);
    // The mnemonic is consumed, but READ keeps no node for it.
    return nullptr;
  }
  Node* argument = makeNode(node::ArgREADglvn);
  const bool star = k == tok::kStar;
  if (star) {
    tokens.expect(attr::Format);
    argument->setForm(1);
  }
  // After "*" the variable must follow directly, so the look is adjacent.
  argument->add(readTarget(parser, star ? peek::kAdjacent : mode));
  if (tokens.look(peek::kAdjacent) == tok::kHash) {
    // A "*" read takes one character, so "#length" cannot follow it.
    if (star) parser.fail(60, 11, kFile);
    tokens.expect(attr::Format);
    argument->add(parser.parseExpression(peek::kAdjacent));
  }
  if (tokens.look(peek::kAdjacent) == tok::kColon) {
    tokens.expect(attr::Delimiter);
    argument->add(parser.parseExpression(peek::kAdjacent));
  }
  return argument;
}

ParseNode* parseWriteArgument(Parser& parser, std::uint32_t mode) {
  TokenStream& tokens = parser.tokens();
  const std::int32_t k = tokens.look(mode);
  // "*expr" is kept as an ArgWRITE with form 1, which tells it apart from a plain expression
  // argument.
  if (k == tok::kStar) {
    tokens.expect(attr::Format);
    Node* argument = makeNode(node::ArgWRITE, {parser.parseExpression(peek::kAdjacent)});
    argument->setForm(1);
    return argument;
  }
  if (k == tok::kSlash) return mnemonic(parser);
  // "##" is not among the tokens that start WRITE format control, though formatControl accepts it
  // after the first token.
  if (k == tok::kBang || k == tok::kHash || k == tok::kQuestion)
    return formatControl(parser, mode, node::ArgWRITEformat);
  return makeNode(node::ArgWRITE, {parser.parseExpression(mode)});
}

ParseNode* parseZwriteArgument(Parser& parser, std::uint32_t mode) {
  // The argument is a single variable in an ArgZWRITE node.
  return makeNode(node::ArgZWRITE, {parseAnyVariable(parser, mode, false)});
}

}  // namespace grammar
}  // namespace kesto::zentrel
