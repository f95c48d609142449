// OLE drags from a node to another node, refused drags, and files dropped
// from the desktop shell; the data object itself.
#include <gtest/gtest.h>

#include "platform/comctl/test_fixture.h"

namespace comctl {
namespace {

// The handlers play the program: the press picks `source`, OLEStartDrag puts its key in the data,
// OLEDragOver decides the effect, and OLEDragDrop rebuilds the node under the target.
class DragTest : public TreeTest {
 protected:
  // Type~Forms > Form1; Type~Modules.
  void SetUp() override {
    forms = Add(nullptr, u"Type~Forms");
    form1 = Add(forms, u"Form1~P~");
    modules = Add(nullptr, u"Type~Modules");
    forms->Expanded(true);
    // As the explorer: the drag source is the component pressed; the text
    // carries its key; only folders other than the node's own accept it.
    tree->MouseDown.Connect([this](int16_t, int16_t, float x, float y) { source = tree->HitTest(x, y); });
    tree->OLEStartDrag.Connect([this](const TreeView::DataRef& data, int32_t& allowed) {
      log.push_back("OLEStartDrag");
      // Only a node with a parent may be dragged, so pressing a Type~ folder refuses the drag.
      if (source && source->Parent()) {
        allowed = vbDropEffectMove;
        data->SetData(source->Key(), vbCFText);
      } else {
        allowed = vbDropEffectNone;
      }
    });
    tree->OLEDragOver.Connect([this](const TreeView::DataRef& data, int32_t& effect, int16_t, int16_t, float x,
                                     float y, int16_t state) {
      log.push_back("OLEDragOver " + std::to_string(state));
      // The effect arrives as everything the source allows, so it is cleared first; the early
      // return over empty space then refuses the drop.
      effect = vbDropEffectNone;
      auto target = tree->HitTest(x, y);
      if (!target) return;
      if (data->GetFormat(vbCFText)) {
        auto dragged = nodes().Find(data->GetData(vbCFText).String());
        // For Form1~P~ this admits Type~Modules but not Type~Forms, its parent, nor a component
        // node.
        if (dragged && target->Key().starts_with(u"Type~") && dragged->Parent() != target) effect = vbDropEffectMove;
      } else if (data->GetFormat(vbCFFiles)) {
        effect = vbDropEffectMove;
      }
    });
    tree->OLEDragDrop.Connect([this](const TreeView::DataRef& data, int32_t& effect, int16_t, int16_t, float x,
                                     float y) {
      auto target = tree->HitTest(x, y);
      log.push_back("OLEDragDrop " + Utf8(target->Key()) + " " + std::to_string(effect));
      if (data->GetFormat(vbCFText)) {
        std::u16string key = data->GetData().String();
        // The old node goes first because its key must be unique in the collection.
        nodes().Remove(key);
        nodes().Add(target, tvwChild, key, key);
      } else {
        for (const auto& path : data->Files()) nodes().Add(target, tvwChild, path, path);
      }
    });
    // Comes after the tree is built and expanded, so the expected logs begin at the press.
    Record();
  }
  std::shared_ptr<Node> forms, form1, modules, source;
};

TEST_F(DragTest, ComponentMovesToAnotherFolder) {
  // The pointer goes from (64,27) to (57,45) in four moves. The first reaches (63,31), 4 pixels
  // down, which is just enough to start the drag and raise state 0; the other three raise state 2.
  driver.Drag(driver.At(*form1), driver.At(*modules));
  EXPECT_EQ(log, (std::vector<std::string>{"MouseDown 1 0 960,405", "OLEStartDrag", "OLEDragOver 0",
                                           "OLEDragOver 2", "OLEDragOver 2", "OLEDragOver 2",
                                           "OLEDragDrop Type~Modules 2"}));
  modules->Expanded(true);
  EXPECT_EQ(tree->RowsText(), "  Type~Forms\n- Type~Modules\n    Form1~P~\n");
}

TEST_F(DragTest, DropOnItsOwnFolderDoesNothing) {
  driver.Drag(driver.At(*form1), driver.At(*forms));
  EXPECT_EQ(log.back(), "OLEDragOver 1");  // the drag leaves without a drop
  EXPECT_EQ(form1->Parent(), forms);
}

TEST_F(DragTest, RefusedStartMeansNoDrag) {
  // Type~Forms has no parent, so the start is refused once and not asked again during the press.
  // NodeClick names the pressed node although the release is over Type~Modules.
  driver.Drag(driver.At(*forms), driver.At(*modules));
  // No drag: the release is an ordinary one, but away from where it started.
  EXPECT_EQ(log, (std::vector<std::string>{"MouseDown 1 0 765,135", "OLEStartDrag", "MouseUp 1 0 855,675",
                                           "NodeClick Type~Forms", "Click"}));
}

TEST_F(DragTest, FilesFromTheShell) {
  EXPECT_EQ(driver.DropFiles({u"C:\\Src\\Main.frm", u"C:\\Docs\\Readme.txt"}, driver.At(*modules)),
            vbDropEffectMove);
  modules->Expanded(true);
  EXPECT_EQ(tree->RowsText(), "- Type~Forms\n    Form1~P~\n- Type~Modules\n    C:\\Src\\Main.frm\n    C:\\Docs\\Readme.txt\n");
  log.clear();
  // Label centres lie 18 pixels apart, so the five rows end near 90 and y = 100 hits no node.
  EXPECT_EQ(driver.DropFiles({u"x"}, {150, 100}), vbDropEffectNone);
  EXPECT_EQ(log, (std::vector<std::string>{"OLEDragOver 0", "OLEDragOver 1"}));
}

TEST(DataObjectTest, FormatsAndErrors) {
  DataObject data;
  EXPECT_FALSE(data.GetFormat(vbCFText));
  EXPECT_FALSE(data.GetFormat(vbCFFiles));
  EXPECT_EQ(ErrorOf([&] { data.GetData(vbCFText); }), 461);
  data.SetData(int32_t{42}, vbCFText);
  EXPECT_EQ(data.GetData(vbCFText).String(), u"42");
  EXPECT_EQ(ErrorOf([&] { data.SetData(u"a", vbCFFiles); }), 461);
  // Paths come out through Files alone, so GetData fails for this format even when some are held.
  EXPECT_EQ(ErrorOf([&] { data.GetData(vbCFFiles); }), 461);
  data.Files({u"a.bas"});
  EXPECT_TRUE(data.GetFormat(vbCFFiles));
  data.Clear();
  EXPECT_FALSE(data.GetFormat(vbCFText));
  EXPECT_TRUE(data.Files().empty());
}

}  // namespace
}  // namespace comctl
