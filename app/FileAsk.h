// The file dialogs of the device commands and the folder browser of the
// conversion dialog. The device layer gets the full path of the chosen file:
// the dialog does not reliably change the working folder, and that folder is
// shared with the job threads.
#pragma once
#include <string>

class wxWindow;

struct FileAsk {
    bool save = false;             // save dialog (asks before replacing), else open (existing files only)
    std::string defaultExtension;  // added to a saved name without one
    std::string filter;            // wx wildcard: "text|pattern|text|pattern"
};

// The folder a file dialog or the folder browser opens in: the user's home
// folder, then the folder last chosen in this run (the folder of a chosen
// file, or a chosen folder); never the folder the program started in.
std::string FileDialogFolder();
// Notes the folder of a chosen file for the next dialog.
void NoteChosenFile(const std::string& path);
// Notes a folder chosen in the folder browser for the next dialog.
void NoteChosenFolder(const std::string& folder);

// The chosen file's full path, or "" when the user cancelled; folder is where
// the dialog opens.
using FileChooserFn = std::string (*)(const FileAsk& ask, const std::string& folder);

// The chooser in force: the wx file dialog, unless a test stands in for it.
FileChooserFn& FileChooser();

// Runs the chooser in FileDialogFolder(); a saved name gets the default
// extension when it has none, and a file of that name is replaced only after
// the user agrees.
std::string AskFilePath(const FileAsk& ask);

// The folder browser over parent, opened in FileDialogFolder(): the chosen
// folder (noted for the next dialog), or "" when the user cancelled.
std::string AskFolderPath(wxWindow* parent, const std::string& title);
