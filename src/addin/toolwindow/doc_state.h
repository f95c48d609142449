// The tool window's shared state: what the document owns and what the
// routines working on its tree (the code tree, the explorer, navigation and
// the commands) read and write between events. It holds no behaviour; each
// routine group is a class of its own that takes this record.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "addin/engine/cls_stack.h"
#include "addin/engine/display_options.h"
#include "addin/popupmenu/popup_menu.h"
#include "addin/settings/m_settings.h"
#include "addin/toolwindow/view_button.h"
#include "platform/com/event.h"
#include "platform/com/object.h"
#include "platform/comctl/image_list.h"
#include "platform/comctl/node.h"
#include "platform/comctl/nodes.h"
#include "platform/comctl/treeview.h"
#include "platform/vbide/events.h"
#include "platform/vbide/vbe.h"
#include "platform/win32/types.h"

namespace toolwindow {

// Pictures of ImageList1, 1-based as the tree's Image properties take them.
// Projects and components carry 1 and 2; the rest follow in this order.
enum NodeImage : int16_t {
  kImageProject = 1,
  kImageComponent = 2,
  kImageFolder = 3,
  kImageForm = 4,
  kImageMDIForm = 5,
  kImageModule = 6,
  kImageClass = 7,
  kImageUserControl = 8,
  kImagePropertyPage = 9,
  kImageUserDocument = 10,
  kImageDesigner = 11,
  kImageRelatedDocument = 12,
  kImageCodeLine = 13,
};
inline constexpr int32_t kNodeImageCount = 13;

// What the document's routines need of the connection object that shows it.
class Connection {
 public:
  virtual ~Connection() = default;
  // The document the connection shows in its tool window; empty once unloaded.
  virtual std::shared_ptr<com::Object> mdocAddIn() = 0;
  // Hides the tool window and remembers it hidden.
  virtual void Hide() = 0;
};

// Components by node key (a collection of the host's components).
using ComponentMap = std::unordered_map<std::u16string, std::shared_ptr<vbide::VBComponent>>;

struct DocState {
  // The document's window and its controls.
  win32::HWND hWnd{};
  std::unique_ptr<comctl::TreeView> treMain;
  ViewButton cmdCode{90, 60, 405, 405, kImageModule};   // View Code
  ViewButton cmdForm{495, 60, 405, 405, kImageForm};    // View Object
  std::shared_ptr<comctl::ImageList> ImageList1;
  std::shared_ptr<popupmenu::cPopupMenu> c_menu;

  // Given by the connection's Show.
  std::shared_ptr<vbide::VBE> VBInstance;
  std::weak_ptr<Connection> Connect;  // the connection owns the document

  // The settings the display options and DisplayForm are read from.
  std::shared_ptr<settings::mSettings> settings;
  // The application's help file, set when the document starts.
  std::u16string help_file;

  // The tree: its node collection, fetched once and kept, and the component
  // node whose code is being loaded.
  std::shared_ptr<comctl::Nodes> nodes;
  std::shared_ptr<comctl::Node> nodeRoot;
  // The key of the component node that StartLoad is filling, empty when
  // none; handlers that would rebuild that node leave it alone meanwhile.
  std::u16string loading_key;

  ComponentMap d_components;
  std::shared_ptr<vbide::VBComponentsEvents> compEvents;
  std::shared_ptr<vbide::VBProjectsEvents> projEvents;

  // The last display-option snapshot and block stack of StartLoad.
  engine::DisplayOptions options;
  std::shared_ptr<engine::clsStack> block_stack;

  // Mouse positions in the tree, in twips: the last mouse-up, and the one a
  // Click copies for the DblClick that follows.
  float last_x = 0;
  float last_y = 0;
  float click_x = 0;
  float click_y = 0;
  bool click_pending = false;
};

}  // namespace toolwindow
