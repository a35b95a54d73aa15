// Where the keyboard starts in each dialog, and how Tab moves through an
// address field, with real keys.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <functional>
#include <memory>
#include <string>

#include "DialogDriver.h"
#include "app/SpecifyIP.h"
#include "config/ChangedGroupMask.h"
#include "dialogs/ChangePasswdDlg.h"
#include "dialogs/InputPass.h"
#include "dialogs/IpAddressCtrl.h"
#include "dialogs/LoginIDPwd.h"
#include "dialogs/Netconf.h"
#include "dialogs/SetEOTFlag.h"
#include "dialogs/WindowTurn.h"

namespace {
std::string Describe(wxWindow* w)
{
    if (!w)
        return "nothing";
    return wxString(w->GetClassInfo()->GetClassName()).ToStdString() + " " + std::to_string(w->GetId()) +
           " \"" + w->GetLabel().ToStdString() + "\"";
}

// Waits until the keyboard focus is on window (a window manager maps and
// focuses a dialog after it is shown).
::testing::AssertionResult FocusComesTo(wxWindow* window)
{
    if (Pump(3000, [window] { return wxWindow::FindFocus() == window; }))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "focus on " << Describe(wxWindow::FindFocus()) << ", not on "
                                         << Describe(window);
}

ServerInfo Switch()
{
    ServerInfo s = FakeDevice("ORV-350", "10.99.0.20", 0x2A);
    s.modelCode = 0x3C08;
    s.netmask = inet_addr("255.255.0.0");
    return s;
}
}  // namespace

// Every dialog opens with the keyboard on its first field, each time it opens.
TEST(DialogKeyboard, EachDialogOpensInItsFirstField)
{
    ServerInfo device = Switch();
    struct Case {
        const char* name;
        std::function<wxDialog*()> make;
        std::function<wxWindow*(wxDialog*)> first;
    } cases[] = {
        {"Modify IP", [&] { return new CNetconfDlg(&device, 0); },
         [](wxDialog* d) { return d->FindWindow(CNetconfDlg::IDC_AUTOIP); }},
        {"import review",
         [&] {
             auto* d = new CNetconfDlg(&device, kFieldIpAddress | kFieldGateway);
             d->SetImportMode();
             return d;
         },
         [](wxDialog* d) { return d->FindWindow(CNetconfDlg::IDC_AUTOIP); }},
        {"Specify IP", [] { return new CSpecifyIPDlg(nullptr); },
         [](wxDialog* d) { return static_cast<CSpecifyIPDlg*>(d)->m_ipCtrl->Field(0); }},
        {"Change Password", [] { return new CChangePasswdDlg; },
         [](wxDialog* d) { return d->FindWindow(CChangePasswdDlg::IDC_OLD_PASSWORD); }},
        {"Input Password", [] { return new CInputPassDlg; },
         [](wxDialog* d) { return d->FindWindow(CInputPassDlg::IDC_PASSWORD); }},
        {"Login", [] { return new CLoginIDPwdDlg; },
         [](wxDialog* d) { return d->FindWindow(CLoginIDPwdDlg::IDC_USERNAME); }},
        {"Set EOT Flag", [] { return new CSetEOTFlagDlg; },
         [](wxDialog* d) { return d->FindWindow(CSetEOTFlagDlg::IDC_EOT_FLAG); }},
    };
    DialogRecorder hook;
    for (int round = 0; round < 2; ++round)
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            std::unique_ptr<wxDialog> dlg(c.make());
            RunDialog(*dlg, hook, [&](wxDialog* d) {
                EXPECT_TRUE(FocusComesTo(c.first(d)));
                if (round == 0 && std::string(c.name) == "Modify IP")
                    SaveScreenshot(d, "modify-ip-first-focus.png");
                d->EndModal(wxID_CANCEL);
            });
        }
}

// The four parts of an address are one stop: typing moves within them, Tab
// and Shift+Tab leave the address whole, and coming back starts at its first part.
TEST(DialogKeyboard, TabLeavesTheAddressFieldAsAWhole)
{
    ServerInfo device = Switch();
    CNetconfDlg dlg(&device, kFieldIpAddress);
    DialogRecorder hook;
    RunDialog(dlg, hook, [&](wxDialog* d) {
        CIPAddressCtrl* ip = dlg.m_ipCtrl;
        wxWindow* ipBox = d->FindWindow(CNetconfDlg::IDC_CHANGE_IP);
        wxWindow* netmaskBox = d->FindWindow(CNetconfDlg::IDC_CHANGE_NETMASK);
        ASSERT_TRUE(FocusComesTo(d->FindWindow(CNetconfDlg::IDC_AUTOIP)));
        ip->Field(0)->SetFocus();
        ip->Field(0)->SelectAll();
        ASSERT_TRUE(FocusComesTo(ip->Field(0)));
        wxUIActionSimulator sim;
        struct Step {
            const char* typed;  // or a key
            int key;
            int modifiers;
            wxWindow* focus;
        } steps[] = {
            {"10.", 0, 0, ip->Field(1)},             // '.' moves on within the address
            {"105", 0, 0, ip->Field(2)},             // so do three digits
            {nullptr, WXK_TAB, 0, netmaskBox},       // Tab leaves it whole
            {nullptr, WXK_TAB, wxMOD_SHIFT, ip->Field(0)},  // back in at the first part
            {nullptr, WXK_TAB, wxMOD_SHIFT, ipBox},  // and out again before it
            {nullptr, WXK_TAB, 0, ip->Field(0)},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.typed ? step.typed : step.modifiers ? "Shift+Tab" : "Tab");
            if (step.typed)
                sim.Text(step.typed);
            else
                sim.Char(step.key, step.modifiers);
            ASSERT_TRUE(FocusComesTo(step.focus));
        }
        // A click puts the caret in the part it lands on, and there it stays
        // (a call posted after the click runs after any the click posted).
        ClickOn(ip->Field(2));
        ASSERT_TRUE(FocusComesTo(ip->Field(2)));
        bool after = false;
        CallInTurn(d, [&after] { after = true; });
        ASSERT_TRUE(Pump(3000, [&after] { return after; }));
        EXPECT_EQ(wxWindow::FindFocus(), ip->Field(2));

        // In the last part, neither three digits nor '.' leave the address.
        ip->Field(3)->SetFocus();
        ip->Field(3)->SelectAll();
        ASSERT_TRUE(FocusComesTo(ip->Field(3)));
        sim.Text("254.");
        EXPECT_TRUE(Pump(3000, [&] { return ip->Field(3)->GetValue() == "254"; }));
        EXPECT_EQ(wxWindow::FindFocus(), ip->Field(3));
        EXPECT_EQ(ip->GetAddress(), 0x0A6900FEu);  // 10.105.0.254: the third part kept its value
        d->EndModal(wxID_CANCEL);
    });
}
