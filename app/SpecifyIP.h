// "Search Server with IP Address": asks for the one address a search keeps.
#pragma once
#include <wx/dialog.h>

#include <cstdint>

class CIPAddressCtrl;

class CSpecifyIPDlg : public wxDialog {
public:
    enum { IDC_IPADDRESS = 1003 };

    explicit CSpecifyIPDlg(wxWindow* parent);

    uint32_t m_address = 0;  // host byte order; written only by OK
    CIPAddressCtrl* m_ipCtrl = nullptr;

private:
    void OnOK(wxCommandEvent& event);
};
