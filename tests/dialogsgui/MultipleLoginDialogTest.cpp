/*
 * Drives the multiple login dialog with real clicks and keys and then looks at the device records
 * it was given. Each test fills a list, hands its elements to the dialog through AddAll, and runs
 * the dialog modally with a body that edits cells and closes it. OK writes the rows back into the
 * list and Cancel leaves it alone, so the checks after RunDialog read the list, not the dialog.
 * Controls are found by number: 1034 is the grid, 1028 the user name edit, 1035 the password edit
 * and 1027 the button that copies one row to all.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cstring>

#include "DialogDriver.h"
#include "dialogs/CMultipleLogin.h"

namespace {
// Two video servers around a switch, as a selection would offer them.
std::vector<ServerInfo> DocumentList()
{
    ServerInfo camera = FakeDevice("Kamio VS-1", "10.99.0.30", 0x30, 1);
    camera.modelCode = 0x1280;
    // Long older values, so that a shorter text stored over them would show any leftover
    // characters.
    std::strcpy(camera.webUser, "an-older-name12");
    std::strcpy(camera.webPassword, "an-older-password1");
    // The switch stands in the middle so that grid rows and list positions differ: row 1 is list
    // element 2.
    ServerInfo sw = FakeDevice("ORV-350", "10.99.0.20", 0x20);
    sw.modelCode = 0x3C08;
    ServerInfo encoder = FakeDevice("Kamio VS-2", "10.99.0.31", 0x31, 1);
    encoder.modelCode = 0x1288;
    return {camera, sw, encoder};
}

// The dialog gets pointers to the elements and OK changes those records, so the list must not
// grow, shrink or go away before the dialog is done.
void AddAll(CMultipleLoginDlg& dlg, std::vector<ServerInfo>& list)
{
    for (size_t i = 0; i < list.size(); ++i)
        dlg.AddServer(&list, &list[i], int(i));
}

// Reads the text the grid shows, which for column 3 is the stars and not the password.
wxString Cell(wxDialog* d, int row, int column)
{
    return static_cast<wxListCtrl*>(d->FindWindow(1034))->GetItemText(row, column);
}

// A real click in the middle of grid cell (row, column).
void ClickCell(wxDialog* d, int row, int column)
{
    auto* grid = static_cast<wxListCtrl*>(d->FindWindow(1034));
    wxRect cell;
    // A fatal assertion in a helper leaves only the helper; the calling body goes on after it.
    ASSERT_TRUE(grid->GetSubItemRect(row, column, cell));
    ClickAt(grid, wxPoint(cell.x + cell.width / 2, cell.y + cell.height / 2));
}

wxTextCtrl* Edit(wxDialog* d, int id)
{
    return static_cast<wxTextCtrl*>(d->FindWindow(id));
}

// The edit that a click opened covers the middle of the clicked cell.
void ExpectEditOverCell(wxDialog* d, int id, int row, int column)
{
    auto* grid = static_cast<wxListCtrl*>(d->FindWindow(1034));
    wxRect cell;
    ASSERT_TRUE(grid->GetSubItemRect(row, column, cell));
    // Compared in screen coordinates, so the result does not depend on which window is the parent
    // of the edit.
    wxPoint middle = grid->ClientToScreen(wxPoint(cell.x + cell.width / 2, cell.y + cell.height / 2));
    EXPECT_TRUE(Edit(d, id)->GetScreenRect().Contains(middle)) << id << " over " << row << "," << column;
    EXPECT_EQ(Edit(d, id)->GetSize().x, cell.width);
}

// Needs a click on the cell first, since that opens the edit and selects its text.
void Retype(wxDialog* d, int id, const std::string& text)
{
    wxTextCtrl* edit = Edit(d, id);
    ASSERT_TRUE(edit->IsShown()) << id;
    // Must be checked before TypeInto, which sets the focus itself and would hide a click that
    // failed to do so.
    ASSERT_TRUE(edit->HasFocus()) << id;
    // The click selected the whole text: typing replaces it.
    TypeInto(edit, text);
}
}  // namespace

TEST(MultipleLoginDialog, KeepsVideoServersAndStoresWhatIsTyped)
{
    std::vector<ServerInfo> list = DocumentList();
    const std::vector<ServerInfo> before = list;
    CMultipleLoginDlg dlg;
    EXPECT_EQ(dlg.GetTitle(), "Kamio Device Multiple Login");
    AddAll(dlg, list);
    ASSERT_EQ(dlg.m_servers.size(), 2u);
    // The positions in the list of the two servers kept; the switch at 1 is skipped.
    EXPECT_EQ(dlg.m_indices, (std::vector<int>{0, 2}));

    DialogRecorder hook;
    int result = RunDialog(dlg, hook, [&](wxDialog* d) {
        auto* grid = static_cast<wxListCtrl*>(d->FindWindow(1034));
        const char* headings[] = {"IP Address", "MAC Address", "Username", "Password"};
        const int widths[] = {100, 130, 100, 100};
        ASSERT_EQ(grid->GetColumnCount(), 4);
        for (int c = 0; c < 4; ++c) {
            wxListItem column;
            column.SetMask(wxLIST_MASK_TEXT);
            grid->GetColumn(c, column);
            EXPECT_EQ(column.GetText(), headings[c]);
            EXPECT_GE(grid->GetColumnWidth(c), widths[c]);
        }
        // The typed texts' columns keep their widths; the addresses show whole.
        EXPECT_EQ(grid->GetColumnWidth(2), 100);
        EXPECT_EQ(grid->GetColumnWidth(3), 100);
        ExpectColumnShowsItsTexts(grid, 0);
        ExpectColumnShowsItsTexts(grid, 1);
        ExpectAllColumnsVisible(grid);
        ASSERT_EQ(grid->GetItemCount(), 2);
        EXPECT_EQ(Cell(d, 0, 0), "10.99.0.30");
        EXPECT_EQ(Cell(d, 0, 1), "00:40:8C:00:00:30");
        EXPECT_EQ(Cell(d, 1, 0), "10.99.0.31");
        // Every row starts with "admin" and no password, even the camera, whose record holds older
        // values.
        for (int row = 0; row < 2; ++row) {
            EXPECT_EQ(Cell(d, row, 2), "admin");
            EXPECT_EQ(Cell(d, row, 3), "");
        }
        EXPECT_TRUE(Edit(d, 1028)->IsShown());  // over the first user name, where the keyboard starts
        EXPECT_FALSE(Edit(d, 1035)->IsShown());
        EXPECT_TRUE(Edit(d, 1035)->HasFlag(wxTE_PASSWORD));

        ClickCell(d, 1, 3);
        EXPECT_EQ(dlg.m_row, 1);
        EXPECT_EQ(dlg.m_column, 3);
        ExpectEditOverCell(d, 1035, 1, 3);
        // Three characters must give three stars, and the percent sign must be stored as typed.
        Retype(d, 1035, "a%c");
        EXPECT_EQ(Cell(d, 1, 3), "***");
        // Opening the password edit closes the user name edit that was open from the start.
        EXPECT_FALSE(Edit(d, 1028)->IsShown());

        ClickCell(d, 0, 2);
        EXPECT_TRUE(Edit(d, 1028)->IsShown());
        EXPECT_FALSE(Edit(d, 1035)->IsShown());  // one edit at a time
        ExpectEditOverCell(d, 1028, 0, 2);
        EXPECT_EQ(Edit(d, 1028)->GetValue(), "admin");
        Retype(d, 1028, "op");  // shorter than the stored name
        EXPECT_EQ(Cell(d, 0, 2), "op");
        // The password typed in row 1 must not have moved to row 0 along with the click.
        EXPECT_EQ(Cell(d, 0, 3), "");
        SaveScreenshot(d, "multiple-login.png");

        ClickCell(d, 0, 1);  // IP and MAC cells open no edit
        // The click is still recorded as the current cell, although nothing opens there.
        EXPECT_EQ(dlg.m_column, 1);
        ClickOn(d->FindWindow(wxID_OK));
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_STREQ(list[0].webUser, "op");
    EXPECT_EQ(list[0].webUser[3], '\0');  // nothing of the older name behind
    // An empty password replaces the older one; it does not mean "keep".
    EXPECT_STREQ(list[0].webPassword, "");
    // This user name was never edited, so the default shown in its row is what gets stored.
    EXPECT_STREQ(list[2].webUser, "admin");
    EXPECT_STREQ(list[2].webPassword, "a%c");
    EXPECT_EQ(std::memcmp(&list[1], &before[1], sizeof list[1]), 0);  // the switch
}

TEST(MultipleLoginDialog, ApplyAllCopiesTheSelectedRowAndWithoutOneChangesNothing)
{
    DialogRecorder hook;
    struct Case {
        bool selectRow0;
        const char* user[2];
        const char* password[2];
        const char* mask[2];
    } cases[] = {{true, {"root", "root"}, {"pw12", "pw12"}, {"****", "****"}},
                 {false, {"root", "admin"}, {"pw12", ""}, {"****", ""}}};
    // Both cases type the same texts into row 0. They differ only in whether that row is still
    // selected when the button is clicked, so without a selection row 1 keeps "admin" and an empty
    // password.
    for (const Case& c : cases) {
        std::vector<ServerInfo> list = DocumentList();
        CMultipleLoginDlg dlg;
        AddAll(dlg, list);
        int result = RunDialog(dlg, hook, [&](wxDialog* d) {
            ClickCell(d, 0, 2);
            Retype(d, 1028, "root");
            ClickCell(d, 0, 3);
            Retype(d, 1035, "pw12");
            auto* grid = static_cast<wxListCtrl*>(d->FindWindow(1034));
            // Clicking the cells has selected row 0, so the case without a selection must clear it
            // by hand.
            if (!c.selectRow0)
                grid->SetItemState(0, 0, wxLIST_STATE_SELECTED);
            EXPECT_EQ(grid->GetSelectedItemCount(), c.selectRow0 ? 1 : 0);
            ClickOn(d->FindWindow(1027));
            for (int row = 0; row < 2; ++row) {
                EXPECT_EQ(Cell(d, row, 2), c.user[row]) << row;
                EXPECT_EQ(Cell(d, row, 3), c.mask[row]) << row;
            }
            ClickOn(d->FindWindow(wxID_OK));
        });
        EXPECT_EQ(result, wxID_OK);
        for (int row = 0; row < 2; ++row) {
            // The switch is list element 1, so grid rows 0 and 1 are elements 0 and 2.
            EXPECT_STREQ(list[size_t(row * 2)].webUser, c.user[row]) << row;
            EXPECT_STREQ(list[size_t(row * 2)].webPassword, c.password[row]) << row;
        }
    }
}

// The keyboard starts in the first row's user name with its text selected:
// typing replaces it, and Enter is OK whatever was typed.
TEST(MultipleLoginDialog, OpensInTheFirstUserNameAndEnterIsOk)
{
    DialogRecorder hook;
    // The empty text means Enter is pressed with nothing typed, and the default name must then be
    // stored.
    for (const char* typed : {"", "op"}) {
        SCOPED_TRACE(typed);
        std::vector<ServerInfo> list = DocumentList();
        CMultipleLoginDlg dlg;
        AddAll(dlg, list);
        int result = RunDialog(dlg, hook, [&](wxDialog* d) {
            // The dialog may get the focus only some time after it is shown, so this waits instead
            // of checking once.
            ASSERT_TRUE(Pump(3000, [&] { return Edit(d, 1028)->HasFocus(); }))
                << "focus in " << (wxWindow::FindFocus() ? wxWindow::FindFocus()->GetLabel() : "nothing");
            ExpectEditOverCell(d, 1028, 0, 2);
            EXPECT_EQ(dlg.m_row, 0);
            EXPECT_EQ(dlg.m_column, 2);
            if (!*typed)
                SaveScreenshot(d, "multiple-login-start.png");
            if (*typed) {
                // Types without TypeInto, which would set the focus and so defeat the check of
                // where the keyboard starts.
                wxUIActionSimulator sim;
                sim.Text(typed);
                // Waits until the grid shows the text, so that Enter cannot overtake the typing.
                EXPECT_TRUE(Pump(3000, [&] { return Cell(d, 0, 2) == typed; }));
            }
            PressKey(WXK_RETURN);
        });
        EXPECT_EQ(result, wxID_OK);
        EXPECT_STREQ(list[0].webUser, *typed ? typed : "admin");
        EXPECT_STREQ(list[2].webUser, "admin");
        EXPECT_STREQ(list[0].webPassword, "");
    }
}

TEST(MultipleLoginDialog, CancelAndLongTextsChangeNothingBeyondTheFields)
{
    std::vector<ServerInfo> list = DocumentList();
    const std::vector<ServerInfo> before = list;
    DialogRecorder hook;
    {
        // Cancel comes first: the list is unchanged afterwards, so the next dialog can start from
        // the same records.
        CMultipleLoginDlg dlg;
        AddAll(dlg, list);
        int result = RunDialog(dlg, hook, [&](wxDialog* d) {
            ClickCell(d, 0, 3);
            Retype(d, 1035, "typed");
            ClickOn(d->FindWindow(wxID_CANCEL));
        });
        EXPECT_EQ(result, wxID_CANCEL);
        for (size_t i = 0; i < list.size(); ++i)
            EXPECT_EQ(std::memcmp(&list[i], &before[i], sizeof list[i]), 0) << i;
    }
    {
        CMultipleLoginDlg dlg;
        AddAll(dlg, list);
        int result = RunDialog(dlg, hook, [&](wxDialog* d) {
            ClickCell(d, 0, 2);
            Retype(d, 1028, "a-user-name-that-is-long");
            // The user name stops at 15 characters and the password below at 18. The grid already
            // shows the shortened text, and OK stores the same.
            EXPECT_EQ(Cell(d, 0, 2), "a-user-name-tha");
            ClickCell(d, 0, 3);
            Retype(d, 1035, "a-password-that-is-long");
            EXPECT_EQ(Cell(d, 0, 3), std::string(18, '*'));
            ClickOn(d->FindWindow(wxID_OK));
        });
        EXPECT_EQ(result, wxID_OK);
        EXPECT_STREQ(list[0].webUser, "a-user-name-tha");
        EXPECT_STREQ(list[0].webPassword, "a-password-that-is");
        // A field that the dialog does not edit, to show that the long texts stayed within their
        // own.
        EXPECT_EQ(list[0].dns1, before[0].dns1);
    }
    // No video server among the selection: an empty grid, OK writes nothing.
    std::vector<ServerInfo> switches = {before[1]};
    CMultipleLoginDlg dlg;
    AddAll(dlg, switches);
    int result = RunDialog(dlg, hook, [&](wxDialog* d) {
        EXPECT_EQ(static_cast<wxListCtrl*>(d->FindWindow(1034))->GetItemCount(), 0);
        ClickOn(d->FindWindow(wxID_OK));
    });
    EXPECT_EQ(result, wxID_OK);
    // The whole record is compared, so even a default "admin" written to the switch would be
    // noticed.
    EXPECT_EQ(std::memcmp(&switches[0], &before[1], sizeof switches[0]), 0);
}
