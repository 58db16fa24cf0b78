// The narrow popup: its background, close button and title.
#include <corekit/smallpopbaseform.h>

#include <QColor>
#include <QPainter>
#include <QPixmap>

// Sets up a popup 565 pixels wide on top of PopupDialog and paints its background image first,
// then the title over it. The constructor flags choose modality, deletion on close and the close
// button.
SmallPopBaseForm::SmallPopBaseForm(QWidget *parent, bool hasCloseButton, bool modal, bool withMask,
                                   bool deleteOnClose)
    : PopupDialog(false, false, nullptr, parent, withMask)
{
    setFixedWidth(565);
    if (modal)
        setModel();
    if (deleteOnClose)
        setAttribute(Qt::WA_DeleteOnClose);
    if (hasCloseButton)
        drawCloseButton(QStringLiteral(":/res/login/login_close.png"), 430, 45);
}

SmallPopBaseForm::~SmallPopBaseForm() = default;

void SmallPopBaseForm::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.drawPixmap(70, 0, QPixmap(QStringLiteral(":/res/reward/reward_back_ground.png")));
    paintTitle(painter, 20, QColor(255, 255, 255));
}

void SmallPopBaseForm::paintTitle(QPainter &painter, int margin, QColor colour)
{
    if (m_title.isEmpty())
        return;
    painter.setPen(colour);
    painter.setFont(m_titleFont);
    // Measured with the font set just above. A 245 pixel title with margin 20 in width 565 starts
    // at (565 - 20 - 245) / 2 = 150.
    const int x = int((width() - margin - painter.fontMetrics().horizontalAdvance(m_title)) / 2.0);
    painter.drawText(x, 60, m_title);
}
