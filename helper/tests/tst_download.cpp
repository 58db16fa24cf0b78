// The cloud-disk download against the classroom service's files: saved where the test answers
// Qt's save dialog and equal to the service's file; a cancelled dialog; a refused scheme and a
// network error, each with the failure dialog once (its picture goes to the gallery).
#include "helperfixture.h"

#include <helper/downloadfiles.h>
#include <helper/helperrun.h>

#include <corekit/kxconfirmdialog.h>
#include <testsupport/gallery.h>
#include <testsupport/qtprinters.h>
#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Builds a download argument of three fields, the count the helper requires: command word, address
// and proposed file name.
QString downloadArgument(const QString &url, const QString &name)
{
    return QStringList{QStringLiteral("downloadCloudDiskFile"), url, name}.join(QStringLiteral("<****>"));
}

// Answers the save dialog once it shows: saves as the path, or cancels when it is empty.
// What the dialog offered is kept for the test.
struct SaveDialogAnswer
{
    QString caption;
    QStringList filters;
    QString proposed;
    bool shown = false;
};

// Has to be called before the run starts, because the dialog opens inside start() and nothing else
// would answer it. The structure behind seen must live until the dialog has shown.
void answerSaveDialog(SaveDialogAnswer *seen, const QString &path)
{
    widgetprobe::whenShown("QFileDialog", [seen, path](QWidget *widget) {
        auto *dialog = qobject_cast<QFileDialog *>(widget);
        seen->shown = true;
        seen->caption = dialog->windowTitle();
        seen->filters = dialog->nameFilters();
        seen->proposed = dialog->selectedFiles().value(0);
        if (path.isEmpty()) {
            dialog->reject();
        } else {
            dialog->selectFile(path);
            // QFileDialog declares accept as protected, so the slot is invoked by its name.
            QMetaObject::invokeMethod(dialog, "accept");
        }
    });
}

// Counts the failure dialogs that show while it lives, keeps the first one's picture and text,
// and closes each as its confirming button would.
class FailureDialogs
{
public:
    // Polls every 10 ms instead of waiting for one dialog, so a second one is counted too. The
    // timer also fires in the event loop of a modal dialog, which lets a blocked start() go on.
    FailureDialogs()
    {
        QObject::connect(&m_poll, &QTimer::timeout, &m_poll, [this] { look(); });
        m_poll.start(10);
    }

    int shown = 0;
    QString text;
    QPixmap picture;

private:
    void look()
    {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<KXConfirmDialog *>(window);
            // The property marks a dialog that was already counted; without it, one that stays
            // open over several polls would count again.
            if (!dialog || !dialog->isVisible() || dialog->property("seenByTest").toBool())
                continue;
            dialog->setProperty("seenByTest", true);
            if (shown++ == 0) {
                // The last label with text wins, so empty ones, such as a label with just a
                // picture, do not replace the message.
                for (QLabel *label : dialog->findChildren<QLabel *>()) {
                    if (!label->text().isEmpty())
                        text = label->text();
                }
                picture = dialog->grab();
            }
            // Closing is put off until control is back in the event loop, so the dialog does not
            // close in the middle of this walk over the windows. With the dialog as context, the
            // call is dropped if the dialog is deleted first.
            QTimer::singleShot(0, dialog, [dialog] { dialog->close(); });
        }
    }

    QTimer m_poll;
};

// A file that cannot be opened gives empty bytes, which then fail the caller's size check.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class Download : public HelperFixture
{
protected:
    // The base class must run first, since it resets the service's logs. The temporary folder is
    // new for each test and is removed together with the fixture.
    void SetUp() override
    {
        HelperFixture::SetUp();
        ASSERT_TRUE(m_target.isValid());
    }
    // A cloud-disk file of the service: its download address and bytes.
    static QJsonObject putFile(const QString &name, const QByteArray &bytes)
    {
        // The answer supplies the download_url the tests pass on and the md5 they compare with.
        return control(QStringLiteral("disk_file_put"),
                       {{QStringLiteral("name"), name}, {QStringLiteral("base64"), QString::fromLatin1(bytes.toBase64())}});
    }

    QTemporaryDir m_target;
};

TEST_F(Download, TheFileIsSavedWhereTheUserAnsweredAndEqualsTheServicesFile)
{
    QByteArray bytes;
    // 40000 bytes become 53336 characters of base64, which fits under the limit of 65536. The
    // values run 0, 7, 14 and so on, and the pattern repeats after 251 bytes, so a lost or shifted
    // block changes the hash.
    for (int i = 0; i < 40000; ++i) // a control line holds its base64 (under 64 KiB)
        bytes.append(char(i * 7 % 251));
    const QJsonObject file = putFile(QStringLiteral("Light and shadow.pptx"), bytes);
    const QString path = m_target.path() + QStringLiteral("/saved.pptx");
    QFile::remove(path);

    SaveDialogAnswer seen;
    answerSaveDialog(&seen, path);
    HelperRun run(downloadArgument(file.value(QStringLiteral("download_url")).toString(), QStringLiteral("Light and shadow.pptx")));
    QSignalSpy ended(&run, &HelperRun::ended);
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(testsupport::waitUntil([&] { return ended.count() == 1; }, 20000));
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.caption, QStringLiteral("save file"));
    // The single filter string "*.pptx ;; *.*" reaches the dialog as two separate filters.
    EXPECT_EQ(seen.filters, (QStringList{QStringLiteral("*.pptx"), QStringLiteral("*.*")}));
    EXPECT_TRUE(seen.proposed.endsWith(QStringLiteral("Light and shadow.pptx"))) << seen.proposed.toStdString();
    const QByteArray saved = fileBytes(path);
    EXPECT_EQ(saved.size(), bytes.size());
    // Compares with the hash the service reported for its own file, so both the upload to the
    // service and the download from it are covered.
    EXPECT_EQ(QCryptographicHash::hash(saved, QCryptographicHash::Md5).toHex(),
              file.value(QStringLiteral("md5")).toString().toLatin1());
}

// Cancelling makes start() return false, so the test has no end signal to wait for.
TEST_F(Download, ACancelledDialogEndsTheRunWithoutARequest)
{
    const QJsonObject file = putFile(QStringLiteral("song.mp3"), "ID3");
    // Taken after the file was put on the service, so the later query sees just what the run
    // itself caused.
    const int since = s_service->nextSeq();
    SaveDialogAnswer seen;
    answerSaveDialog(&seen, QString());
    HelperRun run(downloadArgument(file.value(QStringLiteral("download_url")).toString(), QStringLiteral("song.mp3")));
    EXPECT_FALSE(run.start());
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.filters, (QStringList{QStringLiteral("*.mp3"), QStringLiteral("*.*")}));
    EXPECT_TRUE(s_service->events({{QStringLiteral("event"), QStringLiteral("https_request")}}, since).isEmpty());
}

TEST_F(Download, AnAddressThatIsNotHttpIsRefusedWithTheFailureDialog)
{
    // The last address has no scheme at all. No answer to the save dialog is prepared, as the
    // refusal has to come before that dialog opens.
    for (const QString &url : {QStringLiteral("file:///etc/hostname"), QStringLiteral("ftp://127.0.0.1/f.ppt"),
                               QStringLiteral("/etc/hostname")}) {
        // Created anew for each address, so the count of one starts at zero and is not mixed with
        // the next.
        FailureDialogs failures;
        HelperRun run(downloadArgument(url, QStringLiteral("f.ppt")));
        EXPECT_FALSE(run.start()) << url.toStdString();
        EXPECT_EQ(failures.shown, 1) << url.toStdString();
        EXPECT_EQ(failures.text, QStringLiteral("download failed!"));
    }
    EXPECT_TRUE(QDir(m_target.path()).isEmpty());
}

// Here start() succeeds, because the save dialog is answered and the request goes out; the failure
// arrives later and ends the run through the signal. No file may remain at the chosen path.
TEST_F(Download, ANetworkErrorShowsTheFailureDialogOnceAndEndsTheRun)
{
    const QString path = m_target.path() + QStringLiteral("/missing.mp4");
    SaveDialogAnswer seen;
    answerSaveDialog(&seen, path);
    FailureDialogs failures;
    HelperRun run(downloadArgument(s_service->httpsUrl(QStringLiteral("/disk/files/999/missing.mp4")),
                                   QStringLiteral("missing.mp4")));
    QSignalSpy ended(&run, &HelperRun::ended);
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(testsupport::waitUntil([&] { return ended.count() == 1; }, 20000));
    testsupport::waitUntil([] { return false; }, 300); // a second dialog would show by now
    EXPECT_EQ(failures.shown, 1);
    EXPECT_EQ(failures.text, QStringLiteral("download failed!"));
    EXPECT_FALSE(QFile::exists(path));
    // Stops the test here if no dialog was caught, since there would be no picture to crop and
    // save.
    ASSERT_FALSE(failures.picture.isNull());
    EXPECT_FALSE(gallery::save(QStringLiteral("helper-download-failed"), gallery::cropToInk(failures.picture)).isEmpty());
}
