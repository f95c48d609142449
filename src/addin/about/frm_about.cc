/*
 * Builds a small modal-style box whose text panel creeps upward behind a fixed header. The
 * constructor lays out the controls and wires their events, and loading then sets the colours, the
 * captions taken from the application object, and the panel's starting place. From there the timer
 * moves the panel, and the panel's own top is the only record of how far it has scrolled. Clicks
 * merely switch the timer on or off.
 */
#include "addin/about/frm_about.h"

#include <string>

#include "addin/about/about_picture.h"
#include "platform/forms/app_object.h"
#include "platform/forms/screen_object.h"

namespace about {
namespace {

constexpr forms::OLE_COLOR kWhite = 0xFFFFFF;
constexpr forms::OLE_COLOR kBlack = 0x000000;

forms::Font Arial(float size, bool bold) { return forms::Font{u"Arial", size, bold}; }

// Widens digit by digit, which is enough because std::to_string gives only ASCII here: 4 becomes
// u"4".
std::u16string Decimal(int16_t n) {
  std::string digits = std::to_string(n);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

frmAbout::frmAbout()
    : picOut(*this, u"picOut"),
      picIn(*this, u"picIn", &picOut),
      lblCap(*this, u"lblCap", &picIn),
      Label1(*this, u"Label1", &picIn),
      Line2(*this, u"Line2", &picIn),
      picUp(*this, u"picUp", &picOut),
      Image1(*this, u"Image1", &picUp),
      lblMain(*this, u"lblMain", &picUp),
      lblDesc(*this, u"lblDesc", &picUp),
      Line1(*this, u"Line1", &picUp),
      Line3(*this, u"Line3", &picUp),
      timMain(*this, u"timMain"),
      cmdOK(*this, u"cmdOK") {
  ClientSize(4680, 5490);
  picOut.Move(30, 60, 4620, 4905);
  picUp.BorderStyle(0);
  picUp.Move(-15, -30, 4410, 1035);
  Image1.Move(120, 45, 600, 495);
  std::string error;
  Image1.LoadPicture(AboutPicturePng(), &error);  // a bundled picture; none shown if it were unreadable
  lblMain.Move(795, 105, 3570, 345);
  lblMain.Font(Arial(15.75f, true));
  lblMain.BackStyle(0);
  lblDesc.Move(120, 615, 4185, 420);
  lblDesc.Font(Arial(8.25f, true));
  lblDesc.BackStyle(0);
  Line1.Points(120, 570, 4290, 570);
  Line3.Points(0, 1020, 4410, 1020);
  picIn.BorderStyle(0);
  // The top of 900 is provisional, as Form_Load moves the panel below the description.
  picIn.Move(90, 900, 4395, 4050);
  lblCap.Move(180, 1320, 3000, 255);
  lblCap.Font(Arial(9.75f, true));
  lblCap.BackStyle(0);
  lblCap.Caption(u"Comments");
  Line2.Points(180, 1590, 4200, 1590);
  Label1.Move(330, 1755, 3495, 1305);
  Label1.Font(Arial(8.25f, false));
  Label1.BackStyle(0);
  Label1.Caption(
      u"This add-in is intended to assist you in reviewing the logic of your code quickly and easily, as well as "
      u"pin pointing missing start/end statements for loops and other code control sections.");
  cmdOK.Caption(u"&OK");
  cmdOK.Move(3435, 5070, 1215, 385);
  // Default and Cancel together let both Enter and Escape press this button.
  cmdOK.Default(true);
  cmdOK.Cancel(true);

  // The handlers capture this, so the form must stay at one address while they are connected.
  LoadEvent.Connect([this] { Form_Load(); });
  cmdOK.Click.Connect([this] { cmdOK_Click(); });
  picIn.Click.Connect([this] { picIn_Click(); });
  Label1.Click.Connect([this] { Label1_Click(); });
  lblCap.Click.Connect([this] { lblCap_Click(); });
  lblMain.Click.Connect([this] { lblMain_Click(); });
  timMain.TimerEvent.Connect([this] { timMain_Timer(); });
}

// Unloads while the controls are still alive; they are destroyed as soon as this body ends.
frmAbout::~frmAbout() { Unload(); }

void frmAbout::Form_Load() {
  // Centred on the screen, as the options dialog is.
  Move((forms::Screen().Width() - Width()) / 2, (forms::Screen().Height() - Height()) / 2);
  // Controls of other kinds, such as the timer and the button, match none of the casts and keep
  // their colours.
  for (forms::Control* c : Controls()) {
    if (auto* pic = dynamic_cast<forms::PictureBox*>(c)) pic->BackColor(kWhite);
    if (auto* label = dynamic_cast<forms::Label*>(c)) label->ForeColor(kBlack);
    if (auto* line = dynamic_cast<forms::Line*>(c)) line->BorderColor(kBlack);
  }
  timMain.Interval(30);
  // With the design values this is 615 + 420 + 240 = 1275.
  picIn.Top(lblDesc.Top() + lblDesc.Height() + 240);
  const forms::AppObject& app = forms::App();
  lblMain.Caption(app.Title + u" " + Decimal(app.Major) + u"." + Decimal(app.Minor));
  lblDesc.Caption(app.FileDescription);
  Caption(u"About " + app.Title);
}

void frmAbout::cmdOK_Click() { Unload(); }

// Leaves the panel's top alone, so scrolling resumes where it stopped.
void frmAbout::picIn_Click() { timMain.Enabled(!timMain.Enabled()); }

void frmAbout::timMain_Timer() {
  picIn.Top(picIn.Top() - 10);
  // Both edges as singles; level edges move one more step.
  const float header_bottom = picUp.Top() + picUp.Height();
  const float panel_bottom = picIn.Top() + picIn.Height();
  // Both tops are measured inside picOut, so they compare directly. The header ends at -30 + 1035
  // = 1005; at top -3055 the 4050-high panel ends at 995 and restarts below the visible area.
  if (header_bottom > panel_bottom) picIn.Top(picOut.ScaleHeight() + 20);
}

}  // namespace about
