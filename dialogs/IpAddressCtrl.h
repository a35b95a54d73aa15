// An IP-address entry: four 0-255 fields. Typing three digits or '.' moves to
// the next field, Backspace in an empty field goes back; a blank field reads 0.
// The four fields are one stop of the keyboard: Tab and Shift+Tab leave the
// control as a whole, and coming in by the keyboard starts in the first field.
#pragma once
#include <wx/panel.h>

#include <cstdint>

class wxTextCtrl;

class CIPAddressCtrl : public wxPanel {
public:
    CIPAddressCtrl(wxWindow* parent, wxWindowID id);

    // Host byte order, the first field in the most significant byte.
    uint32_t GetAddress() const;
    void SetAddress(uint32_t hostOrder);
    void ClearAddress();
    wxTextCtrl* Field(int i) const { return m_fields[i]; }

private:
    void OnChar(wxKeyEvent& event, int field);
    void OnText(wxCommandEvent& event, int field);
    void OnKillFocus(wxFocusEvent& event, int field);
    void OnKeyDown(wxKeyEvent& event, int field);
    void OnSetFocus(wxFocusEvent& event, int field);

    wxTextCtrl* m_fields[4] = {};
};
