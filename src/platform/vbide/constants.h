// The numbers the IDE's object model hands out: component types, connect
// and disconnect modes, command-bar control types.
#pragma once

#include <cstdint>

namespace vbide {

enum vbext_ComponentType : int32_t {
  vbext_ct_StdModule = 1,
  vbext_ct_ClassModule = 2,
  vbext_ct_MSForm = 3,
  vbext_ct_ResFile = 4,
  vbext_ct_VBForm = 5,
  vbext_ct_VBMDIForm = 6,
  vbext_ct_PropPage = 7,
  vbext_ct_UserControl = 8,
  vbext_ct_DocObject = 9,
  vbext_ct_RelatedDocument = 10,
  vbext_ct_ActiveXDesigner = 11,
};

// Whether a component of this type has a designer window (View Object).
constexpr bool HasDesigner(vbext_ComponentType type) {
  switch (type) {
    case vbext_ct_MSForm:
    case vbext_ct_VBForm:
    case vbext_ct_VBMDIForm:
    case vbext_ct_PropPage:
    case vbext_ct_UserControl:
    case vbext_ct_DocObject:
    case vbext_ct_ActiveXDesigner: return true;
    default: return false;
  }
}

enum ext_ConnectMode : int32_t {
  ext_cm_AfterStartup = 0,
  ext_cm_Startup = 1,
  ext_cm_External = 2,
  ext_cm_CommandLine = 3,
};

enum ext_DisconnectMode : int32_t {
  ext_dm_HostShutdown = 0,
  ext_dm_UserClosed = 1,
};

enum MsoControlType : int32_t {
  msoControlButton = 1,
  msoControlPopup = 10,
};

enum MsoButtonStyle : int32_t {
  msoButtonAutomatic = 0,
  msoButtonIcon = 1,
  msoButtonCaption = 2,
  msoButtonIconAndCaption = 3,
};

// The error the component collection raises when a file is added twice.
constexpr int32_t kErrFileAlreadyInProject = 60059;

}  // namespace vbide
