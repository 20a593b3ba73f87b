#include "engine/mapping_jobs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/job_texts.h"
#include "engine/port_rules.h"

namespace {

// A recording stand-in for Windows: every call the job makes, in order.
struct Recording {
    std::vector<std::string> events;
    std::u16string boxAddress = u"192.168.30.10";
    bool boxGone = false;
    // The box goes after the n-th command (0: never).
    int goneAfterCommand = 0;
    // Commands containing this text fail; empty fails nothing.
    std::string failingPart;
    // The first n commands of the job fail, whatever they are.
    int failFirst = 0;
    // The box's text is changed to this after the n-th command (0: never).
    int changeAfterCommand = 0;
    std::u16string changedAddress;
    int commandsRun = 0;
    // What the rights check and the service read answer, and how often they were asked.
    bool holdsRights = true;
    ServiceState ipHelper = ServiceState::Running;
    int rightsChecks = 0;
    int serviceReads = 0;
};

Recording* recording = nullptr;

bool recordCommand(const std::string& command) {
    recording->events.push_back("run " + command);
    if (++recording->commandsRun == recording->changeAfterCommand) {
        recording->boxAddress = recording->changedAddress;
    }
    if (recording->commandsRun == recording->goneAfterCommand) {
        recording->boxGone = true;
    }
    if (recording->commandsRun <= recording->failFirst) {
        return false;
    }
    return recording->failingPart.empty() || command.find(recording->failingPart) == std::string::npos;
}

bool recordRead(std::u16string& address) {
    recording->events.push_back("read");
    if (recording->boxGone) {
        return false;
    }
    address = recording->boxAddress;
    return true;
}

void recordDone(const std::string& text, const std::string& title) {
    recording->events.push_back("done " + title + " " + text);
}

void recordError(const std::string& text, const std::string& title) {
    recording->events.push_back("error " + title + " " + text);
}

void recordWarning(const std::string& text, const std::string& title) {
    recording->events.push_back("warning " + title + " " + text);
}

bool recordRightsCheck() {
    ++recording->rightsChecks;
    return recording->holdsRights;
}

ServiceState recordServiceRead() {
    ++recording->serviceReads;
    return recording->ipHelper;
}

const JobPlatform kRecordingPlatform = {recordCommand, recordRead,        recordDone,       recordError,
                                        recordWarning, recordRightsCheck, recordServiceRead};

// Each would make the interpreter do more than run netsh.
const std::u16string kUnsafeAddresses[] = {
    u"1.2.3.4 & del x", u"1.2.3.4|calc", u"%COMSPEC%", u"a\nb", u"节\"x\"", u"1.2.3.4!", u"^", u"<", u">",
    u"1.2.3.4＆calc"};

// Neither an IPv4 address nor a host name.
const std::u16string kMalformedAddresses[] = {u"",
                                              u"   ",
                                              u"010.001.002.003",
                                              u"127.0.0.1",
                                              u"localhost",
                                              u"节点",
                                              u"192.168.30.10:31400",
                                              u"0x7f000001",
                                              std::u16string(40000, u'1')};

std::string narrow(const std::u16string& text) {
    std::string out;
    for (const char16_t c : text) {
        out += c < 0x80 ? static_cast<char>(c) : '?';
    }
    return out;
}

class MappingJobs : public ::testing::Test {
  protected:
    void SetUp() override { recording = &rec; }
    void TearDown() override { recording = nullptr; }

    static std::vector<std::string> deletePass() {
        std::vector<std::string> events;
        for (int i = 0; i < kPortCount; ++i) {
            events.push_back("run " + buildDeleteCommand(i));
        }
        return events;
    }

    static std::vector<std::string> addPass(const std::string& address) {
        std::vector<std::string> events;
        for (int i = 0; i < kPortCount; ++i) {
            events.push_back("run " + buildAddCommand(i, address));
        }
        return events;
    }

    // A map job up to its add pass: the first look at the box, the deletes, the read
    // that the adds use.
    static std::vector<std::string> upToTheAdds() { return join({{"read"}, deletePass(), {"read"}}); }

    // What a map job that went well does, for this address.
    static std::vector<std::string> successfulMapJob(const std::string& address) {
        return join(
            {upToTheAdds(), addPass(address), {std::string("done ") + kMapJobTitle + " " + kMapJobDoneText}});
    }

    static std::string refusal() { return std::string("error ") + kMapJobTitle + " " + kUnsafeAddressText; }

    static std::string malformedRefusal() {
        return std::string("error ") + kMapJobTitle + " " + kMalformedAddressText;
    }

    static std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts) {
        std::vector<std::string> all;
        for (const auto& part : parts) {
            all.insert(all.end(), part.begin(), part.end());
        }
        return all;
    }

    Recording rec;
};

}  // namespace

TEST_F(MappingJobs, MapJobLooksDeletesThenReadsOnceThenAddsThenSaysDone) {
    runMapJob(kRecordingPlatform);
    EXPECT_EQ(rec.events, successfulMapJob("192.168.30.10"));
}

TEST_F(MappingJobs, MapJobTakesTheAddressAsItStandsAfterTheDeletePass) {
    rec.changeAfterCommand = 4;  // typed while the delete pass runs
    rec.changedAddress = u"10.1.2.3";
    runMapJob(kRecordingPlatform);
    ASSERT_EQ(rec.events.size(), 23u);
    EXPECT_EQ(rec.events[12], "run " + buildAddCommand(0, "10.1.2.3"));
    EXPECT_EQ(rec.events[21], "run " + buildAddCommand(9, "10.1.2.3"));
}

TEST_F(MappingJobs, MapJobUsesOneCopyOfTheAddressForAllTenAdds) {
    rec.changeAfterCommand = 13;  // changed during the add pass: too late for this job
    rec.changedAddress = u"10.9.9.9";
    runMapJob(kRecordingPlatform);
    EXPECT_EQ(rec.events, successfulMapJob("192.168.30.10"));
}

TEST_F(MappingJobs, MapJobAddsWithTheNormalisedAddress) {
    struct TypedCase {
        std::u16string typed;
        std::string added;
    };
    const TypedCase cases[] = {
        {u" 192.168.30.10 ", "192.168.30.10"},
        {u"１９２．１６８．３０．１０", "192.168.30.10"},
        {u"192。168。30。10\u3000", "192.168.30.10"},
        {u"ｎｏｄｅ．ｅｘａｍｐｌｅ．ｎｅｔ", "node.example.net"},
        {u"NODE-PC", "NODE-PC"},
    };
    for (const TypedCase& c : cases) {
        rec = Recording();
        rec.boxAddress = c.typed;
        runMapJob(kRecordingPlatform);
        EXPECT_EQ(rec.events, successfulMapJob(c.added)) << "address [" << c.added << "]";
    }
}

TEST_F(MappingJobs, MapJobRefusesAMalformedAddressBeforeAnyCommand) {
    for (const std::u16string& address : kMalformedAddresses) {
        rec = Recording();
        rec.boxAddress = address;
        runMapJob(kRecordingPlatform);
        EXPECT_EQ(rec.events, (std::vector<std::string>{"read", malformedRefusal()}))
            << "address [" << narrow(address).substr(0, 40) << "]";
    }
}

TEST_F(MappingJobs, MapJobRefusesAnAddressMadeMalformedDuringTheDeletePass) {
    // The same box as at the first look; the deletes have run, no add does.
    for (const std::u16string& address : kMalformedAddresses) {
        rec = Recording();
        rec.changeAfterCommand = 4;
        rec.changedAddress = address;
        runMapJob(kRecordingPlatform);
        EXPECT_EQ(rec.events, join({upToTheAdds(), {malformedRefusal()}}))
            << "address [" << narrow(address).substr(0, 40) << "]";
    }
}

TEST_F(MappingJobs, MapJobRefusesAnUnsafeAddressBeforeAnyCommand) {
    // The rules in place stay: not even the deletes run for an address that is refused.
    for (const std::u16string& address : kUnsafeAddresses) {
        rec = Recording();
        rec.boxAddress = address;
        runMapJob(kRecordingPlatform);
        EXPECT_EQ(rec.events, (std::vector<std::string>{"read", refusal()}))
            << "address [" << narrow(address) << "]";
    }
}

TEST_F(MappingJobs, MapJobRefusesAnUnsafeAddressTypedDuringTheDeletePass) {
    // Accepted at the first look, refused at the read the adds would use: the deletes have
    // run, no add does.
    for (const std::u16string& address : kUnsafeAddresses) {
        rec = Recording();
        rec.changeAfterCommand = 4;
        rec.changedAddress = address;
        runMapJob(kRecordingPlatform);
        EXPECT_EQ(rec.events, join({upToTheAdds(), {refusal()}})) << "address [" << narrow(address) << "]";
    }
}

TEST_F(MappingJobs, MapJobReportsHowManyAddsFailed) {
    struct FailCase {
        std::string failingPart;
        int failed;
    };
    const FailCase cases[] = {
        {"add v4tov4 listenport=31407", 1},
        {"add v4tov4", 10},
        {"del v4tov4", 0},  // failed deletes say nothing: the rule may simply not exist
    };
    for (const FailCase& c : cases) {
        rec = Recording();
        rec.failingPart = c.failingPart;
        runMapJob(kRecordingPlatform);
        ASSERT_EQ(rec.events.size(), 23u) << c.failingPart;
        const std::string box = c.failed == 0
                                    ? std::string("done ") + kMapJobTitle + " " + kMapJobDoneText
                                    : std::string("error ") + kMapJobTitle + " " + addFailureText(c.failed);
        EXPECT_EQ(rec.events.back(), box) << c.failingPart;
    }
}

TEST_F(MappingJobs, FailureTextCarriesTheCountInDecimal) {
    EXPECT_EQ(addFailureText(3),
              "一键添加映射未全部成功：10 条映射中有 3 条添加失败。请以管理员身份运行本程序，"
              "并检查节点IP是否正确。");
    EXPECT_NE(addFailureText(10).find("10 条映射中有 10 条添加失败"), std::string::npos);
}

TEST_F(MappingJobs, MapJobStopsSilentlyWhenTheBoxIsGone) {
    // Gone at the first look: no command at all. Gone during the delete pass: no add.
    // Neither shows a box, and an unsafe text the box held before makes no difference.
    struct GoneCase {
        const char* name;
        std::u16string address;
        bool goneAtStart;
        std::vector<std::string> expected;
    };
    const GoneCase cases[] = {
        {"gone at the first look", u"192.168.30.10", true, {"read"}},
        {"gone at the first look, unsafe text", u"1.2.3.4&calc", true, {"read"}},
        {"gone at the first look, malformed text", u"", true, {"read"}},
        {"gone during the delete pass", u"192.168.30.10", false, upToTheAdds()},
    };
    for (const GoneCase& c : cases) {
        rec = Recording();
        rec.boxAddress = c.address;
        rec.boxGone = c.goneAtStart;
        rec.goneAfterCommand = c.goneAtStart ? 0 : 5;
        runMapJob(kRecordingPlatform);
        EXPECT_EQ(rec.events, c.expected) << c.name;
    }
}

TEST_F(MappingJobs, DeleteJobDeletesAllTenAndSaysDoneWhateverTheBoxHolds) {
    rec.boxAddress = u"1.2.3.4 & del x";
    rec.failingPart = "del";
    runDeleteJob(kRecordingPlatform);
    const auto expected =
        join({deletePass(), {std::string("done ") + kDeleteJobTitle + " " + kDeleteJobDoneText}});
    EXPECT_EQ(rec.events, expected);
}

TEST_F(MappingJobs, DeleteJobSaysNothingWasDeletedOnlyWhenAllTenFailedWithoutRights) {
    struct RightsCase {
        const char* name;
        int failFirst;
        bool holdsRights;  // a rights check that fails answers true as well
        bool nothingDeleted;
    };
    const RightsCase cases[] = {
        {"all ten failed, no rights", 10, false, true},
        {"all ten failed, rights held or not checkable", 10, true, false},
        {"nine failed, no rights", 9, false, false},
        {"none failed, no rights", 0, false, false},
    };
    for (const RightsCase& c : cases) {
        rec = Recording();
        rec.failFirst = c.failFirst;
        rec.holdsRights = c.holdsRights;
        runDeleteJob(kRecordingPlatform);
        const std::string box = c.nothingDeleted
                                    ? std::string("error ") + kDeleteJobTitle + " " + kDeleteWithoutRightsText
                                    : std::string("done ") + kDeleteJobTitle + " " + kDeleteJobDoneText;
        EXPECT_EQ(rec.events, join({deletePass(), {box}})) << c.name;
        EXPECT_EQ(rec.serviceReads, 0) << c.name;
    }
}

TEST_F(MappingJobs, MapJobWarnsWhenTheAddsWentThroughButIpHelperDoesNotRun) {
    struct ServiceCase {
        const char* name;
        ServiceState ipHelper;
        const char* failingPart;
        std::string box;
        int serviceReads;
    };
    const std::string done = std::string("done ") + kMapJobTitle + " " + kMapJobDoneText;
    const ServiceCase cases[] = {
        {"stopped", ServiceState::NotRunning, "",
         std::string("warning ") + kMapJobTitle + " " + kIpHelperStoppedText, 1},
        {"running", ServiceState::Running, "", done, 1},
        {"unknown", ServiceState::Unknown, "", done, 1},
        // Failed adds have a box of their own; the service is not asked about.
        {"adds failed", ServiceState::NotRunning, "add v4tov4 listenport=31403",
         std::string("error ") + kMapJobTitle + " " + addFailureText(1), 0},
    };
    for (const ServiceCase& c : cases) {
        rec = Recording();
        rec.ipHelper = c.ipHelper;
        rec.failingPart = c.failingPart;
        runMapJob(kRecordingPlatform);
        EXPECT_EQ(rec.events, join({upToTheAdds(), addPass("192.168.30.10"), {c.box}})) << c.name;
        EXPECT_EQ(rec.serviceReads, c.serviceReads) << c.name;
    }
}

TEST_F(MappingJobs, MapJobWithoutRightsKeepsItsAddFailureBox) {
    // Without rights every command fails: the deletes' failures say nothing, the adds'
    // box already asks for administrator rights.
    rec.failingPart = "v4tov4";
    rec.holdsRights = false;
    runMapJob(kRecordingPlatform);
    EXPECT_EQ(rec.events.back(), std::string("error ") + kMapJobTitle + " " + addFailureText(10));
    EXPECT_EQ(rec.rightsChecks, 0);
}

TEST_F(MappingJobs, NewBoxTextsAreExact) {
    EXPECT_STREQ(kMalformedAddressText,
                 "节点IP格式不正确，未添加映射。请填写节点的 IPv4 地址（例如 192.168.30.10）或域名。");
    EXPECT_STREQ(kDeleteWithoutRightsText,
                 "一键删除映射未成功：本程序没有管理员权限，映射没有被删除。请以管理员身份运行本程序。");
    EXPECT_STREQ(kIpHelperStoppedText,
                 "一键添加映射已完成，但 IP Helper 服务（iphlpsvc）没有运行，映射不会生效。"
                 "请在“服务”中启动 IP Helper，并把启动类型设为“自动”。");
}
