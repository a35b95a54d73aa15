// The conversion dialog under Xvfb: its controls, a folder's rows, a run with
// one failing file, a second run, a close request during a run, and a folder
// that takes no AVI file.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/listctrl.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "AviParser.h"
#include "MediaPacketizer.h"
#include "RecordingBuilder.h"
#include "TempDir.h"
#include "app/ConvertRecordDlg.h"

namespace {

// Whether the process has mounts of its own (a root test run): then a test may
// mount a small file system that fills or is read-only.
bool privateMounts = false;

class WxEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        // Before any thread starts, so that all of them share the mounts.
        privateMounts = unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        static int argc = 1;
        static char name[] = "convert_dialog_test";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp);
        ASSERT_TRUE(wxEntryStart(argc, argv));
        wxTheApp->CallOnInit();
    }
    void TearDown() override { wxEntryCleanup(); }
};
testing::Environment* const g_wx = testing::AddGlobalTestEnvironment(new WxEnvironment);

// Answers every message box at once and keeps its caption and text, and the
// window it opens over.
class BoxRecorder : public wxModalDialogHook {
public:
    BoxRecorder() { Register(); }
    ~BoxRecorder() override { Unregister(); }
    std::vector<std::string> texts;
    std::vector<wxWindow*> parents;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
            texts.push_back((box->GetTitle() + ": " + box->GetMessage()).utf8_string());
            parents.push_back(dialog->GetParent());
            return wxID_OK;
        }
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

wxListCtrl* List(wxDialog& d) { return static_cast<wxListCtrl*>(d.FindWindow(CConvertRecordDlg::IDC_LIST_FILES)); }

void Click(wxDialog& d, int id)
{
    wxCommandEvent ev(wxEVT_BUTTON, id);
    ev.SetEventObject(d.FindWindow(id));
    d.FindWindow(id)->ProcessWindowEvent(ev);
}

std::vector<std::string> Column(wxListCtrl* list, int column)
{
    std::vector<std::string> out;
    for (long i = 0; i < list->GetItemCount(); ++i)
        out.push_back(list->GetItemText(i, column).utf8_string());
    return out;
}

Bytes VideoAndAudio()
{
    Bytes b;
    for (int i = 0; i < 30; ++i) {
        Append(b, PesVideo(10 + i / 10, 0x11, Mpeg4Frame(i == 0, 50)));
        Append(b, PesAudio(Sound(160)));
    }
    return b;
}

TEST(ConvertRecordDlg, ControlsKeepTheirIdsAndTexts)
{
    CConvertRecordDlg dlg(nullptr);
    EXPECT_EQ(dlg.GetTitle(), "Convert PES To AVI");
    struct Case {
        int id;
        const char* label;
    } cases[] = {{1009, "Video/Audio"}, {1010, "Video"}, {1011, "Audio"}, {1012, "Convert "}, {1015, "Folder..."}};
    for (const Case& k : cases) {
        wxWindow* w = dlg.FindWindow(k.id);
        ASSERT_NE(w, nullptr) << k.id;
        EXPECT_EQ(w->GetLabel(), k.label);
    }
    EXPECT_TRUE(static_cast<wxRadioButton*>(dlg.FindWindow(1009))->GetValue());
    ASSERT_NE(dlg.FindWindow(1014), nullptr);
    EXPECT_FALSE(dlg.FindWindow(1014)->IsShown());
    wxListCtrl* list = List(dlg);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetColumnCount(), 2);
    wxListItem col;
    col.SetMask(wxLIST_MASK_TEXT);
    list->GetColumn(0, col);
    EXPECT_EQ(col.GetText(), "File Path");
    list->GetColumn(1, col);
    EXPECT_EQ(col.GetText(), "Convert Results");
}

TEST(ConvertRecordDlg, RunsConvertTheSelectionAndCloseWaitsForTheRun)
{
    TempDir dir, other;
    WriteFile(dir / "a.pes", VideoAndAudio());
    WriteFile(dir / "b.pes", VideoAndAudio());
    WriteFile(dir / "c.pes", Bytes(300, 0x42));  // no streams: cannot be converted
    WriteFile(dir / "notes.txt", {1});
    BoxRecorder boxes;
    CConvertRecordDlg dlg(nullptr);
    wxListCtrl* list = List(dlg);
    auto* gauge = static_cast<wxGauge*>(dlg.FindWindow(CConvertRecordDlg::IDC_PROGRESS));

    // First run: a and c under "Video"; the close request comes while it runs.
    bool wasRunning = false;
    dlg.CallAfter([&] {
        dlg.LoadFolder(dir.path);
        list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        list->SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        static_cast<wxRadioButton*>(dlg.FindWindow(1010))->SetValue(true);
        Click(dlg, CConvertRecordDlg::IDC_BUTTON_CONVERT);
        wasRunning = dlg.IsRunning();
        EXPECT_TRUE(gauge->IsShown());
        EXPECT_FALSE(dlg.FindWindow(CConvertRecordDlg::IDC_BUTTON_FOLDER)->IsEnabled());
        dlg.Close();
    });
    dlg.ShowModal();
    EXPECT_TRUE(wasRunning);
    EXPECT_FALSE(dlg.IsRunning());
    EXPECT_EQ(dlg.wantVideo, 1);
    EXPECT_EQ(dlg.wantAudio, 0);
    EXPECT_EQ(Column(list, 0), (std::vector<std::string>{dir / "a.pes", dir / "b.pes", dir / "c.pes"}));
    EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"  OK  ", "", ""}));
    EXPECT_EQ(gauge->GetValue(), 1);
    EXPECT_FALSE(gauge->IsShown());
    const AviSeen a = ParseAvi(ReadFile(dir / "a.avi"));
    EXPECT_EQ(a.error, "");
    EXPECT_EQ(a.streams.size(), 1u);
    wxTheApp->ProcessPendingEvents();
    // The box names the recording, opens over the dialog, and the run went on.
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"Search Utility: No video data. Couldn't convert the file!\n"
                                                    "Recording: " + dir / "c.pes"});
    EXPECT_EQ(boxes.parents, std::vector<wxWindow*>{&dlg});

    // Second run on the same rows writes the mark again.
    list->SetItem(0, 1, "");
    dlg.CallAfter([&] {
        Click(dlg, CConvertRecordDlg::IDC_BUTTON_CONVERT);
        dlg.Close();
    });
    dlg.ShowModal();
    EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"  OK  ", "", ""}));

    // Another folder replaces the rows; an empty one gives none and Convert does nothing.
    dlg.LoadFolder(other.path);
    EXPECT_EQ(list->GetItemCount(), 0);
    Click(dlg, CConvertRecordDlg::IDC_BUTTON_CONVERT);
    EXPECT_FALSE(dlg.IsRunning());
    EXPECT_FALSE(gauge->IsShown());

    boxes.texts.clear();
    dlg.LoadFolder(dir / "missing");
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"Search Utility: Couldn't open the folder!\nFolder: " +
                                                    dir / "missing" + "\nReason: No such file or directory"});
}

TEST(ConvertRecordDlg, AFileThatALimitCutShowsFirstPart)
{
    // Three seconds of frames at 10 a second, then a frame over the 16 MiB bound.
    TempDir dir;
    Bytes cut = VideoAndAudio();
    Append(cut, media::PesVideoOpen(13, 0x11, Bytes(kMaxUnitBytes + 1 - 41, 0x44)));
    WriteFile(dir / "cut.pes", cut);
    WriteFile(dir / "whole.pes", VideoAndAudio());
    BoxRecorder boxes;
    CConvertRecordDlg dlg(nullptr);
    wxListCtrl* list = List(dlg);
    dlg.CallAfter([&] {
        dlg.LoadFolder(dir.path);
        for (long row = 0; row < list->GetItemCount(); ++row)
            list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        Click(dlg, CConvertRecordDlg::IDC_BUTTON_CONVERT);
        dlg.Close();
    });
    dlg.ShowModal();
    EXPECT_EQ(Column(list, 0), (std::vector<std::string>{dir / "cut.pes", dir / "whole.pes"}));
    EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"  First part  ", "  OK  "}));
    EXPECT_EQ(static_cast<wxGauge*>(dlg.FindWindow(CConvertRecordDlg::IDC_PROGRESS))->GetValue(), 2);
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"Search Utility: The AVI file holds only the first 3 seconds of the "
                                                    "recording: the recording has a frame larger than 16 MiB there.\n"
                                                    "Recording: " + dir / "cut.pes"});
    EXPECT_EQ(ParseAvi(ReadFile(dir / "cut.avi")).chunks.size(), 60u);
}

}  // namespace

namespace {
// A small file system of this process's own at a fresh folder.
struct ScratchMount {
    TempDir dir;
    bool mounted = false;
    explicit ScratchMount(const char* options)
    {
        mounted = privateMounts && mount("tmpfs", dir.path.c_str(), "tmpfs", 0, options) == 0;
    }
    ~ScratchMount()
    {
        if (mounted)
            umount2(dir.path.c_str(), MNT_DETACH);
    }
    bool ReadOnly() { return mount(nullptr, dir.path.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0; }
    // Takes every byte still free.
    bool Fill()
    {
        int fd = open((dir / "filler").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        const Bytes block(4096, 0);
        while (fd >= 0 && write(fd, block.data(), block.size()) > 0) {
        }
        const bool full = errno == ENOSPC;
        if (fd >= 0)
            close(fd);
        return full;
    }
};
}  // namespace

// A folder that cannot take the AVI files (read-only, or full): the run stops
// after its first recording, with one box that names it, says why and how many
// recordings were not converted; nothing is left in the folder.
TEST(ConvertRecordDlg, AFolderThatTakesNoFilesStopsTheRunWithOneBox)
{
    const struct {
        const char* what;
        bool readOnly;
        std::string box;
    } cases[] = {
        {"read-only", true, "Couldn't create the AVI file!\nRecording: %s\nReason: Read-only file system"},
        {"full", false, "Couldn't write the AVI file!\nRecording: %s\nReason: No space left on device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchMount disk("size=256k");
        if (!disk.mounted)
            GTEST_SKIP() << "no mounts of the test's own here (needs root)";
        for (const char* name : {"a.pes", "b.pes", "c.pes"})
            WriteFile(disk.dir / name, VideoAndAudio());
        ASSERT_TRUE(c.readOnly ? disk.ReadOnly() : disk.Fill());
        BoxRecorder boxes;
        CConvertRecordDlg dlg(nullptr);
        wxListCtrl* list = List(dlg);
        dlg.CallAfter([&] {
            dlg.LoadFolder(disk.dir.path);
            for (long row = 0; row < list->GetItemCount(); ++row)
                list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
            Click(dlg, CConvertRecordDlg::IDC_BUTTON_CONVERT);
            dlg.Close();
        });
        dlg.ShowModal();
        wxTheApp->ProcessPendingEvents();
        std::string first = c.box;
        first.replace(first.find("%s"), 2, disk.dir / "a.pes");
        EXPECT_EQ(boxes.texts, std::vector<std::string>{"Search Utility: " + first +
                                                        "\n\nThe conversion stopped: 3 of the 3 selected recordings "
                                                        "were not converted."});
        EXPECT_EQ(boxes.parents, std::vector<wxWindow*>{&dlg});
        EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"", "", ""}));
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(disk.dir.path))
            names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.readOnly ? (std::vector<std::string>{"a.pes", "b.pes", "c.pes"})
                                    : (std::vector<std::string>{"a.pes", "b.pes", "c.pes", "filler"}));
    }
}
