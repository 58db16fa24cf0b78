// The answering-time dialog of an interactive courseware question.
#include <ppt/cinterppttimesetdlg.h>

#include "dialogbuttons.h"

#include <corekit/clickablelabel.h>
#include <corekit/commonconstants.h>
#include <corekit/corekit.h>
#include <corekit/totalcommon.h>

#include <QComboBox>
#include <QLabel>

namespace {

const char BoxStyleSheet[] =
    "QComboBox { color: gray; background-color: white; border: 1px solid #77E4F7; border-radius: 8px;"
    " padding: 1px; font-size: 15px; }"
    "QComboBox::drop-down { border: 1px; subcontrol-origin: padding; subcontrol-position: center right; }"
    "QComboBox::down-arrow { image: url(:/res/combox_arrow.png); }"
    "QComboBox QAbstractItemView { border: 1px solid #00CDF0; color: black; background-color: white;"
    " selection-background-color: #e7f6ff; selection-color: black; }";

// Builds a label owned by the parent. The text is set as plain text, so a translation with markup
// characters is shown literally.
QLabel *makeLabel(QWidget *parent, const QString &text, const QSize &size, const QPoint &pos)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFixedSize(size);
    label->move(pos);
    label->setFont(totalcommon::getFont(14, 50));
    label->setPalette(totalcommon::getPalette(UiStyle::Grey));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

// Builds a box owned by the parent, with its first item chosen. Both callers put "0" first, so an
// untouched dialog yields a time of 0.
QComboBox *makeBox(QWidget *parent, const QStringList &items, const QPoint &pos)
{
    auto *box = new QComboBox(parent);
    box->addItems(items);
    box->setFixedSize(50, 20);
    box->move(pos);
    box->setStyleSheet(QLatin1String(BoxStyleSheet));
    box->setCurrentIndex(0);
    return box;
}

} // namespace

// Lays out the row from left to right, each position computed from the widget before it, so a
// changed width moves all that follows. The x positions come to 135, 190, 245, 305 and 360. The
// buttons have fixed positions and do not move along.
CInterPptTimeSetDlg::CInterPptTimeSetDlg(QWidget *parent)
    : SmallPopBaseForm(parent, true, true, false, true)
{
    setTitle(tr("time setting"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setFont(totalcommon::getFont(15, 60));

    // One row: label, minutes, label, seconds (no gap before it), label.
    QLabel *timeLabel = makeLabel(this, tr("time:"), QSize(50, 20), QPoint(135, 150));
    QStringList minutes;
    // Minutes run from 0 to 9 and seconds from 0 to 50 in tens, so the longest time is 9 * 60 + 50
    // = 590 seconds.
    for (int m = 0; m <= 9; ++m)
        minutes << QString::number(m);
    m_pMinuteBox = makeBox(this, minutes, QPoint(timeLabel->x() + timeLabel->width() + 5, timeLabel->y()));
    QLabel *minutesLabel = makeLabel(this, tr("minutes"), QSize(60, 20),
                                     QPoint(m_pMinuteBox->x() + m_pMinuteBox->width() + 5, timeLabel->y()));
    m_pSecondBox = makeBox(this, {QStringLiteral("0"), QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30"),
                                  QStringLiteral("40"), QStringLiteral("50")},
                           QPoint(minutesLabel->x() + minutesLabel->width(), timeLabel->y()));
    QLabel *secondLabel = makeLabel(this, tr("second"), QSize(60, 20),
                                    QPoint(m_pSecondBox->x() + m_pSecondBox->width() + 5, timeLabel->y()));

    auto *hint = new QLabel(this);
    hint->setTextFormat(Qt::PlainText);
    hint->setText(tr("no counting down if you don't set time"));
    hint->setFixedSize(375, 30);
    // Follows the row's height: 150 + 20 + 10 puts the hint at y = 180, above the buttons at 250.
    hint->move(80, secondLabel->y() + secondLabel->height() + 10);
    hint->setFont(totalcommon::getFont(12, 50));
    hint->setPalette(totalcommon::getPalette(QColor(QStringLiteral("#A8B0B5"))));
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignCenter);

    m_pConfirmBtn = dialogbuttons::makeYellow(this, tr("sure"));
    m_pConfirmBtn->move(135, 250);
    connect(m_pConfirmBtn, &ClickableLabel::click, this, &CInterPptTimeSetDlg::slot_confirmClicked);
    m_pCancelBtn = dialogbuttons::makeBlue(this, tr("Cancel"));
    m_pCancelBtn->move(285, 250);
    connect(m_pCancelBtn, &ClickableLabel::click, this, &CInterPptTimeSetDlg::slot_cancelClicked);
}

CInterPptTimeSetDlg::~CInterPptTimeSetDlg() = default;

// Reports the chosen time in seconds: 2 minutes and 30 seconds give 2 * 60 + 30 = 150. With both
// boxes at 0 the signal still goes out, carrying 0, which the hint describes to the user as no
// countdown.
void CInterPptTimeSetDlg::slot_confirmClicked()
{
    CoreKit::Instance()->logReport_ACTION({QStringLiteral("CInterPptTimeSetDlg::slot_confirmClicked"),
                                           QStringLiteral("CInterPptTimeSetDlg::m_pConfirmBtn BtnClicked ")});
    // The boxes hold decimal numbers only.
    const int itime = m_pMinuteBox->currentText().toInt() * 60 + m_pSecondBox->currentText().toInt();
    // The result is set before the signal and the close, so receivers of either already find Ok.
    m_execResult = Ok;
    emit sig_InterQuesTimeset(itime);
    close();
}

// Sends no time signal, so the boxes' values are dropped; the holder can tell the outcome by
// m_execResult.
void CInterPptTimeSetDlg::slot_cancelClicked()
{
    CoreKit::Instance()->logReport_ACTION({QStringLiteral("CInterPptTimeSetDlg::slot_cancelClicked"),
                                           QStringLiteral("CInterPptTimeSetDlg::m_pCancelBtn BtnClicked ")});
    m_execResult = Cancel;
    close();
}
