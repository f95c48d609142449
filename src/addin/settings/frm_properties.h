// frmProperties: the display options dialog. Seven check boxes in the frame
// "Display Options", OK and Cancel. Load centres it on the screen and reads
// the options (creating missing ones); OK writes all seven and unloads;
// Cancel unloads and writes nothing. A setting that cannot be read or
// written is reported with its error's description; after a failed OK the
// dialog stays open.
#pragma once

#include "addin/settings/m_settings.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace settings {

class frmProperties : public forms::Form {
 public:
  explicit frmProperties(mSettings& settings);
  ~frmProperties() override;

  forms::Frame Frame1;
  forms::CheckBox chkConst;
  forms::CheckBox chkVariables;
  forms::CheckBox chkTypes;
  forms::CheckBox chkEnums;
  forms::CheckBox chkCompiler;
  forms::CheckBox chkSectionEnd;
  forms::CheckBox chkSortByName;
  forms::CommandButton cmdOK;
  forms::CommandButton cmdCancel;

 private:
  void Form_Load();
  void cmdOK_Click();
  void cmdCancel_Click();

  mSettings& settings_;
};

}  // namespace settings
