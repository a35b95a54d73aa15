// The conversion dialog's boxes as plain texts: what a box says, and which
// failures end the run.
#pragma once
#include <string>

// A failure to make an AVI file with this system error says that the folder
// takes no file at all (not writable, read-only, full, over quota): the other
// recordings of the run, all beside it, would fail alike.
bool FolderTakesNoFiles(int error);

// A box of the dialog: the message, then what it is about ("Recording: ...",
// "Folder: ..."), then the reason of a failure of the files when there is one.
// notConverted > 0: the run stops here, and the box says how many of the
// selected recordings were not converted.
std::string ConvertBoxText(const std::string& message, const std::string& subject, const std::string& reason,
                           int notConverted = 0, int selected = 0);
