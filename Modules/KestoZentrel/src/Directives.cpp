// Preprocessor directives of macro routines: "#" and a directive name, then what that
// directive takes; the preprocessor comment; "##SQL(" and "##FUNCTION(" as commands.
#include "Grammar.h"
#include "Keywords.h"
#include "Parser.h"
#include "RoutineExtensions.h"

namespace kesto::zentrel {

void parseFunctionReference(Parser& parser);                                           // Macros.cpp
void parseEmbeddedSql(Parser& parser, std::int32_t siteOpen, std::int32_t siteClose);  // Embedded.cpp

namespace {

// The source-unit tag passed with every fail() in this file, so each error names its throw site.
constexpr const char* kFile = "cmpParsePreproc";

// A directive line has no command gaps: every blank is plain white space.
constexpr std::uint32_t kSpaced = peek::kArgument;

// parseDirective compares the directive keyword table's ids with these numbers, so they must stay
// in step with that table.
enum Directive : std::int32_t {
  kClass = 0,
  kClassContext = 1,
  kClassMethod = 2,
  kDefine = 3,
  kDef1Arg = 4,
  kElse = 5,
  kElseIf = 6,
  kEmbed = 7,
  kEndClass = 8,
  kEndClassContext = 9,
  kEndClassMethod = 10,
  kEndIf = 11,
  kEndModule = 12,
  kExecute = 13,
  kIf = 14,
  kIfDef = 15,
  kIfNDef = 16,
  kImport = 17,
  kInclude = 18,
  kLibrary = 19,
  kModule = 20,
  kNoShow = 21,
  kShow = 22,
  kSqlCompile = 23,
  kUndef = 24,
};

// Takes every token up to the line end, strings as String and all else as Normal, so trailing text
// is coloured instead of failing.
void restOfLine(Parser& parser) {
  TokenStream& t = parser.tokens();
  for (std::int32_t k; (k = t.look(kSpaced)) != tok::kEndOfLine;)
    t.expect(k == tok::kString ? attr::String : attr::Normal);
}

// A name may start with a percent token as well as a plain name token.
bool isName(std::int32_t k) { return k == tok::kName || k == tok::kPercent; }

// An empty list is allowed, but each comma must be followed by a name, else error 10. Names may be
// dotted.
void nameList(Parser& parser) {
  TokenStream& t = parser.tokens();
  if (!isName(t.look(kSpaced | peek::kDotted))) return;
  t.expect(attr::Name);
  while (t.look(peek::kAdjacent) == tok::kComma) {
    t.expect(attr::Delimiter);
    if (!isName(t.look(kSpaced | peek::kDotted))) parser.fail(10, 15, kFile);
    t.expect(attr::Name);
  }
}

// The extra peek flags let the name take underscores (#ifdef, #ifndef, #undef) or dots (#embed,
// #include), depending on the directive.
void optionalName(Parser& parser, std::uint32_t extra) {
  if (isName(parser.tokens().look(kSpaced | extra))) parser.tokens().expect(attr::Name);
}

// ..name, or name followed by ".name" and at most one ":name" step.
void classContext(Parser& parser) {
  TokenStream& t = parser.tokens();
  const std::int32_t first = t.look(kSpaced);
  if (first == tok::kDotDot) {
    // The ".." token is coloured as part of the name, and a name must follow it right away.
    t.expect(attr::Name);
    if (!isName(t.look(peek::kAdjacent))) parser.fail(20, 15, kFile);
    t.expect(attr::Name);
    return;
  }
  if (!isName(first)) parser.fail(21, 15, kFile);
  t.expect(attr::Name);
  bool colon = false;
  for (std::int32_t k; (k = t.look(peek::kAdjacent)) == tok::kDot || k == tok::kColon;) {
    if (k == tok::kColon) {
      // A second colon fails with 22. For example "a.b:c.d" passes, but "a:b:c" fails on the
      // second ":".
      if (colon) parser.fail(22, 1, kFile);
      colon = true;
    }
    t.expect(attr::Name);
    if (!isName(t.look(peek::kAdjacent))) parser.fail(23, 15, kFile);
    t.expect(attr::Name);
  }
}

// Accepts exactly "SELECT = mode", with the mode one of the six names in kModes. Both words
// compare without case.
void sqlCompile(Parser& parser) {
  TokenStream& t = parser.tokens();
  if (t.look(kSpaced) != tok::kName) parser.fail(30, 15, kFile);
  if (!textEqualsUpper(t.text(), "SELECT")) parser.fail(31, 11, kFile);
  t.expect(attr::Mnemonic);
  if (t.look(kSpaced) != tok::kEquals) parser.fail(32, 11, kFile);
  t.expect(attr::Operator);
  if (t.look(kSpaced) != tok::kName) parser.fail(33, 15, kFile);
  static constexpr const char* kModes[] = {"ODBC", "TEXT", "INTEXT", "LOGICAL", "DISPLAY", "RUNTIME"};
  bool known = false;
  for (const char* mode : kModes) known = known || textEqualsUpper(t.text(), mode);
  if (!known) parser.fail(34, 11, kFile);
  t.expect(attr::Mnemonic);
}

// The body of a definition: everything to the end of the line, and the next line too
// while a line ends in "##continue".
void macroBody(Parser& parser) {
  TokenStream& t = parser.tokens();
  for (;;) {
    bool continued = false;
    for (std::int32_t k; (k = t.look(peek::kCommand)) != tok::kEndOfLine;) {
      if (k == tok::kString) {
        t.expect(attr::String);
        continue;
      }
      // Every token that is not a string is coloured PreprocessorFunction, including "##" and the
      // word after it.
      t.expect(attr::PreprocessorFunction);
      if (k != tok::kHashHash || t.look(peek::kAdjacent) != tok::kName ||
          !textEqualsUpper(t.text(), "CONTINUE"))
        continue;
      t.expect(attr::PreprocessorFunction);
      // "##continue" must be the last thing on its line; anything after it fails with 40.
      if (t.look(peek::kCommand) != tok::kEndOfLine) parser.fail(40, 11, kFile);
      continued = true;
    }
    // Stops at a line without "##continue", or when nextLine() finds no further line.
    if (!continued || !t.nextLine()) return;
  }
}

// minimum and maximum bound the parameter count: #define takes 0 to 255 parameters, and #def1arg
// takes exactly 1.
void macroDefinition(Parser& parser, std::int32_t minimum, std::int32_t maximum) {
  TokenStream& t = parser.tokens();
  if (!isName(t.look(kSpaced | peek::kUnderscore))) parser.fail(50, 15, kFile);
  t.expect(attr::Name);
  if (t.look(peek::kAdjacent) == tok::kLParen) {
    // The checkpoint is taken before "(", so a wrong count is reported back at the open
    // parenthesis.
    ParserCheckPoint checkpoint(parser);
    checkpoint.save();
    t.expect(attr::Delimiter);
    std::int32_t count = 0;
    if (t.look(peek::kAdjacent) != tok::kRParen) {
      for (;;) {
        if (!isName(t.look(peek::kAdjacent))) parser.fail(51, 3, kFile);
        t.expect(attr::Name);
        ++count;
        if (t.look(peek::kAdjacent) != tok::kComma) break;
        t.expect(attr::Delimiter);
      }
    }
    if (t.look(peek::kAdjacent) != tok::kRParen) parser.fail(52, 3, kFile);
    t.expect(attr::Delimiter);
    // For example "#def1arg X(a,b)" counts 2, which is more than 1, so the scanner goes back to
    // "(" and fails with 53.
    if (count < minimum || count > maximum) {
      checkpoint.restore();
      parser.fail(53, 16, kFile);
    }
  }
  macroBody(parser);
}

// The commands after #execute, each under its own recovery.
void commands(Parser& parser) {
  // Each command is tried on its own. A parse error skips only that command, and the loop goes on
  // with the next one on the line.
  TokenStream& t = parser.tokens();
  std::int32_t lastLine = -1, lastOffset = -1;
  for (bool first = true; t.look(peek::kCommand) != tok::kEndOfLine; first = false) {
    // If no token was consumed since the last pass, the loop stops with error 60 instead of
    // spinning forever.
    if (t.tokenLine() == lastLine && t.tokenOffset() == lastOffset) parser.fail(60, 3, kFile);
    lastLine = t.tokenLine();
    lastOffset = t.tokenOffset();
    try {
      // first is true only for the first command after #execute.
      parser.parseCommand(first);
    } catch (const CZTLParseException&) {
      t.skipCommand();
    }
  }
}

}  // namespace

// The directive name must follow "#" directly; a name that is not in the table fails with 2.
void parseDirective(Parser& parser) {
  TokenStream& t = parser.tokens();
  t.expect(attr::PreprocessorCommand);  // "#"
  if (t.look(peek::kAdjacent) != tok::kName) parser.fail(1, 11, kFile);
  const std::int32_t id = directiveKeywords().lookup(t.text().view());
  if (id >= kKeywordUnknown) parser.fail(2, 11, kFile);
  t.expect(attr::PreprocessorCommand);
  switch (id) {
    case kClass:
    case kClassMethod:
    case kEndClass:
    case kEndClassMethod:
    case kImport:
      nameList(parser);
      break;
    case kClassContext:
      classContext(parser);
      break;
    case kDefine:
      // These cases return, because their own routines consume what follows; the other cases fall
      // through to restOfLine.
      return macroDefinition(parser, 0, 255);
    case kDef1Arg:
      return macroDefinition(parser, 1, 1);
    case kIf:
    case kElseIf:
      parser.parseExpression(kSpaced);
      break;
    case kIfDef:
    case kIfNDef:
    case kUndef:
      optionalName(parser, peek::kUnderscore);
      break;
    case kEmbed:
    case kInclude:
      optionalName(parser, peek::kDotted);
      break;
    case kLibrary:
      optionalName(parser, 0);
      if (t.look(kSpaced) == tok::kDigits) t.expect(attr::Number);
      break;
    case kExecute:
      return commands(parser);
    case kSqlCompile:
      return sqlCompile(parser);
    default:  // ELSE, ENDCLASSCONTEXT, ENDIF, ENDMODULE, MODULE, NOSHOW, SHOW
      break;
  }
  restOfLine(parser);
}

void parsePreprocessorComment(Parser& parser) {
  // Everything after "#;" to the end of the line is comment.
  parser.tokens().expect(attr::Comment);  // "#;"
  parser.tokens().commentRest();
}

// Only "##SQL" and "##FUNCTION" are accepted. Any other word fails with 602 under the line
// parser's tag.
void parseHashCommand(Parser& parser) {
  TokenStream& t = parser.tokens();
  t.expect(attr::Keep);  // "##"
  if (t.look(peek::kAdjacent) != tok::kName) parser.fail(602, 3, "cmpParseLine");
  if (textEqualsUpper(t.text(), "SQL")) {
    t.expect(attr::Sql);
    // 564 and 578 are the error numbers reported for a missing "(" and a missing ")".
    return parseEmbeddedSql(parser, 564, 578);
  }
  if (!textEqualsUpper(t.text(), "FUNCTION")) parser.fail(602, 3, "cmpParseLine");
  t.expect(attr::Name);
  if (t.look(peek::kAdjacent) != tok::kLParen) parser.fail(593, 3, "cmpParseLine");
  parseFunctionReference(parser);
}

}  // namespace kesto::zentrel
