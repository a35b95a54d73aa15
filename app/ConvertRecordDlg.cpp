// The conversion dialog. The worker never touches a window: it posts each
// result and each box to the dialog with CallInTurn, and its last post ends the
// run. The dialog joins the worker before it closes, so a posted closure always
// finds the dialog alive (wx drops the pending calls of a destroyed handler
// anyway). The posts wait while a box is open over the dialog, so the boxes
// come one after the other and the run never ends the dialog beneath them.
#include "app/ConvertRecordDlg.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include <dirent.h>

#include <cerrno>
#include <cstring>

#include "app/ConvertRecordLogic.h"
#include "app/FileAsk.h"
#include "dialogs/ListColumns.h"
#include "dialogs/MessageBoxes.h"
#include "dialogs/WindowTurn.h"
#include "dialogs/WxText.h"
#include "video/RecordingPathText.h"
#include "video/SADirRead.h"

namespace {

const char* const kConvertedMark = "  OK  ";
const char* const kFirstPartMark = "  First part  ";  // a limit ended the copy; the converter said how much
constexpr int kPathColumnWidth = 279;  // at least: wider when a file name needs it

// Every box of the program has one caption: the converter's "Warning" becomes
// the warning icon, its "info" boxes keep none.
long CaptionIcon(const std::string& caption)
{
    return caption == "Warning" ? wxICON_WARNING : wxICON_NONE;
}

// Why a folder cannot be listed, as the system says it now.
std::string FolderProblem(const std::string& folder)
{
    DIR* d = opendir(folder.c_str());
    if (!d)
        return std::strerror(errno);
    closedir(d);
    return "";
}

}  // namespace

CConvertRecordDlg::CConvertRecordDlg(wxWindow* parent)
    : wxDialog(parent, IDD, "Convert PES To AVI", wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX)
{
    // Kept for the worker, which shows them once it knows the file's outcome.
    converter.SetMessageHandler([this](const std::string& text, const std::string& caption) {
        messages_.push_back({text, caption});
    });

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    auto* media = new wxStaticBoxSizer(wxHORIZONTAL, this, "Convert Media Type");
    radioVideoAudio_ = new wxRadioButton(media->GetStaticBox(), IDC_RADIO_VIDEO_AUDIO, "Video/Audio",
                                         wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    radioVideo_ = new wxRadioButton(media->GetStaticBox(), IDC_RADIO_VIDEO, "Video");
    radioAudio_ = new wxRadioButton(media->GetStaticBox(), IDC_RADIO_AUDIO, "Audio");
    for (wxRadioButton* r : {radioVideoAudio_, radioVideo_, radioAudio_})
        media->Add(r, 0, wxALL | wxALIGN_CENTER_VERTICAL, 4);
    convertButton_ = new wxButton(this, IDC_BUTTON_CONVERT, "Convert ");
    folderButton_ = new wxButton(this, IDC_BUTTON_FOLDER, "Folder...");
    top->Add(media, 0, wxRIGHT, 6);
    top->Add(convertButton_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    top->Add(folderButton_, 0, wxALIGN_CENTER_VERTICAL);

    list_ = new wxListCtrl(this, IDC_LIST_FILES, wxDefaultPosition, wxDLG_UNIT(this, wxSize(255, 177)),
                           wxLC_REPORT | wxLC_NO_SORT_HEADER | wxBORDER_SUNKEN);
    progress_ = new wxGauge(this, IDC_PROGRESS, 1, wxDefaultPosition, wxDLG_UNIT(this, wxSize(122, 12)));
    progress_->Hide();

    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(top, 0, wxALL, 8);
    all->Add(list_, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
    all->Add(progress_, 0, wxALIGN_CENTER | wxALL, 6);
    SetSizerAndFit(all);

    Bind(wxEVT_BUTTON, &CConvertRecordDlg::OnFolder, this, IDC_BUTTON_FOLDER);
    Bind(wxEVT_BUTTON, &CConvertRecordDlg::OnConvert, this, IDC_BUTTON_CONVERT);
    Bind(wxEVT_CHAR_HOOK, &CConvertRecordDlg::OnCharHook, this);
    Bind(wxEVT_CLOSE_WINDOW, &CConvertRecordDlg::OnClose, this);
    // A column the user makes narrower or wider shows its paths anew.
    list_->Bind(wxEVT_LIST_COL_END_DRAG, [this](wxListEvent& event) {
        event.Skip();
        CallAfter([this] { FitPathTexts(); });
    });
    OnInitDialog();
}

CConvertRecordDlg::~CConvertRecordDlg()
{
    // Only reached with a worker when the dialog was never run modally.
    if (worker_.joinable())
        worker_.join();
}

void CConvertRecordDlg::OnInitDialog()
{
    list_->InsertColumn(0, "File Path", wxLIST_FORMAT_LEFT, kPathColumnWidth);
    InsertFittingColumn(list_, 1, "Convert Results", wxLIST_FORMAT_LEFT, 100, {kConvertedMark, kFirstPartMark});
    WidenListToColumns(list_);
    radioVideoAudio_->SetValue(true);
}

void CConvertRecordDlg::OnCharHook(wxKeyEvent& event)
{
    // Enter and Esc end the dialog, as its OK and Cancel handling did.
    switch (event.GetKeyCode()) {
    case WXK_ESCAPE: EndModal(wxID_CANCEL); return;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER: EndModal(wxID_OK); return;
    default: event.Skip();
    }
}

void CConvertRecordDlg::OnClose(wxCloseEvent&) { EndModal(wxID_CANCEL); }

void CConvertRecordDlg::EndModal(int retCode)
{
    if (running_) {
        endPending_ = true;
        endCode_ = retCode;
        return;
    }
    if (worker_.joinable())
        worker_.join();
    if (IsModal())
        wxDialog::EndModal(retCode);
    else
        Hide();
}

void CConvertRecordDlg::OnFolder(wxCommandEvent&)
{
    if (running_)
        return;
    std::string folder = AskFolderPath(this, "Open Folder ");
    if (!folder.empty())
        LoadFolder(folder);
}

void CConvertRecordDlg::LoadFolder(const std::string& folder)
{
    list_->DeleteAllItems();
    rowPaths_.clear();
    SADirRead scanner;
    scanner.ScanDirectory(folder.c_str(), false);
    const bool listed = scanner.ListFiles("*.pes", true, false);
    std::vector<wxString> names;
    for (const FileEntry& e : scanner.GetFileList()) {
        list_->InsertItem(list_->GetItemCount(), DeviceText(e.path));
        rowPaths_.push_back(e.path);
        names.push_back(wxString(PathNameText(DeviceText(e.path).ToStdWstring())));
    }
    // Every file name has room; the folders are cut to the column.
    int width = FittingColumnWidth(list_, kPathColumnWidth, "File Path", names);
    if (width != list_->GetColumnWidth(0)) {
        list_->SetColumnWidth(0, width);
        WidenListToColumns(list_);
    }
    FitPathTexts();
    Refresh();
    if (!listed)
        OrvMessageBox(wxString::FromUTF8(ConvertBoxText("Couldn't open the folder!", "Folder: " + DisplayText(folder),
                                                        FolderProblem(folder))),
                      wxOK | CaptionIcon("info"), this);
}

void CConvertRecordDlg::FitPathTexts()
{
    const int room = ColumnTextRoom(list_->GetColumnWidth(0));
    auto width = [this](const std::wstring& text) { return list_->GetTextExtent(wxString(text)).x; };
    for (size_t row = 0; row < rowPaths_.size() && long(row) < list_->GetItemCount(); ++row)
        list_->SetItemText(long(row), wxString(FitPathText(DeviceText(rowPaths_[row]).ToStdWstring(), room, width)));
}

void CConvertRecordDlg::OnConvert(wxCommandEvent&)
{
    if (radioVideoAudio_->GetValue()) {
        wantVideo = 1;
        wantAudio = 1;
    } else if (radioVideo_->GetValue()) {
        wantVideo = 1;
        wantAudio = 0;
    } else if (radioAudio_->GetValue()) {
        wantVideo = 0;
        wantAudio = 1;
    }
    if (running_)
        return;  // a run never starts before the previous one has ended
    std::vector<std::pair<long, std::string>> rows;
    for (long row = list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row != -1;
         row = list_->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        if (size_t(row) < rowPaths_.size())
            rows.emplace_back(row, rowPaths_[size_t(row)]);
    if (rows.empty())
        return;
    if (worker_.joinable())
        worker_.join();
    converter.SetMediaTypes(wantVideo, wantAudio);
    selectedCount = int(rows.size());
    StepProgress(0, 1);
    StartConvertThread(std::move(rows));
}

void CConvertRecordDlg::StartConvertThread(std::vector<std::pair<long, std::string>> rows)
{
    running_ = true;
    // Disabling the focused button leaves the dialog without a focused control,
    // and then without Enter and Escape: the focus goes back when the run ends.
    wxWindow* focus = FindFocus();
    focusBeforeRun_ = focus && wxGetTopLevelParent(focus) == this ? focus : convertButton_;
    convertButton_->Disable();
    folderButton_->Disable();
    worker_ = std::thread(&CConvertRecordDlg::ConvertSelectedFiles, this, std::move(rows));
}

// Worker thread: the converter, currentPath and messages_ are its alone during the run.
void CConvertRecordDlg::ConvertSelectedFiles(std::vector<std::pair<long, std::string>> rows)
{
    const int selected = int(rows.size());
    int converted = 0;
    for (const auto& [row, path] : rows) {
        currentPath = path;
        messages_.clear();
        const int result = converter.ConvertFile(currentPath);
        const bool made = result == kConvertDone || result == kConvertFirstPart;
        if (made) {
            ++converted;
            CallInTurn(this, [this, row = row, mark = result == kConvertDone ? kConvertedMark : kFirstPartMark] {
                StepProgress(1, 1);
                if (row < list_->GetItemCount())
                    list_->SetItem(row, 1, mark);
            });
        }
        // A folder that takes no file fails every recording alike: one box says so.
        const ConvertFileFailure& failure = converter.fileFailure;
        const bool stop = !made && failure.output && FolderTakesNoFiles(failure.error);
        for (const ConverterMessage& m : messages_)
            PostBox(ConvertBoxText(m.text, "Recording: " + DisplayText(path), failure.reason,
                                   stop ? selected - converted : 0, selected),
                    m.caption);
        if (stop)
            break;
    }
    CallInTurn(this, [this] {
        StepProgress(0, 0);
        OnRunEnded();
    });
}

void CConvertRecordDlg::PostBox(const std::string& text, const std::string& caption)
{
    const long icon = CaptionIcon(caption);
    CallInTurn(this, [this, text, icon] { OrvMessageBox(wxString::FromUTF8(text), wxOK | icon, this); });
}

void CConvertRecordDlg::OnRunEnded()
{
    if (worker_.joinable())
        worker_.join();  // its last act was the post that brought us here
    running_ = false;
    convertButton_->Enable();
    folderButton_->Enable();
    if (wxWindow* focus = FindFocus(); !focus || wxGetTopLevelParent(focus) != this)
        focusBeforeRun_->SetFocus();
    if (endPending_) {
        endPending_ = false;
        EndModal(endCode_);
    }
}

void CConvertRecordDlg::StepProgress(int step, int show)
{
    if (!show) {
        progress_->Hide();
    } else if (step == 0) {
        progress_->SetRange(selectedCount > 0 ? selectedCount : 1);
        progress_->SetValue(0);
        progress_->Show();
    } else {
        progress_->Refresh();
        const int pos = progress_->GetValue() + 1;
        progress_->SetValue(pos < progress_->GetRange() ? pos : progress_->GetRange());
        if (pos >= selectedCount)
            progress_->Hide();
    }
    Layout();
}
