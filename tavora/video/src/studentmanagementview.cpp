/*
 * Builds and paints the student window, a fixed card of 709 by 555 pixels on which everything is
 * placed by absolute coordinates. The constructor first makes the header, with the polling switch,
 * the period box and the column titles, and then the empty table below it. Rows, clicks and
 * polling work on the widgets made here, so both build steps must have run before any other method
 * is called. The header's x positions and the table's column widths have to be changed together,
 * since nothing links them in code.
 */
#include "studentmanagementview.h"

#include <common/kxcombobox.h>
#include <corekit/clickablelabel.h>
#include <corekit/datasingleton.h>

#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>

#include <cmath>

namespace {

const QString kPictures = QStringLiteral(":/res/video/studentmanagement/");

QLabel *textLabel(QWidget *parent, const QString &text, const QFont &font, const QColor &color, Qt::Alignment alignment,
                  const QRect &geometry)
{
    auto *label = new QLabel(text, parent);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    // The view's own style sheet has no selector, so its white background reaches the child
    // widgets too; the label overrides it here. The colour is repeated because a style sheet takes
    // precedence over the palette.
    label->setStyleSheet(QStringLiteral("background:transparent;color:rgb(%1,%2,%3);")
                             .arg(color.red())
                             .arg(color.green())
                             .arg(color.blue()));
    label->setAlignment(alignment);
    label->setGeometry(geometry);
    return label;
}

} // namespace

QFont StudentManagementView::pixelFont(int pixels)
{
    // Until the program names its family, the application's font.
    QFont font;
    const QString family = DataSingleton::Instance()->getDefaultFontFamily();
    if (!family.isEmpty())
        font.setFamily(family);
    // Sized in pixels, not points, so that the text keeps its proportion to the fixed pixel
    // layout.
    font.setPixelSize(pixels);
    return font;
}

StudentManagementView::StudentManagementView(QWidget *parent)
    : PopupDialog(false, false, nullptr, parent, false)
{
    setAttribute(Qt::WA_StyledBackground);
    setWindowFlags(Qt::FramelessWindowHint);
    // Leaves the area outside the rounded card see-through, which the shadow in paintEvent needs.
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(QStringLiteral("background-color:white;"));
    setFixedSize(709, 555);
    buildHeader();
    buildTable();
}

StudentManagementView::~StudentManagementView()
{
    // The timer has no parent, so it is not deleted with the view's children and must be deleted
    // here. The row lines are children, so clearing their list is enough.
    stopPollingTimer();
    m_pTable->clearContents();
    m_students.clear();
    m_rowLines.clear();
}

void StudentManagementView::buildHeader()
{
    const QColor titleInk(37, 71, 92);
    const QColor hintInk(100, 104, 109);
    auto *title = textLabel(this, tr("student management"), pixelFont(22), titleInk, Qt::AlignRight, QRect(40, 27, 360, 64));
    title->setFixedSize(360, 64);

    m_pPollingCheck = new ClickableLabel(this, true);
    m_pPollingCheck->setIcons(kPictures + QStringLiteral("video_polling_checkbox_normal.png"), QString(), QString(),
                              kPictures + QStringLiteral("video_polling_checkbox_check.png"), QString(), QString(),
                              QString());
    m_pPollingCheck->setGeometry(434, 35, 16, 16);
    m_pPollingCheck->setSelect(false);
    connect(m_pPollingCheck, &ClickableLabel::click, this, &StudentManagementView::onVideoPollingChecked);
    // QRect::right() is the last pixel inside, hence the + 1: the box ends at 449, so the text
    // starts at 453, after a gap of 3 pixels.
    textLabel(this, tr("start video polling"), pixelFont(14), hintInk, Qt::AlignLeft | Qt::AlignVCenter,
              QRect(m_pPollingCheck->geometry().right() + 1 + 3, 11, 100, 64));

    m_pPollingPeriod = new KXComboBox(this, Qt::AlignCenter, QRect(13, 0, 45, 28),
                                      kPictures + QStringLiteral("selectlist_bg.png"));
    // Centred in the same band as the labels beside it, 64 pixels high from y 11: a box 28 pixels
    // high would stand at (64 - 28) / 2 + 11 = 29.
    m_pPollingPeriod->move(524, (64 - m_pPollingPeriod->height()) / 2 + 11);
    connect(m_pPollingPeriod, &KXComboBox::select, this,
            [this](const QString &text, const QVariant &) { OnVideoPollingTimeSelect(text); });
    // The item text must stay a bare number of seconds, because the polling code reads the period
    // back from the text with toInt.
    for (int seconds : {30, 60, 120, 240})
        m_pPollingPeriod->addItem(QString::number(seconds), seconds);
    textLabel(this, tr("number of per second"), pixelFont(14), hintInk, Qt::AlignLeft | Qt::AlignVCenter,
              QRect(m_pPollingPeriod->geometry().right() + 1 + 3, 11, 50, 64));

    auto *line = new QWidget(this);
    line->setGeometry(10, 75, 689, 1);
    line->setStyleSheet(QStringLiteral("background-color:#00B0F2;"));

    drawCloseButton(kPictures + QStringLiteral("close_button.png"), 661, 32);

    const Qt::Alignment centred = Qt::AlignCenter;
    // Spans the first two table columns, 50 + 120 pixels from x 10, so the titles begin at 180 and
    // follow in steps of 85, the width of a button column.
    m_pCountLabel = textLabel(this, QString(), pixelFont(14), titleInk, centred, QRect(10, 76, 170, 40));
    updateStudentCount();
    const struct
    {
        int x;
        QString text;
    } titles[] = {{180, tr("handsup")}, {265, tr("microphone")},   {350, tr("camera")},
                  {435, tr("authorize")}, {520, tr("reward")}, {605, tr("stage up and down")}};
    for (const auto &column : titles)
        textLabel(this, column.text, pixelFont(14), titleInk, centred, QRect(column.x, 76, 85, 40));
}

void StudentManagementView::buildTable()
{
    m_pTable = new QTableWidget(this);
    m_pTable->setGeometry(10, 117, 689, 400);
    m_pTable->setColumnCount(9);
    m_pTable->setShowGrid(false);
    // A cut nickname stays on one line.
    m_pTable->setWordWrap(false);
    m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pTable->setFrameShape(QFrame::NoFrame);
    m_pTable->horizontalHeader()->setVisible(false);
    m_pTable->verticalHeader()->setVisible(false);
    m_pTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pTable->setFocusPolicy(Qt::NoFocus);
    // The hidden column carries the user id of the row, by which findTableRow finds a student. The
    // column count has to be set first, as a column that does not exist cannot be hidden.
    m_pTable->setColumnHidden(8, true);
    m_pTable->verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical{width:6px;background:transparent;margin:0px;border:none;}"
        "QScrollBar::handle:vertical{background:rgba(0,0,0,25%);border-radius:4px;min-height:20px;}"
        "QScrollBar::handle:vertical:hover{background:rgba(0,0,0,50%);border-radius:4px;min-height:20px;}"
        "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;border:none;}"
        "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:rgba(0,0,0,10%);}"));
}

void StudentManagementView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card(10, 10, width() - 20, height() - 20);
    QPainterPath path;
    path.addRoundedRect(card, 8, 8);
    painter.fillPath(path, Qt::white);
    // A soft shadow: outlines fading out towards the edge.
    for (int i = 0; i < 10; ++i) {
        // The first outline lies on the card's edge with alpha 165. The next ones move outwards by
        // a pixel each and fade quickly at first: 110 at i = 1, 55 at i = 4 and 0 at i = 9, one
        // pixel from the window's edge.
        const qreal inset = 10 - i;
        QColor ink(155, 155, 155);
        ink.setAlpha(int(165 - 55 * std::sqrt(double(i))));
        painter.setPen(ink);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 8, 8);
    }
}

// Raised after the base class has handled the press, so that a click brings the view above
// overlapping siblings.
void StudentManagementView::mousePressEvent(QMouseEvent *event)
{
    PopupDialog::mousePressEvent(event);
    raise();
}

void StudentManagementView::mouseReleaseEvent(QMouseEvent *event)
{
    PopupDialog::mouseReleaseEvent(event);
    raise();
}
