// One source line: label and routine header, dot level, and the commands, each under its
// own error recovery.
#include "BlockContexts.h"
#include "Keywords.h"
#include "Parser.h"
#include "RoutineExtensions.h"

namespace kesto::zentrel {
namespace {

// Passed as the last argument of every fail call in this file.
constexpr const char* kFile = "cmpParseLine";
// A bit of options_ that must be set for "[...]" public lists and for the PUBLIC and PRIVATE words
// in a label header.
constexpr std::uint32_t kOptionRoutineBodies = 2;

}  // namespace

// Parses one line and returns the result of nextLine or skipLine. Both out-parameters may be null.
// A command that fails skips only itself; a failure anywhere else skips the rest of the line and
// reports that it does not end inside a construct.
bool Parser::parseLine(bool* beganInside, bool* endsInside) {
  try {
    // If a token is already held, the start state comes from the token stream (1 in its normal
    // state, else 0); otherwise it comes from the scanner's position state.
    const std::uint32_t startState =
        tokens_.held() ? (tokens_.normalState() ? 1u : 0u) : scanner_.positionState();
    if (beganInside) *beganInside = startState != 1;
    const std::int32_t first = tokens_.look(peek::kAdjacent);
    // A label header is read only on a non-empty line when the start state is 1 and the scanner is
    // not in state 2. Line-start tokens other than names and digits are let through to the command
    // loop, and any others fail.
    if (first != tok::kEndOfLine && scanner_.positionState() != 2 && startState == 1) {
      switch (first) {
        case tok::kName:
        case tok::kPercent:
        case tok::kDigits:
          parseLabelHeader();
          break;
        case tok::kDollar3:
        case tok::kRBrace:
        case tok::kHash:
        case tok::kHashHash:
        case tok::kHashSemicolon:
          break;
        default:
          fail(84, 3, kFile);
      }
    }
    // Each dot token adds the length of its text, so a "..." token raises the level by 3.
    dotLevel_ = 0;
    for (;;) {
      const std::int32_t k = tokens_.look(peek::kRestricted);
      if (k != tok::kDot && k != tok::kDotDot && k != tok::kDotDotDot) break;
      dotLevel_ += static_cast<std::int32_t>(tokens_.text().size());
      tokens_.expect(attr::Dots);
    }
    // The position of the last command's first token, used to spot a step that consumed nothing.
    std::int32_t lastLine = -1, lastOffset = -1;
    for (bool firstCommand = true;; firstCommand = false) {
      const std::uint32_t mode = restricted() ? peek::kCommandRestricted : peek::kCommand;
      if (tokens_.look(mode) == tok::kEndOfLine) break;
      // A step that read nothing would repeat for ever: give up the line instead.
      if (tokens_.tokenLine() == lastLine && tokens_.tokenOffset() == lastOffset) {
        if (endsInside) *endsInside = false;
        return tokens_.skipLine();
      }
      lastLine = tokens_.tokenLine();
      lastOffset = tokens_.tokenOffset();
      // Nothing refers to a command's nodes once it is read: a line of many commands
      // takes no more than its largest.
      LineNodes* nodes = currentSlots.lineNodes;
      // The mark is taken before the command and rewound after it, whether the command parsed or
      // failed, so node memory is given back after every command.
      const LineNodes::Mark mark = nodes ? nodes->mark() : LineNodes::Mark{};
      try {
        parseCommand(firstCommand);
      } catch (const CZTLParseException&) {
        tokens_.skipCommand();
      }
      if (nodes) nodes->rewind(mark);
    }
    // After the loop the next token has to be the end of the line. If it is not, fail's exception
    // reaches the outer handler, which skips the line.
    tokens_.peek(peek::kCommand);
    if (tokens_.kind() != tok::kEndOfLine) fail(108, 3, kFile);
    endOfLineContexts();
    const bool more = tokens_.nextLine();
    // A block comment still open is held in the next line's state; any other construct not.
    if (endsInside) {
      const std::uint32_t state = scanner_.positionState();
      *endsInside = more && state != 1 && state != 2;
    }
    return more;
  } catch (const CZTLParseException&) {
    if (endsInside) *endsInside = false;
    return tokens_.skipLine();
  }
}

// A block context still open when the routine ends is an error.
void Parser::endOfRoutineCheck() {
  if (!contexts_.empty()) fail(405, 3, kFile);
}

// Reads a label, an optional formal list, an optional "[names]" public list, an optional PUBLIC or
// PRIVATE word and an optional "{". A public list or the word needs the option bit and a formal
// list, and once either is given a "{" must follow. For example, "lab(a) [x,y] {" opens a routine
// body, while "lab(a) PUBLIC" with no "{" fails.
void Parser::parseLabelHeader() {
  if (!parseLabel(nullptr)) fail(179, 3, kFile);
  bool formals = false, publicList = false;
  if (tokens_.look(peek::kAdjacent) == tok::kLParen) {
    parseFormalList();
    formals = true;
  }
  if (tokens_.look(peek::kNormal) == tok::kLBracket) {
    if (!(options_ & kOptionRoutineBodies)) fail(219, 22, kFile);
    if (!formals) fail(224, 7, kFile);
    tokens_.expect(attr::Delimiter);
    publicList = true;
    // "[]" is accepted and names nothing.
    if (tokens_.look(peek::kAdjacent) != tok::kRBracket) {
      for (;;) {
        const std::int32_t k = tokens_.look(peek::kAdjacent);
        if (k != tok::kName && k != tok::kPercent) fail(353, 3, kFile);
        tokens_.expect(attr::Name);
        const std::int32_t s = tokens_.look(peek::kAdjacent);
        if (s == tok::kRBracket) break;
        if (s != tok::kComma) fail(347, 3, kFile);
        tokens_.expect(attr::Delimiter);
      }
    }
    tokens_.expect(attr::Delimiter);
  }
  const std::int32_t word = tokens_.look(peek::kCommand);
  if (word == tok::kName &&
      (textEqualsUpper(tokens_.text(), "PUBLIC") || textEqualsUpper(tokens_.text(), "PRIVATE"))) {
    const bool isPublic = textEqualsUpper(tokens_.text(), "PUBLIC");
    if (!(options_ & kOptionRoutineBodies)) fail(isPublic ? 246 : 265, 22, kFile);
    if (!formals) fail(isPublic ? 251 : 270, 7, kFile);
    tokens_.expect(attr::Command);
    publicList = true;
  }
  if (tokens_.look(peek::kCommand) == tok::kLBrace) {
    if (!formals) fail(296, 27, kFile);
    pushContext(peek::kNormal, makeContext(*this, static_cast<std::uint8_t>(ContextKind::RoutineBody)));
    return;
  }
  if (publicList) fail(307, 26, kFile);
  // The look for "{" read the next token across the blank after the label; the dot level
  // reads it under its own flags.
  tokens_.unread();
}

void Parser::parseCommand(bool first) {
  const std::uint32_t mode = restricted() ? peek::kCommandRestricted : peek::kCommand;
  const std::int32_t k = tokens_.look(mode);
  // The low two bits of separatorState are tested to see whether a gap stands before the command.
  const bool gap = (tokens_.separatorState() & 0x03) != 0;
  const std::int32_t before = tokens_.previousKind();
  // A command that is not first on the line needs a gap before it, unless it is "}" or the
  // previous token is a brace. So "}" may follow a command directly.
  if (k != tok::kRBrace && !first && !gap && before != tok::kLBrace && before != tok::kRBrace)
    fail(443, 2, kFile);
  switch (k) {
    case tok::kName: {
      // An unknown keyword fails here, before the token is consumed.
      const std::int32_t id = commandKeywords().lookup(tokens_.text().view());
      if (id == kKeywordUnknown) fail(462, 15, kFile);
      tokens_.expect(attr::Command);
      parseCommandBody(id);
      return;
    }
    case tok::kRBrace:
      closeBlock(mode);
      return;
    // Preprocessor lines, embedded code and macros belong to macro routines.
    case tok::kHash:
      if (!mac_) fail(639, 11, kFile);
      return parseDirective(*this);
    case tok::kAmpersand:
      if (!mac_) fail(612, 11, kFile);
      return parseEmbeddedBlock(*this);
    case tok::kDollar3:
      if (!mac_) fail(624, 11, kFile);
      tokens_.expect(attr::Macro);
      parseMacroReference(*this);
      return;
    case tok::kHashHash:
      if (!mac_) fail(545, 11, kFile);
      return parseHashCommand(*this);
    case tok::kHashSemicolon:
      if (!mac_) fail(651, 11, kFile);
      return parsePreprocessorComment(*this);
    default:
      fail(666, 3, kFile);
  }
}

}  // namespace kesto::zentrel
