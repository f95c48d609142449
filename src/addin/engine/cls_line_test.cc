#include "addin/engine/cls_line.h"

#include <gtest/gtest.h>

#include "addin/engine/cls_stack.h"
#include "platform/com/error.h"
#include "platform/com/text.h"

namespace engine {
namespace {

std::shared_ptr<clsLine> Named(int i) { return MakeLine(u"line " + com::DecimalText(i), com::DecimalText(i)); }

TEST(ClsLineTest, ChildrenStayInOrderAcrossGrowth) {
  auto parent = NewLine();
  for (int i = 0; i < 1000; ++i) parent->Add(Named(i));
  ASSERT_EQ(parent->ChildCount(), 1000);
  auto children = parent->Children();
  EXPECT_EQ(children.size(), static_cast<size_t>(parent->Capacity()));
  EXPECT_GT(parent->Capacity(), 1000);
  for (int i : {0, 49, 50, 99, 100, 999}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(children[i]->LineID, com::DecimalText(i));
    EXPECT_EQ(children[i]->Parent(), parent);
  }
  EXPECT_EQ(children[1000], nullptr);
}

// Lines of one arena take their child slots from it, and room a line grew
// out of goes to the next line that needs as much: no line may see
// another's children.
TEST(ClsLineTest, RoomOfSlotsIsUsedAgainByOtherLines) {
  auto root = NewLine();
  std::vector<std::shared_ptr<clsLine>> parents;
  for (int i = 0; i < 6; ++i) parents.push_back(LineArena::NewLineBeside(*root));
  for (int round = 0; round < 5; ++round) {
    for (int p = 0; p < 6; ++p) {
      if (round <= p) parents[p]->Add(Named(10 * p + round));
    }
  }
  parents[5]->ClearChildren();
  parents[5]->Add(Named(99));
  parents[4]->ChildCount(1);
  parents[3]->Child(7, Named(37));
  for (int p = 0; p < 6; ++p) {
    SCOPED_TRACE(p);
    std::vector<std::u16string_view> ids;
    for (const clsLine* child : parents[p]->ChildList()) ids.push_back(child->LineID);
    std::vector<std::u16string> expected;
    if (p == 5) {
      expected = {u"99"};
    } else {
      for (int round = 0; round < (p == 4 ? 1 : std::min(p + 1, 5)); ++round) expected.push_back(com::DecimalText(10 * p + round));
    }
    EXPECT_EQ(ids, std::vector<std::u16string_view>(expected.begin(), expected.end()));
  }
  EXPECT_EQ(parents[3]->Child(7)->LineID, u"37");
  EXPECT_EQ(parents[3]->Child(6), nullptr);
}

TEST(ClsLineTest, CapacityGrowsByFiftyWhenOneSlotIsLeft) {
  auto parent = NewLine();
  EXPECT_EQ(parent->Capacity(), 50);
  for (int i = 0; i < 49; ++i) parent->Add(Named(i));
  EXPECT_EQ(parent->Capacity(), 50);
  parent->Add(Named(49));  // the count had reached capacity - 1
  EXPECT_EQ(parent->Capacity(), 100);
}

TEST(ClsLineTest, LoweringChildCountDropsTheLastChild) {
  auto parent = NewLine();
  for (int i = 0; i < 3; ++i) parent->Add(Named(i));
  parent->ChildCount(2);
  EXPECT_EQ(parent->Child(2), nullptr);
  parent->ChildCount(5);  // raising is ignored
  EXPECT_EQ(parent->ChildCount(), 2);
  parent->Add(Named(9));
  EXPECT_EQ(parent->Child(2)->LineID, u"9");
  parent->ClearChildren();
  EXPECT_EQ(parent->ChildCount(), 0);
  for (const auto& child : parent->Children()) EXPECT_EQ(child, nullptr);
}

TEST(ClsLineTest, ChildSetReplacesOnlyTheReference) {
  auto parent = NewLine();
  parent->Add(Named(0));
  parent->Add(Named(1));
  auto first = parent->Child(0);
  parent->Child(0, parent->Child(1));
  parent->Child(1, first);
  EXPECT_EQ(parent->Child(0)->LineID, u"1");
  EXPECT_EQ(parent->ChildCount(), 2);
  EXPECT_EQ(first->Parent(), parent);
  EXPECT_THROW(parent->Child(-1), com::Error);
  EXPECT_THROW(parent->Child(parent->Capacity()), com::Error);
}

TEST(ClsLineTest, DeepTreeIsReleasedWithoutRecursion) {
  auto root = NewLine();
  std::weak_ptr<clsLine> deepest;
  auto parent = root;
  for (int i = 0; i < 200000; ++i) {
    auto child = Named(i);
    parent->Add(child);
    parent = child;
  }
  deepest = parent;
  parent.reset();
  root.reset();
  EXPECT_TRUE(deepest.expired());
}

TEST(ClsLineTest, ParentIsEmptyOnceItIsGone) {
  auto parent = NewLine();
  auto child = Named(1);
  parent->Add(child);
  EXPECT_EQ(child->Parent(), parent);
  parent.reset();
  EXPECT_EQ(child->Parent(), nullptr);
}

TEST(ClsLineTest, LinesOfOneArenaKeepEachOther) {
  std::weak_ptr<clsLine> first_kept, second_kept;
  std::shared_ptr<clsLine> first;
  {
    LineArena arena;
    first = arena.NewLine();
    auto second = arena.NewLine();
    first->Add(second);
    first_kept = first;
    second_kept = second;
  }
  EXPECT_FALSE(second_kept.expired());  // the arena keeps it for `first`
  auto second = first->Child(0);
  EXPECT_EQ(second->Parent(), first);
  EXPECT_EQ(first->Children()[0], second);
  first.reset();
  EXPECT_FALSE(first_kept.expired());  // `second` keeps the whole arena
  second.reset();
  EXPECT_TRUE(first_kept.expired());
  EXPECT_TRUE(second_kept.expired());
}

// Lines beside one another fill blocks of growing size; each finds its
// arena from its place in its block, in every block.
TEST(ClsLineTest, LinesAcrossBlocksFindTheirArena) {
  auto root = NewLine();
  std::vector<std::weak_ptr<clsLine>> made;
  for (int i = 0; i < 2000; ++i) {
    auto line = LineArena::NewLineBeside(*root);
    line->LineID = com::DecimalText(i);
    root->Add(line);
    if (i > 0) root->Child(i - 1)->Add(line);  // and a child of the line before it
    made.push_back(line);
  }
  EXPECT_EQ(LineArena::ChildrenBeside(*root), 2u * 2000 - 1);
  for (int i : {0, 1, 4, 5, 20, 21, 84, 85, 340, 341, 852, 853, 1999}) {
    SCOPED_TRACE(i);
    auto line = made[i].lock();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->LineID, com::DecimalText(i));
    EXPECT_EQ(line->Parent(), i > 0 ? root->Child(i - 1) : root);
  }
  root.reset();
  EXPECT_TRUE(made.back().expired());
}

TEST(ClsLineTest, IdsLongAndShort) {
  for (size_t length : {0, 1, 7, 8, 250}) {
    SCOPED_TRACE(length);
    std::u16string text(length, u'7');
    auto line = NewLine();
    line->LineID = text;
    EXPECT_EQ(line->LineID, text);
    EXPECT_EQ(line->LineID.size(), length);
    LineIdText copy = line->LineID;
    line->LineID = u"@~" + text;
    EXPECT_EQ(copy, text);
    line->LineID = line->LineID.view().substr(2);  // from its own characters
    EXPECT_EQ(line->LineID, copy);
  }
}

TEST(ClsStackTest, EmptyStackGivesEmptyVariants) {
  clsStack stack;
  EXPECT_TRUE(stack.Pop().IsEmpty());
  EXPECT_TRUE(stack.Top().IsEmpty());
  EXPECT_EQ(stack.Count(), 0);
  EXPECT_FALSE(stack.Top() == com::Variant(u"end if"));
}

TEST(ClsStackTest, ManyItemsComeBackInReverseOrder) {
  clsStack stack;
  for (int32_t i = 0; i < 451; ++i) stack.Push(com::Variant(i));
  EXPECT_EQ(stack.Count(), 451);
  for (int32_t i = 450; i >= 0; --i) ASSERT_EQ(stack.Pop().AsDouble(), i);
}

TEST(ClsStackTest, PushingAndPoppingAcrossManyChunks) {
  clsStack stack;
  stack.SetStackSize(1);  // the smallest first chunk: every later chunk boundary is crossed
  stack.Push(u"end type");
  for (int32_t round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    for (int32_t i = 0; i < 9000; ++i) stack.Push(com::Variant(i));
    EXPECT_EQ(stack.Count(), 9001);
    EXPECT_TRUE(stack.Contains(u"end type"));
    EXPECT_TRUE(stack.StackContains(u"end type"));
    for (int32_t i = 8999; i >= 0; --i) ASSERT_EQ(stack.Pop().AsDouble(), i);
    EXPECT_EQ(stack.TopText(), u"end type");
  }
  EXPECT_EQ(stack.Pop().String(), u"end type");
  EXPECT_TRUE(stack.Top().IsEmpty());
  stack.Push(u"x");
  EXPECT_EQ(stack.Count(), 1);
}

// A large stack gives back room as it empties; pushes after that and the
// items below stay as they were.
TEST(ClsStackTest, ItemsSurviveTheStackGivingBackRoom) {
  clsStack stack;
  stack.SetStackSize(20000);
  for (int32_t i = 0; i < 20000; ++i) stack.Push(com::Variant(i));
  for (int32_t i = 19999; i >= 1000; --i) ASSERT_EQ(stack.Pop().AsDouble(), i);
  for (int32_t i = 0; i < 5000; ++i) stack.Push(com::Variant(-i));
  for (int32_t i = 4999; i >= 0; --i) ASSERT_EQ(stack.Pop().AsDouble(), -i);
  for (int32_t i = 999; i >= 0; --i) ASSERT_EQ(stack.Pop().AsDouble(), i);
  EXPECT_EQ(stack.Count(), 0);
}

TEST(ClsStackTest, StackContainsIsExactAndLooksAtEveryDepth) {
  clsStack stack;
  auto line = Named(1);
  stack.Push(u"end type");
  stack.Push(line);
  stack.Push(u"end if");
  EXPECT_TRUE(stack.StackContains(u"end type"));
  EXPECT_FALSE(stack.StackContains(u"End Type"));
  EXPECT_TRUE(stack.StackContains(line));
  EXPECT_FALSE(stack.StackContains(Named(1)));  // an equal-looking other line
  // The text equals the line's TypeName, yet an object on the stack does not match it.
  EXPECT_FALSE(stack.StackContains(u"clsLine"));
  EXPECT_EQ(stack.Pop().String(), u"end if");
  EXPECT_EQ(stack.Pop().ObjectRef(), line);
}

TEST(ClsStackTest, SetStackSizeDiscardsItems) {
  clsStack stack;
  stack.Push(u"x");
  stack.SetStackSize(0);
  EXPECT_EQ(stack.Count(), 0);
  stack.Push(u"y");
  EXPECT_EQ(stack.Top().String(), u"y");
}

// The stack holds each item from its push to its pop or drop: a line it
// holds stays alive, and is let go when the item leaves by any way (a pop,
// a drop, SetStackSize, the stack's end), at any chunk boundary.
TEST(ClsStackTest, ItemsAreHeldExactlyWhileOnTheStack) {
  std::vector<std::weak_ptr<clsLine>> lines;
  {
    clsStack stack;
    stack.SetStackSize(1);
    for (int32_t i = 0; i < 40; ++i) {
      auto line = Named(i);
      lines.push_back(line);
      stack.Push(std::move(line));
      stack.Push(u"a marker longer than a short string " + com::DecimalText(i));
      stack.Push(com::Variant(i));
    }
    for (int32_t i = 39; i >= 20; --i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(stack.Pop().AsDouble(), i);
      stack.Drop();
      EXPECT_FALSE(lines[i].expired());
      if (i % 2 == 0) {
        stack.Drop();
      } else {
        EXPECT_EQ(stack.Pop().ObjectRef()->TypeName(), u"clsLine");
      }
      EXPECT_TRUE(lines[i].expired());
      EXPECT_FALSE(lines[i - 1].expired());
    }
    EXPECT_EQ(stack.Count(), 60);
    EXPECT_EQ(stack.TopText(), u"");
    stack.Drop();
    EXPECT_EQ(stack.TopText(), u"a marker longer than a short string 19");
    EXPECT_TRUE(stack.Contains(u"a marker longer than a short string 0"));
    stack.SetStackSize(4);
    for (int32_t i = 0; i < 20; ++i) EXPECT_TRUE(lines[i].expired());
    for (int32_t i = 0; i < 10; ++i) {
      auto line = Named(i);
      lines.push_back(line);
      stack.Push(std::move(line));
    }
    EXPECT_FALSE(lines.back().expired());
  }
  for (const auto& line : lines) EXPECT_TRUE(line.expired());
  clsStack stack;
  auto line = Named(7);
  stack.Push(line);
  stack.Push(u"end if");
  EXPECT_EQ(stack.PopObject(), nullptr);  // a string goes, and gives no object
  EXPECT_EQ(stack.Count(), 1);
  EXPECT_EQ(stack.PopObject(), line);
  EXPECT_EQ(stack.PopObject(), nullptr);
  clsStack empty;
  empty.Drop();
  EXPECT_EQ(empty.Count(), 0);
  EXPECT_EQ(empty.TopText(), u"");
}

// Lines of one arena pushed one after another share one hold on it; each
// still comes back as itself, in order, with markers between them, and the
// arena goes only when the last of them has left.
TEST(ClsStackTest, LinesOfOneArenaComeBackAsThemselves) {
  std::vector<clsLine*> made;
  std::weak_ptr<clsLine> first;
  clsStack stack;
  stack.SetStackSize(2);
  auto other = Named(99);
  {
    LineArena arena;
    for (int32_t i = 0; i < 30; ++i) {
      auto line = arena.NewLine();
      made.push_back(line.get());
      if (i == 0) first = line;
      stack.Push(std::move(line));
      if (i % 10 == 9) stack.Push(u"end if");
    }
    stack.Push(other);  // another arena between two runs of the same one
    stack.Push(arena.NewLine());
  }
  EXPECT_EQ(stack.Count(), 35);
  EXPECT_TRUE(stack.StackContains(com::Variant(first.lock())));
  EXPECT_FALSE(stack.StackContains(com::Variant(Named(0))));
  stack.Drop();
  EXPECT_EQ(stack.PopObject(), other);
  for (int32_t i = 29; i >= 1; --i) {
    SCOPED_TRACE(i);
    if (i % 10 == 9) {
      EXPECT_EQ(stack.Pop().String(), u"end if");
    }
    com::Variant top = stack.Top();
    ASSERT_TRUE(top.IsObject());
    EXPECT_EQ(top.ObjectRef().get(), made[i]);
    EXPECT_EQ(stack.PopObject().get(), made[i]);
  }
  EXPECT_FALSE(first.expired());  // held by the stack alone, with the last item of its run
  stack.Drop();
  EXPECT_TRUE(first.expired());
}

// Turning a stack over across chunk boundaries: strings, numbers and lines
// of two arenas come off bottom first, each as itself.
TEST(ClsStackTest, ReversedStackGivesItsItemsBottomFirst) {
  for (int32_t size : {0, 1, 2, 3, 8, 41}) {
    SCOPED_TRACE(size);
    clsStack stack;
    stack.SetStackSize(1);
    LineArena arena;
    std::vector<com::Variant> pushed;
    pushed.reserve(static_cast<size_t>(size));
    for (int32_t i = 0; i < size; ++i) {
      if (i % 3 != 0) {
        pushed.emplace_back(i % 3 == 1 ? com::Variant(com::DecimalText(i)) : com::Variant(i));
      } else if (i % 2 == 0) {
        pushed.emplace_back(arena.NewLine());
      } else {
        pushed.emplace_back(Named(i));
      }
      stack.Push(pushed.back());
    }
    stack.Reverse();
    ASSERT_EQ(stack.Count(), size);
    for (const com::Variant& item : pushed) {
      com::Variant top = stack.Pop();
      ASSERT_EQ(top.type(), item.type());
      if (item.IsObject()) {
        EXPECT_EQ(top.ObjectRef(), item.ObjectRef());
      } else {
        EXPECT_TRUE(top == item);
      }
    }
    EXPECT_EQ(stack.Count(), 0);
  }
}

}  // namespace
}  // namespace engine
