// The node collection: relationships, keys, errors, removal and Index.
#include <gtest/gtest.h>

#include "platform/comctl/test_fixture.h"

namespace comctl {
namespace {

using NodesTest = TreeTest;

// The texts of a node's children (or of the top level) in order.
std::string Siblings(const std::shared_ptr<Node>& first) {
  // Walks forward only, so the caller passes the first sibling to get the whole row. Each char16_t
  // is narrowed to a char, which keeps ASCII texts intact, and a space follows every text, the
  // last one included.
  std::string out;
  for (auto n = first; n; n = n->Next()) out += std::string(n->Text().begin(), n->Text().end()) + " ";
  return out;
}

TEST_F(NodesTest, RelationshipsPlaceTheNewNode) {
  struct Case {
    int16_t relationship;
    const char* order;  // children of P after adding X relative to B
  } cases[] = {
      {tvwFirst, "X A B C "}, {tvwLast, "A B C X "},     {tvwNext, "A B X C "},
      {tvwPrevious, "A X B C "}, {tvwChild, "A B C "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.relationship);
    // Clearing frees the keys A, B, C, P and X for the next case and restarts the order of
    // addition, on which the index checked below depends.
    nodes().Clear();
    auto p = Add(nullptr, u"P");
    Add(p, u"A");
    auto b = Add(p, u"B");
    Add(p, u"C");
    auto x = nodes().Add(b, c.relationship, u"X", u"X");
    EXPECT_EQ(Siblings(p->Child()), c.order);
    // With tvwChild the new node goes under B itself, so P keeps A B C; the other four
    // relationships make it a sibling of B, under P.
    EXPECT_EQ(x->Parent(), c.relationship == tvwChild ? b : p);
    // P, A, B and C take 1 to 4, so X is 5 even when it is linked in as the first sibling.
    EXPECT_EQ(nodes().Item(u"X")->Index(), 5);  // collection order is order of addition
  }
}

TEST_F(NodesTest, WithoutRelativeAppendsAtTheTopLevel) {
  Add(nullptr, u"A");
  // The relative is given by key here; tvwFirst puts B ahead of A within A's own level.
  nodes().Add(com::Variant(u"A"), tvwFirst, u"B", u"B");
  nodes().Add({}, tvwFirst, u"C", u"C");  // no relative: the relationship is moot
  // Item(1) is A, added first, although B now stands before it; FirstSibling has to step back for
  // the row to be complete.
  EXPECT_EQ(Siblings(nodes().Item(int16_t{1})->FirstSibling()), "B A C ");
  EXPECT_EQ(nodes().Item(u"C")->Parent(), nullptr);
  EXPECT_EQ(nodes().Item(u"A")->Root(), nodes().Item(u"A"));
}

TEST_F(NodesTest, NavigationProperties) {
  auto p = Add(nullptr, u"P");
  auto a = Add(p, u"A");
  auto b = Add(p, u"B");
  auto b1 = Add(b, u"B1");
  EXPECT_EQ(p->Child(), a);
  EXPECT_EQ(p->Children(), 2);
  EXPECT_EQ(a->Next(), b);
  EXPECT_EQ(b->Previous(), a);
  EXPECT_EQ(a->Previous(), nullptr);
  EXPECT_EQ(b1->Root(), p);
  EXPECT_EQ(b->FirstSibling(), a);
  EXPECT_EQ(a->LastSibling(), b);
  EXPECT_EQ(b1->Child(), nullptr);
}

TEST_F(NodesTest, ErrorsCarryTheirNumbersAndTexts) {
  auto a = Add(nullptr, u"A");
  struct Case {
    const char* what;
    std::function<void()> statement;
    int32_t number;
    const char16_t* description;
  } cases[] = {
      {"duplicate key", [&] { Add(nullptr, u"A"); }, 35602, u"Key is not unique in collection"},
      {"renaming onto a key", [&] { Add(nullptr, u"B")->Key(u"A"); }, 35602, u"Key is not unique in collection"},
      {"missing key", [&] { nodes().Item(u"nope"); }, 35601, u"Element not found"},
      {"relative by missing key", [&] { nodes().Add(u"nope", tvwChild, u"C", u"C"); }, 35601, u"Element not found"},
      {"index 0", [&] { nodes().Item(int16_t{0}); }, 35600, u"Index out of bounds"},
      {"index past the end", [&] { nodes().Remove(int16_t{99}); }, 35600, u"Index out of bounds"},
      {"bad relationship", [&] { nodes().Add(a, int16_t{7}, u"D", u"D"); }, 5, u"Invalid procedure call or argument"},
  };
  // The cases share one collection and run in order. The renaming case adds B before its Key call
  // raises, so B stays behind.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.statement();
      // Reached only when the statement returns normally; an exception of another type is not
      // caught here and fails the test by itself.
      ADD_FAILURE() << "no error";
    } catch (const com::Error& e) {
      EXPECT_EQ(e.number(), c.number);
      EXPECT_EQ(e.description(), c.description);
    }
  }
  EXPECT_EQ(nodes().Count(), 2);  // A and the B of the renaming case; nothing half-added
}

TEST_F(NodesTest, RemoveTakesDescendantsAndIndexesFollow) {
  auto a = Add(nullptr, u"A");
  auto b = Add(nullptr, u"B");
  auto b1 = Add(b, u"B1");
  Add(b1, u"B11");
  auto c = Add(nullptr, u"C");
  auto a1 = Add(a, u"A1");
  // The order of addition was A, B, B1, B11, C, A1. Taking out B with its two descendants moves C
  // from 5 to 2 and A1 from 6 to 3.
  nodes().Remove(u"B");
  EXPECT_EQ(nodes().Count(), 3);
  EXPECT_EQ(a->Index(), 1);
  EXPECT_EQ(c->Index(), 2);
  EXPECT_EQ(a1->Index(), 3);
  EXPECT_EQ(nodes().Item(int16_t{3}), a1);
  EXPECT_EQ(nodes().Find(u"B11"), nullptr);
  EXPECT_EQ(Siblings(a), "A C ");
  // A removed node's key is free again, and reading the old node fails.
  EXPECT_EQ(ErrorOf([&] { b1->Text(); }), 35605);
  // A removed node is refused as a relative as well, and X is not added: the count of 4 below is
  // A, C, A1 and the new B.
  EXPECT_EQ(ErrorOf([&] { nodes().Add(b1, tvwChild, u"X", u"X"); }), 35605);
  Add(nullptr, u"B");
  EXPECT_EQ(nodes().Count(), 4);
  // A1 goes with A, which leaves C and the second B in their order of addition.
  nodes().Remove(a);  // by reference
  EXPECT_EQ(c->Index(), 1);
  std::vector<std::u16string> keys;
  for (const auto& n : nodes().All()) keys.push_back(n->Key());
  EXPECT_EQ(keys, (std::vector<std::u16string>{u"C", u"B"}));
}

TEST_F(NodesTest, IndexesStayRightAcrossManyRemovals) {
  // Enough removals to make the collection compact its order.
  std::vector<std::shared_ptr<Node>> kept;
  for (int round = 0; round < 5; ++round) {
    auto p = Add(nullptr, u"P" + std::u16string(1, static_cast<char16_t>(u'0' + round)));
    // Each round erases 1501 slots, the parent and its 1500 children, against at most 5 kept
    // nodes, which passes both bounds in OrderIndex::WantsCompaction.
    for (int i = 0; i < 1500; ++i) nodes().Add(p, tvwChild, {}, u"x");
    // The kept node is added behind the nodes about to go, so its index must fall: in the first
    // round from 1502 to 1.
    kept.push_back(Add(nullptr, u"K" + std::u16string(1, static_cast<char16_t>(u'0' + round))));
    nodes().Remove(p);
  }
  ASSERT_EQ(nodes().Count(), 5);
  for (size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(kept[i]->Index(), static_cast<int16_t>(i + 1));
}

TEST_F(NodesTest, CountStopsBelowThe16BitLimit) {
  auto p = Add(nullptr, u"P");
  // Starting at 1 counts P: 32766 children and P make 32767, the largest value the int16_t results
  // of Count and Index can hold.
  for (int i = 1; i < kMaxNodes; ++i) nodes().Add(p, tvwChild, {}, u"x");
  EXPECT_EQ(nodes().Count(), 32767);
  EXPECT_EQ(ErrorOf([&] { nodes().Add(p, tvwChild, {}, u"y"); }), 35600);
  EXPECT_EQ(nodes().Count(), 32767);
  EXPECT_EQ(nodes().Item(int16_t{32767})->Index(), 32767);
  EXPECT_EQ(p->Children(), 32766);
}

TEST_F(NodesTest, ClearAndTheControlsEndLeaveNodesRemoved) {
  auto a = Add(nullptr, u"A");
  tree->SelectedItem(a);
  nodes().Clear();
  EXPECT_EQ(nodes().Count(), 0);
  EXPECT_EQ(tree->SelectedItem(), nullptr);
  EXPECT_FALSE(a->IsLive());
  auto b = Add(nullptr, u"A");  // the key is free
  // This reference keeps the collection alive past the control, so the last call reaches a
  // collection whose control is gone.
  auto kept_nodes = tree->Nodes();
  tree.reset();
  EXPECT_EQ(ErrorOf([&] { b->Text(); }), 35605);
  EXPECT_EQ(ErrorOf([&] { kept_nodes->Add({}, tvwNext, u"Z", u"Z"); }), 35605);
}

TEST_F(NodesTest, KeysAreCaseSensitiveAndEmptyKeysRepeat) {
  Add(nullptr, u"Form1");
  EXPECT_NE(Add(nullptr, u"form1"), nullptr);
  nodes().Add({}, tvwNext, u"", u"one");
  nodes().Add({}, tvwNext, u"", u"two");
  EXPECT_EQ(nodes().Count(), 4);
  // Empty keys may repeat because they name no node, and so looking one up finds nothing, even
  // with two such nodes present.
  EXPECT_EQ(ErrorOf([&] { nodes().Item(u""); }), 35601);
}

TEST_F(NodesTest, SortedOrdersTheTopLevelByText) {
  Add(nullptr, u"b");
  Add(nullptr, u"C");
  Add(nullptr, u"a");
  tree->Sorted(true);
  // Case does not count in the sorting: by character code C (67) would come before a (97).
  EXPECT_EQ(Siblings(nodes().Item(u"b")->FirstSibling()), "a b C ");
}

}  // namespace
}  // namespace comctl
