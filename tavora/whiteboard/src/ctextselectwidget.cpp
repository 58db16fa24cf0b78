// The text pop-up's size buttons.
#include <whiteboard/ctextselectwidget.h>

#include <corekit/clickablelabel.h>
#include <corekit/corekit.h>

#include <QPixmap>

namespace {

// Shows three text size buttons and keeps the chosen level: 1 small, 2 middle, 3 big. A click slot
// logs the action, then calls setLevel() and setFlag(); setLevel() stores the level, emits it and
// lets refreshIcons() swap the pictures. These constants are stems without an ending, which
// picture() completes for the plain or the chosen state.
const QString SmallPicture = QStringLiteral(":/res/ppt/instruments-icons/text_small_size");
const QString MiddlePicture = QStringLiteral(":/res/ppt/instruments-icons/text_middle_size");
const QString BigPicture = QStringLiteral(":/res/ppt/instruments-icons/text_big_size");

QString picture(const QString &stem, bool chosen)
{
    // For the small size this gives text_small_size_selected.png when chosen and
    // text_small_size.png otherwise.
    return stem + (chosen ? QStringLiteral("_selected.png") : QStringLiteral(".png"));
}

void setLooks(ClickableLabel *label, const QString &path)
{
    // One path fills the first three slots, so those states look alike; the other four get null
    // strings.
    label->setIcons(path, path, path, QString(), QString(), QString(), QString());
}

} // namespace

CTextSelectWidget::CTextSelectWidget(QWidget *parent, bool arrowAtLeft)
    : CBaseColorSelectWidget(parent, arrowAtLeft)
{
    m_pSmallSizeBtn = makeSizeButton(picture(SmallPicture, false), 15);
    m_pMiddleSizeBtn = makeSizeButton(picture(MiddlePicture, false), 55);
    m_pBigSizeBtn = makeSizeButton(picture(BigPicture, false), 95);
    connect(m_pSmallSizeBtn, &ClickableLabel::click, this, &CTextSelectWidget::slot_smallSizeBtnClicked);
    connect(m_pMiddleSizeBtn, &ClickableLabel::click, this, &CTextSelectWidget::slot_middleSizeBtnClicked);
    connect(m_pBigSizeBtn, &ClickableLabel::click, this, &CTextSelectWidget::slot_bigSizeBtnClicked);
    // Announced while nothing is connected yet: the creator reads level() instead.
    setLevel(1);
}

ClickableLabel *CTextSelectWidget::makeSizeButton(const QString &path, int x)
{
    auto *label = new ClickableLabel(this, false);
    setLooks(label, path);
    // Measured once from the plain picture. refreshIcons() changes the picture but not this size,
    // so both variants need the same dimensions.
    label->setFixedSize(QPixmap(path).size());
    label->move(x, 15);
    label->show();
    return label;
}

void CTextSelectWidget::setLevel(int level)
{
    // Stored before the signal, so a slot that reads level() already sees the new value. The
    // signal goes out even when the level has not changed, for instance on a second click on the
    // same button.
    m_nLevel = level;
    emit sig_sendTextSizeLevel(level);
    refreshIcons();
}

int CTextSelectWidget::level() const
{
    return m_nLevel;
}

void CTextSelectWidget::refreshIcons()
{
    // Without all three buttons there is nothing to refresh; the level itself has been stored by
    // then.
    if (!m_pSmallSizeBtn || !m_pMiddleSizeBtn || !m_pBigSizeBtn)
        return;
    const bool smallChosen = m_nLevel == 1;
    const bool bigChosen = m_nLevel == 3;
    setLooks(m_pSmallSizeBtn, picture(SmallPicture, smallChosen));
    // Middle is whatever is neither 1 nor 3, so a level such as 0 or 7 is stored and emitted as it
    // is but shown as middle.
    setLooks(m_pMiddleSizeBtn, picture(MiddlePicture, !smallChosen && !bigChosen));
    setLooks(m_pBigSizeBtn, picture(BigPicture, bigChosen));
    update();
}

void CTextSelectWidget::slot_smallSizeBtnClicked()
{
    CoreKit::Instance()->logReport_ACTION({QStringLiteral("CTextSelectWidget::slot_smallSizeBtnClicked"),
                                           QStringLiteral("CTextSelectWidget::m_pSmallSizeBtn BtnClicked ")});
    setLevel(1);
    setFlag();
}

void CTextSelectWidget::slot_middleSizeBtnClicked()
{
    CoreKit::Instance()->logReport_ACTION({QStringLiteral("CTextSelectWidget::slot_middleSizeBtnClicked"),
                                           QStringLiteral("CTextSelectWidget::m_pMiddleSizeBtn BtnClicked ")});
    setLevel(2);
    setFlag();
}

void CTextSelectWidget::slot_bigSizeBtnClicked()
{
    CoreKit::Instance()->logReport_ACTION({QStringLiteral("CTextSelectWidget::slot_bigSizeBtnClicked"),
                                           QStringLiteral("CTextSelectWidget::m_pBigSizeBtn BtnClicked ")});
    setLevel(3);
    setFlag();
}
