// The board's text box.
#include <whiteboard/texttool.h>

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextOption>
#include <QToolButton>
#include <QVBoxLayout>

TextTool::TextTool()
    : QWidget(nullptr)
{
    m_pTextBox = new QWidget(this);
    m_pTextBox->setObjectName(QStringLiteral("textBox"));
    m_pTextBox->setAttribute(Qt::WA_StyledBackground, true);
    m_pTextBox->setStyleSheet(QStringLiteral("#textBox { border: 1px dashed #5b8db8; background: transparent; }"));

    m_pCancelBtn = new QToolButton(m_pTextBox);
    m_pCancelBtn->setIcon(QIcon(QStringLiteral(":/res/ppt/text/cancel.png")));
    m_pCancelBtn->setStyleSheet(QStringLiteral("border: none;"));
    m_pCancelBtn->setCursor(Qt::ArrowCursor);

    m_pEdit = new QPlainTextEdit(m_pTextBox);
    m_pEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pEdit->setWordWrapMode(QTextOption::WrapAnywhere);
    m_pEdit->setFrameShape(QFrame::NoFrame);
    m_pEdit->viewport()->setAutoFillBackground(false);
    m_pEdit->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));

    auto *handleRow = new QHBoxLayout;
    handleRow->setSpacing(1);
    handleRow->setContentsMargins(0, 0, 0, 0);
    handleRow->addWidget(m_pCancelBtn);
    handleRow->addStretch();

    auto *column = new QVBoxLayout(m_pTextBox);
    column->setSpacing(1);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(handleRow);
    column->addWidget(m_pEdit);

    setContentsMargins(0, 0, 0, 0);
    m_pTextBox->setContentsMargins(0, 0, 0, 0);
    m_pEdit->setContentsMargins(0, 0, 0, 0);
    setMouseTracking(true);
    m_pTextBox->setMouseTracking(true);
    m_pEdit->setMouseTracking(true);
    m_pEdit->viewport()->setMouseTracking(true);

    connect(m_pCancelBtn, &QToolButton::pressed, this, &TextTool::sig_cancle);
}

TextTool::~TextTool() = default;

void TextTool::beginEdit(QPoint pos, QFont font, QColor color, QSize area)
{
    m_pTextBox->move(pos);
    m_pTextBox->resize(qMin(450, qMax(area.width() - pos.x(), 100)), 100);
    m_pEdit->setFocus();
    m_pEdit->clear();
    QPalette palette = m_pEdit->palette();
    palette.setColor(QPalette::Text, color);
    m_pEdit->setPalette(palette);
    m_pEdit->setFont(font);
}

QString TextTool::text() const
{
    return m_pEdit->toPlainText();
}

void TextTool::setText(const QString &text)
{
    m_pEdit->setPlainText(text);
}

QRect TextTool::textRect() const
{
    const QRect editor = m_pEdit->rect();
    return QRect(m_pEdit->mapTo(this, editor.topLeft()), m_pEdit->mapTo(this, editor.bottomRight()));
}

void TextTool::mousePressEvent(QMouseEvent *event)
{
    // A press on the box's own empty parts comes up here too: only one outside it finishes.
    if (!m_pTextBox->geometry().contains(event->pos()))
        emit sig_finish(m_pEdit->font(), m_pEdit->palette().color(QPalette::Text));
    event->accept();
}
