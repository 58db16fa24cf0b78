// The board's text box.
#include <whiteboard/texttool.h>

#include <corekit/clickablelabel.h>

#include <QCursor>
#include <QDebug>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextOption>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Side of the square scale handle, and also how far inScaleCorner reaches into the box from its
// bottom-right corner.
const int ScaleHandleSize = 20;
// Smallest width and height a scaling drag can give the box, and the height beginEdit starts it
// with.
const int MinimumBox = 100;
// Room the handle row and the editor's frame take beside the text's own height.
const int HeightBesideText = 70;

} // namespace

// The widget itself is the ground on which one child, the text box, is moved and scaled. The box's
// layout holds the handle row above the editor; the scale handle stays out of the layout and is
// placed by hand.
TextTool::TextTool()
    : QWidget(nullptr)
{
    m_pTextBox = new QWidget(this);
    m_pTextBox->setObjectName(QStringLiteral("textBox"));
    m_pTextBox->setAttribute(Qt::WA_StyledBackground, true);
    // The id selector keeps the dashed border off the box's children, which a bare declaration
    // would reach as well.
    m_pTextBox->setStyleSheet(QStringLiteral("#textBox { border: 1px dashed #5b8db8; background: transparent; }"));

    m_pMoveBtn = new ClickableLabel(m_pTextBox);
    m_pMoveBtn->setObjectName(QStringLiteral("moveHandle"));
    m_pMoveBtn->setIcons(QStringLiteral(":/res/ppt/text/move.png"), QString(), QString(), QString(), QString(),
                         QString(), QString());
    m_pMoveBtn->setStyleSheet(QStringLiteral("border: none;"));
    m_pMoveBtn->setCursor(Qt::SizeAllCursor);

    m_pCancelBtn = new QToolButton(m_pTextBox);
    m_pCancelBtn->setIcon(QIcon(QStringLiteral(":/res/ppt/text/cancel.png")));
    m_pCancelBtn->setStyleSheet(QStringLiteral("border: none;"));
    m_pCancelBtn->setCursor(Qt::ArrowCursor);

    m_pEdit = new QPlainTextEdit(m_pTextBox);
    m_pEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Same wrapping as the Qt::TextWrapAnywhere that fitHeightToText measures with; the two have
    // to change together or the fitted height no longer matches the lines shown.
    m_pEdit->setWordWrapMode(QTextOption::WrapAnywhere);
    m_pEdit->setFrameShape(QFrame::NoFrame);
    m_pEdit->viewport()->setAutoFillBackground(false);
    m_pEdit->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));

    auto *handleRow = new QHBoxLayout;
    handleRow->setSpacing(1);
    handleRow->setContentsMargins(0, 0, 0, 0);
    handleRow->addWidget(m_pMoveBtn);
    handleRow->addWidget(m_pCancelBtn);
    handleRow->addStretch();

    auto *column = new QVBoxLayout(m_pTextBox);
    column->setSpacing(1);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(handleRow);
    column->addWidget(m_pEdit);

    m_pScaleBtn = new ClickableLabel(m_pTextBox);
    m_pScaleBtn->setObjectName(QStringLiteral("scaleHandle"));
    m_pScaleBtn->setStyleSheet(QStringLiteral("background:transparent"));
    m_pScaleBtn->setFixedSize(ScaleHandleSize, ScaleHandleSize);

    setContentsMargins(0, 0, 0, 0);
    m_pTextBox->setContentsMargins(0, 0, 0, 0);
    m_pEdit->setContentsMargins(0, 0, 0, 0);
    // Tracking delivers moves while no button is held, which mouseMoveEvent needs to switch the
    // cursor over the scale corner. It is a per-widget setting, so the children need it too.
    setMouseTracking(true);
    m_pTextBox->setMouseTracking(true);
    m_pEdit->setMouseTracking(true);
    m_pEdit->viewport()->setMouseTracking(true);

    // The handles' press and release slots just set and clear flags; mouseMoveEvent does the
    // moving and scaling while a flag is set.
    connect(m_pMoveBtn, &ClickableLabel::pressed, this, &TextTool::slot_startMove);
    connect(m_pMoveBtn, &ClickableLabel::released, this, &TextTool::slot_endMove);
    connect(m_pCancelBtn, &QToolButton::pressed, this, &TextTool::sig_cancle);
    connect(m_pEdit, &QPlainTextEdit::textChanged, this, &TextTool::fitHeightToText);
    connect(m_pScaleBtn, &ClickableLabel::pressed, this, &TextTool::slot_changeBScale);
    connect(m_pScaleBtn, &ClickableLabel::released, this, &TextTool::slot_releaseBScale);
    connect(m_pScaleBtn, &ClickableLabel::enter, this, &TextTool::slot_changeSizeCursor);
    connect(m_pScaleBtn, &ClickableLabel::leaved, this, &TextTool::slot_changeArrowCursor);
    placeScaleHandle();
}

TextTool::~TextTool() = default;

// The width is what remains to the right of pos, kept between 100 and 450. In an area 1000 wide, x
// = 300 leaves 700 and gives 450, x = 700 gives 300, and x = 950 leaves 50 and gives 100, which
// reaches past the area's edge.
void TextTool::beginEdit(QPoint pos, QFont font, QColor color, QSize area)
{
    m_pTextBox->move(pos);
    // The box's size may have been fixed by sizing or by the last text's height.
    m_pTextBox->setMinimumSize(0, 0);
    m_pTextBox->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    m_pTextBox->resize(qMin(450, qMax(area.width() - pos.x(), MinimumBox)), MinimumBox);
    m_pEdit->setFocus();
    // Font and colour first: the height fit of the cleared text measures with the new font.
    QPalette palette = m_pEdit->palette();
    palette.setColor(QPalette::Text, color);
    m_pEdit->setPalette(palette);
    m_pEdit->setFont(font);
    // Blocks the editor's textChanged until the method returns, so clearing does not run
    // fitHeightToText and the box keeps the starting height of 100.
    const QSignalBlocker quiet(m_pEdit);
    m_pEdit->clear();
    placeScaleHandle();
}

QString TextTool::text() const
{
    return m_pEdit->toPlainText();
}

// The change signal of the editor runs fitHeightToText, so the box takes the height of the new
// text.
void TextTool::setText(const QString &text)
{
    m_pEdit->setPlainText(text);
}

// Maps the editor's corners through the box into this widget's coordinates. QRect corners are
// inclusive, so the size survives: an editor of 100 x 50 at (10, 20) gives (10, 20) to (109, 69).
QRect TextTool::textRect() const
{
    const QRect editor = m_pEdit->rect();
    return QRect(m_pEdit->mapTo(this, editor.topLeft()), m_pEdit->mapTo(this, editor.bottomRight()));
}

void TextTool::slot_startMove()
{
    qDebug() << "TextTool::slot_startMove";
    // Moves still arrive without tracking while a button is held; slot_endMove or
    // mouseReleaseEvent turns it on again.
    setMouseTracking(false);
    m_lastPoint = mapFromGlobal(QCursor::pos());
    m_moving = true;
}

void TextTool::slot_endMove()
{
    qDebug() << "TextTool::slot_endMove";
    setMouseTracking(true);
    m_lastPoint = mapFromGlobal(QCursor::pos());
    m_moving = false;
}

void TextTool::slot_changeBScale()
{
    qDebug() << "TextTool::slot_changeBScale";
    m_scaling = true;
}

void TextTool::slot_releaseBScale()
{
    qDebug() << "TextTool::slot_releaseBScale";
    m_scaling = false;
}

void TextTool::slot_changeSizeCursor()
{
    qDebug() << "TextTool::slot_changeSizeCursor";
    setCursor(Qt::SizeFDiagCursor);
}

void TextTool::slot_changeArrowCursor()
{
    qDebug() << "TextTool::slot_changeArrowCursor";
    setCursor(Qt::ArrowCursor);
}

// Also stores the point in m_lastPoint. The area reaches 20 pixels into the box and 10 beyond it:
// for a box at (50, 40) of 200 x 100 it covers x from 231 to 259 and y from 120 to 149.
bool TextTool::inScaleCorner(QPoint point)
{
    m_lastPoint = point;
    const QRect box = m_pTextBox->geometry();
    const int right = box.x() + box.width(), bottom = box.y() + box.height();
    return right - ScaleHandleSize < point.x() && point.x() < right + 10 && bottom - ScaleHandleSize <= point.y()
        && point.y() < bottom + 10;
}

void TextTool::mousePressEvent(QMouseEvent *event)
{
    // Presses on the box's children stay there; one on the box's own empty parts comes up here
    // and is outside no corner, so it finishes as any press outside.
    m_scaling = inScaleCorner(event->pos());
    // The signal carries the font and colour but not the text, which stays in the editor and is
    // available from text().
    if (!m_scaling)
        emit sig_finish(m_pEdit->font(), m_pEdit->palette().color(QPalette::Text));
    event->accept();
}

void TextTool::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint point = event->pos();
    // The corner test stands first so that it runs on each move and keeps m_lastPoint current. The
    // flag keeps the sizing cursor when a drag leaves the corner.
    setCursor(inScaleCorner(point) || m_scaling ? Qt::SizeFDiagCursor : Qt::ArrowCursor);
    if (m_moving)
        m_pTextBox->move(point);
    if (m_scaling) {
        const QPoint origin = m_pTextBox->pos();
        // With the box at (50, 40) and a move handle 24 high, a pointer at (230, 264) gives dx =
        // 80 and dy = 100, so a size of 180 x 200. A pointer further left or up than the minimum
        // gives 0 and leaves 100 x 100.
        const int dx = qMax(0, point.x() - (origin.x() + MinimumBox));
        const int dy = qMax(0, point.y() - (origin.y() + m_pMoveBtn->height() + MinimumBox));
        const QSize size(dx + MinimumBox, dy + MinimumBox);
        m_pEdit->setGeometry(QRect(QPoint(0, m_pMoveBtn->height()), size));
        // Fixes both dimensions; beginEdit has to lift these limits before it can resize the box
        // for the next text.
        m_pTextBox->setFixedSize(size);
        placeScaleHandle();
    }
    update();
    event->accept();
}

// Ends a move or a scaling, whichever was running, and restores the tracking that slot_startMove
// turned off.
void TextTool::mouseReleaseEvent(QMouseEvent *event)
{
    setMouseTracking(true);
    placeScaleHandle();
    m_moving = false;
    m_scaling = false;
    event->accept();
}

void TextTool::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    const QRect box = m_pTextBox->geometry();
    // x + width and y + height are the first coordinates outside the box, so the corner mark is
    // centred just past its edge.
    const int right = box.x() + box.width(), bottom = box.y() + box.height();
    QPainter painter(this);
    painter.setPen(QPen(QColor(0x5b, 0x8d, 0xb8), 3));
    painter.drawLine(right - 10, bottom, right, bottom);
    painter.drawLine(right, bottom - 10, right, bottom);
}

// Needed after each change of the box's size, because no layout moves the handle. In a box of 200
// x 100 it goes to (180, 80), and raising it keeps the editor from covering it.
void TextTool::placeScaleHandle()
{
    m_pScaleBtn->setGeometry(m_pTextBox->width() - ScaleHandleSize, m_pTextBox->height() - ScaleHandleSize,
                             ScaleHandleSize, ScaleHandleSize);
    m_pScaleBtn->raise();
    update();
}

// Wraps the text at the box's current width and changes just the height. Text measuring 60 high
// gives a box of 130; text of 20 gives 90, as MinimumBox plays no part here.
void TextTool::fitHeightToText()
{
    const QFontMetrics metrics(m_pEdit->font());
    const QRect bounds = metrics.boundingRect(QRect(0, 0, m_pTextBox->width(), m_pTextBox->height()),
                                              Qt::TextWrapAnywhere, m_pEdit->toPlainText());
    m_pTextBox->setFixedHeight(bounds.height() + HeightBesideText);
    // The handle follows the corner it sits in.
    placeScaleHandle();
}
