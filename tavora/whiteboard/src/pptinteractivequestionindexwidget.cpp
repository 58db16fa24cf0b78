// The question row of interactive courseware.
#include <whiteboard/pptinteractivequestionindexwidget.h>

#include <whiteboard/cinterpptindexbtn.h>

#include "barpictures.h"

#include <corekit/buttonicon.h>

#include <QHBoxLayout>

PPTInteractiveQuestionIndexWidget::PPTInteractiveQuestionIndexWidget(QWidget *parent)
    : QWidget(parent)
{
    barpictures::makeFloating(this);
    m_pLayout = new QHBoxLayout(this);
    // The widget listens to its own signal, so a click moves the selection as well as telling the
    // outside.
    connect(this, &PPTInteractiveQuestionIndexWidget::sig_clickIndexBtn, this, &PPTInteractiveQuestionIndexWidget::select);
}

PPTInteractiveQuestionIndexWidget::~PPTInteractiveQuestionIndexWidget() = default;

// Replaces all buttons, also when the count stays the same, and the selection goes back to the
// first. With 0 the row is left empty and keeps its size.
void PPTInteractiveQuestionIndexWidget::setQuestionCount(int n)
{
    m_nCount = n;
    for (CInterPPtIndexBtn *button : qAsConst(m_buttons)) {
        m_pLayout->removeWidget(button);
        // deleteLater waits for the event loop, so the old button is hidden at once. The delay
        // also lets this run from a slot of that very button.
        button->hide();
        button->deleteLater();
    }
    m_buttons.clear();
    for (int i = 1; i <= n; ++i) {
        const QString number = QString::number(i);
        const auto picture = [&number](const char *image, const QColor &color) {
            return barpictures::caption(QString::fromLatin1(image), 24, 24, QPoint(0, 0), number, QPoint(0, 0), 12, 24,
                                        24, color, Qt::AlignLeft | Qt::AlignVCenter);
        };
        auto *button = new CInterPPtIndexBtn(this);
        button->setIcons(picture(":/res/ppt/index_normal.png", QColor(255, 255, 255)),
                         picture(":/res/ppt/index_normal.png", QColor(0, 255, 0)),
                         picture(":/res/ppt/index_normal.png", QColor(0, 0, 255)),
                         picture(":/res/ppt/index_select.png", QColor(255, 255, 255)),
                         picture(":/res/ppt/index_select.png", QColor(255, 255, 0)),
                         picture(":/res/ppt/index_select.png", QColor(255, 0, 255)), nullptr);
        button->setFixedSize(24, 24);
        // Indexes start at 1 and match the number shown, while m_buttons counts from 0.
        button->setIndex(i);
        connect(button, &CInterPPtIndexBtn::sig_clickSendIndex, this, &PPTInteractiveQuestionIndexWidget::sig_clickIndexBtn);
        m_pLayout->addWidget(button);
        m_buttons.append(button);
    }
    if (n > 0) {
        // Each question gets 40 pixels: five make the row 200 wide.
        resize(n * 40, 32);
        // Only marks the first button; sig_clickIndexBtn is not sent, so listeners hear nothing of
        // this choice.
        select(1);
    }
    update();
}

int PPTInteractiveQuestionIndexWidget::questionCount() const
{
    return m_nCount;
}

QVector<CInterPPtIndexBtn *> PPTInteractiveQuestionIndexWidget::buttons() const
{
    return m_buttons;
}

void PPTInteractiveQuestionIndexWidget::setViewGeometry(int x, int y, int, int)
{
    move(x, y);
}

// Leaves exactly one button selected: index 3 selects m_buttons[2] and clears the others. An index
// out of range changes nothing, so the old selection stays.
void PPTInteractiveQuestionIndexWidget::select(int index)
{
    if (index < 1 || index > m_buttons.size())
        return;
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setSelect(i + 1 == index);
}
