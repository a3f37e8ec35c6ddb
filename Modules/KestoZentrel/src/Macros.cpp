// Macro references ("$$$name" with optional arguments) and the "##" functions of
// expressions: ##class, ##this, ##function, ##lit, ##beginlit ... ##endlit, ##stripq and
// ##unique.
#include "Grammar.h"
#include "Keywords.h"
#include "Parser.h"
#include "RoutineExtensions.h"

#include <kestocom/ComponentInterfaces.h>

namespace kesto::zentrel {

// Declared here so that parsePreprocessorFunction can reach it.
void parseFunctionReference(Parser& parser);

namespace {

// This is the source name that parser.fail and CQNComException receive along with the site number.
constexpr const char* kFile = "cmpParsePreproc";

// Node kinds of this grammar.
enum : int {
  // These node kinds are the values passed to makeNode by this grammar.
  kMacroVar = 4,
  kMacroFunc = 5,
  kLitFunc = 6,
  kFuncFunc = 7,
  kStripqFunc = 9,
  kUniqueFunc = 11,
  kClassObject = 13,
  kClassCast = 14,
  kThisObject = 15,
};

// Each value is the id that pseudoFunctionKeywords answers for that name.
enum Pseudo : std::int32_t {
  kBeginLit = 0,
  kClass = 1,
  kEndLit = 2,
  kFunction = 3,
  kLit = 4,
  kStripq = 5,
  kThis = 6,
  kUnique = 7
};

// Everything between two adjacent tokens of one argument, blanks included.
constexpr std::uint32_t kInside = peek::kLineStart | peek::kBlank | peek::kAcross;

// A "%" token is accepted wherever a name is.
bool isName(std::int32_t k) { return k == tok::kName || k == tok::kPercent; }

// If the next adjacent token is not `kind`, the parse fails with `site` and `error` (11 by
// default); otherwise the token is consumed and coloured as a delimiter.
void expectDelimiter(Parser& parser, std::int32_t kind, std::int32_t site, std::int32_t error = 11) {
  if (parser.tokens().look(peek::kAdjacent) != kind) parser.fail(site, error, kFile);
  parser.tokens().expect(attr::Delimiter);
}

// The macro's argument text read token by token, when it is no list of expressions.
void rawArguments(Parser& parser) {
  Scanner& scanner = parser.scanner();
  // RawMode switches the source object into raw mode and reloads the scanner. A failure code from
  // BeginRaw becomes CQNComException only after the reload. The destructor ends raw mode and
  // reloads again.
  struct RawMode {
    Scanner& scanner;
    explicit RawMode(Scanner& s) : scanner(s) {
      const HRESULT hr = scanner.object()->BeginRaw();
      scanner.reload();
      if (FAILED(hr)) throw CQNComException(hr, 46, kFile);
    }
    ~RawMode() {
      scanner.object()->EndRaw();
      scanner.reload();
    }
  } raw(scanner);
  // The first token read is the "(", so depth becomes 1 and the loop ends once its matching ")" is
  // consumed. For example, "(a(b))" runs the depth through 1, 2, 1 and 0.
  int depth = 0;
  do {
    const std::uint32_t k = scanner.tokenKind();
    // Reaching the end of the line before the closing ")" fails at site 70 with error 3.
    if (k == tok::kEndOfLine) parser.fail(70, 3, kFile);
    scanner.tokenBegin();
    scanner.advance();
    if (k == tok::kLParen)
      ++depth;
    else if (k == tok::kRParen)
      --depth;
    scanner.colourToken(k == tok::kLParen || k == tok::kRParen ? attr::Delimiter : attr::Macro);
  } while (depth > 0);
}

// "(" arguments ")": expressions, ".digits" numbers and ".name" references; false when
// the text is no such list.
bool argumentList(Parser& parser) {
  TokenStream& t = parser.tokens();
  try {
    t.expect(attr::Delimiter);  // "("
    // "()" is an empty argument list.
    if (t.look(peek::kAdjacent) == tok::kRParen) return t.expect(attr::Delimiter), true;
    for (;;) {
      // A "." not followed by digits starts a by-reference name; ".5" is read as a number
      // expression instead.
      if (t.look(peek::kAdjacent) == tok::kDot && parser.scanner().tokenKind() != tok::kDigits) {
        t.expect(attr::Operator);
        parser.parseVariable(peek::kAdjacent);
      } else {
        parser.parseExpression(peek::kAdjacent);
      }
      const std::int32_t k = t.look(peek::kAdjacent);
      if (k == tok::kRParen) return t.expect(attr::Delimiter), true;
      // Anything other than "," or ")" after an argument means the text is no list, and the caller
      // rewinds.
      if (k != tok::kComma) return false;
      t.expect(attr::Delimiter);
    }
  } catch (const CZTLParseException&) {
    // Parse errors inside the list also answer false rather than propagate.
    return false;
  }
}

// "." member steps after an object: properties, and methods with their arguments.
ParseNode* memberChain(Parser& parser, ParseNode* object) {
  TokenStream& t = parser.tokens();
  while (t.look(peek::kAdjacent) == tok::kDot) {
    t.expect(attr::ObjectDot);
    // A dot must be followed by a name, or the parse fails at site 80.
    if (!isName(t.look(peek::kAdjacent))) parser.fail(80, 11, kFile);
    // A "(" right after the name makes the step a method call with arguments; otherwise the step
    // is a property.
    const bool call = parser.scanner().tokenKind() == tok::kLParen;
    t.expect(call ? attr::ObjectMethod : attr::ObjectAttribute);
    if (call) parser.parseActualParameters();
    // Each step wraps the node built so far, so a.b.c nests from the left.
    object = makeNode(call ? node::VarMethodOrMDP : node::VarObject, {object}, 0, call ? 13 : 8);
  }
  return object;
}

// Tokens up to the ")" matching an opening one already read: strings, nested parentheses
// and plain text.
void balancedText(Parser& parser) {
  TokenStream& t = parser.tokens();
  // Depth starts at 1 because the opening "(" has already been read; kInside lets blanks inside
  // the text be read as tokens.
  for (int depth = 1; depth > 0;) {
    const std::int32_t k = t.look(kInside);
    if (k == tok::kEndOfLine) parser.fail(90, 11, kFile);
    if (k == tok::kLParen) ++depth;
    if (k == tok::kRParen) --depth;
    t.expect(k == tok::kString                        ? attr::String
             : k == tok::kLParen || k == tok::kRParen ? attr::Delimiter
                                                      : attr::Normal);
  }
}

void beginLit(Parser& parser) {
  TokenStream& t = parser.tokens();
  for (;;) {
    const std::int32_t k = t.look(kInside);
    // The literal must close on the same line: reaching the end of the line fails at site 100 with
    // error 3.
    if (k == tok::kEndOfLine) parser.fail(100, 3, kFile);
    if (k != tok::kHashHash) {
      t.expect(attr::Normal);
      continue;
    }
    t.expect(attr::PreprocessorFunction);
    // A "##" followed by any name other than ENDLIT is only coloured, and the scan goes on.
    if (t.look(peek::kAdjacent) == tok::kName && textEqualsUpper(t.text(), "ENDLIT")) {
      t.expect(attr::PreprocessorFunction);
      return;
    }
  }
}

// ##class( part.part... ): names, macro references or "=" name, all adjacent.
void className(Parser& parser) {
  TokenStream& t = parser.tokens();
  expectDelimiter(parser, tok::kLParen, 110);
  for (;;) {
    const std::int32_t k = t.look(peek::kAdjacent);
    if (isName(k)) {
      t.expect(attr::ObjectName);
    } else if (k == tok::kDollar3) {
      t.expect(attr::Macro);
      parseMacroReference(parser);
    } else if (k == tok::kEquals) {
      t.expect(attr::ObjectName);
      if (!isName(t.look(peek::kAdjacent))) parser.fail(111, 11, kFile);
      t.expect(attr::ObjectName);
    } else {
      parser.fail(112, 11, kFile);
    }
    // Parts are joined by dots, and the first part not followed by "." ends the name.
    if (t.look(peek::kAdjacent) != tok::kDot) break;
    t.expect(attr::Delimiter);
  }
  // A missing ")" is reported with error 10, not the default 11.
  expectDelimiter(parser, tok::kRParen, 113, 10);
}

}  // namespace

ParseNode* parseMacroReference(Parser& parser) {
  TokenStream& t = parser.tokens();
  // The name must follow the "$$$" directly; the caller has already consumed the "$$$".
  if (t.look(peek::kAdjacent) != tok::kName) parser.fail(1, 11, kFile);
  t.expect(attr::Macro);
  // Without an adjacent "(" the reference is a macro variable, with no arguments.
  if (t.look(peek::kAdjacent) != tok::kLParen) return makeNode(kMacroVar);
  NestingGuard guard(parser);
  // The text is first tried as a list of expressions. On failure the tokens are rewound to the "("
  // and read again as raw text.
  ParserCheckPoint checkpoint(parser);
  checkpoint.save();
  if (!argumentList(parser)) {
    checkpoint.restore();
    rawArguments(parser);
  }
  return makeNode(kMacroFunc);
}

// "(" "$$" label reference [actual parameters] ")": the function of ##function.
void parseFunctionReference(Parser& parser) {
  TokenStream& t = parser.tokens();
  expectDelimiter(parser, tok::kLParen, 120);
  // The function must start with "$$" followed by an entry reference; sites 121 and 122 report
  // either one missing.
  if (t.look(peek::kAdjacent) != tok::kDollar2) parser.fail(121, 11, kFile);
  t.expect(attr::ExtrinsicFunction);
  if (!parser.parseEntryReference(peek::kAdjacent)) parser.fail(122, 11, kFile);
  // Actual parameters are optional.
  if (t.look(peek::kAdjacent) == tok::kLParen) parser.parseActualParameters();
  expectDelimiter(parser, tok::kRParen, 123);
}

ParseNode* parsePreprocessorFunction(Parser& parser, bool castAllowed, bool chainRequired) {
  TokenStream& t = parser.tokens();
  if (t.look(peek::kAdjacent) != tok::kName) parser.fail(130, 11, kFile);
  const std::int32_t id = pseudoFunctionKeywords().lookup(t.text().view());
  // Ids at or above kKeywordUnknown are rejected, and so is ENDLIT, which only closes ##beginlit.
  if (id >= kKeywordUnknown || id == kEndLit) parser.fail(131, 11, kFile);
  // Outside MAC source only ##class and ##this are allowed.
  if (id != kClass && id != kThis && !parser.mac()) parser.fail(132, 11, kFile);
  NestingGuard guard(parser);
  switch (id) {
    case kClass: {
      t.expect(attr::ObjectClass);
      className(parser);
      // When "##class(...)" is followed by ".", it starts a member chain; otherwise it casts the
      // next element, which the caller must allow through castAllowed.
      if (t.look(peek::kAdjacent) == tok::kDot)
        return makeNode(kClassObject, {memberChain(parser, nullptr)}, 0, 13);
      if (!castAllowed) parser.fail(133, 11, kFile);
      return makeNode(kClassCast, {parser.parseElement(peek::kAdjacent)});
    }
    case kThis: {
      t.expect(attr::ObjectThis);
      if (t.look(peek::kAdjacent) == tok::kDot)
        return makeNode(kThisObject, {memberChain(parser, nullptr)}, 0, 13);
      // ##this on its own is refused when the caller requires a member chain.
      if (chainRequired) parser.fail(134, 11, kFile);
      return makeNode(kThisObject);
    }
    case kBeginLit:
      t.expect(attr::PreprocessorFunction);
      beginLit(parser);
      return makeNode(kLitFunc);
    case kFunction:
      t.expect(attr::PreprocessorFunction);
      parseFunctionReference(parser);
      return makeNode(kFuncFunc);
    case kLit:
    case kStripq:
      t.expect(attr::PreprocessorFunction);
      expectDelimiter(parser, tok::kLParen, 140);
      balancedText(parser);
      // ##lit and ##stripq share the same balanced-text reading; only the node kind differs.
      return makeNode(id == kLit ? kLitFunc : kStripqFunc);
    default: {  // UNIQUE
      t.expect(attr::PreprocessorFunction);
      expectDelimiter(parser, tok::kLParen, 150);
      // The single argument must be the name NEW or OLD, matched through textEqualsUpper.
      if (t.look(peek::kAdjacent) != tok::kName ||
          !(textEqualsUpper(t.text(), "NEW") || textEqualsUpper(t.text(), "OLD")))
        parser.fail(151, 11, kFile);
      t.expect(attr::Name);
      expectDelimiter(parser, tok::kRParen, 152);
      return makeNode(kUniqueFunc);
    }
  }
}

}  // namespace kesto::zentrel
