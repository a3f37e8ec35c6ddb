// The arguments of LOCK, ZALLOCATE and ZDEALLOCATE: a lock reference or a parenthesised
// list of them, with a sign for LOCK and a timeout for LOCK and ZALLOCATE.
#include "Grammar.h"

namespace kesto::zentrel {
namespace {

constexpr const char* kFile = "cmpParseLock";

// A local name gives an NRef over a VarLVN made here, after any subscripts are parsed. Globals,
// indirection and $-references go to their own parsers.
ParseNode* lockReference(Parser& parser, std::uint32_t mode) {
  TokenStream& tokens = parser.tokens();
  switch (tokens.look(mode)) {
    case tok::kName:
    case tok::kPercent:
      tokens.expect(attr::Name);
      grammar::parseOptionalSubscripts(parser, false, false);
      return makeNode(node::NRef, {makeNode(node::VarLVN, {}, 39, grammar::kLocal)});
    case tok::kCaret:
      return makeNode(node::NRef, {parser.parseGlobal(mode)});
    case tok::kAt:
      return makeNode(node::NRef, {parser.parseElement(mode)});
    case tok::kDollar3:
      return makeNode(node::NRef, {parser.parseDollar(mode)});
    default:
      parser.fail(10, 11, kFile);
  }
}

// Reads one reference or a parenthesised list separated by commas. The list cannot be empty, since
// a reference is read before any ")" is checked.
void lockReferences(Parser& parser, std::uint32_t mode, Node* argument) {
  TokenStream& tokens = parser.tokens();
  if (tokens.look(mode) != tok::kLParen) {
    argument->add(lockReference(parser, mode));
    return;
  }
  tokens.expect(attr::Delimiter);
  for (;;) {
    argument->add(lockReference(parser, peek::kAdjacent));
    const std::int32_t k = tokens.look(peek::kAdjacent);
    if (k == tok::kRParen) break;
    if (k != tok::kComma) parser.fail(20, 10, kFile);
    tokens.expect(attr::Delimiter);
  }
  tokens.expect(attr::Delimiter);
}

// An optional ":expr" timeout is appended as the last child.
ParseNode* timeout(Parser& parser, Node* argument) {
  if (parser.tokens().look(peek::kAdjacent) == tok::kColon) {
    parser.tokens().expect(attr::Delimiter);
    argument->add(parser.parseExpression(peek::kAdjacent));
  }
  return argument;
}

}  // namespace

namespace grammar {

// A leading "+" or "-" sets form 1 or 2, and the references must then follow it directly. For
// example, "+(^a,b):5" gives form 1, two NRef children and the timeout 5.
ParseNode* parseLockArgument(Parser& parser, std::uint32_t mode) {
  TokenStream& tokens = parser.tokens();
  Node* argument = makeNode(node::ArgLOCK);
  const std::int32_t k = tokens.look(mode);
  if (k == tok::kPlus || k == tok::kMinus) {
    argument->setForm(k == tok::kPlus ? 1 : 2);
    tokens.expect(attr::Operator);
    mode = peek::kAdjacent;
  }
  lockReferences(parser, mode, argument);
  return timeout(parser, argument);
}

ParseNode* parseZallocateArgument(Parser& parser, std::uint32_t mode) {
  Node* argument = makeNode(node::ArgZALLOCATE);
  lockReferences(parser, mode, argument);
  return timeout(parser, argument);
}

// ZDEALLOCATE takes no timeout, so a ":" after it is left to the caller.
ParseNode* parseZdeallocateArgument(Parser& parser, std::uint32_t mode) {
  Node* argument = makeNode(node::ArgZDEALLOCATE);
  lockReferences(parser, mode, argument);
  return argument;
}

}  // namespace grammar
}  // namespace kesto::zentrel
