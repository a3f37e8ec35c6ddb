// Expressions: elements joined by binary operators, read strictly left to right with no
// precedence; parentheses are the only grouping.
#include "Grammar.h"
#include "Keywords.h"
#include "RoutineExtensions.h"

namespace kesto::zentrel {
namespace {

// Site name passed with the two numbers to fail in this file.
constexpr const char* kFile = "cmpParse";
// Bit of the parser options that allows "&&" and "||"; without it either operator fails with
// fail(301, 25).
constexpr std::uint32_t kOptionShortcut = 0x40;

// Maps an operator token to its binary node kind. Any other token gives 0, which parseExpression
// turns into fail(300, 3).
int binaryKind(std::int32_t k) {
  switch (k) {
    case tok::kMinus:
      return node::BinaryMINUS;
    case tok::kPlus:
      return node::BinaryPLUS;
    case tok::kStar:
      return node::BinaryMULT;
    case tok::kSlash:
      return node::BinaryDIVIDE;
    case tok::kHash:
      return node::BinaryMODULO;
    case tok::kBackslash:
      return node::BinaryDIVIDE;
    case tok::kUnderscore:
      return node::BinaryCONCAT;
    case tok::kEquals:
      return node::BinaryEQUAL;
    case tok::kLess:
      return node::BinaryLESS;
    case tok::kGreater:
      return node::BinaryGREATER;
    case tok::kLBracket:
      return node::BinaryCONTAINS;
    case tok::kRBracket:
      return node::BinaryFOLLOWS;
    case tok::kAmpersand:
      return node::BinaryAND;
    case tok::kBang:
      return node::BinaryOR;
    case tok::kQuestion:
      return node::BinaryPattern;
    case tok::kAndAnd:
      return node::BinarySHORTCUTAND;
    case tok::kOrOr:
      return node::BinarySHORTCUTOR;
    case tok::kPower:
      return node::BinaryEXP;
    case tok::kNotLess:
      return node::BinaryNOTLESS;
    case tok::kNotGreater:
      return node::BinaryNOTGREATER;
    case tok::kNotEqual:
      return node::BinaryNOTEQUAL;
    case tok::kNotPattern:
      return node::BinaryNotPattern;
    case tok::kNotAnd:
      return node::BinaryNOTAND;
    case tok::kNotOr:
      return node::BinaryNOTOR;
    case tok::kNotContains:
      return node::BinaryNOTCONTAINS;
    case tok::kNotFollows:
      return node::BinaryNOTFOLLOWS;
    case tok::kNotSortsAfter:
      return node::BinaryNOTSORTSAFTER;
    case tok::kNotSortsAfterOrEqual:
      return node::BinaryNOTSORTSAFTEROREQUALS;
    case tok::kSortsAfter:
      return node::BinarySORTSAFTER;
    case tok::kSortsAfterOrEqual:
      return node::BinarySORTSAFTEROREQUALS;
    default:
      return 0;
  }
}

// Returns the inner expression itself, with no grouping node. Since operators are read strictly
// left to right, "A+(B*C)" differs from "A+B*C" only in which operands each operator takes.
ParseNode* parseParenthesised(Parser& parser) {
  TokenStream& tokens = parser.tokens();
  tokens.expect(attr::Delimiter);
  ParseNode* inner = parser.parseExpression(peek::kAdjacent);
  if (tokens.look(peek::kAdjacent) != tok::kRParen) parser.fail(320, 10, kFile);
  tokens.expect(attr::Delimiter);
  return inner;
}

// ".." and a member of the current object: "#" and a class parameter, or a property or method.
ParseNode* parseRelativeMember(Parser& parser) {
  TokenStream& tokens = parser.tokens();
  tokens.expect(attr::ObjectDot);
  std::int32_t n = tokens.look(peek::kAdjacent);
  std::uint32_t form = 1;
  // "..#NAME" names a class parameter and keeps form 1; otherwise a name or "%" must follow.
  if (n == tok::kHash) {
    tokens.expect(attr::ObjectProperty);
    n = tokens.look(peek::kAdjacent);
    if (n != tok::kName) parser.fail(330, 15, kFile);
    tokens.expect(attr::ObjectProperty);
  } else {
    if (n != tok::kName && n != tok::kPercent) parser.fail(331, 15, kFile);
    tokens.expect(attr::ObjectProperty);
    if (tokens.look(peek::kAdjacent) == tok::kLParen) {
      // The scanner's raw next token tells an empty list: "..M()" gives form 0, "..M(1)" gives
      // form 2, and without "(" form 1 stays, the only form marked kProperty.
      form = tokens.scanner().tokenKind() == tok::kRParen ? 0 : 2;
      parser.parseActualParameters();
    }
  }
  Node* member =
      makeNode(node::VarDotDotLVN, {}, 0, form == 1 ? grammar::kProperty : grammar::kMethodWithArgs);
  member->setForm(form);
  return member;
}

}  // namespace

namespace grammar {

// True for "@" or any operator token; callers use it to tell an element that is only the start of
// a longer expression.
bool continuesExpression(std::int32_t kind) { return kind == tok::kAt || tok::isOperator(kind); }

// Wraps a node as the single child of an ExprElement, the form each intrinsic argument takes.
ParseNode* wrap(ParseNode* node) { return makeNode(node::ExprElement, {node}); }

// Reads ".member" after an already parsed object, which becomes the new node's only child.
ParseNode* objectMember(Parser& parser, ParseNode* object) {
  TokenStream& tokens = parser.tokens();
  tokens.expect(attr::ObjectDot);
  const std::int32_t n = tokens.look(peek::kAdjacent);
  if (n != tok::kName && n != tok::kPercent) parser.fail(350, 11, kFile);
  // The raw token after the name decides between a property and a call. A call with "()" becomes
  // VarMethod; a call with arguments becomes VarMethodOrMDP.
  const bool call = tokens.scanner().tokenKind() == tok::kLParen;
  tokens.expect(call ? attr::ObjectMethod : attr::ObjectAttribute);
  if (!call) return makeNode(node::VarObject, {object}, 0, kProperty);
  tokens.look(peek::kAdjacent);  // holds "(": the raw token behind it tells an empty list
  const bool empty = tokens.scanner().tokenKind() == tok::kRParen;
  parser.parseActualParameters();
  return empty ? makeNode(node::VarMethod, {object}, 0, kMethod)
               : makeNode(node::VarMethodOrMDP, {object}, 0, kMethodWithArgs);
}

// Reads "_Form", an optional "!Control" and ".Property", then optional actual parameters. The
// names are consumed and coloured but not stored, so the result is a bare VB node marked as a
// property.
ParseNode* parseFormReference(Parser& parser) {
  TokenStream& tokens = parser.tokens();
  tokens.expect(attr::Delimiter);  // "_"
  auto name = [&](std::uint32_t colour, std::int32_t site) {
    const std::int32_t n = tokens.look(peek::kAdjacent);
    if (n != tok::kName && n != tok::kPercent) parser.fail(site, 15, kFile);
    tokens.expect(colour);
  };
  name(attr::VBForm, 360);
  if (tokens.look(peek::kAdjacent) == tok::kBang) {
    tokens.expect(attr::Delimiter);
    name(attr::VBControl, 361);
  }
  if (tokens.look(peek::kAdjacent) == tok::kDot) {
    tokens.expect(attr::Delimiter);
    name(attr::VBProperty, 362);
  }
  if (tokens.look(peek::kAdjacent) == tok::kLParen) parser.parseActualParameters();
  return makeNode(node::VB, {}, 0, kProperty);
}

}  // namespace grammar

// Returns false when "&" starts an embedded block; otherwise returns whether the token after it is
// an operator.
bool Parser::operatorAfterAmpersand() {
  if (embeddedBlockFollows(*this)) return false;
  // The look-ahead went back to its checkpoint and let go of the "&": read it again.
  return tok::isOperator(tokens_.look(peek::kAdjacent));
}

// "A+B*C" gives MULT over (PLUS over A and B) and C. With line nodes it gives one node whose kind
// ends as BinaryMULT, holding A alone.
ParseNode* Parser::parseExpression(std::uint32_t mode) {
  NestingGuard guard(*this);
  ParseNode* left = parseElement(mode);
  // Where nodes live for a line only, nothing reads an operator's operands once it is
  // made: each right operand is freed when read, and one node stands for the chain, its
  // kind the last operator's, so that a line of many operators takes no more than one.
  Node* chain = nullptr;
  while (operatorFollows()) {
    const std::int32_t k = tokens_.kind();
    const int kind = binaryKind(k);
    if (!kind) fail(300, 3, kFile);
    if ((k == tok::kAndAnd || k == tok::kOrOr) && !(options_ & kOptionShortcut)) fail(301, 25, kFile);
    tokens_.expect(attr::Operator);
    // A pattern match reads pattern atoms, not an element, as its right operand.
    if (k == tok::kQuestion || k == tok::kNotPattern) {
      if (tokens_.look(peek::kAdjacent) == tok::kAt) {
        // An indirect pattern takes the rest of the expression.
        tokens_.expect(attr::Indirection);
        // In "X?@P_1", X is matched against the whole expression "P_1", and this expression ends
        // there.
        ParseNode* right = parseExpression(peek::kAdjacent);
        return makeNode(node::BinaryIndirectPattern, {left, right});
      }
      left = makeNode(kind, {left, grammar::parsePatternAtoms(*this)});
      // Clearing the chain makes the next operator build a new node over the pattern node instead
      // of changing the pattern node's kind.
      chain = nullptr;
      continue;
    }
    // When line nodes are present, the mark and rewind free whatever the right operand allocated.
    if (LineNodes* nodes = currentSlots.lineNodes) {
      const LineNodes::Mark mark = nodes->mark();
      parseElement(peek::kAdjacent);
      nodes->rewind(mark);
      if (chain)
        chain->setKind(kind);
      else
        left = chain = makeNode(kind, {left});
      continue;
    }
    // Otherwise each operator gets a full node over the result so far and the new element.
    left = chain = makeNode(kind, {left, parseElement(peek::kAdjacent)});
  }
  return left;
}

ParseNode* Parser::parseElement(std::uint32_t mode) {
  NestingGuard guard(*this);
  const std::int32_t k = tokens_.look(mode);
  ParseNode* element = nullptr;
  // Literals, parentheses, unary operators, form references, relative members and SQL fields
  // return at once. Names, globals, indirection, "$" elements and "##" functions pass through
  // objectChain, so member access can follow them.
  switch (k) {
    case tok::kName:
    case tok::kPercent:
      element = grammar::localVariable(*this, k, false, false);
      break;
    case tok::kDigits:
    case tok::kDot:
      return numberFrom(k);
    case tok::kCaret:
      element = parseGlobal(mode);
      break;
    case tok::kAt:
      element = parseIndirection(mode);
      break;
    case tok::kString:
      tokens_.expect(attr::String);
      return makeNode(node::StrLiteral);
    case tok::kLParen:
      return parseParenthesised(*this);
    case tok::kDollar:
    case tok::kDollar2:
    case tok::kDollar3:
      element = parseDollar(mode);
      break;
    case tok::kApostrophe:
      tokens_.expect(attr::Operator);
      // "'" applies to one element only, so "'A=B" negates A before comparing.
      return makeNode(node::UnaryNOT, {parseElement(peek::kAdjacent)});
    case tok::kMinus:
    case tok::kPlus: {
      // The raw token behind the sign decides: "-5" or "-.5" becomes a signed number literal,
      // while "-X" becomes a UnaryMINUS over X.
      const std::uint32_t after = scanner_.tokenKind();
      if (after == tok::kDigits || after == tok::kDot) return numberFrom(k);
      tokens_.expect(attr::Operator);
      return makeNode(k == tok::kMinus ? node::UnaryMINUS : node::UnaryPLUS, {parseElement(peek::kAdjacent)});
    }
    case tok::kUnderscore:
      return grammar::parseFormReference(*this);
    case tok::kDotDot:
      return parseRelativeMember(*this);
    case tok::kHashHash:
      tokens_.expect(attr::Keep);
      element = parsePreprocessorFunction(*this, true, false);
      break;
    case tok::kLBrace:
      // "{" fields are refused at syntax level 0.
      if (syntaxLevel_ == 0) fail(341, 20, kFile);
      return parseSqlField(*this);
    default:
      fail(340, 11, kFile);
  }
  return grammar::objectChain(*this, element);
}

}  // namespace kesto::zentrel
