// The confirm box: message, second line, buttons and the auto close.
#include <corekit/kxconfirmdialog.h>

#include <corekit/clickablelabel.h>
#include <corekit/commonconstants.h>
#include <corekit/totalcommon.h>

#include <QLabel>
#include <QTimer>

// Shows a message with an optional second line and up to two buttons, all placed at fixed
// coordinates in the constructor from the bits of type. A click stores the choice in m_execResult
// and closes the box. showWithAutoClose adds a timer that closes it without a click and leaves
// m_execResult as it was. The labels and the timer are children of the dialog, so they go with it.
KXConfirmDialog::KXConfirmDialog(QWidget *parent, QString title, QString content, ButtonType type,
                                 bool deleteOnClose, QString okText, QString cancelText, bool hasCloseButton,
                                 Content2Font *content2)
    : SmallPopBaseForm(parent, hasCloseButton, true, false, deleteOnClose)
{
    setTitle(title);
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);

    m_pContentLabel = new QLabel(this);
    // With a Cancel button the label covers y 80 to 230 and ends where the button row starts.
    m_pContentLabel->setFixedSize(290, (type & CancelButton) ? 150 : 180);
    m_pContentLabel->move(124, 80);
    m_pContentLabel->setFont(totalcommon::getFont(15, 60));
    m_pContentLabel->setPalette(totalcommon::getPalette(UiStyle::Grey));
    m_pContentLabel->setTextFormat(Qt::PlainText);
    m_pContentLabel->setText(content);
    m_pContentLabel->setWordWrap(true);
    m_pContentLabel->setAlignment(Qt::AlignCenter);

    // content2 is read only during construction and is neither kept nor deleted, so it stays with
    // the caller. A later setContent leaves this second line as it is.
    if (content2) {
        auto *line = new QLabel(this);
        line->setFixedSize(m_pContentLabel->width(), 50);
        line->move(content2->pos);
        line->setFont(totalcommon::getFont(content2->size, 50));
        line->setPalette(totalcommon::getPalette(content2->color));
        line->setTextFormat(Qt::PlainText);
        line->setText(content2->text);
        line->setWordWrap(true);
        line->setAlignment(Qt::AlignCenter);
    }

    if (type == NoButton) {
        m_pContentLabel->move(124, 100);
        return;
    }

    const ClickableLabel::IconInfo icon{0, 0, 120, 50};
    if (type & OkButton) {
        ClickableLabel::IconPaths paths;
        paths.normal = QStringLiteral(":/res/small_pop_yellow_btn_normal.png");
        paths.hover = QStringLiteral(":/res/small_pop_yellow_btn_hover.png");
        paths.pressed = QStringLiteral(":/res/small_pop_yellow_btn_press.png");
        const ClickableLabel::TextInfo text{okText, QPoint(0, 0), 10, 120, 40, QColor(207, 114, 20)};
        m_pOkBtn = new ClickableLabel(this, false);
        m_pOkBtn->setTextIconsAndBackGround(paths, icon, text, QString(), nullptr, Qt::AlignHCenter);
        connect(m_pOkBtn, &ClickableLabel::click, this, [this] {
            m_execResult = Ok;
            close();
        });
    }
    if (type & CancelButton) {
        ClickableLabel::IconPaths paths;
        paths.normal = QStringLiteral(":/res/small_pop_blue_btn_normal.png");
        paths.hover = QStringLiteral(":/res/small_pop_blue_btn_hover.png");
        paths.pressed = QStringLiteral(":/res/small_pop_blue_btn_press.png");
        const ClickableLabel::TextInfo text{cancelText, QPoint(0, 0), 10, 120, 40, QColor(14, 135, 125)};
        m_pCancelBtn = new ClickableLabel(this, false);
        m_pCancelBtn->setTextIconsAndBackGround(paths, icon, text, QString(), nullptr, Qt::AlignHCenter);
        connect(m_pCancelBtn, &ClickableLabel::click, this, [this] {
            m_execResult = Cancel;
            close();
        });
    }

    // A button that was not requested must be null here. Taking 120 as the button width, the pair
    // covers x 135 to 405 and a lone button 210 to 330, both centred on 270.
    if (m_pOkBtn && m_pCancelBtn) {
        m_pOkBtn->move(135, 230);
        m_pCancelBtn->move(285, 230);
    } else {
        (m_pOkBtn ? m_pOkBtn : m_pCancelBtn)->move(210, 230);
    }
}

KXConfirmDialog::~KXConfirmDialog() = default;

// The label keeps its fixed size, so a longer text wraps inside the same box instead of enlarging
// the dialog.
void KXConfirmDialog::setContent(QString content)
{
    m_pContentLabel->setText(content);
    m_pContentLabel->update();
    QWidget::update();
}

// The timer is made on the first call and reused, and start() begins the count anew: a call with
// 5000 made while 3000 is still running leaves the full 5000 ms from then on.
void KXConfirmDialog::showWithAutoClose(int msec)
{
    if (!m_pAutoCloseTimer) {
        m_pAutoCloseTimer = new QTimer(this);
        connect(m_pAutoCloseTimer, &QTimer::timeout, this, [this] {
            if (isHidden())
                return;
            // A QTimer repeats by default, so it has to be stopped explicitly before the dialog
            // closes.
            m_pAutoCloseTimer->stop();
            close();
        });
    }
    show(true);
    m_pAutoCloseTimer->start(msec);
}
