/*
 * Lays out the options dialog and moves the options between its check boxes and mSettings. The
 * constructor sets captions, positions and tab order and connects the events; Form_Load then fills
 * the boxes through the getters, and cmdOK_Click hands them to the setters. Both walk a table that
 * pairs each box with a member function, so a new option needs a row in both tables as well as in
 * the layout table.
 */
#include "addin/settings/frm_properties.h"

#include "platform/com/error.h"
#include "platform/forms/app_object.h"
#include "platform/forms/screen_object.h"
#include "platform/win32/dialogs.h"

namespace settings {
namespace {

// Checked is Value 1 only; greyed counts as off.
bool IsChecked(const forms::CheckBox& box) { return box.Value() == forms::vbChecked; }

void ReportFailure(const com::Error& e) { win32::MsgBox(e.description(), win32::vbExclamation, forms::App().Title); }

}  // namespace

// Frame1 is the first control declared in the class, so it is constructed before the boxes that
// receive its address. The settings are held by reference and must outlive the dialog.
frmProperties::frmProperties(mSettings& settings)
    : Frame1(*this, u"Frame1"),
      chkConst(*this, u"chkConst", &Frame1),
      chkVariables(*this, u"chkVariables", &Frame1),
      chkTypes(*this, u"chkTypes", &Frame1),
      chkEnums(*this, u"chkEnums", &Frame1),
      chkCompiler(*this, u"chkCompiler", &Frame1),
      chkSectionEnd(*this, u"chkSectionEnd", &Frame1),
      chkSortByName(*this, u"chkSortByName", &Frame1),
      cmdOK(*this, u"cmdOK"),
      cmdCancel(*this, u"cmdCancel"),
      settings_(settings) {
  Caption(u"Fernwick Display Options");
  ClientSize(2775, 2475);
  Frame1.Caption(u"Display Options");
  Frame1.Move(120, 120, 2535, 1785);
  struct Box {
    forms::CheckBox& box;
    const char16_t* caption;
    float top;
  };
  const Box boxes[] = {
      {chkConst, u"Constants", 240},
      {chkVariables, u"Variables", 450},
      {chkTypes, u"Types", 675},
      {chkEnums, u"Enumerations", 885},
      {chkCompiler, u"Compiler Directives", 1095},
      {chkSectionEnd, u"Show Section Ends", 1305},
      {chkSortByName, u"Sort Functions, Etc By Name", 1515},
  };
  // Counts on through the buttons: the boxes get 0 to 6, OK 7 and Cancel 8. The order of the rows
  // above is therefore the tab order.
  int16_t tab = 0;
  for (const Box& b : boxes) {
    b.box.Caption(b.caption);
    b.box.Move(120, b.top, 2385, 180);  // to the frame's inner edge
    b.box.TabIndex(tab++);
  }
  cmdOK.Caption(u"OK");
  cmdOK.Move(90, 1980, 1095, 375);
  cmdOK.TabIndex(tab++);
  // Enter acts as OK even while a check box has the focus; Cancel(true) below does the same for
  // Esc.
  cmdOK.Default(true);
  cmdCancel.Caption(u"Cancel");
  cmdCancel.Move(1560, 1980, 1095, 375);
  cmdCancel.TabIndex(tab++);
  cmdCancel.Cancel(true);

  LoadEvent.Connect([this] { Form_Load(); });
  cmdOK.Click.Connect([this] { cmdOK_Click(); });
  cmdCancel.Click.Connect([this] { cmdCancel_Click(); });
}

// Unloads while the controls still exist; by the time the base class destructor runs they are
// gone. Also reached when OK or Cancel has already unloaded the form.
frmProperties::~frmProperties() { Unload(); }

void frmProperties::Form_Load() {
  Move((forms::Screen().Width() - Width()) / 2, (forms::Screen().Height() - Height()) / 2);
  struct Read {
    forms::CheckBox& box;
    bool (mSettings::*get)();
  };
  const Read reads[] = {
      {chkConst, &mSettings::GetShowConstants},     {chkVariables, &mSettings::GetShowVariables},
      {chkTypes, &mSettings::GetShowTypes},         {chkEnums, &mSettings::GetShowEnums},
      {chkCompiler, &mSettings::GetShowCompiler},   {chkSectionEnd, &mSettings::GetShowSectionEnd},
      {chkSortByName, &mSettings::GetSortByName},
  };
  // A setting that cannot be read shows what the readers give a missing
  // one (on); the first failure is reported once.
  bool reported = false;
  // Each read has its own try, so one failure does not keep the remaining boxes from being filled.
  for (const Read& r : reads) {
    try {
      r.box.Value((settings_.*r.get)() ? forms::vbChecked : forms::vbUnchecked);
    } catch (const com::Error& e) {
      r.box.Value(forms::vbChecked);
      // exchange returns the old flag and sets it: false at the first failure, which is reported,
      // and true at later ones. Seven failures give one message.
      if (!std::exchange(reported, true)) ReportFailure(e);
    }
  }
}

void frmProperties::cmdOK_Click() {
  struct Write {
    const forms::CheckBox& box;
    void (mSettings::*set)(bool);
  };
  const Write writes[] = {
      {chkTypes, &mSettings::SetShowTypes},         {chkEnums, &mSettings::SetShowEnums},
      {chkVariables, &mSettings::SetShowVariables}, {chkSectionEnd, &mSettings::SetShowSectionEnd},
      {chkConst, &mSettings::SetShowConstants},     {chkCompiler, &mSettings::SetShowCompiler},
      {chkSortByName, &mSettings::SetSortByName},
  };
  try {
    // Stops at the first failure, and the settings written before it stay written. Another OK
    // writes all seven again from the start.
    for (const Write& w : writes) (settings_.*w.set)(IsChecked(w.box));
  } catch (const com::Error& e) {
    ReportFailure(e);
    return;  // stays open: the user may try again or cancel
  }
  Unload();
}

void frmProperties::cmdCancel_Click() { Unload(); }

}  // namespace settings
