/*
 * Places a frameless QLineEdit on a background picture and forwards the common edit functions to
 * it. The final sizes are set in paintEvent(), because the picture is loaded there; until then the
 * size from the constructor applies. Without a picture that size stays.
 */
#include <common/kxlineedit.h>

#include <QFont>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

KXLineEdit::KXLineEdit(const QString &backgroundPicture, QWidget *parent, const QColor &textColor, int pixelSize,
                       const QPoint &editPosition)
    : QWidget(parent)
    , m_pEdit(new QLineEdit(this))
    , m_strBackgroundPicture(backgroundPicture)
{
    resize(280, 40);
    setMinimumSize(280, 40);

    QPalette palette = m_pEdit->palette();
    palette.setColor(QPalette::Text, textColor);
    m_pEdit->setPalette(palette);
    m_pEdit->setContextMenuPolicy(Qt::NoContextMenu);
    QFont font = m_pEdit->font();
    font.setPixelSize(pixelSize);
    m_pEdit->setFont(font);
    m_pEdit->setFrame(false);
    m_pEdit->move(editPosition);
    m_pEdit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Focus given to this widget goes to the inner edit, so callers can call setFocus() here.
    setFocusProxy(m_pEdit);
    connect(m_pEdit, &QLineEdit::returnPressed, this, &KXLineEdit::returnPressed);
}

void KXLineEdit::setText(const QString &text)
{
    m_pEdit->setText(text);
}

QString KXLineEdit::text() const
{
    return m_pEdit->text();
}

void KXLineEdit::setPlaceholderText(const QString &text)
{
    m_pEdit->setPlaceholderText(text);
}

void KXLineEdit::setValidator(const QValidator *validator)
{
    // The edit does not take ownership, so the caller keeps the validator alive while it is in
    // use.
    m_pEdit->setValidator(validator);
}

void KXLineEdit::setEchoMode(QLineEdit::EchoMode mode)
{
    m_pEdit->setEchoMode(mode);
}

void KXLineEdit::setAttribute(Qt::WidgetAttribute attribute, bool on)
{
    // Attributes are meant for the inner edit. QWidget::setAttribute is not virtual, so a call
    // through a QWidget pointer reaches the outer widget instead.
    m_pEdit->setAttribute(attribute, on);
}

void KXLineEdit::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    if (m_strBackgroundPicture.isEmpty())
        return;
    const QPixmap picture(m_strBackgroundPicture);
    // A picture of 300 x 40 gives a widget of 310 x 40 and an edit of 265 x 36, which leaves part
    // of the picture uncovered on the right.
    resize(picture.width() + 10, picture.height());
    m_pEdit->resize(picture.width() - 35, picture.height() - 4);
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture);
}
