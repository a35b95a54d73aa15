// The conversion dialog as a user meets it, on the display (bare Xvfb, and
// under openbox through tests/gui/on-screen.sh): the keys after a message box,
// the folder browser's folder, and paths whose names stay readable.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/dirdlg.h>
#include <wx/frame.h>
#include <wx/display.h>
#include <wx/listctrl.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <dlfcn.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "GuiSupport.h"
#include "RecordingBuilder.h"
#include "TempDir.h"
#include "app/FileAsk.h"
#include "dialogs/ListColumns.h"
#include "app/ConvertRecordDlg.h"

namespace {

// Runs `step` inside the modal loop of the next dialog that is not `except`.
class InsideNextDialog : public wxModalDialogHook {
public:
    explicit InsideNextDialog(std::function<void(wxDialog*)> step) : step_(std::move(step)) { Register(); }
    ~InsideNextDialog() override { Unregister(); }
    wxDialog* except = nullptr;
    std::vector<wxDialog*> seen;  // compared only: a box is gone once it has closed
    int closed = 0;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (dialog == except || (!seen.empty() && seen.back() == dialog))
            return wxID_NONE;
        seen.push_back(dialog);
        if (step_) {
            auto step = std::move(step_);
            step_ = nullptr;
            wxTheApp->CallAfter([step, dialog] { step(dialog); });
        }
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override
    {
        // The toolkit's generic box reports its end twice, as it reports its start.
        if (dialog != except && int(seen.size()) > closed && seen[size_t(closed)] == dialog)
            ++closed;
    }

private:
    std::function<void(wxDialog*)> step_;
};

// Ends every modal run that a key or click failed to end, the innermost
// first, so the test fails instead of hanging.
struct Deadline {
    wxTimer timer;
    explicit Deadline(int ms)
    {
        timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            for (auto it = wxTopLevelWindows.rbegin(); it != wxTopLevelWindows.rend(); ++it)
                if (auto* d = dynamic_cast<wxDialog*>(*it); d && d->IsModal()) {
                    d->EndModal(wxID_ABORT);
                    timer.StartOnce(200);  // then the next one out
                    return;
                }
        });
        timer.StartOnce(ms);
    }
};

void ClickOn(wxWindow* window)
{
    wxUIActionSimulator sim;
    sim.MouseMove(window->GetScreenRect().GetPosition() + wxPoint(window->GetSize().x / 2, window->GetSize().y / 2));
    Settle();
    sim.MouseClick();
}

// The program's main window, behind the dialog as the command opens it.
void ShowAsTheMainWindow(wxFrame& main)
{
    main.Show();
    wxTheApp->SetTopWindow(&main);
    Pump(3000, [&] { return main.IsShownOnScreen(); });
}

// Closes a message box as a user does, once it is on the screen: a click on its
// OK button (Enter where the toolkit's own box has no button of ours).
void CloseTheBox(wxDialog* box)
{
    // Where the window manager, if any, puts it, with the keys.
    EXPECT_TRUE(WaitForKeyboard(box));
    Settle();
    if (wxWindow* ok = box->FindWindow(wxID_OK)) {
        ClickOn(ok);
    } else {
        wxUIActionSimulator sim;
        sim.Char(WXK_RETURN);
    }
}

}  // namespace

// A user closes a message box of the dialog; Escape then still closes the
// dialog: after the box of a folder that cannot be read, and after the box of a
// recording that cannot be converted, the run started with a click on Convert.
TEST(ConvertDialogWindow, EscapeWorksAfterAMessageBox)
{
    TempDir dir;
    WriteFile(dir / "c.pes", Bytes(300, 0x42));  // no streams: a box at the end of the run
    // The program's main window stands behind the dialog, as the command opens it.
    wxFrame main(nullptr, wxID_ANY, "main window", wxPoint(0, 0), wxSize(900, 700));
    ShowAsTheMainWindow(main);
    for (bool afterRun : {false, true}) {
        SCOPED_TRACE(afterRun ? "after a run" : "after the folder box");
        CConvertRecordDlg dlg(nullptr);
        InsideNextDialog box(CloseTheBox);
        box.except = &dlg;
        dlg.CallAfter([&] {
            Pump(3000, [&] { return dlg.IsShownOnScreen(); });
            Settle();
            if (!afterRun) {
                dlg.LoadFolder(dir / "missing");  // "Couldn't open the folder!"
            } else {
                dlg.LoadFolder(dir.path);
                auto* list = static_cast<wxListCtrl*>(dlg.FindWindow(CConvertRecordDlg::IDC_LIST_FILES));
                list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
                ClickOn(dlg.FindWindow(CConvertRecordDlg::IDC_BUTTON_CONVERT));
            }
            // The box has come and gone.
            Pump(5000, [&] { return box.closed == 1 && !dlg.IsRunning(); });
            // Bare X gives the keys to the window under the pointer: keep it on
            // the dialog, away from its controls; a window manager gives them
            // back to the dialog once it has done with the box.
            wxUIActionSimulator sim;
            sim.MouseMove(ScreenRectOnTheServer(&dlg).GetBottomRight() - wxPoint(40, 40));
            EXPECT_TRUE(WaitForKeyboard(&dlg));
            Settle();
            sim.Char(WXK_ESCAPE);
        });
        Deadline deadline(10000);
        EXPECT_EQ(dlg.ShowModal(), wxID_CANCEL);
        EXPECT_EQ(box.seen.size(), 1u);
    }
}

// The boxes of a run open over the dialog, with the program's caption, and
// not over the main window behind it (here small, in the screen's corner).
TEST(ConvertDialogWindow, BoxesOpenOverTheDialog)
{
    TempDir dir;
    WriteFile(dir / "c.pes", Bytes(300, 0x42));  // no streams: a box at the end of the run
    wxFrame main(nullptr, wxID_ANY, "main window", wxPoint(0, 0), wxSize(300, 200));
    ShowAsTheMainWindow(main);
    CConvertRecordDlg dlg(nullptr);
    dlg.CentreOnScreen();
    wxRect dialogRect, boxRect;
    std::string caption, shot;
    InsideNextDialog box([&](wxDialog* shown) {
        EXPECT_TRUE(WaitForKeyboard(shown));  // placed by the window manager, if any
        Settle();
        boxRect = ScreenRectOnTheServer(shown);
        dialogRect = ScreenRectOnTheServer(&dlg);
        caption = shown->GetTitle().utf8_string();
        shot = SaveScreenArea(wxRect(dialogRect).Union(boxRect), "convert-box.png");  // Union changes its rect
        CloseTheBox(shown);
    });
    box.except = &dlg;
    dlg.CallAfter([&] {
        Pump(3000, [&] { return dlg.IsShownOnScreen(); });
        dlg.LoadFolder(dir.path);
        auto* list = static_cast<wxListCtrl*>(dlg.FindWindow(CConvertRecordDlg::IDC_LIST_FILES));
        list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        ClickOn(dlg.FindWindow(CConvertRecordDlg::IDC_BUTTON_CONVERT));
        Pump(5000, [&] { return box.closed == 1 && !dlg.IsRunning(); });
        dlg.EndModal(wxID_OK);
    });
    Deadline deadline(15000);
    dlg.ShowModal();
    std::printf("screenshot: %s\n", shot.c_str());
    ASSERT_EQ(box.seen.size(), 1u);
    EXPECT_EQ(caption, "Search Utility");
    const wxPoint centre(boxRect.x + boxRect.width / 2, boxRect.y + boxRect.height / 2);
    EXPECT_TRUE(dialogRect.Contains(centre)) << "box at " << boxRect.x << "," << boxRect.y << ", dialog at "
                                             << dialogRect.x << "," << dialogRect.y;
}

namespace {

// The toolkit's folder chooser, driven through GTK as a user drives it.
struct GtkChooser {
    using CurrentFolder = char* (*)(void*);
    using SetFilename = int (*)(void*, const char*);
    using Response = void (*)(void*, int);
    CurrentFolder currentFolder = reinterpret_cast<CurrentFolder>(dlsym(RTLD_DEFAULT, "gtk_file_chooser_get_current_folder"));
    CurrentFolder filename = reinterpret_cast<CurrentFolder>(dlsym(RTLD_DEFAULT, "gtk_file_chooser_get_filename"));
    SetFilename setFilename = reinterpret_cast<SetFilename>(dlsym(RTLD_DEFAULT, "gtk_file_chooser_set_filename"));
    Response response = reinterpret_cast<Response>(dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
    bool ok() const { return currentFolder && filename && setFilename && response; }

    static std::string Taken(char* text)
    {
        std::string s = text ? text : "";
        std::free(text);
        return s;
    }
};

// In the browser's loop: notes the folder it shows (none for GTK's recent
// files), saves a picture, then picks `choice` and presses Open, or Cancel.
void UseBrowser(wxDialog* shown, const std::string& choice, std::string* opened, const std::string& shotName,
                std::string* shot)
{
    GtkChooser gtk;
    ASSERT_TRUE(gtk.ok());
    void* widget = shown->GetHandle();
    Pump(3000, [shown] { return shown->IsShownOnScreen(); });
    Pump(3000, [&] { return !(*opened = GtkChooser::Taken(gtk.currentFolder(widget))).empty(); });
    Pump(300);
    *shot = SaveScreenArea(wxDisplay(0u).GetGeometry(), shotName);  // GTK's own window: the whole screen
    if (choice.empty()) {
        gtk.response(widget, -6);  // GTK_RESPONSE_CANCEL
        return;
    }
    gtk.setFilename(widget, choice.c_str());  // the folder selected in its parent's listing
    Pump(3000, [&] { return GtkChooser::Taken(gtk.filename(widget)) == choice; });
    gtk.response(widget, -3);  // GTK_RESPONSE_ACCEPT
}

}  // namespace

// The browser opens in the home folder, not on GTK's recent files; then, in this
// run, in the folder last chosen (the file dialogs and the browser share it).
TEST(ConvertDialogWindow, FolderBrowserOpensAtHomeThenInTheLastFolder)
{
    TempDir dir;
    WriteFile(dir / "a.pes", Bytes(300, 0x42));
    const std::string home(wxGetHomeDir().fn_str());
    ASSERT_NE(home, dir.path);
    CConvertRecordDlg dlg(nullptr);
    dlg.Show();
    auto* list = static_cast<wxListCtrl*>(dlg.FindWindow(CConvertRecordDlg::IDC_LIST_FILES));
    struct Round {
        std::string choice;  // "" cancels
        std::string opensIn;
        int rows;
    } rounds[] = {{"", home, 0}, {dir.path, home, 1}, {"", dir.path, 1}};
    int round = 0;
    for (const Round& r : rounds) {
        SCOPED_TRACE(r.choice.empty() ? "cancel" : "choose " + r.choice);
        std::string opened, shot, name = "folder-browser-" + std::to_string(++round) + ".png";
        InsideNextDialog browser([&](wxDialog* shown) { UseBrowser(shown, r.choice, &opened, name, &shot); });
        wxCommandEvent click(wxEVT_BUTTON, CConvertRecordDlg::IDC_BUTTON_FOLDER);
        dlg.FindWindow(CConvertRecordDlg::IDC_BUTTON_FOLDER)->ProcessWindowEvent(click);
        EXPECT_EQ(browser.seen.size(), 1u);
        EXPECT_EQ(opened, r.opensIn);
        EXPECT_EQ(list->GetItemCount(), r.rows);
        std::printf("screenshot: %s\n", shot.c_str());
    }
    EXPECT_EQ(list->GetItemText(0), dir / "a.pes");
    EXPECT_EQ(FileDialogFolder(), dir.path);  // where a file dialog opens now
}

// Recordings deep in a folder: each row shows its file name whole, the folder
// cut in its middle, within the column; a name longer than the column gets the
// room it needs, and every column stays within the list.
TEST(ConvertDialogWindow, PathColumnShowsEveryFileNameWhole)
{
    TempDir dir;
    const std::string deep = dir / "Recordings of the north entrance camera group/2024-05-17 morning shift";
    std::filesystem::create_directories(deep);
    const std::vector<std::string> names = {
        "camera1-0800.pes", "camera2-0800.pes",
        "east loading dock camera, recorded from 08:00 to 10:00 after the power cut.pes"};
    for (const std::string& name : names)
        WriteFile(deep + "/" + name, Bytes(300, 0x42));
    CConvertRecordDlg dlg(nullptr);
    dlg.Show();
    auto* list = static_cast<wxListCtrl*>(dlg.FindWindow(CConvertRecordDlg::IDC_LIST_FILES));
    dlg.LoadFolder(deep);
    ASSERT_EQ(list->GetItemCount(), 3);
    const int column = list->GetColumnWidth(0);
    EXPECT_GE(column, 279);
    std::vector<std::string> shown;
    for (long row = 0; row < 3; ++row) {
        std::string text = list->GetItemText(row).utf8_string();
        SCOPED_TRACE(text);
        shown.push_back(text);
        const std::string& name = names[size_t(row)];
        ASSERT_GE(text.size(), name.size());
        EXPECT_EQ(text.substr(text.size() - name.size() - 1), "/" + name);
        EXPECT_LE(list->GetTextExtent(list->GetItemText(row)).x, ColumnTextRoom(column));
        EXPECT_NE(text, deep + "/" + name);  // the folder is cut
    }
    ExpectAllColumnsVisible(list);
    ExpectColumnShowsItsTexts(list, 0);
    list->SetItem(0, 1, "  First part  ");  // the widest mark of the results column
    ExpectColumnShowsItsTexts(list, 1);
    std::printf("screenshot: %s\n", SaveScreenshot(&dlg, "convert-dialog-paths.png").c_str());
}
