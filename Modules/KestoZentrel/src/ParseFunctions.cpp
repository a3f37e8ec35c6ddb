// Intrinsic function calls: the argument list read by the function's shape, and the
// functions with a grammar of their own ($SELECT, $TEXT, $BIT, $BITLOGIC, $CASE).
#include "Grammar.h"
#include "Keywords.h"

namespace kesto::zentrel {
namespace {

// Site name passed with the two numbers to fail in this file.
constexpr const char* kFile = "cmpParse$Functions";
// Bit of the parser options that allows $CASE; without it the call fails with fail(1155, 24).
constexpr std::uint32_t kOptionCase = 0x20;
// Node code that, together with refClass 6, identifies a parsed $ZOBJVAL call in objValOrTarget.
constexpr std::uint8_t kZObjValCode = 142;

// Looks a function name up in the function keyword table.
std::int32_t idOf(std::u16string_view name) { return functionKeywords().lookup(name); }

// Reads an unsigned literal no larger than limit. For a Byte argument, "300" exceeds 255 and fails
// at rangeSite; a non-digit token fails at missingSite. The value is checked, not stored.
ParseNode* digits(Parser& parser, std::uint32_t limit, std::int32_t missingSite, std::int32_t rangeSite) {
  TokenStream& tokens = parser.tokens();
  if (tokens.look(peek::kAdjacent) != tok::kDigits) parser.fail(missingSite, 11, kFile);
  if (grammar::digitValue(tokens.text(), limit) > limit) parser.fail(rangeSite, 11, kFile);
  tokens.expect(attr::Number);
  return makeNode(node::IntLiteral);
}

// A $ZOBJVAL call where one may stand, else a SET target.
ParseNode* objValOrTarget(Parser& parser) {
  TokenStream& tokens = parser.tokens();
  // Anything but "$" directly followed by a name is read as a SET target at once.
  if (tokens.look(peek::kAdjacent) != tok::kDollar || parser.scanner().tokenKind() != tok::kName)
    return grammar::parseSetTarget(parser, peek::kAdjacent);
  ParserCheckPoint checkpoint(parser);
  checkpoint.save();
  ParseNode* call = grammar::parseDollarElement(parser, peek::kAdjacent, 0);
  // The call is kept only if it is a $ZOBJVAL; any other "$" element is rewound and reread as a
  // SET target.
  if (static_cast<const Node*>(call)->code() == kZObjValCode &&
      static_cast<const Node*>(call)->refClass() == 6)
    return call;
  checkpoint.restore();
  return grammar::parseSetTarget(parser, peek::kAdjacent);
}

// Reads one expression, or three joined by ":"; two parts, as in "A:B", fail with 336.
ParseNode* sourceReference(Parser& parser) {
  TokenStream& tokens = parser.tokens();
  Node* ref = makeNode(node::SrcRef, {parser.parseExpression(peek::kAdjacent)});
  if (tokens.look(peek::kAdjacent) == tok::kColon) {
    tokens.expect(attr::Delimiter);
    ref->add(parser.parseExpression(peek::kAdjacent));
    if (tokens.look(peek::kAdjacent) != tok::kColon) parser.fail(336, 3, kFile);
    tokens.expect(attr::Delimiter);
    ref->add(parser.parseExpression(peek::kAdjacent));
  }
  return ref;
}

// An entry reference is required; the node records none of its parts.
ParseNode* entryReference(Parser& parser) {
  if (!parser.parseEntryReference(peek::kAdjacent)) parser.fail(264, 11, kFile);
  return makeNode(node::Text);
}

// Dispatches on the argument code from the function's shape; any code not listed reads a plain
// expression.
ParseNode* argumentByCode(Parser& parser, std::uint8_t code) {
  switch (code) {
    case argcode::ByRefOrExpr:
      return grammar::parseActualParameter(parser);
    case argcode::SetTarget:
      return grammar::parseSetTarget(parser, peek::kAdjacent);
    case argcode::Variable:
      // A leading "." before the variable is consumed as a delimiter.
      if (parser.tokens().look(peek::kAdjacent) == tok::kDot) parser.tokens().expect(attr::Delimiter);
      return grammar::parseAnyVariable(parser, peek::kAdjacent, false);
    case argcode::ObjValOrTarget:
      return objValOrTarget(parser);
    case argcode::SubscriptedVariable:
      return grammar::parseAnyVariable(parser, peek::kAdjacent, true);
    case argcode::GlobalOrIndirection:
      return grammar::parseGlobalOrIndirection(parser, peek::kAdjacent);
    case argcode::EntryRef:
      return entryReference(parser);
    case argcode::Byte:
      // Byte and Word differ only in limit and error sites.
      return digits(parser, 255, 274, 288);
    case argcode::Word:
      return digits(parser, 32767, 298, 312);
    case argcode::SourceRef:
      return sourceReference(parser);
    default:
      return parser.parseExpression(peek::kAdjacent);
  }
}

// Requires ")" and consumes it, failing with the given site and kind otherwise.
void expectClose(Parser& parser, std::int32_t site, std::int32_t kind) {
  if (parser.tokens().look(peek::kAdjacent) != tok::kRParen) parser.fail(site, kind, kFile);
  parser.tokens().expect(attr::Delimiter);
}

// Reads one or more "condition:value" pairs into SelectParm children until ")". A missing ":"
// fails with 602; any other token after a pair fails with 632.
ParseNode* parseSelect(Parser& parser, Node* fn) {
  TokenStream& tokens = parser.tokens();
  tokens.expect(attr::Delimiter);
  for (bool first = true;; first = false) {
    const auto item = [&] {
      ParseNode* condition = parser.parseExpression(peek::kAdjacent);
      if (tokens.look(peek::kAdjacent) != tok::kColon) parser.fail(602, 1, kFile);
      tokens.expect(attr::Delimiter);
      return makeNode(node::SelectParm, {condition, parser.parseExpression(peek::kAdjacent)});
    };
    // Only the first pair is read directly; later ones go through passing.
    fn->add(first ? item() : parser.passing(item));
    const std::int32_t k = tokens.look(peek::kAdjacent);
    if (k == tok::kComma) {
      tokens.expect(attr::Delimiter);
      continue;
    }
    if (k != tok::kRParen) parser.fail(632, 10, kFile);
    tokens.expect(attr::Delimiter);
    return fn;
  }
}

// Takes only an entry reference; the function node gets no children.
ParseNode* parseText(Parser& parser, Node* fn) {
  parser.tokens().expect(attr::Delimiter);
  if (!parser.parseEntryReference(peek::kAdjacent)) parser.fail(670, 11, kFile);
  expectClose(parser, 674, 10);
  return fn;
}

// Takes two or three arguments, each wrapped as an ExprElement. A third is allowed only when the
// first is a global, and it sets form 2.
ParseNode* parseBit(Parser& parser, Node* fn) {
  TokenStream& tokens = parser.tokens();
  tokens.expect(attr::Delimiter);
  ParseNode* first = parser.parseExpression(peek::kAdjacent);
  fn->add(grammar::wrap(first));
  if (tokens.look(peek::kAdjacent) != tok::kComma) parser.fail(1056, 3, kFile);
  tokens.expect(attr::Delimiter);
  fn->add(grammar::wrap(parser.parseExpression(peek::kAdjacent)));
  if (tokens.look(peek::kAdjacent) == tok::kComma) {
    if (static_cast<const Node*>(first)->refClass() != grammar::kGlobal) parser.fail(1075, 16, kFile);
    tokens.expect(attr::Delimiter);
    fn->add(grammar::wrap(parser.parseExpression(peek::kAdjacent)));
    fn->setForm(2);
  }
  expectClose(parser, 1090, 3);
  return fn;
}

// Reads a bit-logic expression, then an optional second expression.
ParseNode* parseBitLogicCall(Parser& parser, Node* fn) {
  TokenStream& tokens = parser.tokens();
  tokens.expect(attr::Delimiter);
  fn->add(grammar::parseBitLogic(parser, peek::kAdjacent));
  if (tokens.look(peek::kAdjacent) == tok::kComma) {
    tokens.expect(attr::Delimiter);
    fn->add(parser.parseExpression(peek::kAdjacent));
  }
  expectClose(parser, 1136, 3);
  return fn;
}

// Builds CaseExpr in an expression (context 0) or CaseDoArg inside a DO or GOTO argument. The
// selector is the first child, followed by one CaseExprParm per pair.
ParseNode* parseCase(Parser& parser, int context) {
  TokenStream& tokens = parser.tokens();
  if (!(parser.options() & kOptionCase)) parser.fail(1155, 24, kFile);
  tokens.expect(attr::Delimiter);
  Node* fn =
      makeNode(context == 0 ? node::CaseExpr : node::CaseDoArg, {parser.parseExpression(peek::kAdjacent)});
  if (tokens.look(peek::kAdjacent) != tok::kComma) parser.fail(1166, 3, kFile);
  // The comma before each pair is consumed at the top of the loop. "$CASE(X,1:"a",:"b")" gives the
  // pairs (1,"a") and (null,"b").
  for (bool lastWasDefault = false;;) {
    tokens.expect(attr::Delimiter);  // ","
    ParseNode* match = nullptr;
    // A pair starting with ":" is the default and has a null match.
    const bool isDefault = tokens.look(peek::kAdjacent) == tok::kColon;
    if (!isDefault) {
      match = parser.parseExpression(peek::kAdjacent);
      if (tokens.look(peek::kAdjacent) != tok::kColon) parser.fail(1191, 1, kFile);
    }
    tokens.expect(attr::Delimiter);  // ":"
    ParseNode* value = context == 0 ? parser.parseExpression(peek::kAdjacent)
                                    : grammar::parseDoArgument(parser, peek::kAdjacent, context == 2);
    fn->add(makeNode(node::CaseExprParm, {match, value}));
    lastWasDefault = isDefault;
    const std::int32_t k = tokens.look(peek::kAdjacent);
    if (k == tok::kComma) {
      // A default must be the last pair; a "," after it fails with 1241.
      if (lastWasDefault) parser.fail(1241, 11, kFile);
      continue;
    }
    if (k != tok::kRParen) parser.fail(1259, 10, kFile);
    tokens.expect(attr::Delimiter);
    return fn;
  }
}

}  // namespace

namespace grammar {

// Reads "(" arguments ")" into list as the shape directs: per-position codes and omission flags
// for count positions, plus min and max argument counts.
void parseArgumentList(Parser& parser, Node* list, const FunctionShape& shape) {
  TokenStream& tokens = parser.tokens();
  NestingGuard guard(parser);
  tokens.expect(attr::Delimiter);  // "("
  // Form 1 is set even for "()".
  list->setForm(1);
  if (tokens.look(peek::kAdjacent) == tok::kRParen) {
    if (shape.min != 0) parser.fail(34, 16, kFile);
    tokens.expect(attr::Delimiter);
    return;
  }
  // A max of 255 makes the count unbounded: every argument past count reuses the last position's
  // code and omission flag.
  const bool repeats = shape.max == 255;
  const int last = shape.count - 1;
  for (int i = 1;; ++i) {
    if (!repeats && i > shape.max) parser.fail(55, 16, kFile);
    // Without repeating, at is -1 past count, and such arguments are read by reference or
    // expression and cannot be omitted. With count 2 and max 255, argument 5 uses index 1.
    const int at = i - 1 <= last ? i - 1 : (repeats ? last : -1);
    const bool omissible = at >= 0 && shape.omissions[at] != 0;
    const std::int32_t k = tokens.look(peek::kAdjacent);
    // An omissible position may be left empty: its comma is consumed and the next position
    // follows, and a ")" right after ends the list.
    if (omissible && k == tok::kComma) {
      tokens.expect(attr::Delimiter);
      if (tokens.look(peek::kAdjacent) == tok::kRParen) {
        tokens.expect(attr::Delimiter);
        return;
      }
      continue;
    }
    if (omissible && k == tok::kRParen) {
      tokens.expect(attr::Delimiter);
      return;
    }
    const auto argument = [&] {
      return wrap(argumentByCode(parser, at >= 0 ? shape.codes[at] : std::uint8_t{argcode::ByRefOrExpr}));
    };
    list->add(i == 1 ? argument() : parser.passing(argument));
    const std::int32_t after = tokens.look(peek::kAdjacent);
    if (after == tok::kRParen) {
      // min is checked only when the list closes after a written argument.
      if (i < shape.min) parser.fail(375, 16, kFile);
      tokens.expect(attr::Delimiter);
      return;
    }
    if (after != tok::kComma) parser.fail(366, 3, kFile);
    tokens.expect(attr::Delimiter);
  }
}

ParseNode* parseDollarFunction(Parser& parser, std::int32_t id, int context) {
  // The ids are looked up once, on the first call.
  static const std::int32_t kSelect = idOf(u"SELECT"), kText = idOf(u"TEXT"), kBit = idOf(u"BIT"),
                            kBitLogic = idOf(u"BITLOGIC"), kCase = idOf(u"CASE"),
                            kZObjNext = idOf(u"ZOBJNEXT"), kZObjNew = idOf(u"ZOBJNEW");
  if (parser.tokens().look(peek::kAdjacent) != tok::kLParen) parser.fail(392, 15, kFile);
  if (id == kCase) return parseCase(parser, context);
  // $ZOBJNEXT gets the node kind of $ZOBJNEW. The node code is the kind less 7, as for special
  // variables.
  const int kind = functionNodeKind(id == kZObjNext ? kZObjNew : id);
  Node* fn = makeNode(kind, {}, static_cast<std::uint8_t>(kind - 7), kFunction);
  fn->setAssignAnswer(3);
  if (id == kSelect) return parseSelect(parser, fn);
  if (id == kText) return parseText(parser, fn);
  if (id == kBit) return parseBit(parser, fn);
  if (id == kBitLogic) return parseBitLogicCall(parser, fn);
  const FunctionShape& shape = functionShape(id);
  // A shape marked as having its own grammar that was not handled above fails with 392.
  if (shape.ownGrammar) parser.fail(392, 15, kFile);
  parseArgumentList(parser, fn, shape);
  return fn;
}

}  // namespace grammar
}  // namespace kesto::zentrel
