// Emulated devices on 127.0.0.x inside the test's own network namespace, every
// wait shrunk, and helpers that act inside a job dialog's modal loop.
#pragma once
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/listctrl.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GuiSupport.h"
#include "app/MainFrm.h"
#include "device/ServerInfo.h"
#include "emulator/HttpDevice.h"
#include "emulator/TcpDevice.h"
#include "platform/ProtocolLimits.h"
#include "support/PrivateNetwork.h"

class JobsGuiTest : public testing::Test {
protected:
    static constexpr uint16_t kWebPort = 8080;

    void SetUp() override
    {
        ORV_REQUIRE_PRIVATE_NETWORK();
        Limits() = ProtocolLimits{};
        Limits().connectMs = 300;
        Limits().replyMs = 400;
        Limits().commitMs = 1500;
        Limits().uploadPieceMs = 300;
        Limits().uploadFinalMs = 1000;
        Limits().httpConnectMs = 500;
        Limits().httpLowSpeedMs = 2000;
    }
    void TearDown() override
    {
        for (auto& d : tcp_)
            d->Stop();
        for (auto& d : http_)
            d->Stop();
        Limits() = ProtocolLimits{};
    }

    // A device holding password "secret" on 127.0.0.last, port 21.
    emu::TcpDevice& Tcp(int last, emu::TcpFaultSpec fault = {})
    {
        auto d = std::make_unique<emu::TcpDevice>(Address(last));
        d->Configure([](emu::TcpDeviceState& s) { s.password = "secret"; });
        d->SetFault(fault);
        std::string why;
        EXPECT_TRUE(d->Start(&why)) << why;
        tcp_.push_back(std::move(d));
        return *tcp_.back();
    }
    // A web interface with user "admin", password "web" on 127.0.0.last:8080.
    emu::HttpDevice& Http(int last, emu::HttpFault fault = emu::HttpFault::None)
    {
        auto d = std::make_unique<emu::HttpDevice>(Address(last), kWebPort);
        d->Configure([](emu::HttpDeviceState& s) {
            s.password = "web";
            s.uploadReply = "<html><body>Firmware upload OK</body></html>";
        });
        d->SetFault(fault);
        std::string why;
        EXPECT_TRUE(d->Start(&why)) << why;
        http_.push_back(std::move(d));
        return *http_.back();
    }

public:
    static std::string Address(int last) { return "127.0.0." + std::to_string(last); }

    // The record as a search lists it; no interface holds localAddress 0, so
    // the neighbour and route calls leave the namespace's tables alone.
    static ServerInfo Device(int last, uint8_t macByte, const char* password = "secret")
    {
        ServerInfo s;
        s.ipAddress = inet_addr(Address(last).c_str());
        const uint8_t mac[6] = {0x00, 0x1B, 0x2C, 0x3D, 0x4E, macByte};
        std::memcpy(s.mac, mac, 6);
        std::strncpy(s.password, password, sizeof s.password - 1);
        std::strcpy(s.webUser, "admin");
        std::strcpy(s.webPassword, "web");
        s.webPort = kWebPort;
        return s;
    }

    // Runs dialog modally; during() runs inside its modal loop and ends with
    // PressButton2; atStart, when given, runs before the loop's first event, so
    // it sees the rows as the dialog starts them. Returns the milliseconds from
    // that press to the end of ShowModal (the click's handler, which stops the
    // workers, included).
    static long RunModal(wxDialog& dialog, std::function<void(wxDialog*)> during,
                         std::function<void(wxDialog*)> atStart = {})
    {
        DialogRecorder recorder;
        pressedAt() = {};
        recorder.onShow = [&](wxDialog* d) { during(d); };
        recorder.onEnter = atStart;
        dialog.ShowModal();
        if (pressedAt() == std::chrono::steady_clock::time_point{})
            return -1;
        return long(std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - pressedAt()).count());
    }

    // Presses button 2 as a click would.
    static void PressButton2(wxDialog* dialog)
    {
        auto* button = wxDynamicCast(dialog->FindWindow(wxID_CANCEL), wxButton);
        ASSERT_NE(button, nullptr);
        wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
        click.SetEventObject(button);
        pressedAt() = std::chrono::steady_clock::now();
        button->ProcessWindowEvent(click);
    }
    static std::chrono::steady_clock::time_point& pressedAt()
    {
        static std::chrono::steady_clock::time_point at;
        return at;
    }

    static std::string Button2(wxDialog* dialog)
    {
        auto* button = wxDynamicCast(dialog->FindWindow(wxID_CANCEL), wxButton);
        return button ? button->GetLabel().ToStdString() : "";
    }

    static std::vector<std::string> Column(wxDialog* dialog, int listId, int column)
    {
        std::vector<std::string> cells;
        auto* list = wxDynamicCast(dialog->FindWindow(listId), wxListCtrl);
        if (!list)
            return cells;
        for (long row = 0; row < list->GetItemCount(); ++row)
            cells.push_back(list->GetItemText(row, column).ToStdString());
        return cells;
    }

    // What a job dialog showed from its start to its end.
    struct Rows {
        std::vector<std::string> first, macs;  // as the dialog starts them (no tick yet)
        std::vector<std::string> last;         // once every job has finished
        std::string buttonAtStart, buttonAtEnd;
        int macWidth = 0;
        bool finished = false;
    };
    // Runs dialog until every job has finished (at most ms), checks that both
    // columns show their texts whole, saves a picture named screenshot and
    // presses button 2.
    static Rows RunToEnd(wxDialog& dialog, int listId, int ms, const std::string& screenshot)
    {
        Rows rows;
        RunModal(
            dialog,
            [&](wxDialog* d) {
                rows.finished = WaitClose(d, ms);
                rows.last = Column(d, listId, 1);
                rows.buttonAtEnd = Button2(d);
                auto* list = wxDynamicCast(d->FindWindow(listId), wxListCtrl);
                EXPECT_NE(list, nullptr);
                if (list) {
                    ExpectColumnShowsItsTexts(list, 0);
                    ExpectColumnShowsItsTexts(list, 1);
                    ExpectAllColumnsVisible(list);
                }
                SaveScreenshot(d, screenshot);
                PressButton2(d);
            },
            [&](wxDialog* d) {
                rows.first = Column(d, listId, 1);
                rows.macs = Column(d, listId, 0);
                rows.buttonAtStart = Button2(d);
                auto* list = wxDynamicCast(d->FindWindow(listId), wxListCtrl);
                rows.macWidth = list ? list->GetColumnWidth(0) : 0;
            });
        return rows;
    }

    // Pumps until button 2 reads "Close" (every job finished) or ms pass.
    static bool WaitClose(wxDialog* dialog, int ms)
    {
        return Pump(ms, [dialog] { return Button2(dialog) == "Close"; });
    }

protected:
    std::vector<std::unique_ptr<emu::TcpDevice>> tcp_;
    std::vector<std::unique_ptr<emu::HttpDevice>> http_;
};
