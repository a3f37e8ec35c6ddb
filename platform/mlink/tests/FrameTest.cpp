/*
 * Checks the mlink framing helpers and MMsg: items are a 16-bit length followed by their bytes and
 * are appended only if they fit the capacity, a reader stops at a truncated item, whole messages
 * have a valid length range, and MMsg reads its short-typed lengths as unsigned and clips them on
 * retrieval.
 */
#include "mlink/Frame.h"
#include "mlink/MLink.h"

#include <gtest/gtest.h>

#include <string>

using namespace kesto::mlink;

TEST(Frame, ItemsAreCheckedAgainstTheCapacity) {
  char buffer[64] = {};
  std::size_t used = kHeaderSize;
  // Each item costs a 2-byte length plus its bytes, so "ab" takes used from 56 to 60.
  EXPECT_TRUE(appendItem(buffer, used, "ab"));  // 56 + 4
  EXPECT_EQ(used, 60u);
  EXPECT_FALSE(appendItem(buffer, used, "abc"));  // would need 5 more
  // The refused append left used at 60, so these 4 bytes fill the buffer exactly.
  EXPECT_TRUE(appendItem(buffer, used, "ab"));
  EXPECT_EQ(used, 64u);
  EXPECT_EQ(getU16(buffer + 56), 2);

  std::string message = makeHeader(17, Request, ObjectRequest);
  // A length of 65536 cannot be written in 16 bits, so this item is refused whatever room is left.
  EXPECT_FALSE(appendItem(message, std::string(65536, 'x')));
  EXPECT_FALSE(appendItem(message, std::string(65480, 'x')));  // one byte past the capacity
  // 56 header bytes, a 2-byte length and 65479 bytes make 65537, exactly kMessageCapacity.
  EXPECT_TRUE(appendItem(message, std::string(65479, 'x')));
  EXPECT_EQ(message.size(), kMessageCapacity);
  EXPECT_FALSE(appendItem(message, ""));  // message full
}

TEST(Frame, ItemReaderStopsAtAnItemThatRunsPastTheEnd) {
  std::string message = makeHeader(1, Reply);
  appendItem(message, "1");
  appendItem(message, "");
  message += std::string(
      "\x05\x00"
      "ab",
      4);  // claims 5 bytes, has 2
  ItemReader r(message);
  EXPECT_EQ(r.next(), "1");
  EXPECT_EQ(r.next(), "");
  EXPECT_FALSE(r.next());
  EXPECT_TRUE(r.malformed());

  // A whole message is valid from the bare 56-byte header up to kMessageCapacity (65537) bytes.
  EXPECT_FALSE(validMessageLength(55));
  EXPECT_TRUE(validMessageLength(56));
  EXPECT_TRUE(validMessageLength(65537));
  EXPECT_FALSE(validMessageLength(65538));
  // The TCP frame puts a 4-byte length, least significant byte first, before the message.
  EXPECT_EQ(tcpFrame("abc"), std::string("\x03\0\0\0abc", 7));
}

TEST(MMsg, ItemLengthsAreUnsignedSixteenBit) {
  MMsg m(65537);
  EXPECT_EQ(m.Used, 56);
  const std::string big(40000, 'q');
  // The cast makes 40000 a negative short, yet the append still reads it as the unsigned length
  // 40000.
  ASSERT_EQ(m.AppendDataToMessage(big.data(), static_cast<short>(40000)), 1);
  EXPECT_EQ(getU16(m.Buffer + 56), 40000);
  // 56 + 40002 + 30002 = 70060 is more than 65537, so nothing is appended and Used stays where it
  // was.
  EXPECT_EQ(m.AppendDataToMessage(big.data(), static_cast<short>(30000)), 0);  // does not fit
  EXPECT_EQ(m.Used, 56 + 40002);

  std::string out(40000, '\0');
  short length = 0;
  ASSERT_EQ(m.RetrieveDataFromMessage(&length, out.data(), static_cast<short>(40000)), 1);
  EXPECT_EQ(static_cast<unsigned short>(length), 40000);
  EXPECT_EQ(out, big);
  EXPECT_EQ(m.RetrieveDataFromMessage(&length, out.data(), 10), 0);
}

TEST(MMsg, RetrieveCopiesNoMoreThanMaxAndSkipsTheRest) {
  MMsg m(65537);
  m.AppendDataToMessage("0123456789", 10);
  m.AppendDataToMessage("next", 4);
  char small[4] = {};
  short length = -1;
  // The 10-byte item is clipped to the 4-byte limit: length reports the 4 bytes copied, and the
  // read moves past the other 6.
  ASSERT_EQ(m.RetrieveDataFromMessage(&length, small, 4), 1);
  EXPECT_EQ(length, 4);
  EXPECT_EQ(std::string(small, 4), "0123");
  ASSERT_EQ(m.RetrieveDataFromMessage(&length, small, 4), 1);
  EXPECT_EQ(std::string(small, 4), "next");

  m.InitMessage();
  EXPECT_EQ(m.Used, 56);
  // After InitMessage no items remain, so retrieve returns 0 and sets length to 0.
  EXPECT_EQ(m.RetrieveDataFromMessage(&length, small, 4), 0);
  EXPECT_EQ(length, 0);
}
