/*
 * Shows a copy of the group record in a fixed set of reused rows, or a status label when there is
 * nothing to rank. New data passes through setCompeteInfo, which ranks the groups, hides the rows
 * and refills those needed. Mouse moves are matched to a visible row and the part of it under the
 * pointer, which decides whether the shared tip shows names or hides.
 */
#include "groupinfowidget.h"

#include "onegroupinfowidget.h"
#include "tipbgwidget.h"
#include "voterules.h"

#include <corekit/totalcommon.h>

#include <QLabel>
#include <QMouseEvent>

#include <algorithm>

namespace {

// The window that owns the statistics dialog (the main window), else the dialog itself.
QWidget *tipOwner(QWidget *page)
{
    // Read once, while the page is constructed: window() returns the page itself when it has no
    // parent, and the tip then has no owner.
    QWidget *dialog = page->window();
    if (dialog == page)
        return nullptr;
    return dialog->parentWidget() ? dialog->parentWidget() : dialog;
}

} // namespace

GroupInfoWidget::GroupInfoWidget(QWidget *parent, const groupCompeteInfo *info)
    : QWidget(parent)
    , m_pStatusLabel(new QLabel(this))
    , m_pTip(new TipBGWidget(tipOwner(this)))
{
    setFixedSize(400, 250);
    // Without tracking, move events would come only while a button is held, and hovering would
    // show no tip.
    setMouseTracking(true);
    m_pTip->hide();

    QFont font(totalcommon::getDefaultFontFamily());
    font.setPixelSize(11);
    font.setWeight(50);
    m_pStatusLabel->setObjectName(QStringLiteral("m_pStatusLabel"));
    m_pStatusLabel->setFont(font);
    m_pStatusLabel->setPalette(totalcommon::getPalette(Qt::white));
    m_pStatusLabel->setFixedSize(110, 30);
    m_pStatusLabel->setAlignment(Qt::AlignCenter);
    m_pStatusLabel->setText(tr("counting..."));
    m_pStatusLabel->move((width() - 110) / 2, (height() - 30) / 2);
    m_pStatusLabel->hide();

    for (int i = 0; i < MaxRows; ++i) {
        m_rows[i] = new OneGroupInfoWidget(this);
        // Rows stand 30 apart from y = 11, so the eighth starts at 11 + 30 * 7 = 221 within the
        // height of 250.
        m_rows[i]->move(0, 11 + 30 * i);
        m_rows[i]->hide();
    }
    setCompeteInfo(info);
}

GroupInfoWidget::~GroupInfoWidget()
{
    // The tip is not the page's child, so Qt does not delete it with the page. If its owner went
    // first, the QPointer is already null.
    if (m_pTip)
        m_pTip->deleteLater();
}

void GroupInfoWidget::setCompeteInfo(const groupCompeteInfo *info)
{
    // A null record counts as an empty one.
    m_info = info ? *info : groupCompeteInfo();
    QVector<double> accuracies;
    for (const groupAccuracyInfo &group : m_info.group_accuracy_rank)
        accuracies.append(group.accuracy);
    // Ranks are worked out over all groups, before the cut to MaxRows, and overwrite those that
    // came with the record.
    const QVector<int> ranks = voterules::competitionRanks(accuracies);
    for (int i = 0; i < ranks.size(); ++i)
        m_info.group_accuracy_rank[i].rank = ranks[i];

    for (OneGroupInfoWidget *row : m_rows)
        row->hide();
    if (!m_info.group_accuracy_rank.isEmpty())
        m_pStatusLabel->hide();
    const int shown = std::min<int>(m_info.group_accuracy_rank.size(), MaxRows);
    for (int i = 0; i < shown; ++i) {
        m_rows[i]->setInfo(m_info.group_accuracy_rank[i]);
        m_rows[i]->show();
    }
    update();
}

void GroupInfoWidget::showCounting()
{
    m_pStatusLabel->setText(tr("counting..."));
    m_pStatusLabel->show();
    for (OneGroupInfoWidget *row : m_rows)
        row->hide();
}

void GroupInfoWidget::showAnswerEnded()
{
    // Changes the text only: the label appears if showCounting left it visible, and stays hidden
    // if groups have replaced it.
    m_pStatusLabel->setText(tr("answer ended"));
}

void GroupInfoWidget::hideTip()
{
    if (m_pTip)
        m_pTip->hide();
}

const groupCompeteInfo &GroupInfoWidget::competeInfo() const
{
    return m_info;
}

OneGroupInfoWidget *GroupInfoWidget::row(int index) const
{
    return index >= 0 && index < MaxRows ? m_rows[index] : nullptr;
}

QLabel *GroupInfoWidget::statusLabel() const
{
    return m_pStatusLabel;
}

TipBGWidget *GroupInfoWidget::tip() const
{
    return m_pTip;
}

void GroupInfoWidget::showTipAt(const QPoint &globalPos, const QStringList &names)
{
    if (!m_pTip)
        return;
    // Centred 12 pixels right of the pointer: at x = 500 a tip 100 wide starts at 500 - 50 + 12 =
    // 462.
    m_pTip->move(globalPos.x() - m_pTip->width() / 2 + 12, globalPos.y() + 12);
    m_pTip->setNames(names);
    m_pTip->show();
    m_pTip->raise();
}

void GroupInfoWidget::mouseMoveEvent(QMouseEvent *event)
{
    OneGroupInfoWidget *hovered = nullptr;
    for (OneGroupInfoWidget *row : m_rows) {
        // A hidden row keeps its geometry, so visibility has to be checked too.
        if (row->isVisible() && row->geometry().contains(event->pos())) {
            hovered = row;
            break;
        }
    }
    // The event's point, which is where the pointer was when it moved.
    const int area = hovered ? hovered->hitArea(hovered->mapFrom(this, event->pos())) : OneGroupInfoWidget::Elsewhere;
    // Both branches may use hovered unchecked: without a row the area is Elsewhere, which matches
    // neither.
    if (area == OneGroupInfoWidget::RightBar || area == OneGroupInfoWidget::WrongBar) {
        const QStringList names = hovered->nicknamesOf(area == OneGroupInfoWidget::RightBar);
        if (!names.isEmpty()) {
            showTipAt(event->globalPos(), names);
            return;
        }
    } else if (area == OneGroupInfoWidget::Name && hovered->isNameElided() && !hovered->displayName().isEmpty()) {
        showTipAt(event->globalPos(), {hovered->displayName()});
        return;
    }
    // Reached whenever there is nothing to tell, including a bar without nicknames or a name shown
    // in full.
    hideTip();
}

void GroupInfoWidget::leaveEvent(QEvent *event)
{
    hideTip();
    QWidget::leaveEvent(event);
}
