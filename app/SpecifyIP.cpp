#include "app/SpecifyIP.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "dialogs/IpAddressCtrl.h"

#include <wx/textctrl.h>

CSpecifyIPDlg::CSpecifyIPDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Search Server with IP Address")
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, "IP Address"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 16);
    m_ipCtrl = new CIPAddressCtrl(this, IDC_IPADDRESS);
    row->Add(m_ipCtrl, 0, wxALIGN_CENTER_VERTICAL);
    top->Add(row, 0, wxALL, 16);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    buttons->Add(ok, 0, wxRIGHT, 24);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"));
    top->Add(buttons, 0, wxALIGN_CENTER | wxLEFT | wxRIGHT | wxBOTTOM, 16);
    SetSizerAndFit(top);
    Centre();

    Bind(wxEVT_BUTTON, &CSpecifyIPDlg::OnOK, this, wxID_OK);
    m_ipCtrl->Field(0)->SetFocus();
}

void CSpecifyIPDlg::OnOK(wxCommandEvent&)
{
    // No check on the address: a blank control searches for 0.0.0.0 and finds nothing.
    m_address = m_ipCtrl->GetAddress();
    EndModal(wxID_OK);
}
