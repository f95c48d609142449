// Painting: the custom-draw notifications the control's window receives,
// what an answer changes, and a golden picture of a painted tree.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/comctl/custom_draw.h"
#include "platform/comctl/test_fixture.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/test_support.h"
#include "platform/win32/message_queue.h"
#include "platform/win32/painting.h"

namespace comctl {
namespace {

using gdi::testing::Canvas;

// Builds a tree of ten nodes with Module1 selected, and lets a test stand in for the control's
// window procedure. Hook routes each custom-draw notification through answer_ and logs it in
// stages; TearDown puts the former procedure back.
class PaintTest : public TreeTest {
 protected:
  void SetUp() override {
    tree->ImageList(MakeImageList1());
    auto p = nodes().Add({}, tvwNext, u"Project~P", u"Project1", 1, 1);
    p->Bold(true);
    auto forms = nodes().Add(p, tvwChild, u"Type~Forms~P", u"Forms");
    auto form1 = nodes().Add(forms, tvwChild, u"Form1~P~", u"Form1", 2, 2);
    // Takes index 4 but has no row, because Form1 stays collapsed; the item numbers seen while
    // painting therefore jump from 3 to 5.
    nodes().Add(form1, tvwChild, u"Code - Form1~P~", u"Code List");
    auto module = nodes().Add(forms, tvwChild, u"Module1~P~", u"Module1", 2, 2);
    auto sub = nodes().Add(module, tvwChild, u"SModule1~P~@1", u"Sub Main()");
    sub->ForeColor(16711680);
    nodes().Add(sub, tvwChild, u"SModule1~P~@2", u"If x Then")->ForeColor(0);
    nodes().Add(sub, tvwChild, u"SModule1~P~@I3", u"NO START IF")->ForeColor(255);
    nodes().Add(sub, tvwChild, u"SModule1~P~@4", u"End Sub")->ForeColor(12632256);
    nodes().Add({}, tvwNext, u"Project~Q", u"Project2", 1, 1);
    // Opens Project1, Forms, Module1 and Sub Main() so that this node has a row. It may also
    // scroll, which is why tests that depend on the rows in view call ScrollTo(0) first.
    nodes().Item(u"SModule1~P~@I3")->EnsureVisible();
    tree->SelectedItem(module);
  }

  // The hook reads this fixture's members; it goes before they do.
  void TearDown() override {
    // old_proc_ is still 0 in a test that never called Hook, and then there is nothing to put
    // back.
    if (old_proc_) win32::SetWindowLongA(tree->hWnd(), win32::GWL_WNDPROC, old_proc_);
  }

  // Replaces the control window's procedure by one that answers custom
  // draw as `answer` says and records the stages and item numbers.
  void Hook(std::function<win32::LRESULT(NMTVCUSTOMDRAW&)> answer) {
    // Both members are set before the new procedure is installed, because it reads them on every
    // message. A test can later assign answer_ directly to change the answers without hooking
    // again.
    answer_ = std::move(answer);
    old_proc_ = win32::GetWindowLongA(tree->hWnd(), win32::GWL_WNDPROC);
    win32::SetWindowLongA(tree->hWnd(), win32::GWL_WNDPROC,
                          win32::AddressOf([this](win32::HWND h, win32::LONG msg, win32::WPARAM w, win32::LPARAM l) {
                            // lParam is taken for a notification header only with WM_NOTIFY; for
                            // other messages it means something else, and they go on to the old
                            // procedure.
                            NMHDR* hdr = msg == win32::WM_NOTIFY ? NotifyHeaderFromLParam(l) : nullptr;
                            if (!hdr || hdr->code != NM_CUSTOMDRAW)
                              return win32::CallWindowProcA(old_proc_, h, msg, w, l);
                            EXPECT_EQ(hdr->hwndFrom, tree->ClientWindow());
                            EXPECT_EQ(w, 1);
                            // A reference, so colours written by the answer land in the structure
                            // that Paint reads afterwards.
                            NMTVCUSTOMDRAW& cd = *CustomDrawFromLParam(l);
                            // Logged before the answer runs, so the entry shows what Paint sent
                            // even if the answer changes the structure.
                            stages.push_back({cd.nmcd.dwDrawStage, cd.nmcd.dwItemSpec});
                            return answer_(cd);
                          }));
  }

  std::vector<std::pair<uint32_t, uint32_t>> stages;
  std::function<win32::LRESULT(NMTVCUSTOMDRAW&)> answer_;
  win32::LONG old_proc_ = 0;
};

TEST_F(PaintTest, CustomDrawStagesFollowTheAnswers) {
  using Stages = std::vector<std::pair<uint32_t, uint32_t>>;
  // The rows in view: Project1 (1), Forms (2), Form1 (3), Module1 (5),
  // Sub Main() (6), If x Then (7) and, partly, NO START IF (8).
  Stages items{{CDDS_ITEMPREPAINT, 1}, {CDDS_ITEMPREPAINT, 2}, {CDDS_ITEMPREPAINT, 3},
               {CDDS_ITEMPREPAINT, 5}, {CDDS_ITEMPREPAINT, 6}, {CDDS_ITEMPREPAINT, 7},
               {CDDS_ITEMPREPAINT, 8}};
  struct Case {
    const char* what;
    win32::LRESULT prepaint, item;
    Stages expected;
  } cases[] = {
      {"default", CDRF_DODEFAULT, CDRF_DODEFAULT, {{CDDS_PREPAINT, 0}}},
      {"items asked for", CDRF_NOTIFYITEMDRAW, CDRF_DODEFAULT, {}},
      {"post-paint too", CDRF_NOTIFYPOSTPAINT, CDRF_DODEFAULT, {{CDDS_PREPAINT, 0}, {CDDS_POSTPAINT, 0}}},
  };
  // The seven items are put in first and the prepaint stage then goes in front of them, giving
  // eight notifications in all.
  cases[1].expected = items;
  cases[1].expected.insert(cases[1].expected.begin(), {CDDS_PREPAINT, 0});
  Hook([&](NMTVCUSTOMDRAW&) { return win32::LRESULT{0}; });
  tree->ScrollTo(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops whatever the previous case recorded, so each comparison covers a single Paint.
    stages.clear();
    // Only the prepaint answer decides whether items are announced; the post-paint case therefore
    // gets its two control-wide stages and no item in between.
    answer_ = [&](NMTVCUSTOMDRAW& cd) { return cd.nmcd.dwDrawStage == CDDS_PREPAINT ? c.prepaint : c.item; };
    Canvas canvas(200, 120);
    tree->Paint(canvas.dc());
    EXPECT_EQ(stages, c.expected);
  }
}

TEST_F(PaintTest, ItemAnswersChangeColoursOrSkipTheItem) {
  tree->ScrollTo(0);
  Hook([&](NMTVCUSTOMDRAW& cd) -> win32::LRESULT {
    // Without this answer no item notification would be sent, and the two item rules below would
    // not be reached.
    if (cd.nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
    if (cd.nmcd.dwItemSpec == 2) cd.clrText = gdi::RGB(0, 255, 0);  // Forms in green
    if (cd.nmcd.dwItemSpec == 1) return CDRF_SKIPDEFAULT;         // Project1 not drawn
    return CDRF_DODEFAULT;
  });
  Canvas canvas(200, 120);
  tree->Paint(canvas.dc());
  auto count = [&](gdi::RECT r, gdi::COLORREF c) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += canvas.At(x, y) == c;
    return n;
  };
  // How many pixels the glyphs cover depends on the font, so the test asks only for clearly more
  // than a stray few.
  EXPECT_GT(count(tree->LabelRect(*nodes().Item(u"Type~Forms~P")), gdi::RGB(0, 255, 0)), 10);
  gdi::RECT project = tree->LabelRect(*nodes().Item(u"Project~P"));
  // A skipped item leaves its label area as the background fill left it, so the white pixels must
  // equal the full area, width times height.
  EXPECT_EQ(count(project, gdi::RGB(255, 255, 255)), (project.right - project.left) * (project.bottom - project.top));
}

TEST_F(PaintTest, HandlerRemovingNodesWhilePainting) {
  Hook([&](NMTVCUSTOMDRAW& cd) -> win32::LRESULT {
    if (cd.nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
    // Runs at the first item notification, when Paint has already collected Forms and its
    // descendants as rows. Later notifications find the key gone and do nothing.
    if (auto n = nodes().Find(u"Type~Forms~P")) nodes().Remove(n);
    return CDRF_DODEFAULT;
  });
  Canvas canvas(200, 120);
  tree->Paint(canvas.dc());
  // Only Project1 and Project2 are left, as the other eight nodes were Forms and its subtree.
  EXPECT_EQ(nodes().Count(), 2);
  stages.clear();
  tree->Paint(canvas.dc());
  EXPECT_EQ(stages.size(), 3u);  // prepaint and the two projects
}

TEST_F(PaintTest, PaintedTreeMatchesGolden) {
  tree->ScrollTo(0);
  nodes().Item(u"Project~Q")->Bold(false);
  // The height is given in twips, 15 to a pixel, so this makes the control 162 pixels high, the
  // same as the canvas below.
  tree->Height(162 * 15);
  // Through WM_PAINT into the parent's surface, and by hand into a canvas.
  std::shared_ptr<gdi::Surface> shown = win32::PictureOfWindow(tree->ClientWindow());
  // Fatal on failure, because the surface is dereferenced on the next line.
  ASSERT_TRUE(shown);
  EXPECT_TRUE(gdi::testing::MatchesGolden(*shown, "comctl/tree"));
  Canvas canvas(200, 162);
  tree->Paint(canvas.dc());
  EXPECT_TRUE(gdi::testing::MatchesGolden(*gdi::SurfaceOf(canvas.dc()), "comctl/tree"));
  // No row starts with ~, so all nine fit the page at this height. Code List is missing because
  // Form1 is collapsed, which the + shows.
  EXPECT_EQ(tree->RowsText(),
            "- Project1 [bold]\n"
            "  - Forms\n"
            "    + Form1\n"
            "    - Module1 [selected]\n"
            "      - Sub Main()\n"
            "          If x Then\n"
            "          NO START IF\n"
            "          End Sub\n"
            "  Project2\n");
}

TEST_F(PaintTest, ChangesAskForPaintingAndTheQueueDoesIt) {
  // Building the tree already asked for painting; that has to be worked off first, or the update
  // area would not start out empty.
  win32::PumpMessages();
  win32::RECT update;
  EXPECT_FALSE(win32::GetUpdateRect(tree->ClientWindow(), &update, 0));
  const std::shared_ptr<gdi::Surface> before = win32::PictureOfWindow(tree->ClientWindow());
  struct Case {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"text", [&] { nodes().Item(u"Type~Forms~P")->Text(u"Designers"); }},
      {"selection", [&] { tree->SelectedItem(nodes().Item(u"Project~P")); }},
      {"scrolling", [&] { tree->ScrollTo(2); }},
      {"a new node", [&] { Add(nodes().Item(u"Type~Forms~P"), u"Form2"); }},
  };
  // The changes add up, each acting on the tree the one before left behind. For each, the update
  // area must cover the whole client, and pumping the queue must empty it again.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    k.change();
    EXPECT_TRUE(win32::GetUpdateRect(tree->ClientWindow(), &update, 0));
    EXPECT_EQ(update, (win32::RECT{0, 0, 200, 120}));
    EXPECT_GE(win32::PumpMessages(), 1);
    EXPECT_FALSE(win32::GetUpdateRect(tree->ClientWindow(), &update, 0));
  }
  const std::shared_ptr<gdi::Surface> after = win32::PictureOfWindow(tree->ClientWindow());
  Canvas canvas(200, 120);
  // Painting the final state directly gives the reference: the picture built up through the queue
  // must match it in every pixel.
  tree->Paint(canvas.dc());
  const gdi::Surface& expected = *gdi::SurfaceOf(canvas.dc());
  int differ_from_before = 0, differ_from_expected = 0;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 200; ++x) {
      // Each comparison adds 0 or 1, so the sums are numbers of differing pixels.
      differ_from_before += before->GetColor(x, y) != after->GetColor(x, y);
      differ_from_expected += expected.GetColor(x, y) != after->GetColor(x, y);
    }
  EXPECT_GT(differ_from_before, 100);
  EXPECT_EQ(differ_from_expected, 0);
}

TEST_F(PaintTest, HiddenControlPaintsNothing) {
  tree->Visible(false);
  Hook([&](NMTVCUSTOMDRAW&) { return win32::LRESULT{0}; });
  // An unusual starting colour makes even a bare background fill show up, not just missing rows.
  Canvas canvas(20, 20, gdi::RGB(1, 2, 3));
  tree->Paint(canvas.dc());
  EXPECT_EQ(canvas.At(5, 5), gdi::RGB(1, 2, 3));
  EXPECT_TRUE(stages.empty());
}

TEST_F(PaintTest, ImageList1HoldsTheTwoPictures) {
  auto list = MakeImageList1();
  EXPECT_EQ(list->Count(), 2);
  EXPECT_EQ(list->ImageWidth(), 16);
  // The backdrop is a colour of its own so that a pixel left transparent can be told from one that
  // was drawn.
  Canvas canvas(16, 16, gdi::RGB(10, 20, 30));
  EXPECT_TRUE(list->Draw(2, canvas.dc(), 0, 0));
  EXPECT_EQ(canvas.At(0, 0), gdi::RGB(10, 20, 30));  // transparent corner
  EXPECT_EQ(canvas.At(2, 1), gdi::RGB(0, 0, 0));
  // Images count from 1, so with two pictures 3 is the first number out of range, and Draw reports
  // false.
  EXPECT_FALSE(list->Draw(3, canvas.dc(), 0, 0));
}

}  // namespace
}  // namespace comctl
