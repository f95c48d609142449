// A generated project group written once into a temporary folder: projects
// of forms, classes and modules in turn, each component with the same code
// body. Components may be listed out of name order and put, every fifth,
// into user folders ("Folder0" .. "Folder3", listed with an empty one).
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace bench {

struct GroupShape {
  std::string tag;  // part of the folder's name
  int projects = 1;
  int components = 1;  // per project
  std::string body;    // each component's code after its header
  int order_step = 1;  // component i of the listing is Part(i * step % components)
  bool user_folders = false;
};

class GroupCorpus {
 public:
  explicit GroupCorpus(const GroupShape& shape) {
    namespace fs = std::filesystem;
    root_ = fs::temp_directory_path() / ("fernwick-" + shape.tag + "-bench-" + std::to_string(::getpid()));
    fs::create_directories(root_);
    std::string group = "VBGROUP 5.0\r\n";
    for (int p = 0; p < shape.projects; ++p) {
      std::string name = "Project" + std::to_string(p + 1);
      fs::path folder = root_ / name;
      fs::create_directories(folder);
      std::string vbp = "Type=Exe\r\n";
      for (int i = 0; i < shape.components; ++i) {
        int c = (i * shape.order_step) % shape.components;
        std::string component = "Part" + std::to_string(c);
        std::string text;
        std::string file;
        switch (c % 3) {
          case 0:
            file = "frm" + component + ".frm";
            vbp += "Form=" + file + "\r\n";
            text = "VERSION 5.00\r\nBegin VB.Form frm" + component + " \r\n   Caption = \"x\"\r\n"
                   "   Begin VB.CommandButton cmdOk \r\n      Caption = \"OK\"\r\n   End\r\nEnd\r\n"
                   "Attribute VB_Name = \"frm" + component + "\"\r\n";
            break;
          case 1:
            file = "cls" + component + ".cls";
            vbp += "Class=cls" + component + "; " + file + "\r\n";
            text = "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\n"
                   "Attribute VB_Name = \"cls" + component + "\"\r\n";
            break;
          default:
            file = "mod" + component + ".bas";
            vbp += "Module=mod" + component + "; " + file + "\r\n";
            text = "Attribute VB_Name = \"mod" + component + "\"\r\n";
        }
        if (shape.user_folders && c % 5 == 0) {
          text += "Attribute VB_Ext_KEY = \"FW-TypeName\" ,\"Folder" + std::to_string(c % 4) + "\"\r\n";
        }
        text += shape.body;
        std::ofstream(folder / file, std::ios::binary) << text;
        component_files_.push_back(folder / file);
      }
      vbp += "Name=\"" + name + "\"\r\n";
      if (shape.user_folders) vbp += "[Quillbeck]\r\nFW-TypeName=;Folder0;Folder1;Folder2;Folder3;Empty;\r\n";
      std::ofstream(folder / (name + ".vbp"), std::ios::binary) << vbp;
      project_files_.push_back(folder / (name + ".vbp"));
      group += (p == 0 ? "StartupProject=" : "Project=") + name + "\\" + name + ".vbp\r\n";
    }
    group_ = root_ / "All.vbg";
    std::ofstream(group_, std::ios::binary) << group;
  }
  ~GroupCorpus() { std::filesystem::remove_all(root_); }
  GroupCorpus(const GroupCorpus&) = delete;
  GroupCorpus& operator=(const GroupCorpus&) = delete;

  const std::filesystem::path& group() const { return group_; }
  const std::vector<std::filesystem::path>& component_files() const { return component_files_; }
  const std::vector<std::filesystem::path>& project_files() const { return project_files_; }

 private:
  std::filesystem::path root_, group_;
  std::vector<std::filesystem::path> component_files_, project_files_;
};

}  // namespace bench
