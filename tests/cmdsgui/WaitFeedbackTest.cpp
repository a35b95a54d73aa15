// While the window waits for a device on the UI thread: the busy cursor shows,
// and the screen already shows the window as it stands (no leftover of a
// closed dialog, the new selection drawn).
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "CommandsSupport.h"
#include "app/CommandIds.h"
#include "app/MainFrm.h"
#include "app/orvListView.h"
#include "dialogs/LoginIDPwd.h"

namespace {
std::vector<std::string> waits;  // "call: busy" for every device call, in order

void Note(const char* call)
{
    waits.push_back(std::string(call) + (wxIsBusy() ? ": busy" : ": not busy"));
}

void StandInWaits()
{
    DeviceAccess& d = Devices();
    d.readServerConfig = [](ServerInfo*, void*) { Note("read"); return 0; };
    d.exportConfig = [](ServerInfo*, const char*) { Note("export"); return 0; };
    d.exportConfigHttp = [](const ServerInfo*, const char*) { Note("export http"); return 0; };
    d.importConfig = [](ServerInfo*, ServerInfo*, const char*) { Note("import"); return 0; };
    d.importConfigHttp = [](const ServerInfo*, const char*) { Note("import http"); return 0; };
    d.modifyServerAddress = [](ServerInfo*, ServerInfo*, void*) { Note("modify"); return 0; };
    d.fetchServerInfoText = [](ServerInfo*) { Note("info text"); return 0; };
}

ServerInfo VideoServer(const char* ip, uint8_t macByte)
{
    ServerInfo video = FakeDevice("Kamio VS-100", ip, macByte, kServerKindVideoServer);
    video.modelCode = 0x1280;
    return video;
}

// Answers the input dialogs of the commands: the login, and the address review
// with a new address so that Modify IP goes on to the change.
void AnswerInputDialogs(wxDialog* d)
{
    if (d->FindWindow(CLoginIDPwdDlg::IDC_USERNAME)) {
        static_cast<wxTextCtrl*>(d->FindWindow(CLoginIDPwdDlg::IDC_USERNAME))->ChangeValue("admin");
        PressButton(d, wxID_OK);
    } else {
        ReviewWithNewAddress(d, 0x0A63001E);  // 10.99.0.30
    }
}

size_t DifferingPixels(const wxImage& a, const wxImage& b)
{
    if (a.GetSize() != b.GetSize())
        return size_t(-1);
    size_t differ = 0;
    const unsigned char* p = a.GetData();
    const unsigned char* q = b.GetData();
    for (size_t i = 0; i < size_t(a.GetWidth()) * size_t(a.GetHeight()) * 3; i += 3)
        if (p[i] != q[i] || p[i + 1] != q[i + 1] || p[i + 2] != q[i + 2])
            ++differ;
    return differ;
}
}  // namespace

TEST(WaitFeedback, EveryWaitForADeviceShowsTheBusyCursor)
{
    SearchFor({FakeDevice("ORV-350", "10.99.0.20", 0x20), VideoServer("10.99.0.5", 0x05)});
    StandInWaits();
    FakeFiles::Install();
    TempFolder folder;
    WriteText(folder.File("sw.ini"), "[Lanterra Server Configuration File]\r\nModelName\tORV-350\r\n"
                                      "\r\n# ----------End of File----------\r\n");
    WriteText(folder.File("vs.ini"), "the video server reads it\n");
    struct Case {
        int command;
        int row;
        std::string file;
        std::vector<std::string> waits;
    } cases[] = {
        {ID_EXPORT_CONFIG, 0, folder.File("out.ini"), {"export: busy"}},
        {ID_EXPORT_CONFIG, 1, folder.File("out.ini"), {"export http: busy"}},
        {ID_IMPORT_CONFIG, 0, folder.File("sw.ini"), {"import: busy"}},
        {ID_IMPORT_CONFIG, 1, folder.File("vs.ini"), {"import http: busy"}},
        {ID_MODIFY_IP, 0, "", {"read: busy", "modify: busy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        waits.clear();
        FakeFiles::answers = {c.file};
        DialogRecorder hook;
        hook.messageAnswer = wxID_YES;
        hook.onShow = AnswerInputDialogs;
        SelectRows({c.row});
        SendCommand(c.command);
        EXPECT_EQ(waits, c.waits);
        EXPECT_FALSE(wxIsBusy());  // the boxes after the wait have the normal cursor
    }
    // The selection action fetches a video server's text.
    waits.clear();
    SelectRows({1});
    Frame()->GetListView()->OnSelectDevice();
    EXPECT_EQ(waits, std::vector<std::string>{"info text: busy"});
    EXPECT_FALSE(wxIsBusy());
}

namespace {
wxRect coverArea;     // where the stand-in file dialog stood
wxImage duringWait;   // the screen there while the device call runs
bool coverDrawn = false;

std::string CoveringFileDialog(const FileAsk&, const std::string&)
{
    {
        wxDialog cover(Frame(), wxID_ANY, "Save As", wxDefaultPosition, wxSize(320, 120), wxBORDER_NONE);
        auto* red = new wxPanel(&cover, wxID_ANY, wxPoint(0, 0), cover.GetClientSize());
        red->SetBackgroundColour(*wxRED);
        cover.Show();
        auto allRed = [&] {
            coverArea = ScreenRectOnTheServer(&cover);
            wxImage shot = GrabScreen(coverArea);
            for (int y = 0; y < shot.GetHeight(); ++y)
                for (int x = 0; x < shot.GetWidth(); ++x)
                    if (shot.GetRed(x, y) != 255 || shot.GetGreen(x, y) != 0)
                        return false;
            return true;
        };
        coverDrawn = Pump(3000, [&] { return cover.IsShownOnScreen() && allRed(); });
    }  // closed as the user's choice closes a file dialog
    return "/tmp/wait-feedback.ini";
}
}  // namespace

TEST(WaitFeedback, TheWindowIsPaintedBeforeTheWaitBegins)
{
    ServerInfo second = VideoServer("10.99.0.6", 0x06);
    SearchFor({VideoServer("10.99.0.5", 0x05), second, FakeDevice("ORV-350", "10.99.0.20", 0x20)});
    StandInWaits();
    OrvListView* list = Frame()->GetListView();
    DialogRecorder hook;

    // A dialog closed over the window: its pixels are gone when the export waits.
    Devices().exportConfig = [](ServerInfo*, const char*) {
        duringWait = GrabScreen(coverArea);
        return 0;
    };
    FileChooser() = CoveringFileDialog;
    SelectRows({2});
    SendCommand(ID_EXPORT_CONFIG);
    ASSERT_TRUE(coverDrawn);
    Settle();  // every paint after the wait drawn
    EXPECT_EQ(DifferingPixels(duringWait, GrabScreen(coverArea)), 0u);

    // A click on another row: the row is drawn selected when its text is fetched.
    SelectRows({0});
    Settle();
    wxRect rows, row;
    list->GetItemRect(0, rows);
    list->GetItemRect(1, row);
    rows.Union(row);
    wxRect band(list->ClientToScreen(rows.GetPosition()), rows.GetSize());
    Devices().fetchServerInfoText = [](ServerInfo*) {
        duringWait = GrabScreen(coverArea);
        return 0;
    };
    coverArea = band;
    wxUIActionSimulator sim;
    sim.MouseMove(band.GetPosition() + wxPoint(60, row.y - rows.y + row.height / 2));
    Settle();
    duringWait = wxImage();
    sim.MouseClick();
    ASSERT_TRUE(Pump(10000, [] { return duringWait.IsOk(); }));
    EXPECT_EQ(list->FocusedRow(), 1);
    Settle();
    EXPECT_EQ(DifferingPixels(duringWait, GrabScreen(band)), 0u);
}

namespace {
wxRect rowBand;  // the second row of the main list, on screen
}  // namespace

// After a search whose first row is a video server that does not answer, the
// rows are on screen while its text is fetched, not only once the box shows.
TEST(WaitFeedback, TheRowsOfASearchArePaintedBeforeTheFirstFetch)
{
    FakeNetwork::devices = {VideoServer("10.99.0.5", 0x05), FakeDevice("ORV-350", "10.99.0.20", 0x20)};
    FakeNetwork::Install();
    duringWait = wxImage();
    Devices().fetchServerInfoText = [](ServerInfo*) {
        OrvListView* list = Frame()->GetListView();
        wxRect row;
        list->GetItemRect(1, row);
        rowBand = wxRect(list->ClientToScreen(row.GetPosition()), row.GetSize());
        duringWait = GrabScreen(rowBand);
        GrabScreen(Frame()->GetScreenRect())
            .SaveFile(std::string(ORV_ARTIFACT_DIR) + "/rows-during-first-fetch.png", wxBITMAP_TYPE_PNG);
        return -1;
    };
    DialogRecorder hook;
    SendCommand(ID_BROADCAST_SEARCH);
    ASSERT_TRUE(duringWait.IsOk());
    Settle();
    wxImage settled = GrabScreen(rowBand);
    EXPECT_EQ(DifferingPixels(duringWait, settled), 0u);
    // The row shows its texts: not every pixel is the background's.
    size_t background = 0;
    for (int x = 0; x < settled.GetWidth(); ++x)
        background += settled.GetRed(x, settled.GetHeight() / 2) == settled.GetRed(0, 0) ? 1 : 0;
    EXPECT_LT(background, size_t(settled.GetWidth()));
    ASSERT_EQ(hook.seen.size(), 2u);  // the search dialog and the connection message
    EXPECT_EQ(hook.seen[1].kind, "message");
}
