// The conversion dialog under Xvfb: its controls, a folder's rows, a run with
// one failing file, a second run, and a close request during a run.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/listctrl.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>

#include "AviParser.h"
#include "MediaPacketizer.h"
#include "RecordingBuilder.h"
#include "TempDir.h"
#include "video/ConvertRecordDlg.h"

namespace {

// Drives the real conversion dialog without a user: WxEnvironment starts wxWidgets once for the
// whole program, BoxRecorder answers message boxes, and Click sends button events straight to the
// controls. The tests of a run queue their actions with CallAfter and then call ShowModal, whose
// event loop carries them out; the queued code ends with Close. Because the dialog closes only
// when its run is over, the lines after ShowModal see finished rows and files.
class WxEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        // Static storage keeps the arguments alive after SetUp returns, for as long as the
        // application object may look at them.
        static int argc = 1;
        static char name[] = "convert_dialog_test";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp);
        ASSERT_TRUE(wxEntryStart(argc, argv));
        // wxEntryStart does not run OnInit. No main loop is started either, as each ShowModal
        // brings its own.
        wxTheApp->CallOnInit();
    }
    void TearDown() override { wxEntryCleanup(); }
};
// Registered during static initialisation, so it is in place before the tests run; gtest takes
// ownership and deletes it.
testing::Environment* const g_wx = testing::AddGlobalTestEnvironment(new WxEnvironment);

// Answers every message box at once and keeps its text.
class BoxRecorder : public wxModalDialogHook {
public:
    BoxRecorder() { Register(); }
    ~BoxRecorder() override { Unregister(); }
    std::vector<std::string> texts;

protected:
    // A result other than wxID_NONE makes ShowModal return it at once without showing the box, so
    // the run is not held up.
    int Enter(wxDialog* dialog) override
    {
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
            texts.push_back((box->GetTitle() + ": " + box->GetMessage()).utf8_string());
            return wxID_OK;
        }
        // The conversion dialog passes through here too and must really open.
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

wxListCtrl* List(wxDialog& d) { return static_cast<wxListCtrl*>(d.FindWindow(CConvertRecordDlg::IDC_LIST_FILES)); }

void Click(wxDialog& d, int id)
{
    wxCommandEvent ev(wxEVT_BUTTON, id);
    ev.SetEventObject(d.FindWindow(id));
    // The event is handled before this returns, so a caller can look at the dialog's new state on
    // its next line.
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
    // Ten frames for each of the stamps 10, 11 and 12: 3 seconds, and 60 chunks when all is kept.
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
    // The numbers are written out, so a changed id constant in the dialog fails here. The space
    // after Convert belongs to the label.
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
    // Queued now, but run only once ShowModal below has its event loop going.
    dlg.CallAfter([&] {
        dlg.LoadFolder(dir.path);
        list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        list->SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        static_cast<wxRadioButton*>(dlg.FindWindow(1010))->SetValue(true);
        Click(dlg, CConvertRecordDlg::IDC_BUTTON_CONVERT);
        wasRunning = dlg.IsRunning();
        EXPECT_TRUE(gauge->IsShown());
        EXPECT_FALSE(dlg.FindWindow(CConvertRecordDlg::IDC_BUTTON_FOLDER)->IsEnabled());
        // Close must not cut the run short: ShowModal returns only after it, with row a marked.
        dlg.Close();
    });
    dlg.ShowModal();
    EXPECT_TRUE(wasRunning);
    EXPECT_FALSE(dlg.IsRunning());
    EXPECT_EQ(dlg.wantVideo, 1);
    EXPECT_EQ(dlg.wantAudio, 0);
    EXPECT_EQ(Column(list, 0), (std::vector<std::string>{dir / "a.pes", dir / "b.pes", dir / "c.pes"}));
    // Row b was not selected and c failed, so neither has a mark.
    EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"  OK  ", "", ""}));
    // The gauge counts converted files only: c does not move it.
    EXPECT_EQ(gauge->GetValue(), 1);
    EXPECT_FALSE(gauge->IsShown());
    const AviSeen a = ParseAvi(ReadFile(dir / "a.avi"));
    EXPECT_EQ(a.error, "");
    EXPECT_EQ(a.streams.size(), 1u);
    // Handles events still queued when the modal loop ended, so that a box raised by one of them
    // is recorded.
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"Warning: No video data. Couldn't convert the file!"});

    // Second run on the same rows writes the mark again.
    list->SetItem(0, 1, "");
    // The mark of row a was cleared first, so the one checked below can only come from this run,
    // which uses the same selection.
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
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"info: Couldn't open the folder!"});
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
    // A file kept in part still counts as converted, so both files move the gauge.
    EXPECT_EQ(static_cast<wxGauge*>(dlg.FindWindow(CConvertRecordDlg::IDC_PROGRESS))->GetValue(), 2);
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"Warning: The AVI file holds only the first 3 seconds of the "
                                                    "recording: the recording has a frame larger than 16 MiB there."});
    // 30 frames and 30 sounds: the large frame is left out.
    EXPECT_EQ(ParseAvi(ReadFile(dir / "cut.avi")).chunks.size(), 60u);
}

}  // namespace
