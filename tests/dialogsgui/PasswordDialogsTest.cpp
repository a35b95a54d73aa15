#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "DialogDriver.h"
#include "dialogs/ChangePasswdDlg.h"
#include "dialogs/InputPass.h"
#include "dialogs/LoginIDPwd.h"

namespace {
wxTextCtrl* Edit(wxWindow* d, int id)
{
    return dynamic_cast<wxTextCtrl*>(d->FindWindow(id));
}

std::vector<std::string> Labels(wxWindow* d)
{
    std::vector<std::string> labels;
    for (wxWindow* child : d->GetChildren())
        if (auto* text = dynamic_cast<wxStaticText*>(child))
            labels.push_back(text->GetLabel().ToStdString(wxConvUTF8));
    return labels;
}

// The characters of text that no font drawn for `font` has: GTK draws the
// face fontconfig picks for it and, for a character it lacks, the first font
// in fontconfig's fallback order that has one; without any, a box.
std::vector<unsigned> MissingGlyphs(const wxFont& font, const wxString& text)
{
    std::vector<unsigned> missing;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(font.GetFaceName().utf8_str().data()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcFontSet* fonts = FcFontSort(nullptr, pattern, FcTrue, nullptr, &result);
    for (wxUniChar c : text) {
        bool drawn = false;
        for (int i = 0; fonts && i < fonts->nfont && !drawn; ++i) {
            FcCharSet* chars = nullptr;
            drawn = FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &chars) == FcResultMatch &&
                    FcCharSetHasChar(chars, FcChar32(c.GetValue()));
        }
        if (!drawn)
            missing.push_back(unsigned(c.GetValue()));
    }
    if (fonts)
        FcFontSetDestroy(fonts);
    FcPatternDestroy(pattern);
    return missing;
}

void PressOk(wxWindow* d)
{
    ClickOn(d->FindWindow(wxID_OK));
}
}  // namespace

TEST(ChangePasswordDialog, RefusesAConfirmationThatDiffersAndKeepsTheTexts)
{
    CChangePasswdDlg dlg;
    EXPECT_EQ(dlg.GetTitle(), "Dialog");
    using L = std::vector<std::string>;
    EXPECT_EQ(Labels(&dlg), (L{"User name :", "admin", "Old Password :", "New Password :", "Confirm Password :"}));
    for (int id : {1152, 1136, 1137}) {
        ASSERT_NE(Edit(&dlg, id), nullptr) << id;
        EXPECT_TRUE(Edit(&dlg, id)->HasFlag(wxTE_PASSWORD)) << id;
    }

    DialogRecorder hook;
    struct Attempt {
        const char* confirmEnding;  // typed after "Secret"
        bool refused;
    } attempts[] = {{" ", true}, {"", false}};
    int result = RunDialog(dlg, hook, [&](wxDialog* d) {
        TypeInto(Edit(d, 1152), "old-pw");
        TypeInto(Edit(d, 1136), "Secret");
        TypeInto(Edit(d, 1137), "secret");  // letter case differs
        PressOk(d);
        auto boxes = MessagesSince(hook, 0);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "confirm password mismatch");
        EXPECT_EQ(boxes[0].title, "Search Utility");
        EXPECT_TRUE(boxes[0].style & wxICON_ERROR);
        EXPECT_TRUE(d->IsShown());
        EXPECT_EQ(Edit(d, 1137)->GetValue(), "secret");  // as typed

        for (const Attempt& a : attempts) {
            Edit(d, 1137)->Clear();
            TypeInto(Edit(d, 1137), std::string("Secret") + a.confirmEnding);
            size_t before = MessagesSince(hook, 0).size();
            PressOk(d);
            EXPECT_EQ(MessagesSince(hook, 0).size() - before, a.refused ? 1u : 0u) << a.confirmEnding;
        }
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(dlg.m_oldPassword, "old-pw");
    EXPECT_EQ(dlg.m_newPassword, "Secret");
    EXPECT_EQ(dlg.m_confirmPassword, "Secret");
}

TEST(ChangePasswordDialog, SeventeenthCharacterCannotBeTypedAndEmptyPasswordsPass)
{
    DialogRecorder hook;
    {
        CChangePasswdDlg dlg;
        int result = RunDialog(dlg, hook, [&](wxDialog* d) {
            for (int id : {1152, 1136, 1137})
                TypeInto(Edit(d, id), "abcdefghijklmnopqrs");
            for (int id : {1152, 1136, 1137})
                EXPECT_EQ(Edit(d, id)->GetValue(), "abcdefghijklmnop") << id;
            PressKey(WXK_RETURN);  // the default button
        });
        EXPECT_EQ(result, wxID_OK);
        EXPECT_EQ(dlg.m_newPassword, "abcdefghijklmnop");
    }
    {
        CChangePasswdDlg dlg;  // a new run starts empty
        int result = RunDialog(dlg, hook, [&](wxDialog* d) {
            for (int id : {1152, 1136, 1137})
                EXPECT_TRUE(Edit(d, id)->IsEmpty()) << id;
            PressOk(d);
        });
        EXPECT_EQ(result, wxID_OK);
        EXPECT_TRUE(dlg.m_oldPassword.empty() && dlg.m_newPassword.empty());
    }
    {
        CChangePasswdDlg dlg;
        int result = RunDialog(dlg, hook, [&](wxDialog* d) {
            TypeInto(Edit(d, 1136), "x");
            ClickOn(d->FindWindow(wxID_CANCEL));
        });
        EXPECT_EQ(result, wxID_CANCEL);
    }
    EXPECT_TRUE(MessagesSince(hook, 0).empty());
}

TEST(InputPasswordDialog, TakesUpToSixteenCharactersOrNothing)
{
    DialogRecorder hook;
    struct Case {
        const char* typed;
        int key;  // how the dialog is left
        int result;
        const char* password;
    } cases[] = {
        {"unlock-me", WXK_RETURN, wxID_OK, "unlock-me"},
        {"", WXK_RETURN, wxID_OK, ""},
        {"0123456789abcdefXYZ", WXK_RETURN, wxID_OK, "0123456789abcdef"},
        {"typed", WXK_ESCAPE, wxID_CANCEL, ""},
    };
    for (const Case& c : cases) {
        CInputPassDlg dlg;
        EXPECT_EQ(dlg.GetTitle(), "Input Password");
        EXPECT_EQ(Labels(&dlg), (std::vector<std::string>{"UserName:", "admin", "Password:"}));
        EXPECT_TRUE(Edit(&dlg, 1021)->HasFlag(wxTE_PASSWORD));
        int result = RunDialog(dlg, hook, [&](wxDialog* d) {
            if (*c.typed)
                TypeInto(Edit(d, 1021), c.typed);
            PressKey(c.key);
        });
        EXPECT_EQ(result, c.result) << c.typed;
        if (c.result == wxID_OK) {
            EXPECT_EQ(dlg.m_password, c.password);
        }
    }
    EXPECT_TRUE(MessagesSince(hook, 0).empty());
}

TEST(LoginDialog, LoginReturnsBothTextsEscapeAndCloseCancel)
{
    DialogRecorder hook;
    enum How { kLogin, kEscape, kClose };
    struct Case {
        const char* user;
        const char* password;
        How how;
        int result;
        const char* userOut;
        const char* passwordOut;
    } cases[] = {
        {"", "", kLogin, wxID_OK, "", ""},
        {"op%s", "pa%ss", kLogin, wxID_OK, "op%s", "pa%ss"},
        {"a-user-name-longer", "a-password-much-too-long", kLogin, wxID_OK, "a-user-name-lon",
         "a-password-much-to"},
        {"root", "x", kEscape, wxID_CANCEL, "", ""},
        {"root", "x", kClose, wxID_CANCEL, "", ""},
    };
    for (const Case& c : cases) {
        CLoginIDPwdDlg dlg;
        EXPECT_EQ(dlg.GetTitle(), "Username & Password");
        EXPECT_EQ(dlg.FindWindow(wxID_CANCEL), nullptr);
        EXPECT_EQ(static_cast<wxButton*>(dlg.FindWindow(wxID_OK))->GetLabel(), "Login");
        EXPECT_EQ(dlg.FindWindow(1020)->GetLabel(), wxString::FromUTF8("Username\xEF\xBC\x9A"));
        EXPECT_EQ(dlg.FindWindow(1021)->GetLabel(), wxString::FromUTF8("Password\xEF\xBC\x9A"));
        EXPECT_FALSE(Edit(&dlg, 1022)->HasFlag(wxTE_PASSWORD));
        EXPECT_TRUE(Edit(&dlg, 1023)->HasFlag(wxTE_PASSWORD));
        int result = RunDialog(dlg, hook, [&](wxDialog* d) {
            if (*c.user)
                TypeInto(Edit(d, 1022), c.user);
            if (*c.password)
                TypeInto(Edit(d, 1023), c.password);
            if (c.how == kLogin)
                ClickOn(d->FindWindow(wxID_OK));
            else if (c.how == kEscape)
                PressKey(WXK_ESCAPE);
            else
                d->Close();
        });
        EXPECT_EQ(result, c.result) << c.user;
        if (result == wxID_OK) {
            EXPECT_EQ(dlg.m_userName, c.userOut);
            EXPECT_EQ(dlg.m_password, c.passwordOut);
        }
    }
}

// The labels end in a full-width colon, which the default fonts lack.
TEST(LoginDialog, EveryLabelIsDrawnWithoutMissingGlyphs)
{
    CLoginIDPwdDlg dlg;
    int texts = 0;
    for (wxWindow* child : dlg.GetChildren()) {
        if (!dynamic_cast<wxStaticText*>(child) && !dynamic_cast<wxButton*>(child))
            continue;
        ++texts;
        EXPECT_EQ(MissingGlyphs(child->GetFont(), child->GetLabel()), std::vector<unsigned>{})
            << child->GetLabel().ToStdString(wxConvUTF8) << " in " << child->GetFont().GetFaceName();
    }
    EXPECT_EQ(texts, 3);
    dlg.Show();
    Pump(5000, [&] { return dlg.IsShownOnScreen(); });
    std::printf("screenshot: %s\n", SaveScreenshot(&dlg, "login-dialog.png").c_str());
    dlg.Hide();
}
