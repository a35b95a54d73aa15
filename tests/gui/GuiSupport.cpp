#include "GuiSupport.h"

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>
#include <arpa/inet.h>

#include "app/CommandTable.h"
#include "app/MainFrm.h"
#include "app/orvcfgui.h"
#include "device/SearchContext.h"

CMainFrame* Frame()
{
    return static_cast<COrvcfguiApp*>(wxTheApp)->GetMainFrame();
}

COrvcfguiDoc* Doc()
{
    return static_cast<COrvcfguiApp*>(wxTheApp)->GetDocument();
}

bool Pump(int ms, const std::function<bool()>& done)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        wxTheApp->Yield(true);
        wxTheApp->ProcessPendingEvents();
        if (done && done())
            return true;
        wxMilliSleep(10);
    }
    return done ? done() : true;
}

void SendCommand(int command)
{
    wxCommandEvent event(wxEVT_MENU, ToWxId(command));
    event.SetEventObject(Frame());
    Frame()->ProcessWindowEvent(event);
}

int DialogRecorder::Enter(wxDialog* dialog)
{
    SeenDialog seen;
    seen.title = dialog->GetTitle().ToStdString(wxConvUTF8);
    if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
        seen.kind = "message";
        seen.text = box->GetMessage().ToStdString(wxConvUTF8);
        seen.style = box->GetMessageDialogStyle();
        this->seen.push_back(seen);
        return messageAnswer;
    }
    if (auto* file = dynamic_cast<wxFileDialog*>(dialog)) {
        seen.kind = "file";
        seen.title = file->GetMessage().ToStdString(wxConvUTF8);
        this->seen.push_back(seen);
        return wxID_CANCEL;
    }
    seen.kind = dialog->GetClassInfo() ? std::string(typeid(*dialog).name()) : "dialog";
    this->seen.push_back(seen);
    if (onShow) {
        auto show = onShow;
        wxTheApp->CallAfter([show, dialog] { show(dialog); });
    }
    return wxID_NONE;
}

ServerInfo FakeDevice(const char* model, const char* ip, uint8_t lastMacByte, uint32_t kind)
{
    ServerInfo s;
    std::strncpy(s.modelName, model, sizeof s.modelName - 1);
    s.ipAddress = inet_addr(ip);
    s.localAddress = inet_addr("10.99.0.1");
    const uint8_t mac[6] = {0x00, 0x40, 0x8C, 0x00, 0x00, lastMacByte};
    std::memcpy(s.mac, mac, 6);
    s.kind = kind;
    return s;
}

std::vector<ServerInfo> FakeNetwork::devices;
int FakeNetwork::delayMs = 0;
bool FakeNetwork::fetchOk = true;
std::vector<uint32_t> FakeNetwork::netEntriesSet, FakeNetwork::netEntriesDeleted,
    FakeNetwork::routesDeleted;
uint32_t FakeNetwork::lastFilter = 0;

void FakeNetwork::Install()
{
    DeviceAccess& d = Devices();
    d.broadcastSearch = [](SearchContext* context) {
        lastFilter = context->filter.sin_addr.s_addr;
        auto start = std::chrono::steady_clock::now();
        bool added = false;
        for (;;) {
            {
                std::lock_guard<std::mutex> hold(context->lock);
                if (context->stop)
                    return 0;
                if (!added && std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(delayMs)) {
                    for (const ServerInfo& s : devices)
                        context->found.push_back(s);
                    context->countdown = 1000;  // shortened for the tests
                    added = true;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    };
    d.getServerInfo = [](ServerInfo* s) {
        std::snprintf(s->serverName, sizeof s->serverName, "name-%u", unsigned(s->mac[5]));
        std::snprintf(s->location, sizeof s->location, "rack %u", unsigned(s->mac[5]));
        s->firmwareVersion = FirmwareVersion(1, 4, 1, 0);
        return 0;
    };
    d.fetchServerInfoText = [](ServerInfo* s) {
        if (!fetchOk)
            return -1;
        std::strcpy(s->infoText, "Model\tKamio\nFirmware\t2.1\n");
        return 0;
    };
    d.setIpNetEntry = [](uint32_t, const uint8_t*, uint32_t a) { netEntriesSet.push_back(a); };
    d.deleteIpNetEntry = [](uint32_t a) { netEntriesDeleted.push_back(a); };
    d.setIpForwardEntry = [](uint32_t, uint32_t) {};
    d.deleteIpForwardEntry = [](uint32_t a) { routesDeleted.push_back(a); };
}

std::string SaveScreenshot(wxWindow* window, const std::string& name)
{
    window->Raise();
    window->Update();
    Pump(300);
    wxRect rect = window->GetScreenRect();
    wxBitmap bitmap(rect.width, rect.height);
    {
        wxScreenDC screen;
        wxMemoryDC memory(bitmap);
        memory.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y);
    }
    std::string path = std::string(ORV_ARTIFACT_DIR) + "/" + name;
    bitmap.SaveFile(path, wxBITMAP_TYPE_PNG);
    return path;
}
