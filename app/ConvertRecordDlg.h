// "Convert PES To AVI": lists the recordings of a chosen folder and converts
// the selected ones into AVI files, one worker thread per Convert run.
#pragma once
#include <wx/dialog.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "video/PesToAviConverter.h"

class wxListCtrl;
class wxRadioButton;
class wxButton;
class wxGauge;

class CConvertRecordDlg : public wxDialog {
public:
    enum {
        IDD = 144,
        IDC_LIST_FILES = 1008,
        IDC_RADIO_VIDEO_AUDIO = 1009,
        IDC_RADIO_VIDEO = 1010,
        IDC_RADIO_AUDIO = 1011,
        IDC_BUTTON_CONVERT = 1012,
        IDC_PROGRESS = 1014,
        IDC_BUTTON_FOLDER = 1015,
    };

    explicit CConvertRecordDlg(wxWindow* parent);
    ~CConvertRecordDlg() override;

    // A close request while a run is in progress is kept until the run has
    // ended, so ShowModal never returns while the worker uses the dialog.
    void EndModal(int retCode) override;

    // Fills the list with the recordings of one folder (the Folder... button
    // after the folder browser).
    void LoadFolder(const std::string& folder);
    bool IsRunning() const { return running_; }

    void OnFolder(wxCommandEvent&);
    void OnConvert(wxCommandEvent&);

    int wantVideo = 1;
    int wantAudio = 1;

private:
    void OnInitDialog();
    void StartConvertThread(std::vector<std::pair<long, std::string>> rows);
    void ConvertSelectedFiles(std::vector<std::pair<long, std::string>> rows);
    void StepProgress(int step, int show);
    // From the worker: a box over the dialog, shown in the dialog's turn.
    void PostBox(const std::string& text, const std::string& caption);
    void FitPathTexts();
    void OnRunEnded();
    void OnCharHook(wxKeyEvent& event);
    void OnClose(wxCloseEvent& event);

    wxListCtrl* list_ = nullptr;
    wxRadioButton* radioVideoAudio_ = nullptr;
    wxRadioButton* radioVideo_ = nullptr;
    wxRadioButton* radioAudio_ = nullptr;
    wxButton* convertButton_ = nullptr;
    wxButton* folderButton_ = nullptr;
    wxGauge* progress_ = nullptr;
    wxWindow* focusBeforeRun_ = nullptr;  // a control of this dialog

    PesToAviConverter converter;
    std::string currentPath;        // worker only: the file being converted
    struct ConverterMessage {
        std::string text, caption;
    };
    std::vector<ConverterMessage> messages_;  // worker only: the converter's, of that file
    std::vector<std::string> rowPaths_;  // the rows' paths as the file system has them
    std::thread worker_;
    bool running_ = false;
    bool endPending_ = false;
    int endCode_ = 0;
    int selectedCount = 0;
};
