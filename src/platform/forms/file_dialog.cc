/*
 * Lets a person pick a file in a modal form that pairs a scrolling list of one folder's entries
 * with a box for typing a name. OpenFolder reads a folder and fills the list; the list reports
 * back through events, which the form turns into text in the name box, a step into a folder or a
 * step up. The answer travels in chosen_: Choose clears it and shows the form, Accept or
 * OpenSelected sets it before unloading, and Choose returns it once Show is over. Leaving by
 * Cancel therefore gives an empty result.
 */
#include "platform/forms/file_dialog.h"

#include <algorithm>
#include <cctype>

#include "platform/com/text.h"
#include "platform/forms/look.h"
#include "platform/forms/screen_object.h"
#include "platform/win32/constants.h"
#include "platform/win32/context.h"
#include "platform/win32/dialogs.h"
#include "platform/win32/packing.h"

namespace forms {
namespace fs = std::filesystem;

namespace {

// In pixels. Painting, hit testing and the count of visible rows share this height and the border,
// so they agree on where a row lies.
constexpr int kRowHeight = 16;
constexpr int kBorder = 2;               // the sunken edge
constexpr uint32_t kDoubleClickMs = 500;  // the system's usual double-click time

// Works byte by byte. The cast to unsigned char is needed because tolower is undefined for
// negative values, which bytes above 0x7F give where char is signed.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// A folder "src" is shown as "[src]". The brackets are for display; Entry::name stays bare so that
// paths can be built from it.
std::u16string ShownName(const FileList::Entry& entry) {
  std::u16string name = com::FromUtf8(entry.name);
  return entry.folder ? u"[" + name + u"]" : name;
}

}  // namespace

// selected_ is reset first so that selecting row 0 counts as a change and raises SelectionChanged
// even if row 0 was selected in the old list. Forgetting the last click keeps a click in the old
// list from pairing with one in the new. An empty list raises no event, so the repaint is asked
// for here as well.
void FileList::SetEntries(std::vector<Entry> entries) {
  entries_ = std::move(entries);
  top_ = 0;
  selected_ = -1;
  last_click_row_ = -1;
  Select(entries_.empty() ? -1 : 0);
  Invalidate();
}

int FileList::RowHeight() const { return kRowHeight; }

// Counts whole rows: a height of 188 pixels gives (188 - 4) / 16 = 11. The minimum of 1 keeps the
// scrolling sums valid for a very low list.
int FileList::VisibleRows() const {
  const gdi::RECT r = PixelRect();
  return std::max(1, (r.bottom - r.top - 2 * kBorder) / kRowHeight);
}

// Takes an index out of range and clamps it, so the key handling can step past either end; an
// empty list gives -1. The view moves just far enough: with 11 rows from top 0, index 11 makes
// top_ 11 - 11 + 1 = 1.
void FileList::Select(int index) {
  if (entries_.empty()) {
    index = -1;
  } else {
    index = std::clamp(index, 0, static_cast<int>(entries_.size()) - 1);
  }
  const int rows = VisibleRows();
  if (index >= 0 && index < top_) top_ = index;
  if (index >= top_ + rows) top_ = index - rows + 1;
  if (index == selected_) return;
  // Set before the event is raised, because the handler reads selected() to find the new row.
  selected_ = index;
  Invalidate();
  SelectionChanged.Raise();
}

// The last top row leaves the view full: 30 entries with 11 rows allow 0 to 19. The selection
// stays where it is, even out of view.
void FileList::ScrollTo(int top) {
  top = std::clamp(top, 0, std::max(0, static_cast<int>(entries_.size()) - VisibleRows()));
  if (top == top_) return;
  top_ = top;
  Invalidate();
}

// Fits the bar to the present size, entries and top row, and tells whether the entries overflow
// the view. Painting and input call it before they use the bar, so no other method has to keep the
// bar up to date.
bool FileList::UpdateBar() {
  const gdi::RECT r = PixelRect();
  const int count = static_cast<int>(entries_.size()), rows = VisibleRows();
  const bool shown = count > rows;
  const int32_t width = gdi::GetSystemMetrics(gdi::SM_CXVSCROLL), right = r.right - r.left - kBorder;
  bar_.Place(shown ? gdi::RECT{right - width, kBorder, right, r.bottom - r.top - kBorder} : gdi::RECT{});
  bar_.SetRange(0, std::max(0, count - 1), rows);
  bar_.SetPos(top_);
  return shown;
}

void FileList::Paint(gdi::HDC hdc, const gdi::RECT& client) {
  FillColor(hdc, client, gdi::GetSysColor(gdi::COLOR_WINDOW));
  gdi::RECT edge = client;
  gdi::DrawEdge(hdc, &edge, gdi::EDGE_SUNKEN, gdi::BF_RECT);
  SelectedFont font(hdc, forms::Font{});
  const int rows = VisibleRows();
  const bool bar = UpdateBar();
  // Rows end where the bar begins, so neither the highlight nor the text runs under it.
  const int32_t right = bar ? bar_.place().left : client.right - kBorder;
  for (int i = top_; i < static_cast<int>(entries_.size()) && i < top_ + rows; ++i) {
    const int y = client.top + kBorder + (i - top_) * kRowHeight;
    gdi::RECT row{client.left + kBorder, y, right, y + kRowHeight};
    const bool chosen = i == selected_;
    if (chosen) FillColor(hdc, row, gdi::GetSysColor(gdi::COLOR_HIGHLIGHT));
    gdi::RECT text = row;
    text.left += 3;
    // DT_NOPREFIX keeps an "&" in a file name as it is instead of underlining the next letter.
    DrawCaption(hdc, ShownName(entries_[static_cast<size_t>(i)]), text, gdi::DT_LEFT | gdi::DT_VCENTER | gdi::DT_NOPREFIX,
                gdi::GetSysColor(chosen ? gdi::COLOR_HIGHLIGHTTEXT : gdi::COLOR_WINDOWTEXT), true);
    if (chosen && HasFocus()) DrawFocusRect(hdc, row);
  }
  if (bar) bar_.Paint(hdc);
}

void FileList::OnMouseDown(gdi::POINT point) {
  const int row = (point.y - kBorder) / kRowHeight;
  const int index = top_ + row;
  // The border test is needed because division truncates towards zero: y = 1 gives (1 - 2) / 16 =
  // 0, which would pass for the first row.
  if (point.y < kBorder || index >= static_cast<int>(entries_.size())) return;
  const uint32_t now = win32::Current().clock().Now();
  const bool second = index == last_click_row_ && now - last_click_ms_ <= kDoubleClickMs;
  Select(index);
  // A completed double click is forgotten, so three quick clicks open once and the third starts a
  // new pair.
  last_click_row_ = second ? -1 : index;
  last_click_ms_ = now;
  // Raised last, since the handler may refill this list or unload the form.
  if (second) Opened.Raise();
}

bool FileList::OnKeyDown(int32_t vk) {
  // A page keeps one row in common with the last view: 11 visible rows move the selection by 10.
  const int page = std::max(1, VisibleRows() - 1);
  switch (vk) {
    case win32::VK_UP: Select(selected_ - 1); return true;
    case win32::VK_DOWN: Select(selected_ + 1); return true;
    case win32::VK_PRIOR: Select(selected_ - page); return true;
    case win32::VK_NEXT: Select(selected_ + page); return true;
    case win32::VK_HOME: Select(0); return true;
    case win32::VK_END: Select(static_cast<int>(entries_.size()) - 1); return true;
    case win32::VK_BACK: Up.Raise(); return true;
    default: return false;
  }
}

win32::LRESULT FileList::OnMessage(win32::LONG msg, win32::WPARAM wParam, win32::LPARAM lParam) {
  // The scroll bar takes the presses on it, and the moves and release of
  // its own drag or press; they scroll the rows through WM_VSCROLL.
  const int32_t x = win32::SignedLoWord(lParam), y = win32::SignedHiWord(lParam);
  // A quick second press arrives as a double click, and must work the bar too. UpdateBar comes
  // first so that the press is tested against the bar's present place, or not at all when there is
  // none.
  if ((msg == win32::WM_LBUTTONDOWN || msg == win32::WM_LBUTTONDBLCLK) && UpdateBar() &&
      bar_.ButtonDown(hWnd(), x, y)) {
    // Returning here passes over Control::OnMessage, so the focus is taken explicitly.
    if (!HasFocus()) SetFocus();
    return 0;
  }
  if ((msg == win32::WM_MOUSEMOVE && bar_.MouseMove(hWnd(), x, y)) ||
      (msg == win32::WM_LBUTTONUP && bar_.ButtonUp(hWnd())) || (msg == win32::WM_TIMER && bar_.Timer(hWnd(), wParam)))
    return 0;
  if (msg == win32::WM_VSCROLL) {
    // The first update gives Requested the current position and range to work from; the one after
    // ScrollTo brings the thumb to the row actually reached.
    UpdateBar();
    ScrollTo(bar_.Requested(wParam));
    UpdateBar();
    return 0;
  }
  if (msg == win32::WM_MOUSEWHEEL) {
    // Three rows a notch, down for a turn towards the person.
    ScrollTo(top_ - 3 * win32::SignedHiWord(wParam) / win32::WHEEL_DELTA);
    return 0;
  }
  // A letter goes to the next entry whose name starts with it.
  if (msg == win32::WM_CHAR && wParam > u' ' && wParam < 0x80 && !entries_.empty()) {
    const char wanted = static_cast<char>(std::tolower(static_cast<int>(wParam)));
    const int n = static_cast<int>(entries_.size());
    // Starts after the selection and wraps, so repeating a letter goes round its matches. With 5
    // entries and row 3 selected it tries 4, 0, 1, 2 and last 3 itself.
    for (int step = 1; step <= n; ++step) {
      const int i = (selected_ + step) % n;
      const std::string& name = entries_[static_cast<size_t>(i)].name;
      if (!name.empty() && std::tolower(static_cast<unsigned char>(name[0])) == wanted) {
        Select(i);
        break;
      }
    }
    return 0;
  }
  return Control::OnMessage(msg, wParam, lParam);
}

FileOpenDialog::FileOpenDialog(std::u16string title, FileFilter filter, fs::path folder)
    : lblLookIn(*this, u"lblLookIn"),
      picFolder(*this, u"picFolder"),
      lblFolder(*this, u"lblFolder", &picFolder),
      lstFiles(*this, u"lstFiles"),
      lblName(*this, u"lblName"),
      txtFileName(*this, u"txtFileName"),
      lblType(*this, u"lblType"),
      cmdOK(*this, u"cmdOK"),
      cmdCancel(*this, u"cmdCancel"),
      filter_(std::move(filter)) {
  Caption(std::move(title));
  ClientSize(6000, 4530);
  Move((Screen().Width() - Width()) / 2, (Screen().Height() - Height()) / 2);
  lblLookIn.Move(120, 165, 900, 255);
  lblLookIn.Caption(u"Look in:");
  picFolder.Move(1140, 105, 4740, 330);
  picFolder.BackColor(SystemColor(gdi::COLOR_WINDOW));
  lblFolder.Move(60, 45, 4560, 240);
  lblFolder.BackColor(SystemColor(gdi::COLOR_WINDOW));
  lstFiles.Move(120, 555, 5760, 2820);
  lblName.Move(120, 3570, 1000, 255);
  lblName.Caption(u"File name:");
  txtFileName.Move(1140, 3510, 3180, 330);
  lblType.Move(120, 4050, 4200, 255);
  lblType.Caption(u"Files of type:  " + filter_.description);
  cmdOK.Move(4560, 3495, 1320, 360);
  cmdOK.Caption(u"OK");
  cmdOK.Default(true);
  cmdCancel.Move(4560, 3975, 1320, 360);
  cmdCancel.Caption(u"Cancel");
  cmdCancel.Cancel(true);
  txtFileName.TabIndex(0);
  lstFiles.TabIndex(1);
  cmdOK.TabIndex(2);
  cmdCancel.TabIndex(3);

  // Connected before the first OpenFolder below, so that filling the list already reaches the name
  // box.
  lstFiles.SelectionChanged.Connect([this] { ShowChoice(); });
  lstFiles.Opened.Connect([this] { OpenSelected(); });
  lstFiles.Up.Connect([this] {
    // The parent of a root is the root itself, so going up stops there.
    if (folder_ != folder_.root_path()) OpenFolder(folder_.parent_path());
  });
  cmdOK.Click.Connect([this] { Accept(); });
  cmdCancel.Click.Connect([this] { Unload(); });

  std::error_code error;
  if (folder.empty()) folder = fs::current_path(error);
  // If the given folder cannot be read, OpenFolder has said so and the current folder is tried
  // instead.
  if (!OpenFolder(folder)) OpenFolder(fs::current_path(error));
}

// Unloads while the controls are still alive, before the members are destroyed.
FileOpenDialog::~FileOpenDialog() { Unload(); }

std::optional<fs::path> FileOpenDialog::Choose(win32::HWND owner) {
  chosen_.reset();
  Show(vbModal, owner);
  return chosen_;
}

// Gathers the entries in locals and changes the form only after the whole folder was read. On
// failure it shows a message and returns false, with the old folder and list still in place.
bool FileOpenDialog::OpenFolder(const fs::path& wanted) {
  std::error_code error;
  fs::path folder = fs::weakly_canonical(fs::absolute(wanted, error), error);
  std::vector<FileList::Entry> folders;
  std::vector<FileList::Entry> files;
  fs::directory_iterator it(folder, error);
  for (fs::directory_iterator end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.starts_with('.')) continue;
    // An error on one entry, such as a dangling link, is kept apart from the error that ends the
    // listing. The entry then counts as no folder.
    std::error_code kind_error;
    if (it->is_directory(kind_error)) {
      folders.push_back({name, true});
      continue;
    }
    const std::string extension = Lower(it->path().extension().string());
    for (const std::string& wanted_extension : filter_.extensions) {
      if (extension == Lower(wanted_extension)) files.push_back({name, false});
    }
  }
  if (error) {
    win32::MsgBox(u"Cannot look in the folder " + com::FromUtf8(folder.string()) + u": " +
                      com::FromUtf8(error.message()) + u".",
                  win32::vbExclamation, Caption());
    return false;
  }
  auto by_name = [](const FileList::Entry& a, const FileList::Entry& b) { return Lower(a.name) < Lower(b.name); };
  std::sort(folders.begin(), folders.end(), by_name);
  std::sort(files.begin(), files.end(), by_name);
  std::vector<FileList::Entry> entries;
  // The second test matters at the root, which has itself as its parent path and would otherwise
  // get a ".." row.
  if (folder.has_parent_path() && folder != folder.root_path()) entries.push_back({"..", true});
  entries.insert(entries.end(), folders.begin(), folders.end());
  entries.insert(entries.end(), files.begin(), files.end());
  folder_ = folder;
  lblFolder.Caption(com::FromUtf8(folder_.string()));
  lstFiles.SetEntries(std::move(entries));
  // The first file is offered; with none, the name box starts empty.
  const auto& shown = lstFiles.entries();
  auto first_file = std::find_if(shown.begin(), shown.end(), [](const FileList::Entry& e) { return !e.folder; });
  if (first_file != shown.end()) {
    lstFiles.Select(static_cast<int>(first_file - shown.begin()));
    ShowChoice();
  } else {
    // SetEntries has selected the first row and so put a folder's name in the box. Once that is
    // cleared, OK falls through to OpenSelected and enters the selected folder.
    txtFileName.Text(u"");
  }
  return true;
}

void FileOpenDialog::ShowChoice() {
  const int at = lstFiles.selected();
  if (at < 0) return;
  // Selected whole, so that typing replaces it.
  txtFileName.Text(com::FromUtf8(lstFiles.entries()[static_cast<size_t>(at)].name));
  // Setting Text left the caret at the start, so this length covers the whole name.
  txtFileName.SelLength(static_cast<int32_t>(txtFileName.Text().size()));
}

// Resolves the name box to a path, then enters a folder, chooses a regular file or reports
// anything else and stays open. A typed name is not held to the filter's extensions.
void FileOpenDialog::Accept() {
  fs::path path;
  // The name the list put in the box is the entry's own, whose bytes need
  // not be UTF-8 (and would not survive the box's text).
  const int at = lstFiles.selected();
  if (at >= 0 && txtFileName.Text() == com::FromUtf8(lstFiles.entries()[static_cast<size_t>(at)].name)) {
    path = folder_ / lstFiles.entries()[static_cast<size_t>(at)].name;
  } else {
    std::u16string typed = txtFileName.Text();
    const auto blank = [](char16_t c) { return c == u' ' || c == u'\t'; };
    while (!typed.empty() && blank(typed.back())) typed.pop_back();
    while (!typed.empty() && blank(typed.front())) typed.erase(0, 1);
    if (typed.empty()) {
      OpenSelected();
      return;
    }
    path = com::ToUtf8(typed);
    // In /work, "sub/a.vbp" becomes /work/sub/a.vbp; an absolute path is taken as typed.
    if (path.is_relative()) path = folder_ / path;
  }
  path = path.lexically_normal();
  std::error_code error;
  if (fs::is_directory(path, error)) {
    OpenFolder(path);
    return;
  }
  if (fs::is_regular_file(path, error)) {
    chosen_ = path;
    Unload();
    return;
  }
  // A device or a pipe is not a file to open either.
  const bool found = fs::exists(path, error);
  win32::MsgBox(com::FromUtf8(path.string()) + (found ? u"\nThis is not a file that can be opened."
                                                      : u"\nFile not found. Check the file name and try again."),
                win32::vbExclamation, Caption());
  txtFileName.SetFocus();
}

void FileOpenDialog::OpenSelected() {
  const int at = lstFiles.selected();
  if (at < 0) return;
  // A copy, because OpenFolder replaces the list's entries and a reference into them would dangle.
  const FileList::Entry entry = lstFiles.entries()[static_cast<size_t>(at)];
  if (entry.folder) {
    OpenFolder(entry.name == ".." ? folder_.parent_path() : folder_ / entry.name);
    return;
  }
  chosen_ = folder_ / entry.name;
  Unload();
}

// The extensions carry their dot, as path::extension gives it, and match in either case. The
// result is empty if the person cancels.
std::optional<fs::path> ChooseProjectFile(const fs::path& folder, win32::HWND owner) {
  FileOpenDialog dialog(u"Open Project", {u"VB Project Files (*.vbp;*.vbg)", {".vbp", ".vbg"}}, folder);
  return dialog.Choose(owner);
}

}  // namespace forms
