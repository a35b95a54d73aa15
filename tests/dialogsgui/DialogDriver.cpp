#include "DialogDriver.h"

#include <wx/app.h>
#include <wx/uiaction.h>

int RunDialog(wxDialog& dialog, DialogRecorder& hook, const std::function<void(wxDialog*)>& body)
{
    hook.onShow = [body](wxDialog* d) {
        EXPECT_TRUE(WaitForKeyboard(d));  // before the first key
        body(d);
        // GTK clicks a button activated by Enter only after a short animation.
        Pump(10000, [d] { return !d->IsModal(); });
        // A body that stopped at a failed assertion must not leave the loop running.
        if (d->IsModal())
            d->EndModal(wxID_ABORT);
    };
    return dialog.ShowModal();
}

void TypeInto(wxWindow* window, const std::string& text)
{
    window->SetFocus();
    Settle();
    wxUIActionSimulator sim;
    sim.Text(text.c_str());
    Settle();
}

void PressKey(int key)
{
    wxUIActionSimulator sim;
    sim.Char(key);
    Settle();
}

void ClickAt(wxWindow* window, wxPoint offset)
{
    Pump(400);  // never a double-click with the click before
    wxUIActionSimulator sim;
    sim.MouseMove(window->ClientToScreen(offset));
    Settle();
    sim.MouseClick();
    Settle();
}

void ClickOn(wxWindow* window)
{
    wxSize size = window->GetClientSize();
    ClickAt(window, wxPoint(size.x / 2, size.y / 2));
}

std::vector<SeenDialog> MessagesSince(const DialogRecorder& hook, size_t from)
{
    std::vector<SeenDialog> out;
    for (size_t i = from; i < hook.seen.size(); ++i)
        if (hook.seen[i].kind == "message")
            out.push_back(hook.seen[i]);
    return out;
}
