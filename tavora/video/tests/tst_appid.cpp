// The RTC App ID of tavora.ini: with none the user is told, and the engine starts anyway (the room
// then refuses its join).
#include "videofixture.h"
#include "videopictures.h"

#include "agorartcengine.h"

#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>

#include <corekit/corekit.h>
#include <corekit/kxconfirmdialog.h>
#include <corekit/resourcefiles.h>

#include <QApplication>
#include <QLabel>
#include <QSettings>

using namespace videotest;

class AppId : public RoomTest
{
protected:
    void TearDown() override
    {
        CoreKit::Instance()->globalSettings()->setValue(QStringLiteral("/agora/appid"), QString::fromLatin1(kAppId));
    }
};

TEST_F(AppId, AnEmptyOneIsToldAndTheEngineStartsAnyway)
{
    // The dialog's pictures, as the program loads them.
    ResourceFiles::registerFiles(qEnvironmentVariable("TAVORA_BIN_DIR"),
                                 {QStringLiteral("appres.rcc"), QStringLiteral("reward.rcc"), QStringLiteral("tavora.rcc")});
    CoreKit::Instance()->globalSettings()->setValue(QStringLiteral("/agora/appid"), QString());
    const QString channel = enterAs(QStringLiteral("1001"));
    LayerLog log;
    const qint64 mark = reportlog::mark();
    AgoraRtcEngine engine;

    KXConfirmDialog *dialog = nullptr;
    ASSERT_TRUE(testsupport::waitUntil([&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *found = qobject_cast<KXConfirmDialog *>(widget); found && found->isVisible())
                dialog = found;
        }
        return dialog != nullptr;
    }, 5000));
    // The title "Agora" is painted; the message is a label.
    QStringList texts;
    for (const QLabel *label : dialog->findChildren<QLabel *>())
        texts.append(label->text());
    EXPECT_TRUE(texts.contains(QStringLiteral("You must specify APP ID"))) << texts.join('|').toStdString();
    saveToGallery(dialog->grab().toImage(), QStringLiteral("rtc-app-id-missing"));
    dialog->close();

    const QStringList calls = log.calls();
    ASSERT_FALSE(calls.isEmpty());
    EXPECT_EQ(calls.first(), QStringLiteral("api initialize(appId of 0 characters) = 0"));
    EXPECT_EQ(calls.value(1), QStringLiteral("api enableVideo() = 0"));

    // Started, the engine asks to join; the room refuses a wrong App ID.
    EXPECT_EQ(engine.joinChannel(channel, 4601, 1, QString()), 0);
    bool refused = false;
    EXPECT_TRUE(testsupport::waitUntil([&] {
        for (const QJsonObject &r :
             reportlog::withFunction(reportlog::since(mark, QStringLiteral("SDK")), QStringLiteral("AgoraRtcEngineEvent::onError")))
            refused |= r.value(QStringLiteral("content")).toObject().value(QStringLiteral("sdkArgv")).toString().startsWith(
                QStringLiteral("err:101,"));
        return refused;
    }, 10000));
}
