#include "dialogs/IpAddressCtrl.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <iterator>

#include "dialogs/IpAddressLogic.h"
#include "dialogs/WindowTurn.h"

namespace {
// One part of the address; it knows whether the program, not the keyboard,
// gives it the focus.
class AddressPart : public wxTextCtrl {
public:
    using wxTextCtrl::wxTextCtrl;
    void SetFocus() override
    {
        m_focusByCode = true;
        wxTextCtrl::SetFocus();
        m_focusByCode = false;
    }
    bool FocusByCode() const { return m_focusByCode; }

private:
    bool m_focusByCode = false;
};
}  // namespace

CIPAddressCtrl::CIPAddressCtrl(wxWindow* parent, wxWindowID id) : wxPanel(parent, id)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    int width = GetTextExtent("0000").x + 12;
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            row->Add(new wxStaticText(this, wxID_ANY, "."), 0, wxALIGN_BOTTOM | wxLEFT | wxRIGHT, 2);
        m_fields[i] = new AddressPart(this, wxID_ANY, "", wxDefaultPosition, wxSize(width, -1), wxTE_CENTRE);
        m_fields[i]->SetMaxLength(3);
        m_fields[i]->Bind(wxEVT_CHAR, [this, i](wxKeyEvent& e) { OnChar(e, i); });
        m_fields[i]->Bind(wxEVT_TEXT, [this, i](wxCommandEvent& e) { OnText(e, i); });
        m_fields[i]->Bind(wxEVT_KILL_FOCUS, [this, i](wxFocusEvent& e) { OnKillFocus(e, i); });
        m_fields[i]->Bind(wxEVT_KEY_DOWN, [this, i](wxKeyEvent& e) { OnKeyDown(e, i); });
        m_fields[i]->Bind(wxEVT_SET_FOCUS, [this, i](wxFocusEvent& e) { OnSetFocus(e, i); });
        row->Add(m_fields[i], 0, wxEXPAND);
    }
    SetSizerAndFit(row);
}

uint32_t CIPAddressCtrl::GetAddress() const
{
    std::string fields[4];
    for (int i = 0; i < 4; ++i)
        fields[i] = m_fields[i]->GetValue().ToStdString();
    return IpAddressFromFields(fields);
}

void CIPAddressCtrl::SetAddress(uint32_t hostOrder)
{
    for (int i = 0; i < 4; ++i)
        m_fields[i]->ChangeValue(wxString::Format("%u", (hostOrder >> (24 - 8 * i)) & 0xFF));
}

void CIPAddressCtrl::ClearAddress()
{
    for (wxTextCtrl* f : m_fields)
        f->ChangeValue("");
}

void CIPAddressCtrl::OnChar(wxKeyEvent& event, int field)
{
    int key = event.GetKeyCode();
    if (key == '.' || key == ' ') {
        if (field < 3 && !m_fields[field]->IsEmpty()) {
            m_fields[field + 1]->SetFocus();
            m_fields[field + 1]->SelectAll();
        }
        return;
    }
    if (key == WXK_BACK && field > 0 && m_fields[field]->GetInsertionPoint() == 0 &&
        !m_fields[field]->HasSelection()) {
        m_fields[field - 1]->SetFocus();
        m_fields[field - 1]->SetInsertionPointEnd();
        return;
    }
    if (key >= '0' && key <= '9') {
        event.Skip();
        return;
    }
    // Editing and navigation keys pass; other printable characters are refused.
    if (key < WXK_SPACE || key == WXK_DELETE || key >= WXK_START)
        event.Skip();
}

void CIPAddressCtrl::OnText(wxCommandEvent& event, int field)
{
    wxString text = m_fields[field]->GetValue();
    if (text.length() >= 3 && field < 3 && m_fields[field]->HasFocus()) {
        m_fields[field + 1]->SetFocus();
        m_fields[field + 1]->SelectAll();
    }
    event.Skip();
}

void CIPAddressCtrl::OnKillFocus(wxFocusEvent& event, int field)
{
    // A value above 255 is shown as the 255 it reads as.
    wxString text = m_fields[field]->GetValue();
    if (!text.empty())
        m_fields[field]->ChangeValue(wxString::Format("%d", IpFieldValue(text.ToStdString())));
    event.Skip();
}

void CIPAddressCtrl::OnKeyDown(wxKeyEvent& event, int field)
{
    // The toolkit's own Tab goes from field to field: leave from the field at
    // the end in the direction of travel, so the next stop is the dialog's.
    if (event.GetKeyCode() != WXK_TAB || event.ControlDown() || event.AltDown()) {
        event.Skip();
        return;
    }
    bool forward = !event.ShiftDown();
    int edge = forward ? 3 : 0;
    if (field != edge)
        m_fields[edge]->SetFocus();
    Navigate(forward ? wxNavigationKeyEvent::IsForward : wxNavigationKeyEvent::IsBackward);
}

void CIPAddressCtrl::OnSetFocus(wxFocusEvent& event, int field)
{
    event.Skip();
    // Shift+Tab comes in at the last field: the keyboard starts at the first,
    // whichever way it comes from another control of the dialog. A click or
    // the program puts the caret where it asks; a box going gives the focus
    // back where it was.
    wxWindow* from = event.GetWindow();
    bool fromField = std::find(std::begin(m_fields), std::end(m_fields), from) != std::end(m_fields);
    bool fromDialog = from && wxGetTopLevelParent(from) == wxGetTopLevelParent(this);
    if (field == 0 || fromField || !fromDialog || static_cast<AddressPart*>(m_fields[field])->FocusByCode() ||
        wxGetMouseState().ButtonIsDown(wxMOUSE_BTN_ANY))
        return;
    CallInTurn(this, [this] {
        m_fields[0]->SetFocus();
        m_fields[0]->SelectAll();
    });
}
