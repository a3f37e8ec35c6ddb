// The argument of one command: the dispatch to each command's grammar, and the grammars of
// SET, KILL, NEW, MERGE, TSTART, VIEW, XECUTE, the FOR range and the one-expression commands.
#include "Grammar.h"
#include "Keywords.h"

namespace kesto::zentrel {
namespace {

// The name handed to every parser.fail call in this file, alongside the site number and the second
// code.
constexpr const char* kFile = "cmpParseArgs";
constexpr std::uint8_t kZObjValCode = 142;

// Command ids as parseArgument receives them. Only the ids this file tests are named, so the
// numbering has gaps.
enum : std::int32_t {
  kBreak = 1,
  kClose = 2,
  kDo = 3,
  kGoto = 6,
  kHang = 8,
  kJob = 10,
  kKill = 11,
  kLock = 12,
  kMerge = 13,
  kNew = 14,
  kOpen = 15,
  kPrint = 16,
  kRead = 18,
  kSet = 19,
  kTStart = 23,
  kUse = 24,
  kView = 25,
  kWrite = 27,
  kXecute = 28,
  kZAllocate = 29,
  kZBreak = 30,
  kZDeallocate = 31,
  kZDelete = 32,
  kZErase = 33,
  kZETrap = 34,
  kZFile = 35,
  kZHTrap = 37,
  kZInsert = 38,
  kZITrap = 39,
  kZKill = 40,
  kZLoad = 41,
  kZMove = 42,
  kZNSpace = 43,
  kZObjClose = 44,
  kZOmsPack = 45,
  kZOnError = 46,
  kZPrint = 47,
  kZQuit = 48,
  kZRead = 49,
  kZRemove = 50,
  kZSave = 51,
  kZTransaction = 53,
  kZTrap = 54,
  kZUse = 55,
  kZWrite = 56,
};

// Node kind of the commands whose argument is one expression.
int singleExpressionKind(std::int32_t id) {
  // Zero for any other id lets parseArgument use the result as a test. Zero falls through to its
  // switch; a nonzero kind becomes a node with a single expression child. For example, kHang (8)
  // yields ArgHANG over one expression.
  switch (id) {
    case kHang:
      return node::ArgHANG;
    case kZDelete:
      return node::ArgZDELETE;
    case kZErase:
      return node::ArgZERASE;
    case kZETrap:
      return node::ArgZETRAP;
    case kZFile:
      return node::ArgZFILE;
    case kZHTrap:
      return node::ArgZHTRAP;
    case kZITrap:
      return node::ArgZITRAP;
    case kZMove:
      return node::ArgZMOVE;
    case kZNSpace:
      return node::ArgZNSPACE;
    case kZOnError:
      return node::ArgZONERROR;
    case kZQuit:
      return node::ArgZQUIT;
    case kZRead:
      return node::ArgZREAD;
    case kZTransaction:
      return node::ArgZTRANSACTION;
    case kZTrap:
      return node::ArgZTRAP;
    default:
      return 0;
  }
}

// One SET target: an element, continued as an object chain or checked as assignable.
ParseNode* setTarget(Parser& parser, std::uint32_t mode) {
  ParseNode* target = parser.parseElement(mode);
  const auto* n = static_cast<const Node*>(target);
  // A property or a method with arguments is returned as parseElement built it. Every other
  // reference class goes through checkSetTarget, and its result is returned in place of the
  // element.
  if (n->refClass() == grammar::kProperty || n->refClass() == grammar::kMethodWithArgs) return target;
  return grammar::checkSetTarget(parser, target);
}

void expectEquals(Parser& parser, std::int32_t site) {
  // The "=" must follow at once. Looking before expect makes a missing sign fail with the caller's
  // site number: 1093 for SET, 908 for MERGE.
  if (parser.tokens().look(peek::kAdjacent) != tok::kEquals) parser.fail(site, 6, kFile);
  parser.tokens().expect(attr::Operator);
}

// A colon and, unless another colon follows at once, an expression.
ParseNode* colonPart(Parser& parser) {
  TokenStream& tokens = parser.tokens();
  // Consumes the colon itself, so the caller only checks that one is next.
  tokens.expect(attr::Delimiter);
  const std::int32_t k = tokens.look(peek::kAdjacent);
  // An empty part, a colon followed directly by another colon, a comma or the end of the line,
  // returns nullptr. Node::add drops it, so no child is recorded for that part.
  if (k == tok::kColon || k == tok::kEndOfLine || k == tok::kComma) return nullptr;
  return parser.parseExpression(peek::kAdjacent);
}

// "(" names ")" of an exclusive KILL or NEW; the list may not be empty.
ParseNode* exclusiveNames(Parser& parser, int kind, std::int32_t site) {
  // The node is made before the list so that parseNameListInParens can add each name to it. A
  // false result fails at the caller's site: 818 for KILL, 932 for NEW.
  Node* argument = makeNode(kind);
  if (!grammar::parseNameListInParens(parser, argument)) parser.fail(site, 11, kFile);
  return argument;
}

// Reads one TSTART keyword. S or SERIAL sets a form bit; T or TRANSACTIONID needs "=" and adds its
// expression as a child. It returns true on every path that does not fail.
bool tstartKeyword(Parser& parser, Node* argument) {
  TokenStream& tokens = parser.tokens();
  if (tokens.look(peek::kAdjacent) != tok::kName) parser.fail(1256, 7, kFile);
  const TokenText word = tokens.text();
  tokens.expect(attr::Mnemonic);
  if (textEqualsUpper(word, "S") || textEqualsUpper(word, "SERIAL")) {
    // OR keeps the low bits that parseTstartArgument stored from parseRestartVariables; for
    // example, a form of 2 becomes 0x102.
    argument->setForm(argument->form() | 0x100);
    return true;
  }
  // Any other word fails at the same site, 1256, as a missing name; a missing "=" fails at 1244.
  if (!textEqualsUpper(word, "T") && !textEqualsUpper(word, "TRANSACTIONID")) parser.fail(1256, 7, kFile);
  if (tokens.look(peek::kAdjacent) != tok::kEquals) parser.fail(1244, 7, kFile);
  tokens.expect(attr::Operator);
  argument->add(parser.parseExpression(peek::kAdjacent));
  return true;
}

}  // namespace

namespace grammar {

// Reads start[:increment[:limit]]. The first expression uses the caller's mode, the rest are
// adjacent. The loop stops after two colons, so "1:2:10" gives ArgFOR three children and any third
// colon is left to the caller.
ParseNode* parseForRange(Parser& parser, std::uint32_t mode) {
  Node* range = makeNode(node::ArgFOR, {parser.parseExpression(mode)});
  for (int i = 0; i < 2 && parser.tokens().look(peek::kAdjacent) == tok::kColon; ++i) {
    parser.tokens().expect(attr::Delimiter);
    range->add(parser.parseExpression(peek::kAdjacent));
  }
  return range;
}

ParseNode* parseSetArgument(Parser& parser, std::uint32_t mode) {
  TokenStream& tokens = parser.tokens();
  Node* argument = makeNode(node::ArgSET);
  const std::int32_t k = tokens.look(mode);
  // The list form needs both tests: a "(" seen through mode, and a scanner tokenKind other than
  // kLParen. Otherwise the argument goes down the single-target path.
  if (k == tok::kLParen && parser.scanner().tokenKind() != tok::kLParen) {
    tokens.expect(attr::Delimiter);
    // Comma-separated targets, each read adjacent. For example, "(A,B(1))=0" gives children A and
    // B(1), then the value 0.
    for (;;) {
      argument->add(setTarget(parser, peek::kAdjacent));
      if (tokens.look(peek::kAdjacent) != tok::kComma) break;
      tokens.expect(attr::Delimiter);
    }
    // A list not closed by ")" fails at site 1044.
    if (tokens.look(peek::kAdjacent) != tok::kRParen) parser.fail(1044, 10, kFile);
    tokens.expect(attr::Delimiter);
  } else {
    // Recorded before setTarget consumes the "@".
    const bool indirect = k == tok::kAt;
    argument->add(setTarget(parser, mode));
    // An indirect target with no "=" after it ends the argument. The node then has one child and
    // form stays 0.
    if (indirect && tokens.look(peek::kAdjacent) != tok::kEquals) return argument;
  }
  expectEquals(parser, 1093);
  argument->add(parser.parseExpression(peek::kAdjacent));
  // Form 1 marks an argument that carries a value as its last child; only the early indirect
  // return leaves 0.
  argument->setForm(1);
  return argument;
}

ParseNode* parseKillArgument(Parser& parser, std::uint32_t mode) {
  TokenStream& tokens = parser.tokens();
  const std::int32_t k = tokens.look(mode);
  // "(" starts an exclusive kill of named locals.
  if (k == tok::kLParen) return exclusiveNames(parser, node::ArgKILLexcl, 818);
  // Each of these tokens begins a variable reference. It is read by the SET target rules and
  // wrapped as ArgKILLglvn.
  switch (k) {
    case tok::kName:
    case tok::kPercent:
    case tok::kCaret:
    case tok::kAt:
    case tok::kDollar3:
    case tok::kDotDot:
    case tok::kHashHash:
      return makeNode(node::ArgKILLglvn, {parseSetTarget(parser, mode)});
    case tok::kDollar: {
      // "$" must be followed by a name and then "(", so only a function call passes. These two
      // checks fail at sites 850 and 873.
      if (parser.scanner().tokenKind() != tok::kName) parser.fail(850, 15, kFile);
      if (parser.scanner().nextKind() != tok::kLParen) parser.fail(873, 11, kFile);
      ParseNode* call = parseDollarElement(parser, mode, 0);
      // Of all "$" functions, only the one whose code equals kZObjValCode may be killed; any other
      // fails at 867.
      if (static_cast<const Node*>(call)->code() != kZObjValCode) parser.fail(867, 15, kFile);
      return makeNode(node::ArgKILLglvn, {call});
    }
    default:
      // Any other first token fails at site 880.
      parser.fail(880, 15, kFile);
  }
}

ParseNode* parseNewArgument(Parser& parser, std::uint32_t mode) {
  TokenStream& tokens = parser.tokens();
  const std::int32_t k = tokens.look(mode);
  if (k == tok::kLParen) return exclusiveNames(parser, node::ArgNEWexcl, 932);
  if (k == tok::kDollar) {
    ParseNode* variable = parser.parseElement(mode);
    const int code = static_cast<const Node*>(variable)->code();
    // A "$" argument must be a special variable, and its code must be one of the three listed;
    // anything else fails at 951.
    if (static_cast<const Node*>(variable)->refClass() != kSpecialVariable ||
        (code != 173 && code != 174 && code != 206))
      parser.fail(951, 11, kFile);
    return makeNode(node::ArgNEWsvn, {variable});
  }
  if (k == tok::kDollar3) {
    // The "$$$" form is allowed only when parser.mac() holds; otherwise it fails at 960.
    if (!parser.mac()) parser.fail(960, 3, kFile);
    return makeNode(node::ArgNEWsvn, {parser.parseDollar(mode)});
  }
  // The indirection node is returned as it stands, with no ArgNEW wrapper.
  if (k == tok::kAt) return parser.parseIndirection(mode);
  // A plain local name is consumed by parseLocalName, and the caller receives nullptr.
  parseLocalName(parser, mode);
  return nullptr;
}

ParseNode* parseMergeArgument(Parser& parser, std::uint32_t mode) {
  ParseNode* target = parseAnyVariable(parser, mode, false);
  expectEquals(parser, 908);
  // Children are the target, then the source. The source is read adjacent after the "=".
  return makeNode(node::ArgMERGE, {target, parseAnyVariable(parser, peek::kAdjacent, false)});
}

ParseNode* parseTstartArgument(Parser& parser, std::uint32_t mode) {
  TokenStream& tokens = parser.tokens();
  Node* argument = makeNode(node::ArgTSTART);
  // The restart element is added before parsing, so it is always the first child even when it
  // collects nothing.
  Node* restart = makeNode(node::ExprElement);
  argument->add(restart);
  // When the result is zero, the colon would be the first token, so it is looked for with the
  // caller's mode. Otherwise it must follow adjacently.
  argument->setForm(static_cast<std::uint32_t>(parseRestartVariables(parser, mode, restart)));
  if (tokens.look(argument->form() ? peek::kAdjacent : mode) != tok::kColon) return argument;
  tokens.expect(attr::Delimiter);
  // Without "(" exactly one keyword follows. With "(" a comma list follows; for example,
  // ":(SERIAL,T=X)" sets 0x100 and adds X.
  if (tokens.look(peek::kAdjacent) != tok::kLParen) {
    tstartKeyword(parser, argument);
    return argument;
  }
  tokens.expect(attr::Delimiter);
  for (;;) {
    tstartKeyword(parser, argument);
    const std::int32_t k = tokens.look(peek::kAdjacent);
    if (k == tok::kRParen) break;
    // Anything but "," or ")" after a keyword fails at site 1281.
    if (k != tok::kComma) parser.fail(1281, 10, kFile);
    tokens.expect(attr::Delimiter);
  }
  tokens.expect(attr::Delimiter);
  return argument;
}

ParseNode* parseViewArgument(Parser& parser, std::uint32_t mode) {
  Node* argument = makeNode(node::ArgVIEW, {parser.parseExpression(mode)});
  // Up to three colon parts follow the first expression, and empty ones are dropped. For example,
  // "1::3" gives children 1 and 3, because the middle colonPart returns nullptr.
  for (int i = 0; i < 3 && parser.tokens().look(peek::kAdjacent) == tok::kColon; ++i)
    argument->add(colonPart(parser));
  return argument;
}

ParseNode* parseXecuteArgument(Parser& parser, std::uint32_t mode) {
  Node* argument = makeNode(node::ArgXECUTE, {parser.parseExpression(mode)});
  // An optional ":" postconditional, so the node has one or two children.
  if (parser.tokens().look(peek::kAdjacent) == tok::kColon) {
    parser.tokens().expect(attr::Delimiter);
    argument->add(parser.parseExpression(peek::kAdjacent));
  }
  return argument;
}

}  // namespace grammar

ParseNode* Parser::parseArgument(std::int32_t id, std::uint32_t mode) {
  using namespace grammar;
  // Checked first, so the commands listed there never reach the switch.
  if (const int kind = singleExpressionKind(id)) return makeNode(kind, {parseExpression(mode)});
  switch (id) {
    case kDo:
      return parseDoArgument(*this, mode, false);
    case kGoto:
      return parseDoArgument(*this, mode, true);
    case kJob:
      return parseJobArgument(*this, mode);
    case kKill:
      return parseKillArgument(*this, mode);
    case kLock:
      return parseLockArgument(*this, mode);
    case kMerge:
      return parseMergeArgument(*this, mode);
    case kNew:
      return parseNewArgument(*this, mode);
    case kOpen:
      return parseOpenArgument(*this, mode);
    case kClose:
      return parseCloseArgument(*this, mode);
    case kUse:
      return parseUseArgument(*this, mode, node::ArgUSE);
    case kZUse:
      return parseUseArgument(*this, mode, node::ArgZUSE);
    case kRead:
      return parseReadArgument(*this, mode);
    case kWrite:
      return parseWriteArgument(*this, mode);
    case kZWrite:
      return parseZwriteArgument(*this, mode);
    case kSet:
      return parseSetArgument(*this, mode);
    case kTStart:
      return parseTstartArgument(*this, mode);
    case kView:
      return parseViewArgument(*this, mode);
    case kXecute:
      return parseXecuteArgument(*this, mode);
    case kZAllocate:
      return parseZallocateArgument(*this, mode);
    case kZDeallocate:
      return parseZdeallocateArgument(*this, mode);
    case kZBreak:
      return parseZbreakArgument(*this, mode);
    case kZInsert:
      return parseZinsertArgument(*this, mode);
    case kZKill:
      return parseZkillArgument(*this, mode);
    case kZLoad:
      return parseRoutineNameArgument(*this, mode, node::ArgZLOAD);
    case kZSave:
      return parseRoutineNameArgument(*this, mode, node::ArgZSAVE);
    case kPrint:
    // PRINT and ZPRINT share one grammar, and both produce ArgZPRINT nodes.
    case kZPrint:
      return parseLineRefArgument(*this, mode, node::ArgZPRINT);
    case kZRemove:
      return parseLineRefArgument(*this, mode, node::ArgZREMOVE);
    case kZObjClose:
      return parseZobjcloseArgument(*this, mode);
    case kZOmsPack:
      return parseZomspackArgument(*this, mode);
    default:
      // Any id not listed, BREAK included, yields the bare expression with no argument node around
      // it.
      return parseExpression(mode);  // BREAK
  }
}

}  // namespace kesto::zentrel
