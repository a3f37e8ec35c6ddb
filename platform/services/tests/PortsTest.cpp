/*
 * Tests for the process-wide ports. The cursor and program tests install a recording port, drive
 * the free functions, check what the port saw and then set the port back to null. The death test
 * checks that the default program port really ends the process with the given code. The locale
 * test pins other facts over the German defaults and then resets them.
 */
#include <gtest/gtest.h>

#include "services/Cursor.h"
#include "services/Locale.h"
#include "services/Program.h"

using namespace kesto::services;

TEST(Cursor, WaitCursorRestoresThePreviousShapeWhenNested) {
  auto cursor = std::make_shared<RecordingCursor>();
  setCursorPort(cursor);
  {
    WaitCursor outer;
    { WaitCursor inner; }
    EXPECT_EQ(cursorShape(), CursorShape::Wait);
  }
  EXPECT_EQ(cursorShape(), CursorShape::Default);
  // Four shapes: outer sets Wait, inner sets Wait, inner's end puts back the Wait it found, and
  // outer's end puts back Default.
  EXPECT_EQ(cursor->history(), (std::vector<CursorShape>{CursorShape::Wait, CursorShape::Wait,
                                                         CursorShape::Wait, CursorShape::Default}));
  // Unhooked so the recording cursor does not stay the process port after this test.
  setCursorPort(nullptr);
}

TEST(Program, RecordingPortCatchesTheEnd) {
  auto program = std::make_shared<RecordingProgram>();
  setProgramPort(program);
  EXPECT_FALSE(program->endedWith());
  try {
    // With the recording port, endProgram throws ProgramEnded, so reaching the next line means it
    // returned.
    endProgram(3);
    ADD_FAILURE() << "endProgram returned";
  } catch (const ProgramEnded& ended) {
    EXPECT_EQ(ended.exitCode, 3);
  }
  EXPECT_EQ(program->endedWith(), 3);
  setProgramPort(nullptr);
}

TEST(ProgramDeathTest, DefaultPortExits) { EXPECT_EXIT(endProgram(4), testing::ExitedWithCode(4), ""); }

TEST(Locale, GermanFactsUnlessPinnedOtherwise) {
  EXPECT_EQ(localeFacts().languageAbbreviation, "DEU");
  EXPECT_EQ(localeFacts().decimalSeparator, ",");
  EXPECT_EQ(localeFacts().listSeparator, ";");
  EXPECT_EQ(localeFacts().dateFormat, "dd.MM.yyyy");
  LocaleFacts english;
  english.languageAbbreviation = "ENU";
  english.decimalSeparator = ".";
  setLocaleFacts(english);
  EXPECT_EQ(localeFacts().languageAbbreviation, "ENU");
  // Drops the pinned English facts, so the German decimal comma comes back.
  resetLocaleFacts();
  EXPECT_EQ(localeFacts().decimalSeparator, ",");
}
