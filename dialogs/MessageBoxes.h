// The program's message boxes: one caption, the icons the texts were written for.
#pragma once
#include <wx/string.h>

#include "platform/MessageSink.h"

class wxWindow;

// Caption of every message box the program shows.
extern const char* const kMessageCaption;  // "Search Utility"

// A modal box on the UI thread; style as wxMessageBox (wxOK, wxYES_NO, icons).
// Its lines are broken to keep it within about two thirds of the screen's
// width. Returns wxOK, wxYES, wxNO or wxCANCEL. Called from another thread, it
// posts the box to the UI thread and returns wxCANCEL at once.
int OrvMessageBox(const wxString& text, long style, wxWindow* parent = nullptr,
                  const wxString& caption = kMessageCaption);

// Shows the boxes posted from other threads (the device layer's) that have not
// shown yet, one after the other. They show by themselves in the turn of the
// window on top (never over another box); this is for a window about to go.
void ShowPostedBoxes();

// The wx style of a device-layer icon.
long MessageIconStyle(MessageIcon icon);

// Installs the device layer's message sink: from any thread it posts the box to
// the UI thread and returns at once.
void InstallMessageSink();
