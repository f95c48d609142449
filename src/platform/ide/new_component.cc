/*
 * Supplies the fixed facts and starting text for component files, keyed by component type or by
 * file extension. Adding a new component takes two steps: NewKindOf gives the entry kind, base
 * name and extension, and NewComponentText then builds the file's text around the chosen name.
 * KindOfExtension serves the other route, where a file already exists and its extension tells what
 * it is. The functions keep no state, and the two that look up a kind report an unknown type or
 * extension with an empty optional.
 */
#include "platform/ide/new_component.h"

#include "platform/com/text.h"

namespace ide {

// A form and an MDI form share kForm, because the project file writes both as Form=. The type
// alone tells them apart, and NewComponentText needs it to pick the designer class.
std::optional<NewComponentKind> NewKindOf(vbide::vbext_ComponentType type) {
  switch (type) {
    case vbide::vbext_ct_VBForm: return NewComponentKind{EntryKind::kForm, u"Form", u".frm"};
    case vbide::vbext_ct_VBMDIForm: return NewComponentKind{EntryKind::kForm, u"MDIForm", u".frm"};
    case vbide::vbext_ct_StdModule: return NewComponentKind{EntryKind::kModule, u"Module", u".bas"};
    case vbide::vbext_ct_ClassModule: return NewComponentKind{EntryKind::kClass, u"Class", u".cls"};
    case vbide::vbext_ct_UserControl: return NewComponentKind{EntryKind::kUserControl, u"UserControl", u".ctl"};
    case vbide::vbext_ct_PropPage: return NewComponentKind{EntryKind::kPropertyPage, u"PropertyPage", u".pag"};
    case vbide::vbext_ct_DocObject: return NewComponentKind{EntryKind::kUserDocument, u"UserDocument", u".dob"};
    default: return std::nullopt;
  }
}

std::u16string NewComponentText(vbide::vbext_ComponentType type, std::u16string_view name_view) {
  std::u16string name(name_view);
  std::u16string attributes = u"Attribute VB_Name = \"" + name + u"\"\r\n";
  // `properties` must be empty or end in CR LF, since End follows it directly.
  auto designer = [&](std::u16string_view cls, std::u16string_view properties, bool creatable, bool predeclared) {
    return u"VERSION 5.00\r\nBegin " + std::u16string(cls) + u" " + name + u" \r\n" + std::u16string(properties) +
           u"End\r\n" + attributes + u"Attribute VB_GlobalNameSpace = False\r\nAttribute VB_Creatable = " +
           (creatable ? u"True" : u"False") + u"\r\nAttribute VB_PredeclaredId = " + (predeclared ? u"True" : u"False") +
           u"\r\nAttribute VB_Exposed = False\r\n";
  };
  std::u16string caption = u"   Caption         =   \"" + name + u"\"\r\n";
  switch (type) {
    case vbide::vbext_ct_StdModule:
      return attributes;
    case vbide::vbext_ct_ClassModule:
      return u"VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\n" + attributes +
             u"Attribute VB_GlobalNameSpace = False\r\nAttribute VB_Creatable = True\r\n"
             u"Attribute VB_PredeclaredId = False\r\nAttribute VB_Exposed = False\r\n";
    case vbide::vbext_ct_VBMDIForm:
      return designer(u"VB.MDIForm", caption + u"   ClientHeight    =   3195\r\n   ClientWidth     =   4680\r\n", false,
                      true);
    case vbide::vbext_ct_UserControl:
      return designer(u"VB.UserControl", u"   ClientHeight    =   3600\r\n   ClientWidth     =   4800\r\n", true, false);
    case vbide::vbext_ct_PropPage:
      return designer(u"VB.PropertyPage", caption + u"   ClientHeight    =   3600\r\n   ClientWidth     =   4800\r\n",
                      true, false);
    case vbide::vbext_ct_DocObject:
      return designer(u"VB.UserDocument", u"   ClientHeight    =   3600\r\n   ClientWidth     =   4800\r\n", true, false);
    // Takes plain forms, and also the types NewKindOf refuses, so a caller asks NewKindOf first,
    // as Project::AddNew does.
    default:
      return designer(u"VB.Form",
                      caption + u"   ClientHeight    =   3090\r\n   ClientWidth     =   4680\r\n"
                                u"   StartUpPosition =   3  'Windows Default\r\n",
                      false, true);
  }
}

// The dot is part of the extension, and case does not matter: ".FRM" is lowered to ".frm" and
// gives kForm, while "frm" gives nothing.
std::optional<EntryKind> KindOfExtension(std::u16string_view extension) {
  std::u16string ext = com::LCase(extension);
  if (ext == u".bas") return EntryKind::kModule;
  if (ext == u".cls") return EntryKind::kClass;
  if (ext == u".frm") return EntryKind::kForm;
  if (ext == u".ctl") return EntryKind::kUserControl;
  if (ext == u".pag") return EntryKind::kPropertyPage;
  if (ext == u".dob") return EntryKind::kUserDocument;
  if (ext == u".dsr") return EntryKind::kDesigner;
  if (ext == u".res") return EntryKind::kResFile;
  return std::nullopt;
}

}  // namespace ide
