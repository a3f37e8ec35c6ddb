/*
 * Checks the grammar one command at a time. Each case feeds a blank-led line through commands()
 * and compares the error kind raised. When the line parses, it also compares the rendered tree of
 * its last command. A mask, when given, is then compared with the line's colouring, for the parts
 * the tree leaves out. Trees render as Kind(child,...), with a form value in brackets for LOCK
 * arguments and a lone "-" for a null node. The last test checks colours alone, for patterns,
 * objects, forms, formal lists and other parts of a line.
 */
#include "GrammarHarness.h"

#include <gtest/gtest.h>

namespace kesto::zentrel {
namespace {

using testing::commands;

// One line and what it should give; a non-zero error means the tree is not looked at.
struct LineCase {
  const char16_t* line;
  const char* tree;  // the last command's node; nullptr for a refused line
  // The kind carried by the parse exception, or 0 when the line parses.
  std::int32_t error;
  // Where the tree leaves out what the line is about (device parameters, ZBREAK switches,
  // a block's brace): each character's attribute as colour_test.cpp spells it.
  const char* mask = nullptr;
};

// Compares the error kind first and stops on a refused line. Otherwise a tree must be given and
// must match. The ASSERT returns only from this call, so the remaining cases still run.
void check(const LineCase& c) {
  const auto got = commands(c.line);
  const std::string text(c.line, c.line + std::char_traits<char16_t>::length(c.line));
  EXPECT_EQ(got.error, c.error) << text;
  if (c.error) return;
  // A line that parses is checked for what it parses to, never only for parsing.
  ASSERT_NE(c.tree, nullptr) << text;
  EXPECT_EQ(got.tree, c.tree) << text;
  if (c.mask) {
    // Colouring is a separate pass over the same text, so a line can parse right and still colour
    // wrong; only the first line's mask is compared.
    const auto coloured = testing::colour(c.line);
    ASSERT_EQ(coloured.hr, S_OK) << text;
    EXPECT_EQ(coloured.masks.at(0), c.mask) << text;
  }
}

TEST(Commands, ArgumentsPostconditionalsAndScopes) {
  const LineCase cases[] = {
      {u" H", "CmdHALT", 0},
      {u" H 5", "GenCmd(ArgHANG(IntLiteral))", 0},
      {u" HALT 5", nullptr, 11},
      {u" W", "CmdWRITE", 0},
      {u" G", nullptr, 16},
      {u" TC:x  W", "CmdWRITE", 0},
      {u" TC 1", nullptr, 11},
      {u" Q:x=1 x+1", "CmdQUIT(BinaryPLUS(VarLVN,IntLiteral))", 0},
      {u" F i=1:1:3 Q", "CmdQUIT", 0},
      {u" F i=1:1:3 Q 1", nullptr, 2},
      {u" F i=1:1:3 { Q 1 }", nullptr, 2},
      {u" F  Q:x  S x=1", "GenCmd(ArgSET(VarLVN,IntLiteral))", 0},
      {u" F i=1:1:10,20 {",
       "CmdFOR(VarLVN,CmdArg(ArgFOR(IntLiteral,IntLiteral,IntLiteral)),CmdArg(ArgFOR(IntLiteral)))", 0},
      {u" F {", "CmdFOR", 0},
      {u" F o.p=1:1:2 W o.p", "GenCmd(ArgWRITE(VarObject(VarLVN)))", 0},
      {u" F o.m()=1:1 W", nullptr, 13},
      {u" F i 1", nullptr, 6},
      {u" I {", nullptr, 27},
      {u" I x {", "-", 0, ".C.v.{"},
      {u" I x,@y W 1", "GenCmd(ArgWRITE(IntLiteral))", 0},
      {u" I  W 1", "GenCmd(ArgWRITE(IntLiteral))", 0},
      {u" E  W 1", "GenCmd(ArgWRITE(IntLiteral))", 0},
      {u" E 1", nullptr, 11},
      {u" WHILE x", nullptr, 26},
      {u" WHILE x {", "-", 0, ".CCCCC.v.{"},
      {u" WHILE", nullptr, 16},
      {u" D {", "GenCmd", 0, ".C.{"},
      {u" ZC  S X=1", "GenCmd(ArgSET(VarLVN,IntLiteral))", 0},
  };
  for (const auto& c : cases) check(c);
}

// An indirect argument without a postconditional stays an IndirectionExpr, or a
// SubscriptIndirection when @(...) follows. In " D @x:y" the ArgDOentref holds only the
// postconditional's local.
TEST(Commands, ArgumentIndirection) {
  const LineCase cases[] = {
      {u" D @x,y", "GenCmd(IndirectionExpr(VarLVN),ArgDOentref)", 0},
      {u" D @x:y", "GenCmd(ArgDOentref(VarLVN))", 0},
      {u" S @x=1", "GenCmd(ArgSET(IndirectionExpr(VarLVN),IntLiteral))", 0},
      {u" S @x@(1)=1", "GenCmd(ArgSET(SubscriptIndirection(VarLVN),IntLiteral))", 0},
      {u" S @x", "GenCmd(IndirectionExpr(VarLVN))", 0},
      {u" L @x:5", "GenCmd(IndirectionExpr(VarLVN))", 0},
      {u" W @x_1", "GenCmd(ArgWRITE(BinaryCONCAT(IndirectionExpr(VarLVN),IntLiteral)))", 0},
  };
  for (const auto& c : cases) check(c);
}

// Where the tree is just GenCmd, or holds nodes that say nothing of keywords, as for ZBREAK
// switches and TSTART parameters, the mask shows how each part of the argument was read.
TEST(CommandArguments, SetKillNewMergeTstartViewZbreak) {
  const LineCase cases[] = {
      {u" S (A,B)=1", "GenCmd(ArgSET(VarLVN,VarLVN,IntLiteral))", 0},
      {u" S $P(X,\",\",2)=1,$E(Y,1)=2,$X=0",
       "GenCmd(ArgSET($PIECE(ExprElement(VarLVN),ExprElement(StrLiteral),ExprElement(IntLiteral)),"
       "IntLiteral),ArgSET($EXTRACT(ExprElement(VarLVN),ExprElement(IntLiteral)),"
       "IntLiteral),ArgSET($X,IntLiteral))",
       0},
      {u" S A", nullptr, 6},
      {u" S $H=1", nullptr, 11},
      {u" S $L(X)=1", nullptr, 11},
      {u" S 1=2", nullptr, 11},
      {u" S (A,B=1", nullptr, 10},
      {u" K (A,B)", "GenCmd(ArgKILLexcl(VarLVN,VarLVN))", 0},
      {u" K A,^B(1),@C", "GenCmd(ArgKILLglvn(VarLVN),ArgKILLglvn(VarGVN),IndirectionExpr(VarLVN))", 0},
      {u" K ()", nullptr, 11},
      // A local that "." follows goes on as an object chain, to a property or a method call.
      {u" K o.p,o(1).q.r(2)",
       "GenCmd(ArgKILLglvn(VarObject(VarLVN)),ArgKILLglvn(VarMethodOrMDP(VarObject(VarLVN))))", 0,
       ".C.voa,v,9,oaoY,9,"},
      {u" K o.m()", nullptr, 11},
      {u" K o.", nullptr, 11},
      {u" K $ZOBJVAL(O,1)", "GenCmd(ArgKILLglvn($ZOBJVAL(ExprElement(VarLVN),ExprElement(IntLiteral))))", 0},
      {u" K $PIECE(X,1)", nullptr, 15},
      {u" K 1", nullptr, 15},
      {u" N $ETRAP,$ES,$ZR", "GenCmd(ArgNEWsvn($ETRAP),ArgNEWsvn($ESTACK),ArgNEWsvn($ZREFERENCE))", 0},
      {u" N $ZTRAP", nullptr, 11},
      {u" N (A,B),C", "GenCmd(ArgNEWexcl(VarLVN,VarLVN))", 0},
      {u" N ()", nullptr, 11},
      {u" M A=^B(1)", "GenCmd(ArgMERGE(VarLVN,VarGVN))", 0},
      {u" M A", nullptr, 6},
      {u" TS *:SERIAL", "GenCmd(ArgTSTART(ExprElement))", 0, ".CC.*,mmmmmm"},
      {u" TS ():(T=\"x\",S)", "GenCmd(ArgTSTART(ExprElement,StrLiteral))", 0, ".CC.,,,,m+sss,m,"},
      {u" TS A:transactionid=\"y\"", "GenCmd(ArgTSTART(ExprElement(VarLVN),StrLiteral))", 0,
       ".CC.v,mmmmmmmmmmmmm+sss"},
      {u" TS (A,B)", "GenCmd(ArgTSTART(ExprElement(VarLVN,VarLVN)))", 0},
      {u" TS A:FOO", nullptr, 7},
      {u" TS A:T", nullptr, 7},
      {u" TS A:(S;T)", nullptr, 10},
      {u" V A:B::D", "GenCmd(ArgVIEW(VarLVN,VarLVN,VarLVN))", 0},
      {u" X \"W 1\":a", "GenCmd(ArgXECUTE(StrLiteral,VarLVN))", 0},
      {u" ZB /TRACE:ON,/INTERRUPT:NORMAL,/CLEAR,*X,LABEL^RTN:::5,-LABEL^RTN#3", "GenCmd", 0,
       ".CC.,nnnnn,nn,,nnnnnnnnn,nnnnnn,,nnnnn,,v,LLLLL,RRR+++9,+LLLLL,RRR,9"},
      {u" ZB /D:1,$:1,--*X:2,-*$ZE#1", "GenCmd", 0, ".CC.,n,9,,+9,++,v+9,+,FFF,9"},
      {u" ZB /FOO", nullptr, 15},
      {u" ZB /T:MAYBE", nullptr, 15},
      {u" ZB *$ZQ", nullptr, 4095},
      {u" ZB -X#", nullptr, 11},
      {u" ZB 1", nullptr, 15},
      {u" ZK A,^B", "GenCmd(ArgZKILLglvn(VarLVN),ArgZKILLglvn(VarGVN))", 0},
      {u" ZK 1", nullptr, 15},
      {u" ZL Routine.Name  ZS", "CmdZSAVE", 0},
      {u" ZI \"x\":L+1^R  ZP L:L2  ZR L", "GenCmd(ArgZREMOVE)", 0, ".CC.sss,L+9,R..CC.L,LL..CC.L"},
      {u" ZOMSPACK a:b:1:2:3:4", "GenCmd(ArgZOMSPACK)", 0, ".CCCCCCCC.v,v,9,9,9,9"},
      {u" ZOMSPACK a:b:1", nullptr, 16},
      {u" ZOBJCLOSE a,b", "GenCmd(ArgZOBJECTCLOSE,ArgZOBJECTCLOSE)", 0, ".CCCCCCCCC.v,v"},
  };
  // Every case goes through check, so one failing case does not hide the ones after it.
  for (const auto& c : cases) check(c);
}

// Entry references and actual parameters leave no node, so " D LBL^RTN(1,.X):a" shows only its
// postconditional. A method call heads a VarMethod chain, while a bare property such as obj.P is
// refused. The mask shows that " D 5" reads 5 as a label.
TEST(CommandArguments, DoGotoJob) {
  const LineCase cases[] = {
      {u" D LBL^RTN(1,.X):a", "GenCmd(ArgDO(VarLVN))", 0},
      {u" D ^RTN,LBL+2,@X^RTN", "GenCmd(ArgDOentref,ArgDOentref,ArgDOentref)", 0},
      {u" G ^RTN:a,LBL", "GenCmd(ArgGOTO(VarLVN),ArgGOTO)", 0},
      {u" J ^RTN", "GenCmd", 0, ".C.,RRR"},
      {u" J LBL^RTN(1):(:5):10", "GenCmd", 0, ".C.LLL,RRR,9,,,,9,,99"},
      {u" D obj.M(1).N()", "GenCmd(ArgDO(VarMethod(VarMethodOrMDP(VarLVN))))", 0},
      {u" D ..M(),..N(1)", "GenCmd(ArgDO(VarDotDotLVN),ArgDO(VarDotDotLVN))", 0},
      {u" D ..P", nullptr, 4},
      {u" D _Form!Button.Click(1,2):x", "GenCmd(ArgDO(VB,VarLVN))", 0},
      {u" D obj.P", nullptr, 4},
      {u" D $ZU(5,1),$ZOBJMETHOD(o,\"m\")",
       "GenCmd(ArgDO($ZUTIL(ExprElement(IntLiteral),ExprElement(IntLiteral))),ArgDO($ZOBJMETHOD(ExprElement("
       "VarLVN),"
       "ExprElement(StrLiteral))))",
       0},
      {u" D $P(X,1)", nullptr, 2},
      {u" D $CASE(x,1:A,:B^R)",
       "GenCmd(ArgDO($CASEdoarg(VarLVN,$CASEexprparm(IntLiteral,ArgDOentref),$CASEexprparm(ArgDOentref))))",
       0},
      {u" G $CASE(x,1:A,:B)",
       "GenCmd(ArgGOTO($CASEdoarg(VarLVN,$CASEexprparm(IntLiteral,ArgGOTO),$CASEexprparm(ArgGOTO))))", 0},
      {u" D 5", "GenCmd(ArgDOentref)", 0, ".C.L"},
      {u" D \"x\"", nullptr, 2},
      {u" G", nullptr, 16},
  };
  for (const auto& c : cases) check(c);
}

// Device parameters and READ's /CLEAR leave nothing in the tree, so the masks carry them. READ
// keeps an argument's length and timeout, as " R x#5:10" gives
// ArgREADglvn(VarLVN,IntLiteral,IntLiteral).
TEST(IoCommands, DeviceParametersFormatsAndTargets) {
  const LineCase cases[] = {
      {u" O dev:(/APPEND:/BLOCKSIZE=512):5", "GenCmd", 0, ".C.vvv,,,mmmmmm,,mmmmmmmmm+999,,9"},
      {u" O dev:/blo=512", "GenCmd", 0, ".C.vvv,,mmm+999"},
      {u" O dev:::", "GenCmd", 0, ".C.vvv,,,"},
      {u" O dev:(::/WAIT):5:(\"a\",\"b\")", "GenCmd", 0, ".C.vvv,,,,,mmmm,,9,,sss,sss,"},
      {u" O dev:/BLOCKSIZE", nullptr, 16},
      {u" O dev:/FOO", nullptr, 15},
      {u" O dev:/APPEND=1", nullptr, 2},
      {u" O dev:(/APPEND", nullptr, 3},
      {u" U dev:(/ECHO):\"ns\"", "GenCmd(ArgUSE(VarLVN,StrLiteral))", 0},
      {u" C dev:/DELETE", "GenCmd", 0, ".C.vvv,,mmmmmm"},
      {u" R *x#5", nullptr, 11},
      {u" R x#5:10", "GenCmd(ArgREADglvn(VarLVN,IntLiteral,IntLiteral))", 0},
      {u" R !,\"Name: \",x:60,*c,/CLEAR",
       "GenCmd(ArgREADformat,ArgREADquote(StrLiteral),ArgREADglvn(VarLVN,IntLiteral),"
       "ArgREADglvn(VarLVN))",
       0, ".C.f,ssssssss,v,99,fv,,mmmmm"},
      {u" R o.p", "GenCmd(ArgREADglvn(VarObject(VarLVN)))", 0},
      {u" R o.m()", nullptr, 13},
      {u" W !!,?10,x", "GenCmd(ArgWRITEformat,ArgWRITEformat(IntLiteral),ArgWRITE(VarLVN))", 0},
      {u" W *7,#,/CUP(1,2)", "GenCmd(ArgWRITE(IntLiteral),ArgWRITEformat,ArgWRITEmnemonic)", 0,
       ".C.f9,f,,mmm,9,9,"},
      {u" ZW x,^G", "GenCmd(ArgZWRITE(VarLVN),ArgZWRITE(VarGVN))", 0},
  };
  for (const auto& c : cases) check(c);
}

// The bracketed form is the LOCK sign: + renders ArgLOCK[1] and - renders ArgLOCK[2]. Each name is
// wrapped in NRef, and a timeout follows as the last child.
TEST(LockArguments, SignsListsAndTimeouts) {
  const LineCase cases[] = {
      {u" L +^A(1):5", "GenCmd(ArgLOCK[1](NRef(VarGVN),IntLiteral))", 0},
      {u" L -(a,^b)", "GenCmd(ArgLOCK[2](NRef(VarLVN),NRef(VarGVN)))", 0},
      {u" L", "CmdLOCK", 0},
      {u" ZA ^x:5", "GenCmd(ArgZALLOCATE(NRef(VarGVN),IntLiteral))", 0},
      {u" L (a,b", nullptr, 10},
      {u" L 5", nullptr, 11},
      {u" ZD ^x:5", nullptr, 2},
  };
  for (const auto& c : cases) check(c);
}

}  // namespace
}  // namespace kesto::zentrel

namespace kesto::zentrel {
namespace {

// The attribute of each character ('m' mnemonic, 'f' format, 'q' pattern, 'o' object dot,
// 'a' object attribute, 'Y' object method, 'y' object property, 'V'/'c'/'b' form, control
// and property names, 'n' name, '*' special; the others as in colour_test.cpp).
TEST(GrammarColours, EachPartHasItsAttribute) {
  // Each line is coloured on its own. In a formal list a default must be a literal, possibly
  // signed as in -1.5. An empty or non-literal parameter turns the rest of the line into error
  // characters.
  const struct {
    const char16_t* line;
    const char* mask;
  } cases[] = {
      {u" O D:(/APPEND):5", ".C.v,,,mmmmmm,,9"},
      {u" W !,?5,*7", ".C.f,f9,f9"},
      {u" S X=Y?1N.2A", ".C.v+v+9q,9q"},
      {u" S X=o.p.m(1)", ".C.v+voaoY,9,"},
      {u" S X=$ZV_$$L^R", ".C.v+$$$+XXL,R"},
      {u" R *C,X#2:5", ".C.fv,vf9,9"},
      {u" S X=_F!C.P", ".C.v+,V,c,b"},
      {u" S X=..p+..#Q", ".C.v+ooy+ooyy"},
      {u" ZB /T:ON", ".CC.,n,nn"},
      {u" TS *:S", ".CC.*,m"},
      {u" S X=$BITLOGIC(~A+|B)", ".C.v+FFFFFFFFF,+v++v,"},
      {u"L(a,b=1,c=\"x\",d...) Q", "L,n,n,9,n,sss,n,,,,.C"},
      {u"L(a,b=-1.5) Q", "L,n,n,9999,.C"},
      {u"L(a,) Q", "L,n,!!!"},
      {u"L(a,b=c) Q", "L,n,n,!!!!"},
  };
  // The ASSERT on hr stops the test at the first line whose colouring fails outright, before its
  // mask is read.
  for (const auto& c : cases) {
    const auto result = testing::colour(c.line);
    ASSERT_EQ(result.hr, S_OK);
    EXPECT_EQ(result.masks.at(0), c.mask)
        << std::string(c.line, c.line + std::char_traits<char16_t>::length(c.line));
  }
}

}  // namespace
}  // namespace kesto::zentrel
