/*
 * Puts a plain text edit on a stretched border picture and keeps its content within a length limit
 * and an optional pattern. Typed text and text from setPlainText() both arrive in onTextChanged(),
 * which removes line feeds, converts the text, checks the pattern and then the limit. The result
 * is stored in m_strLastText, to which a rejected change returns.
 */
#include <common/cradiusborderplaintextedit.h>

#include <corekit/commonconstants.h>
#include <corekit/kxutil.h>
#include <corekit/systemutils.h>

#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextCursor>

namespace {

// The cursor's position in the text once the line feeds before it are gone.
int positionWithoutLineFeeds(const QString &raw, int position)
{
    // For "ab\ncd" and position 4, one line feed lies before the cursor, so the result is 3.
    return position - raw.left(position).count(QLatin1Char('\n'));
}

} // namespace

CRadiusBorderPlainTextEdit::CRadiusBorderPlainTextEdit(int width, int height, QWidget *parent)
    : QWidget(parent)
    , m_pEdit(new QPlainTextEdit(this))
{
    m_pEdit->setFrameShape(QFrame::NoFrame);
    m_pEdit->setStyleSheet(QStringLiteral("background-color:transparent"));
    m_pEdit->verticalScrollBar()->setStyleSheet(UiStyle::ThinScrollBarStyle);
    connect(m_pEdit, &QPlainTextEdit::textChanged, this, &CRadiusBorderPlainTextEdit::onTextChanged);
    applySize(width, height);
}

CRadiusBorderPlainTextEdit::~CRadiusBorderPlainTextEdit()
{
    delete m_pBackground;
}

void CRadiusBorderPlainTextEdit::applySize(int width, int height)
{
    setFixedSize(width, height);
    m_pEdit->setGeometry(2, 2, width - 4, height - 4);
    delete m_pBackground;
    m_pBackground = kxutil::NinePatch(QStringLiteral(":/res/chat/notice-input.png"), 40, 10, width, height);
}

void CRadiusBorderPlainTextEdit::setLimit(int limit)
{
    // Text already present is not shortened until its next change.
    m_nLimit = limit;
}

void CRadiusBorderPlainTextEdit::setPlaceholderText(const QString &text)
{
    if (m_pEdit)
        m_pEdit->setPlaceholderText(text);
}

void CRadiusBorderPlainTextEdit::setInputRegExp(const QRegExp &regExp)
{
    // The expression must match the whole text at each stage of typing, since exactMatch() does
    // not accept a mere beginning: \d{4} would reject the first digit.
    m_inputRegExp = regExp;
    m_bFilterEnabled = true;
}

void CRadiusBorderPlainTextEdit::clearInputRegExp()
{
    m_bFilterEnabled = false;
}

QString CRadiusBorderPlainTextEdit::toPlainText() const
{
    return m_pEdit ? m_pEdit->toPlainText() : QString();
}

void CRadiusBorderPlainTextEdit::setPlainText(const QString &text)
{
    m_pEdit->setPlainText(text);
}

void CRadiusBorderPlainTextEdit::setEditSize(const QSize &size)
{
    applySize(size.width(), size.height());
    update();
}

void CRadiusBorderPlainTextEdit::onTextChanged()
{
    const QString raw = m_pEdit->toPlainText();
    QString text = totalcommon::FullToHalf(QString(raw).remove(QLatin1Char('\n')));
    int cursor = positionWithoutLineFeeds(raw, m_pEdit->textCursor().position());
    if (m_bFilterEnabled && !m_inputRegExp.exactMatch(text)) {
        text = m_strLastText;
        cursor = text.size();
    }

    const int count = text.trimmed().size();
    QSignalBlocker quiet(m_pEdit); // the corrections below are no new input
    if (count > m_nLimit) {
        // The surplus is cut from just before the cursor, where new input ends. With a limit of 5,
        // "abXYcde" and the cursor at 4, two characters go from position 2, leaving "abcde" with
        // the cursor at 2. If there is too little text before the cursor, the cut is made at the
        // end.
        const int surplus = count - m_nLimit;
        int start = cursor - surplus;
        if (start < 0)
            start = qMax(0, text.size() - surplus);
        text.remove(start, surplus);
        m_pEdit->setPlainText(text);
        QTextCursor at = m_pEdit->textCursor();
        at.setPosition(qMin(start, text.size()));
        m_pEdit->setTextCursor(at);
    } else if (text != raw) {
        m_pEdit->setPlainText(text);
        // setPlainText() leaves the cursor at the start, where further typing would land in front
        // of the text.
        m_pEdit->moveCursor(QTextCursor::End);
    }
    m_strLastText = m_pEdit->toPlainText();
    // Still sent despite the blocker, which silences the inner edit and not this widget.
    emit sig_textEmpty(m_strLastText.trimmed().isEmpty());
}

void CRadiusBorderPlainTextEdit::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    if (m_pBackground)
        painter.drawPixmap(0, 0, *m_pBackground);
}

void CRadiusBorderPlainTextEdit::enterEvent(QEvent *event)
{
    setCursor(Qt::ArrowCursor);
    QWidget::enterEvent(event);
}
