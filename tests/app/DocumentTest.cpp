#include <gtest/gtest.h>

#include "app/CommandIds.h"
#include "app/orvcfguiDoc.h"

namespace {
struct RecordingView : COrvcfguiView {
    std::vector<std::pair<int, long>> hints;
    void OnUpdate(COrvcfguiView*, int hint, long object) override { hints.emplace_back(hint, object); }
};
}  // namespace

TEST(Document, UpdateAllViewsSkipsTheSender)
{
    COrvcfguiDoc doc;
    RecordingView list, info;
    doc.AddView(&list);
    doc.AddView(&info);
    doc.UpdateAllViews(&list, HINT_SHOW_DEVICE, 2);
    doc.UpdateAllViews(&list, HINT_SHOW_DEVICE, -1);
    EXPECT_TRUE(list.hints.empty());
    ASSERT_EQ(info.hints.size(), 2u);
    EXPECT_EQ(info.hints[1], std::make_pair(HINT_SHOW_DEVICE, -1L));
    doc.RemoveView(&info);
    doc.UpdateAllViews(nullptr, 0, 0);
    EXPECT_EQ(info.hints.size(), 2u);
}

TEST(Document, AddressesToRemoveCoverListedAndNoted)
{
    COrvcfguiDoc doc;
    ServerInfo a, b;
    a.ipAddress = 0x0100000A;
    b.ipAddress = 0x0200000A;
    doc.m_serverList = {a, b, a};
    doc.NoteAddressEntry(0x0200000A);
    doc.NoteAddressEntry(0x0900000A);  // a device no longer listed
    EXPECT_EQ(doc.AddressesToRemove(), (std::vector<uint32_t>{0x0100000A, 0x0200000A, 0x0900000A}));
}
