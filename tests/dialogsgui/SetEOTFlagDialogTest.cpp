#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include "DialogDriver.h"
#include "dialogs/SetEOTFlag.h"

TEST(SetEOTFlagDialog, OpensWithThePresetAndRefusesHoursOutside1To255)
{
    CSetEOTFlagDlg dlg;
    EXPECT_EQ(dlg.GetTitle(), "Set EOT Flag");
    EXPECT_TRUE(dlg.m_eotFlag);
    EXPECT_EQ(dlg.m_burnHours, 24);
    EXPECT_EQ(dlg.FindWindow(1156)->GetLabel(), "EOT Flag\n");
    EXPECT_EQ(dlg.FindWindow(1158)->GetLabel(), "Burn Hours\n");
    dlg.SetBurnHours(12);

    struct Entry {
        const char* typed;
        const char* refusal;  // nullptr: accepted
    } entries[] = {
        {"0", "Please enter an integer between 1 and 255."},
        {"256", "Please enter an integer between 1 and 255."},
        {"12h", "Please enter an integer."},
        {"", "Please enter an integer."},
        {"255", nullptr},
    };
    DialogRecorder hook;
    int result = RunDialog(dlg, hook, [&](wxDialog* d) {
        auto* check = static_cast<wxCheckBox*>(d->FindWindow(1031));
        auto* hours = static_cast<wxTextCtrl*>(d->FindWindow(1159));
        EXPECT_TRUE(check->GetValue());
        EXPECT_EQ(hours->GetValue(), "12");
        ClickOn(check);
        EXPECT_FALSE(check->GetValue());
        for (const Entry& e : entries) {
            hours->Clear();
            if (*e.typed)
                TypeInto(hours, e.typed);
            size_t before = hook.seen.size();
            ClickOn(d->FindWindow(wxID_OK));
            auto boxes = MessagesSince(hook, before);
            if (!e.refusal) {
                EXPECT_TRUE(boxes.empty()) << e.typed;
                continue;
            }
            ASSERT_EQ(boxes.size(), 1u) << e.typed;
            EXPECT_EQ(boxes[0].text, e.refusal);
            EXPECT_EQ(boxes[0].title, "Search Utility");
            EXPECT_TRUE(d->IsShown());
            EXPECT_TRUE(hours->HasFocus()) << e.typed;
        }
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_FALSE(dlg.m_eotFlag);  // flag 7 follows
    EXPECT_EQ(dlg.m_burnHours, 255);
}

TEST(SetEOTFlagDialog, CancelLeavesTheMembers)
{
    CSetEOTFlagDlg dlg;
    dlg.SetBurnHours(40);
    DialogRecorder hook;
    int result = RunDialog(dlg, hook, [&](wxDialog* d) {
        auto* hours = static_cast<wxTextCtrl*>(d->FindWindow(1159));
        EXPECT_EQ(hours->GetValue(), "40");
        hours->Clear();
        TypeInto(hours, "1");
        ClickOn(d->FindWindow(wxID_CANCEL));
    });
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_EQ(dlg.m_burnHours, 40);
    EXPECT_TRUE(dlg.m_eotFlag);
}
