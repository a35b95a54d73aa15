// Drives one dialog inside its modal loop with real keys and clicks.
#pragma once
#include <wx/dialog.h>

#include <functional>
#include <string>

#include "GuiSupport.h"

// Runs dialog modally; body runs inside the loop and must end it. Message
// boxes on the way are answered by hook and recorded in hook.seen.
int RunDialog(wxDialog& dialog, DialogRecorder& hook, const std::function<void(wxDialog*)>& body);

// Focuses window and types text with the simulated keyboard.
void TypeInto(wxWindow* window, const std::string& text);
// A simulated key (WXK_ESCAPE, WXK_BACK...) to the focused window.
void PressKey(int key);
// A simulated left click in the middle of window (or at offset from its top left).
void ClickOn(wxWindow* window);
void ClickAt(wxWindow* window, wxPoint offset);
// Message boxes among hook.seen[from...] (from is an index of hook.seen).
std::vector<SeenDialog> MessagesSince(const DialogRecorder& hook, size_t from);
