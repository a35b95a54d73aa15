// The conversion's files as two users on one host see them: the AVI output is
// written beside its name and renamed over it when whole, so a link planted at
// that name is replaced (or refused), never followed, and a failed conversion
// leaves whatever stood there; the recording is opened without ever waiting.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>

#include "AviParser.h"
#include "RecordingBuilder.h"
#include "TempDir.h"
#include "support/OtherUser.h"
#include "video/PesToAviConverter.h"

using namespace otheruser;

namespace {

const std::string kKeys = "ssh-ed25519 AAAA the victim's own key\n";

// A recording whose frame is a public-key line, as an attacker would make it.
Bytes KeyRecording()
{
    const std::string line = "\nssh-ed25519 AAAA the attacker's key\n";
    Bytes frame = Mpeg4Frame(true, 20);
    frame.insert(frame.end(), line.begin(), line.end());
    Bytes b = PesVideo(10, 0x11, frame);
    Append(b, PesVideo(11, 0x11, frame));
    return b;
}

struct Conversion {
    int result = -1;
    std::vector<std::string> messages;  // "caption: text"
};

Conversion Convert(const std::string& recording, int64_t fileBytes = ConvertLimits{}.fileBytes)
{
    PesToAviConverter c;
    Conversion run;
    c.SetMessageHandler(
        [&](const std::string& text, const std::string& caption) { run.messages.push_back(caption + ": " + text); });
    c.SetMediaTypes(1, 1);
    c.limits.fileBytes = fileBytes;
    run.result = c.ConvertFile(recording);
    return run;
}

std::string Text(const std::string& path)
{
    const Bytes b = ReadFile(path);
    return std::string(b.begin(), b.end());
}


// The victim's home with the file an attacker wants written, beside the
// attacker's recordings folder (open to everyone) and a sticky shared one.
struct Scene {
    TempDir dir;
    std::string home = dir / "home", keys = dir / "home/authorized_keys";
    std::string theirs = dir / "theirs", shared = dir / "shared";
    Scene()
    {
        chmod(dir.path.c_str(), 0755);
        MakeFolder(home, 0700, kVictim);
        MakeFile(keys, kKeys, 0600, kVictim);
        MakeFolder(theirs, 0777, kAttacker);
        MakeFolder(shared, 01777, 0);
    }
};

}  // namespace

TEST(AviOutputFile, APlantedLinkIsReplacedOrRefusedNeverFollowed)
{
    if (!Available())
        GTEST_SKIP() << "acting as two users needs root";
    Scene s;
    const struct {
        const char* name;
        std::string folder;
        int result;
        std::vector<std::string> messages;
    } cases[] = {
        {"in a folder the attacker owns and lets everyone write", s.theirs, kConvertDone, {}},
        // The kernel would refuse to let this user replace the attacker's link.
        {"in a sticky shared folder", s.shared, kConvertFailed, {"info: Couldn't create the AVI file!"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string pes = c.folder + "/cam1.pes", avi = c.folder + "/cam1.avi";
        WriteFile(pes, KeyRecording());
        ASSERT_EQ(chown(pes.c_str(), kAttacker, kAttacker), 0);
        PlantLink(avi, s.keys, kAttacker);
        Conversion run;
        RunAs(kVictim, [&] { run = Convert(pes); });
        EXPECT_EQ(run.result, c.result);
        EXPECT_EQ(run.messages, c.messages);
        EXPECT_EQ(Text(s.keys), kKeys);
        EXPECT_EQ(IsLink(avi), c.result == kConvertFailed);
        if (c.result == kConvertDone) {
            EXPECT_EQ(ParseAvi(ReadFile(avi)).error, "");
        }
        EXPECT_EQ(Names(c.folder), (std::vector<std::string>{"cam1.avi", "cam1.pes"}));
    }
}

// A conversion that fails after its output was opened (the disk is full, or
// not one frame fits the AVI's size limit) drops its own file only.
TEST(AviOutputFile, AFailedConversionLeavesWhatStoodThere)
{
    if (!Available())
        GTEST_SKIP() << "the link's target is another user's file";
    Scene s;
    enum Failure { DiskFull, NothingFits };
    const std::string earlierAvi = "RIFF an earlier conversion, kept";
    for (Failure failure : {DiskFull, NothingFits}) {
        for (bool link : {false, true}) {
            SCOPED_TRACE(testing::Message() << (failure == DiskFull ? "disk full" : "nothing fits")
                                            << (link ? ", a link at the name" : ", an earlier AVI"));
            const std::string folder = s.dir / "rec";
            std::filesystem::remove_all(folder);
            MakeFolder(folder, 0755, kVictim);
            const std::string pes = folder + "/cam1.pes", avi = folder + "/cam1.avi";
            WriteFile(pes, KeyRecording());
            if (link)
                PlantLink(avi, s.keys, kVictim);
            else
                WriteFile(avi, Bytes(earlierAvi.begin(), earlierAvi.end()));
            Conversion run;
            if (failure == DiskFull) {
                rlimit saved{};
                getrlimit(RLIMIT_FSIZE, &saved);
                auto oldSignal = signal(SIGXFSZ, SIG_IGN);
                rlimit small = saved;
                small.rlim_cur = 100;
                setrlimit(RLIMIT_FSIZE, &small);
                run = Convert(pes);
                setrlimit(RLIMIT_FSIZE, &saved);
                signal(SIGXFSZ, oldSignal);
            } else {
                run = Convert(pes, 1);
            }
            EXPECT_EQ(run.result, kConvertFailed);
            ASSERT_EQ(run.messages.size(), 1u);
            EXPECT_EQ(IsLink(avi), link);
            EXPECT_EQ(Text(s.keys), kKeys);
            if (!link) {
                EXPECT_EQ(Text(avi), earlierAvi);
            }
            EXPECT_EQ(Names(folder), (std::vector<std::string>{"cam1.avi", "cam1.pes"}));
        }
    }
}

TEST(AviOutputFile, APipeNamedAsARecordingIsRefusedWithoutWaiting)
{
    TempDir dir;
    const std::string fifo = dir / "cam1.pes";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    Conversion run;
    EXPECT_TRUE(ReturnsWithoutAWriter(fifo, [&] { run = Convert(fifo); }));
    EXPECT_EQ(run.result, kConvertFailed);
    EXPECT_EQ(run.messages, std::vector<std::string>{"info: Couldn't open the file!"});
    EXPECT_EQ(Names(dir.path), std::vector<std::string>{"cam1.pes"});
}
