/*
 * Prepares the process for tests of the login dialogs and drives those dialogs: parts are found by
 * object name, then filled and pressed with synthetic events. A global environment registers the
 * resource files and sets up the temporary configuration folder before the first test. The room
 * record and the saved-info file are shared by the tests of the process, so there are helpers to
 * clear both.
 */
#include "logintestsupport.h"

#include <common/kxlineedit.h>

#include <corekit/clickablelabel.h>
#include <corekit/resourcefiles.h>
#include <corekit/systemutils.h>

#include <mirrow/mirrow.h>

#include <testsupport/reportlog.h>

#include <wirelink/joinroominfo.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace logintest {

namespace {

class LoginTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        const QString bin = qEnvironmentVariable("TAVORA_BIN_DIR", QCoreApplication::applicationDirPath() + QStringLiteral("/../bin"));
        const QStringList failed = ResourceFiles::registerFiles(bin, {QStringLiteral("appres.rcc"), QStringLiteral("reward.rcc")});
        ASSERT_TRUE(failed.isEmpty()) << "not registered from " << qPrintable(bin);
        // The saved-info file lives in a per-user folder of this process alone.
        m_config = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", m_config->path().toUtf8());
        // Closing a login dialog must not end the test program's event loops.
        QApplication::setQuitOnLastWindowClosed(false);
    }
    // QTemporaryDir removes its directory when destroyed, so the member keeps the folder alive for
    // all tests and this deletes it with whatever they saved.
    void TearDown() override { m_config.reset(); }

private:
    std::unique_ptr<QTemporaryDir> m_config;
};

const auto *const g_environment = ::testing::AddGlobalTestEnvironment(new LoginTestEnvironment);

} // namespace

QLineEdit *field(QWidget *dialog, const QString &name)
{
    // The name belongs to the surrounding KXLineEdit; the editable part is a child inside it. The
    // result is null when either is missing.
    auto *frame = dialog->findChild<KXLineEdit *>(name);
    return frame ? frame->findChild<QLineEdit *>() : nullptr;
}

ClickableLabel *label(QWidget *dialog, const QString &name)
{
    return dialog->findChild<ClickableLabel *>(name);
}

void type(QWidget *dialog, const QString &name, const QString &text)
{
    QLineEdit *edit = field(dialog, name);
    EXPECT_NE(edit, nullptr) << name.toStdString();
    // EXPECT_NE does not leave the function, so a missing field must be skipped here.
    if (edit)
        QTest::keyClicks(edit, text);
}

void click(QWidget *widget)
{
    // Returns from this helper only; the calling test goes on after the failure.
    ASSERT_NE(widget, nullptr);
    const QPoint centre = widget->rect().center();
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, centre);
}

void forgetSavedInfo()
{
    QFile::remove(totalcommon::getSavedInfoFilePath());
}

void forgetUser()
{
    // Clears the user's fields in place, so pointers to the shared record stay valid and its
    // lesson data is untouched.
    JoinRoomInfo *room = Mirrow::getInstance()->m_pJoinRoomInfo;
    room->user_id.clear();
    room->nickname.clear();
    room->avatar_url.clear();
    room->token.clear();
    room->user_type = 0;
}

bool saveToGallery(const QString &name, QWidget *widget)
{
    const QString folder = qEnvironmentVariable("TAVORA_GALLERY_DIR", QDir::current().filePath(QStringLiteral("gallery")));
    QDir().mkpath(folder);
    const QPixmap shot = widget->grab();
    // RGB32 has no transparency: translucent parts of the shot are blended with the grey instead
    // of being lost.
    QImage picture(shot.size(), QImage::Format_RGB32);
    picture.fill(QColor(0x6b, 0x7b, 0x8c));
    {
        // The inner scope ends the painter before the picture is saved.
        QPainter painter(&picture);
        painter.drawPixmap(0, 0, shot);
    }
    return picture.save(QDir(folder).filePath(name + QStringLiteral(".png")), "PNG");
}

QStringList actionsSince(qint64 mark)
{
    QStringList out;
    for (const QJsonObject &record : reportlog::since(mark, QStringLiteral("ACTION"))) {
        const QJsonObject content = record.value(QStringLiteral("content")).toObject();
        out.append(content.value(QStringLiteral("function")).toString() + QLatin1Char('|')
                   + content.value(QStringLiteral("actionname")).toString());
    }
    return out;
}

} // namespace logintest
