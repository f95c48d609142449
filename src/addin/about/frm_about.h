// frmAbout: the About box. A white box holds a header band (picture, title
// and version, file description) and, behind it, a panel of information
// that scrolls up 10 twips every 30 ms and starts again below the box once
// it has passed behind the header. A click on the panel, its labels or the
// title pauses and resumes it; "&OK" closes the box.
//
// Each showing uses a new frmAbout, so the panel always starts where
// Form_Load puts it.
#pragma once

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace about {

class frmAbout : public forms::Form {
 public:
  frmAbout();
  ~frmAbout() override;

  forms::PictureBox picOut;
  // The panel is made before the header band, so the band lies over it.
  forms::PictureBox picIn;
  forms::Label lblCap;
  forms::Label Label1;
  forms::Line Line2;
  forms::PictureBox picUp;
  forms::Image Image1;
  forms::Label lblMain;
  forms::Label lblDesc;
  forms::Line Line1;
  forms::Line Line3;
  forms::Timer timMain;
  forms::CommandButton cmdOK;

 private:
  void Form_Load();
  void cmdOK_Click();
  void picIn_Click();
  void Label1_Click() { picIn_Click(); }
  void lblCap_Click() { picIn_Click(); }
  void lblMain_Click() { picIn_Click(); }
  void timMain_Timer();
};

}  // namespace about
