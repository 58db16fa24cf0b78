// Answers fed to the families' handlers as bytes, the way the socket worker hands packages on, without a socket.
#pragma once

#include "answerchain.h"

#include "logical.pb.h"
#include "msg_type.pb.h"

#include <QString>

#include <testsupport/qtprinters.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace answerbytes {

// The bytes of a response package: its header's type, its result and its body.
inline std::string package(kodec::MsgType type, const kodec::ResponseMessage &body = {}, quint32 code = 0,
                           const std::string &msg = {})
{
    kodec::ResponsePackage p;
    p.mutable_head_frame()->set_msg_type(type);
    if (code != 0 || !msg.empty()) {
        p.mutable_result_frame()->set_code(code);
        p.mutable_result_frame()->set_msg(msg);
    }
    *p.mutable_logical_frame() = body;
    return p.SerializeAsString();
}

// What a handler made of one package: its answer, the report lists as the dispatch begins them
// ("msgname", "msgType" and no values) with what it appended, and the record it built.
struct Answer
{
    bool built = false;
    QStringList keys{QStringLiteral("msgname"), QStringLiteral("msgType")};
    QList<QVariant> values;
    std::unique_ptr<Context> record;

    template <typename Record>
    const Record *as() const
    {
        return dynamic_cast<const Record *>(record.get());
    }
};

// The family's handler on the package parsed from the bytes.
inline Answer answer(answerchain::Family family, const std::string &bytes)
{
    Answer out;
    kodec::ResponsePackage parsed;
    EXPECT_TRUE(parsed.ParseFromString(bytes)) << "not a response package";
    const answerchain::Handler handle = answerchain::handler(family);
    EXPECT_NE(handle, nullptr) << "family " << int(family) << " has no handler";
    if (!handle)
        return out;
    Context *record = nullptr;
    out.built = handle(parsed, out.keys, out.values, record);
    out.record.reset(record);
    return out;
}

// The whole chain on the package parsed from the bytes, as the dispatch walks it.
inline Answer chain(const std::string &bytes)
{
    Answer out;
    kodec::ResponsePackage parsed;
    EXPECT_TRUE(parsed.ParseFromString(bytes)) << "not a response package";
    out.record = answerchain::process(parsed, out.keys, out.values);
    out.built = bool(out.record);
    return out;
}

inline QList<QVariant> values(const QString &name, int type)
{
    return {name, type};
}

} // namespace answerbytes
