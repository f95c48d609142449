// Controls belong to the session they were made in.
#include <gtest/gtest.h>

#include <memory>

#include "platform/comctl/constants.h"
#include "platform/comctl/image_list.h"
#include "platform/comctl/treeview.h"
#include "platform/gdi/context.h"
#include "platform/session/test_environment.h"
#include "platform/win32/window_api.h"

namespace comctl {
namespace {

struct Made {
  std::unique_ptr<TreeView> tree;
  std::shared_ptr<ImageList> images;
  // Kept apart from the tree so that the window can be checked after the tree is gone.
  win32::HWND window{};
};

Made MakeTreeWithPictures() {
  Made made;
  made.tree = std::make_unique<TreeView>(win32::HWND{}, 0, 0, 100, 80);
  made.images = MakeImageList1();
  made.tree->ImageList(made.images);
  made.tree->Nodes()->Add({}, tvwNext, u"a", u"a", 1);
  made.tree->HitTest(0, 0);  // lays the rows out, with its fonts
  made.window = made.tree->hWnd();
  return made;
}

TEST(ControlLifetime, ReleasedInTheirOwnSessionWhicheverIsCurrent) {
  session::TestEnvironment home;
  Made made = MakeTreeWithPictures();
  const size_t live = gdi::Graphics().LiveObjectCount();
  // Without live objects at the start, the zero counts below would prove nothing.
  EXPECT_GT(live, 0u);
  {
    session::TestEnvironment elsewhere;
    made.tree.reset();
    made.images.reset();
    // Releasing the controls must leave nothing behind in the session that happens to be current;
    // the count after the block checks home itself.
    EXPECT_EQ(gdi::Graphics().LiveObjectCount(), 0u);
  }
  EXPECT_FALSE(win32::IsWindow(made.window));
  EXPECT_EQ(gdi::Graphics().LiveObjectCount(), 0u);
}

TEST(ControlLifetime, OutlivingTheirSessionTheyLetGoQuietly) {
  Made made;
  {
    session::TestEnvironment env;
    made = MakeTreeWithPictures();
  }
  // The session has already ended here, so the destructors must finish without one and must not
  // bring a new one into being.
  made.tree.reset();
  made.images.reset();
  EXPECT_EQ(session::Session::Current(), nullptr);
}

}  // namespace
}  // namespace comctl
