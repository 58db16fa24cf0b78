// The question bank's push/record pop-up.
#include <quizdock/quesbankpushrecordwidget.h>

#include <corekit/totalcommon.h>

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace {

const char *const ButtonStyle = "background-color:#FFFFFF;color:#2FD0F1;border: none;";

// The parent owns the button. Both share x 15 and size 45 by 18, so only y sets them apart.
QPushButton *makeButton(QWidget *parent, const QString &text, int y)
{
    auto *button = new QPushButton(text, parent);
    button->setFont(totalcommon::getFont(11, 50));
    button->setStyleSheet(QString::fromLatin1(ButtonStyle));
    button->setFixedSize(45, 18);
    button->move(15, y);
    return button;
}

} // namespace

QuesBankPushRecordWidget::QuesBankPushRecordWidget(bool leftStyle, QWidget *parent)
    : QWidget(parent)
{
    m_bgPixmap.load(leftStyle ? QStringLiteral(":/res/ppt/instruments-icons/question_bank_bg_left_show.png")
                              : QStringLiteral(":/res/ppt/instruments-icons/question_bank_bg_right_show.png"));
    // The picture alone sets the size, so one that fails to load leaves a widget of zero size.
    resize(m_bgPixmap.size());
    m_pPushBtn = makeButton(this, tr("push"), 10);
    m_pRecordBtn = makeButton(this, tr("record"), 35);
    // Signal to signal: a click is only passed on, and the pop-up stays visible.
    connect(m_pPushBtn, &QPushButton::clicked, this, &QuesBankPushRecordWidget::sigPushClicked);
    connect(m_pRecordBtn, &QPushButton::clicked, this, &QuesBankPushRecordWidget::sigRecordClicked);
}

QuesBankPushRecordWidget::~QuesBankPushRecordWidget() = default;

void QuesBankPushRecordWidget::enterEvent(QEvent *event)
{
    QWidget::enterEvent(event);
    emit sig_focusIn();
}

// Moving onto one of the child buttons does not count as leaving, so the pop-up stays open for the
// click.
void QuesBankPushRecordWidget::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    hide();
}

void QuesBankPushRecordWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_bgPixmap);
    // The thin line between the two buttons.
    const QColor line(QStringLiteral("#2FD0F1"));
    QPainterPath separator;
    // The buttons cover y 10 to 27 and 35 to 52, so y 31 falls in the gap between them.
    separator.addRect(20, 31, 33, 0.3);
    painter.setPen(line);
    painter.fillPath(separator, QBrush(line, Qt::SolidPattern));
    // The outline makes the line visible: a fill only 0.3 high can miss every pixel centre when
    // drawn without antialiasing.
    painter.drawPath(separator);
}
