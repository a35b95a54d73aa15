#include "dialogs/Netconf.h"

#include <wx/checkbox.h>
#include <wx/icon.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <arpa/inet.h>

#include "device/ModelCodes.h"
#include "device/ServerInfo.h"
#include "dialogs/FormDialogLayout.h"
#include "dialogs/IpAddressCtrl.h"
#include "dialogs/MessageBoxes.h"
#include "dialogs/NetconfLogic.h"
#include "dialogs/WxText.h"
#include "res/orvcfgui.xpm"

CNetconfDlg::CNetconfDlg(ServerInfo* server, uint64_t fieldMask, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Modify IP Address"), m_server(server)
{
    auto* identity = new wxFlexGridSizer(2, 4, 16);
    auto identityRow = [&](const char* label, wxWindowID id) {
        identity->Add(new wxStaticText(this, wxID_ANY, label));
        auto* value = new wxStaticText(this, id, "");
        identity->Add(value);
        return value;
    };
    m_modelText = identityRow("Model Name:", IDC_MODEL);
    m_macText = identityRow("MAC address", IDC_MAC);
    m_serialText = identityRow("Serial Number", IDC_SERIAL);

    auto* mode = new wxBoxSizer(wxHORIZONTAL);
    m_boxes[0] = new wxCheckBox(this, IDC_AUTOIP, "AUTOIP");
    mode->Add(m_boxes[0], 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 16);
    const struct {
        wxWindowID id;
        const char* text;
    } radios[3] = {{IDC_MODE_DISABLE, "Disable"}, {IDC_MODE_DHCP, "DHCP"}, {IDC_MODE_BOOTP, "Bootp"}};
    for (int i = 0; i < 3; ++i) {
        m_radios[i] = new wxRadioButton(this, radios[i].id, radios[i].text, wxDefaultPosition, wxDefaultSize,
                                        i == 0 ? wxRB_GROUP : 0);
        mode->Add(m_radios[i], 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 12);
    }

    auto* addresses = new wxFlexGridSizer(2, 6, 16);
    const struct {
        wxWindowID boxId;
        const char* text;
        wxWindowID ctrlId;
        CIPAddressCtrl** ctrl;
    } rows[5] = {
        {IDC_CHANGE_IP, "IP Address", IDC_IPADDRESS, &m_ipCtrl},
        {IDC_CHANGE_NETMASK, "Netmask", IDC_NETMASK, &m_netmaskCtrl},
        {IDC_CHANGE_GATEWAY, "Gateway", IDC_GATEWAY, &m_gatewayCtrl},
        {IDC_CHANGE_DNS, "DNS IP", IDC_DNS, &m_dnsCtrl},
        {IDC_CHANGE_DNS2, "DNS 2 IP", IDC_DNS2, &m_dns2Ctrl},
    };
    for (int i = 0; i < 5; ++i) {
        m_boxes[i + 1] = new wxCheckBox(this, rows[i].boxId, rows[i].text);
        addresses->Add(m_boxes[i + 1], 0, wxALIGN_CENTER_VERTICAL);
        *rows[i].ctrl = new CIPAddressCtrl(this, rows[i].ctrlId);
        addresses->Add(*rows[i].ctrl);
    }
    for (wxCheckBox* box : m_boxes)
        box->Bind(wxEVT_CHECKBOX, &CNetconfDlg::OnCheckBox, this);

    auto* import = new wxBoxSizer(wxHORIZONTAL);
    m_importIcon = new wxStaticBitmap(this, IDC_IMPORT_ICON, wxIcon(orvcfgui_xpm));
    import->Add(m_importIcon, 0, wxRIGHT, 10);
    m_importText = new wxStaticText(this, IDC_IMPORT_TEXT,
                                    "This dialog displays the import file settings which will be applied to "
                                    "selected server. You can make any modification before pressing \"OK\".");
    m_importText->Wrap(360);
    import->Add(m_importText, 1);
    m_importIcon->Hide();
    m_importText->Hide();

    wxSizer* buttons = NewOkCancelRow(this);

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(identity, 0, wxALL, 14);
    top->Add(mode, 0, wxLEFT | wxRIGHT | wxBOTTOM, 14);
    top->Add(addresses, 0, wxLEFT | wxRIGHT | wxBOTTOM, 14);
    top->Add(new wxStaticText(this, wxID_ANY, "Tip: Click the check box to select/un-select change item.   "),
             0, wxLEFT | wxRIGHT | wxBOTTOM, 14);
    top->Add(import, 0, wxLEFT | wxRIGHT | wxBOTTOM, 14);
    top->Add(buttons, 0, wxALIGN_CENTER | wxLEFT | wxRIGHT | wxBOTTOM, 14);
    SetSizer(top);

    m_addressModeChoice = AddressModeChoice(server->modelCode, server->addressMode);
    NetconfBoxes boxes = NetconfBoxesFromMask(fieldMask);
    m_autoIp = boxes.autoIp;
    m_changeIp = boxes.changeIp;
    m_changeNetmask = boxes.changeNetmask;
    m_changeGateway = boxes.changeGateway;
    m_changeDns = boxes.changeDns;
    m_changeDns2 = boxes.changeDns2;

    Bind(wxEVT_INIT_DIALOG, &CNetconfDlg::OnInitDialog, this);
    Bind(wxEVT_BUTTON, &CNetconfDlg::OnOK, this, wxID_OK);
}

void CNetconfDlg::OnInitDialog(wxInitDialogEvent&)
{
    const ServerInfo& s = *m_server;
    m_importIcon->Show(m_importMode);
    m_importText->Show(m_importMode);
    m_modelText->SetLabel(DeviceText(s.modelName));
    m_macText->SetLabel(FormatMac(s.mac));
    m_serialText->SetLabel(SerialText(s.serialNumber));

    FindWindow(IDC_CHANGE_DNS2)->Show(NetconfShowsDns2(s.modelCode));
    m_dns2Ctrl->Show(NetconfShowsDns2(s.modelCode));
    m_radios[1]->SetLabel(NetconfDhcpLabel(s.modelCode));
    m_radios[2]->Show(NetconfShowsBootp(s.modelCode));

    m_ipCtrl->SetAddress(ntohl(s.ipAddress));
    m_netmaskCtrl->SetAddress(ntohl(s.netmask));
    m_gatewayCtrl->SetAddress(ntohl(s.gateway));
    m_dnsCtrl->SetAddress(ntohl(s.dns1));
    m_dns2Ctrl->SetAddress(ntohl(s.dns2));
    UpdateControls(false);
    GetSizer()->SetSizeHints(this);
    Centre();
    // The keyboard starts at the first control, whatever the toolkit would pick.
    m_boxes[0]->SetFocus();
}

void CNetconfDlg::UpdateControls(bool saveAndValidate)
{
    bool* states[6] = {&m_autoIp, &m_changeIp, &m_changeNetmask, &m_changeGateway, &m_changeDns, &m_changeDns2};
    if (saveAndValidate) {
        for (int i = 0; i < 6; ++i)
            *states[i] = m_boxes[i]->GetValue();
        for (int i = 0; i < 3; ++i)
            if (m_radios[i]->GetValue())
                m_addressModeChoice = i;
    } else {
        for (int i = 0; i < 6; ++i)
            m_boxes[i]->SetValue(*states[i]);
        if (m_addressModeChoice >= 0 && m_addressModeChoice < 3)
            m_radios[m_addressModeChoice]->SetValue(true);
    }
    for (wxRadioButton* radio : m_radios)
        radio->Enable(m_autoIp);
    m_ipCtrl->Enable(m_changeIp);
    m_netmaskCtrl->Enable(m_changeNetmask);
    m_gatewayCtrl->Enable(m_changeGateway);
    m_dnsCtrl->Enable(m_changeDns);
    m_dns2Ctrl->Enable(m_changeDns2);
}

void CNetconfDlg::OnCheckBox(wxCommandEvent&)
{
    UpdateControls(true);
}

void CNetconfDlg::OnOK(wxCommandEvent&)
{
    UpdateControls(true);
    NetconfEntry entry;
    entry.autoIp = m_autoIp;
    entry.choice = m_addressModeChoice;
    // Every address is checked and written back, ticked or not, shown or not:
    // an untouched control still holds the value loaded at start.
    entry.hostOrder[kNetconfIp] = m_ipCtrl->GetAddress();
    entry.hostOrder[kNetconfNetmask] = m_netmaskCtrl->GetAddress();
    entry.hostOrder[kNetconfGateway] = m_gatewayCtrl->GetAddress();
    entry.hostOrder[kNetconfDns1] = m_dnsCtrl->GetAddress();
    entry.hostOrder[kNetconfDns2] = m_dns2Ctrl->GetAddress();
    int refused = ApplyNetconfEntry(*m_server, entry);
    if (refused >= 0) {
        OrvMessageBox(kNetconfRefusals[refused], wxOK, this);
        return;
    }
    EndModal(wxID_OK);
}
