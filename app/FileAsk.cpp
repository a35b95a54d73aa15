#include "app/FileAsk.h"

#include <unistd.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "app/ConfigCommandsLogic.h"
#include "dialogs/MessageBoxes.h"

namespace {
std::string ShowFileDialog(const FileAsk& ask, const std::string& folder)
{
    long style = ask.save ? (wxFD_SAVE | wxFD_OVERWRITE_PROMPT) : (wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    wxFileDialog dialog(nullptr, ask.save ? "Save As" : "Open", wxString(folder.c_str(), wxConvFile), "",
                        wxString::FromUTF8(ask.filter), style);
    if (dialog.ShowModal() != wxID_OK)
        return {};
    return std::string(dialog.GetPath().fn_str());
}

std::string& LastFolder()
{
    static std::string folder;
    return folder;
}
}  // namespace

std::string FileDialogFolder()
{
    // A folder removed since it was used would leave the dialog on "Recent".
    if (LastFolder().empty() || !wxDirExists(wxString(LastFolder().c_str(), wxConvFile)))
        return std::string(wxGetHomeDir().fn_str());
    return LastFolder();
}

void NoteChosenFile(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash != std::string::npos)
        LastFolder() = slash == 0 ? "/" : path.substr(0, slash);
}

void NoteChosenFolder(const std::string& folder)
{
    if (!folder.empty())
        LastFolder() = folder;
}

FileChooserFn& FileChooser()
{
    static FileChooserFn chooser = ShowFileDialog;
    return chooser;
}

std::string AskFilePath(const FileAsk& ask)
{
    for (;;) {
        std::string path = FileChooser()(ask, FileDialogFolder());
        if (!path.empty())
            NoteChosenFile(path);
        if (path.empty() || !ask.save)
            return path;
        std::string named = WithDefaultExtension(path, ask.defaultExtension);
        // The dialog asked about the name as typed; a name that gained the
        // extension may still name a file that exists.
        if (named == path || ::access(named.c_str(), F_OK) != 0)
            return named;
        wxString question = wxString(named.c_str(), wxConvFile) + " already exists.\nDo you want to replace it?";
        if (OrvMessageBox(question, wxYES_NO | wxICON_WARNING) == wxYES)
            return named;
    }
}

std::string AskFolderPath(wxWindow* parent, const std::string& title)
{
    wxDirDialog chooser(parent, wxString::FromUTF8(title), wxString(FileDialogFolder().c_str(), wxConvFile),
                        wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (chooser.ShowModal() != wxID_OK)
        return {};
    std::string folder(chooser.GetPath().fn_str());
    NoteChosenFolder(folder);
    return folder;
}
