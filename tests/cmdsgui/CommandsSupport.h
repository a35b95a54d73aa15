// Helpers of the command tests: a search with the stand-in network, selection
// of rows, a stand-in file chooser, and a private folder for files.
#pragma once
#include <string>
#include <vector>

#include "GuiSupport.h"
#include "app/FileAsk.h"

// A search with the stand-in network that ends by its countdown.
void SearchFor(std::vector<ServerInfo> devices);
// Selects exactly these rows and focuses the first.
void SelectRows(const std::vector<int>& rows);

// The stand-in file chooser answers with the next of `answers` ("" = Cancel)
// and records what was asked; Install starts both lists afresh.
struct FakeFiles {
    static std::vector<std::string> answers;
    static std::vector<FileAsk> asked;
    static std::vector<std::string> folders;  // where each dialog opened
    static void Install();
};

// A fresh folder under /tmp, removed with the object.
struct TempFolder {
    TempFolder();
    ~TempFolder();
    std::string File(const std::string& name) const { return path + "/" + name; }
    std::string path;
};

void WriteText(const std::string& path, const std::string& text);
std::string ReadText(const std::string& path);

// Presses the button of id in dialog as a click would.
void PressButton(wxWindow* dialog, int id);
// Cancels a dialog with its Cancel button, or its close box when it has none.
void CancelDialog(wxDialog* dialog);
// In the Modify IP dialog: ticks "IP Address", sets address (host order), presses OK.
void ReviewWithNewAddress(wxDialog* dialog, uint32_t address);
