// Renders every painted base to a PNG for a person to look at: build/tests/gallery/*.png
// (or the folder in TAVORA_GALLERY_DIR). The pictures are composed over a grey backdrop so that
// the popups' transparent parts show.
#include <corekit/buttonicon.h>
#include <corekit/clickablelabel.h>
#include <corekit/kxconfirmdialog.h>
#include <corekit/kxlinedelegate.h>
#include <corekit/kxmaskingctrl.h>
#include <corekit/kxutil.h>
#include <corekit/popupdialog.h>
#include <corekit/popuplistdialog.h>
#include <corekit/progressbar.h>
#include <corekit/smallpopbaseform.h>

#include "widgetsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QStandardItemModel>
#include <QTableView>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Also the reference for the emptiness check in save: a picture that leaves every pixel at this
// exact colour fails.
const QColor Backdrop(0x6b, 0x7b, 0x8c);

// Tests hand a finished pixmap to save, or a widget to saveWidget, which grabs it and passes the
// result on to save. The automatic check is only that something was drawn; how it looks is left to
// the person viewing the files.
class Gallery : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite. The folder is static because GoogleTest
    // creates a new fixture object for each test.
    static void SetUpTestSuite()
    {
        folder = qEnvironmentVariable("TAVORA_GALLERY_DIR", QDir::current().filePath(QStringLiteral("gallery")));
        QDir().mkpath(folder);
    }
    // The masking controller is reached through a static accessor and can outlive the test that
    // used it, so it is removed after each test and the next one starts without it.
    void TearDown() override { KXMaskingCtrl::deleteInstance(); }

    // Saves the picture over the backdrop and checks that it holds more than the backdrop.
    void save(const QString &name, const QPixmap &picture)
    {
        // This format has no alpha channel, so transparent parts of the picture end up as the
        // backdrop and half transparent ones as a blend with it.
        QImage out(picture.size(), QImage::Format_RGB32);
        out.fill(Backdrop);
        {
            // The inner block ends the painter before the image is saved and read.
            QPainter painter(&out);
            painter.drawPixmap(0, 0, picture);
        }
        const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
        // A failed ASSERT leaves only this function; the calling test goes on and tries its
        // remaining pictures.
        ASSERT_TRUE(out.save(path, "PNG")) << qPrintable(path);
        EXPECT_TRUE(widgetsupport::inkBox(out, [](QColor c) { return c != Backdrop; }).isValid()) << qPrintable(name);
    }
    // Shows the widget, runs the event loop for about 50 ms, grabs it and hides it again, so that
    // it does not stay open during the next picture. The widget remains the caller's.
    void saveWidget(const QString &name, QWidget *widget)
    {
        widget->show();
        // Let layouts and scroll bars settle as they would on screen.
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 50)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        save(name, widget->grab());
        widget->hide();
    }

    static QString folder;
    // Members are destroyed after the test body has ended, so dialogs that are locals of a test go
    // first and detach themselves from this parent, which then has no stack object left to delete.
    QWidget parent;
};

QString Gallery::folder;

} // namespace

TEST_F(Gallery, Popups)
{
    auto *content = new QLabel(QStringLiteral("content area (533 x 249)"));
    content->setAlignment(Qt::AlignCenter);
    // A light fill makes the edges of the content area visible, to be compared with the size
    // written in the label.
    content->setStyleSheet(QStringLiteral("background:#eef6f7;color:#64686d;"));
    PopupDialog normal(true, false, content, &parent);
    normal.setTitle(QStringLiteral("Class settings"));
    saveWidget(QStringLiteral("popup_dialog"), &normal);

    // The large form's constructor area (90, 65) reaches into the title band and under the close
    // button, which a light content then hides: a large popup with a close button takes its
    // content through setContentWidget, below the band.
    auto *bigContent = new QLabel(QStringLiteral("content area (590 x 385)"));
    bigContent->setAlignment(Qt::AlignCenter);
    bigContent->setStyleSheet(QStringLiteral("background:#eef6f7;color:#64686d;"));
    PopupDialog big(true, true, nullptr, &parent);
    big.setContentWidget(bigContent);
    big.setTitle(QStringLiteral("Upload recordings"));
    saveWidget(QStringLiteral("popup_dialog_big"), &big);

    SmallPopBaseForm form(&parent, true, false, false, false);
    form.setTitle(QStringLiteral("Small form"));
    saveWidget(QStringLiteral("small_pop_base_form"), &form);
}

TEST_F(Gallery, ConfirmBoxes)
{
    // The name doubles as the file name, so it must be unique within the gallery or a later
    // picture overwrites an earlier one.
    struct Case
    {
        const char *name;
        KXConfirmDialog::ButtonType type;
        bool close;
        QString content;
    };
    // One row for each of four button types. Only the cancel row goes without the close button.
    // The last text is given as UTF-8 bytes, so it needs fromUtf8 and does not depend on the
    // encoding of the source file.
    const Case cases[] = {
        {"confirm_ok_cancel", KXConfirmDialog::OkCancelButton, true, QStringLiteral("Are you sure to leave room?")},
        {"confirm_ok", KXConfirmDialog::OkButton, true,
         QStringLiteral("The class is over. The recording will be uploaded in the background.")},
        {"confirm_cancel", KXConfirmDialog::CancelButton, false, QStringLiteral("Connecting to the server...")},
        {"confirm_no_button", KXConfirmDialog::NoButton, true,
         QString::fromUtf8("\xe7\xbd\x91\xe7\xbb\x9c\xe5\xb7\xb2\xe6\x96\xad\xe5\xbc\x80\xef\xbc\x8c"
                           "\xe6\xad\xa3\xe5\x9c\xa8\xe9\x87\x8d\xe8\xbf\x9e")},
    };
    for (const Case &c : cases) {
        // Each dialog lives for one round of the loop and is gone before the next is built.
        KXConfirmDialog dialog(&parent, QStringLiteral("Tips"), c.content, c.type, false,
                               KXConfirmDialog::tr("confirm"), KXConfirmDialog::tr("cancel"), c.close, nullptr);
        saveWidget(QString::fromLatin1(c.name), &dialog);
    }

    // The second line goes where the caller puts it; here below a one-line message, whose centre
    // lies at y 155.
    KXConfirmDialog::Content2Font line{QStringLiteral("All files in this folder will be deleted with it"),
                                       QColor(QStringLiteral("#BDC1C2")), 10, QPoint(124, 168)};
    // The second line is passed by address; it is declared before the dialog and so outlives it.
    KXConfirmDialog withLine(&parent, QStringLiteral("Tips"), QStringLiteral("Delete the folder?"),
                             KXConfirmDialog::OkCancelButton, false, QStringLiteral("delete"),
                             QStringLiteral("cancel"), true, &line);
    saveWidget(QStringLiteral("confirm_second_line"), &withLine);
}

TEST_F(Gallery, ButtonsAndIcons)
{
    // The yellow and blue buttons in their three states, the normal one selected and disabled.
    QPixmap strip(3 * 130 + 10, 2 * 60 + 10);
    // A new pixmap has undefined contents, so it must be filled before painting. The strip is 400
    // x 130: cells step by 130 x 60 and hold icons of 120 x 50, so the last one ends at (390, 120)
    // and a margin of 10 remains.
    strip.fill(Qt::transparent);
    {
        QPainter painter(&strip);
        const char *colours[] = {"yellow", "blue"};
        const char *states[] = {"normal", "hover", "press"};
        for (int row = 0; row < 2; ++row) {
            for (int col = 0; col < 3; ++col) {
                // Row 0 and column 1, for example, give ":/res/small_pop_yellow_btn_hover.png".
                const QString path = QStringLiteral(":/res/small_pop_%1_btn_%2.png")
                                         .arg(QLatin1String(colours[row]), QLatin1String(states[col]));
                // The caller owns the icon returned by makeIcon. Its pixels are drawn into the
                // strip at once, so it can be freed at the end of each round.
                std::unique_ptr<ButtonIcon> icon(ButtonIcon::makeIcon(
                    path, 120, 50, QPoint(0, 0), QLatin1String(states[col]), QPoint(0, 0), 10, 120, 40,
                    row == 0 ? QColor(207, 114, 20) : QColor(14, 135, 125), true, false));
                painter.drawPixmap(10 + col * 130, 10 + row * 60, *icon);
            }
        }
    }
    save(QStringLiteral("button_states"), strip);

    // The three icons stand side by side at x 10, 140 and 310 from y 10. The stretched picture
    // goes below the first two, which end at y 50, and the tall vertical one ends at y 120.
    QPixmap icons(420, 130);
    icons.fill(Qt::transparent);
    {
        QPainter painter(&icons);
        ButtonIcon underlined(120, 40);
        underlined.setBackgroundColor(QColor(QStringLiteral("#25475c")));
        underlined.setText(QStringLiteral("Chat"), QPoint(0, 0), 11, 120, 36, Qt::white, true, false);
        // Setting the underline paints the icon, so no separate paint() follows as it does for the
        // next two. The line runs from x 40 to 79, centred in the width of 120.
        underlined.setUnderLine(QPoint(40, 34), 40, 3, QColor(QStringLiteral("#D26B00")));
        painter.drawPixmap(10, 10, underlined);

        ButtonIcon elided(160, 40);
        elided.setBoundary(QColor(QStringLiteral("#9099a2")));
        // Eliding keeps 20 pixels of the box free, so the text is shortened to 140 of the 160
        // pixels.
        elided.setText(QStringLiteral("A courseware name far too long for its box"), QPoint(0, 0), 10, 160, 40,
                       QColor(QStringLiteral("#64686d")), true, true);
        elided.paint();
        painter.drawPixmap(140, 10, elided);

        ButtonIcon vertical(40, 110);
        vertical.setBackgroundColor(QColor(QStringLiteral("#008076")));
        // The literal is split before the A because A is a hexadecimal digit and would otherwise
        // be read as part of the escape in front of it.
        vertical.setText(QString::fromUtf8("\xe8\xaf\xbe\xe4\xbb\xb6" "A"), QPoint(8, 0), 12, 30, 110, Qt::white, false,
                         false);
        vertical.setTextAlignVertical(true, 4, 20);
        vertical.paint();
        painter.drawPixmap(310, 10, vertical);

        std::unique_ptr<QPixmap> stretched(
            kxutil::NinePatch(QStringLiteral(":/res/small_pop_blue_btn_normal.png"), 24, 20, 280, 50));
        painter.drawPixmap(10, 70, *stretched);
    }
    save(QStringLiteral("button_icons_and_nine_patch"), icons);

    QWidget holder;
    holder.resize(130, 60);
    // The label is a child of the holder, so grabbing the holder includes it and destroying the
    // holder deletes it.
    auto *label = new ClickableLabel(&holder, false);
    ClickableLabel::IconPaths paths;
    paths.normal = QStringLiteral(":/res/small_pop_yellow_btn_normal.png");
    label->setTextIconsAndBackGround(paths, ClickableLabel::IconInfo{0, 0, 120, 50},
                                     ClickableLabel::TextInfo{QStringLiteral("confirm"), QPoint(0, 0), 10, 120, 40,
                                                              QColor(207, 114, 20)},
                                     QString(), nullptr, Qt::AlignHCenter);
    // Centres the 120 x 50 label in the 130 x 60 holder, leaving 5 pixels on each side.
    label->move(5, 5);
    saveWidget(QStringLiteral("clickable_label"), &holder);
}

TEST_F(Gallery, BarsListsAndMask)
{
    QWidget bars;
    bars.resize(240, 90);
    // The bars are 14 high and start at y 15, 40 and 65, so the last ends within the 90 pixel
    // window. They show 0, 50 and 100 of 100: empty, half and full.
    for (int i = 0; i < 3; ++i) {
        auto *background = new QPixmap(200, 14);
        background->fill(QColor(QStringLiteral("#d5e4e8")));
        auto *foreground = new QPixmap(8, 14);
        // The strip is 8 wide, and its last two columns are painted in the background colour
        // below, so that copies placed side by side look like separate blocks of 6 pixels.
        foreground->fill(QColor(QStringLiteral("#1a9e93")));
        {
            QPainter painter(foreground);
            painter.fillRect(6, 0, 2, 14, QColor(QStringLiteral("#d5e4e8")));
        }
        auto *bar = new ProgressBar(background, foreground, &bars);
        bar->move(20, 15 + i * 25);
        bar->setProgress(i * 50, 100);
    }
    saveWidget(QStringLiteral("progress_bars"), &bars);

    // The text holds three messages separated by line breaks.
    PopupListDialog list(nullptr, QStringLiteral("page 3: the image could not be loaded\npage 7: the page is empty\n"
                                                 "page 12: the video is not supported"));
    saveWidget(QStringLiteral("popup_list_dialog"), &list);

    // The model owns the items set into it. It is declared before the table, so it is destroyed
    // after the view that reads it.
    QStandardItemModel model(4, 3);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col)
            model.setItem(row, col, new QStandardItem(QStringLiteral("cell %1.%2").arg(row).arg(col)));
    QTableView table;
    table.setModel(&model);
    // With the grid off the table draws no lines between the cells, so lines in the picture come
    // from the delegate.
    table.setShowGrid(false);
    table.verticalHeader()->hide();
    table.resize(380, 170);
    // setItemDelegate does not take ownership. The delegate is declared after the table and is
    // destroyed first, which also removes it from its parent, so the table never deletes a stack
    // object.
    KXLineDelegate delegate(&table);
    table.setItemDelegate(&delegate);
    saveWidget(QStringLiteral("line_delegate"), &table);

    // The mask over a window, with a masked popup on top.
    QWidget window;
    window.resize(1000, 640);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(QStringLiteral("#f3f7f8")));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    auto *board = new QLabel(QStringLiteral("courseware"), &window);
    board->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    board->setStyleSheet(QStringLiteral("background:#ffffff;color:#25475c;font-size:40px;padding:20px;"));
    board->setGeometry(40, 40, 920, 560);
    window.show();
    KXConfirmDialog dialog(&window, QStringLiteral("Tips"), QStringLiteral("Are you sure to end the class?"),
                           KXConfirmDialog::OkCancelButton, false, QStringLiteral("confirm"),
                           QStringLiteral("cancel"), true, nullptr);
    // The mask must be up before the window is grabbed, or the picture would show the window
    // without it.
    KXMaskingCtrl::getInstance(&window)->showMasking(&dialog);
    QPixmap composed = window.grab();
    dialog.show(false);
    {
        QPainter painter(&composed);
        // The dialog is grabbed separately and painted over the masked window, centred: a width of
        // 400 would start at x 300. The numbers 1000 and 640 repeat the window size set above and
        // must change with it.
        painter.drawPixmap((1000 - dialog.width()) / 2, (640 - dialog.height()) / 2, dialog.grab());
    }
    save(QStringLiteral("mask_over_window"), composed);
    // The mask is taken down while dialog and window still exist. Both are locals that are
    // destroyed at the end of this body, before TearDown deletes the controller.
    KXMaskingCtrl::getInstance(nullptr)->hideMasking(&dialog);
}
