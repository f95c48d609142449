// A plain file-open dialog of our own, in the classic look: the folder
// being looked in, a list of its sub-folders ("[name]", "[..]" for the
// parent) and of the files that pass the filter, a "File name:" box, OK
// and Cancel.
//
// The focus starts in the file name box, which holds the first file of the
// folder. A name or a path typed there, absolute or relative to the folder
// looked in, is what Enter (OK) opens: a folder is looked in, a file that
// exists is accepted, a missing one (or a device, a pipe) is said so in a
// message box naming it and the dialog stays. With the box empty, Enter
// opens the list's entry.
//
// In the list: Up, Down, Home, End, Page Up, Page Down move; a letter goes
// to the next entry that starts with it; Backspace goes up a folder; the
// entry chosen puts its name in the file name box. A click chooses an entry,
// a second click on it soon after opens it. Entries that do not fit scroll
// with the wheel and the scroll bar at the list's right. Esc cancels. A folder that
// cannot be read is said so in a message box and the dialog stays where it
// was.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/win32/scroll_bar.h"

namespace forms {

struct FileFilter {
  std::u16string description;          // "VB Project Files (*.vbp;*.vbg)"
  std::vector<std::string> extensions;  // ".vbp", compared without regard to case
};

// The list of folders and files.
class FileList : public Control {
 public:
  struct Entry {
    std::string name;
    bool folder = false;
  };
  FileList(Form& form, std::u16string name) : Control(form, std::move(name), nullptr) {}

  const std::vector<Entry>& entries() const { return entries_; }
  void SetEntries(std::vector<Entry> entries);
  // -1 when the list is empty.
  int selected() const { return selected_; }
  void Select(int index);
  // The row height and how many rows show, in pixels.
  int RowHeight() const;
  int VisibleRows() const;
  int top() const { return top_; }

  com::Event<> SelectionChanged;
  com::Event<> Opened;  // a second click on the chosen entry
  com::Event<> Up;      // Backspace

  bool Focusable() const override { return true; }
  void Paint(gdi::HDC hdc, const gdi::RECT& client) override;

 protected:
  void OnMouseDown(gdi::POINT point) override;
  bool OnKeyDown(int32_t vk) override;
  win32::LRESULT OnMessage(win32::LONG msg, win32::WPARAM wParam, win32::LPARAM lParam) override;

 private:
  // The first row shown, kept so that the rows fill the list.
  void ScrollTo(int top);
  // The scroll bar placed and set from the entries; false (and no bar)
  // while they all fit.
  bool UpdateBar();

  std::vector<Entry> entries_;
  int selected_ = -1;
  int top_ = 0;
  int last_click_row_ = -1;
  uint32_t last_click_ms_ = 0;
  win32::VerticalScrollBar bar_;
};

// Centred on the screen.
class FileOpenDialog : public Form {
 public:
  FileOpenDialog(std::u16string title, FileFilter filter, std::filesystem::path folder);
  ~FileOpenDialog() override;

  // Shows the dialog modally: the file chosen, or nothing when cancelled.
  std::optional<std::filesystem::path> Choose(win32::HWND owner = {});

  const std::filesystem::path& folder() const { return folder_; }
  // Looks in another folder; false (after a message box naming it) when
  // it cannot be read.
  bool OpenFolder(const std::filesystem::path& folder);

  Label lblLookIn;
  PictureBox picFolder;
  Label lblFolder;
  FileList lstFiles;
  Label lblName;
  TextBox txtFileName;
  Label lblType;
  CommandButton cmdOK;
  CommandButton cmdCancel;

 private:
  void OpenSelected();
  // Opens what the file name box names.
  void Accept();
  void ShowChoice();

  FileFilter filter_;
  std::filesystem::path folder_;
  std::optional<std::filesystem::path> chosen_;
};

// File > Open Project's dialog: .vbp and .vbg files, starting in `folder`
// (the current folder when empty or unreadable).
std::optional<std::filesystem::path> ChooseProjectFile(const std::filesystem::path& folder, win32::HWND owner = {});

}  // namespace forms
