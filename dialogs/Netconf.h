// "Modify IP Address": one device's identity and address settings. The user
// ticks the settings to change and edits them; OK checks the five addresses
// and writes them into the given record. It talks to no device.
//
//   ServerInfo copy = device;                           // the dialog writes only this
//   CNetconfDlg dlg(&copy, fieldMask, parent);          // ChangedGroupMask::FieldMask() bits
//   dlg.SetImportMode();                                // import review only
//   if (dlg.ShowModal() == wxID_OK)                     // wxID_CANCEL: record untouched
//       compare copy with device;  // ipAddress, netmask, gateway, dns1, dns2 (network order)
//                                  // always written; addressMode only with "AUTOIP" ticked
//
// Field mask bits that tick a box at start: kFieldDns1, kFieldIpAddress,
// kFieldNetmask, kFieldGateway, kFieldDns2, kFieldAddressMode (config/ChangedGroupMask.h).
#pragma once
#include <wx/dialog.h>

#include <cstdint>

struct ServerInfo;
class CIPAddressCtrl;
class wxCheckBox;
class wxRadioButton;
class wxStaticBitmap;
class wxStaticText;

class CNetconfDlg : public wxDialog {
public:
    enum {
        IDC_IPADDRESS = 1000, IDC_NETMASK = 1001, IDC_GATEWAY = 1003, IDC_DNS = 1008, IDC_DNS2 = 1009,
        IDC_MODEL = 1005, IDC_MAC = 1039, IDC_SERIAL = 1006,
        IDC_AUTOIP = 1028, IDC_CHANGE_IP = 1025, IDC_CHANGE_NETMASK = 1026, IDC_CHANGE_GATEWAY = 1027,
        IDC_CHANGE_DNS = 1031, IDC_CHANGE_DNS2 = 1033,
        IDC_MODE_DISABLE = 1004, IDC_MODE_DHCP = 1030, IDC_MODE_BOOTP = 1150,
        IDC_IMPORT_ICON = 1114, IDC_IMPORT_TEXT = 1115,
    };

    // server must outlive the dialog; fieldMask says which boxes start ticked.
    CNetconfDlg(ServerInfo* server, uint64_t fieldMask, wxWindow* parent = nullptr);

    void SetImportMode() { m_importMode = true; }

    bool m_importMode = false;
    ServerInfo* m_server;

    CIPAddressCtrl* m_dns2Ctrl = nullptr;
    CIPAddressCtrl* m_dnsCtrl = nullptr;
    CIPAddressCtrl* m_gatewayCtrl = nullptr;
    CIPAddressCtrl* m_netmaskCtrl = nullptr;
    CIPAddressCtrl* m_ipCtrl = nullptr;
    wxStaticText* m_serialText = nullptr;
    wxStaticText* m_macText = nullptr;
    wxStaticText* m_modelText = nullptr;

    bool m_autoIp = false;
    bool m_changeIp = false;
    bool m_changeNetmask = false;
    bool m_changeGateway = false;
    bool m_changeDns = false;
    bool m_changeDns2 = false;
    int m_addressModeChoice = 0;  // 0 "Disable", 1 "DHCP" ("Enable"), 2 "Bootp"

    void UpdateControls(bool saveAndValidate);

private:
    void OnInitDialog(wxInitDialogEvent& event);
    void OnCheckBox(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);

    wxCheckBox* m_boxes[6] = {};       // in the order of the six bools above
    wxRadioButton* m_radios[3] = {};   // by choice
    wxStaticBitmap* m_importIcon = nullptr;
    wxStaticText* m_importText = nullptr;
};
