// The file dialogs of the device commands. The device layer gets the full path
// of the chosen file: the dialog does not reliably change the working folder,
// and that folder is shared with the job threads.
#pragma once
#include <string>

struct FileAsk {
    bool save = false;             // save dialog (asks before replacing), else open (existing files only)
    std::string defaultExtension;  // added to a saved name without one
    std::string filter;            // wx wildcard: "text|pattern|text|pattern"
    std::string folder;            // where the dialog opens (AskFilePath sets it)
};

// The folder a file dialog opens in: the user's home folder, then the folder of
// the file last chosen in this run (never the folder the program started in).
std::string FileDialogFolder();
// Notes the folder of a chosen file for the next dialog.
void NoteChosenFile(const std::string& path);

// The chosen file's full path, or "" when the user cancelled.
using FileChooserFn = std::string (*)(const FileAsk& ask);

// The chooser in force: the wx file dialog, unless a test stands in for it.
FileChooserFn& FileChooser();

// Runs the chooser in FileDialogFolder(); a saved name gets the default
// extension when it has none, and a file of that name is replaced only after
// the user agrees.
std::string AskFilePath(const FileAsk& ask);
