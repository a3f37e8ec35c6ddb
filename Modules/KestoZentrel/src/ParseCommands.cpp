// Everything of a command after its word: postconditional, the argument loop with
// argument indirection, and the scopes that IF, ELSE, FOR, WHILE and DO open.
#include "BlockContexts.h"
#include "Grammar.h"
#include "Keywords.h"

namespace kesto::zentrel {
namespace {

// Site name passed with the two numbers to every fail call in this file.
constexpr const char* kFile = "cmpParseCmds";

// Selects the branch of parseCommandBody that reads a command; Generic falls through to the shared
// postconditional and argument loop after the switch.
enum class Shape : std::uint8_t { Generic, NoArgument, Else, For, If, Quit, While };

// One row per command id, indexed directly by the id that parseCommandBody receives.
struct CommandRow {
  Shape shape;
  int standAlone;  // node kind of the command without argument; 0: an argument is required
};

// The row index equals the command id, and parseCommandBody calls fail for ids of 0 or less. HANG
// without an argument yields the HALT node. A NoArgument row (HALT, TCOMMIT, TRESTART, TROLLBACK,
// ZSYNC) may be followed only by end of line or "}".
constexpr CommandRow kCommands[] = {
    {Shape::Generic, 0},                      // 0
    {Shape::Generic, node::CmdBREAK},         // 1 BREAK
    {Shape::Generic, 0},                      // 2 CLOSE
    {Shape::Generic, node::CmdDO},            // 3 DO
    {Shape::Else, node::CmdELSE},             // 4 ELSE
    {Shape::For, node::CmdFOR},               // 5 FOR
    {Shape::Generic, 0},                      // 6 GOTO
    {Shape::NoArgument, node::CmdHALT},       // 7 HALT
    {Shape::Generic, node::CmdHALT},          // 8 HANG
    {Shape::If, 0},                           // 9 IF
    {Shape::Generic, 0},                      // 10 JOB
    {Shape::Generic, node::CmdKILL},          // 11 KILL
    {Shape::Generic, node::CmdLOCK},          // 12 LOCK
    {Shape::Generic, 0},                      // 13 MERGE
    {Shape::Generic, node::CmdNEW},           // 14 NEW
    {Shape::Generic, 0},                      // 15 OPEN
    {Shape::Generic, node::CmdPRINT},         // 16 PRINT
    {Shape::Quit, node::CmdQUIT},             // 17 QUIT
    {Shape::Generic, 0},                      // 18 READ
    {Shape::Generic, 0},                      // 19 SET
    {Shape::NoArgument, node::CmdTCOMMIT},    // 20 TCOMMIT
    {Shape::NoArgument, node::CmdTRESTART},   // 21 TRESTART
    {Shape::NoArgument, node::CmdTROLLBACK},  // 22 TROLLBACK
    {Shape::Generic, node::CmdTSTART},        // 23 TSTART
    {Shape::Generic, 0},                      // 24 USE
    {Shape::Generic, 0},                      // 25 VIEW
    {Shape::While, 0},                        // 26 WHILE
    {Shape::Generic, node::CmdWRITE},         // 27 WRITE
    {Shape::Generic, 0},                      // 28 XECUTE
    {Shape::Generic, 0},                      // 29 ZALLOCATE
    {Shape::Generic, 0},                      // 30 ZBREAK
    {Shape::Generic, node::CmdZDEALLOCATE},   // 31 ZDEALLOCATE
    {Shape::Generic, 0},                      // 32 ZDELETE
    {Shape::Generic, 0},                      // 33 ZERASE
    {Shape::Generic, 0},                      // 34 ZETRAP
    {Shape::Generic, 0},                      // 35 ZFILE
    {Shape::Generic, 0},                      // 36 (no name)
    {Shape::Generic, 0},                      // 37 ZHTRAP
    {Shape::Generic, 0},                      // 38 ZINSERT
    {Shape::Generic, 0},                      // 39 ZITRAP
    {Shape::Generic, 0},                      // 40 ZKILL
    {Shape::Generic, node::CmdZLOAD},         // 41 ZLOAD
    {Shape::Generic, 0},                      // 42 ZMOVE
    {Shape::Generic, 0},                      // 43 ZNSPACE
    {Shape::Generic, 0},                      // 44 ZOBJCLOSE
    {Shape::Generic, 0},                      // 45 ZOMSPACK
    {Shape::Generic, 0},                      // 46 ZONERROR
    {Shape::Generic, node::CmdZPRINT},        // 47 ZPRINT
    {Shape::Generic, node::CmdZQUIT},         // 48 ZQUIT
    {Shape::Generic, 0},                      // 49 ZREAD
    {Shape::Generic, node::CmdZREMOVE},       // 50 ZREMOVE
    {Shape::Generic, node::CmdZSAVE},         // 51 ZSAVE
    {Shape::NoArgument, node::CmdZSYNC},      // 52 ZSYNC
    {Shape::Generic, 0},                      // 53 ZTRANSACTION
    {Shape::Generic, node::CmdZTRAP},         // 54 ZTRAP
    {Shape::Generic, 0},                      // 55 ZUSE
    {Shape::Generic, node::CmdZWRITE},        // 56 ZWRITE
};

// Ids the argument loop treats apart. For DO, GOTO and JOB, ":" or "^" continues an indirect
// argument. Only DO may open a "{" block. LOCK and ZALLOCATE read a ":" expression after a final
// indirect argument.
constexpr std::int32_t kDo = 3, kGoto = 6, kJob = 10, kLock = 12, kZAllocate = 29;

// Converts the context kind to the byte that makeContext takes.
std::unique_ptr<BlockContext> context(Parser& parser, ContextKind kind) {
  return makeContext(parser, static_cast<std::uint8_t>(kind));
}

// An item of a condition list: "@" and an element standing alone is an argument
// indirection; anything else is an expression.
ParseNode* conditionItem(Parser& parser, std::uint32_t mode) {
  TokenStream& tokens = parser.tokens();
  if (tokens.look(mode) == tok::kAt) {
    // Saved before the "@" is consumed, so the whole item can be reread as an expression when the
    // element is only the start of one.
    ParserCheckPoint checkpoint(parser);
    checkpoint.save();
    tokens.expect(attr::Indirection);
    ParseNode* element = parser.parseElement(peek::kAdjacent);
    // "@C," or "@C" at line end gives a CmdIF_ArgInd around C. "@C=1" sees an operator, rewinds
    // and parses the whole item as an expression.
    if (!grammar::continuesExpression(tokens.look(peek::kAdjacent)))
      return makeNode(node::CmdIF_ArgInd, {element});
    checkpoint.restore();
  }
  return parser.parseExpression(mode);
}

// The loop variable of FOR: a variable or a property of an object.
ParseNode* forVariable(Parser& parser) {
  TokenStream& tokens = parser.tokens();
  // A plain variable is tried first; the checkpoint lets the same tokens be reread as an object
  // element when a "." follows.
  ParserCheckPoint checkpoint(parser);
  checkpoint.save();
  ParseNode* variable = grammar::parseAnyVariable(parser, peek::kArgument, false);
  // A "." right after the variable means an object member, so the plain reading is dropped in
  // favour of parseElement, which follows the member chain.
  if (tokens.look(peek::kAdjacent) != tok::kDot) return variable;
  checkpoint.restore();
  variable = parser.parseElement(peek::kArgument);
  const int refClass = static_cast<const Node*>(variable)->refClass();
  // Only a property or a method called with arguments may be the loop variable; any other element
  // ends in fail(55, 13).
  if (refClass != grammar::kProperty && refClass != grammar::kMethodWithArgs) parser.fail(55, 13, kFile);
  return variable;
}

ParseNode* parseFor(Parser& parser, std::uint32_t mode) {
  TokenStream& tokens = parser.tokens();
  Node* command = makeNode(node::CmdFOR);
  // An argumentless FOR, followed by nothing or by "{", adds no children and only opens a scope.
  if (parser.argumentFollows() && tokens.kind() != tok::kLBrace) {
    bool macroOnly = false;
    // A "$$$" macro that fills the rest of the line stands for the whole argument: it is parsed,
    // nothing is added, and the variable and ranges are skipped. When anything follows the macro,
    // the checkpoint rewinds so it is read again as the start of the loop variable.
    if (tokens.kind() == tok::kDollar3) {
      if (!parser.mac()) parser.fail(49, 3, kFile);
      ParserCheckPoint checkpoint(parser);
      checkpoint.save();
      parser.parseDollar(peek::kArgument);
      macroOnly = tokens.look(peek::kAdjacent) == tok::kEndOfLine;
      if (!macroOnly) checkpoint.restore();
    }
    if (!macroOnly) {
      command->add(forVariable(parser));
      // The variable must be followed directly by "=", which is consumed with operator colouring.
      if (tokens.look(peek::kAdjacent) != tok::kEquals) parser.fail(50, 6, kFile);
      tokens.expect(attr::Operator);
      for (;;) {
        // Each comma-separated range, e.g. "1:1:10" in "FOR I=1:1:10,20", becomes its own CmdArg
        // child.
        command->add(makeNode(node::CmdArg, {grammar::parseForRange(parser, peek::kAdjacent)}));
        if (tokens.look(peek::kAdjacent) != tok::kComma) break;
        tokens.expect(attr::Delimiter);
      }
    }
  }
  // A "{" opens a block scope under the caller's mode; otherwise the loop covers the rest of the
  // line, read in restricted mode.
  if (tokens.look(peek::kCommand) == tok::kLBrace)
    parser.pushContext(mode, context(parser, ContextKind::ForBlock));
  else
    parser.pushContext(peek::kRestricted, context(parser, ContextKind::ForLine));
  return command;
}

}  // namespace

void Parser::parsePostcondition() {
  // Consumes the delimiter that starts the condition, then its expression; the expression node is
  // not kept.
  tokens_.expect(attr::Delimiter);
  parseExpression(peek::kAdjacent);
}

// Reads the comma-separated condition items of IF and WHILE. The first is looked for in argument
// position, the rest directly after their comma, and the nodes are discarded.
void Parser::parseConditionList() {
  conditionItem(*this, peek::kArgument);
  while (tokens_.look(peek::kAdjacent) == tok::kComma) {
    tokens_.expect(attr::Delimiter);
    conditionItem(*this, peek::kAdjacent);
  }
}

ParseNode* Parser::parseCommandBody(std::int32_t id) {
  // The mode later handed to pushed block scopes, so a restricted parser stays restricted inside
  // them.
  const std::uint32_t mode = restricted() ? peek::kCommandRestricted : peek::kCommand;
  // A user Z command keeps nothing: its postconditional and any expression list are read, and a
  // bare GenCmd is returned.
  if (id == kKeywordUserZ) {
    parsePostconditional();
    if (argumentFollows()) parseExpressionList(tok::kComma, peek::kArgument);
    return makeNode(node::GenCmd);
  }
  // Guards the direct index into kCommands.
  if (id <= 0 || id >= static_cast<std::int32_t>(std::size(kCommands))) fail(10, 2, kFile);
  const CommandRow& row = kCommands[id];
  switch (row.shape) {
    case Shape::Else:
      // ELSE takes no argument; its scope covers the rest of the line in the current mode.
      if (argumentFollows()) fail(20, 11, kFile);
      pushContext(mode, context(*this, ContextKind::ElseLine));
      return makeNode(node::CmdELSE);
    case Shape::If:
      // A "{" in argument position, as in "IF {", fails; after a condition list the block is
      // recognised in command position.
      if (tokens_.look(peek::kArgument) == tok::kLBrace) fail(30, 27, kFile);
      if (argumentFollows()) parseConditionList();
      if (tokens_.look(peek::kCommand) == tok::kLBrace)
        pushContext(mode, context(*this, ContextKind::IfBlock));
      else
        pushContext(peek::kRestricted, context(*this, ContextKind::IfLine));
      // IF and WHILE return no node; the pushed context stands for them.
      return nullptr;
    case Shape::While:
      if (!argumentFollows()) fail(40, 16, kFile);
      parseConditionList();
      // WHILE needs both conditions and a "{" block; a line form fails.
      if (tokens_.look(peek::kCommand) != tok::kLBrace) fail(41, 26, kFile);
      pushContext(mode, context(*this, ContextKind::WhileBlock));
      return nullptr;
    case Shape::For:
      return parseFor(*this, mode);
    case Shape::Quit: {
      parsePostconditional();
      Node* command = makeNode(node::CmdQUIT);
      if (argumentFollows()) {
        // An argument is refused inside a loop. QUIT with an argument gets form 1 and the
        // expression as its child.
        if (inLoop()) fail(60, 2, kFile);
        command->add(parseExpression(peek::kArgument));
        command->setForm(1);
      }
      return command;
    }
    case Shape::NoArgument: {
      parsePostconditional();
      const std::int32_t k = tokens_.look(peek::kArgument);
      // After the postconditional only end of line or "}" may follow, so "TCOMMIT X" fails.
      if (k != tok::kEndOfLine && k != tok::kRBrace) fail(70, 11, kFile);
      return makeNode(row.standAlone);
    }
    case Shape::Generic:
      break;
  }
  parsePostconditional();
  // Only DO opens a block, and only when "{" stands in command position.
  const bool brace = id == kDo && tokens_.look(peek::kCommand) == tok::kLBrace;
  // What argumentFollows asks; the first argument's look would ask it again.
  const std::int32_t first = brace ? tok::kEndOfLine : tokens_.look(peek::kArgument);
  // With no argument the row's stand-alone kind is returned: KILL alone gives CmdKILL, while CLOSE
  // alone (stand-alone 0) reaches fail(80, 16).
  if (!brace && first == tok::kEndOfLine) {
    if (!row.standAlone) fail(80, 16, kFile);
    return makeNode(row.standAlone);
  }
  if (brace) {
    // "DO {" pushes a DoBlock scope and returns a GenCmd with no arguments or form.
    pushContext(mode, context(*this, ContextKind::DoBlock));
    return makeNode(node::GenCmd);
  }
  Node* command = makeNode(node::GenCmd);
  // The form records the command id, so the generic node still tells which command it was.
  command->setForm(static_cast<std::uint32_t>(id));
  std::uint32_t argMode = peek::kArgument;
  // Set after an indirect argument ending in ","; the next argument then skips the "@" test and
  // goes to parseArgument.
  bool direct = false;
  for (bool firstArgument = true;; firstArgument = false) {
    // The first argument reuses the token kind already held in first instead of looking again.
    if (!direct && (firstArgument ? first : tokens_.look(argMode)) == tok::kAt) {
      ParserCheckPoint checkpoint(*this);
      checkpoint.save();
      tokens_.expect(attr::Indirection);
      ParseNode* element = parseElement(peek::kAdjacent);
      // For DO, the actual parameters of "@X(...)" are consumed before the next token is judged.
      if (id == kDo && tokens_.look(peek::kAdjacent) == tok::kLParen) parseActualParameters();
      const std::int32_t n = tokens_.look(peek::kAdjacent);
      // A name indirection, or an indirect element that an operator or (for DO, GOTO and JOB) a
      // routine or postconditional continues: the command's own parser reads the whole argument.
      const bool entry = id == kDo || id == kGoto || id == kJob;
      const bool goesOn =
          grammar::continuesExpression(n) || (entry && (n == tok::kColon || n == tok::kCaret));
      if (goesOn) {
        // Rewinds to the "@", so that parseArgument reads the whole argument, e.g. "DO @L^R", with
        // the command's own grammar.
        checkpoint.restore();
        checkpoint.release();
        command->add(parseArgument(id, argMode));
      } else if (n == tok::kComma) {
        // A whole argument given by indirection; the next one goes straight to the parser.
        command->add(makeNode(node::IndirectionExpr, {element}, 17, grammar::kIndirect));
        // The "," is consumed here because continue skips the separator handling at the end of the
        // loop.
        tokens_.expect(attr::Delimiter);
        argMode = peek::kAdjacent;
        direct = true;
        continue;
      } else {
        command->add(makeNode(node::IndirectionExpr, {element}, 17, grammar::kIndirect));
        // LOCK and ZALLOCATE allow ":" and an expression after an indirect final argument; that
        // expression is read and not kept.
        if (n == tok::kColon && (id == kLock || id == kZAllocate)) {
          tokens_.expect(attr::Delimiter);
          parseExpression(peek::kAdjacent);
        }
        // Any other token ends the argument list after an indirect argument.
        break;
      }
    } else if (firstArgument) {
      command->add(parseArgument(id, argMode));
    } else {
      // Arguments after the first are parsed through passing; the first is parsed directly.
      command->add(passing([&] { return parseArgument(id, argMode); }));
    }
    // Arguments continue only while "," follows directly; each later one is looked for adjacent to
    // its comma.
    if (tokens_.look(peek::kAdjacent) != tok::kComma) break;
    tokens_.expect(attr::Delimiter);
    argMode = peek::kAdjacent;
    direct = false;
  }
  return command;
}

}  // namespace kesto::zentrel
