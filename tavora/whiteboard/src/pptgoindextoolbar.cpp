// The go-to-page bar.
#include <whiteboard/pptgoindextoolbar.h>

#include "barpictures.h"
#include "pageentryrule.h"

#include <corekit/buttonicon.h>
#include <corekit/clickablelabel.h>
#include <corekit/datasingleton.h>
#include <corekit/totalcommon.h>

#include <QLabel>
#include <QLineEdit>
#include <QRegExpValidator>

PPTGoIndexToolBar::PPTGoIndexToolBar(QWidget *parent)
    : QWidget(parent)
{
    barpictures::makeFloating(this);
    resize(200, 28);

    m_pPageEdit = new QLineEdit(this);
    // Lets only digits in. The range is left to the handler below, since the page count can change
    // later.
    m_pPageEdit->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("[0-9]+$"), Qt::CaseSensitive), m_pPageEdit));
    m_pPageEdit->setAlignment(Qt::AlignCenter);
    m_pPageEdit->setGeometry(0, 3, 30, 22);
    // textEdited reports only the user's typing, so neither this setText nor the one in setPage
    // comes back here. With 20 pages, a typed 25 turns into 20 and a 0 into 1.
    connect(m_pPageEdit, &QLineEdit::textEdited, this, [this](const QString &text) {
        const QString fixed = pageentry::corrected(text, m_nMaxPage);
        if (fixed != text)
            m_pPageEdit->setText(fixed);
    });

    m_pCountLabel = new QLabel(this);
    m_pCountLabel->setObjectName(QStringLiteral("countLabel"));
    m_pCountLabel->setPalette(totalcommon::getPalette(QColor(255, 255, 255, 255)));
    m_pCountLabel->setFont(totalcommon::getFont(11, 50));
    m_pCountLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // right() is x + width - 1, so the 1 leads to the first free pixel and the 5 is the gap: the
    // entry ends at 29 and the label starts at 35.
    m_pCountLabel->setGeometry(m_pPageEdit->geometry().right() + 1 + 5, 0, 60, 28);
    m_pCountLabel->setText(QStringLiteral("/ ") + QString::number(m_nMaxPage) + tr("ye"));

    const auto go = [] {
        return ButtonIcon::makeIcon(QStringLiteral(":/res/ppt/instruments-icons/go.png"), 44, 28, QPoint(0, 0), tr("GO"),
                                    QPoint(0, 0), 10, 44, 24, QColor(207, 98, 0, 255), true, false);
    };
    m_pGoBtn = new ClickableLabel(this);
    m_pGoBtn->setIcons(go(), go(), go(), nullptr, nullptr, nullptr, nullptr);
    m_pGoBtn->setFixedSize(44, 28);
    m_pGoBtn->move(m_pCountLabel->geometry().right() + 1 + 5, 2);
    connect(m_pGoBtn, &ClickableLabel::click, this, &PPTGoIndexToolBar::slot_GoBtnClicked);
}

PPTGoIndexToolBar::~PPTGoIndexToolBar() = default;

void PPTGoIndexToolBar::setMaxPage(int count, bool enable)
{
    m_nMaxPage = count;
    const QString text = QStringLiteral("/ ") + QString::number(count) + tr("ye");
    m_pCountLabel->setText(text);
    m_pCountLabel->resize(barpictures::textWidth(text, 11), 28);
    // Moved after the label is resized, because the button's place follows from the label's right
    // edge.
    m_pGoBtn->move(m_pCountLabel->geometry().right() + 1 + 5, 2);
    // Without pages the button stays disabled, even when enable is true.
    m_pGoBtn->setEnabled(count != 0 && enable);
}

void PPTGoIndexToolBar::setBtnEnabled(bool enabled)
{
    m_pGoBtn->setEnabled(enabled);
    // Disabling also resets the entry to 0; enabling leaves the text as it is.
    if (!enabled)
        m_pPageEdit->setText(QStringLiteral("0"));
}

// The number is shown as given, without the correction for typed text. With repaintNow the bar is
// painted before the call returns instead of at the next turn of the event loop.
void PPTGoIndexToolBar::setPage(int page, bool repaintNow)
{
    m_pPageEdit->setText(QString::number(page));
    if (repaintNow)
        repaint();
}

void PPTGoIndexToolBar::setAllDisabled(bool disabled)
{
    m_pGoBtn->setDisabled(disabled);
    m_pCountLabel->setDisabled(disabled);
    m_pPageEdit->setDisabled(disabled);
}

void PPTGoIndexToolBar::setViewGeometry(int x, int y, int, int)
{
    move(x, y);
}

void PPTGoIndexToolBar::slot_GoBtnClicked()
{
    // An empty entry is allowed while typing, so it has to be stopped here: toInt would turn it
    // into page 0.
    if (m_pPageEdit->text().isEmpty())
        return;
    // Set before the signal, so that slots called directly by it already find the flag.
    DataSingleton::Instance()->setPPtPageStepChangeByBtnClicked(true);
    emit sig_sendPage(m_pPageEdit->text().toInt());
}
