// Message boxes raised by code that has no window of its own (the device layer,
// search thread, job workers). The GUI installs a sink that posts the box to the
// UI thread; tests install one that records. The caller never waits for the box.
#pragma once
#include <functional>
#include <string>

enum class MessageIcon { None, Information, Warning, Error, Question };

using MessageSinkFn = std::function<void(const std::string& text, MessageIcon icon)>;

// Installs the sink; an empty function restores the default (a trace line).
void SetMessageSink(MessageSinkFn sink);

// Reports one message box text. Safe from any thread.
void ShowMessageBox(const std::string& text, MessageIcon icon = MessageIcon::Warning);
