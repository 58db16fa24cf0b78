// The application mediator's decisions: the client's address as a number, what closing asks and
// what its answers mean, and when the phonetic question may open.
#include "applicationrules.h"

#include <corekit/globalenum.h>

#include <gtest/gtest.h>

using namespace applicationrules;

TEST(ApplicationRules, AddressAsANumber)
{
    const struct
    {
        const char *text;
        std::optional<quint32> number;
    } cases[] = {
        {"10.1.2.3", 167838211u},
        {"192.168.0.7", 3232235527u},
        {"255.255.255.255", 4294967295u},
        {"10.x.2.3", 167772675u}, // a part that does not parse counts 0
        {"10..2.3", 167772675u},  // empty parts are kept, and count 0
        {"10.1.2", std::nullopt},
        {"10.1.2.3.4", std::nullopt},
        {"", std::nullopt},
        {"localhost", std::nullopt},
    };
    for (const auto &c : cases) {
        // Names the row in a failure message, as all rows share one expectation.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ipv4Number(QString::fromLatin1(c.text)), c.number);
    }
}

// Being outside a room decides first: then nothing is asked, even for a teacher in a begun class.
// Inside a room the role matters only while the class is begun; a class not begun or finished
// gives NoneLeave for the teacher.
TEST(ApplicationRules, WhatClosingAsks)
{
    const struct
    {
        bool inRoom, teacher;
        int liveStatus;
        // None and NoneLeave both ask nothing, but NoneLeave still means leaving the room, as the
        // outcome table below shows.
        CloseQuestion question;
    } cases[] = {
        {false, true, GlobalEnum::LiveBegun, CloseQuestion::None},
        {false, false, GlobalEnum::LiveNotBegun, CloseQuestion::None},
        {true, true, GlobalEnum::LiveBegun, CloseQuestion::ClassOver},
        {true, false, GlobalEnum::LiveBegun, CloseQuestion::LeaveRoom},
        {true, true, GlobalEnum::LiveNotBegun, CloseQuestion::NoneLeave},
        {true, false, GlobalEnum::LiveNotBegun, CloseQuestion::NoneLeave},
        {true, true, GlobalEnum::LiveFinished, CloseQuestion::NoneLeave},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.inRoom << c.teacher << c.liveStatus);
        EXPECT_EQ(closeQuestion(c.inRoom, c.teacher, c.liveStatus), c.question);
    }
}

// The same result number means different things for different questions: 1 leaves after ClassOver
// but stays after LeaveRoom. A dialog closed without a button, -1, counts as leaving, and for
// ClassOver it does not end the class.
TEST(ApplicationRules, WhatTheAnswersMean)
{
    const struct
    {
        CloseQuestion question;
        int result;
        CloseOutcome outcome;
    } cases[] = {
        {CloseQuestion::ClassOver, 0, CloseOutcome::EndClass}, // "leave quit"
        {CloseQuestion::ClassOver, 1, CloseOutcome::Leave},    // "temp quit"
        {CloseQuestion::ClassOver, 2, CloseOutcome::Stay},     // the close button
        {CloseQuestion::ClassOver, -1, CloseOutcome::Leave},   // closed without a button
        {CloseQuestion::LeaveRoom, 0, CloseOutcome::Leave},
        {CloseQuestion::LeaveRoom, 1, CloseOutcome::Stay},
        {CloseQuestion::LeaveRoom, 2, CloseOutcome::Stay},
        {CloseQuestion::LeaveRoom, -1, CloseOutcome::Leave},
        {CloseQuestion::NoneLeave, -1, CloseOutcome::Leave},
    };
    for (const auto &c : cases) {
        // The cast lets the question be printed as a number.
        SCOPED_TRACE(testing::Message() << int(c.question) << " " << c.result);
        EXPECT_EQ(closeOutcome(c.question, c.result), c.outcome);
    }
}

// Two conditions must both hold: the class is begun, and no competing module runs. The five
// competing modules are tried one at a time, so a failing row names the one whose check was lost.
TEST(ApplicationRules, ThePhoneticQuestionOpensInABegunClassWhenNothingCompetes)
{
    using M = FunctionModuleStatus;
    const struct
    {
        int liveStatus;
        // The modules switched on before the question is put; an empty list means that none were.
        QList<M::FuncModuleName> running;
        bool allowed;
    } cases[] = {
        {GlobalEnum::LiveBegun, {}, true},
        {GlobalEnum::LiveNotBegun, {}, false},
        {GlobalEnum::LiveFinished, {}, false},
        {GlobalEnum::LiveBegun, {M::OpenPhoneticQues}, false},
        {GlobalEnum::LiveBegun, {M::Lianmai}, false},
        {GlobalEnum::LiveBegun, {M::ReadingQuestion}, false},
        {GlobalEnum::LiveBegun, {M::PushingQuestion}, false},
        {GlobalEnum::LiveBegun, {M::PhoneticQuestion}, false},
        {GlobalEnum::LiveBegun, {M::AnswerQuestion, M::Timer, M::LuckyDraw}, true}, // others do not compete
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.liveStatus << " " << c.running.size());
        // A new object for each row, so a module switched on in one row does not count in the
        // next.
        M modules;
        for (M::FuncModuleName module : c.running)
            modules.updateStatus(module, true);
        EXPECT_EQ(phoneticQuestionAllowed(c.liveStatus, modules), c.allowed);
    }
}
