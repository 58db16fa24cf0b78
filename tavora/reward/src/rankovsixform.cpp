// The rank list of the six-seat class: its sizes by role, the medals, the send-rank button and the painting.
#include "rankovsixform.h"

#include "rewardrules.h"

#include <corekit/clickablelabel.h>
#include <corekit/corekit.h>

#include <QLabel>
#include <QPainter>
#include <QTableWidget>

RankOVSixForm::RankOVSixForm(const reward_query_res *record, QString title, QWidget *parent, bool showClose, bool modal)
    : RankBaseForm(record, parent, modal)
{
    // The base has set m_bIsStudent by now. The button needs the taller form: it ends at 515 + 45
    // = 560, below a student's 542. In a student's form m_pSendRankBtn stays null.
    if (m_bIsStudent) {
        setFixedSize(429, 542);
    } else {
        setFixedSize(429, 602);
        ClickableLabel::IconPaths paths;
        paths.normal = QStringLiteral(":/res/popup/big_yellow_btn_normal.png");
        paths.hover = QStringLiteral(":/res/popup/big_yellow_btn_hover.png");
        paths.pressed = QStringLiteral(":/res/popup/big_yellow_btn_pressed.png");
        m_pSendRankBtn = new ClickableLabel(this, false);
        m_pSendRankBtn->setTextIconsAndBackGround(paths, {0, 0, 144, 45},
                                                  {tr("send rank"), QPoint(0, 0), 11, 144, 41, QColor(QStringLiteral("#D26B00"))},
                                                  QString(), nullptr, Qt::AlignHCenter);
        m_pSendRankBtn->move(145, 515);
        connect(m_pSendRankBtn, &ClickableLabel::click, this, &RankOVSixForm::onSendRankClicked);
    }
    if (showClose)
        drawCloseButton(QStringLiteral(":/res/rank/close.png"), 380, 85);
    setTitle(title);
    initRankMedals();
}

RankOVSixForm::~RankOVSixForm() = default;

void RankOVSixForm::onSendRankClicked()
{
    CoreKit::Instance()->logReport_ACTION(
        {QStringLiteral("RankOVSixForm::onSendRankClicked"), QStringLiteral("RankOVSixForm::pSendRankBtn BtnClicked ")});
    // Closing does not end the object at once: even a widget set to delete on close goes through
    // deleteLater(), so the signal can still be emitted from it.
    close();
    emit sendRank();
}

void RankOVSixForm::initRankMedals()
{
    m_pTable->setFixedHeight(310);
    m_pTable->move(30, 190);
    // Medals go by rank, not by row, so ties can give more than three: counts 5, 5, 3, 2 have the
    // ranks 1, 1, 2, 3 and all four rows get one.
    for (int row = 0; row < m_record.user_list.size(); ++row) {
        const QString medal = rewardrules::rowMedal(m_record.user_list.at(row).rank);
        if (medal.isEmpty())
            continue;
        // The table stretches a cell widget over its whole cell, so the label sits in a plain
        // widget to keep its offset. The table owns the widget, and the widget owns the label.
        auto *cell = new QWidget;
        auto *picture = new QLabel(cell);
        picture->setPixmap(QPixmap(medal));
        picture->move(30, 15);
        m_pTable->setCellWidget(row, 0, cell);
    }
}

void RankOVSixForm::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Chosen by the same flag as the size in the constructor, so the picture and the form change
    // together.
    painter.drawPixmap(0, 0, QPixmap(m_bIsStudent ? QStringLiteral(":/res/rank/rankBg_ovsix_student.png")
                                                  : QStringLiteral(":/res/rank/rankBg_ovsix_teacher.png")));
    painter.drawPixmap(30, 160, QPixmap(QStringLiteral(":/res/rank/rank_list_title_yuanjiao.png")));
    paintTitles(painter, {60, 120, 310}, 180, QPoint(185, 127));
}
