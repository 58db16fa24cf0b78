// The update's five forms as real widgets: titles and wordings of both kinds, their places, which
// have the close button and which go when closed, the buttons under real clicks with their signals
// and records, the setters, and their pictures in both languages.
#include "dontneedupdatform.h"
#include "needupdatform.h"
#include "onupdatingform.h"
#include "updatetestsupport.h"
#include "updatfailedform.h"
#include "updatfinishform.h"

#include <corekit/clickablelabel.h>
#include <corekit/progressbar.h>
#include <corekit/totalcommon.h>

#include <testsupport/gallery.h>
#include <testsupport/qtprinters.h>
#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using updatetest::button;
using updatetest::click;
using updatetest::closeButton;
using updatetest::labelTexts;

namespace {

// A form shown as the mediator shows it (no parent: at its own place).
template <class Form>
Form *showForm(Form *form)
{
    form->show(true);
    // The condition never holds, so this waits out its full 30 and gives the window system time to
    // map and paint the form before a test reads its geometry or clicks it.
    testsupport::waitUntil([] { return false; }, 30);
    return form;
}

// Looks through the whole widget tree for a label whose text matches exactly, and gives null when
// there is none. The progress test relies on this: finding "25%" is itself the proof that the
// percentage label changed.
QLabel *labelWithText(QWidget *form, const QString &text)
{
    for (QLabel *label : form->findChildren<QLabel *>()) {
        if (label->text() == text)
            return label;
    }
    return nullptr;
}

// Flattens the ACTION records written after the mark into "function|actionname" texts. Callers
// take the mark right before a click and compare the whole list, so a second record from the same
// click fails the test as surely as a missing one.
QStringList actionsSince(qint64 mark)
{
    QStringList actions;
    for (const QJsonObject &record : reportlog::since(mark, QStringLiteral("ACTION"))) {
        const QJsonObject content = record.value(QStringLiteral("content")).toObject();
        actions.append(content.value(QStringLiteral("function")).toString() + QLatin1Char('|')
                       + content.value(QStringLiteral("actionname")).toString());
    }
    return actions;
}

} // namespace

// Builds each form in both kinds, checks what a new window shows, then closes it and sees whether
// the object is gone. The offer has two rows because its force flag decides whether there is a
// close button.
TEST(UpdateForms, TitlesCloseButtonsAndWhoGoesWhenClosed)
{
    struct Case
    {
        const char *name;
        // A factory rather than a form, because every row needs a fresh form for each kind and
        // most rows destroy theirs on closing. The constructors take the flag at different places,
        // which the lambdas hide.
        std::function<UpdateBaseForm *(bool smart)> make;
        bool closeButton;
        bool deletedOnClose;
    };
    const Case cases[] = {
        {"up to date", [](bool s) { return new DontNeedUpdatForm(QStringLiteral("1.0.0.1"), s, nullptr); }, false, true},
        {"optional offer", [](bool s) { return new NeedUpdatForm(s, false, QStringLiteral("1.0.0.1"), nullptr); }, false, true},
        {"forced offer", [](bool s) { return new NeedUpdatForm(s, true, QStringLiteral("1.0.0.1"), nullptr); }, true, true},
        {"finished", [](bool s) { return new UpdatFinishForm(s, nullptr); }, true, true},
        {"failed", [](bool s) { return new UpdatFailedForm(s, nullptr); }, true, false},
        {"progress", [](bool s) { return new OnUpdatingForm(s, nullptr, true); }, true, true},
    };
    for (const Case &c : cases) {
        for (bool smart : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.name << (smart ? " (update)" : " (download)"));
            // The form may delete itself during the test. QPointer turns null when that happens,
            // so it is both the check and the protection against a dangling pointer.
            QPointer<UpdateBaseForm> form = showForm(c.make(smart));
            EXPECT_EQ(form->size(), QSize(790, 550));
            EXPECT_EQ(form->windowModality(), Qt::WindowModal);
            EXPECT_EQ(form->windowTitle(), smart ? QStringLiteral("software update") : QStringLiteral("software download"));
            // The role is the class name. The end-to-end test finds the windows of the running
            // program by these roles, "NeedUpdatForm" and "UpdatFinishForm", so renaming a class
            // also changes what that test must look for.
            EXPECT_EQ(form->windowRole(), QString::fromLatin1(form->metaObject()->className()));
            EXPECT_EQ(closeButton(form) != nullptr, c.closeButton);
            EXPECT_EQ(form->testAttribute(Qt::WA_DeleteOnClose), c.deletedOnClose);
            form->close();
            // Deletion on close is deferred to the event loop, so it has to be waited for, up to
            // 2000. For the form that must survive, the wait runs its full 100 instead, to leave a
            // wrong deletion the time to show.
            testsupport::waitUntil([&] { return form.isNull(); }, c.deletedOnClose ? 2000 : 100);
            EXPECT_EQ(form.isNull(), c.deletedOnClose);
            // Frees the failure form, which closing only hides. For the others the pointer is
            // already null, and deleting null does nothing.
            delete form;
        }
    }
}

// At start there is no main window yet: the offer is centred on the screen, and a form shown again
// (the failure form is reused) stays where it was moved to.
TEST(UpdateForms, WithoutAParentTheyAreCentredOnTheScreenWhenFirstShown)
{
    // The available area leaves out panels and docks, so its centre can differ from that of the
    // whole screen.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    std::unique_ptr<UpdatFailedForm> failed(showForm(new UpdatFailedForm(true, nullptr)));
    EXPECT_EQ(failed->geometry().center(), area.center());
    failed->hide();
    failed->move(area.topLeft() + QPoint(20, 30));
    // The second show must not centre the form again, or the place given while it was hidden would
    // be lost. The returned pointer is ignored because the unique_ptr still owns the form.
    showForm(failed.get());
    EXPECT_EQ(failed->pos(), area.topLeft() + QPoint(20, 30));

    // Declared before the form it parents, so it is destroyed after it. The other way round, the
    // parent would delete its child first and the unique_ptr would delete it again.
    QWidget parent;
    // The parent's own centre lies at (509, 359) from the area's corner. On an area of 1920 x 1080
    // the expected centre is (959, 539), so centring on the parent instead of the screen would be
    // noticed.
    parent.setGeometry(area.x() + 10, area.y() + 10, 1000, 700);
    std::unique_ptr<UpdatFailedForm> withParent(showForm(new UpdatFailedForm(true, &parent)));
    withParent->setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(withParent->geometry().center(), area.center()) << "placed on its parent's screen, as every popup";
}

// Compares the complete list of label texts, so an added, missing or reordered label fails too. No
// version name is set here, which is why the offer's list has "update version:" with nothing after
// it.
TEST(UpdateForms, TheWordingsOfBothKinds)
{
    struct Case
    {
        const char *name;
        std::function<UpdateBaseForm *(bool smart)> make;
        QStringList update;   // its labels with the increment package, top to bottom
        QStringList download; // with the whole package
        // The first list is for the increment package, the second for the whole one.
        QStringList buttons[2];
    };
    const QString current = QStringLiteral("1.0.0.1");
    const Case cases[] = {
        {"up to date", [&](bool s) { return new DontNeedUpdatForm(current, s, nullptr); },
         {"The current version is 1.0.0.1, is the latest,and there is no need for updates."},
         {"The current version is 1.0.0.1, is the latest,and there is no need for downloading."},
         {{"close"}, {"close"}}},
        {"optional offer", [&](bool s) { return new NeedUpdatForm(s, false, current, nullptr); },
         {"For a better class experience, please update!", "current version:1.0.0.1", "update version:", "update content:"},
         {"For a better class experience, please download for updating!", "current version:1.0.0.1", "update version:",
          "update content:"},
         {{"update right now", "cancel"}, {"download right now", "cancel"}}},
        {"forced offer", [&](bool s) { return new NeedUpdatForm(s, true, current, nullptr); },
         {"For a better class experience, please update!", "current version:1.0.0.1", "update version:", "update content:"},
         {"For a better class experience, please download for updating!", "current version:1.0.0.1", "update version:",
          "update content:"},
         {{"update right now"}, {"download right now"}}},
        {"progress", [](bool s) { return new OnUpdatingForm(s, nullptr, true); }, {"0%", "updating..."},
         {"0%", "download..."}, {{}, {}}},
        {"finished", [](bool s) { return new UpdatFinishForm(s, nullptr); }, {"update finished!"}, {"download finished!"},
         {{"open right now"}, {"install right now"}}},
        {"failed", [](bool s) { return new UpdatFailedForm(s, nullptr); },
         {"Tips:recommended to click the Manual Update button, to download and install."},
         {"Tips:recommended to click the Manual Update button, to download and install."},
         {{"manual update"}, {"manual update"}}},
    };
    for (const Case &c : cases) {
        for (bool smart : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.name << (smart ? " (update)" : " (download)"));
            std::unique_ptr<UpdateBaseForm> form(showForm(c.make(smart)));
            EXPECT_EQ(labelTexts(form.get()), smart ? c.update : c.download);
            // Checks only that the named buttons exist; a surplus one would pass here. That the
            // forced offer has no cancel button is checked in TheOffersButtonsAndTheVersionName.
            for (const QString &caption : c.buttons[smart ? 0 : 1])
                EXPECT_NE(button(form.get(), caption), nullptr) << caption.toStdString();
            // The unique_ptr owns the form, so deletion on close is switched off to leave it a
            // single owner. The other tests that hold a form this way do the same.
            form->setAttribute(Qt::WA_DeleteOnClose, false);
        }
    }
}

// Pins the layout in the form's own coordinates. The numbers are written out on purpose: the
// end-to-end test clicks at fixed points, and a moved button has to be noticed here first.
TEST(UpdateForms, ThePlacesOfTheParts)
{
    std::unique_ptr<NeedUpdatForm> offer(showForm(new NeedUpdatForm(true, false, QStringLiteral("1.0.0.1"), nullptr)));
    offer->setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(labelWithText(offer.get(), QStringLiteral("For a better class experience, please update!"))->geometry(),
              QRect(140, 100, 510, 65));
    EXPECT_EQ(labelWithText(offer.get(), QStringLiteral("current version:1.0.0.1"))->pos(), QPoint(140, 170));
    EXPECT_EQ(labelWithText(offer.get(), QStringLiteral("update version:"))->pos(), QPoint(140, 200));
    EXPECT_EQ(labelWithText(offer.get(), QStringLiteral("update content:"))->pos(), QPoint(140, 230));
    auto *description = offer->findChild<QPlainTextEdit *>();
    EXPECT_EQ(description->geometry(), QRect(140, 250, 510, 175));
    EXPECT_TRUE(description->isReadOnly());
    // The two buttons centred in the row at (80, 430), 610 x 70, 10 apart.
    ClickableLabel *update = button(offer.get(), QStringLiteral("update right now"));
    ClickableLabel *cancel = button(offer.get(), QStringLiteral("cancel"));
    // Mapped to the form, because pos() counts from the direct parent and would be wrong if the
    // buttons sit in a row widget of their own.
    const QPoint updateAt = update->mapTo(offer.get(), QPoint());
    const QPoint cancelAt = cancel->mapTo(offer.get(), QPoint());
    EXPECT_EQ(cancelAt.x() - (updateAt.x() + update->width()), 10);
    // The free space left of the update button equals that right of the cancel button, in a row
    // from x = 80 to 690. With buttons 146 wide it is (610 - 146 - 10 - 146) / 2 = 154, so the
    // update button starts at 234 and its middle is at 307.
    EXPECT_EQ(updateAt.x() - 80, 80 + 610 - (cancelAt.x() + cancel->width()));
    // The row's middle is at y = 465. Together with x = 307 this is the point OfferUpdateButton in
    // the end-to-end test, which must follow if the row moves.
    EXPECT_EQ(updateAt.y() + update->height() / 2, 430 + 35);

    std::unique_ptr<DontNeedUpdatForm> latest(showForm(new DontNeedUpdatForm(QStringLiteral("1.0.0.1"), true, nullptr)));
    latest->setAttribute(Qt::WA_DeleteOnClose, false);
    // 80 + 232 gives x = 312 for a button 146 wide.
    EXPECT_EQ(button(latest.get(), QStringLiteral("close"))->pos(), QPoint(80 + (610 - 146) / 2, 300)) << "centred under the note";

    std::unique_ptr<UpdatFinishForm> finished(showForm(new UpdatFinishForm(true, nullptr)));
    finished->setAttribute(Qt::WA_DeleteOnClose, false);
    // FinishedButton in the end-to-end test, (383, 353), lies 73 to the right of and 23 below this
    // corner, so the two have to be changed together.
    EXPECT_EQ(button(finished.get(), QStringLiteral("open right now"))->pos(), QPoint(310, 330));
    EXPECT_EQ(labelWithText(finished.get(), QStringLiteral("update finished!"))->pos(), QPoint(80, 280));

    std::unique_ptr<OnUpdatingForm> progress(showForm(new OnUpdatingForm(true, nullptr, true)));
    progress->setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(progress->findChild<ProgressBar *>()->pos(), QPoint(185, 250));
    EXPECT_EQ(labelWithText(progress.get(), QStringLiteral("0%"))->x(), 590);
}

// Runs the offer in both variants: first the button that declines, which must leave the form open,
// then the update button, which must close it. The order matters, because nothing can be clicked
// after the form is gone.
TEST(UpdateForms, TheOffersButtonsAndTheVersionName)
{
    for (bool force : {false, true}) {
        SCOPED_TRACE(force ? "forced" : "optional");
        QPointer<NeedUpdatForm> form = showForm(new NeedUpdatForm(true, force, QStringLiteral("1.0.0.1"), nullptr));
        form->setVersionName(QStringLiteral("1.0.0.2"));
        form->setDescription(QStringLiteral("Pages turn faster.\nThe whiteboard keeps its strokes."));
        QLabel *name = labelWithText(form, QStringLiteral("1.0.0.2"));
        ASSERT_NE(name, nullptr);
        EXPECT_TRUE(name->isVisible());
        // The name starts where its caption "update version:" ends, so its x is 140 plus the
        // caption's width in the default font at 12 points. It is computed here because that width
        // depends on the fonts installed.
        EXPECT_EQ(name->pos(), QPoint(140 + QFontMetrics(QFont(totalcommon::getDefaultFontFamily(), 12))
                                                 .horizontalAdvance(QStringLiteral("update version:")),
                                      200));
        EXPECT_EQ(form->findChild<QPlainTextEdit *>()->toPlainText(),
                  QStringLiteral("Pages turn faster.\nThe whiteboard keeps its strokes."));

        // The spies have to exist before the clicks, as they count only what is emitted after they
        // connect. Their counts stay readable after the form has been deleted.
        QSignalSpy exits(form.data(), &NeedUpdatForm::exitApp);
        QSignalSpy cancels(form.data(), &NeedUpdatForm::cancelUpdate);
        QSignalSpy updates(form.data(), &NeedUpdatForm::excuteUpdate);
        if (force) {
            // A forced offer cannot be declined: instead of a cancel button it has a close button,
            // and that one asks for the program's end through exitApp.
            EXPECT_EQ(button(form, QStringLiteral("cancel")), nullptr);
            click(closeButton(form));
            EXPECT_EQ(exits.count(), 1);
            EXPECT_TRUE(form->isVisible()); // the mediator ends the program
        } else {
            click(button(form, QStringLiteral("cancel")));
            EXPECT_EQ(cancels.count(), 1);
            EXPECT_TRUE(form->isVisible()); // the mediator decides
        }
        // Taken after the cancel or close click, so that the list compared below holds the update
        // click's record alone.
        const qint64 mark = reportlog::mark();
        click(button(form, QStringLiteral("update right now")));
        EXPECT_EQ(updates.count(), 1);
        EXPECT_TRUE(testsupport::waitUntil([&] { return form.isNull(); }, 2000)) << "it closes itself first";
        // The text is compared to the letter, including the space at the end of the action name.
        EXPECT_EQ(actionsSince(mark), QStringList{QStringLiteral("NeedUpdatForm::onUpdateClicked|NeedUpdatForm::m_pUpdate BtnClicked ")});
    }
}

TEST(UpdateForms, TheProgressShowsZeroPercentWhileItsTotalIsZero)
{
    std::unique_ptr<OnUpdatingForm> form(showForm(new OnUpdatingForm(false, nullptr, true)));
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    auto *bar = form->findChild<ProgressBar *>();
    EXPECT_EQ(labelWithText(form.get(), QStringLiteral("0%"))->text(), QStringLiteral("0%"));
    // Without a total the label stays at 0% instead of dividing by zero, while the bar already
    // keeps the raw value of 300.
    form->setProgress(300); // no total yet
    EXPECT_NE(labelWithText(form.get(), QStringLiteral("0%")), nullptr);
    EXPECT_EQ(bar->currentProgress(), 300);
    form->setTotal(1200);
    form->setProgress(300);
    // 300 of 1200 is 25%.
    EXPECT_NE(labelWithText(form.get(), QStringLiteral("25%")), nullptr);
    EXPECT_EQ(bar->totalProgress(), 1200);
    // 1199 of 1200 is 99.9%, and the label cuts the fraction off instead of rounding, so it does
    // not show 100% before the last byte is in.
    form->setProgress(1199);
    EXPECT_NE(labelWithText(form.get(), QStringLiteral("99%")), nullptr);
    form->setStatusText(QStringLiteral("updating files package is downloading..."));
    EXPECT_NE(labelWithText(form.get(), QStringLiteral("updating files package is downloading...")), nullptr);

    // The close button of the progress only emits closeBtnClicked. The form must stay visible,
    // since a download is still running behind it and the answer may be to go on.
    QSignalSpy asked(form.get(), &OnUpdatingForm::closeBtnClicked);
    click(closeButton(form.get()));
    EXPECT_EQ(asked.count(), 1);
    EXPECT_TRUE(form->isVisible()); // the mediator asks first
}

TEST(UpdateForms, TheFinishedAndFailedFormsButtons)
{
    // Held by QPointer, not by a unique_ptr, because this form deletes itself when closed.
    QPointer<UpdatFinishForm> finished = showForm(new UpdatFinishForm(true, nullptr));
    QSignalSpy opens(finished.data(), &UpdatFinishForm::oPenAppAfterUpdateSuccess);
    QSignalSpy finishedClosed(finished.data(), &PopupDialog::sendClose);
    qint64 mark = reportlog::mark();
    click(button(finished, QStringLiteral("open right now")));
    EXPECT_EQ(opens.count(), 1);
    EXPECT_EQ(actionsSince(mark), QStringList{QStringLiteral("UpdatFinishForm::onOpenClicked|UpdatFinishForm::pOpenBtn BtnClicked ")});
    // The close button is clicked after the open button, so the open click must leave the form in
    // place; it only emits its signal.
    click(closeButton(finished));
    EXPECT_EQ(finishedClosed.count(), 1);
    EXPECT_TRUE(testsupport::waitUntil([&] { return finished.isNull(); }, 2000));

    // This form survives its closing, so here the unique_ptr stays the owner to the end of the
    // test.
    std::unique_ptr<UpdatFailedForm> failed(showForm(new UpdatFailedForm(false, nullptr)));
    QSignalSpy manual(failed.get(), &UpdatFailedForm::manualUpdate);
    QSignalSpy failedClosed(failed.get(), &PopupDialog::sendClose);
    // A new mark, or the finished form's record from above would appear in the failure form's
    // list.
    mark = reportlog::mark();
    click(button(failed.get(), QStringLiteral("manual update")));
    EXPECT_EQ(manual.count(), 1);
    EXPECT_TRUE(failed->isVisible());
    EXPECT_EQ(actionsSince(mark),
              QStringList{QStringLiteral("UpdatFailedForm::onManualUpdateClicked|UpdatFailedForm::pManualUpdateBtn BtnClicked ")});
    click(closeButton(failed.get()));
    EXPECT_EQ(failedClosed.count(), 1);
    EXPECT_FALSE(failed->isVisible()); // hidden, kept for the next failure

    std::unique_ptr<DontNeedUpdatForm> latest(showForm(new DontNeedUpdatForm(QStringLiteral("1.0.0.1"), true, nullptr)));
    // The attribute that deletes on close stays on here, so the unique_ptr has to give the form up
    // before the click; otherwise it would be deleted twice.
    QPointer<DontNeedUpdatForm> watched = latest.release();
    click(button(watched, QStringLiteral("close")));
    EXPECT_TRUE(testsupport::waitUntil([&] { return watched.isNull(); }, 2000));
}

// The forms as a teacher meets them, in English and in Chinese, on one sheet each.
TEST(UpdateForms, Pictures)
{
    for (const char *language : {"en_US", "zh_CN"}) {
        SCOPED_TRACE(language);
        // Installed before any form is built, so that the constructors already find the language's
        // texts. Both translations live for one round of the loop, which keeps the languages
        // apart.
        gallery::Translation translation(QStringLiteral("tavora_") + QLatin1String(language));
        ASSERT_TRUE(translation.loaded());
        gallery::Translation common(QStringLiteral("corekit_") + QLatin1String(language));
        gallery::Sheet sheet(QStringLiteral("The update's forms (%1)").arg(QLatin1String(language)), 1700);
        // Takes over the form it is given, shows it, saves its picture under a name with the
        // language in it and adds the same picture to the sheet. The form is destroyed on return,
        // so everything it should show has to be set before the call.
        const auto take = [&](const QString &caption, const QString &name, UpdateBaseForm *form) {
            form->setAttribute(Qt::WA_DeleteOnClose, false);
            std::unique_ptr<UpdateBaseForm> owned(showForm(form));
            const QPixmap picture = gallery::cropToInk(owned->grab());
            gallery::save(QStringLiteral("tavora-update-%1-%2").arg(name, QLatin1String(language)), picture);
            sheet.add(caption, picture);
        };
        auto *optional = new NeedUpdatForm(true, false, QStringLiteral("1.0.0.1"), nullptr);
        optional->setVersionName(QStringLiteral("1.0.0.2"));
        // The description is the service's text and goes through no translation. The Chinese line
        // is therefore on both sheets and shows how mixed scripts are drawn.
        optional->setDescription(QString::fromUtf8(u8"Pages turn faster in large courseware.\n"
                                                   u8"The whiteboard keeps its strokes after a reconnection.\n"
                                                   u8"课件翻页更快，白板在重连后保留笔迹。"));
        take(QStringLiteral("an optional update"), QStringLiteral("offer"), optional);
        auto *forced = new NeedUpdatForm(false, true, QStringLiteral("1.0.0.1"), nullptr);
        forced->setVersionName(QStringLiteral("2.0.0.0"));
        forced->setDescription(QStringLiteral("This version is needed for the new class types."));
        take(QStringLiteral("a forced download (whole package)"), QStringLiteral("forced"), forced);
        auto *progress = new OnUpdatingForm(true, nullptr, true);
        progress->setTotal(2048000);
        // 1290240 of 2048000 is exactly 63%, a bar clearly between empty and full.
        progress->setProgress(1290240);
        // The form shows a status text as it is given, so the translation is looked up here, in
        // the context "UpdateDownload".
        progress->setStatusText(QCoreApplication::translate("UpdateDownload", "updating files package is downloading..."));
        take(QStringLiteral("the progress"), QStringLiteral("progress"), progress);
        take(QStringLiteral("finished"), QStringLiteral("finished"), new UpdatFinishForm(true, nullptr));
        take(QStringLiteral("failed"), QStringLiteral("failed"), new UpdatFailedForm(true, nullptr));
        take(QStringLiteral("up to date"), QStringLiteral("latest"), new DontNeedUpdatForm(QStringLiteral("1.0.0.1"), true, nullptr));
        // Only the saving is checked: an empty result means the sheet was not written. The
        // pictures are for people to look at and are not compared with anything.
        EXPECT_FALSE(gallery::save(QStringLiteral("tavora-update-forms-%1").arg(QLatin1String(language)), sheet.finish()).isEmpty());
    }
}
