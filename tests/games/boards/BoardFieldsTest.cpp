// The named fields of square words: masks and shifts, the values a field reads and writes,
// names matched without case and blanks, the refusal of fields past 63 bits, and bit 63.
#include "core/ScriptException.h"
#include "tests/games/boards/BoardFixture.h"

namespace boards_test {
namespace {

// Checks how several named values share one 64-bit word. The fixture declares piece, color and
// moved in that order before the board is sized, which puts them at bits 0 to 3, 4 and 5 of a
// square's word. Most tests write through a square by field name and then compare whole words, so
// a write that disturbs a neighbouring field shows up. Fields added inside a test take bits from 6
// upwards.
class BoardFields : public BoardFixture {
protected:
  void SetUp() override
  {
    data.addData(u" Piece "_s, 4)->addData(u"color"_s, 1)->addData(u"moved"_s, 1);
    board = &addBoard(u"b"_s);
    board->setSize(2, 1);
  }
  TBoardExDataItem* board = nullptr;
};

TEST_F(BoardFields, TheTableGivesMasksAndShiftsInDeclarationOrder)
{
  const struct {
    const char16_t* Name;
    quint64 Mask;
    quint32 Shift;
  } rows[] = {{u"piece", 0xF, 0}, {u"color", 0x10, 4}, {u"moved", 0x20, 5}};
  for (const auto& row : rows) {
    SCOPED_TRACE(QString::fromUtf16(row.Name).toStdString());
    const auto field = data.Fields().Find(QString::fromUtf16(row.Name));
    ASSERT_TRUE(field);
    EXPECT_EQ(field->Mask, row.Mask);
    EXPECT_EQ(field->Shift, row.Shift);
    // 99 is no field's shift, so the check below shows that findData wrote it.
    quint32 shift = 99;
    EXPECT_EQ(data.findData(QString::fromUtf16(row.Name), shift), field->Position);
    EXPECT_EQ(shift, row.Shift);
  }
  quint32 shift = 99;
  EXPECT_EQ(data.findData(u"x"_s, shift), -1);
}

TEST_F(BoardFields, ColorReadsAsABooleanPieceAsAnIntegerAndWritesKeepTheOtherFields)
{
  TSquare* square = board->get(1, 0);
  setWords(board->Param(), {0, 0x30});
  EXPECT_EQ(square->getDataValue(u"color"_s).type(), varBoolean);
  EXPECT_TRUE(varToBoolean(square->getDataValue(u"color"_s)));
  // 20 is 0x14; only its low four bits are stored, so the field reads 4 and the word goes from
  // 0x30 to 0x34. Uncut, bit 4 would land on color.
  square->setDataValue(u"piece"_s, TVariant(20));
  EXPECT_EQ(varToInt64(square->getDataValue(u"piece"_s)), 4);
  EXPECT_EQ(words(board->Param()), (QList<qint64>{0, 0x34}));
  // Clears 0x10 alone: 0x34 becomes 0x24.
  square->setDataValue(u"color"_s, TVariant(false));
  EXPECT_EQ(words(board->Param()), (QList<qint64>{0, 0x24}));
}

TEST_F(BoardFields, NamesAreFoundWithoutCaseAndBlanks)
{
  board->get(0, 0)->setDataValue(u"PIECE"_s, TVariant(7));
  EXPECT_EQ(varToInt64(board->get(0, 0)->getDataValue(u" piece"_s)), 7);
}

TEST_F(BoardFields, AnUndeclaredNameRaisesOnReadingAndWritingAndWritesNothing)
{
  const quint32 step = board->Param()->stepCounter();
  for (const bool writing : {false, true}) {
    SCOPED_TRACE(writing ? "write" : "read");
    try {
      if (writing)
        board->get(0, 0)->setDataValue(u"x"_s, TVariant(1));
      else
        board->get(0, 0)->getDataValue(u"x"_s);
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      // Writing raises the same text as reading, getDataValue included.
      EXPECT_EQ(e.message(), u"TSquare.getDataValue: Name 'x' of data not found!"_s);
    }
  }
  EXPECT_EQ(words(board->Param()), (QList<qint64>{0, 0}));
  EXPECT_EQ(board->Param()->stepCounter(), step);
}

TEST_F(BoardFields, AFieldPast63BitsIsRefusedAndNotDeclared)
{
  data.addData(u"wide"_s, 57); // 6 + 57 = 63: the last usable bit
  try {
    data.addData(u"more"_s, 1);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.message(), u"An invalid number of total bits was requested: 64"_s);
  }
  EXPECT_FALSE(data.Fields().Find(u"more"_s));
  EXPECT_EQ(data.Fields().TotalBits(), 63u);
  // The widest field takes bits 6..62 and reads back what it stored.
  board->get(0, 0)->setDataValue(u"wide"_s, TVariant(qint64(-1)));
  // -1 has all its bits set; 57 of them are stored and come back as a positive number, 2^57 - 1.
  EXPECT_EQ(varToInt64(board->get(0, 0)->getDataValue(u"wide"_s)), (qint64(1) << 57) - 1);
  EXPECT_EQ(varToInt64(board->get(0, 0)->getDataValue(u"piece"_s)), 0);
}

TEST_F(BoardFields, AZeroWidthFieldReadsZero)
{
  data.addData(u"none"_s, 0);
  // A width of 0 gives an empty mask, so no bit of the 5 is stored.
  board->get(0, 0)->setDataValue(u"none"_s, TVariant(5));
  EXPECT_EQ(varToInt64(board->get(0, 0)->getDataValue(u"none"_s)), 0);
  EXPECT_EQ(words(board->Param()), (QList<qint64>{0, 0}));
}

TEST_F(BoardFields, EveryWriteClearsBit63)
{
  // Bits 63 and 0 are set. Writing moved adds 0x20 and keeps bit 0 but drops bit 63, which leaves
  // 0x21.
  setWords(board->Param(), {qint64(0x8000000000000001ull), 0});
  board->get(0, 0)->setDataValue(u"moved"_s, TVariant(true));
  EXPECT_EQ(words(board->Param()), (QList<qint64>{0x21, 0}));
}

} // namespace
} // namespace boards_test
