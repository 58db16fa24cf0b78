// The six-seat class's previous/next bar.
#include <whiteboard/ppttoolbar_six.h>

#include "barpictures.h"
#include "pageentryrule.h"

#include <common/clineeidt.h>
#include <corekit/clickablelabel.h>
#include <corekit/corekit.h>
#include <corekit/datasingleton.h>
#include <corekit/totalcommon.h>

#include <QLabel>
#include <QRegExpValidator>

namespace {

// Lays out a row of previous button, page field, page count and next button, each placed from the
// right edge of the one before. Typed text is corrected against the current maximum while the user
// edits, and Enter sends the number out through sig_fixedBtnClicked. A new maximum rewrites the
// count and moves the next button, since the width of the count depends on its digits.
const QString Icons = QStringLiteral(":/res/ppt/instruments-icons/");

} // namespace

PPTToolBar_Six::PPTToolBar_Six(QWidget *parent)
    : CBasePPTToolBar(parent)
{
    resize(200, 30);
    // Must run before the rest, because the page field is placed from the previous button's
    // geometry.
    initializeItems();

    m_pPageEdit = new CLineEidt(this);
    m_pPageEdit->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("[0-9]+$"), Qt::CaseSensitive), m_pPageEdit));
    m_pPageEdit->setAlignment(Qt::AlignCenter);
    m_pPageEdit->resize(30, 22);
    // QRect::right() is left + width - 1, hence the + 1 before the gap of 5. The previous button
    // covers 0 to 29, so the field starts at 35.
    m_pPageEdit->move(m_pPreBtn->geometry().right() + 1 + 5, 4);
    // textEdited fires for typing only, not for setText, so neither the correction below nor
    // setPage runs this handler again. The maximum is read at each edit, so a later setMaxPage
    // takes effect at once.
    connect(m_pPageEdit, &QLineEdit::textEdited, this, [this](const QString &text) {
        const QString fixed = pageentry::corrected(text, m_nMaxPage);
        if (fixed != text)
            m_pPageEdit->setText(fixed);
    });
    connect(m_pPageEdit, &CLineEidt::enterPressed, this, [this] {
        // An empty field would convert to page 0, so Enter does nothing then.
        if (m_pPageEdit->text().isEmpty())
            return;
        // Set before the signal so that slots called directly by the emit already see the flag.
        DataSingleton::Instance()->setPPtPageStepChangeByBtnClicked(true);
        emit sig_fixedBtnClicked(m_pPageEdit->text().toInt());
    });

    m_pCountLabel = new QLabel(this);
    m_pCountLabel->setObjectName(QStringLiteral("countLabel"));
    m_pCountLabel->setPalette(totalcommon::getPalette(QColor(255, 255, 255, 255)));
    m_pCountLabel->setFont(totalcommon::getFont(11, 50));
    m_pCountLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pCountLabel->setGeometry(m_pPageEdit->geometry().right() + 1 + 5, 0, 60, 28);
    m_pCountLabel->setText(QStringLiteral("/ ") + QString::number(m_nMaxPage) + tr("ye"));

    m_pLastBtn->setGeometry(m_pCountLabel->geometry().right() + 1 + 5, 0, 30, 30);
}

PPTToolBar_Six::~PPTToolBar_Six() = default;

void PPTToolBar_Six::initializeItems()
{
    CBasePPTToolBar::initializeItems();
    const QString pre = Icons + QStringLiteral("pre_six.png"), last = Icons + QStringLiteral("last_six.png");
    m_pPreBtn->setIcons(pre, pre, pre, QString(), QString(), QString(), QString());
    m_pPreBtn->setGeometry(0, 0, 30, 30);
    m_pLastBtn->setIcons(last, last, last, QString(), QString(), QString(), QString());
}

// The number in the page field is left as it is, even when it is above the new maximum.
void PPTToolBar_Six::setMaxPage(int n)
{
    CoreKit::Instance()->logReport({QStringLiteral("function"), QStringLiteral("page")},
                                   {QStringLiteral("PPTToolBar_Six::setMaxPage"), n}, QStringLiteral("FLAG"));
    m_nMaxPage = n;
    placeCount();
}

void PPTToolBar_Six::placeCount()
{
    const QString text = QStringLiteral("/ ") + QString::number(m_nMaxPage) + tr("ye");
    m_pCountLabel->setText(text);
    // The label must be resized before the next button is moved, as the button's place is read
    // from the label's new right edge.
    m_pCountLabel->resize(barpictures::textWidth(text, 11), 28);
    m_pLastBtn->move(m_pCountLabel->geometry().right() + 1 + 5, 0);
}

// Shows the page as given, with no check against the maximum and no signal. repaintNow paints
// before returning instead of waiting for the event loop.
void PPTToolBar_Six::setPage(int page, bool repaintNow)
{
    m_pPageEdit->setText(QString::number(page));
    if (repaintNow)
        repaint();
}

void PPTToolBar_Six::setPreEnabled(bool enabled)
{
    m_pPreBtn->setEnabled(enabled);
}

void PPTToolBar_Six::setNextEnabled(bool enabled)
{
    m_pLastBtn->setEnabled(enabled);
}

void PPTToolBar_Six::setAllDisabled(bool disabled)
{
    setBtnDisabled(disabled);
    m_pPageEdit->setDisabled(disabled);
    m_pCountLabel->setDisabled(disabled);
}
