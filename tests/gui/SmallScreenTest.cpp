// The windows on a small screen: tests/gui/on-screen.sh runs this program on a
// 1024x768 display, bare and under openbox. Message boxes with the longest
// texts stay within the screen and show all of their text; the main window
// narrows and shortens without losing a pane and without a GTK warning.
#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/splitter.h>

#include <cstdio>
#include <string>

#include "GuiSupport.h"
#include "app/CommandIds.h"
#include "app/ConfigCommandsLogic.h"
#include "app/MainFrm.h"
#include "app/orvInfoView.h"
#include "app/orvListView.h"
#include "dialogs/MessageBoxes.h"

namespace {

wxRect Screen() { return wxDisplay(0u).GetClientArea(); }

// Everything but blanks and line ends: what must be shown, wherever the lines break.
std::string Visible(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (c != ' ' && c != '\n')
            out += c;
    return out;
}

}  // namespace

TEST(SmallScreen, TheScreenIsSmall)
{
    // The other tests prove nothing on a larger screen.
    EXPECT_LE(wxDisplay(0u).GetGeometry().width, 1024);
}

TEST(SmallScreen, MessageBoxesWithLongTextsFitTheScreenAndShowAllTheirText)
{
    const std::string helper = "/usr/local/libexec/orvcfgui/orv-netadmin";
    struct Case {
        std::string name;
        std::string text;
        long style;
    } cases[] = {
        {"capability",
         "Devices outside this host's subnets cannot be reached: this user may not run the network helper " +
             helper +
             " (only members of the group orvcfg may; a new membership takes effect at the next login).\n\n"
             "To let operator reach them, run:\nsudo groupadd -f -r orvcfg\nsudo chgrp orvcfg " + helper +
             "\nsudo chmod 0750 " + helper + "\nsudo setcap cap_net_admin+ep " + helper +
             "\nsudo usermod -a -G orvcfg operator\nand log in again.",
         wxOK | wxICON_WARNING},
        {"modify-ip", ConfigText::kModifyIpQuestion, wxYES_NO | wxICON_STOP},
        {"long-path",
         "/home/operator/switch-configurations/plant-a/hall-3/rack-12/cabinet-4/"
         "ORV-350-SS-SC-80-T-before-the-firmware-upgrade-of-2024-05-17.ini already exists.\n"
         "Do you want to replace it?",
         wxYES_NO | wxICON_WARNING},
        {"one-word", std::string(160, 'x') + ".pes", wxOK | wxICON_NONE},
    };
    const wxRect screen = Screen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxInspector inspector;
        inspector.name = "box-" + c.name + ".png";
        OrvMessageBox(wxString::FromUTF8(c.text), c.style);
        ASSERT_EQ(inspector.seen.size(), 1u);
        const BoxInspector::Seen& box = inspector.seen[0];
        std::printf("screenshot: %s (%dx%d)\n", box.shot.c_str(), box.rect.width, box.rect.height);
        EXPECT_TRUE(screen.Contains(box.rect)) << box.rect.x << "," << box.rect.y << " " << box.rect.width;
        EXPECT_LE(box.rect.width, screen.width * 2 / 3 + 20);
        std::string shown;
        for (const BoxInspector::Text& t : box.texts) {
            EXPECT_TRUE(box.client.Contains(t.rect)) << t.label;
            EXPECT_LE(t.widestLine, t.rect.width) << t.label;
            shown += t.label + "\n";
        }
        EXPECT_EQ(Visible(shown), Visible(c.text));
    }
}

// The list pane and the information pane keep their minimums however narrow
// and short the frame is made; the list pane gets its width back after.
TEST(SmallScreen, MainWindowNarrowsWithoutLosingAPane)
{
    CMainFrame* frame = Frame();
    // A window manager adds its borders first, then narrows the frame to the screen.
    const wxRect screen = Screen();
    EXPECT_TRUE(Pump(5000, [&] { return frame->IsShownOnScreen() && frame->GetSize().x <= screen.width; }))
        << frame->GetSize().x;
    FakeNetwork::devices = {FakeDevice("ORV-350-SS-SC-80-T", "192.168.100.200", 0x20)};
    FakeNetwork::Install();
    SendCommand(ID_BROADCAST_SEARCH);
    Settle();
    OrvListView* list = frame->GetListView();
    OrvInfoView* info = frame->GetInfoView();
    const int modelAndAddress = list->GetColumnWidth(0) + list->GetColumnWidth(1);
    const wxSize start = frame->GetSize();
    const int wanted = frame->ListPaneWidth();

    struct Size {
        int width, height;
    } sizes[] = {{900, 600}, {770, 600}, {700, 500}, {600, 400}, {400, 300}, {200, 150}, {100, 60}};
    std::string shot;
    for (const Size& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        wxSize before = frame->GetSize();
        frame->SetSize(size.width, size.height);
        // The frame may refuse to get so small: wait for whatever it becomes.
        Pump(3000, [&] { return frame->GetSize() != before; });
        Settle();  // the panes laid out for it
        EXPECT_GE(info->GetSize().x, 200) << "information pane";
        EXPECT_GE(list->GetClientSize().x, modelAndAddress) << "list pane";
        EXPECT_GE(info->GetSize().y, 100);
        EXPECT_TRUE(info->IsShownOnScreen());
        shot = SaveScreenshot(frame, "main-window-narrowed.png");
    }
    std::printf("screenshot: %s (%dx%d)\n", shot.c_str(), frame->GetSize().x, frame->GetSize().y);
    frame->SetSize(start);
    ASSERT_TRUE(Pump(3000, [&] { return frame->GetSize() == start; }));
    Settle();
    // Narrowing is no drag of the sash: the list pane is as wide as before, or
    // as wide as the information pane's minimum lets it be.
    EXPECT_EQ(frame->ListPaneWidth(), wanted);
    wxSplitterWindow* splitter = frame->GetSplitter();
    EXPECT_EQ(splitter->GetSashPosition(),
              std::min(wanted, splitter->GetClientSize().x - info->GetMinSize().x - splitter->GetSashSize() -
                                   splitter->GetBorderSize()));
    std::printf("screenshot: %s\n", SaveScreenshot(frame, "main-window-small-screen.png").c_str());
    std::string seen = StderrSoFar();
    EXPECT_EQ(seen.find("Gtk-"), std::string::npos) << seen;
}
