// The pop-up list of the account's people.
#include "changeaccountwidget.h"

#include "studenticonwidget.h"

#include <corekit/clickablelabel.h>
#include <corekit/corekit.h>
#include <corekit/totalcommon.h>

#include <QLabel>
#include <QPainter>

ChangeAccountWidget::ChangeAccountWidget(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(168, 177);
    // Lets the widget take the focus by click or Tab as well as by setFocus. Without the focus it
    // never gets the focusOutEvent that hides it.
    setFocusPolicy(Qt::StrongFocus);
    auto *title = new QLabel(tr("change account"), this);
    title->setFont(totalcommon::getFont(11, 50));
    title->setPalette(totalcommon::getPalette(QColor(QStringLiteral("#64686d"))));
    title->adjustSize();
    title->move(10, 20);
}

ChangeAccountWidget::~ChangeAccountWidget() = default;

void ChangeAccountWidget::setPersonNames(const QVector<PersonInfo> &persons)
{
    m_persons = persons;
    // Later: the old entry whose click led here may still be emitting.
    for (StudentIconWidget *entry : std::as_const(m_entries)) {
        // Deletion waits for the event loop, so the old entry is hidden at once and cut off from
        // this widget; its handler holds an index into the previous list.
        entry->hide();
        entry->disconnect(this);
        entry->deleteLater();
    }
    m_entries.clear();
    for (int i = 0; i < m_persons.size(); ++i) {
        const PersonInfo &person = m_persons.at(i);
        auto *entry = new StudentIconWidget(this, person.avatar, person.name, person.uid);
        // Rows are 45 pixels high and start below the title: y is 45, 90, 135 and so on.
        entry->move(0, 45 * i + 45);
        // A child added to a parent that is already visible stays hidden until it is shown.
        entry->show();
        connect(entry, &ClickableLabel::click, this, [this, i] { onItemClicked(i); });
        m_entries.append(entry);
    }
    update();
}

void ChangeAccountWidget::onItemClicked(int index)
{
    CoreKit::Instance()->logReport_ACTION(
        {QStringLiteral("ChangeAccountWidget::onItemClicked"), QStringLiteral("ChangeAccountWidget::pOneItem BtnClicked ")});
    if (index < 0 || index >= m_persons.size())
        return;
    // A copy, not a reference: a receiver of changePerson may call setPersonNames, which replaces
    // m_persons while the signal is still being delivered.
    const PersonInfo person = m_persons.at(index);
    hide();
    emit changePerson(person);
}

void ChangeAccountWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, QPixmap(QStringLiteral(":/res/personInfo/zhanghaoqiehuanbeijing.png")));
    painter.setPen(QPen(QColor(217, 218, 221, 255), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Draws separators only between rows, so three persons give two lines, at y 77 and 122, and
    // none or one person gives no line.
    for (int i = 0; i + 1 < m_persons.size(); ++i)
        painter.drawLine(15, 45 * i + 77, 150, 45 * i + 77);
}

void ChangeAccountWidget::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    hide();
}
