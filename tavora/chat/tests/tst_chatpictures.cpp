// Pictures of the chat's rows and of the message entry for a person to look at, in the gallery
// (testsupport/gallery.h); the sheet is the picture of docs/.
#include "chattestsupport.h"
#include "cplaintextedit.h"
#include "messageinput.h"
#include "messagerender.h"
#include "promptgrantrender.h"
#include "promptmessagerender.h"

#include <common/filedownloader2.h>

#include <testsupport/gallery.h>
#include <testsupport/waituntil.h>

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A white column of the chat panel's width that the rows and entries are laid into.
QWidget *panel(QWidget *parent, const QString &caption)
{
    auto *column = new QWidget(parent);
    column->setAutoFillBackground(true);
    QPalette palette = column->palette();
    palette.setColor(QPalette::Window, Qt::white);
    column->setPalette(palette);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(10, 10, 10, 12);
    layout->setSpacing(8);
    auto *title = new QLabel(caption, column);
    title->setStyleSheet(QStringLiteral("color:#25475c; font-weight:bold;"));
    layout->addWidget(title);
    return column;
}

} // namespace

class ChatPictures : public ::testing::Test
{
protected:
    QString avatar(const char *userId) const { return chattest::avatarUrl(QString::fromLatin1(userId)); }
    MessageRender *message(QWidget *column, const char *userId, const QString &nickname, const QString &content,
                           int userType, QSet<QString> shielded = {})
    {
        auto *row = new MessageRender;
        row->setParent(column);
        row->setLocalUser(avatar("1001"), 3);
        row->setShieldedUsers(std::move(shielded));
        row->updateInformation(QString::fromLatin1(userId), nickname, content, avatar(userId), userType, 0);
        column->layout()->addWidget(row);
        rows << row;
        return row;
    }

    QList<MessageRender *> rows;
};

TEST_F(ChatPictures, RowsAndTheMessageEntry)
{
    QWidget sheet;
    sheet.setAutoFillBackground(true);
    QPalette palette = sheet.palette();
    palette.setColor(QPalette::Window, gallery::Backdrop);
    sheet.setPalette(palette);
    auto *sheetLayout = new QHBoxLayout(&sheet);
    sheetLayout->setContentsMargins(16, 16, 16, 16);
    sheetLayout->setSpacing(16);

    QWidget *chat = panel(&sheet, QStringLiteral("Message rows"));
    message(chat, "2001", QStringLiteral("Chen Yu"), QStringLiteral("Good morning, teacher!"), 1);
    message(chat, "1001", QString(), QStringLiteral("Good morning! Open your books at page 12, and look at the cart."), 3);
    message(chat, "1002", QStringLiteral("Zhao Min"), QStringLiteral("The homework is in the notice."), 2);
    message(chat, "2002", QStringLiteral("Wang Fang"), QStringLiteral("[3]"), 1);
    message(chat, "1001", QString(), QStringLiteral("[7]"), 3);
    message(chat, "2003", QStringLiteral("Li Hao"), QStringLiteral("Can anyone hear me?"), 1, {QStringLiteral("2003")});
    message(chat, "2004", QStringLiteral("Alexandra Konstantinopoulou"), QStringLiteral("<b>not bold</b> [ab]"), 1);
    chat->layout()->addWidget(new PromptMessageRender(false, true, QStringLiteral("Wang Fang"), chat));
    chat->layout()->addWidget(new PromptMessageRender(true, true, QString(), chat));
    chat->layout()->addWidget(new PromptMessageRender(true, false, QString(), chat));
    chat->layout()->addWidget(new PromptGrantRender(QStringLiteral("Chen Yu may draw on the board now"), chat));
    static_cast<QVBoxLayout *>(chat->layout())->addStretch();
    sheetLayout->addWidget(chat, 0, Qt::AlignTop);

    QWidget *entries = panel(&sheet, QStringLiteral("Message entry"));
    const auto entry = [&](const char *caption, bool teacher, bool room, bool personal, const QString &typed) {
        auto *label = new QLabel(QString::fromLatin1(caption), entries);
        label->setStyleSheet(QStringLiteral("color:#7a8a96;"));
        entries->layout()->addWidget(label);
        auto *input = new MessageInput(teacher, entries);
        input->setRoomChatForbidden(room);
        input->setChatForbidden(personal);
        input->findChild<CPlainTextEdit *>()->setPlainText(typed);
        input->setStyleSheet(QStringLiteral("MessageInput { border: 1px solid #d5e4e8; border-radius: 6px; }"));
        input->setAttribute(Qt::WA_StyledBackground);
        entries->layout()->addWidget(input);
    };
    entry("typing", true, false, false, QStringLiteral("Who can tell me what a force is?"));
    entry("a student, the room's chat closed", false, true, false, QString());
    entry("a student forbidden to chat", false, false, true, QString());
    entry("a teacher, the room's chat closed", true, true, false, QStringLiteral("The teacher still writes"));
    static_cast<QVBoxLayout *>(entries->layout())->addStretch();
    sheetLayout->addWidget(entries, 0, Qt::AlignTop);

    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    ASSERT_TRUE(testsupport::waitUntil(
        [&] {
            for (MessageRender *row : qAsConst(rows)) {
                if (row->findChild<FileDownloader2 *>())
                    return false;
            }
            return true;
        },
        20000))
        << "the avatars did not come";
    testsupport::waitUntil([] { return false; }, 100);

    EXPECT_FALSE(gallery::save(QStringLiteral("chat-rows"), chat->grab()).isEmpty());
    EXPECT_FALSE(gallery::save(QStringLiteral("chat-message-entry"), entries->grab()).isEmpty());
    EXPECT_FALSE(gallery::save(QStringLiteral("chat-messages"), sheet.grab()).isEmpty());
}
